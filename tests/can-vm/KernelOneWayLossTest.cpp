#include "ECU.h"
#include "Iso_manager.h"
#include "Isoman_implement_manager.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_server.h"
#include "KernelBusTest.h"
#include "RawCanSocket.h"
#include "TcClientSim.h"

#include "TestPaths.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <net/if.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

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
    }
};

// How the implement-to-console direction goes: gone for off, back for on, that many times.
struct SLoss
{
    const char *what;
    std::chrono::milliseconds off;
    std::chrono::milliseconds on;
    int times;
};

// What the console's task controller did with the implement, as its signals tell it.
class TClientWatch
{
public:
    explicit TClientWatch(Isoman::TC::Implement_manager *manager)
    {
        QObject::connect(manager, &Isoman::TC::Implement_manager::working_set_activated, &m_Context,
                         [this](Implement_control::ECU *ecu) {
                             QMutexLocker locker(&m_Mutex);
                             m_Ecu = ecu;
                             m_CommandedAt = -1;
                         }, Qt::DirectConnection);
        QObject::connect(manager, &Isoman::TC::Implement_manager::working_set_deleted, &m_Context,
                         [this](Implement_control::ECU *ecu) {
                             QMutexLocker locker(&m_Mutex);
                             if (m_Ecu == ecu)
                                 m_Ecu = nullptr;
                             ++m_Closed;
                             m_ClosedAt = m_Clock.elapsed();
                         }, Qt::DirectConnection);
        QObject::connect(manager, &Isoman::TC::Implement_manager::working_set_unreached, &m_Context,
                         [this](quint64, const QString &implement, bool unreached) {
                             QMutexLocker locker(&m_Mutex);
                             m_Told = unreached;
                             if (unreached) {
                                 m_ToldAt = m_Clock.elapsed();
                                 m_ToldName = implement;
                             }
                         }, Qt::DirectConnection);
        m_Clock.start();
    }

    // Commands the sections of the open working set, as section control does, at most once
    // a second; false with none open.
    bool Command()
    {
        QMutexLocker locker(&m_Mutex);
        if (!m_Ecu)
            return false;
        if (m_CommandedAt < 0 || m_Clock.elapsed() - m_CommandedAt >= 1000) {
            m_Ecu->set_value(BoomElement, TcClientSim::SetpointCondensedWorkState, AllSectionsOn);
            m_CommandedAt = m_Clock.elapsed();
        }
        return true;
    }
    bool Open() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Ecu != nullptr;
    }
    int Closed() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Closed;
    }
    bool Told() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Told;
    }
    QString ToldName() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_ToldName;
    }
    // How long after the last close the operator was told, -1 when not after it.
    qint64 ToldAfterClose() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_ToldAt >= m_ClosedAt && m_ClosedAt >= 0 ? m_ToldAt - m_ClosedAt : -1;
    }

private:
    QObject m_Context;
    mutable QMutex m_Mutex;
    QElapsedTimer m_Clock;
    Implement_control::ECU *m_Ecu = nullptr;
    int m_Closed = 0;
    qint64 m_ClosedAt = -1;
    qint64 m_ToldAt = -1;
    qint64 m_CommandedAt = -1;
    bool m_Told = false;
    QString m_ToldName;
};

using KernelOneWayLossTest = KernelBusTest;

} // namespace

// The console and a working implement on two interfaces joined by the kernel's gateway;
// the implement-to-console direction is cut while the console's commands still reach the
// implement. Whatever the loss, once it is over the implement is commanded again within
// 10 s, or, where its working set was closed and not taken back, the operator was told,
// naming it, within 2 s of the close and is still told: never an implement working on
// unheard and uncommanded without a word.
TEST_F(KernelOneWayLossTest, AnImplementTheConsoleStopsHearingIsCommandedAgainOrTold)
{
    if (::if_nametoindex(ConsoleInterface) == 0 || ::if_nametoindex(ImplementInterface) == 0)
        GTEST_SKIP() << "no interfaces " << ConsoleInterface << " and " << ImplementInterface;
    if (!RunShell(QStringLiteral("command -v cangw >/dev/null")))
        GTEST_SKIP() << "no cangw (can-utils) to join the interfaces";
    SGateway gateway;
    ASSERT_TRUE(gateway.Join()) << "the kernel's CAN gateway (can-gw) would not join the interfaces";
    ASSERT_TRUE(UseBuses({{"console", ConsoleInterface}, {"implement", ImplementInterface}}));
    TestSupport::StderrCapture log;
    ASSERT_TRUE(log.IsValid());

    Iso_manager stack;
    ASSERT_EQ(stack.add_bus("console", true, false, true, false, false), 0);
    TClientWatch watch(stack.tcsrv().implement_manager());
    stack.tcsrv().set_options(3, 6, 200, 8, 0x17);
    stack.start();
    stack.tcsrv().start();
    stack.tcsrv().start_manager();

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
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || lines.contains(QStringLiteral("activated transferred")); },
                                       180000))
        << said();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return watch.Command() && (read() || commanded > 0); }, 60000)) << said();
    stack.tcsrv().start_task(0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || lines.contains(QStringLiteral("task active")); }, 120000))
        << said();
    Progress(QStringLiteral("the implement works a task with its sections on"));

    const SLoss losses[] = {
        {"gone for 4 s", std::chrono::seconds(4), std::chrono::seconds(0), 1},
        {"gone for 8 s", std::chrono::seconds(8), std::chrono::seconds(0), 1},
        {"gone for 30 s", std::chrono::seconds(30), std::chrono::seconds(0), 1},
        {"flapping every second", std::chrono::seconds(1), std::chrono::seconds(1), 10},
    };
    for (const SLoss &loss : losses) {
        SCOPED_TRACE(loss.what);
        Progress(QStringLiteral("the implement's direction %1").arg(loss.what));
        const int closedBefore = watch.Closed();
        for (int time = 0; time < loss.times; ++time) {
            ASSERT_TRUE(Route(ImplementInterface, ConsoleInterface, false));
            // The commands still reach the implement meanwhile; its output is read on.
            TestSupport::WaitUntil([&] { read(); return false; }, int(loss.off.count()));
            ASSERT_TRUE(Route(ImplementInterface, ConsoleInterface, true));
            if (loss.on.count() > 0)
                TestSupport::WaitUntil([&] { read(); return false; }, int(loss.on.count()));
        }
        // Heard again from here: within 10 s its working set is open and a command of the
        // console's reaches it.
        QElapsedTimer heard;
        heard.start();
        const int commandedBefore = commanded;
        const bool commandedAgain = TestSupport::WaitUntil([&] {
            if (read())
                return true;
            if (commanded > commandedBefore)
                return true;
            watch.Command();
            return false;
        }, 10000) && commanded > commandedBefore;
        const qint64 after = heard.elapsed();
        const bool closed = watch.Closed() > closedBefore;
        if (closed) {
            EXPECT_GE(watch.ToldAfterClose(), 0) << "closed without a word";
            EXPECT_LE(watch.ToldAfterClose(), 2000) << "told late";
            EXPECT_EQ(watch.ToldName(), QStringLiteral("Sprayer (client 0x%1)").arg(ImplementAddress, 2, 16));
        }
        EXPECT_TRUE(commandedAgain || (closed && watch.Told() && !watch.Open()))
            << "neither commanded again nor told; " << said() << "; the console's log: " << log.Text().toStdString();
        EXPECT_TRUE(!commandedAgain || !watch.Told()) << "commanded again and still told it is not controlled";
        Progress(QStringLiteral("%1: %2, %3 after it was heard again")
                     .arg(!closed                       ? QStringLiteral("kept")
                              : watch.ToldAfterClose() < 0 ? QStringLiteral("closed and not told")
                                                           : QStringLiteral("closed and told %1 ms after").arg(watch.ToldAfterClose()),
                          commandedAgain ? QStringLiteral("commanded again") : QStringLiteral("not commanded"))
                     .arg(QStringLiteral("%1 ms").arg(after)));
        if (!commandedAgain)
            break; // the rows after it would start from an implement nobody commands
    }
    EXPECT_FALSE(lines.contains(QStringLiteral("refused"))) << said();
    // The console's direction was kept all through: the implement never missed the task
    // controller.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^reconnect"))).isEmpty()) << said();
    implement.kill();
    implement.waitForFinished(30000);
}

} // namespace kernel_one_way_loss_test
