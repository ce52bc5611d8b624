#include "IsoBusFixture.h"

#include "ECU.h"
#include "FeatureNumbers.h"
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

#include "TestPaths.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <net/if.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace kernel_one_way_loss_test {

namespace {

// The console's side and the implement's side, joined by the kernel's CAN gateway.
constexpr const char *ConsoleInterface = "vcan3";
constexpr const char *ImplementInterface = "vcan4";
// The client's address as the implement claims it.
constexpr quint8 ImplementAddress = 0x86;
// Every section of a boom on: what the implement works with while nothing commands it.
constexpr qint32 AllSectionsOn = 0x55555555;
constexpr int BoomElement = 1;

void Progress(const QString &what)
{
    std::printf("[one-way loss] %s\n", qPrintable(what));
    std::fflush(stdout);
}

// One direction of the gateway between the two interfaces: while it is there the frames
// sent on its source reach its destination.
bool Route(const char *from, const char *to, bool on)
{
    return RunShell(QStringLiteral("cangw %1 -s %2 -d %3 -e").arg(on ? "-A" : "-D", from, to));
}

// The gateway both ways, removed again at the end whatever the test left.
struct SGateway
{
    bool Join() { return Route(ConsoleInterface, ImplementInterface, true) && Route(ImplementInterface, ConsoleInterface, true); }
    ~SGateway()
    {
        RunShell(QStringLiteral("cangw -F"));
        RunShell(QStringLiteral("ip link set %1 up").arg(QLatin1String(ConsoleInterface)));
    }
};

// How the implement-to-console direction goes: gone for off, back for on, that many times;
// the gateway's direction cut, or the console's interface itself down (interface).
struct SLoss
{
    const char *what;
    std::chrono::milliseconds off;
    std::chrono::milliseconds on;
    int times;
    bool interface;
};

// The interface up or down, as a cable that comes and goes does to a controller.
bool SetLink(const char *interface, bool up)
{
    return RunShell(QStringLiteral("ip link set %1 %2").arg(QLatin1String(interface), up ? "up" : "down"));
}

// The console's ISOBUS manager with its alarms, as the running console has them, its ISO
// bus on the console's interface.
class KernelOneWayLossTest : public IsoBusFixture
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

    // Whether the alarm naming an implement not controlled is on the bar now.
    bool Told() const
    {
        TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
        TAlarm *alarm = api ? api->GetUnreachedAlarm() : nullptr;
        TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
        return alarm && alarm->IsAlarmTriggered() && alarms && alarms->GetRegisteredAlarms().contains(alarm)
            && alarms->HasActiveAlarms();
    }
    QString ToldName() const
    {
        TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
        TAlarm *alarm = api ? api->GetUnreachedAlarm() : nullptr;
        return alarm ? alarm->GetAlarmDisplayString() : QString();
    }

    QTemporaryDir m_Root;
    std::unique_ptr<TestSupport::SystemRootGuard> m_Sysroot;
    TVerdaController m_Controller;
    TcPoolListener m_Pools;
};

} // namespace

// The console and a working implement on two interfaces joined by the kernel's gateway;
// the implement-to-console direction is cut while the console's commands still reach the
// implement. The GUI thread is held up all the while (a long screen update on a loaded
// machine): it only reads the implement's lines. Whatever the loss, once it is over the
// implement is commanded again within 10 s, or, where its working set was closed and not
// taken back, the operator was told by the alarm on the bar, naming it, within 2 s of the
// close and is still told: never an implement working on unheard and uncommanded without a
// word.
TEST_F(KernelOneWayLossTest, AnImplementTheConsoleStopsHearingIsCommandedAgainOrTold)
{
    if (::if_nametoindex(ConsoleInterface) == 0 || ::if_nametoindex(ImplementInterface) == 0)
        GTEST_SKIP() << "no interfaces " << ConsoleInterface << " and " << ImplementInterface;
    if (!RunShell(QStringLiteral("command -v cangw >/dev/null")))
        GTEST_SKIP() << "no cangw (can-utils) to join the interfaces";
    SGateway gateway;
    ASSERT_TRUE(gateway.Join()) << "the kernel's CAN gateway (can-gw) would not join the interfaces";
    TestSupport::StderrCapture log;
    ASSERT_TRUE(log.IsValid());
    ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    m_Pools.Listen(m_Manager.get());

    QProcess implement;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("AGTERM_ISO_BUS"));
    implement.setProcessEnvironment(environment);
    implement.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")),
                    {QStringLiteral("implement"), QStringLiteral("implement"),
                     QString::number(Isoman::Own_names::TaskControllerAddress), QStringLiteral("900000")});
    QStringList lines;
    int commanded = 0;
    const auto read = [&] {
        while (implement.canReadLine()) {
            const QString line = QString::fromLatin1(implement.readLine().trimmed());
            if (line.startsWith(QStringLiteral("set %1 %2 %3 ").arg(BoomElement).arg(TcClientSim::SetpointCondensedWorkState).arg(AllSectionsOn)))
                ++commanded;
            else if (!line.startsWith(QLatin1String("measured ")))
                lines.append(line);
        }
        return implement.state() == QProcess::NotRunning;
    };
    const auto said = [&] { return "the implement said: " + lines.join(QStringLiteral(" | ")).toStdString(); };
    // Commands the sections of the open working set, as section control does, at most once
    // a second; false with none open.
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
    Iso_manager *stack = Stack();
    QMetaObject::invokeMethod(stack, [stack] { stack->tcsrv().start_task(0); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || lines.contains(QStringLiteral("task active")); }, 120000))
        << said();
    Progress(QStringLiteral("the implement works a task with its sections on"));

    // The GUI thread held up: for that long it runs no event, it only reads the implement's
    // lines and watches the closes and the bar. Every close is to be told within the bound.
    QElapsedTimer clock;
    clock.start();
    int closes = m_Pools.closed;
    qint64 closedAt = -1;
    qint64 toldLate = -1;
    bool toldOfClose = false;
    const auto watch = [&] {
        if (m_Pools.closed > closes) {
            closes = m_Pools.closed;
            closedAt = clock.elapsed();
        }
        const bool told = Told();
        if (closedAt >= 0 && told) {
            toldOfClose = true;
            closedAt = -1;
        } else if (closedAt >= 0 && !told && m_Pools.ecu == nullptr && clock.elapsed() - closedAt > 2000) {
            toldLate = clock.elapsed() - closedAt;
        }
    };
    const auto held = [&](qint64 ms, const std::function<bool()> &done) {
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < ms) {
            implement.waitForReadyRead(20);
            if (read())
                return true;
            watch();
            if (done && done())
                return true;
        }
        return false;
    };

    const SLoss losses[] = {
        {"gone for 4 s", std::chrono::seconds(4), std::chrono::seconds(0), 1, false},
        {"gone for 8 s", std::chrono::seconds(8), std::chrono::seconds(0), 1, false},
        {"gone for 30 s", std::chrono::seconds(30), std::chrono::seconds(0), 1, false},
        {"flapping every second", std::chrono::seconds(1), std::chrono::seconds(1), 10, false},
        // The console's own interface down half a second and up half a second for a minute,
        // the closes and take-backs beside the link's changes.
        {"down and up every half second", std::chrono::milliseconds(500), std::chrono::milliseconds(500), 60, true},
    };
    // What the implement said before its way to the console was cut both ways (the
    // interface down), when it may well miss the task controller and connect anew.
    int linesOneWay = -1;
    for (const SLoss &loss : losses) {
        SCOPED_TRACE(loss.what);
        if (loss.interface && linesOneWay < 0)
            linesOneWay = lines.size();
        Progress(QStringLiteral("the implement's direction %1").arg(loss.what));
        const int closedBefore = m_Pools.closed;
        toldOfClose = false;
        toldLate = -1;
        for (int time = 0; time < loss.times; ++time) {
            ASSERT_TRUE(loss.interface ? SetLink(ConsoleInterface, false) : Route(ImplementInterface, ConsoleInterface, false));
            // The commands still reach the implement meanwhile; its output is read on.
            held(loss.off.count(), {});
            ASSERT_TRUE(loss.interface ? SetLink(ConsoleInterface, true) : Route(ImplementInterface, ConsoleInterface, true));
            if (loss.on.count() > 0)
                held(loss.on.count(), {});
        }
        // Heard again from here: within 10 s its working set is open and a command of the
        // console's reaches it.
        QElapsedTimer heard;
        heard.start();
        const int commandedBefore = commanded;
        held(10000, [&] {
            command();
            return commanded > commandedBefore;
        });
        const bool commandedAgain = commanded > commandedBefore;
        const qint64 after = heard.elapsed();
        const bool closed = m_Pools.closed > closedBefore;
        EXPECT_LT(toldLate, 0) << "closed and not on the bar " << toldLate << " ms after";
        if (closed && !commandedAgain)
            EXPECT_EQ(ToldName(),
                      QStringLiteral("Implement not controlled: Sprayer (client 0x%1)").arg(ImplementAddress, 2, 16));
        EXPECT_TRUE(commandedAgain || (closed && Told() && m_Pools.ecu == nullptr))
            << "neither commanded again nor told; " << said() << "; the console's log: " << log.Text().toStdString();
        if (commandedAgain)
            EXPECT_TRUE(held(10000, [&] { return !Told(); }) && !Told())
                << "commanded again and still told it is not controlled";
        if (loss.interface) {
            TAlarm *busAlarm = m_Manager->GetMainThreadAPI()->GetBusLinkAlarm();
            EXPECT_NE(busAlarm, nullptr) << "the interface's going down was not told";
            EXPECT_TRUE(held(10000, [&] { return busAlarm && !busAlarm->IsAlarmTriggered(); }))
                << "the interface is back and still told down";
        }
        Progress(QStringLiteral("%1: %2, %3 after it was heard again")
                     .arg(!closed ? QStringLiteral("kept")
                                  : toldLate >= 0 ? QStringLiteral("closed and told late")
                                                  : QStringLiteral("closed and told"),
                          commandedAgain ? QStringLiteral("commanded again") : QStringLiteral("not commanded"))
                     .arg(QStringLiteral("%1 ms").arg(after)));
        if (!commandedAgain)
            break; // the rows after it would start from an implement nobody commands
    }
    EXPECT_FALSE(lines.contains(QStringLiteral("refused"))) << said();
    // The console's direction was kept while only the implement's was cut: the implement
    // never missed the task controller then.
    EXPECT_TRUE(lines.mid(0, linesOneWay).filter(QRegularExpression(QStringLiteral("^reconnect"))).isEmpty())
        << said();
    implement.kill();
    implement.waitForFinished(30000);
}

} // namespace kernel_one_way_loss_test
