#include "TcClientSim.h"

namespace {

constexpr quint32 ProcessDataPgn = 0xCB00;
constexpr quint32 TpConnectionPgn = 0xEC00;
constexpr quint32 TpDataPgn = 0xEB00;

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

TcClientSim::Pool &TcClientSim::Pool::Id(const char *kind, int id)
{
    m_bytes.append(kind, 3);
    return Number(quint32(id), 2);
}

TcClientSim::Pool &TcClientSim::Pool::Text(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    m_bytes.append(char(latin.size()));
    m_bytes.append(latin);
    return *this;
}

TcClientSim::Pool &TcClientSim::Pool::Number(quint32 value, int bytes)
{
    for (int byte = 0; byte < bytes; ++byte)
        m_bytes.append(char((value >> (8 * byte)) & 0xFF));
    return *this;
}

TcClientSim::Pool &TcClientSim::Pool::Device(int id, const QString &designator)
{
    Id("DVC", id).Text(designator).Text(QStringLiteral("1.0"));
    m_bytes.append(QByteArray(8, char(0xFF)));
    Text(QStringLiteral("SN1"));
    m_bytes.append(QByteArray(7, char(0x01)));
    m_bytes.append(QByteArray(7, char(0xFF)));
    return *this;
}

TcClientSim::Pool &TcClientSim::Pool::Element(int id, int type, const QString &designator, int number, int parent,
                                              const QVector<int> &children)
{
    Id("DET", id).Number(quint32(type), 1).Text(designator).Number(quint32(number), 2).Number(quint32(parent), 2);
    Number(quint32(children.size()), 2);
    for (int child : children)
        Number(quint32(child), 2);
    return *this;
}

TcClientSim::Pool &TcClientSim::Pool::ProcessData(int id, quint16 ddi, const QString &designator)
{
    return Id("DPD", id).Number(ddi, 2).Number(1, 1).Number(1, 1).Text(designator).Number(0xFFFF, 2);
}

TcClientSim::Pool &TcClientSim::Pool::Property(int id, quint16 ddi, qint32 value, const QString &designator)
{
    return Id("DPT", id).Number(ddi, 2).Number(quint32(value), 4).Text(designator).Number(0xFFFF, 2);
}

TcClientSim::TcClientSim(const QString &busName, const JIN_name::NAME &name, quint8 address)
    : TestCanNode(busName, name, address)
{
    connect(&m_taskTimer, &QTimer::timeout, this, &TcClientSim::SendTask);
}

bool TcClientSim::SendValue(int element, quint16 ddi, qint32 value)
{
    return SendToServer(ValueMessage(3, element, ddi, value));
}

bool TcClientSim::SendToServer(const QByteArray &data)
{
    return Send(ProcessDataPgn, m_server, 5, data);
}

void TcClientSim::SendTask()
{
    // Command 0xF: the client's task message.
    SendToServer(QByteArray::fromHex("FFFFFFFF00FFFFFF"));
}

bool TcClientSim::Connect(quint8 taskController, const QByteArray &pool)
{
    m_server = taskController;
    Claim();
    if (!WaitFor([this] { return HoldsAddress(); }, 1000))
        return false;
    Run(300);
    m_taskTimer.start(1000);
    SendTask();

    const int size = pool.size() + 1;
    m_transferAnswer = -1;
    SendToServer(QByteArray::fromHex("41") + QByteArray(1, char(size & 0xFF)) + QByteArray(1, char(size >> 8))
                 + QByteArray::fromHex("0000FFFFFF"));
    if (!WaitFor([this] { return m_transferAnswer == 0; }))
        return false;

    // The pool goes as one transport-protocol message: RTS, the packets as the CTS
    // allows, the end-of-message acknowledgement.
    m_transfer = QByteArray(1, char(0x61)) + pool;
    m_endOfMessage = false;
    m_transferAnswer = -1;
    const int packets = (m_transfer.size() + 6) / 7;
    Send(TpConnectionPgn, m_server, 7,
         QByteArray::fromHex("10") + QByteArray(1, char(size & 0xFF)) + QByteArray(1, char(size >> 8))
             + QByteArray(1, char(packets)) + QByteArray::fromHex("FF00CB00"));
    if (!WaitFor([this] { return m_endOfMessage && m_transferAnswer >= 0; }) || m_transferAnswer != 0)
        return false;

    m_activationError = -1;
    SendToServer(QByteArray::fromHex("81FFFFFFFFFFFFFF"));
    return WaitFor([this] { return m_activationError >= 0; }) && m_activationError == 0;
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
    const quint8 command = quint8(data.at(0)) & 0x0F;
    const quint8 sub = quint8(data.at(0)) >> 4;
    const int element = (quint8(data.at(0)) >> 4) | (quint8(data.at(1)) << 4);
    const quint16 ddi = quint16(quint8(data.at(2)) | (quint8(data.at(3)) << 8));
    if (command == 1 && (sub == 5 || sub == 7)) {
        m_transferAnswer = quint8(data.at(1));
    } else if (command == 1 && sub == 9) {
        m_activationError = quint8(data.at(1));
    } else if (command == 2) {
        ++m_requests;
        const auto value = m_values.constFind(qMakePair(element, ddi));
        if (value != m_values.constEnd())
            SendToServer(ValueMessage(3, element, ddi, value.value()));
    } else if (command == 3) {
        qint32 value = 0;
        for (int byte = 3; byte >= 0; --byte)
            value = qint32((quint32(value) << 8) | quint8(data.at(4 + byte)));
        m_setValues.append(qMakePair(qMakePair(element, ddi), value));
    }
}
