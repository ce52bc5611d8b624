#include "TMasterSwitchViaConsole.h"

#include "ConsoleSystemService.h"
#include "PrivateBus.h"
#include "TConfigManager.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest names a suite after its fixture class, so this text has to stay equal to the class
// name below.
constexpr char SuiteName[] = "TMasterSwitchViaConsoleTest";

// The program reaches the system bus through one connection, made on first use, so the
// private bus has to stand for it before any test of the executable touches it.
::testing::Environment *const Environment =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QLatin1String(SuiteName)}));

QString BusAddress()
{
    return SystemBusEnvironment::Address();
}

// Parameter 6513: the master switch follows the console's input.
constexpr EParamID FollowConsoleInput = EParamID(6513);

class TMasterSwitchViaConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the private bus.
        ASSERT_FALSE(BusAddress().isEmpty());
        ConfigManager = &m_Config;
        SetFollowing(true);
    }

    void TearDown() override { ConfigManager = nullptr; }

    void SetFollowing(bool following) { m_Config.SetParam(FollowConsoleInput, following, false); }

    // The console service, serving input 1 as on or off.
    std::unique_ptr<ConsoleSystemService> StartConsole(const QVariant &inputAnswer)
    {
        std::unique_ptr<ConsoleSystemService> console(new ConsoleSystemService(BusAddress()));
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns the service.
        EXPECT_TRUE(console->IsValid());
        console->SetInputAnswer(inputAnswer);
        return console;
    }

    TConfigManager m_Config;
};

} // namespace

TEST_F(TMasterSwitchViaConsoleTest, ReadsTheInputAtStartWithoutReportingIt)
{
    struct Case
    {
        const char *name;
        // The read at start takes a number or a wrapped bool as well as a plain bool; an error
        // reply leaves the switch off.
        QVariant answer;
        bool on;
    };
    const Case cases[] = {
        {"on", true, true},
        {"off", false, false},
        {"a number the service sends for on", 1u, true},
        {"on inside a variant", QVariant::fromValue(QDBusVariant(true)), true},
        {"off inside a variant", QVariant::fromValue(QDBusVariant(false)), false},
        {"an error reply", QVariant(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case starts the call counts afresh. It is declared before the
        // switch object, so it also outlives it.
        const std::unique_ptr<ConsoleSystemService> console = StartConsole(c.answer);
        TMasterSwitchViaConsole input;
        QSignalSpy reports(&input, &TMasterSwitchViaConsole::SwitchStatusChanged);
        EXPECT_EQ(input.IsSwitchOn(), c.on);
        EXPECT_EQ(console->DisableCalls(), 1);
        EXPECT_EQ(console->IsOnCalls(), 1);
        // The condition is never met, so this waits out the full time and gives an unwanted report
        // the chance to arrive.
        TestSupport::WaitUntil([] { return false; }, 50);
        EXPECT_EQ(reports.count(), 0);
        // Once someone listens, the state read is reported as a change would be.
        input.ReportSwitchStatus();
        ASSERT_EQ(reports.count(), 1);
        EXPECT_EQ(reports[0][0].toBool(), c.on);
    }
}

TEST_F(TMasterSwitchViaConsoleTest, WithoutTheServiceTheSwitchStaysOffAndSilent)
{
    TMasterSwitchViaConsole input;
    QSignalSpy reports(&input, &TMasterSwitchViaConsole::SwitchStatusChanged);
    EXPECT_FALSE(input.IsSwitchOn());

    // Anyone else on the bus is not the console.
    QDBusConnection other = QDBusConnection::connectToBus(BusAddress(), QStringLiteral("other"));
    // The signal carries true, so the switch would turn on if signals from any sender were
    // accepted.
    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/com/belvor/system/device/io/input/digital/1"),
                                                      QStringLiteral("com.belvor.system.device.io.input.digital"),
                                                      QStringLiteral("changed"));
    changed << true;
    other.send(changed);
    TestSupport::WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(input.IsSwitchOn());
    EXPECT_EQ(reports.count(), 0);
    // Qt keeps connections by name for the whole process, so the name is released for later use.
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

TEST_F(TMasterSwitchViaConsoleTest, ReportsEveryChangeOnlyWhileTheSwitchFollowsTheConsole)
{
    const std::unique_ptr<ConsoleSystemService> console = StartConsole(false);
    TMasterSwitchViaConsole input;
    QSignalSpy reports(&input, &TMasterSwitchViaConsole::SwitchStatusChanged);

    // While not following, the new state is still taken over, but neither the change nor an
    // explicit request produces a report.
    SetFollowing(false);
    console->SendChanged(true);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return input.IsSwitchOn(); }, 5000));
    input.ReportSwitchStatus();
    EXPECT_EQ(reports.count(), 0);

    SetFollowing(true);
    // The same value twice is reported twice; a value that is no bool never arrives.
    console->SendChanged(true);
    // The integer 1 lies between two bools, so of the four signals sent only true, true and false
    // are reported. The switch was already on before the first of them, which is reported all the
    // same.
    console->SendChanged(1);
    console->SendChanged(true);
    console->SendChanged(false);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return reports.count() >= 3; }, 5000));
    // The wait above ends at the third report; this one leaves time for a surplus fourth to show
    // up.
    TestSupport::WaitUntil([] { return false; }, 100);
    ASSERT_EQ(reports.count(), 3);
    EXPECT_TRUE(reports[0][0].toBool());
    EXPECT_TRUE(reports[1][0].toBool());
    EXPECT_FALSE(reports[2][0].toBool());
    EXPECT_FALSE(input.IsSwitchOn());
}
