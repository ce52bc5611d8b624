/*
 * Takes one implement through a fixed series of exchanges with the console and emits a line for
 * the outcome of each. Play drives the series and blocks in WaitFor between steps, while Receive
 * and OnFrame run as frames come in and fill the members those waits look at. For long messages
 * Transfer only opens the session; OnTransport then sends the packets as the receiver grants them
 * and records the end in m_sending. A member that a wait looks at is reset before the request goes
 * out, so that an older answer does not count. Claims have to be collected first, because later
 * steps compare against the console addresses learned from them.
 */
#include "StandardStackPeer.h"

#include "TcClientSim.h"

#include <QStringList>

namespace {

constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 AcknowledgementPgn = 0xE800;
constexpr quint32 LanguageCommandPgn = 0xFE0F;
constexpr quint32 WorkingSetMasterPgn = 0xFE0D;
constexpr quint32 ProcessDataPgn = 0xCB00;
constexpr quint32 TpConnectionPgn = 0xEC00;
constexpr quint32 TpDataPgn = 0xEB00;
constexpr quint32 EtpConnectionPgn = 0xC800;
constexpr quint32 EtpDataPgn = 0xC700;
// Component identification: a parameter group the console does not supply.
constexpr quint32 UnsuppliedPgn = 0xFEEB;
constexpr quint32 ProprietaryAPgn = 0xEF00;
// Announced in the TP request to send. The extended request has no field for it, so OnTransport
// applies the limit itself there.
constexpr int OwnPacketsPerCts = 16;
// ISO 11783-5: a control function that does not claim within this of a request is gone.
constexpr int ClaimAnswerMs = 750;

// Least significant byte first, as the bus carries numbers: Le(0xCB00, 3) gives 00 CB 00.
QByteArray Le(quint32 value, int bytes)
{
    QByteArray out;
    for (int byte = 0; byte < bytes; ++byte)
        out.append(char((value >> (8 * byte)) & 0xFF));
    return out;
}

// Reverses Le. It reads from the last byte down, so count bytes must be there, and four are the
// most a quint32 holds.
quint32 FromLe(const quint8 *bytes, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

StandardStackPeer::StandardStackPeer(const QString &busName, quint8 taskController, int poolBytes)
    : StandardStackPeer(busName, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 4711, true), 0x85, taskController, poolBytes)
{
}

StandardStackPeer::StandardStackPeer(const QString &busName, const JIN_name::NAME &name, quint8 address,
                                     quint8 taskController, int poolBytes)
    : TestCanNode(busName, name, address)
    , m_tc(taskController)
    , m_poolBytes(poolBytes)
{
    // Receive stamps claims and requests with this clock, so it runs from construction on.
    m_clock.start();
    connect(&m_taskTimer, &QTimer::timeout, this, [this] {
        Send(ProcessDataPgn, m_tc, 5, QByteArray::fromHex("FFFFFFFF00FFFFFF"));
    });
}

// Builds the whole pool anew with one more section until it is long enough, so even a minimum of 0
// gives one section. A section with a one-digit number adds 43 bytes: 24 for its element and 19
// for its width. Sections take object IDs from 100 and widths from 1000, which keeps them apart up
// to 900 sections.
QByteArray StandardStackPeer::SprayerPool(int minimumBytes)
{
    // The device, the sprayer, one boom and its sections, each with its width.
    for (int sections = 1;; ++sections) {
        QVector<int> sectionIds;
        for (int section = 0; section < sections; ++section)
            sectionIds.append(100 + section);
        TcClientSim::Pool pool;
        pool.Device(0, QStringLiteral("Sprayer")).Element(1, 1, QStringLiteral("Sprayer"), 0, 0, {10});
        pool.Element(2, 2, QStringLiteral("Boom"), 1, 1, {11});
        for (int section = 0; section < sections; ++section)
            pool.Element(100 + section, 4, QStringLiteral("Section %1").arg(section + 1), 2 + section, 2,
                         {1000 + section});
        pool.Property(10, 67, 36000).ProcessData(11, 1, QStringLiteral("Rate"));
        for (int section = 0; section < sections; ++section)
            pool.Property(1000 + section, 67, 2250, QStringLiteral("Width"));
        if (pool.Bytes().size() >= minimumBytes)
            return pool.Bytes();
    }
}

bool StandardStackPeer::SendRequest(quint32 pgn, quint8 destination)
{
    return Send(RequestPgn, destination, 6, Le(pgn, 3));
}

// Blocks until the last step is done. A step without an answer reports that and the series goes
// on, so Finished comes in either case.
void StandardStackPeer::Play()
{
    Claim();
    Run(300);

    // Everyone claims again on a global request, the console's every control function.
    m_claims.clear();
    SendRequest(AddressClaimedPgn, 0xFF);
    Run(ClaimAnswerMs);
    QStringList claims;
    for (auto claim = m_claims.constBegin(); claim != m_claims.constEnd(); ++claim) {
        if (claim.key() == Address())
            continue;
        // Whoever else claimed counts as the console. Receive recognises the console's own
        // requests by this set, so it must be filled before the next step.
        m_consoleAddresses.insert(claim.key());
        claims.append(QStringLiteral("%1:%2").arg(claim.key(), 2, 16, QLatin1Char('0')).arg(claim.value(), 16, 16,
                                                                                              QLatin1Char('0')));
    }
    emit Step(QStringLiteral("claims ") + claims.join(QLatin1Char(' ')));

    // The console's own periodic request: its claims must follow as anyone's would.
    m_ownRequests.clear();
    // Ends once the first request is older than the answer time, so that late claims are not
    // missed, or after 8 s without one.
    WaitFor([this] { return !m_ownRequests.isEmpty() && m_clock.elapsed() - m_ownRequests.first().ms > ClaimAnswerMs; },
            8000);
    if (m_ownRequests.isEmpty())
        emit Step(QStringLiteral("own-request none"));
    else
        emit Step(QStringLiteral("own-request ")
                  + (m_ownRequests.first().answered.contains(m_consoleAddresses) ? "answered" : "unanswered"));

    // The first negative acknowledgement ends the wait, whichever group it names; the step says
    // yes only if it names the one requested.
    m_nack = false;
    SendRequest(UnsuppliedPgn, m_tc);
    WaitFor([this] { return m_nack; }, 1500);
    emit Step(QStringLiteral("nack ") + (m_nack && m_nackPgn == UnsuppliedPgn ? "yes" : "no"));

    // A task-controller client: working set master, its task message, then the version.
    Send(WorkingSetMasterPgn, 0xFF, 7, QByteArray::fromHex("01FFFFFFFFFFFFFF"));
    // The timer first fires after 2 s, so the first task message is sent by hand below. It keeps
    // running during the later waits and after Finished.
    m_taskTimer.start(2000);
    Send(ProcessDataPgn, m_tc, 5, QByteArray::fromHex("FFFFFFFF00FFFFFF"));
    Send(ProcessDataPgn, m_tc, 5, QByteArray::fromHex("00FFFFFFFFFFFFFF"));
    // An answer repeats the command in the low four bits and has the next higher number in the
    // upper four: 0x00 is answered by 0x10, 0x41 by 0x51.
    const QByteArray version = ProcessDataAnswer(0x10);
    emit Step(QStringLiteral("version ") + (version.isEmpty() ? QByteArray("none") : version.mid(1).toHex()));

    m_languages.clear();
    SendRequest(LanguageCommandPgn, m_tc);
    WaitFor([this] { return !m_languages.isEmpty(); }, 1500);
    emit Step(QStringLiteral("language ")
              + (m_languages.isEmpty() ? QByteArray("none") : m_languages.first().toHex()));

    // 300 bytes make 43 packets, so at 16 a grant the console has to clear at least three times.
    QByteArray sample;
    for (int i = 0; i < 300; ++i)
        sample.append(char(i * 7));
    emit Step(QStringLiteral("tp ") + Transfer(ProprietaryAPgn, sample));

    const QByteArray pool = SprayerPool(m_poolBytes);
    Send(ProcessDataPgn, m_tc, 5, QByteArray::fromHex("41") + Le(quint32(pool.size()), 4) + QByteArray::fromHex("FFFFFF"));
    // Only reported: the transfer follows whatever this answer says.
    const QByteArray room = ProcessDataAnswer(0x51);
    emit Step(QStringLiteral("pool-transfer ") + (room.isEmpty() ? QByteArray("none") : room.mid(1, 1).toHex()));

    // Transfer picks the protocol by size, so this step uses the extended one only when the pool
    // with its leading 0x61 is longer than 1785 bytes.
    emit Step(QStringLiteral("etp ") + Transfer(ProcessDataPgn, QByteArray::fromHex("61") + pool));
    const QByteArray stored = ProcessDataAnswer(0x71);
    emit Step(QStringLiteral("pool ") + (stored.isEmpty() ? QByteArray("none") : stored.mid(1, 1).toHex()));

    Send(ProcessDataPgn, m_tc, 5, QByteArray::fromHex("81FFFFFFFFFFFFFF"));
    const QByteArray activated = ProcessDataAnswer(0x91);
    emit Step(QStringLiteral("activated ")
              + (activated.isEmpty() ? QByteArray("none") : activated.mid(1, 1).toHex()));
    emit Step(QStringLiteral("done"));
    emit Finished();
}

// Takes the oldest kept message with this first byte out of the list and leaves the others.
// Messages queue up from the start, so an answer that came during a transfer is still found. Empty
// when the time runs out.
QByteArray StandardStackPeer::ProcessDataAnswer(quint8 firstByte, int ms)
{
    QByteArray answer;
    WaitFor(
        [&] {
            for (int i = 0; i < m_processData.size(); ++i) {
                if (quint8(m_processData[i].at(0)) == firstByte) {
                    answer = m_processData.takeAt(i);
                    return true;
                }
            }
            return false;
        },
        ms);
    return answer;
}

QString StandardStackPeer::Transfer(quint32 pgn, const QByteArray &data, int destination)
{
    // Set up completely before the opening frame goes out, since OnTransport checks the answers
    // against it.
    m_sending = Sending();
    m_sending.destination = destination < 0 ? m_tc : quint8(destination);
    // 1785 bytes are 255 packets of 7, the most that a one-byte packet number can count.
    m_sending.extended = data.size() > 1785;
    m_sending.pgn = pgn;
    m_sending.data = data;
    const quint32 size = quint32(data.size());
    if (m_sending.extended)
        Send(EtpConnectionPgn, m_sending.destination, 7, QByteArray::fromHex("14") + Le(size, 4) + Le(pgn, 3));
    else
        Send(TpConnectionPgn, m_sending.destination, 7,
             QByteArray::fromHex("10") + Le(size, 2) + Le((size + 6) / 7, 1) + Le(OwnPacketsPerCts, 1) + Le(pgn, 3));
    // The limit covers the whole transfer, not each grant. Empty data also ends here, as
    // OnTransport ignores answers for it.
    WaitFor([this] { return m_sending.done || !m_sending.failure.isEmpty(); }, 10000);
    if (!m_sending.failure.isEmpty())
        return m_sending.failure;
    return m_sending.done ? QStringLiteral("ok") : QStringLiteral("no end of message");
}

// Reads eight bytes without checking, so OnFrame passes on full frames only. Answers for another
// group, for the other protocol or after the end of the transfer are dropped.
void StandardStackPeer::OnTransport(const Corlix::Can::Frame &frame)
{
    const quint8 *data = frame.data;
    const bool extended = frame.pgn() == EtpConnectionPgn;
    Sending &sending = m_sending;
    if (sending.data.isEmpty() || sending.done || !sending.failure.isEmpty() || extended != sending.extended
        || FromLe(data + 5, 3) != sending.pgn)
        return;
    const int packets = (sending.data.size() + 6) / 7;
    const auto packet = [&](int number) {
        // Packets count from 1. Of 300 bytes, packet 43 holds the six from offset 294 and one 0xFF
        // as filling.
        QByteArray bytes = sending.data.mid((number - 1) * 7, 7);
        return bytes + QByteArray(7 - bytes.size(), char(0xFF));
    };
    switch (data[0]) {
    case 0x11: { // clear to send
        const int count = data[1];
        const int next = data[2];
        if (count > OwnPacketsPerCts) {
            // More than this stack said it takes: a standard stack gives up.
            sending.failure = QStringLiteral("granted %1 packets").arg(count);
            Send(TpConnectionPgn, m_sending.destination, 7, QByteArray::fromHex("FFFAFFFFFF") + Le(sending.pgn, 3));
            return;
        }
        // A grant may reach past the end: 16 packets from 33 on send only 33 to 43. A grant of 0
        // sends nothing and the transfer waits for the next.
        for (int number = next; number < next + count && number <= packets; ++number)
            Send(TpDataPgn, m_sending.destination, 7, QByteArray(1, char(number)) + packet(number));
        return;
    }
    case 0x15: { // extended clear to send
        const int next = int(FromLe(data + 2, 3));
        // Unlike above, a larger grant is cut to size here, since the data packet offset tells the
        // receiver how many will come.
        const int count = qMin(qMin(int(data[1]), OwnPacketsPerCts), packets - next + 1);
        if (count <= 0)
            return;
        Send(EtpConnectionPgn, m_sending.destination, 7, QByteArray::fromHex("16") + Le(quint32(count), 1) + Le(quint32(next - 1), 3)
                                            + Le(sending.pgn, 3));
        // Sequence numbers restart at 1 with each offset: with next 17 the offset is 16, and
        // sequence 1 carries packet 17.
        for (int sequence = 1; sequence <= count; ++sequence)
            Send(EtpDataPgn, m_sending.destination, 7, QByteArray(1, char(sequence)) + packet(next - 1 + sequence));
        return;
    }
    case 0x13:
    case 0x17:
        sending.done = true;
        return;
    case 0xFF:
        sending.failure = QStringLiteral("aborted with reason %1").arg(data[1]);
        return;
    default:
        return;
    }
}

void StandardStackPeer::Receive(const Corlix::Can::Frame &frame)
{
    const quint32 pgn = frame.pgn();
    const qint64 now = m_clock.elapsed();
    if (pgn == AddressClaimedPgn && frame.dlc == 8 && frame.source() != 0xFE) {
        // The NAME comes as two halves of four bytes, the lower one first. A later claim for the
        // same address replaces the earlier.
        m_claims.insert(frame.source(), FromLe(frame.data, 4) | (quint64(FromLe(frame.data + 4, 4)) << 32));
        for (Own_request &request : m_ownRequests) {
            // One claim can answer several requests if it falls within the time of each.
            if (now - request.ms <= ClaimAnswerMs)
                request.answered.insert(frame.source());
        }
    } else if (pgn == RequestPgn && frame.dlc >= 3 && frame.destination() == 0xFF && FromLe(frame.data, 3) == AddressClaimedPgn
               && m_consoleAddresses.contains(frame.source())) {
        m_ownRequests.append(Own_request {now, {}});
    }
    TestCanNode::Receive(frame);
}

void StandardStackPeer::OnFrame(const Corlix::Can::Frame &frame)
{
    const quint32 pgn = frame.pgn();
    // Stands before the check of the source, so a negative acknowledgement counts from any sender
    // as long as it names this peer's address.
    if (pgn == AcknowledgementPgn && frame.dlc == 8 && frame.data[0] == 1 && frame.data[4] == Address()) {
        m_nack = true;
        m_nackPgn = FromLe(frame.data + 5, 3);
    }
    // Serves transfers to a destination other than the task controller; the latter's transport
    // frames are handled at the end.
    if ((pgn == TpConnectionPgn || pgn == EtpConnectionPgn) && frame.destination() == Address() && frame.dlc == 8
        && frame.source() == m_sending.destination && frame.source() != m_tc) {
        OnTransport(frame);
        return;
    }
    // What is kept below thus has eight bytes, which lets the steps read the first bytes without
    // checking.
    if (frame.source() != m_tc || frame.dlc != 8)
        return;
    const QByteArray data(reinterpret_cast<const char *>(frame.data), 8);
    if (pgn == LanguageCommandPgn)
        m_languages.append(data);
    else if (pgn == ProcessDataPgn && frame.destination() == Address())
        m_processData.append(data);
    else if ((pgn == TpConnectionPgn || pgn == EtpConnectionPgn) && frame.destination() == Address())
        OnTransport(frame);
}
