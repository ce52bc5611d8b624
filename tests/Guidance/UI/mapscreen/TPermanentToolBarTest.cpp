#include "TPermanentToolBar.h"

#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TLabel.h"
#include "TLocalTime.h"
#include "TMessageDialog.h"
#include "TPopupWindow.h"
#include "TPushButton.h"
#include "TRemoteAssistanceManager.h"
#include "TScreenNavigator.h"
#include "TSteeringManager.h"
#include "TSteeringStatus.h"
#include "TVerdaController.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace permanent_tool_bar_test {

namespace {

// Feature numbers, as given to SetAvailable and SetEnabledSet.
constexpr int RemoteAssistance = 60;
constexpr int VirtualMaster = 79;
constexpr int Simulation = 103;

// Button backgrounds as integers, the way the tests compare them. Alert has the same number as
// VirtualMaster above, but the two belong to different scales and never meet.
constexpr int Normal = 73;
constexpr int Active = 75;
constexpr int Unavailable = 77;
constexpr int Alert = 79;
constexpr int Attention = 81;

class TReadinessController : public TVerdaController
{
public:
    // The answer is the test's alone; the pointer argument is neither read nor written.
    bool IsReadyToApply(bool *) override { return ready; }
    bool ready = true;
};

// A section-control interface whose counted and attention states the test sets.
class TStatesDevice : public TBaseECUDeviceLogic
{
public:
    // The three answers are independent of each other and of the switch itself, which stays with
    // the base class. Tests can therefore combine states freely, such as counted and attention
    // together with a switch that is on.
    bool IsMasterSwitchAttention() const override { return attention; }
    bool IsMasterSwitchCounted() const override { return counted; }
    int GetMasterSwitchCount() const override { return count; }
    bool attention = false;
    bool counted = false;
    int count = 0;
};

class TDeviceFeatureManager : public TFeatureManager
{
public:
    // Passes on the global ConfigManager as it is at this moment, so SetUp assigns that pointer
    // before it creates the manager.
    explicit TDeviceFeatureManager(TBaseECUDeviceLogic *device)
        : TFeatureManager(ConfigManager, nullptr, nullptr, nullptr)
        , m_Device(device)
    {
    }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return m_Device; }

private:
    TBaseECUDeviceLogic *m_Device;
};

class TSimulatingReceiver : public QObject, public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    bool IsSimulationAvailable() override { return available; }
    // Only the toggle changes the moving state; withdrawing the simulation through available
    // leaves it alone.
    void ToggleSimulation() override { moving = !moving; }
    bool IsSimulationRunning() override { return moving; }
    bool available = true;
    bool moving = false;
};

class TEngageLink : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return engaged; }
    // When this is true the link speaks for its own engage state, which the fixture uses to
    // produce state 4.
    bool ReportsOwnEngageState() const override { return ownState; }
    bool engaged = false;
    bool ownState = false;
};

// Records the safety-critical requests; the test answers them.
class TRecordingRemoteAssistance : public TRemoteAssistanceManager
{
public:
    // The requests are only noted down in order. Nothing goes on until a test emits the matching
    // confirm signal.
    void RequestDoubleClickEngage() override { requests << "double-click"; }
    void RequestVirtualEngage() override { requests << "virtual"; }
    void RequestMasterSwitch() override { requests << "master"; }
    QStringList requests;
};

class TPermanentToolBarTest : public ::testing::Test
{
protected:
    // Leaves a toolbar that offers the master switch and nothing else; tests add the other
    // functions through the Offer helpers or the parameters.
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Controller.m_features = &m_Features.features;
        m_Controller.m_featureManager = m_FeatureManager = new TDeviceFeatureManager(&m_Device);
        m_Controller.m_remoteAssistanceManager = &m_Remote;
        // The timer is owned by the controller. Tests start it with 60 seconds, so it counts as
        // running but does not fire during a test.
        m_Controller.m_delayTaskStopTimer = new QTimer(&m_Controller);
        m_Controller.m_delayTaskStopTimer->setSingleShot(true);
        m_Features.features.SetAvailable({VirtualMaster});
        m_Config.SetParam(EParamID(6586), true, false);
        // No booms: the switch goes straight to the section-control interface.
        m_Config.SetParam(EParamID(6572), 0, false);
    }

    // The toolbar goes first, while the configuration it may use is still in place, then the
    // registered screens. The global pointer is cleared last because m_Config dies with the
    // fixture.
    void TearDown() override
    {
        m_ToolBar.reset();
        TScreenNavigator::RemoveAllScreens();
        ConfigManager = nullptr;
    }

    // Builds the toolbar on the first call, so a test can settle beforehand what is offered. After
    // m_ToolBar.reset() the next call builds one for the new settings, with its blink counter at
    // the start.
    TPermanentToolBar &ToolBar()
    {
        if (!m_ToolBar) {
            m_ToolBar = std::make_unique<TPermanentToolBar>(nullptr);
            // The requests are checked as they leave the toolbar: the process-wide
            // steering manager keeps the alarm of the first test's controller.
            QObject::disconnect(m_ToolBar.get(), nullptr, TSteeringManager::Instance(), nullptr);
        }
        return *m_ToolBar;
    }

    // Steering is offered only with both a link and the linked flag. Call this before the toolbar
    // is built, or the engage button is missing until a rebuild.
    void OfferSteering(int engageState)
    {
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_steeringLinked = true;
        SetEngageState(engageState);
    }

    // Turns a state number into the inputs behind it. State 0 sets neither input, 1 only the
    // first, 2 only the second and 3 both; 4 has the same inputs as 2 but with the link reporting
    // its own state.
    void SetEngageState(int state)
    {
        m_Steering.ownState = state == 4;
        TGuidanceInfoProxy().SetSteeringEngageInputs(state == 1 || state == 3, state >= 2);
    }

    // Needs both the receiver and the enabled feature; the receiver can still withdraw the offer
    // through its available flag.
    void OfferSimulation()
    {
        m_Controller.m_gpsAPI = &m_Receiver;
        m_Features.features.SetEnabledSet({Simulation});
    }

    int Background(int position) { return int(ToolBar().GetButton(position)->GetSharedBackground()); }
    // The position is looked up at each call because a rebuild can move the button. It is -1 while
    // the function is not offered, so Master and Engage are for toolbars that have the button.
    TPushButton *Master() { return ToolBar().GetButton(ToolBar().GetMasterSwitchPosition()); }
    TPushButton *Engage() { return ToolBar().GetButton(ToolBar().GetEngagePosition()); }

    TConfigManager m_Config;
    ScopedFixedFeatures m_Features {{}};
    TStatesDevice m_Device;
    TReadinessController m_Controller;
    TDeviceFeatureManager *m_FeatureManager = nullptr;
    TRecordingRemoteAssistance m_Remote;
    TSimulatingReceiver m_Receiver;
    TEngageLink m_Steering;
    std::unique_ptr<TPermanentToolBar> m_ToolBar;
};

TEST_F(TPermanentToolBarTest, OfferedFunctionsTakePositionsInFixedOrderWithoutGaps)
{
    struct Case
    {
        const char *name;
        bool simulation, manualReverse;
        int receiverType;
        bool master, engage;
        int simulationPosition, reversePosition, masterPosition, engagePosition;
    };
    // A position of -1 means not offered. Forward/reverse drops out when engage is offered and
    // with receiver types 2 and 5; in the third row this moves the master switch up from position
    // 2 to 1, with engage behind it at 2.
    const Case cases[] = {
        {"nothing offered", false, false, 0, false, false, -1, -1, -1, -1},
        {"all but engage", true, true, 1, true, false, 0, 1, 2, -1},
        {"engage rules out forward/reverse", true, true, 1, true, true, 0, -1, 1, 2},
        {"integrated receiver 2", false, true, 2, true, false, -1, -1, 0, -1},
        {"integrated receiver 5", true, true, 5, false, false, 0, -1, -1, -1},
        {"forward/reverse alone", false, true, 0, false, false, -1, 0, -1, -1},
        {"engage alone", false, false, 0, false, true, -1, -1, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Controller.m_gpsAPI = c.simulation ? &m_Receiver : nullptr;
        m_Features.features.SetEnabledSet(c.simulation ? std::set<int> {Simulation} : std::set<int> {});
        m_Config.SetParam(EParamID(12664), c.manualReverse, false);
        m_Config.SetParam(EParamID(12570), c.receiverType, false);
        m_Features.features.SetAvailable(c.master ? std::set<int> {VirtualMaster} : std::set<int> {});
        m_Controller.m_steeringAPI = c.engage ? &m_Steering : nullptr;
        m_Controller.m_steeringLinked = c.engage;
        // The old toolbar is dropped only after all settings of the case are made, so the new one
        // is built from the complete set.
        m_ToolBar.reset();

        TPermanentToolBar &toolBar = ToolBar();
        EXPECT_EQ(toolBar.GetSimulationPosition(), c.simulationPosition);
        EXPECT_EQ(toolBar.GetManualReversePosition(), c.reversePosition);
        EXPECT_EQ(toolBar.GetMasterSwitchPosition(), c.masterPosition);
        EXPECT_EQ(toolBar.GetEngagePosition(), c.engagePosition);
        // Counts the functions expected in this case. With positions 0, 1 and 2 taken it is 3, so
        // buttons 0 to 2 must be shown and 3 and 4 hidden, which also rules out a gap.
        const int offered = (c.simulationPosition >= 0) + (c.reversePosition >= 0) + (c.masterPosition >= 0)
            + (c.engagePosition >= 0);
        for (int position = 0; position < 5; ++position)
            EXPECT_EQ(toolBar.IsButtonShown(position), position < offered) << "position " << position;
        // A toolbar without buttons has nothing to refresh, so its timer must stand still.
        EXPECT_EQ(toolBar.IsRefreshTimerActive(), offered > 0);
    }
}

TEST_F(TPermanentToolBarTest, ButtonsCarryTheirToolTipsAndIcons)
{
    m_Config.SetParam(EParamID(12664), true, false);
    OfferSimulation();
    TPermanentToolBar &toolBar = ToolBar();
    EXPECT_EQ(toolBar.GetButton(0)->toolTip(), "Start/Stop Simulation Vehicle");
    EXPECT_EQ(toolBar.GetButton(1)->toolTip(), "Manual Forward/Reverse Control");
    EXPECT_EQ(toolBar.GetButton(1)->GetIconName(), "ForwardIndicator");
    EXPECT_EQ(toolBar.GetButton(2)->toolTip(), "Master Switch");
    EXPECT_EQ(toolBar.GetButton(2)->GetIconName(), "dash-button-icon-sprayer");

    // Engage and forward/reverse exclude each other, so the engage button needs a second toolbar.
    m_ToolBar.reset();
    OfferSteering(2);
    EXPECT_EQ(Engage()->toolTip(), "Auto Steer Engage");
    EXPECT_EQ(Engage()->GetIconName(), "dash-button-icon-steering");
}

TEST_F(TPermanentToolBarTest, AFunctionNoLongerOfferedMovesTheLaterButtonsDownAndTheirPresses)
{
    m_Config.SetParam(EParamID(12664), true, false);
    OfferSimulation();
    TPermanentToolBar &toolBar = ToolBar();
    ASSERT_EQ(toolBar.GetMasterSwitchPosition(), 2);

    // The watch has seen the simulated vehicle offered; then the receiver stops offering
    // it, and the watch rebuilds the toolbar.
    toolBar.OnUpdateSableSim();
    // Simulation was at position 0, so its loss moves forward/reverse from 1 to 0 and the master
    // switch from 2 to 1.
    m_Receiver.available = false;
    toolBar.OnUpdateSableSim();
    EXPECT_EQ(toolBar.GetSimulationPosition(), -1);
    EXPECT_EQ(toolBar.GetManualReversePosition(), 0);
    EXPECT_EQ(toolBar.GetMasterSwitchPosition(), 1);
    EXPECT_FALSE(toolBar.IsButtonShown(2));

    // Each press reaches only the function now at that position.
    toolBar.GetButton(1)->click();
    // Before the rebuild this button was forward/reverse. Checking both functions after each press
    // shows that the old connection is gone, not just joined by a new one.
    EXPECT_TRUE(m_Device.IsMasterSwitchOn());
    EXPECT_FALSE(m_Controller.IsReverseDetected());
    toolBar.GetButton(0)->click();
    EXPECT_TRUE(m_Device.IsMasterSwitchOn());
    EXPECT_TRUE(m_Controller.IsReverseDetected());
    // The third button is now hidden and belongs to no function, so pressing it must not start the
    // simulation either.
    toolBar.GetButton(2)->click();
    EXPECT_FALSE(m_Receiver.moving);
}

TEST_F(TPermanentToolBarTest, WithoutButtonsTheSimulationWatchWaitsForALaterRebuild)
{
    m_Features.features.SetAvailable({});
    m_Controller.m_gpsAPI = &m_Receiver;
    m_Features.features.SetEnabledSet({Simulation});
    m_Receiver.available = false;
    TPermanentToolBar &toolBar = ToolBar();
    EXPECT_FALSE(toolBar.IsRefreshTimerActive());

    m_Receiver.available = true;
    // Long enough for two ticks of a 50 ms timer, so a running watch would have noticed the
    // receiver by now.
    QTest::qWait(120);
    EXPECT_EQ(toolBar.GetSimulationPosition(), -1) << "no timer runs the watch";

    // An explicit rebuild finds the simulation on offer, gives it position 0 and starts the timer,
    // from where the watch runs by itself.
    toolBar.OnUpdateToolBar();
    EXPECT_EQ(toolBar.GetSimulationPosition(), 0);
    EXPECT_TRUE(toolBar.IsRefreshTimerActive());
}

TEST_F(TPermanentToolBarTest, TheRefreshTimerFollowsTheMachineEvery50ms)
{
    OfferSimulation();
    TPermanentToolBar &toolBar = ToolBar();
    const int simulation = toolBar.GetSimulationPosition();
    // The looks change only through the timer's ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Background(simulation) == Unavailable; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return int(Master()->GetSharedBackground()) == Normal; }, 2000));

    toolBar.GetButton(simulation)->click();
    m_Device.SetMasterSwitchOn(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return int(Master()->GetSharedBackground()) == Active; }, 2000));
    EXPECT_EQ(Background(simulation), Active);
}

TEST_F(TPermanentToolBarTest, BlinkShowsFourTicksNormalThenFourBrightAfterEveryReset)
{
    TPermanentToolBar &toolBar = ToolBar();
    // Each step is one direct call of the update followed by a look at the button. No event loop
    // runs in between, so the toolbar's own timer cannot add ticks and upset the count.
    const auto ticks = [&](int count) {
        QList<int> looks;
        for (int tick = 0; tick < count; ++tick) {
            toolBar.OnUpdateMasterSwitchIcon();
            looks << int(Master()->GetSharedBackground());
        }
        return looks;
    };
    // Set only after the toolbar is built, so that building uses up no tick of the blink. Ten
    // ticks then cover one full cycle of eight and the first two of the next.
    m_Device.attention = true;
    EXPECT_EQ(ticks(10), QList<int>({Normal, Normal, Normal, Normal, Attention, Attention, Attention, Attention,
                                      Normal, Normal}));

    // Switching on resets the counter; the next blink starts with its normal phase.
    m_Device.attention = false;
    m_Device.SetMasterSwitchOn(true);
    EXPECT_EQ(ticks(1), QList<int>({Active}));
    m_Device.counted = true;
    m_Device.count = 3;
    // The first blink stopped two ticks into its normal phase. Had the counter run on, only two
    // Normal looks would come before the bright ones; four prove that it started again.
    EXPECT_EQ(ticks(8), QList<int>({Normal, Normal, Normal, Normal, Alert, Alert, Alert, Alert}));
}

TEST_F(TPermanentToolBarTest, MasterLookTakesTheFirstStateThatHolds)
{
    struct Case
    {
        const char *name;
        bool ready, counted, timer, attention, on;
        int look;
        bool label;
    };
    // Each row leaves lower-ranking states set, so the result shows the order of precedence. Three
    // rows with the switch on give Normal because a new blink starts with its normal phase; a
    // switch that was merely on would give Active. The label tells the two counted rows from
    // attention.
    const Case cases[] = {
        {"not ready outranks all", false, true, true, true, true, Unavailable, false},
        {"counted", true, true, false, true, true, Normal, true},
        {"own countdown", true, false, true, true, true, Normal, true},
        {"attention", true, false, false, true, true, Normal, false},
        {"on", true, false, false, false, true, Active, false},
        {"off", true, false, false, false, false, Normal, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new toolbar starts its blink counter afresh; with the old one the look would depend on
        // the cases before.
        m_ToolBar.reset();
        m_Controller.ready = c.ready;
        m_Device.counted = c.counted;
        m_Device.attention = c.attention;
        m_Device.SetMasterSwitchOn(c.on);
        if (c.timer)
            m_Controller.m_delayTaskStopTimer->start(60000);
        else
            m_Controller.m_delayTaskStopTimer->stop();
        ToolBar().OnUpdateMasterSwitchIcon(true);
        EXPECT_EQ(int(Master()->GetSharedBackground()), c.look);
        // The toolbar is never shown in this test, so isVisible would always be false. isVisibleTo
        // answers as if the toolbar were on screen.
        EXPECT_EQ(ToolBar().GetCountdownLabel()->isVisibleTo(&ToolBar()), c.label);
    }
}

TEST_F(TPermanentToolBarTest, CountdownShowsTheInterfaceCountElseTheWholeSecondsLeft)
{
    TPermanentToolBar &toolBar = ToolBar();
    m_Controller.m_delayTaskStopTimer->start(60000);
    // 4900 ms ahead gives 4, since the part of a second is dropped. The number comes from this
    // deadline and not from the timer's 60 seconds, and there are 900 ms to spare before the text
    // would turn to 3.
    m_Controller.m_taskStopDeadline = TLocalTime::getCurrentTime() + 4900;
    toolBar.OnUpdateMasterSwitchIcon();
    EXPECT_EQ(toolBar.GetCountdownLabel()->text(), "4");

    // The task timer is still running, so 12 shows that the interface's own count takes
    // precedence.
    m_Device.counted = true;
    m_Device.count = 12;
    toolBar.OnUpdateMasterSwitchIcon();
    EXPECT_EQ(toolBar.GetCountdownLabel()->text(), "12");

    // The label lies over the master switch, a little to the right.
    EXPECT_EQ(toolBar.GetCountdownLabel()->geometry(), Master()->geometry().translated(6, 0));
}

TEST_F(TPermanentToolBarTest, EngageStateSetsModeLookAndWiring)
{
    struct Case
    {
        int state;
        bool doubleClickMode;
        int look;
    };
    // Starting from state 2, each row differs from the one before, so each brings exactly one
    // change. Only state 0 puts the button in double-click mode.
    const Case cases[] = {
        {0, true, Unavailable}, {1, false, Normal}, {2, false, Normal}, {3, false, Active}, {4, false, Attention},
    };
    OfferSteering(2);
    TPermanentToolBar &toolBar = ToolBar();
    QSignalSpy changes(&toolBar, &TPermanentToolBar::EngageStateChanged);
    QSignalSpy toggles(&toolBar, &TPermanentToolBar::SteeringEngageToggleRequest);
    QSignalSpy doubleToggles(&toolBar, &TPermanentToolBar::SteeringEngageDoubleClickToggleRequest);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        SetEngageState(c.state);
        changes.clear();
        toolBar.OnUpdateEngageIcon();
        // The second update sees the same state and must stay silent.
        toolBar.OnUpdateEngageIcon();
        EXPECT_EQ(changes.count(), 1) << "only a change is announced";
        EXPECT_EQ(toolBar.IsEngageDoubleClickMode(), c.doubleClickMode);
        EXPECT_EQ(int(Engage()->GetSharedBackground()), c.look);

        toggles.clear();
        doubleToggles.clear();
        Engage()->click();
        if (c.doubleClickMode) {
            EXPECT_EQ(toggles.count(), 0) << "a single press waits for a possible second one";
            // The single press goes out only once the double-click time has passed without another
            // press, so the wait allows that interval and half a second more.
            EXPECT_TRUE(toggles.wait(QApplication::doubleClickInterval() + 500));
            // Two presses in quick succession merge into one double-click request.
            Engage()->click();
            Engage()->click();
            EXPECT_EQ(doubleToggles.count(), 1);
        } else {
            ASSERT_EQ(toggles.count(), 1);
            // Source 0 marks a press on the screen; the console's external switch sends 1.
            EXPECT_EQ(toggles.first().first().value<EVantaSteeringEngageSourceType>(), 0);
            EXPECT_EQ(doubleToggles.count(), 0);
        }
    }
}

TEST_F(TPermanentToolBarTest, ConditionsLostBlinksAlert)
{
    // State 1 is in force when the toolbar is built, so the eight calls below are ticks 2 to 9 of
    // the blink: three Normal, four Alert, and the first Normal of the next cycle.
    OfferSteering(1);
    TPermanentToolBar &toolBar = ToolBar();
    QList<int> looks;
    for (int tick = 0; tick < 8; ++tick) {
        toolBar.OnUpdateEngageIcon();
        looks << int(Engage()->GetSharedBackground());
    }
    // The rebuild ran the first tick already.
    EXPECT_EQ(looks, QList<int>({Normal, Normal, Normal, Alert, Alert, Alert, Alert, Normal}));
}

TEST_F(TPermanentToolBarTest, MasterPressFlows)
{
    // The toolbar opens the status window by its screen number, so a plain popup is registered
    // under 63. TearDown removes it.
    TScreenNavigator::AddScreen<TPopupWindow>(63, nullptr);
    TWindow *status = TScreenNavigator::GetScreen(63);
    struct Case
    {
        const char *name;
        bool remote, ready, sprayerReady, on;
        const char *request;
        bool confirm;
        bool statusShown, refusalShown, onAfter;
    };
    // A request is expected only when remote assistance is available and the press would switch
    // the master on. The refusals stand outside this: the status window opens when the controller
    // is not ready, the dialog when the virtual switch is not allowed.
    const Case cases[] = {
        {"switching on without remote assistance", false, true, true, false, "", true, false, false, true},
        {"switching on asks first", true, true, true, false, "master", true, false, false, true},
        {"a declined confirmation drops the press", true, true, true, false, "master", false, false, false, false},
        {"switching off never asks", true, true, true, true, "", true, false, false, false},
        {"not ready opens the status window", true, false, true, false, "", true, true, false, false},
        {"the switch box has no virtual switch", false, true, false, false, "", true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_ToolBar.reset();
        status->hide();
        m_Remote.requests.clear();
        m_Features.features.SetAvailable(c.remote ? std::set<int> {VirtualMaster, RemoteAssistance}
                                                  : std::set<int> {VirtualMaster});
        m_Controller.ready = c.ready;
        // The parameter has the opposite sense to the column: false means the virtual switch may
        // be used.
        m_Config.SetParam(EParamID(6513), !c.sprayerReady, false);
        m_Device.SetMasterSwitchOn(c.on);

        ToolBar().OnMasterSwitch();
        EXPECT_EQ(m_Remote.requests.join(","), c.request);
        // Answers only where a request was made. A declined one must leave the switch off, an
        // accepted one finishes the press.
        if (!m_Remote.requests.isEmpty())
            emit m_Remote.MasterSwitchConfirm(c.confirm);
        EXPECT_EQ(status->isVisible(), c.statusShown);
        EXPECT_EQ(!ToolBar().GetMasterSwitchRefusal()->isHidden(), c.refusalShown);
        EXPECT_EQ(m_Device.IsMasterSwitchOn(), c.onAfter);
    }
    // The toolbar of the last case is still alive, and that case was the refused one, so its
    // dialog holds the text.
    EXPECT_EQ(ToolBar().GetMasterSwitchRefusal()->GetMessage(),
              "The virtual master switch is not available. To use this button change the implement's switch box "
              "configuration.");
}

// A seeder whose master switch source is shared with the screen may be switched from the
// screen; one taken from its own switch box may not.
TEST_F(TPermanentToolBarTest, ASeederMasterPressFollowsItsSwitchSource)
{
    m_Features.features.SetAvailable({VirtualMaster});
    // Kind 4 is the seeder, the same number that selects the seeder icon further down.
    m_Config.SetParam(EParamID(6564), 4, false);
    m_Config.SetParam(EParamID(12153), 0, false);
    const struct
    {
        int source;
        bool refused;
    } cases[] = {{0, false}, {6, false}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        m_ToolBar.reset();
        // The device is shared by all cases and keeps its state. Left on by the case before, it
        // would be switched off by the next press instead of on.
        m_Device.SetMasterSwitchOn(false);
        m_Config.SetParam(EParamID(12151), c.source, false);
        ToolBar().OnMasterSwitch();
        EXPECT_EQ(!ToolBar().GetMasterSwitchRefusal()->isHidden(), c.refused);
        EXPECT_EQ(m_Device.IsMasterSwitchOn(), !c.refused);
    }
}

TEST_F(TPermanentToolBarTest, OnlyAnEngagingVirtualPressWaitsForRemoteAssistance)
{
    m_Features.features.SetAvailable({VirtualMaster, RemoteAssistance});
    // State 2 is the one from which a press would engage, and so the only one here that has to
    // wait for remote assistance.
    OfferSteering(2);
    TPermanentToolBar &toolBar = ToolBar();
    QSignalSpy toggles(&toolBar, &TPermanentToolBar::SteeringEngageToggleRequest);

    toolBar.OnVirtualEngage();
    EXPECT_EQ(m_Remote.requests, QStringList({"virtual"}));
    EXPECT_EQ(toggles.count(), 0);
    // A refusal sends nothing. The answer that follows is judged by its own value, so a true one
    // still lets a single toggle through.
    emit m_Remote.VirtualEngageConfirm(false);
    EXPECT_EQ(toggles.count(), 0);
    emit m_Remote.VirtualEngageConfirm(true);
    EXPECT_EQ(toggles.count(), 1);

    for (int state : {1, 3, 4}) {
        SetEngageState(state);
        // The toolbar goes by the state it saw at its last update, so the new state has to be
        // taken in before the press.
        toolBar.OnUpdateEngageIcon();
        m_Remote.requests.clear();
        toggles.clear();
        toolBar.OnVirtualEngage();
        EXPECT_TRUE(m_Remote.requests.isEmpty()) << state;
        EXPECT_EQ(toggles.count(), 1) << state;
    }

    // The console's own switch is never held back.
    SetEngageState(2);
    toolBar.OnUpdateEngageIcon();
    m_Remote.requests.clear();
    toggles.clear();
    // Same state as the virtual press that was held back above, yet this one goes out at once,
    // marked with source 1.
    toolBar.OnExternalEngage();
    EXPECT_TRUE(m_Remote.requests.isEmpty());
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_EQ(toggles.first().first().value<EVantaSteeringEngageSourceType>(), 1);
}

TEST_F(TPermanentToolBarTest, ADoubleClickThatCannotEngageGoesOutAtOnce)
{
    m_Features.features.SetAvailable({VirtualMaster, RemoteAssistance});
    OfferSteering(0);
    TPermanentToolBar &toolBar = ToolBar();
    QSignalSpy doubleToggles(&toolBar, &TPermanentToolBar::SteeringEngageDoubleClickToggleRequest);
    // The controller is not ready: nothing would engage, so nothing is held back.
    toolBar.OnDoubleClickEngage();
    EXPECT_TRUE(m_Remote.requests.isEmpty());
    EXPECT_EQ(doubleToggles.count(), 1);
    emit m_Remote.DoubleClickEngageConfirm(false);
    // The request already went out once, so a false answer adds nothing, while a true one sends a
    // second.
    EXPECT_EQ(doubleToggles.count(), 1);
    emit m_Remote.DoubleClickEngageConfirm(true);
    EXPECT_EQ(doubleToggles.count(), 2);
}

TEST_F(TPermanentToolBarTest, ForwardReverseIconFollowsTheDrivingDirection)
{
    m_Config.SetParam(EParamID(12664), true, false);
    TPermanentToolBar &toolBar = ToolBar();
    TPushButton *button = toolBar.GetButton(toolBar.GetManualReversePosition());
    m_Controller.m_softwareReverse = true;
    toolBar.OnUpdateManualReverseIcon();
    EXPECT_EQ(button->GetIconName(), "ReverseIndicator");
    // Reverse shows Alert at the first update, without the normal phase that a blink would begin
    // with.
    EXPECT_EQ(int(button->GetSharedBackground()), Alert);
    m_Controller.m_softwareReverse = false;
    toolBar.OnUpdateManualReverseIcon();
    EXPECT_EQ(button->GetIconName(), "ForwardIndicator");
    EXPECT_EQ(int(button->GetSharedBackground()), Normal);
}

TEST_F(TPermanentToolBarTest, SteeringManagerRequestsOpenTheirWindows)
{
    // The toolbar finds the window under screen number 61, and the cast below relies on this being
    // the type registered there.
    TScreenNavigator::AddScreen<TSteeringStatus>(61, nullptr);
    auto *status = static_cast<TSteeringStatus *>(TScreenNavigator::GetScreen(61));
    // Mode 2 turns the automatic popup on and mode 1 off. With 2 first, the second pass proves
    // that opening the window also takes the setting back.
    for (int mode : {2, 1}) {
        m_Config.SetParam(EParamID(12770), mode, false);
        status->hide();
        ToolBar().OnSteeringStatusWindowDisplayRequested();
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->IsAutomaticPopupEnabled(), mode == 2);
    }
    ToolBar().OnVirtualSteeringDisallowedDisplayRequest();
    EXPECT_TRUE(!ToolBar().GetSteeringRefusal()->isHidden());
    EXPECT_EQ(ToolBar().GetSteeringRefusal()->GetMessage(),
              "The virtual steering engage switch is not available. Please use the steering controller's engage "
              "switch.");
}

TEST_F(TPermanentToolBarTest, MasterSwitchIconFollowsTheImplementKind)
{
    // Kinds without an icon of their own fall back to the sprayer's, as 0 and 9 show. The lookup
    // is static and reads the configuration at each call, so no toolbar is needed.
    const QPair<int, const char *> cases[] = {
        {1, "MasterSwitchSpreader"},  {4, "MasterSwitchSeeder"},       {5, "LL_MasterSwitchScraper"},
        {6, "MasterSwitchHarvester"}, {0, "dash-button-icon-sprayer"}, {9, "dash-button-icon-sprayer"},
    };
    for (const auto &c : cases) {
        m_Config.SetParam(EParamID(6564), c.first, false);
        EXPECT_EQ(TPermanentToolBar::GetMasterSwitchIconName(), c.second) << c.first;
    }
}

TEST_F(TPermanentToolBarTest, BehavesAsAToolbarToTheHardKeys)
{
    // Asked of the fixture's default toolbar, which offers the master switch only.
    EXPECT_EQ(ToolBar().GetMMIBehaviour(), 2);
}

} // namespace

} // namespace permanent_tool_bar_test
