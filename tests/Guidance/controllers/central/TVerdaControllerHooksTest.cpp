/*
 * Drives a real TVerdaController through the ControllerConsole fixture and checks what its entry
 * points leave behind: the prescription thread and its signal wiring, map overlays, day and night
 * mode, light bar width, console clock and line set names. The tests act on state shared beyond
 * one controller, such as Settings, JobInfoPtr, the TLocalTime offset and the registered screens,
 * so what they change there is put back at the end of the test or in TearDown. JobInfoPtr is read
 * and written under its own lock. In the thread tests the first ConnectVRCThread makes the thread,
 * so signals are hooked to it only after that call.
 */
#include "ControllerConsole.h"

#include "CoordinatorMessage.h"
#include "SignalRecord.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TFeatureManager.h"
#include "TGuidanceCoordinator.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLocalTime.h"
#include "TMapViewSettings.h"
#include "TQueue.h"
#include "TColorSettingsProxy.h"
#include "TSettings.h"
#include "TScreenNavigator.h"
#include "TVRCThread.h"
#include "TVRCWizard.h"
#include "TViewManager.h"
#include "TestSupport.h"

#include <QReadLocker>
#include <QSignalSpy>
#include <QWriteLocker>

#include <cmath>

namespace verda_controller_hooks_test {

namespace {

constexpr EFeature PrescriptionFeature = EFeature(11);
constexpr EFeature TaskDataFeature = EFeature(61);

class TVerdaControllerHooks : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The global pointer is saved before it is aimed at the fixture's own settings. TearDown
        // restores it after the base teardown, so code run there still finds m_Settings, and the
        // global does not point into a destroyed fixture.
        m_PreviousSettings = Settings;
        Settings = &m_Settings;
    }

    void TearDown() override
    {
        // Tests that call SetUserTime or SetUserDate shift the console clock; without this reset
        // the shift would carry over into the next test.
        TLocalTime::SetOffset(0);
        ControllerConsole::TearDown();
        Settings = m_PreviousSettings;
    }

    // A console on which prescription maps become usable only after its start, so that
    // the controller's hooks make the thread.
    TVerdaController &BuildWithLatePrescriptions()
    {
        TVerdaController &controller = Build({PrescriptionFeature, TaskDataFeature});
        // The tests rely on the thread being absent here, since they check what the first
        // ConnectVRCThread makes. It is an EXPECT because GoogleTest's ASSERT macros cannot be
        // used in a function that returns a value.
        EXPECT_EQ(controller.GetFeatureManager()->GetVRCThread(), nullptr);
        m_Features->SetEnabled(PrescriptionFeature, true);
        m_Features->SetEnabled(TaskDataFeature, true);
        return controller;
    }

    TSettings m_Settings;
    TSettings *m_PreviousSettings = nullptr;
};

} // namespace

// With no thread, ConnectVRCThread(false) does not emit the unload signal, although it does so on
// each call once a thread can be made. All three calls must also leave the thread unmade.
TEST_F(TVerdaControllerHooks, WithoutPrescriptionMapsOnlyTheChannelResetRuns)
{
    TVerdaController &controller = Build({});
    QSignalSpy unloaded(&controller, &TVerdaController::UnLoadAllVRCChannels);
    controller.ConnectVRCThread(true);
    controller.ConnectVRCThread(false);
    controller.AssignFilesToVRC();
    EXPECT_EQ(controller.GetFeatureManager()->GetVRCThread(), nullptr);
    EXPECT_EQ(unloaded.count(), 0);
}

TEST_F(TVerdaControllerHooks, TheFirstConnectMakesAndWiresTheThreadOnce)
{
    TVerdaController &controller = BuildWithLatePrescriptions();
    QSignalSpy unloaded(&controller, &TVerdaController::UnLoadAllVRCChannels);
    controller.ConnectVRCThread(false);
    TVRCThread *thread = controller.GetFeatureManager()->GetVRCThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(unloaded.count(), 1);
    // Making the thread happens once, but the unload signal belongs to each call with false: the
    // pointer stays the same while the count goes from 1 to 2.
    controller.ConnectVRCThread(false);
    EXPECT_EQ(controller.GetFeatureManager()->GetVRCThread(), thread);
    EXPECT_EQ(unloaded.count(), 2);
    // One connection to the ready slot: a second disconnect finds none.
    EXPECT_TRUE(QObject::disconnect(thread, &TVRCThread::VRCThreadConnected, &controller,
                                    &TVerdaController::onVRCThreadConnected));
    EXPECT_FALSE(QObject::disconnect(thread, &TVRCThread::VRCThreadConnected, &controller,
                                     &TVerdaController::onVRCThreadConnected));
}

// The prescription-map wizard counts down the files of a load the new thread announces.
TEST_F(TVerdaControllerHooks, TheWizardHearsTheLoadsOfTheNewThread)
{
    TScreenNavigator::AddScreen<TVRCWizard>(TVRCWizard::ScreenId, nullptr);
    auto *wizard = qobject_cast<TVRCWizard *>(TScreenNavigator::GetScreen(TVRCWizard::ScreenId));
    ASSERT_NE(wizard, nullptr);
    TVerdaController &controller = BuildWithLatePrescriptions();
    controller.ConnectVRCThread(false);
    TVRCThread *thread = controller.GetFeatureManager()->GetVRCThread();
    ASSERT_NE(thread, nullptr);
    // The repeated connect is deliberate. If it wired the wizard a second time, the two results
    // below would take four from the count and leave 0 instead of 2.
    controller.ConnectVRCThread(false);

    emit thread->VRCLoadStarted(4);
    EXPECT_EQ(wizard->GetFilesRemaining(), 4);
    emit thread->LoadFileListElementResult(QStringLiteral("Wheat.dbf"), true);
    emit thread->LoadFileListElementResult(QStringLiteral("Wheat.shp"), false);
    EXPECT_EQ(wizard->GetFilesRemaining(), 2) << "each result counted once";
    EXPECT_TRUE(wizard->GetFailedFiles().isEmpty()) << "the thread's own loads are only counted";
    // Two files are still open and three more results arrive, so the count has to stop at 0 and
    // not reach -1.
    for (int extra = 0; extra < 3; ++extra)
        emit thread->LoadFileListElementResult(QStringLiteral("Late.shp"), true);
    EXPECT_EQ(wizard->GetFilesRemaining(), 0);
    TScreenNavigator::RemoveScreen(TVRCWizard::ScreenId);
}

// The argument true selects the path that hands over the files; unlike false, it must not emit the
// unload signal on either call.
TEST_F(TVerdaControllerHooks, AssigningHandsTheFilesToTheThreadWithoutUnloading)
{
    TVerdaController &controller = BuildWithLatePrescriptions();
    QSignalSpy unloaded(&controller, &TVerdaController::UnLoadAllVRCChannels);
    controller.ConnectVRCThread(true);
    TVRCThread *thread = controller.GetFeatureManager()->GetVRCThread();
    ASSERT_NE(thread, nullptr);
    // The thread reports ready once it has taken the files, in its own thread.
    TestSupport::SignalRecord ready(thread, &TVRCThread::VRCThreadConnected);
    // The recorder can only be attached once the first call has made the thread, so a report from
    // that call may already have gone by. This second call gives it one to catch. As the first
    // report may also arrive late, the wait accepts one or more.
    controller.ConnectVRCThread(true);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return ready.count() >= 1; }));
    EXPECT_EQ(unloaded.count(), 0);
}

TEST_F(TVerdaControllerHooks, TheReadyThreadSelectsTheJobsFirstChannelWhereNoOverlayIsShown)
{
    TVerdaController &controller = BuildWithLatePrescriptions();
    controller.ConnectVRCThread(false);
    TVRCThread *thread = controller.GetFeatureManager()->GetVRCThread();
    ASSERT_NE(thread, nullptr);
    {
        // The job gets one channel whose index is 3, a value that differs from its position 0, so
        // the overlay checks show that the stored index is used and not the position.
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetVRCChannelCount(1);
        JobInfoPtr->SetVRCChannelIndex(0, 3);
    }
    // These objects are held by value, yet the overlays chosen by the controller are read back
    // through them below, so they act as handles on the settings of views 0 and 1.
    TMapViewSettings mainMap = controller.GetViewManager()->GetViewSettings(0);
    TMapViewSettings miniMap = controller.GetViewManager()->GetViewSettings(1);
    // The two maps cover both ways of showing no overlay: the main map has it switched off, the
    // mini map has -1 as its choice.
    mainMap.SetOverlayEnabled(false);
    miniMap.SetOverlay(-1);
    // The prescription wizard's relay is passed on for the first report only.
    QObject::connect(thread, &TVRCThread::VRCThreadConnected, &controller, &TVerdaController::VRCFilesAssignedToJob);
    QSignalSpy assigned(&controller, &TVerdaController::VRCFilesAssignedToJob);

    // The slot is called directly and counts as the first report, which drops the relay. The
    // signal emitted afterwards therefore no longer reaches VRCFilesAssignedToJob, and the spy
    // stays at 0.
    controller.onVRCThreadConnected();
    EXPECT_EQ(mainMap.GetOverlay(), 3);
    EXPECT_EQ(miniMap.GetOverlay(), 3);
    emit thread->VRCThreadConnected();
    EXPECT_EQ(assigned.count(), 0);

    // With an overlay chosen the choice stays.
    mainMap.SetOverlay(1);
    controller.onVRCThreadConnected();
    EXPECT_EQ(mainMap.GetOverlay(), 1);
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetVRCChannelCount(0);
    }
}

TEST_F(TVerdaControllerHooks, DayAndNightAlternateAndTellTheGuidanceCoordinator)
{
    // The queue carries the coordinator's name and exists before the toggles, so the test itself
    // receives what the controller posts to the coordinator.
    TQueue guidance(CoordinatorMessage::HeaderSize + CoordinatorMessage::MaxPayload, 10,
                    TGuidanceCoordinator::QueueName);
    TVerdaController &controller = Build({});
    ASSERT_TRUE(TColorSettingsProxy::IsDayMode());
    controller.ToggleDayNightMode();
    EXPECT_FALSE(TColorSettingsProxy::IsDayMode());
    controller.ToggleDayNightMode();
    EXPECT_TRUE(TColorSettingsProxy::IsDayMode());
    EXPECT_EQ(LogMessages(QStringLiteral("DayNightMode changed")), QStringList({"Night", "Day"}));
    int posts = 0;
    char message[128];
    unsigned int status = 0;
    // Without waiting, ReceiveMsg returns a negative value once the queue is empty, which ends the
    // loop. Messages of another domain or type are read but not counted.
    while (guidance.ReceiveMsg(message, sizeof message, TQueue::NoWait, &status) >= 0) {
        const auto *words = reinterpret_cast<const quint16 *>(message);
        if (CoordinatorMessage::GetMessageDomain(words) == 4 && CoordinatorMessage::GetMessageType(words) == 1)
            ++posts;
    }
    EXPECT_EQ(posts, 2);
}

TEST_F(TVerdaControllerHooks, OneLEDStandsForAnEighteenthOfTheLightBar)
{
    TVerdaController &controller = Build({});
    // The width is the parameter divided by 18: 180 / 18 = 10.
    m_Config.SetParam(EParamID(12736), 180, false);
    EXPECT_FLOAT_EQ(controller.GetLightbarLEDWidth(), 10.0f);
}

TEST_F(TVerdaControllerHooks, SettingTheTimeKeepsTheJobClocksAndClearsTheTimeAlarm)
{
    TVerdaController &controller = Build({0, 79});
    ASSERT_NE(controller.m_timeEntryAlarm, nullptr);
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetRunning(true);
    }
    m_Config.SetParam(EParamID(13012), true, false);
    controller.m_alarmManager->ActivateAlarm(controller.m_timeEntryAlarm);
    ASSERT_TRUE(controller.m_timeEntryAlarm->IsAlarmTriggered());
    float before = 0.0f;
    {
        // The hours are taken before the clock is moved, as the reference for the comparison
        // afterwards.
        QReadLocker locker(&JobInfoPtr->GetLock());
        before = JobInfoPtr->GetProductiveHours();
    }
    // Half past, so that the console's clock cannot pass into the next hour before it is read.
    const int hour = (TLocalTime::currentTime().hour() + 1) % 24;
    controller.SetUserTime(hour, 30);
    EXPECT_EQ(TLocalTime::currentTime().hour(), hour);
    {
        QReadLocker locker(&JobInfoPtr->GetLock());
        // The new time is 31 to 90 minutes ahead (10:59 becomes 11:30, 10:00 becomes 11:30), or
        // many hours back past midnight. The tolerance of 0.01 hours is 36 seconds, so a clock
        // that moved along would be noticed.
        EXPECT_NEAR(JobInfoPtr->GetProductiveHours(), before, 0.01);
    }
    EXPECT_FALSE(controller.m_timeEntryAlarm->IsAlarmTriggered());
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetRunning(false);
    }
}

// Counterpart of the test above: feature 79 is left out of Build, and now the job hours follow the
// time change and the alarm stays triggered.
TEST_F(TVerdaControllerHooks, WithoutTheJobClockFeatureTheClocksAndTheAlarmStay)
{
    TVerdaController &controller = Build({0});
    m_Config.SetParam(EParamID(13012), true, false);
    controller.m_alarmManager->ActivateAlarm(controller.m_timeEntryAlarm);
    ASSERT_TRUE(controller.m_timeEntryAlarm->IsAlarmTriggered());
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetRunning(true);
    }
    const QTime now = TLocalTime::currentTime();
    // Normally this is a jump of about 2 hours, but 23:10 becomes 01:10 on the same date, about 22
    // hours back. Hence the absolute value below, with 1.5 leaving room for seconds.
    controller.SetUserTime((now.hour() + 2) % 24, now.minute());
    EXPECT_TRUE(controller.m_timeEntryAlarm->IsAlarmTriggered());
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        // The clock jumped with the console time (backwards when the hour wrapped round).
        EXPECT_GT(std::fabs(JobInfoPtr->GetProductiveHours()), 1.5f);
        JobInfoPtr->SetRunning(false);
    }
}

TEST_F(TVerdaControllerHooks, TheUserDateIsSetAndAnImpossibleOneRefused)
{
    TVerdaController &controller = Build({});
    controller.SetUserDate(2031, 2, 28);
    EXPECT_EQ(TLocalTime::currentDate(), QDate(2031, 2, 28));
    // February has no 30th, so the call must leave the date set just before, not roll over into
    // March.
    controller.SetUserDate(2031, 2, 30);
    EXPECT_EQ(TLocalTime::currentDate(), QDate(2031, 2, 28));
}

TEST_F(TVerdaControllerHooks, ALineSetNameThatCannotBeAFolderIsRefused)
{
    TVerdaController &controller = Build({});
    // The name would lead out of the parent folder and is refused through the return value; a
    // plain name with a space and digits is accepted.
    EXPECT_FALSE(controller.SaveControlledTrafficLines(QStringLiteral("../outside")));
    EXPECT_TRUE(controller.SaveControlledTrafficLines(QStringLiteral("Tramlines 2026")));
}

} // namespace verda_controller_hooks_test
