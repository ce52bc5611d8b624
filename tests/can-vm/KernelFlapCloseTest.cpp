#include "IsoBusFixture.h"

#include "ECU.h"
#include "FeatureNumbers.h"
#include "GatewayedImplement.h"
#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_server.h"
#include "RawCanSocket.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TVerdaController.h"
#include "TVirtualTerminalShared.h"
#include "TcClientSim.h"
#include "TcPoolListener.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <net/if.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace kernel_flap_close_test {

namespace {

using Gatewayed_implement::ConsoleInterface;
using Gatewayed_implement::ImplementInterface;

constexpr qint32 AllSectionsOn = 0x55555555;
constexpr int BoomElement = 1;
// The console's interface goes down and comes back every half second.
constexpr qint64 HalfPeriodMs = 500;
// Told later than this after a close, the operator did not hear of an implement let go.
constexpr qint64 ToldWithinMs = 2000;

void Progress(const QString &what)
{
    std::printf("[flap and close] %s\n", qPrintable(what));
    std::fflush(stdout);
}

bool SetLink(const char *interface, bool up)
{
    return RunShell(QStringLiteral("ip link set %1 %2").arg(QLatin1String(interface), up ? "up" : "down"));
}

// The console's ISOBUS manager with its alarms, as the running console has them, its ISO
// bus on the console's side of the gateway.
class KernelFlapCloseTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        const QString missing = CanMachineMissing();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_Root.isValid());
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                           "[Interfaces]\n" + isoBus.toUtf8() + '=' + ConsoleInterface
                                               + "\nimplement=" + ImplementInterface + '\n'));
        m_Sysroot = std::make_unique<TestSupport::SystemRootGuard>(m_Root.path());
    }
    void TearDown() override { SetLink(ConsoleInterface, true); }

    // Whether the alarm naming an implement not controlled is on the bar now.
    bool Told() const
    {
        TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
        TAlarm *alarm = api ? api->GetUnreachedAlarm() : nullptr;
        TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
        return alarm && alarm->IsAlarmTriggered() && alarms && alarms->GetRegisteredAlarms().contains(alarm)
            && alarms->HasActiveAlarms();
    }

    QTemporaryDir m_Root;
    std::unique_ptr<TestSupport::SystemRootGuard> m_Sysroot;
    // The console's controller, whose alarm bar the manager raises its alarms on.
    TVerdaController m_Controller;
    TcPoolListener m_Pools;
};

} // namespace

// The console's interface down half a second and up half a second while the implement
// works through the gateway, and the implement's way to the console cut meanwhile until the
// task controller closes its working set: the close, the link's changes and the bus alarm
// of several threads meet, as where a flapping cable took a console down. The GUI thread is
// held up all the while. The close is on the bar within 2 s; once the way is back the
// implement is taken back and commanded again, the alarms clear, and the console lives on.
TEST_F(KernelFlapCloseTest, AnImplementClosedAndTakenBackBesideAFlappingInterfaceIsToldAndCommandedAgain)
{
    if (::if_nametoindex(ConsoleInterface) == 0 || ::if_nametoindex(ImplementInterface) == 0)
        GTEST_SKIP() << "no interfaces " << ConsoleInterface << " and " << ImplementInterface;
    if (!RunShell(QStringLiteral("command -v cangw >/dev/null")))
        GTEST_SKIP() << "no cangw (can-utils) to join the interfaces";
    Gatewayed_implement::SGateway gateway;
    ASSERT_TRUE(gateway.Join()) << "the kernel's CAN gateway (can-gw) would not join the interfaces";
    ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    m_Pools.Listen(m_Manager.get());

    QProcess implement;
    Gatewayed_implement::StartImplement(implement);
    QStringList lines;
    int commanded = 0;
    const auto read = [&] {
        while (implement.canReadLine()) {
            const QString line = QString::fromLatin1(implement.readLine().trimmed());
            if (line.startsWith(QStringLiteral("set %1 %2 %3 ")
                                    .arg(BoomElement)
                                    .arg(TcClientSim::SetpointCondensedWorkState)
                                    .arg(AllSectionsOn)))
                ++commanded;
            else if (!line.startsWith(QLatin1String("measured ")))
                lines.append(line);
        }
        return implement.state() == QProcess::NotRunning;
    };
    const auto said = [&] { return "the implement said: " + lines.join(QStringLiteral(" | ")).toStdString(); };
    QElapsedTimer commandedAt;
    const auto command = [&] {
        Implement_control::ECU *ecu = m_Pools.ecu;
        if (!ecu)
            return false;
        if (!commandedAt.isValid() || commandedAt.elapsed() >= 1000) {
            m_Manager->SetValue(ecu, BoomElement, TcClientSim::SetpointCondensedWorkState, AllSectionsOn);
            commandedAt.start();
        }
        return true;
    };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || lines.contains(QStringLiteral("activated transferred")); },
                                       180000))
        << said();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return command() && (read() || commanded > 0); }, 60000)) << said();

    // From here the GUI thread runs no event: it reads the implement's lines and watches the
    // closes and the bar.
    QElapsedTimer clock;
    clock.start();
    const int closedBefore = m_Pools.closed;
    qint64 closedAt = -1;
    qint64 toldAfter = -1;
    const auto watch = [&] {
        if (closedAt < 0 && m_Pools.closed > closedBefore)
            closedAt = clock.elapsed();
        if (closedAt >= 0 && toldAfter < 0 && Told())
            toldAfter = clock.elapsed() - closedAt;
    };
    const auto held = [&](qint64 ms, const std::function<bool()> &done) {
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < ms) {
            implement.waitForReadyRead(20);
            if (read())
                return false;
            watch();
            if (done && done())
                return true;
        }
        return false;
    };
    const auto flap = [&] {
        return SetLink(ConsoleInterface, false) && (held(HalfPeriodMs, {}), SetLink(ConsoleInterface, true))
            && (held(HalfPeriodMs, {}), true);
    };

    ASSERT_TRUE(Gatewayed_implement::Route(ImplementInterface, ConsoleInterface, false));
    // Flapping until the close is told (or past the bound), and twice more beside it.
    int flaps = 0;
    while (clock.elapsed() < 60000 && toldAfter < 0 && (closedAt < 0 || clock.elapsed() - closedAt <= ToldWithinMs)) {
        ASSERT_TRUE(flap());
        ++flaps;
    }
    for (int more = 0; more < 2; ++more, ++flaps)
        ASSERT_TRUE(flap());
    ASSERT_GE(closedAt, 0) << "not closed in 60 s of a cut way; " << said();
    EXPECT_GE(toldAfter, 0) << "closed and not on the bar within " << ToldWithinMs << " ms";
    EXPECT_LE(toldAfter, ToldWithinMs);

    // The way back, the interface flapping on while the implement is taken back.
    ASSERT_TRUE(Gatewayed_implement::Route(ImplementInterface, ConsoleInterface, true));
    QElapsedTimer back;
    back.start();
    for (int more = 0; more < 3; ++more, ++flaps)
        ASSERT_TRUE(flap());
    const int commandedBefore = commanded;
    EXPECT_TRUE(held(20000, [&] { command(); return commanded > commandedBefore; })) << "not commanded again; " << said();
    const qint64 commandedAfter = back.elapsed();
    EXPECT_TRUE(held(10000, [&] { return !Told(); })) << "commanded again and still told it is not controlled";
    TAlarm *busAlarm = m_Manager->GetMainThreadAPI()->GetBusLinkAlarm();
    EXPECT_NE(busAlarm, nullptr) << "the interface's going down was not told";
    EXPECT_TRUE(held(10000, [&] { return busAlarm && !busAlarm->IsAlarmTriggered(); }))
        << "the interface is back and still told down";
    Progress(QStringLiteral("%1 flaps; closed %2 ms into them, on the bar %3 ms after the close; commanded again %4 ms "
                            "after the way was back")
                 .arg(flaps)
                 .arg(closedAt)
                 .arg(toldAfter)
                 .arg(commandedAfter));
    EXPECT_FALSE(lines.contains(QStringLiteral("refused"))) << said();
    implement.kill();
    implement.waitForFinished(30000);
}

} // namespace kernel_flap_close_test
