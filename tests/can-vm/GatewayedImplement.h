#ifndef GATEWAYEDIMPLEMENT_H
#define GATEWAYEDIMPLEMENT_H

#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_server.h"
#include "RawCanSocket.h"
#include "TcClientSim.h"

#include "TestPaths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <net/if.h>

#include <functional>
#include <string>

// The console on one interface and an implement on another, joined by the kernel's CAN
// gateway: the CAN machine's vcan3 and vcan4, or vcan5 and vcan6.
namespace Gatewayed_implement {

constexpr const char *ConsoleInterface = "vcan3";
constexpr const char *ImplementInterface = "vcan4";

// The two interfaces that one program's gateway joins.
struct SInterfaces
{
    const char *console = ConsoleInterface;
    const char *implement = ImplementInterface;
};
// The implement's boom and every one of its sections on: what it works with while nothing
// commands it otherwise.
constexpr int BoomElement = 1;
constexpr qint32 AllSectionsOn = 0x55555555;

// Why this machine cannot join the interfaces, empty where it can.
inline QString Missing(const SInterfaces &interfaces = {})
{
    if (::if_nametoindex(interfaces.console) == 0 || ::if_nametoindex(interfaces.implement) == 0)
        return QStringLiteral("no interfaces %1 and %2")
            .arg(QLatin1String(interfaces.console), QLatin1String(interfaces.implement));
    if (!RunShell(QStringLiteral("command -v cangw >/dev/null")))
        return QStringLiteral("no cangw (can-utils) to join the interfaces");
    return {};
}

// One direction of the gateway: while it is there the frames sent on from reach to.
inline bool Route(const char *from, const char *to, bool on)
{
    return RunShell(QStringLiteral("cangw %1 -s %2 -d %3 -e").arg(on ? "-A" : "-D", from, to));
}

// The interface up or down, as a cable that comes and goes does to a controller.
inline bool SetLink(const char *interface, bool up)
{
    return RunShell(QStringLiteral("ip link set %1 %2").arg(QLatin1String(interface), up ? "up" : "down"));
}

// The gateway both ways, removed again at the end and the console's interface up, whatever
// the test left. Only its own two routes go: another program's gateway may be working beside.
struct SGateway
{
    explicit SGateway(const SInterfaces &joined = {}) : interfaces(joined) {}
    bool Join()
    {
        return Route(interfaces.console, interfaces.implement, true) && Route(interfaces.implement, interfaces.console, true);
    }
    ~SGateway()
    {
        Route(interfaces.console, interfaces.implement, false);
        Route(interfaces.implement, interfaces.console, false);
        SetLink(interfaces.console, true);
    }

    const SInterfaces interfaces;
};

// The console's task controller on the stack's buses, serving its clients.
inline void StartTaskController(Iso_manager &stack)
{
    stack.tcsrv().set_options(3, 6, 200, 8, 0x17);
    stack.start();
    stack.tcsrv().start();
    stack.tcsrv().start_manager();
}

// The test peer's implement on that bus, a client of the task controller for runMs.
inline void StartImplement(QProcess &implement, const QString &bus, int runMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("AGTERM_ISO_BUS"));
    implement.setProcessEnvironment(environment);
    implement.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")),
                    {QStringLiteral("implement"), bus, QString::number(Isoman::Own_names::TaskControllerAddress),
                     QString::number(runMs)});
}

// How the implement tells that it was set that value of its boom's work state.
inline QString SetLine(qint32 value)
{
    return QStringLiteral("set %1 %2 %3 ").arg(BoomElement).arg(TcClientSim::SetpointCondensedWorkState).arg(value);
}

// The test peer's implement on the bus "implement", a client of the task controller, and
// what it said: every line but its measurements, those that begin with counted (unless
// empty) only counted, the console's commands it is sent again and again.
struct SImplement
{
    explicit SImplement(QString countedLine = {}) : counted(std::move(countedLine)) {}
    ~SImplement()
    {
        process.kill();
        process.waitForFinished(30000);
    }

    void Start() { StartImplement(process, QStringLiteral("implement"), 900000); }
    // Takes in what it said so far; true once it ended.
    bool Read()
    {
        while (process.canReadLine()) {
            const QString line = QString::fromLatin1(process.readLine().trimmed());
            if (!counted.isEmpty() && line.startsWith(counted))
                ++times;
            else if (!line.startsWith(QLatin1String("measured ")))
                lines.append(line);
        }
        return process.state() == QProcess::NotRunning;
    }
    // Whether it was set that value since the line at from.
    bool Set(int from, qint32 value) const
    {
        const QString start = SetLine(value);
        for (int i = from; i < lines.size(); ++i) {
            if (lines[i].startsWith(start))
                return true;
        }
        return false;
    }
    std::string Said() const { return "the implement said: " + lines.join(QStringLiteral(" | ")).toStdString(); }
    // Reads on for ms, watch after each look, until done (when given) holds: true then, false
    // when the time ran out or the implement ended. The caller's thread runs no event
    // meanwhile, as a GUI thread held up by a long screen update.
    bool Held(qint64 ms, const std::function<void()> &watch, const std::function<bool()> &done = {})
    {
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < ms) {
            process.waitForReadyRead(20);
            if (Read())
                return false;
            if (watch)
                watch();
            if (done && done())
                return true;
        }
        return false;
    }

    QProcess process;
    const QString counted;
    QStringList lines;
    int times = 0;
};

} // namespace Gatewayed_implement

#endif
