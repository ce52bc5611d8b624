/*
 * Puts the reverse switch on input 3 and the engage button on input 2 up against a
 * ConsoleSystemService on a private bus. The service is started and its answers are set before a
 * switch is made, because the reverse switch asks for its state while it is being constructed.
 * Later changes arrive as bus signals, so the tests wait for them and count what the switch
 * reports. The counters of the service show which calls reached it. The fixture also lends its own
 * TConfigManager to the global ConfigManager, which the engage button's test uses to choose the
 * console's input.
 */
#include "TReverseSwitchViaConsole.h"
#include "TSteeringEngageViaConsole.h"

#include "ConsoleSystemService.h"
#include "PrivateBus.h"
#include "TConfigManager.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace console_switch_inputs_test {

namespace {

// Must equal the fixture's class name, which GoogleTest uses as the suite name: the environment
// gets it as text, so nothing ties the two together when one is renamed.
constexpr char SuiteName[] = "ConsoleSwitchInputs";
constexpr int ReverseChannel = 3;
constexpr int EngageChannel = 2;

// The program reaches the system bus through one connection, made on first use: the
// private bus stands for it before any test of the executable touches it.
::testing::Environment *const Environment =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QLatin1String(SuiteName)}));

QString BusAddress()
{
    return SystemBusEnvironment::Address();
}

class ConsoleSwitchInputs : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a bus
    // address.
    void SetUp() override
    {
        ASSERT_FALSE(BusAddress().isEmpty());
        ConfigManager = &m_Config;
    }
    // Cleared here because m_Config dies with the fixture right afterwards and the global must not
    // keep pointing at it.
    void TearDown() override { ConfigManager = nullptr; }

    // The caller owns the service, and it leaves the bus when the pointer goes. EXPECT is used
    // since a fatal assertion cannot return from a function with a result.
    std::unique_ptr<ConsoleSystemService> StartConsole()
    {
        std::unique_ptr<ConsoleSystemService> console(new ConsoleSystemService(BusAddress()));
        EXPECT_TRUE(console->IsValid());
        return console;
    }

    // A "changed" of the input sent by another peer than the console.
    static void SendAsStranger(int channel, bool value)
    {
        // A connection of its own gives the signal another sender, while path, interface and
        // member are the same as for the console. Only the sender can tell the two apart.
        QDBusConnection other = QDBusConnection::connectToBus(BusAddress(), QStringLiteral("stranger"));
        QDBusMessage changed =
            QDBusMessage::createSignal(QStringLiteral("/com/belvor/system/device/io/input/digital/%1").arg(channel),
                                       QStringLiteral("com.belvor.system.device.io.input.digital"),
                                       QStringLiteral("changed"));
        changed << value;
        other.send(changed);
        // Drops the name again, because connectToBus returns an existing connection when the name
        // is still in use.
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    }

    TConfigManager m_Config;
};

} // namespace

TEST_F(ConsoleSwitchInputs, TheReverseSwitchReadsInputThreeAtStart)
{
    // The answer may come as a boolean, as a number or wrapped in a variant. The empty QVariant
    // stands for the error reply, which has to read as off.
    const struct
    {
        const char *name;
        QVariant answer;
        bool on;
    } cases[] = {
        {"on", true, true},
        {"off", false, false},
        {"a number for on", 1u, true},
        {"on inside a variant", QVariant::fromValue(QDBusVariant(true)), true},
        {"an error reply", QVariant(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each row, so that the call counters below start at zero.
        const std::unique_ptr<ConsoleSystemService> console = StartConsole();
        console->SetInputAnswer(false, 1);
        console->SetInputAnswer(c.answer, ReverseChannel);
        TReverseSwitchViaConsole input;
        EXPECT_EQ(input.IsSwitchOn(), c.on);
        EXPECT_EQ(console->DisableCalls(ReverseChannel), 1);
        // One disable and one query per object: the state is asked once and then kept.
        EXPECT_EQ(console->IsOnCalls(ReverseChannel), 1);
        EXPECT_EQ(console->IsOnCalls(1), 0) << "the master switch's input is not asked";
    }
}

TEST_F(ConsoleSwitchInputs, TheReverseSwitchReportsEveryChangeOfTheConsoleOnly)
{
    const std::unique_ptr<ConsoleSystemService> console = StartConsole();
    TReverseSwitchViaConsole input;
    QSignalSpy reports(&input, &TReverseSwitchViaConsole::SwitchStatusChanged);
    // The same value twice has to give two reports, so the switch may not filter out repeats.
    console->SendChanged(true, ReverseChannel);
    console->SendChanged(true, ReverseChannel);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return reports.count() == 2; }, 10000));
    EXPECT_TRUE(reports[0][0].toBool());
    EXPECT_TRUE(reports[1][0].toBool());
    EXPECT_TRUE(input.IsSwitchOn());

    // Neither another peer nor another input of the console is the reverse switch.
    SendAsStranger(ReverseChannel, false);
    console->SendChanged(false, EngageChannel);
    // The genuine change goes last: once it is reported, the two sent before it have had their
    // chance to show up as extra reports.
    console->SendChanged(false, ReverseChannel);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return reports.count() >= 3; }, 10000));
    // The condition never holds, so this simply lets 200 ms pass for a late fourth report.
    TestSupport::WaitUntil([] { return false; }, 200);
    EXPECT_EQ(reports.count(), 3);
    EXPECT_FALSE(input.IsSwitchOn());
}

TEST_F(ConsoleSwitchInputs, WithoutTheServiceTheReverseSwitchIsOffAndASilentOneCostsTheWait)
{
    {
        TReverseSwitchViaConsole absent;
        EXPECT_FALSE(absent.IsSwitchOn());
    }
    const std::unique_ptr<ConsoleSystemService> console = StartConsole();
    console->SetInputAnswer(true, ReverseChannel);
    // The answer above is true on purpose: if it got through, the switch would read on.
    console->SetSilent(ReverseChannel, true);
    QElapsedTimer clock;
    clock.start();
    TReverseSwitchViaConsole silent;
    // Two calls, each given up after about five seconds.
    EXPECT_GE(clock.elapsed(), 2 * 4999);
    EXPECT_FALSE(silent.IsSwitchOn());
    // The query is still made after the first call has timed out, and it is not repeated.
    EXPECT_EQ(console->IsOnCalls(ReverseChannel), 1);
}

// One object for the whole process: the steps of its life in order.
TEST_F(ConsoleSwitchInputs, TheEngageButtonRequestsEngagementOncePerPressAfterTheNotice)
{
    const std::unique_ptr<ConsoleSystemService> console = StartConsole();
    m_Config.SetParam(EParamID(12911), true, false);
    TSteeringEngageViaConsole *button = TSteeringEngageViaConsole::Instance();
    // It reaches the console once the event loop runs, not inside the caller's constructor.
    EXPECT_EQ(console->DisableCalls(EngageChannel), 0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return console->DisableCalls(EngageChannel) == 1; }, 10000));
    EXPECT_EQ(console->IsOnCalls(EngageChannel), 0) << "the button's state is not read";
    // The spy is attached before the first press, so the counts below cover the whole life of the
    // button.
    QSignalSpy requests(button, &TSteeringEngageViaConsole::EngagedStatusChanged);

    // Before the legal notice is acknowledged a press does nothing.
    console->SendChanged(true, EngageChannel);
    TestSupport::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(requests.count(), 0);

    // Invoked by name, so the compiler does not notice a renamed slot; the assertion does.
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "OnLegalAcknowledged"));
    const struct
    {
        const char *name;
        bool pressed;
        bool external;
        // The total since the spy was attached, not the number for this row: the release keeps it
        // at 1 and the second press brings it to 2.
        int requests;
    } presses[] = {
        {"a press", true, true, 1},
        {"the release", false, true, 1},
        {"a second press", true, true, 2},
        {"a press with the console's input not chosen", true, false, 2},
        {"a press once it is chosen again", true, true, 3},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.name);
        // Set before the press is sent, since the button has to find the choice in place when the
        // signal arrives.
        m_Config.SetParam(EParamID(12911), press.external, false);
        console->SendChanged(press.pressed, EngageChannel);
        // The press after it marks when this one has been handled.
        console->SendChanged(false, EngageChannel);
        TestSupport::WaitUntil([&] { return requests.count() == press.requests; }, 2000);
        // Where the total is not meant to grow, the wait above ends at once; this one leaves time
        // for a wrong request to appear.
        TestSupport::WaitUntil([] { return false; }, 100);
        EXPECT_EQ(requests.count(), press.requests);
    }
    SendAsStranger(EngageChannel, true);
    TestSupport::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(requests.count(), 3) << "another peer's signal is no press";
}

} // namespace console_switch_inputs_test
