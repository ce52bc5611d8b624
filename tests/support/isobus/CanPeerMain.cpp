// A peer on a bus from another process, joining the bus by name through the bus's socket
// folder. Three ways to run it:
//
//   agterm_can_peer <bus> <identity> <address> <ms>
//     a section/rate ECU with that identity number and preferred address, for ms
//     milliseconds; it prints "claimed" once its claim is out.
//   agterm_can_peer burst <bus> <count> <ms>
//     prints "ready", and once a frame of PGN 0xEF00 reaches it sends count frames of
//     PGN 0xFF00 back to back, each carrying its number (bytes 0-3, from 0); it prints
//     "heard N in order" or "heard N, frame K out of order" for the frames of PGN 0xFF00
//     that reached it when count of them came or ms passed.
//   agterm_can_peer flood <bus> <count> <per second> [<source address>]
//     a sender as a CAN controller is: it never waits for a receiver. Once another
//     process listens on its socket in the bus's folder it prints "ready" and sends count
//     frames of PGN 0xFF00, each carrying its number (bytes 0-3, from 0), no faster than
//     per second frames a second, over its connection to every listener there without
//     waiting for room; a frame that finds no room is lost. Then it prints
//     "sent N, lost K". The frames come from address 0x79 unless another is given.
//   agterm_can_peer stack <bus> <task controller> <pool bytes> <ms>
//     an implement as another maker's ISOBUS stack (see StandardStackPeer.h), printing
//     each step's outcome.
//   agterm_can_peer implement <bus> <task controller> <ms>
//     a sprayer with two booms of eight sections and a rate channel as a client of the
//     task controller (TcClientSim::ImplementPool): prints "activated transferred" or
//     "activated kept" (or "refused"), "reconnected kept" (or "reconnected transferred",
//     "reconnect refused") each time the task controller's status comes back after 6 s
//     without it, then "task active" once the task controller says
//     a task runs, "set <element> <DDI> <value> <ms>" for each value it sets, with the
//     milliseconds since the peer started when the value came (the implement follows
//     its setpoints), and "measured <count>" each second: the values sent on the
//     task controller's measurements so far; "task inactive" once the task has stopped.
//     It follows the task controller by its NAME, and moves to a free address when a
//     control function of higher priority claims its own.
//     Lines on its standard input cut the implement-to-console direction while the
//     implement hears on: "cut <ms>" sends nothing for ms ("cut <ms since start>", then
//     "heard again <ms since start>"), "flap <s>" sends nothing for the first half of each
//     second for s seconds ("flapped <ms since start>" at the end).
//   agterm_can_peer sprayer <bus> <task controller> <ms> [no-area]
//     the same with a boom of sixteen 2.25 m sections placed by their offsets
//     (TcClientSim::SprayerPool); its boom is element 2. Each second of a task its
//     totals grow (area, effective time, volume) and it prints
//     "totals <area m2> <seconds> <volume l>"; its lifetime volume stays at
//     SprayerLifetimeLitres. With no-area it is an implement that counts no area: its
//     area total stays 0 while time and volume grow.
//   agterm_can_peer vt <bus> <version label> <ms>
//     an implement's working set on the console's virtual terminal (see VtClientPeer.h)
//     with the 7-character version label, printing each step's outcome, for ms.
//
// The bus's socket folder is the one the socket settings below AGTERM_SYSROOT name, or,
// with AGTERM_ISO_BUS=FOLDER set (as for the run command's console), that folder.
#include "SectionRateEcuSim.h"
#include "Socket_bus_link.h"
#include "StandardStackPeer.h"
#include "TcClientSim.h"
#include "VtClientPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void Say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

constexpr quint32 StartPgn = 0xEF00;
// What the sprayer's boom works in a second: 36 m wide at 3 m/s, about 185 l/ha.
constexpr qint32 SprayedAreaPerSecond = 108;
constexpr qint32 SprayedVolumePerSecond = 2;
// What the sprayer has sprayed in its life before the task, in litres.
constexpr qint32 SprayerLifetimeLitres = 123456;
constexpr quint32 BurstPgn = 0xFF00;

// The frame numbers that came, and where the order broke first.
class Burst_peer : public TestCanNode
{
public:
    Burst_peer(const QString &bus, int count)
        : TestCanNode(bus, JIN_name::NAME::from_value(0xA000820000000077ull), 0x77)
        , m_count(count)
    {
        Claim();
    }
    QByteArray Outcome() const
    {
        return m_outOfOrder >= 0 ? QByteArray("heard ") + QByteArray::number(m_heard) + ", frame "
                                       + QByteArray::number(m_outOfOrder) + " out of order"
                                 : QByteArray("heard ") + QByteArray::number(m_heard) + " in order";
    }
    bool Complete() const { return m_heard >= m_count; }

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override
    {
        if (frame.pgn() == StartPgn && !m_started) {
            m_started = true;
            for (int number = 0; number < m_count; ++number) {
                QByteArray data(8, '\0');
                for (int byte = 0; byte < 4; ++byte)
                    data[byte] = char((number >> (8 * byte)) & 0xFF);
                Send(BurstPgn, 0xFF, 7, data);
            }
        } else if (frame.pgn() == BurstPgn && frame.dlc == 8) {
            const int number = int(quint32(frame.data[0]) | (quint32(frame.data[1]) << 8)
                                   | (quint32(frame.data[2]) << 16) | (quint32(frame.data[3]) << 24));
            if (number != m_heard && m_outOfOrder < 0)
                m_outOfOrder = m_heard;
            ++m_heard;
        }
    }

private:
    const int m_count;
    bool m_started = false;
    int m_heard = 0;
    int m_outOfOrder = -1;
};

int RunBurst(QCoreApplication &application, const QStringList &arguments)
{
    Burst_peer peer(arguments[2], arguments[3].toInt());
    Say("ready");
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &application, [&] {
        if (peer.Complete())
            application.quit();
    });
    done.start(20);
    QTimer::singleShot(arguments[4].toInt(), &application, &QCoreApplication::quit);
    application.exec();
    Say(peer.Outcome());
    // Its own burst may still be on its way out.
    return Corlix::Can::VirtualBus::Get(arguments[2]).Flush(60000) ? 0 : 1;
}

int RunFlood(const QStringList &arguments)
{
    const QString folder = Corlix::Can::Socket_bus_link::ConfiguredFolder(arguments[2]);
    const int count = arguments[3].toInt();
    const long gapNs = 1000000000L / std::max(1, arguments[4].toInt());
    const quint8 source = arguments.size() > 5 ? quint8(arguments[5].toUInt(nullptr, 0)) : quint8(0x79);
    if (folder.isEmpty())
        return 2;
    // It only sends: it connects to every listener there and listens on no socket of
    // its own. A listener bound but not listening yet is tried again.
    std::vector<int> connections;
    QElapsedTimer waited;
    waited.start();
    while (connections.empty() && waited.elapsed() < 60000) {
        const QStringList peers = QDir(folder).entryList({QStringLiteral("*.cansock")}, QDir::System | QDir::Files);
        for (const QString &name : peers) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
            if (path.size() >= int(sizeof address.sun_path))
                continue;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
            const int bytes = 4 * 1024 * 1024;
            if (fd >= 0)
                ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
                connections.push_back(fd);
            else if (fd >= 0)
                ::close(fd);
        }
        if (connections.empty())
            QThread::msleep(20);
    }
    if (connections.empty())
        return 2;
    Say("ready");
    int lost = 0;
    timespec next {};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    for (int number = 0; number < count; ++number) {
        quint8 data[8] = {quint8(number), quint8(number >> 8), quint8(number >> 16), quint8(number >> 24), 0, 0, 0, 0};
        const Corlix::Can::Frame frame = Corlix::Can::Frame::make(7, 0xFF00, 0xFF, source, data, 8);
        unsigned char record[16];
        Corlix::Can::Socket_bus_link::Encode(frame, record);
        for (int fd : connections) {
            if (::send(fd, record, sizeof record, MSG_DONTWAIT | MSG_NOSIGNAL) != ssize_t(sizeof record))
                ++lost;
        }
        // A bus carries one frame after the other: a sender held up sends no faster to
        // catch up.
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        next.tv_nsec += gapNs;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec))
            next = now;
        else
            ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    for (int fd : connections)
        ::close(fd);
    Say("sent " + QByteArray::number(count) + ", lost " + QByteArray::number(lost));
    return 0;
}

int RunStack(QCoreApplication &application, const QStringList &arguments)
{
    StandardStackPeer peer(arguments[2], quint8(arguments[3].toUInt(nullptr, 0)), arguments[4].toInt());
    QObject::connect(&peer, &StandardStackPeer::Step, &application, [](const QString &line) {
        Say(line.toLatin1());
    });
    QTimer::singleShot(arguments[5].toInt(), &application, &QCoreApplication::quit);
    QTimer::singleShot(0, &peer, &StandardStackPeer::Play);
    QObject::connect(&peer, &StandardStackPeer::Finished, &application, &QCoreApplication::quit);
    const int code = application.exec();
    Corlix::Can::VirtualBus::Get(arguments[2]).Flush(10000);
    return code;
}

int RunImplement(QCoreApplication &application, const QStringList &arguments)
{
    // The sprayer is an implement of its own: another identity, another structure label.
    const bool sprayer = arguments[1] == QLatin1String("sprayer");
    const bool countsArea = arguments.size() < 6 || arguments[5] != QLatin1String("no-area");
    TcClientSim implement(arguments[2], JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, sprayer ? 4721 : 4720, true), 0x86);
    // A self-configurable implement that loses its address to a stronger NAME works on from another.
    implement.SetMovesWhenDisplaced(true);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&implement, &TcClientSim::ValueSet, &application, [&clock](int element, quint16 ddi, qint32 value) {
        Say(QByteArray("set ") + QByteArray::number(element) + ' ' + QByteArray::number(ddi) + ' '
            + QByteArray::number(value) + ' ' + QByteArray::number(clock.elapsed()));
    });
    QTimer::singleShot(arguments[4].toInt(), &application, &QCoreApplication::quit);
    const QByteArray pool = sprayer ? TcClientSim::SprayerPool(16, 2250, 0x02) : TcClientSim::ImplementPool(2, 8);
    if (!implement.Connect(quint8(arguments[3].toUInt(nullptr, 0)), pool)) {
        Say("refused");
        return 1;
    }
    Say(implement.Transferred() ? "activated transferred" : "activated kept");
    QObject::connect(&implement, &TcClientSim::Reconnected, &application, [&implement](bool ok) {
        Say(!ok ? "reconnect refused" : implement.Transferred() ? "reconnected transferred" : "reconnected kept");
    });
    if (sprayer)
        implement.SetValue(0, TcClientSim::LifetimeTotalVolume, SprayerLifetimeLitres);
    QTimer report;
    bool active = false;
    // The sprayer's totals grow each second of a task, its sections worked by the
    // operator's own switches: area, effective time, volume.
    qint32 area = 0;
    qint32 seconds = 0;
    qint32 volume = 0;
    QObject::connect(&report, &QTimer::timeout, &application, [&] {
        const bool status = implement.ServerStatus() == 1;
        if (active != status) {
            active = status;
            Say(active ? "task active" : "task inactive");
        }
        if (sprayer && active) {
            if (countsArea)
                area += SprayedAreaPerSecond;
            seconds += 1;
            volume += SprayedVolumePerSecond;
            implement.SetValue(0, TcClientSim::TotalArea, area);
            implement.SetValue(0, TcClientSim::EffectiveTotalTime, seconds);
            implement.SetValue(0, TcClientSim::TotalVolume, volume);
            Say("totals " + QByteArray::number(area) + ' ' + QByteArray::number(seconds) + ' ' + QByteArray::number(volume));
        }
        Say("measured " + QByteArray::number(implement.MeasuredValuesSent()));
    });
    report.start(1000);
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    int flaps = 0;
    QTimer flap;
    flap.setInterval(500);
    QObject::connect(&flap, &QTimer::timeout, &application, [&] {
        const bool muting = flaps % 2 == 0;
        if (flaps-- == 0) {
            flap.stop();
            implement.SetMuted(false);
            Say("flapped " + QByteArray::number(clock.elapsed()));
            return;
        }
        implement.SetMuted(muting);
    });
    QObject::connect(&commands, &QSocketNotifier::activated, &application, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands.setEnabled(false);
            return;
        }
        pending.append(buffer, int(got));
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> words = pending.left(end).trimmed().split(' ');
            pending.remove(0, end + 1);
            const int amount = words.value(1).toInt();
            if (words.value(0) == "cut" && amount > 0) {
                implement.SetMuted(true);
                Say("cut " + QByteArray::number(clock.elapsed()));
                QTimer::singleShot(amount, &application, [&] {
                    implement.SetMuted(false);
                    Say("heard again " + QByteArray::number(clock.elapsed()));
                });
            } else if (words.value(0) == "flap" && amount > 0) {
                // Muted on the first tick, speaking on the next, for the seconds asked.
                flaps = 2 * amount;
                implement.SetMuted(true);
                --flaps;
                flap.start();
            }
        }
    });
    const int code = application.exec();
    Corlix::Can::VirtualBus::Get(arguments[2]).Flush(10000);
    return code;
}

int RunVt(QCoreApplication &application, const QStringList &arguments)
{
    VtClientPeer peer(arguments[2]);
    QObject::connect(&peer, &StandardStackPeer::Step, &application, [](const QString &line) {
        Say(line.toLatin1());
    });
    QObject::connect(&peer, &StandardStackPeer::Finished, &application, &QCoreApplication::quit);
    const QByteArray label = arguments[3].toLatin1().leftJustified(7, ' ', true);
    QTimer::singleShot(arguments[4].toInt(), &application, &QCoreApplication::quit);
    QTimer::singleShot(0, &peer, [&peer, label] { peer.Play(label); });
    const int code = application.exec();
    Corlix::Can::VirtualBus::Get(arguments[2]).Flush(10000);
    return code;
}

// A system tree of the peer's own whose socket settings put the bus in the folder.
// What the shared root holds, as paths a signal handler may remove: children before parents.
std::vector<QByteArray> g_RootEntries;

void RemoveRootAndEnd(int signal)
{
    for (const QByteArray &entry : g_RootEntries)
        if (::unlink(entry.constData()) != 0)
            ::rmdir(entry.constData());
    ::_exit(128 + signal);
}

bool ShareBusIn(QTemporaryDir &root, const QString &bus, const QString &folder)
{
    QDir tree(root.path());
    QFile settings(tree.filePath(QStringLiteral("etc/corlix/can-sockets.ini")));
    if (!root.isValid() || !tree.mkpath(QStringLiteral("etc/corlix")) || !tree.mkpath(QStringLiteral("run"))
        || !QDir().mkpath(QFileInfo(folder).absolutePath())
        // The bus takes only a folder nobody else writes in, whatever the umask.
        || (!QFileInfo::exists(folder) && ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0)
        || !QFile::link(QDir(folder).absolutePath(), tree.filePath(QStringLiteral("run/iso-bus")))
        || !settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[Sockets]\n" + bus.toUtf8() + "=/run/iso-bus\n");
    qputenv("AGTERM_SYSROOT", QFile::encodeName(root.path()));
    // A test ends the peer by SIGTERM, which runs no destructor: the root goes with it.
    for (const char *entry : {"etc/corlix/can-sockets.ini", "etc/corlix", "etc", "run/iso-bus", "run", ""})
        g_RootEntries.push_back(QFile::encodeName(tree.filePath(QString::fromLatin1(entry))));
    struct sigaction action = {};
    action.sa_handler = RemoveRootAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Made only when the bus is shared: a test may kill the peer, which then removes nothing.
    std::optional<QTemporaryDir> root;
    const QString shared = qEnvironmentVariable("AGTERM_ISO_BUS");
    if (!shared.isEmpty() && arguments.size() > 2
        && !ShareBusIn(root.emplace(),
                       arguments[QStringList({"burst", "flood", "stack", "implement", "sprayer", "vt"}).contains(arguments[1]) ? 2 : 1],
                       shared)) {
        std::fprintf(stderr, "agterm_can_peer: cannot share the bus in %s\n", qPrintable(shared));
        return 2;
    }
    if (arguments.size() == 5 && arguments[1] == QLatin1String("burst"))
        return RunBurst(application, arguments);
    if ((arguments.size() == 5 || arguments.size() == 6) && arguments[1] == QLatin1String("flood"))
        return RunFlood(arguments);
    if (arguments.size() == 6 && arguments[1] == QLatin1String("stack"))
        return RunStack(application, arguments);
    if ((arguments.size() == 5 && arguments[1] == QLatin1String("implement"))
        || ((arguments.size() == 5 || (arguments.size() == 6 && arguments[5] == QLatin1String("no-area")))
            && arguments[1] == QLatin1String("sprayer")))
        return RunImplement(application, arguments);
    if (arguments.size() == 5 && arguments[1] == QLatin1String("vt"))
        return RunVt(application, arguments);
    if (arguments.size() != 5)
        return 2;
    SectionRateEcuSim ecu(arguments[1], arguments[2].toUInt(), quint8(arguments[3].toUInt()));
    ecu.Claim();
    Say("claimed");
    QTimer::singleShot(arguments[4].toInt(), &application, &QCoreApplication::quit);
    return application.exec();
}
