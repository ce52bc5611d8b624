#include "GatewayedImplement.h"
#include "GatewayedManagerTest.h"

#include "ECU.h"
#include "FeatureNumbers.h"
#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"

#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace kernel_flap_close_test {

namespace {

using namespace Gatewayed_implement;

// The console's interface goes down and comes back every half second.
constexpr qint64 HalfPeriodMs = 500;
// Told later than this after a close, the operator did not hear of an implement let go.
constexpr qint64 ToldWithinMs = 2000;

void Progress(const QString &what)
{
    std::printf("[flap and close] %s\n", qPrintable(what));
    std::fflush(stdout);
}

using KernelFlapCloseTest = GatewayedManagerTest;

} // namespace

// The console's interface down half a second and up half a second while the implement
// works through the gateway, and the implement's way to the console cut meanwhile until the
// task controller closes its working set: the close, the link's changes and the bus alarm
// of several threads meet, as where a flapping cable took a console down. The GUI thread is
// held up all the while. The close is on the bar within 2 s; once the way is back the
// implement is taken back and commanded again, the alarms clear, and the console lives on.
TEST_F(KernelFlapCloseTest, AnImplementClosedAndTakenBackBesideAFlappingInterfaceIsToldAndCommandedAgain)
{
    SGateway gateway;
    ASSERT_TRUE(gateway.Join()) << "the kernel's CAN gateway (can-gw) would not join the interfaces";
    ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    m_Pools.Listen(m_Manager.get());

    SImplement implement(SetLine(AllSectionsOn));
    implement.Start();
    const auto said = [&] { return implement.Said(); };
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return implement.Read() || implement.lines.contains(QStringLiteral("activated transferred")); }, 180000))
        << said();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Command() && (implement.Read() || implement.times > 0); }, 60000))
        << said();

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
    const auto held = [&](qint64 ms, const std::function<bool()> &done) { return implement.Held(ms, watch, done); };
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
    const int commandedBefore = implement.times;
    EXPECT_TRUE(held(20000, [&] {
        Command();
        return implement.times > commandedBefore;
    })) << "not commanded again; "
        << said();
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
    EXPECT_FALSE(implement.lines.contains(QStringLiteral("refused"))) << said();
}

} // namespace kernel_flap_close_test
