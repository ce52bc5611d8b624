/*
 * Checks which levels TBrightnessController sends to the backlight and which signals it emits,
 * with a ConsoleSystemService on a private bus as the console. Settings and device values are put
 * in place first, because constructing the controller already sends the sensor's thresholds, reads
 * the light and sets a level. The tests then change modes, press keys, switch the backlight or let
 * the sensor report a crossing. They compare the calls recorded by the console with the signals
 * collected in LevelLog. A level usually goes out with a small addition, 80 as 80.001, while the
 * signals carry the whole number.
 */
#include "TBrightnessController.h"

#include "ConsoleSystemService.h"
#include "PrivateBus.h"
#include "TConfigManager.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace brightness_controller_test {

// GetModeName is static and takes a plain int, so it needs neither a console nor a controller, and
// numbers that are no mode can reach it.
TEST(TBrightnessControllerTest, NamesEachModeAndNothingElse)
{
    const struct
    {
        int mode;
        const char *name;
    } cases[] = {
        {TBrightnessController::Auto, "Auto"},
        {TBrightnessController::DayMode, "Day Mode"},
        {TBrightnessController::NightMode, "Night Mode"},
        {TBrightnessController::Manual, "Manual"},
        {-1, ""},
        {4, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TBrightnessController::GetModeName(c.mode), QString::fromLatin1(c.name)) << c.mode;
}

namespace {

// Has to match the fixture's class name below, since GoogleTest takes the suite name from there.
constexpr char ConsoleSuite[] = "TBrightnessControllerConsole";
const QString Backlight = QStringLiteral("display/backlight");
const QString BacklightPower = QStringLiteral("display/backlight/power");
const QString AmbientLight = QStringLiteral("io/input/ambientlight/0");

// Both differ from the 50 the backlight starts with and lie far apart, so a sent level shows which
// of them was applied.
constexpr double DayLevel = 80.0;
constexpr double NightLevel = 20.0;

// The program reaches the system bus through one connection, made on first use: the
// private bus stands for it before any test of the executable touches it.
::testing::Environment *const Environment =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QLatin1String(ConsoleSuite)}));

// The controller on a console whose backlight stands at 50 and whose ambient light lies
// nearer the upper threshold (day).
class TBrightnessControllerConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SystemBusEnvironment::Address().isEmpty());
        // The settings must be reachable before the controller is built, as it uses them during
        // construction.
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(13772), DayLevel, false);
        m_Config.SetParam(EParamID(13773), NightLevel, false);
        // These three reach the sensor as hysteresis 5, lower threshold 100 and upper threshold
        // 1000.
        m_Config.SetParam(EParamID(13774), 5.0, false);
        m_Config.SetParam(EParamID(13775), 100.0, false);
        m_Config.SetParam(EParamID(13776), 1000.0, false);
        m_Console.reset(new ConsoleSystemService(SystemBusEnvironment::Address()));
        ASSERT_TRUE(m_Console->IsValid());
        m_Console->SetDeviceValue(Backlight, 50.0);
        // False reads as a lit backlight: the controller reports IsBacklightOn as true at start.
        m_Console->SetDeviceValue(BacklightPower, false);
        // 900 is 100 away from the upper threshold and 800 from the lower one, so Auto chooses the
        // day level.
        m_Console->SetDeviceValue(AmbientLight, 900.0);
    }

    void TearDown() override
    {
        // The controller goes first, while the service it calls and the settings it reads still
        // exist.
        m_Controller.reset();
        m_Console.reset();
        ConfigManager = nullptr;
    }

    // Built on the first call and kept for the rest of the test, so a test can still change the
    // console's values before asking for it.
    TBrightnessController &Controller()
    {
        if (!m_Controller)
            m_Controller.reset(new TBrightnessController);
        return *m_Controller;
    }

    // The values of every set_brightness so far.
    QList<double> Sent() const
    {
        // The list grows through the whole test and includes what construction sent; tests note
        // its size first and compare only what follows.
        QList<double> sent;
        for (const auto &call : m_Console->DeviceCalls(Backlight)) {
            if (call.first == QLatin1String("set_brightness"))
                sent.append(call.second.value(0).toDouble());
        }
        return sent;
    }

    int CallsOf(const QString &object, const char *member) const
    {
        int calls = 0;
        for (const auto &call : m_Console->DeviceCalls(object))
            calls += call.first == QLatin1String(member);
        return calls;
    }

    TConfigManager m_Config;
    std::unique_ptr<ConsoleSystemService> m_Console;
    std::unique_ptr<TBrightnessController> m_Controller;
};

using Emitted = QList<QPair<int, double>>;

// Both level signals in the order they came: the mode (-1 for the one-argument signal)
// and the level.
class LevelLog
{
public:
    // The lambdas keep this object's address, so a log has to stay where it was built as long as
    // levels change.
    explicit LevelLog(TBrightnessController &controller)
    {
        // Two signals share one name, so qOverload has to say which is meant.
        QObject::connect(&controller, qOverload<TBrightnessController::Mode, double>(
                                          &TBrightnessController::brightnessChanged),
                         [this](TBrightnessController::Mode mode, double value) { m_Log.append({int(mode), value}); });
        QObject::connect(&controller, qOverload<double>(&TBrightnessController::brightnessChanged),
                         [this](double value) { m_Log.append({-1, value}); });
    }
    Emitted Take()
    {
        // Hands over the entries and starts afresh, so each step of a test compares only its own
        // signals.
        Emitted log = m_Log;
        m_Log.clear();
        return log;
    }

private:
    Emitted m_Log;
};

} // namespace

TEST_F(TBrightnessControllerConsole, StartsInAutoWithTheSensorsThresholdsAndTheDayLevel)
{
    TBrightnessController &controller = Controller();
    EXPECT_EQ(controller.GetMode(), TBrightnessController::Auto);
    const auto calls = m_Console->DeviceCalls(AmbientLight);
    // Fatal, because the lines below index the first four calls.
    ASSERT_GE(calls.size(), 4);
    // The thresholds are sent before the light is first read.
    EXPECT_EQ(calls[0], qMakePair(QStringLiteral("set_hysteresis"), QVariantList {5.0}));
    EXPECT_EQ(calls[1], qMakePair(QStringLiteral("set_min_value"), QVariantList {100.0}));
    EXPECT_EQ(calls[2], qMakePair(QStringLiteral("set_max_value"), QVariantList {1000.0}));
    EXPECT_EQ(calls[3].first, QStringLiteral("get_value"));
    // The level read is sent back whole, then Auto picks the day level for a light
    // nearer the upper threshold.
    EXPECT_EQ(Sent(), (QList<double> {50.001, 80.001}));
    // GetBrightness returns the level with the added thousandth, unlike the signals.
    EXPECT_EQ(controller.GetBrightness(), 80.001);
    EXPECT_TRUE(controller.IsBacklightOn());
}

TEST_F(TBrightnessControllerConsole, SendsTheClampedWholeLevelAndSignalsOnlyAChange)
{
    TBrightnessController &controller = Controller();
    // Requests are limited to 0 to 100 and rounded: 42.4 goes out as 42.001 and 42.5 as 43.001.
    // Level 0 gets no addition and level 1 only half a thousandth. 42.4 is sent although the level
    // is already 42, so it is the request before rounding that counts as a change; 57 on 57 sends
    // nothing.
    const struct
    {
        const char *name;
        double from;
        double request;
        QList<double> sent;
        double level;
    } cases[] = {
        {"above the range", 50, 150, {100.001}, 100},
        {"below the range", 50, -3, {0.0}, 0},
        {"a fraction off the level", 42, 42.4, {42.001}, 42},
        {"a half rounds up", 42, 42.5, {43.001}, 43},
        {"level 1", 50, 1, {1.0005}, 1},
        {"the same level", 57, 57, {}, 57},
    };
    LevelLog log(controller);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the controller to the starting level in Manual, the mode expected in the signals
        // below. What this emits is thrown away by the next line.
        controller.SetManualBrightness(c.from);
        log.Take();
        const int before = Sent().size();
        controller.SetBrightness(c.request);
        EXPECT_EQ(Sent().mid(before), c.sent);
        // A sent level gives both signals, the one with the mode first; an unsent one gives
        // neither.
        const Emitted expected = c.sent.isEmpty() ? Emitted()
                                                   : Emitted {{TBrightnessController::Manual, c.level}, {-1, c.level}};
        EXPECT_EQ(log.Take(), expected);
    }
}

TEST_F(TBrightnessControllerConsole, ARefusedLevelKeepsTheOldOneAndSignalsNothing)
{
    TBrightnessController &controller = Controller();
    controller.SetManualBrightness(60);
    LevelLog log(controller);
    // From here the console refuses levels, so the controller must go on holding 60.
    m_Console->SetBacklightFailing(true);
    controller.SetBrightness(30);
    EXPECT_TRUE(log.Take().isEmpty());
    m_Console->SetBacklightFailing(false);
    // Still at 60: the same request goes out again.
    controller.SetBrightness(30);
    // Had the controller taken over 30 despite the refusal, this request would count as unchanged
    // and nothing would be signalled.
    EXPECT_EQ(log.Take(), (Emitted {{TBrightnessController::Manual, 30}, {-1, 30}}));
    EXPECT_EQ(m_Console->DeviceValue(Backlight).toDouble(), 30.001);
}

TEST_F(TBrightnessControllerConsole, ModeChangesSignalTheirTargetAfterTheLevel)
{
    TBrightnessController &controller = Controller();
    LevelLog log(controller);
    controller.SetMode(TBrightnessController::NightMode);
    // The first pair comes from the level changing to 20, the second announces the target of the
    // mode.
    EXPECT_EQ(log.Take(), (Emitted {{TBrightnessController::NightMode, NightLevel},
                                    {-1, NightLevel},
                                    {TBrightnessController::NightMode, NightLevel},
                                    {-1, NightLevel}}));

    // Night -> Auto reads the light again; Auto then announces its automatic level,
    // which at start is the level the backlight had.
    const int reads = CallsOf(AmbientLight, "get_value");
    controller.cycleBrightnessMode();
    EXPECT_EQ(CallsOf(AmbientLight, "get_value"), reads + 1);
    EXPECT_EQ(controller.GetMode(), TBrightnessController::Auto);
    // The light still reads 900, so the level returns to 80, which gives the first pair. The
    // second announces 50, not the level just applied.
    EXPECT_EQ(log.Take(), (Emitted {{TBrightnessController::Auto, DayLevel},
                                    {-1, DayLevel},
                                    {TBrightnessController::Auto, 50},
                                    {-1, 50}}));

    // A key in Auto goes to Manual first, then steps by 5.
    controller.increaseBrightness();
    EXPECT_EQ(controller.GetMode(), TBrightnessController::Manual);
    // Going to Manual leaves the level at 80, so it gives only the announcement; the step to 85
    // then gives the second pair.
    EXPECT_EQ(log.Take(), (Emitted {{TBrightnessController::Manual, DayLevel},
                                    {-1, DayLevel},
                                    {TBrightnessController::Manual, DayLevel + 5},
                                    {-1, DayLevel + 5}}));
    controller.decreaseBrightness(-2);
    // Taking -2 away from 85 gives 87, sent as 87.001.
    EXPECT_EQ(Sent().last(), DayLevel + 7 + 0.001) << "a negative amount is applied as given";

    // From Manual the cycle returns to the last automatic mode.
    controller.cycleBrightnessMode();
    EXPECT_EQ(controller.GetMode(), TBrightnessController::Auto);
    // The cycle runs Auto, Day, Night and back to Auto; Manual is not part of it.
    for (auto expected : {TBrightnessController::DayMode, TBrightnessController::NightMode, TBrightnessController::Auto}) {
        controller.cycleBrightnessMode();
        EXPECT_EQ(controller.GetMode(), expected);
    }
}

TEST_F(TBrightnessControllerConsole, SwitchesTheBacklightOnceAndSaysSo)
{
    TBrightnessController &controller = Controller();
    QSignalSpy changes(&controller, &TBrightnessController::backlightChanged);
    controller.SetBacklightEnabled(false);
    // The repeated request must neither call the console nor signal again.
    controller.SetBacklightEnabled(false);
    EXPECT_EQ(CallsOf(BacklightPower, "suspend"), 1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_FALSE(changes.first().first().toBool());
    EXPECT_FALSE(controller.IsBacklightOn());
    controller.SetBacklightEnabled(true);
    EXPECT_EQ(CallsOf(BacklightPower, "resume"), 1);
    EXPECT_TRUE(controller.IsBacklightOn());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(TBrightnessControllerConsole, FollowsOnlyTheLastThresholdCrossing30SecondsAfterIt)
{
    TBrightnessController &controller = Controller();
    const int before = Sent().size();
    // The crossing only starts a timer. Looking at the timers registered for the controller shows
    // that without waiting the 30 seconds.
    m_Console->SendDeviceSignal(AmbientLight, QStringLiteral("min_pass"), {50.0});
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return !QAbstractEventDispatcher::instance()->registeredTimers(&controller).isEmpty(); }));
    // A mode change drops the pending level.
    controller.SetMode(TBrightnessController::DayMode);
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&controller).isEmpty());
    // Back in Auto in the dark: the night level applies at once.
    m_Console->SetDeviceValue(AmbientLight, 150.0);
    controller.SetMode(TBrightnessController::Auto);
    // Day mode sent nothing because the level was 80 already, and the dropped crossing sent
    // nothing either. That leaves the single 20.001.
    ASSERT_EQ(Sent().mid(before), (QList<double> {NightLevel + 0.001}));
    const int afterModes = Sent().size();

    QElapsedTimer clock;
    clock.start();
    // Two crossings in quick succession: the second replaces the first. The level is 20 now, so
    // the day level it leads to shows up as a new call.
    m_Console->SendDeviceSignal(AmbientLight, QStringLiteral("min_pass"), {50.0});
    m_Console->SendDeviceSignal(AmbientLight, QStringLiteral("max_pass"), {1500.0});
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Sent().size() > afterModes; }, 60000));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 28000);
    EXPECT_EQ(Sent().mid(afterModes), QList<double> {DayLevel + 0.001}) << "the night level never applies";
}

} // namespace brightness_controller_test
