/*
 * Checks how the event manager carries an outside master switch to the implement's device logic,
 * and when it holds the switch back, raises the status window or puts a waiting switch-on through
 * later. A test sets the console's readiness on a fake controller, sends switch changes,
 * section-master steps or job signals to the manager, and reads the result from the device logic
 * and the window. The manager finds its collaborators through the controller, the global
 * ConfigManager and the screen navigator, so the fixture sets these up before use and clears them
 * afterwards. A second fixture adds a running ISO manager thread and the delayed stop to check
 * that a switch-off also ends the task.
 */
#include "TVerdaEventManager.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TMasterSwitchViaConsole.h"
#include "TPopupWindow.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"
#include "TVerdaEventManagerFixture.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace verda_event_manager_master_switch_test {

namespace {

constexpr int MasterStatusScreen = 63;

// A central controller whose readiness to apply the test sets.
class ReadinessController : public TVerdaController
{
public:
    // Readiness and deferral are separate answers: false with requestPending set means the console
    // only waits for a request, which the manager treats differently from a plain refusal. The
    // pointer is optional, so it is tested before the write.
    bool IsReadyToApply(bool *requestPending) override
    {
        if (requestPending)
            *requestPending = m_deferred;
        return m_ready;
    }

    bool m_ready = false;
    bool m_deferred = false;
};

// A feature manager that hands out the test's device logic, or none.
class DeviceFeatureManager : public TFeatureManager
{
public:
    // The base takes the global ConfigManager, which is why the fixture creates this object in
    // SetUp and not as a member, since members are built before SetUp sets the global.
    explicit DeviceFeatureManager(TBaseECUDeviceLogic *device)
        : TFeatureManager(ConfigManager, nullptr, nullptr, nullptr)
        , m_device(device)
    {
    }

    TBaseECUDeviceLogic *GetDeviceLogic() override { return m_device; }
    bool UsesYieldMonitorPanel() override { return m_yieldMonitor; }
    // Every boom's section control, while the implement's interfaces are there.
    TBaseECULogic *GetECULogic(int) override { return m_interfaces ? &m_boom : nullptr; }

    // Not owned, and may be set to null during a test to stand for an implement without device
    // logic.
    TBaseECUDeviceLogic *m_device;
    bool m_yieldMonitor = false;
    bool m_interfaces = false;
    TBaseECULogic m_boom {0};
};

// The event manager past the legal notice, over a controller whose feature manager hands
// out one device logic, with the master status window registered.
class TVerdaEventManagerMasterSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        // The device logic is a fixture member passed by address, so the tests can set and read
        // the very object the manager works on.
        m_Controller.m_featureManager = m_Features = new DeviceFeatureManager(&m_Device);
        TScreenNavigator::AddScreen<TPopupWindow>(MasterStatusScreen, nullptr);
        // Acknowledged here for all tests of this fixture. A test about the time before the notice
        // therefore has to build a manager of its own.
        m_Manager.OnLegalAcknowledged();
        // The window is shown once per refused switch-on for the whole process: a
        // switch-off starts each test afresh.
        m_Manager.OnExtMasterSwitchStateChanged(false);
    }

    void TearDown() override
    {
        TScreenNavigator::RemoveAllScreens();
        ConfigManager = nullptr;
    }

    static TWindow *StatusWindow() { return TScreenNavigator::GetScreen(MasterStatusScreen); }

    // Hides the window as well as answering, so a later true means it was shown again since this
    // call. Without a registered window the answer is false.
    bool TakeStatusShown()
    {
        const bool shown = StatusWindow() && StatusWindow()->isVisible();
        if (StatusWindow())
            StatusWindow()->hide();
        return shown;
    }

    TConfigManager m_Config;
    TBaseECUDeviceLogic m_Device;
    ReadinessController m_Controller;
    DeviceFeatureManager *m_Features = nullptr;
    // Declared last and so destroyed first, while the controller and device logic it works with
    // still exist.
    TVerdaEventManager m_Manager {nullptr};
};

} // namespace

TEST_F(TVerdaEventManagerMasterSwitchTest, ASwitchOnThatCannotBeHonouredOpensTheStatusOncePerAttempt)
{
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_TRUE(m_Device.IsNotReady());
    EXPECT_FALSE(m_Device.IsMasterSwitchOn());
    EXPECT_TRUE(TakeStatusShown());

    // Still the same attempt, so the window that was just hidden must stay down.
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_FALSE(TakeStatusShown());

    // The switch-off ends the attempt, which makes the next refusal worth showing again.
    m_Manager.OnExtMasterSwitchStateChanged(false);
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_TRUE(TakeStatusShown());

    // Once the console can apply, the switch goes through and the next refusal is a new
    // attempt.
    m_Controller.m_ready = true;
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_FALSE(m_Device.IsNotReady());
    EXPECT_TRUE(m_Device.IsMasterSwitchOn());
    m_Controller.m_ready = false;
    // No switch-off comes in between here: the switch-on that went through has ended the old
    // attempt by itself.
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_TRUE(TakeStatusShown());
}

TEST_F(TVerdaEventManagerMasterSwitchTest, WithoutTheStatusWindowARefusedSwitchOnLeavesTheNextOneToShowIt)
{
    // With no window to show, the refusal must not count as told. Otherwise the second switch-on,
    // made without a switch-off in between, would stay silent.
    TScreenNavigator::RemoveAllScreens();
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_TRUE(m_Device.IsNotReady());

    TScreenNavigator::AddScreen<TPopupWindow>(MasterStatusScreen, nullptr);
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_TRUE(TakeStatusShown());
}

TEST_F(TVerdaEventManagerMasterSwitchTest, TheImplementFollowsTheSwitchWhileTheConsoleCanApplyOrOnlyWaits)
{
    struct Case
    {
        const char *name;
        bool ready;
        bool deferred;
    };
    for (const Case &c : {Case {"ready", true, false}, Case {"waiting for a request", false, true}}) {
        SCOPED_TRACE(c.name);
        m_Controller.m_ready = c.ready;
        m_Controller.m_deferred = c.deferred;
        // Set beforehand so that the expectation below proves that the switch-on clears the flag,
        // and not merely that it was never set.
        m_Device.SetNotReady(true);
        m_Manager.OnExtMasterSwitchStateChanged(true);
        EXPECT_FALSE(m_Device.IsNotReady());
        EXPECT_TRUE(m_Device.IsMasterSwitchOn());
        EXPECT_FALSE(TakeStatusShown());
        m_Manager.OnExtMasterSwitchStateChanged(false);
        EXPECT_FALSE(m_Device.IsMasterSwitchOn());
    }
}

TEST_F(TVerdaEventManagerMasterSwitchTest, TheSwitchDoesNotReachTheImplementBeforeTheLegalNoticeOrOfAYieldMonitor)
{
    struct Case
    {
        const char *name;
        bool legalAcknowledged;
        bool yieldMonitor;
    };
    const Case cases[] = {
        {"waiting for the legal notice", false, false},
        {"yield monitor", true, true},
        {"yield monitor before the legal notice", false, true},
    };
    // The console is ready in all cases, so only the missing notice or the yield monitor can hold
    // the switch back.
    m_Controller.m_ready = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVerdaEventManager manager(nullptr);
        if (c.legalAcknowledged)
            manager.OnLegalAcknowledged();
        m_Features->m_yieldMonitor = c.yieldMonitor;
        manager.OnExtMasterSwitchStateChanged(true);
        EXPECT_FALSE(m_Device.IsMasterSwitchOn());
        // Put on directly at the device to test the other direction: the blocked switch-off must
        // leave the master on.
        m_Device.SetMasterSwitchOn(true);
        manager.OnExtMasterSwitchStateChanged(false);
        EXPECT_TRUE(m_Device.IsMasterSwitchOn());
        // The device logic outlives the loop's manager, so the next case needs its master off
        // again.
        m_Device.SetMasterSwitchOn(false);
    }
}

TEST_F(TVerdaEventManagerMasterSwitchTest, SetUpConnectsTheConsoleMasterSwitchInput)
{
    // Without the console's system service the input only carries what is emitted here.
    auto *input = new TMasterSwitchViaConsole;
    // The input must be in place before SetUp, which is where the manager connects to it.
    m_Controller.m_masterSwitch = input;
    m_Controller.m_ready = true;
    m_Manager.SetUp();
    emit input->SwitchStatusChanged(true);
    EXPECT_TRUE(m_Device.IsMasterSwitchOn());
    emit input->SwitchStatusChanged(false);
    EXPECT_FALSE(m_Device.IsMasterSwitchOn());
}

// A switch-on that was refused, or taken back by the console, waits for the job. One that the
// operator withdrew, by the switch or at the implement, does not.
TEST_F(TVerdaEventManagerMasterSwitchTest, AJobBroughtBackPutsThroughTheSwitchOnThatWaitedForIt)
{
    struct Case
    {
        const char *name;
        std::function<void()> before;
        bool masterAfter;
    };
    const Case cases[] = {
        {"refused while the job was brought back", [&] { m_Manager.OnExtMasterSwitchStateChanged(true); }, true},
        {"taken back by the section-master step",
         [&] {
             m_Controller.m_ready = true;
             m_Manager.OnExtMasterSwitchStateChanged(true);
             m_Controller.m_ready = false;
             m_Manager.CheckSectionMaster();
             // Proves that the step really took the master back; otherwise the case would pass
             // with a master that had never gone off. Inside a lambda the assertion leaves only
             // the lambda, not the test.
             ASSERT_FALSE(m_Device.IsMasterSwitchOn());
         },
         true},
        {"refused, then switched off",
         [&] {
             m_Manager.OnExtMasterSwitchStateChanged(true);
             m_Manager.OnExtMasterSwitchStateChanged(false);
         },
         false},
        {"put through, then taken back by the job being brought back",
         [&] {
             m_Controller.m_ready = true;
             m_Manager.OnExtMasterSwitchStateChanged(true);
             m_Controller.m_ready = false;
             // The restore announces itself, then switches the master off.
             m_Features->EmitJobLoading();
             // The same call as in the next case, but made after the job-loading signal. That
             // signal alone tells the restore from a switch-off at the implement, so its place
             // before this line matters.
             m_Device.SetMasterSwitchOn(false);
         },
         true},
        {"put through, then switched off at the implement",
         [&] {
             m_Controller.m_ready = true;
             m_Manager.OnExtMasterSwitchStateChanged(true);
             m_Device.SetMasterSwitchOn(false);
         },
         false},
    };
    m_Manager.SetUp();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A switch-off drops whatever the previous case left waiting. It has to come before the
        // case's own steps, which may put a new switch-on in the queue.
        m_Manager.OnExtMasterSwitchStateChanged(false);
        m_Controller.m_ready = false;
        c.before();
        // Removes the window a refusal in the case's steps may have raised, so the last check sees
        // only what the job's return shows.
        TakeStatusShown();

        // The logging coordinator marks the job active from its own thread.
        m_Controller.m_ready = true;
        // The signal comes from another thread, so the manager's part is queued to its own thread.
        // Joining first makes sure the event is posted before the next line delivers it.
        std::thread([&] { m_Controller.SetJobLoadComplete(true); }).join();
        QCoreApplication::sendPostedEvents(&m_Manager);
        EXPECT_EQ(m_Device.IsMasterSwitchOn(), c.masterAfter);
        EXPECT_FALSE(TakeStatusShown());
    }
}

TEST_F(TVerdaEventManagerMasterSwitchTest, ASwitchOnTheConsoleStillCannotApplyStaysRefusedAndWaits)
{
    m_Manager.SetUp();
    m_Manager.OnExtMasterSwitchStateChanged(true);
    EXPECT_TRUE(TakeStatusShown());

    // The operator was told once; the job coming back without the console ready does not
    // tell again, and the switch-on still waits.
    emit m_Controller.JobLoadIsComplete();
    // The signal was emitted in the test's own thread, so the manager has already acted and no
    // posted events need to be sent.
    EXPECT_FALSE(m_Device.IsMasterSwitchOn());
    EXPECT_TRUE(m_Device.IsNotReady());
    EXPECT_FALSE(TakeStatusShown());

    m_Controller.m_ready = true;
    // The failed try above did not use up the waiting switch-on: the same signal puts it through
    // now, without a new switch change.
    emit m_Controller.JobLoadIsComplete();
    EXPECT_TRUE(m_Device.IsMasterSwitchOn());
}

// The state stored by the input reaches the implement only if the master follows the console
// input, and only at the acknowledgement. A switch-off that arrives before it wins over the stored
// state.
TEST_F(TVerdaEventManagerMasterSwitchTest, TheSwitchStateReadAtStartGoesThroughOnceTheLegalNoticeIsAcknowledged)
{
    struct Case
    {
        const char *name;
        bool following;
        bool offBeforeTheNotice;
        bool masterAfter;
    };
    const Case cases[] = {
        {"left on through a power cut", true, false, true},
        {"the master does not follow the console input", false, false, false},
        {"switched off before the notice was acknowledged", true, true, false},
    };
    m_Controller.m_ready = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Device.SetMasterSwitchOn(false);
        // Without the console's system service the input only holds what it is handed;
        // the state it read at start is stored and reported to no one.
        m_Config.SetParam(EParamID(6513), false, false);
        TMasterSwitchViaConsole input;
        // The slot is invoked by name, and directly, so the state is stored before the next line
        // changes the parameter.
        QMetaObject::invokeMethod(&input, "OnSwitchStatusChanged", Qt::DirectConnection, Q_ARG(bool, true));
        m_Config.SetParam(EParamID(6513), c.following, false);
        m_Controller.m_masterSwitch = &input;

        // Declared after the input and so destroyed before it at the end of each round. The
        // fixture's manager was already acknowledged and cannot show the waiting.
        TVerdaEventManager manager(nullptr);
        manager.SetUp();
        // The off comes as a signal, after SetUp has connected the input and before the notice; it
        // must cancel the switch-on read at start.
        if (c.offBeforeTheNotice)
            emit input.SwitchStatusChanged(false);
        EXPECT_FALSE(m_Device.IsMasterSwitchOn());
        manager.OnLegalAcknowledged();
        EXPECT_EQ(m_Device.IsMasterSwitchOn(), c.masterAfter);
        // The input is local to the loop body, so the controller must drop its pointer before the
        // object goes.
        m_Controller.m_masterSwitch = nullptr;
    }
}

// A ready console leaves both values as they were, and a pending request only clears the not-ready
// flag. Otherwise the master goes off, and the flag afterwards depends on the master before the
// step, the implement's own readiness and the controller type.
TEST_F(TVerdaEventManagerMasterSwitchTest, TheSectionMasterStepHoldsTheImplementOffWhileTheConsoleCannotApply)
{
    struct Case
    {
        const char *name;
        bool ready;
        bool deferred;
        int controllerType;
        bool masterOn;
        bool implementReady;
        bool notReadyBefore;
        bool masterAfter;
        bool notReadyAfter;
    };
    // The columns follow the struct: ready, deferred, controller type, master on, implement ready,
    // flag before, then master and flag after. In the third row the master goes from on to off and
    // the flag from false to true; with the implement ready, the fourth row leaves the flag false.
    const Case cases[] = {
        {"ready", true, false, 2, true, false, true, true, true},
        {"waiting for a request", false, true, 2, true, false, true, true, false},
        {"master on", false, false, 2, true, false, false, false, true},
        {"master on, implement ready", false, false, 2, true, true, false, false, false},
        {"master off", false, false, 2, false, false, false, false, false},
        {"seeder controller, master off", false, false, 3, false, false, false, false, true},
    };
    // The implement is no sprayer ready of its own: its master follows the console input.
    m_Config.SetParam(EParamID(6513), true, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Controller.m_ready = c.ready;
        m_Controller.m_deferred = c.deferred;
        m_Config.SetParam(EParamID(6565), c.controllerType, false);
        m_Device.SetActive(c.implementReady);
        m_Device.SetControlInterfacesValid(c.implementReady);
        // The flag is cleared first because the device refuses a switch-on while it is set. The
        // case's own value follows only after the master has its starting state.
        m_Device.SetNotReady(false);
        m_Device.SetMasterSwitchOn(c.masterOn);
        m_Device.SetNotReady(c.notReadyBefore);
        m_Manager.CheckSectionMaster();
        EXPECT_EQ(m_Device.IsMasterSwitchOn(), c.masterAfter);
        EXPECT_EQ(m_Device.IsNotReady(), c.notReadyAfter);
        // Holding the master off in this step is silent; the window is for refused switch changes
        // and requests from the implement.
        EXPECT_FALSE(TakeStatusShown());
    }
}

// The window raised for a refused switch-on comes down once that switch-on has gone
// through, however it got there; one that outlived a switch-off, or that the manager did
// not raise, stays for the operator.
TEST_F(TVerdaEventManagerMasterSwitchTest, TheStatusRaisedForASwitchOnGoesOnceTheSwitchGoesThrough)
{
    struct Case
    {
        const char *name;
        std::function<void()> raise;
        std::function<void()> ready;
        bool staysUp;
    };
    const auto refused = [&] { m_Manager.OnExtMasterSwitchStateChanged(true); };
    // Brings the job back as the logging thread does: the signal is queued to the manager and
    // delivered before the lambda returns.
    const auto jobBack = [&] {
        std::thread([&] { m_Controller.SetJobLoadComplete(true); }).join();
        QCoreApplication::sendPostedEvents(&m_Manager);
    };
    const Case cases[] = {
        {"refused, then the job is brought back", refused, jobBack, false},
        {"refused, then the section-master step finds the console ready", refused,
         [&] { m_Manager.CheckSectionMaster(); }, false},
        {"refused, then switched on again", refused, [&] { m_Manager.OnExtMasterSwitchStateChanged(true); }, false},
        {"asked for by the implement, then the console's switch goes through",
         [&] {
             // With the flag set, the switch-on is refused and kept as a request, and the step
             // that follows opens the window for it.
             m_Device.SetNotReady(true);
             m_Device.SetMasterSwitchOn(true);
             m_Manager.CheckSectionMaster();
         },
         [&] {
             // Clearing the flag lets the switch-on take effect at the device itself. The manager
             // learns of it only in the next step, which then takes the window down.
             m_Device.SetNotReady(false);
             m_Device.SetMasterSwitchOn(true);
             m_Manager.CheckSectionMaster();
         },
         false},
        {"refused, then switched off", [&] { refused(); m_Manager.OnExtMasterSwitchStateChanged(false); },
         [&] { m_Manager.CheckSectionMaster(); }, true},
        {"opened by the operator", [&] { StatusWindow()->ShowWindow(false); },
         [&] { m_Manager.OnExtMasterSwitchStateChanged(true); }, true},
    };
    m_Manager.SetUp();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the attempt of the previous case. Without it a refusal in this round could count as
        // already told, and the window would not open.
        m_Manager.OnExtMasterSwitchStateChanged(false);
        m_Device.SetMasterSwitchOn(false);
        m_Controller.m_ready = false;
        c.raise();
        // Guards the result below: a window that never opened would look the same as one that was
        // taken down.
        ASSERT_TRUE(StatusWindow()->isVisible());
        m_Controller.m_ready = true;
        c.ready();
        EXPECT_EQ(StatusWindow()->isVisible(), c.staysUp);
        // Cases that leave the window up would otherwise hand it to the next round, where it would
        // pass for newly raised.
        StatusWindow()->hide();
    }
}

TEST_F(TVerdaEventManagerMasterSwitchTest, TheSectionMasterStepOpensTheStatusWhenTheImplementAsks)
{
    // A switch-on the implement refuses while the console cannot apply is its request.
    m_Device.SetNotReady(true);
    m_Device.SetMasterSwitchOn(true);
    // Clearing the flag does not withdraw the request made by the refused switch-on, which the
    // next step still finds.
    m_Device.SetNotReady(false);
    m_Manager.CheckSectionMaster();
    EXPECT_FALSE(m_Device.IsMasterSwitchOn());
    EXPECT_FALSE(m_Device.IsNotReady());
    EXPECT_TRUE(TakeStatusShown());
    // The request was used up by the first step, so an unchanged state does not open the window on
    // every pass.
    m_Manager.CheckSectionMaster();
    EXPECT_FALSE(TakeStatusShown());

    // Without the window, and with no device logic at all, nothing goes wrong.
    TScreenNavigator::RemoveAllScreens();
    // Makes a fresh request, so that the step really tries to open the missing window.
    m_Device.SetNotReady(true);
    m_Device.SetMasterSwitchOn(true);
    m_Manager.CheckSectionMaster();
    // From here on the feature manager answers null for the device logic, and both entry points
    // have to cope with that.
    m_Features->m_device = nullptr;
    m_Manager.CheckSectionMaster();
    m_Manager.OnExtMasterSwitchStateChanged(true);
}

namespace {

// A task that the task controller runs for an ISOBUS implement on two booms, switched by
// the controller's own rules: the ISO manager's stack, the delayed stop the full
// controller keeps, and the feature switches.
class TVerdaEventManagerMasterSwitchTaskTest : public TVerdaEventManagerMasterSwitchTest
{
protected:
    // Runs after the base SetUp, which creates the configuration and feature manager used here.
    // The parameters, interfaces and feature switches together let a switch-on start a task.
    void SetUp() override
    {
        TVerdaEventManagerMasterSwitchTest::SetUp();
        m_Config.SetParam(EParamID(6565), 1, false);
        m_Config.SetParam(EParamID(6572), 2, false);
        m_Features->m_interfaces = true;
        m_Controller.m_features = &m_Switches;
        // The controller is the timer's parent and deletes it, so TearDown has nothing to do for
        // it.
        m_Controller.m_delayTaskStopTimer = new QTimer(&m_Controller);
        m_ISO.start();
        // The ISO manager builds its stack in its own thread after start, so the controller
        // receives the pointer only once that stack exists.
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_ISO.GetIsoManager() != nullptr; }));
        m_Controller.m_isoManager = &m_ISO;
    }

    void TearDown() override
    {
        // This fixture's members are destroyed before the controller in the base class, so the
        // controller must let go of both pointers first.
        m_Controller.m_isoManager = nullptr;
        m_Controller.m_features = nullptr;
        m_ISO.Stop();
        // The thread must have ended before m_ISO is destroyed; Stop alone does not wait for that.
        m_ISO.wait();
        TVerdaEventManagerMasterSwitchTest::TearDown();
    }

    bool TaskRuns() const { return m_ISO.GetTaskStatus(); }

    EventFeatures m_Switches;
    TISO_Manager m_ISO;
};

} // namespace

// However the console came to hold the implement's master off while the task ran on, the
// operator's switch-off ends the task as the console's own switch does; once the console
// can apply again the switch stays off and the task is not started again.
TEST_F(TVerdaEventManagerMasterSwitchTaskTest, TheOutsideSwitchOffStopsTheTaskAlsoWhileTheConsoleCannotApply)
{
    struct Lapse
    {
        const char *name;
        std::function<void()> lose;
    };
    // Ways in which the implement can lose its master, or its interfaces, before the operator
    // switches off. The first changes nothing and is the measure for the others: all must end in
    // the same task state.
    const Lapse lapses[] = {
        {"the console can apply", [] {}},
        {"the console cannot apply",
         [&] {
             m_Controller.m_ready = false;
             m_Manager.CheckSectionMaster();
         }},
        {"the job is brought back",
         [&] {
             m_Controller.m_ready = false;
             m_Features->EmitJobLoading();
             m_Device.SetMasterSwitchOn(false);
         }},
        {"the implement's interfaces are lost",
         [&] {
             m_Features->m_interfaces = false;
             m_Controller.m_ready = false;
             m_Manager.CheckSectionMaster();
         }},
        {"the implement's interfaces are lost, its master still on", [&] { m_Features->m_interfaces = false; }},
        {"the console's own switch went off first", [&] { m_Controller.ToggleMasterSwitch(); }},
    };
    // The feature numbers and the delay decide how the task ends: at once, after the countdown, or
    // not at all. At most one of the two stop flags is set, and neither means that the task runs
    // on.
    struct Rules
    {
        const char *name;
        QSet<int> features;
        double delay;
        bool stopsAtOnce;
        bool stopsLater;
    };
    const Rules rules[] = {
        {"no task data", {}, 0.0, true, false},
        {"no task data, a boom delay", {}, 2.0, false, true},
        {"task data, stopped with the master", {61, 104, 105}, 0.0, true, false},
        {"task data, stopped with the master after a boom delay", {61, 104, 105}, 2.0, false, true},
        {"task data, not stopped with the master", {61, 104}, 2.0, false, false},
    };
    m_Manager.SetUp();
    for (const Rules &r : rules) {
        // Each of the five rules is run with each of the six lapses, thirty rounds in all, and the
        // trace names both parts of a failing pair.
        for (const Lapse &l : lapses) {
            SCOPED_TRACE(std::string(r.name) + "; " + l.name);
            m_Switches.m_Enabled = r.features;
            // The longer of the booms' delays holds the stop back.
            m_Config.SetParam(EParamID(6), r.delay / 4, false);
            // With r.delay at 2.0 the two booms get 0.5 and 2.0 seconds; the longer one gives the
            // interval of 2000 milliseconds checked below.
            m_Config.SetParam(EParamID(7), r.delay, false);
            m_Features->m_interfaces = true;
            m_Controller.m_ready = true;
            m_Manager.OnExtMasterSwitchStateChanged(true);
            ASSERT_TRUE(m_Device.IsMasterSwitchOn());
            // The switch-on has started the task. Without this check, a task that never ran would
            // pass as one that was stopped.
            ASSERT_TRUE(TaskRuns());

            l.lose();
            m_Manager.OnExtMasterSwitchStateChanged(false);
            EXPECT_FALSE(m_Device.IsMasterSwitchOn());
            // During a countdown the task still runs, so with a delay of 2.0 this expects true
            // although the stop is already on its way.
            EXPECT_EQ(TaskRuns(), !r.stopsAtOnce);
            EXPECT_EQ(m_Controller.IsCountdownTimerActive(), r.stopsLater);
            if (m_Controller.IsCountdownTimerActive()) {
                EXPECT_EQ(m_Controller.m_delayTaskStopTimer->interval(), 2000);
                // Calls the timeout handler directly, so the test need not wait two seconds for
                // the timer.
                m_Controller.OnDelayTaskStopTimeout();
                EXPECT_FALSE(TaskRuns());
            }

            // The console can apply again: nothing waits to go through.
            m_Features->m_interfaces = true;
            m_Controller.m_ready = true;
            m_Manager.CheckSectionMaster();
            // Both ways by which a waiting switch-on could go through, the step and the job
            // signal, are tried with the console ready. The switch-off must have left nothing for
            // them.
            emit m_Controller.JobLoadIsComplete();
            EXPECT_FALSE(m_Device.IsMasterSwitchOn());
            // Only the rule that does not stop with the master still has its task here; the other
            // four ended it at once or at the timeout.
            EXPECT_EQ(TaskRuns(), !r.stopsAtOnce && !r.stopsLater);

            // Ends what a round may leave behind: a running task, a countdown, a master that is on
            // and an open window would all falsify the next pair.
            m_ISO.StopTask();
            m_Controller.m_delayTaskStopTimer->stop();
            m_Device.SetMasterSwitchOn(false);
            TakeStatusShown();
        }
    }
}

} // namespace verda_event_manager_master_switch_test
