#include "ControllerConsole.h"

#include "TAlarm.h"
#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TRegionSettingsProxy.h"
#include "TRemoteViewManager.h"
#include "FeatureNumbers.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace verda_controller_readiness_test {

namespace {

constexpr int DataServiceFeature = 13;
constexpr int VirtualMasterFeature = 79;

// The controller with the checks that the console cannot make in this process answering
// as the test sets them: the setup window belongs to the application object, and the
// interface and calibration checks come with the implement checks of their own.
class TStandInChecksController : public TVerdaController
{
public:
    using TVerdaController::TVerdaController;

    bool IsSectionControlPermitted(int) override { return m_permitted && IsSectionControlAllowed(); }
    // Goes through Asked, as the calibration check does, so that a test can tell a check that was
    // skipped from one that passed.
    bool AreControlInterfacesReady() override { return Asked(m_interfacesReady); }
    bool IsImplementCalibrated() override { return Asked(m_calibrated); }
    // Has a counter of its own, so that m_checkAsks counts the interface and calibration questions
    // alone.
    bool IsFanSpeedSufficient() override
    {
        ++m_fanAsks;
        return m_fansFast;
    }

    bool m_permitted = true;
    bool m_interfacesReady = true;
    bool m_calibrated = true;
    bool m_fansFast = true;
    // Nothing in the class sets the counters back, so a test zeroes them right before the call it
    // measures.
    int m_checkAsks = 0;
    int m_fanAsks = 0;

private:
    bool Asked(bool answer)
    {
        ++m_checkAsks;
        return answer;
    }
};

} // namespace

class TVerdaControllerReadiness : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(EParamID(6581), true, false); // the console simulates the implement
        m_Config.SetParam(EParamID(6572), 1, false);
        // Type 2 is one of the controller types for which the interface and calibration checks are
        // not asked; tests that need them choose another type.
        m_Config.SetParam(EParamID(6565), 2, false);
        m_Config.SetParam(EParamID(13374), true, false); // the master-off alarm is switched on
        // Without reference data the GPS clock is not valid, so by default no job has to be
        // active. Tests that want the job to count call MakeGPSClockValid.
        TGPSInfoProxy().ClearReferenceData();
        TSystemSettingsProxy settings;
        settings.SetActiveImplement(QStringLiteral("Sprayer"));
        settings.SetActiveVehicle(QStringLiteral("Tractor"));
    }

    void TearDown() override
    {
        // These settings are not part of the controller and would carry over into the next test,
        // for instance a job folder that ActivateJob has set.
        TSystemSettingsProxy settings;
        settings.SetActiveVehicle(QString());
        settings.SetActiveJobFolder(QString());
        TGPSInfoProxy().Reset();
        TGPSInfoProxy().ClearReferenceData();
        ControllerConsole::TearDown();
    }

    TStandInChecksController &BuildChecked(const std::set<int> &available = {0}, const std::set<int> &enabled = {})
    {
        // Destroys the old controller before the new one is constructed. With only the reset
        // below, both would exist for a moment, the new one being built while the old one still
        // lives.
        m_Controller.reset();
        auto *controller = new TStandInChecksController(nullptr, Features(available, enabled));
        m_Controller.reset(controller);
        return *controller;
    }

    // Looks the device logic up in the controller built last, so it needs a controller and has to
    // be asked again after the next build.
    TBaseECUDeviceLogic *Device() { return m_Controller->m_featureManager->GetDeviceLogic(); }

    // Gives both a UTC time and date and a reference with a GGA count of one; after this
    // IsGPSTimeValid answers true. It needs no controller, because the state sits behind the
    // proxies.
    static void MakeGPSClockValid()
    {
        TRegionSettingsProxy::SetUTCTimeAndDate(QDateTime::currentDateTimeUtc().time(),
                                                QDateTime::currentDateTimeUtc().date(), true);
        TGPSReferenceData reference;
        reference.GGACount = 1;
        TGPSInfoProxy().SetReferenceData(reference);
    }

    // Sets the two halves of an active job: the folder in the system settings and the flag in the
    // controller. The flag goes with its controller, so this is called again after each build. The
    // folder is only named here, not created.
    void ActivateJob(TVerdaController &controller)
    {
        TSystemSettingsProxy().SetActiveJobFolder(m_Drive.filePath(QStringLiteral("Jobs/Spraying")));
        controller.m_jobActive = true;
    }

    // Reports a machine that moves at speed 3. The alarm tests need this, since a limited report
    // while standing still makes no timer.
    static void Drive()
    {
        TGPSDataEx record;
        record.FixQuality = 4;
        record.Speed = 3.0f;
        record.MovingOverride = true;
        TGPSInfoProxy proxy;
        proxy.SetGPSDataEx(record, true);
        proxy.SetGPSDataEx(record, true);
    }
};

// --- Section-control permission and state queries -------------------------------------

TEST_F(TVerdaControllerReadiness, ExportsJobLoadsAndLineChangesHoldSectionControlBack)
{
    // The data-service and the line-change flags each appear twice, without and with their
    // feature: they hold section control back only when that feature is enabled. The job export
    // and the job load count without any feature.
    const struct
    {
        const char *name;
        std::set<int> features;
        bool jobExportDone;
        bool dataServiceExportDone;
        bool jobLoading;
        bool linesChanging;
        bool allowed;
    } cases[] = {
        {"nothing running", {}, true, true, false, false, true},
        {"job export", {}, false, true, false, false, false},
        {"data-service export, no such service", {}, true, false, false, false, true},
        {"data-service export", {DataServiceFeature}, true, false, false, false, false},
        {"job load", {}, true, true, true, false, false},
        {"lines changing, no controlled traffic", {}, true, true, false, true, true},
        {"lines changing", {ControlledTrafficFeature}, true, true, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> available = c.features;
        available.insert(0);
        // The features are handed over when the controller is built, so each row needs a new one;
        // the flags are then set on it directly.
        TVerdaController &controller = Build(available, c.features);
        controller.m_jobExportDone = c.jobExportDone;
        controller.m_cropvaneExportDone = c.dataServiceExportDone;
        controller.m_jobLoadInProgress = c.jobLoading;
        controller.m_controlledTrafficLinesChanging = c.linesChanging;
        EXPECT_EQ(controller.IsSectionControlAllowed(), c.allowed);
        // AreExportsDone looks at the two exports alone. In the job load row section control is
        // held back, yet the exports count as done.
        EXPECT_EQ(controller.AreExportsDone(), c.jobExportDone && (c.dataServiceExportDone || c.features.empty()
                                                                  || !c.features.count(DataServiceFeature)));
    }
}

// The permission asks the application's setup manager; a process without one never
// permits section control.
TEST_F(TVerdaControllerReadiness, WithoutTheSetupManagerSectionControlIsNotPermitted)
{
    TVerdaController &controller = Build({0});
    // Asserted first, so that the refusal below cannot come from an export, a job load or a line
    // change.
    ASSERT_TRUE(controller.IsSectionControlAllowed());
    EXPECT_FALSE(controller.IsSectionControlPermitted(0));
}

// One controller serves the whole test: each query reads its parameter at the time of the call, so
// a new value counts without a rebuild.
TEST_F(TVerdaControllerReadiness, SmallQueriesFollowTheirParameters)
{
    TVerdaController &controller = Build({0});
    // The count is not held at zero: no modules with the fan parameter at 1 give -3, and a caller
    // has to expect a negative number.
    const struct
    {
        int modules;
        int fans;
        int drives;
    } drives[] = {{2, 3, 3}, {3, 0, 8}, {0, 1, -3}};
    for (const auto &d : drives) {
        m_Config.SetParam(EParamID(9183), d.fans, false);
        EXPECT_EQ(controller.GetAvailableDriveCount(d.modules), d.drives);
    }
    // A channel type alone is not enough. With 6816 at 8 the answer stays false until 9182 goes
    // from 0 to 1; the seeder test below uses the same pair for its NH3 channel.
    m_Config.SetParam(EParamID(6816), 8, false);
    m_Config.SetParam(EParamID(9182), 0, false);
    EXPECT_FALSE(controller.HasRateChannelOfType());
    m_Config.SetParam(EParamID(9182), 1, false);
    EXPECT_TRUE(controller.HasRateChannelOfType());

    m_Config.SetParam(EParamID(12852), 61, false);
    // The stored 61 comes back as 64, so the query adjusts the width instead of passing it
    // through.
    EXPECT_EQ(controller.GetViewWidth(0), 64);

    // The spy listens before both calls, and the two together give one signal.
    QSignalSpy fieldLoaded(&controller, &TVerdaController::FieldLoaded);
    controller.SetFieldLoaded(false);
    EXPECT_FALSE(controller.IsFieldLoaded());
    controller.SetFieldLoaded(true);
    EXPECT_TRUE(controller.IsFieldLoaded());
    EXPECT_EQ(fieldLoaded.count(), 1);

    EXPECT_TRUE(controller.HasAllBoomInterfaces());
    m_Config.SetParam(EParamID(6572), 7, false);
    EXPECT_FALSE(controller.HasAllBoomInterfaces());
}

// A seeder's master switch may come from the screen (source 0) or a source it shares with
// the screen (6); other implements use the screen unless the switch input is set.
TEST_F(TVerdaControllerReadiness, TheScreenMasterSwitchFollowsTheSeedersSource)
{
    // For implement type 4, the seeder, input 1 of kind 1 takes the switch away from the screen
    // even with source 0, while kind 2 leaves it there. The type 0 row with source 3 and the same
    // input still says yes, because those parameters do not count for other implements.
    const struct
    {
        int implementType;
        int source;
        int input;
        int inputKind;
        bool switchInput;
        bool relaxed;
        bool strict;
    } cases[] = {
        {4, 0, 0, 0, false, true, true},   {4, 6, 0, 0, false, true, false}, {4, 3, 0, 0, false, false, false},
        {4, 0, 1, 1, false, false, false}, {4, 0, 1, 2, false, true, true},  {0, 3, 1, 1, false, true, true},
        {0, 0, 0, 0, true, false, false},
    };
    TVerdaController &controller = Build({0});
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.implementType << " " << c.source << " " << c.input << " " << c.inputKind);
        m_Config.SetParam(EParamID(6564), c.implementType, false);
        m_Config.SetParam(EParamID(12151), c.source, false);
        m_Config.SetParam(EParamID(12153), c.input, false);
        m_Config.SetParam(EParamID(12154), c.inputKind, false);
        m_Config.SetParam(EParamID(6513), c.switchInput, false);
        // The argument asks for strictness: false also accepts the shared source 6, true accepts
        // only a switch that belongs to the screen alone.
        EXPECT_EQ(controller.IsScreenMasterSwitch(false), c.relaxed);
        EXPECT_EQ(controller.IsScreenMasterSwitch(true), c.strict);
    }
}

// --- Readiness to apply ---------------------------------------------------------------

// Before the GPS clock is valid the job cannot be judged: the profiles, the permission
// and the on-road state decide.
TEST_F(TVerdaControllerReadiness, WithoutAValidClockTheBaseConditionsDecide)
{
    // Each row after the first spoils one condition. An empty profile name and the name Default
    // count alike: neither is a profile of the user's own.
    const struct
    {
        const char *name;
        QString implement;
        QString vehicle;
        bool permitted;
        bool ready;
    } cases[] = {
        {"own profiles", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), true, true},
        {"default implement", QStringLiteral("Default"), QStringLiteral("Tractor"), true, false},
        {"no implement", QString(), QStringLiteral("Tractor"), true, false},
        {"default vehicle", QStringLiteral("Sprayer"), QStringLiteral("Default"), true, false},
        {"no vehicle", QStringLiteral("Sprayer"), QString(), true, false},
        {"not permitted", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), false, false},
    };
    TStandInChecksController &controller = BuildChecked();
    // The first row depends on this: with a valid clock it would need an active job, and none is
    // active here.
    ASSERT_FALSE(controller.IsGPSTimeValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSystemSettingsProxy settings;
        settings.SetActiveImplement(c.implement);
        settings.SetActiveVehicle(c.vehicle);
        controller.m_permitted = c.permitted;
        // Starts as true, so the check below proves that the call writes false itself, both when
        // ready and when not.
        bool requestPending = true;
        EXPECT_EQ(controller.IsReadyToApply(&requestPending), c.ready);
        EXPECT_FALSE(requestPending);
    }
}

// A sprayer on the road must not spray: while a remote-view client has switched the
// console to on-road mode (with its feature) section control is not ready, whatever
// else is, and neither may a task start; off the road again it is.
TEST_F(TVerdaControllerReadiness, OnTheRoadNothingIsReadyToApply)
{
    // It is enough that the feature is available; these rows do not enable it.
    constexpr int OnRoadFeature = 75;
    MakeGPSClockValid();
    const struct
    {
        const char *name;
        std::set<int> available;
        bool onRoad;
        bool ready;
    } cases[] = {
        {"off the road", {0, OnRoadFeature}, false, true},
        {"on the road", {0, OnRoadFeature}, true, false},
        {"on the road without the feature", {0}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStandInChecksController &controller = BuildChecked(c.available);
        ActivateJob(controller);
        // Lives on the stack for one round and shares the controller's features, while the
        // controller holds only a bare pointer to it.
        TRemoteViewManager remoteView(nullptr, nullptr, controller.m_features);
        controller.m_remoteViewManager = &remoteView;
        remoteView.SetOnRoad(c.onRoad);
        // True for the second row alone: in the third the client has switched to the road, but
        // without the feature the controller does not follow.
        EXPECT_EQ(controller.IsOnRoadMode(), c.onRoad && !c.ready);
        bool requestPending = true;
        EXPECT_EQ(controller.IsReadyToApply(&requestPending), c.ready);
        EXPECT_FALSE(requestPending);
        EXPECT_EQ(controller.IsReadyToStartTask(), c.ready);
        // The same controller recovers at once, so the on-road state is read at each call and not
        // kept.
        remoteView.SetOnRoad(false);
        EXPECT_TRUE(controller.IsReadyToApply(nullptr)) << "back off the road";
        // Cleared before remoteView goes out of scope, because the controller lives on until the
        // next build and would keep a pointer to a destroyed object.
        controller.m_remoteViewManager = nullptr;
    }
}

// With a valid clock a job must be active; in task-data mode without the start by the
// master switch its task must run too.
TEST_F(TVerdaControllerReadiness, WithAValidClockTheJobAndItsTaskDecide)
{
    MakeGPSClockValid();
    TStandInChecksController &controller = BuildChecked();
    ASSERT_TRUE(controller.IsGPSTimeValid());
    EXPECT_FALSE(controller.IsReadyToApply(nullptr));
    EXPECT_FALSE(controller.IsReadyToStartTask());
    ActivateJob(controller);
    EXPECT_TRUE(controller.IsReadyToApply(nullptr));
    EXPECT_TRUE(controller.IsReadyToStartTask());

    // This build destroys the first controller; the reference named controller must not be used
    // from here on.
    TStandInChecksController &taskData =
        BuildChecked({0, TaskDataParentFeature, TaskDataFeature}, {TaskDataParentFeature, TaskDataFeature});
    ActivateJob(taskData);
    // Makes sure that the refusal below is owed to the task, since the job itself has just been
    // activated.
    ASSERT_FALSE(taskData.IsTaskActive());
    EXPECT_FALSE(taskData.IsReadyToApply(nullptr)) << "the job's task does not run";
}

// The controllers the console drives itself are asked for their interfaces and
// calibration; an ISOBUS controller answers for itself.
TEST_F(TVerdaControllerReadiness, TheControllerTypeDecidesWhichChecksAreMade)
{
    const struct
    {
        int controllerType;
        bool checked;
    } cases[] = {{0, true}, {3, true}, {4, true}, {13, true}, {17, true}, {1, false}, {2, false}, {14, false}};
    // The clock stays invalid in this test, so no job is needed and the checks alone decide.
    TStandInChecksController &controller = BuildChecked();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.controllerType);
        m_Config.SetParam(EParamID(6565), c.controllerType, false);
        controller.m_checkAsks = 0;
        // Interfaces ready but implement not calibrated: a checked type must put both questions
        // and then refuse, an unchecked type puts none.
        controller.m_calibrated = false;
        const bool ready = controller.IsReadyToApply(nullptr);
        EXPECT_EQ(controller.m_checkAsks, c.checked ? 2 : 0) << "both checks are asked";
        if (c.checked) {
            EXPECT_FALSE(ready);
        }
        controller.m_calibrated = true;
        // Type 1 is left out because its answer also depends on the feature manager; the lines
        // after the loop compare the two.
        if (c.controllerType != 1) {
            EXPECT_TRUE(controller.IsReadyToApply(nullptr));
        }
    }
    m_Config.SetParam(EParamID(6565), 1, false);
    EXPECT_EQ(controller.IsReadyToApply(nullptr), controller.m_featureManager->IsControllerReady());
    controller.m_featureManager->SetControlInterfaceValidity(false, TFeatureManager::SectionControlValidity);
    EXPECT_FALSE(controller.IsReadyToApply(nullptr));
}

// A seeder whose master is off must have its fans turning and, with an NH3 channel, the
// NH3 notice confirmed; once it applies neither is asked.
TEST_F(TVerdaControllerReadiness, ASeederWithTheMasterOffNeedsItsFansAndTheNH3Notice)
{
    // Controller type 3 with implement type 4 makes a seeder that the console drives itself.
    m_Config.SetParam(EParamID(6565), 3, false);
    m_Config.SetParam(EParamID(6564), 4, false);
    TStandInChecksController &controller = BuildChecked();
    ASSERT_NE(Device(), nullptr);
    ASSERT_FALSE(Device()->IsMasterSwitchOn());
    controller.m_fansFast = false;
    EXPECT_FALSE(controller.IsReadyToApply(nullptr));
    controller.m_fansFast = true;
    m_Config.SetParam(EParamID(9182), 1, false);
    m_Config.SetParam(EParamID(6816), 8, false);
    EXPECT_FALSE(controller.IsReadyToApply(nullptr)) << "the NH3 notice is not confirmed";
    // This call counts as the confirmation of the NH3 notice: nothing else changes between the
    // refusal above and the yes below.
    controller.SetPending();
    EXPECT_TRUE(controller.IsReadyToApply(nullptr));

    controller.m_fansFast = false;
    Device()->SetMasterSwitchOn(true);
    // Zeroed after the master is switched on, so that only questions put by IsReadyToApply are
    // counted. The fans are slow again here, and the answer is still yes.
    controller.m_fanAsks = 0;
    EXPECT_TRUE(controller.IsReadyToApply(nullptr));
    EXPECT_EQ(controller.m_fanAsks, 0);
}

// The out parameter tells a caller whether a pending request is all that stands in the way. It is
// true only while every other condition holds.
TEST_F(TVerdaControllerReadiness, APendingRequestIsTheOneThingMissing)
{
    TStandInChecksController &controller = BuildChecked();
    Device()->SetRequestPending(true);
    bool requestPending = false;
    EXPECT_FALSE(controller.IsReadyToApply(&requestPending));
    EXPECT_TRUE(requestPending);
    // The request is still pending, but a second condition now fails, so the flag, left true by
    // the call before, must be written back to false.
    controller.m_permitted = false;
    EXPECT_FALSE(controller.IsReadyToApply(&requestPending));
    EXPECT_FALSE(requestPending) << "not ready anyway";
}

// The setting is switched on for the first controller and stays on for the second, so the feature
// makes the difference there; the last step takes the setting away again.
TEST_F(TVerdaControllerReadiness, TheVirtualMasterSwitchNeedsItsFeatureAndSetting)
{
    TVerdaController &without = Build({0});
    m_Config.SetParam(EParamID(6586), true, false);
    EXPECT_FALSE(without.IsVirtualMasterSwitchEnabled());
    TVerdaController &with = Build({0, VirtualMasterFeature});
    EXPECT_TRUE(with.IsVirtualMasterSwitchEnabled());
    m_Config.SetParam(EParamID(6586), false, false);
    EXPECT_FALSE(with.IsVirtualMasterSwitchEnabled());
}

// --- The delayed master-off alarm -------------------------------------------------------

// The alarm comes a minute after the first limited report; a second report while waiting
// does not start the minute again, and a report that nothing is limited clears it all.
TEST_F(TVerdaControllerReadiness, TheMasterOffAlarmWaitsAMinuteFromTheFirstReport)
{
    // Together with feature 79 this switches on the virtual master switch; SetUp has already
    // switched on the alarm itself.
    m_Config.SetParam(EParamID(6586), true, false);
    TStandInChecksController &controller = BuildChecked({0, VirtualMasterFeature});
    ASSERT_NE(controller.m_masterOffAlarm, nullptr);
    controller.OnManualSectionStateLimited(true);
    EXPECT_EQ(controller.m_masterOffAlarmTimer, nullptr) << "standing still";
    Drive();
    controller.OnManualSectionStateLimited(true);
    // Kept to show that the second report goes on with this timer and does not make another.
    QTimer *timer = controller.m_masterOffAlarmTimer;
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_FALSE(timer->isSingleShot());
    const int first = timer->remainingTime();
    // Lets some time pass, so that a minute started afresh would show as more time left than in
    // the first reading.
    QTest::qWait(30);
    controller.OnManualSectionStateLimited(true);
    EXPECT_EQ(controller.m_masterOffAlarmTimer, timer);
    EXPECT_LE(timer->remainingTime(), first);
    EXPECT_FALSE(controller.m_masterOffAlarm->IsAlarmTriggered());

    // Calls the slot by name instead of waiting a minute. Caller and controller share a thread, so
    // the slot has finished when this returns; a renamed slot makes the assertion fail.
    ASSERT_TRUE(QMetaObject::invokeMethod(&controller, "OnDelayedMasterOffAlarmTimerTimeout"));
    EXPECT_TRUE(controller.m_masterOffAlarm->IsAlarmTriggered());
    EXPECT_TRUE(timer->isActive()) << "the reminder goes on";

    controller.OnManualSectionStateLimited(false);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(controller.m_masterOffAlarm->IsAlarmTriggered());
}

// The alarm is raised here by calling the timeout directly, so no timer exists until the first
// limited report.
TEST_F(TVerdaControllerReadiness, ARaisedAlarmIsNotArmedAgainAndTheTextFollowsTheSwitchType)
{
    m_Config.SetParam(EParamID(6586), true, false);
    TStandInChecksController &controller = BuildChecked({0, VirtualMasterFeature});
    Drive();
    for (int switchType : {0, 1, 2}) {
        SCOPED_TRACE(switchType);
        // The switch type is read at the timeout: the same alarm, raised already after the first
        // round, shows the new text in the next.
        m_Config.SetParam(EParamID(6506), switchType, false);
        ASSERT_TRUE(QMetaObject::invokeMethod(&controller, "OnDelayedMasterOffAlarmTimerTimeout"));
        EXPECT_EQ(controller.m_masterOffAlarm->GetAlarmDisplayString(),
                  switchType == 0 ? QStringLiteral("Master Switch is OFF")
                                  : QStringLiteral("Master Switch or Section Switches are OFF"));
    }
    ASSERT_TRUE(controller.m_masterOffAlarm->IsAlarmTriggered());
    controller.OnManualSectionStateLimited(true);
    // The report creates the timer but does not start it, because the alarm it would raise is
    // already up.
    ASSERT_NE(controller.m_masterOffAlarmTimer, nullptr);
    EXPECT_FALSE(controller.m_masterOffAlarmTimer->isActive());

    // Not ready: nothing is armed and the raised alarm is cleared.
    controller.m_permitted = false;
    // The report still says limited, so it is the missing readiness that clears the alarm.
    controller.OnManualSectionStateLimited(true);
    EXPECT_FALSE(controller.m_masterOffAlarm->IsAlarmTriggered());
}

} // namespace verda_controller_readiness_test
