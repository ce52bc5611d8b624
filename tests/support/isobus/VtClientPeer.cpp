/*
 * Acts as a terminal's client: Play walks through the handshake in sequence, while OnFrame and
 * OnVtMessage handle what the terminal sends. Single frames and messages reassembled by
 * OnTransportIn both end in OnVtMessage, which echoes the operator's actions and queues replies in
 * m_answers. Answer takes replies from that queue by function code and runs the event loop
 * meanwhile, so operator messages are served even while Play waits. The first status heard fixes
 * m_vt, the address that later traffic is sent to and filtered by.
 */
#include "VtClientPeer.h"

#include "VtPoolSample.h"

#include <QtEndian>

namespace {

constexpr quint32 VtToEcuPgn = 0xE600;
constexpr quint32 EcuToVtPgn = 0xE700;
constexpr quint32 WorkingSetMasterPgn = 0xFE0D;
constexpr quint32 TpConnectionPgn = 0xEC00;
constexpr quint32 TpDataPgn = 0xEB00;
constexpr int MaintenanceMs = 1000;

const JIN_name::NAME &PeerName()
{
    static const JIN_name::NAME name(2, 0, 6, 128, 0, 0, 1301, 4811, true);
    return name;
}

QByteArray Hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

// Reads a little-endian number, so bytes 10 27 give 0x2710, or 10000. The caller checks that at +
// bytes lies within data.
quint32 Number(const QByteArray &data, int at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

} // namespace

VtClientPeer::VtClientPeer(const QString &busName)
    : StandardStackPeer(busName, PeerName(), 0x86, 0xF7, 0)
{
    connect(&m_maintenance, &QTimer::timeout, this, [this] { SendToVt(QByteArray::fromHex("FF0004FFFFFFFFFF")); });
}

quint64 VtClientPeer::WorkingSetName()
{
    return qbswap(PeerName().value());
}

bool VtClientPeer::SendToVt(const QByteArray &data)
{
    // Short messages are filled with FF to the eight bytes of a frame; longer data is not cut.
    return Send(EcuToVtPgn, m_vt, 5, data.leftJustified(8, char(0xFF)));
}

QByteArray VtClientPeer::Answer(quint8 function, int ms)
{
    // Stays empty on a timeout, and the step that Play reports then ends without a value.
    QByteArray answer;
    WaitFor(
        [&] {
            // The oldest match is taken out and other replies stay queued for later calls. Reading
            // byte 0 is valid because OnVtMessage drops empty messages.
            for (int i = 0; i < m_answers.size(); ++i) {
                if (quint8(m_answers[i].at(0)) == function) {
                    answer = m_answers.takeAt(i);
                    return true;
                }
            }
            return false;
        },
        ms);
    return answer;
}

void VtClientPeer::Play(const QByteArray &label)
{
    Claim();
    // Contending claims are handled while the loop runs, before the first message goes out under
    // this address. A status heard in this time also counts for the wait below.
    Run(300);
    WaitFor([this] { return m_statusHeard; }, 5000);
    emit Step(m_statusHeard ? QStringLiteral("status %1").arg(m_vt, 2, 16, QLatin1Char('0'))
                            : QStringLiteral("status none"));
    if (!m_statusHeard) {
        emit Finished();
        return;
    }
    Send(WorkingSetMasterPgn, 0xFF, 7, QByteArray::fromHex("01FFFFFFFFFFFFFF"));
    // The timer first fires after a full interval, so this first maintenance message is sent
    // directly.
    SendToVt(QByteArray::fromHex("FF0104"));
    m_maintenance.start(MaintenanceMs);

    const QByteArray pool = VtPoolSample::Pool();
    QByteArray size;
    // The size goes out as four bytes, lowest first: 0x1234 becomes 34 12 00 00.
    for (int byte = 0; byte < 4; ++byte)
        size.append(char((pool.size() >> (8 * byte)) & 0xFF));
    SendToVt(QByteArray::fromHex("C0FF") + size);
    emit Step(QStringLiteral("memory ") + Hex(Answer(0xC0).mid(1, 2)));
    const struct
    {
        quint8 function;
        const char *step;
    } requests[] = {{0xC2, "soft-keys "}, {0xC3, "fonts "}, {0xC7, "hardware "}};
    for (const auto &request : requests) {
        SendToVt(QByteArray(1, char(request.function)));
        emit Step(QLatin1String(request.step) + Hex(Answer(request.function).mid(1)));
    }

    SendToVt(QByteArray::fromHex("DF"));
    // The reply has a function code of its own, 0xE0 for the request 0xDF, unlike the requests
    // above.
    const QByteArray versions = Answer(0xE0);
    const int count = versions.size() > 1 ? quint8(versions[1]) : 0;
    bool stored = false;
    // Labels of seven bytes follow the function and count bytes. The size test stops at the last
    // complete label, whatever the count says: two labels need 2 + 14 = 16 bytes.
    for (int i = 0; i < count && 2 + 7 * (i + 1) <= versions.size(); ++i)
        stored = stored || versions.mid(2 + 7 * i, 7) == label;
    // -1 tells a missing reply from a terminal that stores nothing, which gives 0.
    emit Step(QStringLiteral("versions %1").arg(versions.isEmpty() ? -1 : count));
    if (stored) {
        SendToVt(QByteArray::fromHex("D1") + label);
        emit Step(QStringLiteral("load ") + Hex(Answer(0xD1).mid(5, 1)));
    } else {
        emit Step(QStringLiteral("etp ") + Transfer(EcuToVtPgn, QByteArray::fromHex("11") + pool, m_vt));
        // Sent after Transfer has returned, as this message declares the pool complete.
        SendToVt(QByteArray::fromHex("12"));
        emit Step(QStringLiteral("pool ") + Hex(Answer(0x12, 5000).mid(1, 6)));
        SendToVt(QByteArray::fromHex("D0") + label);
        emit Step(QStringLiteral("store ") + Hex(Answer(0xD0).mid(5, 1)));
    }
    emit Step(QStringLiteral("ready"));
}

void VtClientPeer::OnVtMessage(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    const quint8 function = quint8(data[0]);
    if ((function == 0x00 || function == 0x01) && data.size() >= 6) {
        // Activations are answered with the same message.
        SendToVt(data);
        const quint16 id = quint16(Number(data, 2, 2));
        emit Step(QStringLiteral("%1 %2 %3").arg(function == 0 ? "key" : "button").arg(quint8(data[1])).arg(id));
        if (function == 0x00 && data[1] == 0 && id == VtPoolSample::KeyPlus) {
            // Function, object id low byte first, a filler, then the value low byte first: 1234 is
            // 0x04D2 and goes out as D2 04 00 00, eight bytes in all.
            QByteArray change = QByteArray::fromHex("A8") + char(VtPoolSample::RateVariable & 0xFF)
                                + char(VtPoolSample::RateVariable >> 8) + char(0xFF);
            for (int byte = 0; byte < 4; ++byte)
                change.append(char((RateAfterPlus >> (8 * byte)) & 0xFF));
            SendToVt(change);
        }
        return;
    }
    if (function == 0xA8) {
        emit Step(QStringLiteral("changed ") + Hex(data.mid(3, 1)));
        return;
    }
    if (function == 0x05 && data.size() >= 8) {
        SendToVt(data);
        emit Step(QStringLiteral("value %1 %2").arg(Number(data, 1, 2)).arg(Number(data, 4, 4)));
        return;
    }
    if (function == 0x08 && data.size() >= 4) {
        // The echo is limited to one frame, while the step reports the text at the length given in
        // byte 3.
        SendToVt(data.left(8));
        emit Step(QStringLiteral("string %1 %2")
                      .arg(Number(data, 1, 2))
                      .arg(QString::fromLatin1(data.mid(4, quint8(data[3])))));
        return;
    }
    // What is left answers a request of Play's and waits here for Answer.
    m_answers.append(data);
}

void VtClientPeer::OnTransportIn(const Corlix::Can::Frame &frame)
{
    const QByteArray data(reinterpret_cast<const char *>(frame.data), frame.dlc);
    if (frame.pgn() == TpConnectionPgn && data.size() == 8 && quint8(data[0]) == 0x10
        && Number(data, 5, 3) == VtToEcuPgn) {
        m_incomingSize = int(Number(data, 1, 2));
        m_incoming.clear();
        const int packets = quint8(data[3]);
        // Clears the terminal to send from packet 1, with no more packets than it announced or
        // accepts at a time.
        Send(TpConnectionPgn, m_vt, 7,
             QByteArray::fromHex("11") + char(qMin(packets, int(quint8(data[4])))) + QByteArray::fromHex("01FFFF")
                 + data.mid(5, 3));
    } else if (frame.pgn() == TpDataPgn && m_incomingSize > 0 && data.size() == 8) {
        // Byte 0 is the packet's sequence number; the other seven are payload, appended in order
        // of arrival.
        m_incoming += data.mid(1);
        if (m_incoming.size() >= m_incomingSize) {
            // The last packet may carry filler, so the message is cut to the announced size: 16
            // bytes take (16 + 6) / 7 = 3 packets, which carry 21.
            const QByteArray message = m_incoming.left(m_incomingSize);
            const int packets = (m_incomingSize + 6) / 7;
            Send(TpConnectionPgn, m_vt, 7,
                 QByteArray::fromHex("13") + char(m_incomingSize & 0xFF) + char(m_incomingSize >> 8) + char(packets)
                     + QByteArray::fromHex("FF") + QByteArray::fromHex("00E600"));
            m_incomingSize = 0;
            OnVtMessage(message);
        }
    }
}

void VtClientPeer::OnFrame(const Corlix::Can::Frame &frame)
{
    const quint32 pgn = frame.pgn();
    if (pgn == VtToEcuPgn && frame.dlc == 8 && frame.data[0] == 0xFE && !m_statusHeard) {
        m_vt = frame.source();
        m_statusHeard = true;
        return;
    }
    // Status messages broadcast after the first one leave here too, so they do not pile up among
    // the answers.
    if (frame.source() != m_vt || frame.destination() != Address()) {
        StandardStackPeer::OnFrame(frame);
        return;
    }
    if (pgn == VtToEcuPgn) {
        OnVtMessage(QByteArray(reinterpret_cast<const char *>(frame.data), frame.dlc));
        return;
    }
    // A connection frame is taken here only if it opens a transfer (0x10). Other control bytes
    // concern this peer's own sending and go to the base class.
    if (pgn == TpDataPgn || (pgn == TpConnectionPgn && frame.dlc == 8 && frame.data[0] == 0x10)) {
        OnTransportIn(frame);
        return;
    }
    StandardStackPeer::OnFrame(frame);
}
