/*
 * Checks the order in which the controller starts, stops and waits for its threads, and what
 * start-up and shut-down leave behind. Some threads are swapped for recording subclasses that note
 * a request in the shared list Calls and then pass it on, so the real threads still run.
 * BuildUnstarted makes the swap before Start, since a running thread can't be replaced. Threads
 * that are not swapped are judged by their running state and priority. The shut-down test lets the
 * controller start by itself and reads the user log instead.
 */
#include "ControllerConsole.h"

#include "FakeV4l2Device.h"
#include "TASCCoordinator.h"
#include "TCameraManager.h"
#include "TControlledTrafficManager.h"
#include "TDataLoader.h"
#include "TGPSCoordinator.h"
#include "TGuidanceCoordinator.h"
#include "TJobCoordinator.h"
#include "TLoggingCoordinator.h"
#include "TMMIManager.h"
#include "TSceneCoordinator.h"
#include "TWatchdogCoordinator.h"
#include "TSpeedManager.h"
#include "TWorkerThread.h"
#include "TWorldModel.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QStringList>

namespace {

// What the threads were asked, in order.
QStringList Calls;

// A controller thread that records its start with the priority, its stop and its wait.
template <typename Thread>
class TRecordingThread : public Thread
{
public:
    // The name is kept for the records; the other arguments go on to the base constructor, so one
    // template serves the scene coordinator with its five arguments and the threads built with
    // none.
    template <typename... Arguments>
    explicit TRecordingThread(const char *name, Arguments... arguments)
        : Thread(arguments...), m_name(QLatin1String(name))
    {
    }

    // The note is made in the calling thread before the base call, so Calls shows the order of the
    // requests, not the order in which the threads get to run. The priority is written as its
    // number: LowPriority is 2, NormalPriority 3 and HighPriority 4.
    void start(QThread::Priority priority) override
    {
        Calls.append(QStringLiteral("start %1 %2").arg(m_name).arg(int(priority)));
        Thread::start(priority);
    }
    void Stop() override
    {
        Calls.append(QStringLiteral("stop ") + m_name);
        Thread::Stop();
    }
    bool wait() override
    {
        Calls.append(QStringLiteral("wait ") + m_name);
        return Thread::wait();
    }

private:
    const QString m_name;
};

// Takes the pointer by reference so that the controller's own field ends up on the probe. The old
// object must not be running, as Qt aborts the program when a running QThread is destroyed. Its
// signal connections go with it and are not made again here.
template <typename T, typename Probe>
void Replace(T *&member, Probe *probe)
{
    delete member;
    member = probe;
}

} // namespace

// The controller is built with a start-up failure, so that the test starts it itself
// once its threads are replaced by recording ones.
class TVerdaControllerThreads : public ControllerConsole
{
protected:
    TVerdaController &BuildUnstarted(const std::set<int> &available, const std::set<int> &enabled = {})
    {
        // The list is shared by the tests, so the records of an earlier one must go first.
        Calls.clear();
        TVerdaController &controller = Build(available, enabled, 4);
        EXPECT_TRUE(LogMessages(QStringLiteral("TVerdaController::Start")).isEmpty());
        controller.m_startupFailed = false;
        for (TSceneCoordinator *&scene : controller.m_sceneCoordinators)
            Replace(scene, new TRecordingThread<TSceneCoordinator>("scene", QStringLiteral("SceneCoordinator"), 0,
                                                                  false, nullptr, nullptr));
        Replace(controller.m_loggingCoordinator, new TRecordingThread<TLoggingCoordinator>("logging"));
        // Only an existing coordinator is swapped: a new one in an empty field would add a thread
        // that the chosen features did not give the controller.
        if (controller.m_gpsCoordinator)
            Replace(controller.m_gpsCoordinator, new TRecordingThread<TGPSCoordinator>("gps"));
        if (controller.m_ascCoordinator)
            Replace(controller.m_ascCoordinator, new TRecordingThread<TASCCoordinator>("asc"));
        Replace(controller.m_controlledTrafficManager, new TRecordingThread<TControlledTrafficManager>("traffic"));
        return controller;
    }
};

TEST_F(TVerdaControllerThreads, StartRunsTheThreadsInTheirOrderAndPriorities)
{
    TVerdaController &controller = BuildUnstarted({0, 44}, {18});
    controller.Start();
    EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::Start")), QStringList({"Starting"}));
    EXPECT_EQ(Calls, QStringList({"start scene 2", "start logging 2", "start gps 4", "start asc 3",
                                  "start traffic 3"}));
    // QThread reports a priority only while the thread runs, so these are read before StopThreads.
    EXPECT_EQ(controller.m_watchdogCoordinator->priority(), QThread::LowPriority);
    EXPECT_EQ(controller.m_jobCoordinator->priority(), QThread::LowPriority);
    EXPECT_EQ(controller.m_guidanceCoordinator->priority(), QThread::NormalPriority);
    EXPECT_EQ(controller.m_dataLoader->priority(), QThread::LowPriority);
    EXPECT_TRUE(controller.m_mmiManager->IsStarted());
    // Linux keeps 15 characters of a thread name, so "GuidanceCoordinator" is looked up as
    // "GuidanceCoordin". A name may appear a little after start returns, hence the polling.
    for (const char *name : {"WatchdogCoordinator", "JobCoordinator", "GuidanceCoordinator", "DataLoader",
                             "GPSCoordinator"})
        EXPECT_TRUE(TestSupport::WaitUntil([name] {
            return TestSupport::RunningThreadNames().contains(QString::fromLatin1(name).left(15));
        }, 2000)) << name << ": " << TestSupport::RunningThreadNames().join(' ').toStdString();
    controller.StopThreads();
}

TEST_F(TVerdaControllerThreads, WithoutTheCoreFeatureNoCoordinatorStarts)
{
    // Feature 0 is what is missing compared with the test above. Calls covers only the swapped
    // threads, so the job coordinator is asked directly.
    TVerdaController &controller = BuildUnstarted({44}, {18});
    controller.Start();
    EXPECT_TRUE(Calls.isEmpty());
    EXPECT_FALSE(controller.m_jobCoordinator->isRunning());
    EXPECT_TRUE(controller.m_mmiManager->IsStarted());
    controller.StopThreads();
}

// Asking all threads before the first wait lets them wind down side by side; a wait after each
// stop would add their times up.
TEST_F(TVerdaControllerThreads, EveryThreadIsAskedToStopBeforeTheFirstWait)
{
    TVerdaController &controller = BuildUnstarted({0}, {18});
    controller.Start();
    // Drops the start records, so that the list below holds stops and waits alone.
    Calls.clear();
    controller.StopThreads();
    EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::StopThreads")), QStringList({"Stopping"}));
    EXPECT_EQ(Calls, QStringList({"stop scene", "stop logging", "stop gps", "stop asc", "stop traffic", "wait scene",
                                  "wait logging", "wait gps", "wait asc", "wait traffic"}));
    for (QThread *thread : {static_cast<QThread *>(controller.m_watchdogCoordinator),
                            static_cast<QThread *>(controller.m_jobCoordinator),
                            static_cast<QThread *>(controller.m_guidanceCoordinator),
                            static_cast<QThread *>(controller.m_dataLoader)})
        EXPECT_FALSE(thread->isRunning());
    EXPECT_FALSE(controller.m_workerThread->isRunning());
}

TEST_F(TVerdaControllerThreads, ShutDownSavesOnceAndStopsEverything)
{
    TVerdaController &controller = Build({0, 28}, {61});
    ASSERT_FALSE(controller.HasStartupFailure());
    controller.ShutDown(false);
    QStringList lifeCycle;
    // Threads log as well, at times of their own, so only the controller's entries are compared.
    for (const SUserLogEntry &entry : m_Log.GetEntries()) {
        if (entry.source.startsWith(QLatin1String("TVerdaController::")))
            lifeCycle.append(entry.source + QLatin1Char(' ') + entry.message);
    }
    EXPECT_EQ(lifeCycle, QStringList({"TVerdaController::Initialize Initialised", "TVerdaController::Start Starting",
                                      "TVerdaController::ShutDown Shutting Down", "TVerdaController::ShutDown Data Saved",
                                      "TVerdaController::StopThreads Stopping"}));
    EXPECT_FALSE(controller.m_gpsCoordinator->isRunning());
    EXPECT_FALSE(controller.m_speedManager->IsRunning());
    EXPECT_TRUE(WorldModel.IsPPDLoadCancelled());

    // The second call must leave the log as it is: another save or stop would add an entry.
    const int entries = m_Log.GetEntries().size();
    controller.ShutDown(false);
    EXPECT_EQ(m_Log.GetEntries().size(), entries);
}

TEST_F(TVerdaControllerThreads, StartFindsTheCaptureCameraAndNumbersItsInputs)
{
    FakeV4l2Device device;
    // The device node has to exist before Start, as an empty file under the test's system root.
    ASSERT_TRUE(TestSupport::WriteFile(qEnvironmentVariable("AGTERM_SYSROOT") + QStringLiteral("/dev/video0"),
                                       QByteArray()));
    TVerdaController &controller = BuildUnstarted({26}, {26});
    ASSERT_NE(controller.m_cameraManager, nullptr);
    // The spy is attached before Start so that no early signal is missed. One signal is expected
    // for each of the two inputs, numbered 0 and 1 like the endings of the two settings files.
    QSignalSpy plugged(controller.m_cameraManager, &TCameraManager::CameraPlugged);
    controller.Start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return plugged.count() == 2; }));
    EXPECT_EQ(plugged.at(0).at(0).toUInt(), 0u);
    EXPECT_EQ(plugged.at(1).at(0).toUInt(), 1u);
    for (const char *file : {"/Cameras/100_0.ini", "/Cameras/100_1.ini"})
        EXPECT_TRUE(QFileInfo::exists(m_Drive.path() + QLatin1String(file))) << file;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return device.IsOpen(); }));

    controller.StopThreads();
    EXPECT_FALSE(controller.m_cameraManager->HasCameraInterface());
    EXPECT_FALSE(device.IsOpen()) << "stopping closes the camera";
}
