#include "ControllerConsole.h"

#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TIdleSteeringLink.h"
#include "TInformation.h"
#include "TJobInfoScope.h"
#include "TJobInfo.h"
#include "TLocalTime.h"
#include "TNitrovaManager.h"
#include "Task.h"
#include "FeatureNumbers.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>

namespace verda_controller_master_switch_test {

using TC::Task_data::Elements::Client::Device_allocation;
using TC::Task_data::Elements::Client::Task;

namespace {

constexpr int CropSensorFeature = 96;
constexpr int StartTaskFeature = 104;
constexpr int StopTaskFeature = 105;

// An ISO manager that counts the task-data saves requested by name.
class TSaveCountingISOManager : public TISO_Manager
{
    Q_OBJECT

public:
    std::atomic<int> m_saves {0};
    QElapsedTimer m_sinceStop;
    qint64 m_saveDelay = -1;

public slots:
    void SaveTaskData()
    {
        if (m_saves++ == 0 && m_sinceStop.isValid())
            m_saveDelay = m_sinceStop.elapsed();
    }
};

// A steering link that is recording while the test says so.
class TRecordingLink : public TIdleSteeringLink
{
public:
    bool IsRecording() const override { return recording; }
    bool recording = false;
};

} // namespace

// A simulated implement on two booms, with the ISO manager that the test watches in
// place of the controller's own.
class TVerdaControllerMasterSwitch : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(EParamID(6581), true, false); // the console simulates the implement
        m_Config.SetParam(EParamID(6572), 2, false);
        m_Config.SetParam(EParamID(6565), 1, false);
    }

    void TearDown() override
    {
        if (m_Controller && m_OwnISOManager)
            m_Controller->m_isoManager = m_OwnISOManager;
        m_ISOManager.Stop();
        m_ISOManager.wait();
        ControllerConsole::TearDown();
    }

    TVerdaController &BuildSwitching(const std::set<int> &enabled = {})
    {
        std::set<int> available = enabled;
        available.insert(0);
        TVerdaController &controller = Build(available, enabled);
        m_OwnISOManager = controller.m_isoManager;
        if (!m_ISOManager.isRunning())
            m_ISOManager.start();
        EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_ISOManager.GetIsoManager() != nullptr; }));
        controller.m_isoManager = &m_ISOManager;
        return controller;
    }

    TBaseECUDeviceLogic *Device() { return m_Controller->m_featureManager->GetDeviceLogic(); }

    void SetDelays(double first, double second)
    {
        m_Config.SetParam(EParamID(6), first, false);
        m_Config.SetParam(EParamID(7), second, false);
    }

    TSaveCountingISOManager m_ISOManager;
    TISO_Manager *m_OwnISOManager = nullptr;
};

// The longest boom delay holds the stop back; the task stops and is saved only when the
// timer fires, and a second switch-off meanwhile stops at once.
TEST_F(TVerdaControllerMasterSwitch, SwitchingOffStopsTheTaskAfterTheLongestBoomDelay)
{
    SetDelays(2.0, 3.5);
    TVerdaController &controller = BuildSwitching();
    ASSERT_NE(Device(), nullptr);
    controller.ToggleMasterSwitch();
    ASSERT_TRUE(Device()->IsMasterSwitchOn());
    EXPECT_NE(m_ISOManager.GetTaskStatus(), 0) << "an ISOBUS implement starts the task";

    const qint64 before = TLocalTime::getCurrentTime();
    controller.ToggleMasterSwitch();
    const qint64 after = TLocalTime::getCurrentTime();
    EXPECT_FALSE(Device()->IsMasterSwitchOn());
    ASSERT_TRUE(controller.m_delayTaskStopTimer->isActive());
    EXPECT_EQ(controller.m_delayTaskStopTimer->interval(), 3500);
    EXPECT_FALSE(controller.m_delayTaskStopTimer->isSingleShot());
    EXPECT_GE(controller.m_taskStopDeadline, before + 3500);
    EXPECT_LE(controller.m_taskStopDeadline, after + 3500);
    EXPECT_NE(m_ISOManager.GetTaskStatus(), 0) << "the stop is pending";
    EXPECT_GE(controller.GetTaskStopSecondsLeft(), 2u);
    EXPECT_LE(controller.GetTaskStopSecondsLeft(), 3u);

    m_ISOManager.m_sinceStop.start();
    controller.OnDelayTaskStopTimeout();
    EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0);
    EXPECT_FALSE(controller.m_delayTaskStopTimer->isActive());
    EXPECT_EQ(m_ISOManager.m_saves, 0) << "the save follows 1.5 s later";
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_ISOManager.m_saves > 0; }, 20000));
    EXPECT_GE(m_ISOManager.m_saveDelay, 1500);
    QTest::qWait(200);
    EXPECT_EQ(m_ISOManager.m_saves, 1);
}

TEST_F(TVerdaControllerMasterSwitch, WithoutBoomDelaysTheTaskStopsAtOnce)
{
    SetDelays(0.0, 0.0);
    TVerdaController &controller = BuildSwitching();
    controller.ToggleMasterSwitch();
    controller.ToggleMasterSwitch();
    EXPECT_FALSE(controller.m_delayTaskStopTimer->isActive());
    EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_ISOManager.m_saves == 1; }, 20000));
}

TEST_F(TVerdaControllerMasterSwitch, ASecondSwitchOffWhileAStopIsPendingStopsAtOnce)
{
    SetDelays(1.0, 0.0);
    TVerdaController &controller = BuildSwitching();
    controller.ToggleMasterSwitch();
    controller.ToggleMasterSwitch();
    ASSERT_TRUE(controller.m_delayTaskStopTimer->isActive());
    // Switched on again: the pending stop is dropped, the task goes on.
    controller.ToggleMasterSwitch();
    EXPECT_FALSE(controller.m_delayTaskStopTimer->isActive());
    EXPECT_NE(m_ISOManager.GetTaskStatus(), 0);
    controller.ToggleMasterSwitch();
    ASSERT_TRUE(controller.m_delayTaskStopTimer->isActive());
    // The master is off already; the event manager's next switch-off goes through here.
    Device()->SetMasterSwitchOn(true);
    controller.ToggleMasterSwitch();
    EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0);
}

// In task-data mode features 104 and 105 decide; outside it an implement without ISOBUS
// controller and without crop sensor starts no task.
TEST_F(TVerdaControllerMasterSwitch, TheTaskFollowsTheSwitchAsTheFeaturesAllow)
{
    const struct
    {
        const char *name;
        int controllerType;
        std::set<int> enabled;
        bool started;
        bool stopped;
    } cases[] = {
        {"task data, start and stop", 2, {TaskDataParentFeature, TaskDataFeature, StartTaskFeature, StopTaskFeature},
         true, true},
        {"task data, start only", 2, {TaskDataParentFeature, TaskDataFeature, StartTaskFeature}, true, false},
        {"task data, neither", 2, {TaskDataParentFeature, TaskDataFeature}, false, false},
        {"no task data, no ISOBUS", 4, {}, false, true},
        {"no task data, harvester", 17, {}, true, true},
        {"no task data, crop sensor", 4, {CropSensorFeature}, true, true},
    };
    SetDelays(0.0, 0.0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.SetParam(EParamID(6565), c.controllerType, false);
        TVerdaController &controller = BuildSwitching(c.enabled);
        controller.ToggleMasterSwitch();
        EXPECT_TRUE(Device()->IsMasterSwitchOn());
        EXPECT_EQ(m_ISOManager.GetTaskStatus() != 0, c.started);
        if (!c.started)
            m_ISOManager.StartTask();
        controller.ToggleMasterSwitch();
        EXPECT_FALSE(Device()->IsMasterSwitchOn());
        EXPECT_EQ(m_ISOManager.GetTaskStatus() == 0, c.stopped);
        m_ISOManager.StopTask();
        controller.m_isoManager = m_OwnISOManager;
    }
}

TEST_F(TVerdaControllerMasterSwitch, ReleaseSwitchesOffOnlyWhatIsOn)
{
    SetDelays(0.0, 0.0);
    TVerdaController &controller = BuildSwitching();
    controller.ReleaseMasterSwitch();
    EXPECT_FALSE(Device()->IsMasterSwitchOn());
    EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0) << "released while off: nothing started";
    controller.ToggleMasterSwitch();
    controller.ReleaseMasterSwitch();
    EXPECT_FALSE(Device()->IsMasterSwitchOn());

    m_ISOManager.StartTask();
    controller.StopTaskDataRecording();
    EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0);
}

// A boom without section-control interface leaves the switch alone: only the console's
// own recording follows, and the log says so.
TEST_F(TVerdaControllerMasterSwitch, WithoutEveryBoomsInterfaceOnlyTheInternalRecordingFollows)
{
    m_Config.SetParam(EParamID(6572), 7, false); // more booms than the implement has logic for
    TVerdaController &controller = BuildSwitching();
    ASSERT_FALSE(controller.HasAllBoomInterfaces());
    controller.ToggleMasterSwitch();
    EXPECT_FALSE(Device()->IsMasterSwitchOn());
    EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0);
    EXPECT_EQ(LogMessages(QStringLiteral("Internal recording changed")), QStringList {QStringLiteral("Off")});
}

// The switch-off of the outside master switch stops the task by the rules of switching off
// whatever the implement's master shows: on, taken back while the console could not
// apply, or without every boom's interface.
TEST_F(TVerdaControllerMasterSwitch, SwitchingTheMasterOffStopsTheTaskWhateverTheMasterShowed)
{
    const struct
    {
        const char *name;
        int booms;
        bool masterOn;
        double delay;
        bool pending;
    } cases[] = {
        {"master on", 2, true, 0.0, false},
        {"master taken back", 2, false, 0.0, false},
        {"master taken back, a boom delay", 2, false, 1.5, true},
        {"without every boom's interface", 7, true, 0.0, false},
        {"without every boom's interface, master taken back, a boom delay", 7, false, 1.5, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.SetParam(EParamID(6572), c.booms, false);
        for (int boom = 0; boom < c.booms; ++boom)
            m_Config.SetParam(EParamID(6 + boom), boom == c.booms - 1 ? c.delay : 0.0, false);
        TVerdaController &controller = BuildSwitching();
        ASSERT_EQ(controller.HasAllBoomInterfaces(), c.booms == 2);
        m_ISOManager.StartTask();
        Device()->SetMasterSwitchOn(c.masterOn);
        controller.SwitchMasterOff();
        EXPECT_FALSE(Device()->IsMasterSwitchOn());
        EXPECT_EQ(controller.IsCountdownTimerActive(), c.pending);
        EXPECT_EQ(m_ISOManager.GetTaskStatus() != 0, c.pending);
        if (c.pending) {
            EXPECT_EQ(controller.m_delayTaskStopTimer->interval(), 1500);
            controller.OnDelayTaskStopTimeout();
            EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0);
        }
        m_ISOManager.StopTask();
        controller.m_isoManager = m_OwnISOManager;
    }
}

TEST_F(TVerdaControllerMasterSwitch, TheStopCountdownIsZeroOnceDue)
{
    TVerdaController &controller = BuildSwitching();
    controller.m_taskStopDeadline = TLocalTime::getCurrentTime() - 5000;
    EXPECT_EQ(controller.GetTaskStopSecondsLeft(), 0u);
    controller.m_taskStopDeadline = TLocalTime::getCurrentTime() + 10500;
    EXPECT_GE(controller.GetTaskStopSecondsLeft(), 9u);
    EXPECT_LE(controller.GetTaskStopSecondsLeft(), 10u);
}

// The implement's own controller is allocated with its NAME and every bit of it; the crop
// sensor with its pattern and mask.
TEST_F(TVerdaControllerMasterSwitch, TheTaskAllocatesTheImplementsControllerAndTheCropSensor)
{
    const struct
    {
        const char *name;
        int controllerType;
        bool cropSensor;
        QList<QPair<quint64, quint64>> allocations;
    } cases[] = {
        {"seeder ECU", 3, false, {{0xA1B2C3D4E5F60718ULL, ~0ULL}}},
        {"harvester", 17, false, {{0xA1B2C3D4E5F60718ULL, ~0ULL}}},
        {"ISOBUS and crop sensor", 1, true,
         {{0xA1B2C3D4E5F60718ULL, ~0ULL}, {TNitrovaManager::NitrovaISOName, TNitrovaManager::NitrovaISONameMask}}},
        {"partner controller", 4, false, {}},
        {"partner controller and crop sensor", 4, true,
         {{TNitrovaManager::NitrovaISOName, TNitrovaManager::NitrovaISONameMask}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.SetParam(EParamID(6565), c.controllerType, false);
        TVerdaController &controller = BuildSwitching(c.cropSensor ? std::set<int> {CropSensorFeature} : std::set<int> {});
        Device()->SetISOName(0xA1B2C3D4E5F60718ULL);
        const Task task(QStringLiteral("Spraying"));
        m_ISOManager.SelectTask(task);
        controller.AllocateTaskDevices();
        QList<QPair<quint64, quint64>> allocations;
        for (const Device_allocation &allocation : task.device_allocations())
            allocations.append({allocation.master_name().get(), allocation.master_mask().get()});
        EXPECT_EQ(allocations, c.allocations);
        controller.m_isoManager = m_OwnISOManager;
    }
}

// Leaving a job, or a job turning inactive, never leaves the master switch on: the
// switch goes off and the job's task stops.
TEST_F(TVerdaControllerMasterSwitch, LeavingAJobSwitchesTheMasterOff)
{
    const struct
    {
        const char *name;
        std::function<void(TVerdaController &)> leave;
    } cases[] = {
        {"close", [](TVerdaController &controller) { controller.CloseJob(); }},
        {"unload", [](TVerdaController &controller) { controller.UnloadJob(); }},
        {"inactive", [](TVerdaController &controller) { controller.SetJobActiveFlag(false); }},
    };
    SetDelays(0.0, 0.0);
    TJobInfo jobInfo;
    const TJobInfoScope ownJob(&jobInfo);
    TVerdaController &controller = BuildSwitching();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        controller.ToggleMasterSwitch();
        ASSERT_TRUE(Device()->IsMasterSwitchOn());
        ASSERT_NE(m_ISOManager.GetTaskStatus(), 0);
        c.leave(controller);
        EXPECT_FALSE(Device()->IsMasterSwitchOn());
        EXPECT_EQ(m_ISOManager.GetTaskStatus(), 0);
    }
    // Becoming active leaves the switch as it is.
    controller.ToggleMasterSwitch();
    controller.SetJobActiveFlag(true);
    EXPECT_TRUE(Device()->IsMasterSwitchOn());
}

// The file screens name what is being recorded: a curve, overruled by a boundary, in
// turn overruled by the job while the master is on.
TEST_F(TVerdaControllerMasterSwitch, TheActiveRecordingIsTheLastOfCurveBoundaryAndJob)
{
    TVerdaController &controller = BuildSwitching();
    TSteeringAPI *own = controller.m_steeringAPI;
    TRecordingLink steering;
    controller.m_steeringAPI = &steering;
    QString category = QStringLiteral("untouched");
    EXPECT_FALSE(controller.GetActiveRecording(category));
    EXPECT_EQ(category, QStringLiteral("untouched"));

    steering.recording = true;
    EXPECT_TRUE(controller.GetActiveRecording(category));
    EXPECT_EQ(category, TSystemSettings::CurvesFolder);

    controller.ToggleMasterSwitch();
    EXPECT_TRUE(controller.GetActiveRecording(category));
    EXPECT_EQ(category, TSystemSettings::JobsFolder);
    controller.m_steeringAPI = own;
}

// The crop sensor's NAME pattern compares, as every NAME the ISO manager exchanges, with
// the first transmitted byte most significant.
// A change that asks for the active task's data to be saved (the yield monitor's master
// switch, a job loaded with the switch on) gets one save, a moment later, of the ISO
// manager's own.
TEST_F(TVerdaControllerMasterSwitch, AScheduledTaskDataSaveComesOnceAMomentLater)
{
    TVerdaController &controller = BuildSwitching();
    m_ISOManager.m_sinceStop.start();
    controller.ScheduleTaskDataSave();
    EXPECT_EQ(m_ISOManager.m_saves, 0) << "the save waits";
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_ISOManager.m_saves > 0; }, 20000));
    EXPECT_GE(m_ISOManager.m_saveDelay, 1500);
    QTest::qWait(200);
    EXPECT_EQ(m_ISOManager.m_saves, 1);
}

TEST(TNitrovaManagerName, ThePatternCarriesTheMakersCodeUnderTheMask)
{
    EXPECT_EQ(TNitrovaManager::NitrovaISONameMask, 0x0000E0FF00FFFEF0ULL);
    EXPECT_EQ(TNitrovaManager::NitrovaISOName & ~TNitrovaManager::NitrovaISONameMask, 0u);
    // Byte 2 holds the manufacturer code's low three bits, byte 3 the other eight.
    const quint64 code = ((TNitrovaManager::NitrovaISOName >> 32) & 0xFF) << 3
                         | ((TNitrovaManager::NitrovaISOName >> 45) & 0x7);
    EXPECT_EQ(code, 231u);
}

} // namespace verda_controller_master_switch_test

#include "TVerdaControllerMasterSwitchTest.moc"
