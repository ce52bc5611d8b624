/*
 * Acts as an implement that is a client of the task controller: it builds object pools, brings one
 * to the server and then exchanges process data. Pool's methods append to one byte array and
 * return the pool, so the order of the calls is the order of the bytes. Connect finds the server
 * and runs ConnectPool, which sends a command and waits while OnFrame stores the answer in the
 * member it looks at. From then on the values in m_values feed the answers to requests, the timed
 * measurements and the on-change messages. A server that falls silent and returns gets the stored
 * pool again by the same ConnectPool.
 */
#include "TcClientSim.h"

#include "Isoman_own_names.h"

#include <cstring>

namespace {

constexpr quint32 ProcessDataPgn = 0xCB00;
constexpr quint32 TpConnectionPgn = 0xEC00;
constexpr quint32 TpDataPgn = 0xEB00;
// The task controller answers from its own thread, which a loaded machine can hold back
// for seconds.
constexpr int AnswerMs = 30000;
// A client takes the task controller as gone after 6 s without its status (sent every 2 s).
constexpr int ServerLostMs = 6000;

// The element number has 12 bits: the low four share the first byte with the command, the other
// eight fill the second. Command 3 for element 18 (0x12) starts with 23 01. DDI and value follow,
// low byte first, so 3000 ends the message as B8 0B 00 00.
QByteArray ValueMessage(quint8 command, int element, quint16 ddi, qint32 value)
{
    QByteArray data(8, '\0');
    data[0] = char((command & 0x0F) | ((element & 0x0F) << 4));
    data[1] = char((element >> 4) & 0xFF);
    data[2] = char(ddi & 0xFF);
    data[3] = char(ddi >> 8);
    for (int byte = 0; byte < 4; ++byte)
        data[4 + byte] = char((quint32(value) >> (8 * byte)) & 0xFF);
    return data;
}

} // namespace

// Copies exactly three characters, so kind must have at least that many. Id("DET", 1) gives 44 45
// 54 01 00.
TcClientSim::Pool &TcClientSim::Pool::Id(const char *kind, int id)
{
    m_bytes.append(kind, 3);
    return Number(quint32(id), 2);
}

// The length goes in front as one byte, so a text may have at most 255 characters. An empty one is
// a single 0.
TcClientSim::Pool &TcClientSim::Pool::Text(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    m_bytes.append(char(latin.size()));
    m_bytes.append(latin);
    return *this;
}

// Low byte first. Signed values come here cast to quint32 and keep their two's complement: -1500
// in four bytes is 24 FA FF FF.
TcClientSim::Pool &TcClientSim::Pool::Number(quint32 value, int bytes)
{
    for (int byte = 0; byte < bytes; ++byte)
        m_bytes.append(char((value >> (8 * byte)) & 0xFF));
    return *this;
}

TcClientSim::Pool &TcClientSim::Pool::Device(int id, const QString &designator, quint8 structureLabel)
{
    return Device(id, designator, QByteArray(7, char(structureLabel)), QByteArray(7, char(0xFF)));
}

TcClientSim::Pool &TcClientSim::Pool::Device(int id, const QString &designator, const QByteArray &structureLabel,
                                             const QByteArray &localisationLabel)
{
    Id("DVC", id).Text(designator).Text(QStringLiteral("1.0"));
    m_bytes.append(QByteArray(8, char(0xFF)));
    Text(QStringLiteral("SN1"));
    // Both labels must be exactly seven bytes, so shorter ones are filled with 0xFF and longer
    // ones cut. ConnectPool finds the structure label by the serial number text right before it;
    // the two must stay together.
    m_bytes.append(structureLabel.leftJustified(7, char(0xFF), true));
    m_bytes.append(localisationLabel.leftJustified(7, char(0xFF), true));
    return *this;
}

// Children are only named by their IDs here; the caller adds the objects themselves.
TcClientSim::Pool &TcClientSim::Pool::Element(int id, int type, const QString &designator, int number, int parent,
                                              const QVector<int> &children)
{
    Id("DET", id).Number(quint32(type), 1).Text(designator).Number(quint32(number), 2).Number(quint32(parent), 2);
    Number(quint32(children.size()), 2);
    for (int child : children)
        Number(quint32(child), 2);
    return *this;
}

TcClientSim::Pool &TcClientSim::Pool::ProcessData(int id, quint16 ddi, const QString &designator, quint8 triggers,
                                                  int presentation)
{
    // Properties: settable (bit 1).
    return Id("DPD", id).Number(ddi, 2).Number(2, 1).Number(triggers, 1).Text(designator).Number(quint32(presentation), 2);
}

// Each boom owns a block of 100 object IDs: for the first, 100 is the element, 101 to 105 its
// data, 110 and up the sections and 150 and up their widths. The blocks hold at most 40 sections
// per boom, since a 41st section element would take the ID of the first width.
QByteArray TcClientSim::ImplementPool(int booms, int sections, quint8 structureLabel)
{
    constexpr quint8 Time = 0x01;
    constexpr quint8 OnChange = 0x08;
    constexpr quint8 Total = 0x10;
    Pool pool;
    QVector<int> deviceChildren {10};
    for (int boom = 0; boom < booms; ++boom)
        deviceChildren.append(100 * (boom + 1));
    pool.Device(0, QStringLiteral("Sprayer"), structureLabel).Element(1, 1, QStringLiteral("Sprayer"), 0, 0, deviceChildren);
    pool.ProcessData(10, TotalArea, QStringLiteral("Area"), Time | Total);
    // Element numbers are unique across the device: 0 is the device element, the booms follow and
    // the sections of all booms count on from there. With two booms of three sections, the
    // sections get 3 to 8.
    int number = booms + 1;
    for (int boom = 0; boom < booms; ++boom) {
        const int id = 100 * (boom + 1);
        QVector<int> children {id + 1, id + 2};
        // Only the first boom carries the rate; its objects are added under the same condition
        // below.
        if (boom == 0)
            children << id + 3 << id + 4;
        for (int section = 0; section < sections; ++section)
            children.append(id + 10 + section);
        // Side by side: the booms' lateral offsets (DDI 135) put them next to each other.
        children.append(id + 5);
        pool.Element(id, 2, QStringLiteral("Boom %1").arg(boom + 1), boom + 1, 1, children);
        // Two booms of six sections are 18000 wide each and get -9000 and 9000, so they meet in
        // the middle. A single boom gets 0.
        pool.Property(id + 5, 135, qint32((2 * boom + 1 - booms) * sections * 3000 / 2), QStringLiteral("Offset"));
        pool.ProcessData(id + 1, SetpointCondensedWorkState, QStringLiteral("Setpoint work state"), OnChange);
        pool.ProcessData(id + 2, ActualCondensedWorkState, QStringLiteral("Work state"), Time | OnChange);
        if (boom == 0) {
            pool.ProcessData(id + 3, SetpointVolumePerArea, QStringLiteral("Setpoint rate"), OnChange);
            pool.ProcessData(id + 4, ActualVolumePerArea, QStringLiteral("Rate"), Time);
        }
        for (int section = 0; section < sections; ++section) {
            pool.Element(id + 10 + section, 4, QStringLiteral("Section %1").arg(section + 1), number++, id,
                         {id + 50 + section});
            pool.Property(id + 50 + section, ActualWorkingWidth, 3000, QStringLiteral("Width"));
        }
    }
    return pool.Bytes();
}

// Object IDs below 100 are fixed, and each section takes ten from 100 on, of which it uses four:
// 110 is the second section, 111 its width, 112 and 113 its offsets.
QByteArray TcClientSim::SprayerPool(int sections, int sectionWidth, quint8 structureLabel)
{
    constexpr quint8 Time = 0x01;
    constexpr quint8 OnChange = 0x08;
    constexpr quint8 Total = 0x10;
    // These are object IDs, not element numbers; the children lists and parent fields refer to
    // them.
    constexpr int Connector = 2;
    constexpr int Boom = 3;
    constexpr int FirstSection = 100;
    // How a farm office shows the values: in square metres, seconds, litres, litres per
    // hectare and metres.
    constexpr int Area = 40;
    constexpr int Seconds = 41;
    constexpr int Litres = 42;
    constexpr int Rate = 43;
    constexpr int Metres = 44;
    Pool pool;
    pool.Device(0, QStringLiteral("Sprayer"), structureLabel)
        .Element(1, 1, QStringLiteral("Sprayer"), 0, 0, {10, 11, 12, 13, Connector, Boom});
    pool.ProcessData(10, TotalArea, QStringLiteral("Area"), Time | Total, Area)
        .ProcessData(11, EffectiveTotalTime, QStringLiteral("Time"), Total, Seconds)
        .ProcessData(12, TotalVolume, QStringLiteral("Volume"), Total, Litres)
        .ProcessData(13, LifetimeTotalVolume, QStringLiteral("Lifetime Total Volume"), Total, Litres);
    pool.Element(Connector, 6, QStringLiteral("Hitch"), 1, 1, {20, 21})
        .Property(20, OffsetX, 0, QStringLiteral("X"), Metres)
        .Property(21, OffsetY, 0, QStringLiteral("Y"), Metres);
    QVector<int> children {30, 31, 32, 33, 34, 35};
    for (int section = 0; section < sections; ++section)
        children.append(FirstSection + 10 * section);
    pool.Element(Boom, 2, QStringLiteral("Boom"), SprayerBoomElement, 1, children)
        .ProcessData(30, SetpointCondensedWorkState, QStringLiteral("Setpoint work state"), OnChange)
        .ProcessData(31, ActualCondensedWorkState, QStringLiteral("Work state"), Time | OnChange)
        .ProcessData(32, SetpointVolumePerArea, QStringLiteral("Setpoint rate"), OnChange, Rate)
        .ProcessData(33, ActualVolumePerArea, QStringLiteral("Rate"), Time, Rate)
        .Property(34, OffsetX, -SprayerBoomDistance, QStringLiteral("X"), Metres)
        .Property(35, OffsetY, 0, QStringLiteral("Y"), Metres);
    for (int section = 0; section < sections; ++section) {
        const int id = FirstSection + 10 * section;
        // Left to right, the row centred on the hitch.
        const int y = (2 * section + 1 - sections) * sectionWidth / 2;
        pool.Element(id, 4, QStringLiteral("Section %1").arg(section + 1), SprayerBoomElement + 1 + section, Boom,
                     {id + 1, id + 2, id + 3})
            .Property(id + 1, ActualWorkingWidth, sectionWidth, QStringLiteral("Width"), Metres)
            .Property(id + 2, OffsetX, -SprayerBoomDistance, QStringLiteral("X"), Metres)
            .Property(id + 3, OffsetY, y, QStringLiteral("Y"), Metres);
    }
    // The objects above already refer to these by ID. A shown value is the raw one times the
    // scale: a width of 3000 reads 3.00 m, a rate of 20000 reads 200.0 l/ha.
    pool.ValuePresentation(Area, 0, 1.0f, 0, QStringLiteral("m2"))
        .ValuePresentation(Seconds, 0, 1.0f, 0, QStringLiteral("s"))
        .ValuePresentation(Litres, 0, 1.0f, 0, QStringLiteral("l"))
        .ValuePresentation(Rate, 0, 0.01f, 1, QStringLiteral("l/ha"))
        .ValuePresentation(Metres, 0, 0.001f, 2, QStringLiteral("m"));
    return pool.Bytes();
}

TcClientSim::Pool &TcClientSim::Pool::Property(int id, quint16 ddi, qint32 value, const QString &designator,
                                               int presentation)
{
    return Id("DPT", id).Number(ddi, 2).Number(quint32(value), 4).Text(designator).Number(quint32(presentation), 2);
}

TcClientSim::Pool &TcClientSim::Pool::ValuePresentation(int id, qint32 offset, float scale, quint8 decimals,
                                                        const QString &unit)
{
    quint32 scaleBits = 0;
    static_assert(sizeof(scaleBits) == sizeof(scale), "a scale is four bytes");
    // Takes the bits of the float as they are, so Number can write them low byte first whatever
    // the byte order of the host: 1.0 becomes 00 00 80 3F.
    std::memcpy(&scaleBits, &scale, sizeof(scale));
    return Id("DVP", id).Number(quint32(offset), 4).Number(scaleBits, 4).Number(decimals, 1).Text(unit);
}

TcClientSim::TcClientSim(const QString &busName, const JIN_name::NAME &name, quint8 address)
    : TestCanNode(busName, name, address)
{
    connect(&m_taskTimer, &QTimer::timeout, this, &TcClientSim::SendTask);
    connect(&m_measureTimer, &QTimer::timeout, this, &TcClientSim::Measure);
    m_clock.start();
    // Runs from construction and sets how finely intervals are kept: one of 250 ms is served at
    // the first tick after it has passed, so about every 300 ms.
    m_measureTimer.start(100);
}

// Sends each value that the server wants at a time interval and that is due. The default for one
// never sent lies so far back that it goes out at the next tick, for intervals up to 1000 s. An
// interval of 0 or less sends nothing, and a value never set goes out as 0. The time is noted
// before sending, so a failed send waits for the next interval.
void TcClientSim::Measure()
{
    const qint64 now = m_clock.elapsed();
    for (auto it = m_measurements.constBegin(); it != m_measurements.constEnd(); ++it) {
        // Time intervals only; on-change values go as they change.
        if (it.value().first != 4 || it.value().second <= 0 || now - m_lastMeasured.value(it.key(), -1000000) < it.value().second)
            continue;
        m_lastMeasured.insert(it.key(), now);
        if (SendValue(it.key().first, it.key().second, m_values.value(it.key())))
            ++m_measuredSent;
    }
}

// The value is stored whether or not it is sent, so that requests and timed measurements see it.
// An unknown value compares as 0, so a first value of 0 is stored without a message.
void TcClientSim::Changed(int element, quint16 ddi, qint32 value)
{
    const auto key = qMakePair(element, ddi);
    const bool changed = m_values.value(key) != value;
    m_values.insert(key, value);
    if (changed && m_onChange.contains(key) && SendValue(element, ddi, value))
        ++m_measuredSent;
}

bool TcClientSim::SendValue(int element, quint16 ddi, qint32 value)
{
    return SendToServer(ValueMessage(3, element, ddi, value));
}

// Uses m_server at the moment of sending, so messages follow the task controller when OnClaim
// moves it.
bool TcClientSim::SendToServer(const QByteArray &data)
{
    return Send(ProcessDataPgn, m_server, 5, data);
}

void TcClientSim::SendTask()
{
    // Command 0xF: the client's task message.
    SendToServer(QByteArray::fromHex("FFFFFFFF00FFFFFF"));
}

// Learns the NAME first and then follows it. While the NAME is unknown (0), only a claim for the
// expected address with the task controller function is accepted; after that the address is taken
// from any claim with this NAME.
void TcClientSim::OnClaim(quint8 address, quint64 name)
{
    // A client knows its task controller by its NAME, wherever that claims next.
    if (!m_serverName && address == m_server
        && JIN_name::NAME::from_value(name).function() == Isoman::Own_names::TaskControllerFunction)
        m_serverName = name;
    if (m_serverName && name == m_serverName)
        m_server = address;
}

// Blocks until the pool is active or a step fails.
bool TcClientSim::Connect(quint8 taskController, const QByteArray &pool)
{
    m_server = taskController;
    // Known by its NAME from its claim, heard before or asked for now.
    m_serverName = 0;
    // The map goes from NAME to address, so the search runs over its values and stops at the first
    // one claimed for this address.
    const QMap<quint64, quint8> claims = Claims();
    for (auto it = claims.constBegin(); it != claims.constEnd() && !m_serverName; ++it)
        m_serverName = it.value() == taskController ? it.key() : 0;
    Claim();
    if (!WaitFor([this] { return HoldsAddress(); }, AnswerMs))
        return false;
    // The task controller's claim, which names it.
    if (!m_serverName)
        Send(0xEA00, taskController, 6, QByteArray::fromHex("00EE00"));
    // Gives the claim time to reach OnClaim. Without one, m_server stays the address that was
    // passed in.
    Run(300);
    m_taskTimer.start(1000);
    SendTask();
    m_pool = pool;
    // Set only after the first exchange has ended, so a gap in the status during it does not start
    // a reconnection from OnFrame.
    m_connected = ConnectPool(pool);
    return m_connected;
}

// Asks for the structure label that the server holds and transfers the pool only if it differs,
// then activates it. m_transferred tells which way was taken. Each answer member is reset before
// its command goes out, with -1 standing for no answer yet.
bool TcClientSim::ConnectPool(const QByteArray &pool)
{
    // The structure label of the pool's device object: the task controller that keeps
    // the pool echoes it.
    m_label.clear();
    m_transferred = false;
    SendToServer(QByteArray::fromHex("01FFFFFFFFFFFFFF"));
    if (!WaitFor([this] { return !m_label.isEmpty(); }, AnswerMs))
        return false;
    // The seven bytes after the serial number are the label, so "SN1" must not occur earlier in
    // the pool, for instance in the designator.
    if (m_label == pool.mid(pool.indexOf("SN1") + 3, 7)) {
        m_activationError = -1;
        SendToServer(QByteArray::fromHex("81FFFFFFFFFFFFFF"));
        return WaitFor([this] { return m_activationError >= 0; }, AnswerMs) && m_activationError == 0;
    }
    m_transferred = true;

    // One more than the pool for the 0x61 in front of it. A pool of 1000 bytes is announced as
    // 1001, E9 03, and goes in 143 packets. The packet count is a single byte, so a pool may have
    // at most 1784 bytes.
    const int size = pool.size() + 1;
    m_transferAnswer = -1;
    SendToServer(QByteArray::fromHex("41") + QByteArray(1, char(size & 0xFF)) + QByteArray(1, char(size >> 8))
                 + QByteArray::fromHex("0000FFFFFF"));
    if (!WaitFor([this] { return m_transferAnswer == 0; }, AnswerMs))
        return false;

    // The pool goes as one transport-protocol message: RTS, the packets as the CTS
    // allows, the end-of-message acknowledgement.
    m_transfer = QByteArray(1, char(0x61)) + pool;
    m_endOfMessage = false;
    // The same member takes the answer to the request and the one to the transferred pool. Without
    // this reset the 0 from before would pass for the second.
    m_transferAnswer = -1;
    const int packets = (m_transfer.size() + 6) / 7;
    Send(TpConnectionPgn, m_server, 7,
         QByteArray::fromHex("10") + QByteArray(1, char(size & 0xFF)) + QByteArray(1, char(size >> 8))
             + QByteArray(1, char(packets)) + QByteArray::fromHex("FF00CB00"));
    // The acknowledgement ends the transport and the answer tells whether the pool was accepted;
    // both are needed, in whichever order they come.
    if (!WaitFor([this] { return m_endOfMessage && m_transferAnswer >= 0; }, AnswerMs) || m_transferAnswer != 0)
        return false;

    m_activationError = -1;
    m_activationAnswer.clear();
    SendToServer(QByteArray::fromHex("81FFFFFFFFFFFFFF"));
    return WaitFor([this] { return m_activationError >= 0; }, AnswerMs) && m_activationError == 0;
}

void TcClientSim::OnFrame(const Corlix::Can::Frame &frame)
{
    if (frame.source() != m_server || (frame.destination() != Address() && frame.destination() != 0xFF))
        return;
    const QByteArray data(reinterpret_cast<const char *>(frame.data), frame.dlc);
    if (data.size() < 8)
        return;
    const quint32 pgn = frame.pgn();
    if (pgn == TpConnectionPgn) {
        const quint8 control = quint8(data.at(0));
        if (control == 17) {
            const int count = quint8(data.at(1));
            const int first = quint8(data.at(2));
            // Sends the granted packets at once. They count from 1, and the last is filled up to
            // seven bytes with 0xFF.
            for (int packet = first; packet < first + count; ++packet) {
                QByteArray bytes = m_transfer.mid((packet - 1) * 7, 7);
                bytes.append(QByteArray(7 - bytes.size(), char(0xFF)));
                Send(TpDataPgn, m_server, 7, QByteArray(1, char(packet)) + bytes);
            }
        } else if (control == 19) {
            m_endOfMessage = true;
        }
        return;
    }
    if (pgn != ProcessDataPgn)
        return;
    // The upper half of the first byte has two readings: a sub-command for command 1, the low bits
    // of the element for value commands. 0x51 is command 1 with sub 5, while 23 01 is command 3
    // for element 18.
    const quint8 command = quint8(data.at(0)) & 0x0F;
    const quint8 sub = quint8(data.at(0)) >> 4;
    const int element = (quint8(data.at(0)) >> 4) | (quint8(data.at(1)) << 4);
    const quint16 ddi = quint16(quint8(data.at(2)) | (quint8(data.at(3)) << 8));
    if (command == 0xE) {
        m_serverStatus = quint8(data.at(4));
        // Has to be worked out before the timer restarts below. The first status finds the timer
        // invalid and so does not count as a return.
        const bool cameBack = m_statusHeard.isValid() && m_statusHeard.elapsed() >= ServerLostMs;
        m_statusHeard.start();
        if (cameBack && m_connected && !m_reconnecting) {
            // Set here and not in the deferred call, so that a further status before it runs
            // cannot queue a second one.
            m_reconnecting = true;
            // ConnectPool waits for answers that arrive through this very method, so it runs from
            // the event loop after the method has returned.
            QTimer::singleShot(0, this, [this] {
                const bool ok = ConnectPool(m_pool);
                m_reconnecting = false;
                emit Reconnected(ok);
            });
        }
    } else if (command == 1 && sub == 1) {
        m_label = data.mid(1, 7);
    } else if (command == 1 && (sub == 5 || sub == 7)) {
        m_transferAnswer = quint8(data.at(1));
    } else if (command == 1 && sub == 9) {
        m_activationError = quint8(data.at(1));
        m_activationAnswer = data;
    } else if (command == 2) {
        // Counts requests for unknown values too, though these get no answer.
        ++m_requests;
        const auto value = m_values.constFind(qMakePair(element, ddi));
        if (value != m_values.constEnd())
            SendToServer(ValueMessage(3, element, ddi, value.value()));
    } else if (command == 3) {
        qint32 value = 0;
        // Starts at the highest byte. The shift is done unsigned, as negative values would
        // otherwise overflow; FF FF FF FF becomes -1.
        for (int byte = 3; byte >= 0; --byte)
            value = qint32((quint32(value) << 8) | quint8(data.at(4 + byte)));
        m_setValues.append(qMakePair(qMakePair(element, ddi), value));
        // Comes before the values change, so a directly connected slot runs before the implement's
        // own messages.
        emit ValueSet(element, ddi, value);
        // With on-change measurement of the actual value, a new setpoint is thus answered by a
        // message with the matching actual one. The 16 work state DDIs map one to one: setpoint
        // plus 3 sets actual plus 3.
        Changed(element, ddi, value);
        // The implement follows its setpoints: work states and the rate.
        if (ddi >= SetpointCondensedWorkState && ddi < SetpointCondensedWorkState + 16)
            Changed(element, quint16(ActualCondensedWorkState + (ddi - SetpointCondensedWorkState)), value);
        else if (ddi == SetpointVolumePerArea)
            Changed(element, ActualVolumePerArea, value);
    } else if (command >= 4 && command <= 8) {
        qint32 value = 0;
        for (int byte = 3; byte >= 0; --byte)
            value = qint32((quint32(value) << 8) | quint8(data.at(4 + byte)));
        // One entry per element and DDI, so a later command replaces the earlier, and an interval
        // of 0 ends the timed sending. Measure acts on command 4 and Changed on 8; 5 to 7 are just
        // recorded.
        m_measurements.insert(qMakePair(element, ddi), qMakePair(int(command), value));
        // A value measured on change stays so while time intervals come and go.
        if (command == 8)
            m_onChange.insert(qMakePair(element, ddi));
    }
}
