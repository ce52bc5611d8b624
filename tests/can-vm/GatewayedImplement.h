#ifndef GATEWAYEDIMPLEMENT_H
#define GATEWAYEDIMPLEMENT_H

#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_server.h"
#include "RawCanSocket.h"

#include "TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The console on one interface and an implement on another, joined by the kernel's CAN
// gateway: the CAN machine's vcan3 and vcan4.
namespace Gatewayed_implement {

constexpr const char *ConsoleInterface = "vcan3";
constexpr const char *ImplementInterface = "vcan4";

// One direction of the gateway: while it is there the frames sent on from reach to.
inline bool Route(const char *from, const char *to, bool on)
{
    return RunShell(QStringLiteral("cangw %1 -s %2 -d %3 -e").arg(on ? "-A" : "-D", from, to));
}

// The gateway both ways, removed again at the end whatever the test left.
struct SGateway
{
    bool Join() { return Route(ConsoleInterface, ImplementInterface, true) && Route(ImplementInterface, ConsoleInterface, true); }
    ~SGateway() { RunShell(QStringLiteral("cangw -F")); }
};

// The console's task controller on the bus "console", serving its clients.
inline void StartTaskController(Iso_manager &stack)
{
    stack.tcsrv().set_options(3, 6, 200, 8, 0x17);
    stack.start();
    stack.tcsrv().start();
    stack.tcsrv().start_manager();
}

// The test peer's implement on the bus "implement", a client of the task controller.
inline void StartImplement(QProcess &implement)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("AGTERM_ISO_BUS"));
    implement.setProcessEnvironment(environment);
    implement.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")),
                    {QStringLiteral("implement"), QStringLiteral("implement"),
                     QString::number(Isoman::Own_names::TaskControllerAddress), QStringLiteral("900000")});
}

} // namespace Gatewayed_implement

#endif
