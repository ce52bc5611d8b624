// An implement on a CAN interface whose messages go through the kernel's J1939 sockets:
// the kernel, not this program, runs the transport sessions both ways (TP up to 1785
// bytes, ETP above), as another maker's control unit on a Linux CAN stack would. It
// claims its address from a raw socket (the socket has no NAME), answers requests for
// claims, and prints each step's outcome as a line "<step> <outcome>":
//
//   agterm_j1939_peer vt <interface> <address> <ms> [killed-after <packets>]
//     a working set on the console's virtual terminal, after the working-set master
//     message and the first maintenance message:
//       status <vt address|none>     the terminal's status heard
//       memory <bytes 1-2 hex>       Get Memory's answer ("0400": version 4, room enough)
//       supported <count> <bytes>    Get Supported Objects' answer, a multi-packet
//                                    message of the terminal, as the kernel put it
//                                    together: the count it lists and its length
//       pool <bytes> <sha1>          the object pool sent in one message (over 100 kB:
//                                    the sample pool and a large picture)
//       etp <acknowledged|aborted <why>|unacknowledged>  how the kernel's session ended
//       end <bytes 1-6 hex>          End of Object Pool's answer ("00ffffffff00": no error)
//       store <error byte>           Store Version's answer, label "J1939VT"
//       longest-gap <ms>             the longest time between two maintenance messages
//       slowest-answer <ms>          the longest wait for one of the answers above
//       ready
//     With killed-after it kills itself once that many data packets of the pool's
//     session were on the wire.
//   agterm_j1939_peer tc <interface> <address> <task controller> <pool bytes> <ms>
//     a client of the console's task controller: working-set master message and task
//     message, then
//       status <tc address|none>     the task controller's status heard
//       version <bytes 1-7 hex>      Request Version's answer
//       pool-transfer <error byte>   Request Object-pool Transfer's answer
//       pool <bytes> <sha1>          the device description sent in one message
//       tp|etp <acknowledged|...>    how the kernel's session ended
//       transferred <error byte>     Object-pool Transfer's answer
//       activated <error byte>       Object-pool Activate's answer
//       longest-gap <ms>             the longest time between two task messages
//       slowest-answer <ms>          the longest wait for one of the answers above
//       ready
// An answer refused (a negative acknowledgement) is "refused", one that did not come
// "none". Either keeps its working set alive until ms have passed, then ends with 0; 1
// when a step failed.
#include "J1939Socket.h"
#include "JIN_name.h"
#include "RawCanSocket.h"
#include "StandardStackPeer.h"
#include "VtPoolSample.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 WorkingSetMasterPgn = 0xFE0D;
constexpr quint32 VtToEcuPgn = 0xE600;
constexpr quint32 EcuToVtPgn = 0xE700;
constexpr quint32 ProcessDataPgn = 0xCB00;
constexpr quint32 EtpDataPgn = 0xC700;
constexpr quint32 AcknowledgementPgn = 0xE800;
// How long an answer of the console may take: emulated, on a loaded machine, the console
// ran at a tenth of its pace and more.
constexpr int AnswerMs = 180000;
// A transport session of 100 kB under emulation.
constexpr int SessionMs = 600000;

void Say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray Le(quint64 value, int bytes)
{
    QByteArray out;
    for (int byte = 0; byte < bytes; ++byte)
        out.append(char((value >> (8 * byte)) & 0xFF));
    return out;
}

QByteArray Sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// The sample working set and a picture of 320 x 320 pixels of 256 colours, raw: a pool
// of over 100 kB, its last bytes the picture's.
QByteArray LargePool()
{
    constexpr int Side = 320;
    QByteArray pixels(Side * Side, '\0');
    for (int i = 0; i < pixels.size(); ++i)
        pixels[i] = char((i * 13 + i / Side) & 0xFF);
    // Picture graphic: width, actual width and height, 8-bit colour, raw, transparency
    // colour, data length, no macros, the data.
    return VtPoolSample::Pool()
        + VtPoolSample::Object(4090, 20).U16(Side).U16(Side).U16(Side).U8(2).U8(0).U8(0).U32(quint32(pixels.size())).U8(0)
              .Bytes(pixels)
              .Encoded();
}

// The implement's control function: two J1939 sockets at its address, one for the
// long message and its end, one for everything else.
class Peer
{
public:
    Peer(const QString &interface, quint8 address, quint32 identity)
        : m_interface(interface.toLatin1())
        , m_address(address)
        , m_name(JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, identity, true).value())
        , m_control(address, m_interface.constData())
        , m_bulk(address, m_interface.constData())
        , m_wire(m_interface.constData())
    {
        m_clock.start();
        // What comes to the address is read from the control socket only.
        m_bulk.Only(J1939_NO_PGN);
    }

    ~Peer() { StopPeriodic(); }

    bool IsValid() { return m_control.IsValid() && m_bulk.IsValid() && m_wire.IsValid() && m_bulk.TellEnds(); }

    // Claimed from the raw socket: the J1939 sockets have no NAME to claim with.
    void Claim() { m_wire.Send(CAN_EFF_FLAG | 0x18EEFF00u | m_address, Le(m_name, 8).constData(), 8); }

    bool Send(quint8 to, quint32 pgn, const QByteArray &data)
    {
        return m_control.Send(to, pgn, data.size() < 8 ? data.leftJustified(8, char(0xFF)) : data);
    }

    // Something to send every period from now on, the first time at once. Sent from a
    // thread of its own: what the program waits for meanwhile (the kernel's session, an
    // answer) never holds it up, as a control unit's cyclic messages are not.
    void Every(int ms, std::function<void()> what)
    {
        StopPeriodic();
        m_stop = false;
        what();
        m_periodic = std::thread([this, ms, what = std::move(what)] {
            using Clock = std::chrono::steady_clock;
            std::unique_lock<std::mutex> lock(m_periodicMutex);
            Clock::time_point last = Clock::now();
            for (Clock::time_point next = last + std::chrono::milliseconds(ms); !m_stop;
                 next += std::chrono::milliseconds(ms)) {
                if (m_stopped.wait_until(lock, next, [this] { return m_stop; }))
                    break;
                const Clock::time_point now = Clock::now();
                m_longestGapMs = std::max<qint64>(
                    m_longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
                last = now;
                what();
                // Behind by more than a period (the machine held this thread up): from now on.
                next = std::max(next, now - std::chrono::milliseconds(ms));
            }
        });
    }

    // The longest wait for an answer so far, in ms.
    qint64 SlowestAnswerMs() const { return m_slowestAnswerMs; }

    // The longest time between two of the periodic messages so far, in ms.
    qint64 LongestGapMs()
    {
        std::lock_guard<std::mutex> lock(m_periodicMutex);
        return m_longestGapMs;
    }

    // Keeps what comes, answers requests for claims and sends what is due, for ms.
    void Run(int ms)
    {
        const qint64 until = m_clock.elapsed() + ms;
        do
            Pump(int(std::max<qint64>(0, until - m_clock.elapsed())));
        while (m_clock.elapsed() < until);
    }

    // The next message of that PGN from that source (0xFF: any) whose first byte is that
    // one, or its sender's refusal of the request of that function (a negative
    // acknowledgement of the PGN sent, itself of the acknowledgement's PGN); none (PGN
    // J1939_NO_PGN) when neither came in ms.
    J1939Socket::SMessage Await(quint32 pgn, quint8 from, int firstByte, int ms = AnswerMs)
    {
        const qint64 asked = m_clock.elapsed();
        const qint64 until = asked + ms;
        struct SSlowest
        {
            ~SSlowest() { slowest = std::max(slowest, clock.elapsed() - asked); }
            qint64 &slowest;
            const QElapsedTimer &clock;
            const qint64 asked;
        } took {m_slowestAnswerMs, m_clock, asked};
        const quint32 sent = pgn == VtToEcuPgn ? EcuToVtPgn : pgn;
        for (;;) {
            for (int i = 0; i < m_inbox.size(); ++i) {
                const J1939Socket::SMessage &message = m_inbox[i];
                if (message.pgn == pgn && (from == 0xFF || message.source == from)
                    && (firstByte < 0 || (!message.data.isEmpty() && quint8(message.data[0]) == firstByte)))
                    return m_inbox.takeAt(i);
                if (message.pgn == AcknowledgementPgn && (from == 0xFF || message.source == from)
                    && message.data.size() >= 8 && message.data[0] == 1 && quint8(message.data[1]) == firstByte
                    && message.data.mid(5, 3) == Le(sent, 3))
                    return m_inbox.takeAt(i);
            }
            const qint64 left = until - m_clock.elapsed();
            if (left <= 0)
                return J1939Socket::SMessage();
            Pump(int(left));
        }
    }

    // The message sent in one go through the kernel's session; its end as the kernel
    // tells it. With killAfter, kills itself once that many data packets were on the wire.
    QByteArray SendLong(quint8 to, quint32 pgn, const QByteArray &data, int killAfter)
    {
        m_wire.Only(CAN_EFF_FLAG | (EtpDataPgn << 8) | (quint32(to) << 8) | m_address, 0x03FFFFFFu);
        if (!m_bulk.Send(to, pgn, data))
            return "not sent";
        const qint64 until = m_clock.elapsed() + SessionMs;
        int packets = 0;
        while (m_clock.elapsed() < until) {
            QString why;
            switch (m_bulk.End(killAfter > 0 ? 0 : 50, &why)) {
            case J1939Socket::EEnd::Acknowledged:
                return "acknowledged";
            case J1939Socket::EEnd::Aborted:
                return "aborted " + why.toLatin1();
            case J1939Socket::EEnd::Unknown:
                break;
            }
            while (killAfter > 0 && m_wire.Receive(0)) {
                if (++packets >= killAfter)
                    std::raise(SIGKILL);
            }
            Pump(killAfter > 0 ? 10 : 0);
        }
        return "unacknowledged";
    }

private:
    void StopPeriodic()
    {
        if (!m_periodic.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_periodicMutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        m_periodic.join();
    }

    void Pump(int ms)
    {
        const J1939Socket::SMessage message = m_control.Receive(ms);
        if (message.pgn == J1939_NO_PGN)
            return;
        if (message.pgn == RequestPgn && message.data.startsWith(Le(AddressClaimedPgn, 3))
            && (message.destination == 0xFF || message.destination == m_address)) {
            Claim();
            return;
        }
        m_inbox.append(message);
    }

    const QByteArray m_interface;
    const quint8 m_address;
    const quint64 m_name;
    J1939Socket m_control;
    J1939Socket m_bulk;
    RawCanSocket m_wire;
    QElapsedTimer m_clock;
    QVector<J1939Socket::SMessage> m_inbox;
    std::mutex m_periodicMutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    qint64 m_longestGapMs = 0;
    qint64 m_slowestAnswerMs = 0;
    std::thread m_periodic;
};

// The transport session's name for a message of that size.
QByteArray Session(int bytes)
{
    return bytes > 1785 ? "etp " : "tp ";
}

// The answer's bytes from..from+count-1 in hexadecimal, "none" when there is none,
// "refused" when the request was.
QByteArray Part(const J1939Socket::SMessage &answer, int from, int count)
{
    if (answer.pgn == J1939_NO_PGN)
        return "none";
    return answer.pgn == AcknowledgementPgn ? QByteArray("refused") : answer.data.mid(from, count).toHex();
}

int RunVt(const QStringList &arguments)
{
    Peer peer(arguments[2], quint8(arguments[3].toUInt(nullptr, 0)), 4901);
    const int ms = arguments[4].toInt();
    const int killAfter = arguments.size() == 7 ? arguments[6].toInt() : 0;
    if (!peer.IsValid()) {
        Say("no J1939 socket on " + arguments[2].toLatin1());
        return 1;
    }
    peer.Claim();
    peer.Run(300);
    const J1939Socket::SMessage status = peer.Await(VtToEcuPgn, 0xFF, 0xFE);
    if (status.pgn == J1939_NO_PGN) {
        Say("status none");
        return 1;
    }
    const quint8 vt = status.source;
    Say("status " + QByteArray::number(vt, 16));
    peer.Send(0xFF, WorkingSetMasterPgn, QByteArray::fromHex("01"));
    peer.Send(vt, EcuToVtPgn, QByteArray::fromHex("FF0104"));
    peer.Every(1000, [&peer, vt] { peer.Send(vt, EcuToVtPgn, QByteArray::fromHex("FF0004")); });

    const QByteArray pool = LargePool();
    peer.Send(vt, EcuToVtPgn, QByteArray::fromHex("C0FF") + Le(quint32(pool.size()), 4));
    Say("memory " + Part(peer.Await(VtToEcuPgn, vt, 0xC0), 1, 2));
    peer.Send(vt, EcuToVtPgn, QByteArray::fromHex("C5"));
    const J1939Socket::SMessage supported = peer.Await(VtToEcuPgn, vt, 0xC5);
    if (supported.data.size() < 2) {
        Say("supported none");
        return 1;
    }
    Say("supported " + QByteArray::number(quint8(supported.data[1])) + ' ' + QByteArray::number(supported.data.size()));

    Say("pool " + QByteArray::number(pool.size()) + ' ' + Sha1(pool));
    const QByteArray end = peer.SendLong(vt, EcuToVtPgn, QByteArray::fromHex("11") + pool, killAfter);
    Say("etp " + end);
    if (end != "acknowledged")
        return 1;
    peer.Send(vt, EcuToVtPgn, QByteArray::fromHex("12"));
    Say("end " + Part(peer.Await(VtToEcuPgn, vt, 0x12), 1, 6));
    peer.Send(vt, EcuToVtPgn, QByteArray::fromHex("D0") + QByteArray("J1939VT"));
    Say("store " + Part(peer.Await(VtToEcuPgn, vt, 0xD0), 5, 1));
    Say("longest-gap " + QByteArray::number(peer.LongestGapMs()));
    Say("slowest-answer " + QByteArray::number(peer.SlowestAnswerMs()));
    Say("ready");
    peer.Run(ms);
    return 0;
}

int RunTc(const QStringList &arguments)
{
    Peer peer(arguments[2], quint8(arguments[3].toUInt(nullptr, 0)), 4902);
    const quint8 tc = quint8(arguments[4].toUInt(nullptr, 0));
    const QByteArray pool = StandardStackPeer::SprayerPool(arguments[5].toInt());
    const int ms = arguments[6].toInt();
    if (!peer.IsValid()) {
        Say("no J1939 socket on " + arguments[2].toLatin1());
        return 1;
    }
    peer.Claim();
    peer.Run(300);
    const J1939Socket::SMessage status = peer.Await(ProcessDataPgn, tc, 0xFE);
    Say("status " + (status.pgn == J1939_NO_PGN ? QByteArray("none") : QByteArray::number(tc, 16)));
    if (status.pgn == J1939_NO_PGN)
        return 1;
    peer.Send(0xFF, WorkingSetMasterPgn, QByteArray::fromHex("01"));
    // The client's task message, every 2 s.
    peer.Every(2000, [&peer, tc] { peer.Send(tc, ProcessDataPgn, QByteArray::fromHex("FFFFFFFF00")); });
    peer.Send(tc, ProcessDataPgn, QByteArray::fromHex("00"));
    Say("version " + Part(peer.Await(ProcessDataPgn, tc, 0x10), 1, 7));
    peer.Send(tc, ProcessDataPgn, QByteArray::fromHex("41") + Le(quint32(pool.size()), 4));
    Say("pool-transfer " + Part(peer.Await(ProcessDataPgn, tc, 0x51), 1, 1));

    Say("pool " + QByteArray::number(pool.size()) + ' ' + Sha1(pool));
    const QByteArray end = peer.SendLong(tc, ProcessDataPgn, QByteArray::fromHex("61") + pool, 0);
    Say(Session(pool.size() + 1) + end);
    if (end != "acknowledged")
        return 1;
    Say("transferred " + Part(peer.Await(ProcessDataPgn, tc, 0x71), 1, 1));
    peer.Send(tc, ProcessDataPgn, QByteArray::fromHex("81"));
    Say("activated " + Part(peer.Await(ProcessDataPgn, tc, 0x91), 1, 1));
    Say("longest-gap " + QByteArray::number(peer.LongestGapMs()));
    Say("slowest-answer " + QByteArray::number(peer.SlowestAnswerMs()));
    Say("ready");
    peer.Run(ms);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() >= 5 && arguments[1] == QLatin1String("vt")
        && (arguments.size() == 5 || (arguments.size() == 7 && arguments[5] == QLatin1String("killed-after"))))
        return RunVt(arguments);
    if (arguments.size() == 7 && arguments[1] == QLatin1String("tc"))
        return RunTc(arguments);
    std::fprintf(stderr, "usage: agterm_j1939_peer vt <interface> <address> <ms> [killed-after <packets>]\n"
                         "       agterm_j1939_peer tc <interface> <address> <task controller> <pool bytes> <ms>\n");
    return 2;
}
