#include "GatewayedImplement.h"
#include "GatewayedManagerTest.h"

#include "ECU.h"
#include "FeatureNumbers.h"
#include "Iso_manager.h"
#include "Isoman_tc_server.h"
#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kernel_one_way_loss_test {

namespace {

using namespace Gatewayed_implement;

// The client's address as the implement claims it.
constexpr quint8 ImplementAddress = 0x86;

void Progress(const QString &what)
{
    std::printf("[one-way loss] %s\n", qPrintable(what));
    std::fflush(stdout);
}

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

// One program's losses in turn, on a gateway of its own: the rows run beside each other, as
// the losses' minutes are mostly the cuts they time.
struct SLosses
{
    const char *name;
    Gatewayed_implement::SInterfaces interfaces;
    std::vector<SLoss> losses;
};

class KernelOneWayLossTest : public GatewayedManagerTest, public ::testing::WithParamInterface<SLosses>
{
protected:
    KernelOneWayLossTest() { m_Interfaces = GetParam().interfaces; }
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
TEST_P(KernelOneWayLossTest, AnImplementTheConsoleStopsHearingIsCommandedAgainOrTold)
{
    const SInterfaces &interfaces = GetParam().interfaces;
    SGateway gateway(interfaces);
    ASSERT_TRUE(gateway.Join()) << "the kernel's CAN gateway (can-gw) would not join the interfaces";
    TestSupport::StderrCapture log;
    ASSERT_TRUE(log.IsValid());
    ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    m_Pools.Listen(m_Manager.get());

    SImplement implement(SetLine(AllSectionsOn));
    implement.Start();
    QStringList &lines = implement.lines;
    const auto read = [&] { return implement.Read(); };
    const auto said = [&] { return implement.Said(); };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || lines.contains(QStringLiteral("activated transferred")); },
                                       180000))
        << said();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Command() && (read() || implement.times > 0); }, 60000)) << said();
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
    const auto held = [&](qint64 ms, const std::function<bool()> &done) { return implement.Held(ms, watch, done); };

    // What the implement said before its way to the console was cut both ways (the
    // interface down), when it may well miss the task controller and connect anew.
    int linesOneWay = -1;
    for (const SLoss &loss : GetParam().losses) {
        SCOPED_TRACE(loss.what);
        if (loss.interface && linesOneWay < 0)
            linesOneWay = lines.size();
        Progress(QStringLiteral("the implement's direction %1").arg(loss.what));
        const int closedBefore = m_Pools.closed;
        toldOfClose = false;
        toldLate = -1;
        for (int time = 0; time < loss.times; ++time) {
            ASSERT_TRUE(loss.interface ? SetLink(interfaces.console, false)
                                       : Route(interfaces.implement, interfaces.console, false));
            // The commands still reach the implement meanwhile; its output is read on.
            held(loss.off.count(), {});
            ASSERT_TRUE(loss.interface ? SetLink(interfaces.console, true)
                                       : Route(interfaces.implement, interfaces.console, true));
            if (loss.on.count() > 0)
                held(loss.on.count(), {});
        }
        // Heard again from here: within 10 s its working set is open and a command of the
        // console's reaches it.
        QElapsedTimer heard;
        heard.start();
        const int commandedBefore = implement.times;
        held(10000, [&] {
            Command();
            return implement.times > commandedBefore;
        });
        const bool commandedAgain = implement.times > commandedBefore;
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
}

// As in one run of all the losses, the flapping and the interface's going each come after a
// working set was closed and taken back.
INSTANTIATE_TEST_SUITE_P(
    Losses, KernelOneWayLossTest,
    ::testing::Values(
        SLosses {"CutFourAndThirtySecondsThenFlapping",
                 {},
                 {{"gone for 4 s", std::chrono::seconds(4), std::chrono::seconds(0), 1, false},
                  {"gone for 30 s", std::chrono::seconds(30), std::chrono::seconds(0), 1, false},
                  {"flapping every second", std::chrono::seconds(1), std::chrono::seconds(1), 10, false}}},
        // The console's own interface down half a second and up half a second for a
        // minute, the closes and take-backs beside the link's changes.
        SLosses {"CutEightSecondsThenTheConsolesInterfaceFlapping",
                 {"vcan5", "vcan6"},
                 {{"gone for 8 s", std::chrono::seconds(8), std::chrono::seconds(0), 1, false},
                  {"down and up every half second", std::chrono::milliseconds(500), std::chrono::milliseconds(500),
                   60, true}}}),
    [](const ::testing::TestParamInfo<SLosses> &info) { return std::string(info.param.name); });

} // namespace kernel_one_way_loss_test
