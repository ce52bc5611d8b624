/*
 * Exercises the steering options menu from outside: which elements it lists, which screens they
 * open and when the sensor tuning is visible. The fixture owns the configuration store, the
 * controller and the menu, and lends the store to the global ConfigManager for the length of a
 * test. A test registers screens in TScreenNavigator and invokes activations or a slot, or it
 * writes parameters, calls RefreshMenu and reads the element states again.
 */
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TScreenNavigator.h"
#include "TSteeringOptionsMenu.h"
#include "TSteeringStatus.h"
#include "TVerdaController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace steering_options_menu_test {

namespace {

constexpr EParamID WheelAngleSensorParam = EParamID(13752);
constexpr EParamID SteeringControllerParam = EParamID(12913);

// A window that only needs to be there.
class TPlainWindow : public TWindow
{
public:
    explicit TPlainWindow(QWidget *parent) : TWindow(parent) {}
};

// The steering options menu over a configuration store and a bare central controller.
class TSteeringOptionsMenuTest : public ::testing::Test
{
protected:
    // The members, m_Menu among them, are constructed before SetUp runs, so the menu's constructor
    // comes before this assignment.
    void SetUp() override { ConfigManager = &m_Config; }

    void TearDown() override
    {
        // The navigator is reached through static calls and outlasts the fixture, so screens left
        // here would still be registered for the next test.
        TScreenNavigator::RemoveAllScreens();
        ConfigManager = nullptr;
    }

    // The lookup result is dereferenced unchecked, so control must be one the menu holds, 20 to
    // 24.
    const TElementState &Element(int control)
    {
        return *m_Menu.GetElementState(TAppUserLevels::GetID(EControl(control)));
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TAppUserLevels m_Levels {nullptr};
    TSteeringOptionsMenu m_Menu {nullptr, &m_Levels};
};

} // namespace

TEST_F(TSteeringOptionsMenuTest, TheElementsOpenTheirWindows)
{
    // Rows stand in the menu's own order, because the loop compares element i with row i:
    // elements[3] must be control 23 and open screen 27.
    const struct
    {
        int control;
        const char *path;
        const char *icon;
        const char *toolTip;
        const char *slot;
        int screen;
    } cases[] = {
        {20, "Steering/AutoSteerStatus", "steeringerrors", "Auto Steer Status", "OnStevraStatus", 61},
        {21, "Steering/AutoSteerTuning", "steering_tuning", "Auto Steer Tuning Parameters", "OnStevraTuning", 25},
        {22, "Steering/AutoSteerCalibration", "calibration", "Auto Steer Calibration", "OnStevraCalibration", 28},
        {23, "Steering/StevraWASTuning", "WheelAngleSensorTuning", "Wheel Angle Sensor Tuning", "OnStevraWASTuning",
         27},
        {24, "Steering/StevraAdvancedTuning", "AdvancedTuning", "Advanced Auto Steer Tuning",
         "OnStevraAdvancedTuning", 26},
    };
    EXPECT_EQ(m_Menu.GetName(), QStringLiteral("SteeringOptionsMenu"));
    const QVector<TElementState> elements = m_Menu.GetElementsState();
    // Fatal on purpose: with more elements than rows, cases[i] would read past the table.
    ASSERT_EQ(elements.size(), 5);
    for (int i = 0; i < elements.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.control);
        EXPECT_EQ(elements[i].GetControlID(), TAppUserLevels::GetID(EControl(c.control)));
        EXPECT_EQ(elements[i].GetMMIDef().ToPath(false, '/'), QLatin1String(c.path));
        EXPECT_FALSE(elements[i].GetMMIDef().GetFlag());
        EXPECT_EQ(elements[i].GetIconName(), QLatin1String(c.icon));
        EXPECT_EQ(elements[i].GetName(), QLatin1String(c.toolTip));
        EXPECT_EQ(elements[i].GetActivationConfig().GetHideMode(), ElementHideAllMenus);
        // Without its window the element does nothing.
        EXPECT_TRUE(elements[i].GetActivationConfig().Invoke());
        // The status element also changes a setting of its window, as the next test shows, so it
        // gets a real TSteeringStatus. The others only have to become visible.
        if (c.screen == TSteeringStatus::ScreenId)
            TScreenNavigator::AddScreen<TSteeringStatus>(c.screen, nullptr);
        else
            TScreenNavigator::AddScreen<TPlainWindow>(c.screen, nullptr);
        EXPECT_TRUE(elements[i].GetActivationConfig().Invoke());
        EXPECT_TRUE(TScreenNavigator::GetScreen(c.screen)->isVisible());
    }
}

// Opened from the menu, the status window does not close by itself.
TEST_F(TSteeringOptionsMenuTest, TheStatusFromTheMenuStaysOpen)
{
    TScreenNavigator::AddScreen<TSteeringStatus>(TSteeringStatus::ScreenId, nullptr);
    auto *status = static_cast<TSteeringStatus *>(TScreenNavigator::GetScreen(TSteeringStatus::ScreenId));
    // Switched on first, so that the false expected below can only come from the slot.
    status->SetAutomaticPopupEnabled(true);
    ASSERT_TRUE(QMetaObject::invokeMethod(&m_Menu, "OnStevraStatus"));
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(status->IsAutomaticPopupEnabled());
}

// The wheel-angle-sensor tuning shows only with the sensor on an RVC-70 controller; the
// other elements keep their states, and every refresh is announced.
TEST_F(TSteeringOptionsMenuTest, TheSensorTuningNeedsTheSensorOnAnRVC70)
{
    // Each hidden case fails at least one condition: {true, 2} has the sensor but another
    // controller. Only {true, 1} meets both, and coming last it shows that a refresh brings the
    // element back.
    const struct
    {
        bool sensor;
        int controller;
        bool shown;
    } cases[] = {{false, 1, false}, {false, 0, false}, {true, 0, false}, {true, 2, false}, {true, 1, true}};
    QSignalSpy announced(&m_Menu, &TMenuState::ElementStateChanged);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sensor << " " << c.controller);
        m_Config.SetParam(WheelAngleSensorParam, c.sensor, false);
        m_Config.SetParam(SteeringControllerParam, c.controller, false);
        m_Menu.RefreshMenu();
        EXPECT_EQ(Element(23).IsVisible(), c.shown);
        for (const int control : {20, 21, 22, 24})
            EXPECT_TRUE(Element(control).IsVisible()) << control;
    }
    // Five refreshes give five signals, although the first four all leave the element hidden: the
    // menu announces a refresh even when nothing changed, and the SetParam calls add no signal.
    EXPECT_EQ(announced.count(), int(std::size(cases)));
}

} // namespace steering_options_menu_test
