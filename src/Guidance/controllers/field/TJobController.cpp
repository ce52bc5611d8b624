/*
 * Switches the console from one job to another and wraps the central controller's export and reset
 * calls. A load enters through LoadJob, which may hold it until the booms are off, then goes to
 * GoAhead, which may hold it again while a task runs; both waits resume through LoadJob with the
 * job kept in the pending members. They share one single-shot timer. GoAhead then stores the old
 * job, changes the active name and restores the new job, in that order.
 */
#include "TJobController.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"
#include "PlainName.h"

#include "TAppFeatures.h"
#include "TBaseECULogic.h"
#include "TBoomSectionState.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QDir>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>

TJobController *JobControllerPtr = nullptr;

namespace {

constexpr EParamID SectionTimeParam = EParamID(5233);
constexpr int TaskControllerType = 1;
// Each boom wait lasts this much longer than the longest section time.
constexpr int SectionTimeMarginMs = 500;

void LogJob(const QString &source, const QString &message)
{
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 1, 8))
        UserLogAccessorPtr->Log(16, 0, 1, 8, message, source);
}

} // namespace

TJobController::TJobController(TAppFeatures *features)
    : m_features(features)
{
    m_waitTimer.setSingleShot(true);
    // A coarse timer may end the wait early; the booms get at least the whole time.
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_waitTimer, &QTimer::timeout, this, &TJobController::OnWaitTimeout);
    JobControllerPtr = this;
}

TJobController::~TJobController()
{
    // A controller created later has already taken the pointer over, and destroying this one must
    // not clear it.
    if (JobControllerPtr == this)
        JobControllerPtr = nullptr;
}

bool TJobController::CreateNewJob(const QString &jobName)
{
    // Checked before the store below, so a refused name leaves the current job and the disk
    // untouched.
    if (!IsPlainName(jobName))
        return false;
    if (VerdaControllerPtr)
        VerdaControllerPtr->StoreJob(false);
    LogJob(QStringLiteral("New job"), jobName);
    const QString folder = TSystemSettings::GetInternalDrivePath() + "/" + TSystemSettingsProxy().GetCFFPath() + "/"
        + TSystemSettings::JobsFolder + "/" + jobName;
    // A folder that cannot be made is not reported: the load goes ahead and the job's
    // store reports what it cannot write.
    QDir().mkpath(QDir::cleanPath(folder));
    LoadJob(jobName, true);
    // True means that the name was accepted: the load itself may still be waiting for the booms or
    // the task.
    return true;
}

QString TJobController::MakeDefaultJobName() const
{
    const TSystemSettingsProxy settings;
    const QString folder = TSystemSettings::GetInternalDrivePath() + settings.GetCFFPath() + TSystemSettings::JobsFolder;
    return TVerdaController::MakeUniqueFileName(folder, settings.GetDefaultJobName());
}

int TJobController::CheckExportPreconditions(int destination) const
{
    // The index 0 returned here is a failure, so a caller has to compare with NoExportObstacle and
    // not test for zero.
    if (destination == UsbDestination && !TSystemSettingsProxy().IsExternalDrivePresent())
        return UsbExportFailed;
    if (VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled())
        return NoExportObstacle;
    // Without a central controller there is no master-switch input either, which counts
    // as on, as the controller's own answer does without a section-control interface.
    if (!VerdaControllerPtr || VerdaControllerPtr->IsMasterSwitchOn())
        return MasterSwitchOn;
    return NoExportObstacle;
}

bool TJobController::IsAnyBoomSectionOn() const
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features)
        return false;
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        const TBaseECULogic *logic = features->GetECULogic(boom);
        if (logic && logic->GetSectionState().AnyOn())
            return true;
    }
    return false;
}

int TJobController::BoomWaitTimeoutMs() const
{
    int timeout = MinimumBoomWaitMs;
    if (!ConfigManager)
        return timeout;
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        const int sections = ConsoleParam(EParamID(FirstSectionCountParam + boom)).toInt();
        for (int section = 0; section < sections; ++section) {
            const double seconds = ConfigManager->GetParamIndexed2(SectionTimeParam, boom, section).toDouble();
            // Seconds become whole milliseconds before the margin is added: 4.5 s gives 4500 + 500
            // = 5000 ms, while 2 s gives 2500 ms and the minimum of 3000 stays.
            const int ms = int(std::trunc(seconds * 1000.0));
            timeout = std::max(timeout, ms + SectionTimeMarginMs);
        }
    }
    return timeout;
}

void TJobController::ConnectBoomsOff(bool connectAgain)
{
    if (!VerdaControllerPtr)
        return;
    // Disconnecting first keeps it at one connection however often a load is asked for; with two,
    // one report would call the slot twice.
    disconnect(VerdaControllerPtr, &TVerdaController::AllBoomsNowOff, this, &TJobController::OnAllBoomsNowOff);
    // Queued, so the load runs from the event loop and not inside the code that emits the signal.
    if (connectAgain)
        connect(VerdaControllerPtr, &TVerdaController::AllBoomsNowOff, this, &TJobController::OnAllBoomsNowOff,
                Qt::QueuedConnection);
}

void TJobController::StartWait(int milliseconds, bool forBooms)
{
    m_timerForBooms = forBooms;
    m_waitTimer.start(milliseconds);
}

bool TJobController::EndWaitAtShutDown()
{
    if (!TVerdaController::m_shutDownInProgress)
        return false;
    // The stop stores the job and lets go of the threads a load would restore it into: a
    // wait that ends after it loads nothing.
    m_waitTimer.stop();
    ConnectBoomsOff(false);
    m_waitingForBoomsOff = false;
    return true;
}

void TJobController::OnWaitTimeout()
{
    if (EndWaitAtShutDown())
        return;
    if (m_timerForBooms)
        OnAllBoomsNowOff();
    else
        OnTCSavingTimeout();
}

void TJobController::LoadJob(const QString &jobName, bool newJob)
{
    if (EndWaitAtShutDown())
        return;
    // Kept before any wait, as both continuations take the job from here; a later call replaces
    // the earlier job.
    m_pendingJobName = jobName;
    m_pendingNewJob = newJob;
    // Connected before the sections are read, so a report that follows the reading is not missed;
    // GoAhead disconnects again when no wait is needed.
    ConnectBoomsOff(true);
    // The flag lets a resumed load through: when the timer runs out with a section still on, the
    // second pass finds it set and goes ahead instead of waiting again.
    if (IsAnyBoomSectionOn() && !m_waitingForBoomsOff) {
        m_waitingForBoomsOff = true;
        if (VerdaControllerPtr) {
            if (VerdaControllerPtr->IsMasterSwitchOn())
                VerdaControllerPtr->ScheduleTaskDataSave();
            VerdaControllerPtr->SetJobSwitchPending(true);
        }
        StartWait(BoomWaitTimeoutMs(), true);
        return;
    }
    GoAhead(jobName, newJob);
}

void TJobController::GoAhead(const QString &jobName, bool newJob)
{
    // A load that goes ahead while an earlier one waits for the booms ends that wait: its
    // timer and the booms' report no longer arrive here, and the job switch they would
    // have ended must not keep section control, and the job menus, locked for good.
    if (m_waitingForBoomsOff && VerdaControllerPtr)
        VerdaControllerPtr->SetJobSwitchPending(false);
    // Cleared before the task check, so that a load coming back from a task retry looks at the
    // booms afresh.
    m_waitingForBoomsOff = false;
    m_waitTimer.stop();
    ConnectBoomsOff(false);
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetJobLoadComplete(false);

    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
    if (ConsoleParam(ControllerTypeParam).toInt() == TaskControllerType && iso) {
        const TC::Task_data::Elements::Client::Task task = iso->GetSelectedTask();
        if (task.valid() && task.status().valid()
            && task.status().get() == TC::Task_data::Elements::Client::Task::Running) {
            // The old job is not stored and the active name not changed yet, so the load can start
            // over every 3000 ms until the task no longer runs.
            emit TCSaving(true);
            StartWait(TaskSaveRetryMs, false);
            return;
        }
        emit TCSaving(false);
    }

    LogJob(QStringLiteral("TVerdaController::LoadJob"), jobName);
    // The old job is stored while its name is still the active one; SetActiveJob then switches to
    // the new name.
    if (VerdaControllerPtr)
        VerdaControllerPtr->StoreJob(true);
    TSystemSettingsProxy().SetActiveJob(jobName);
    if (newJob) {
        if (JobInfoPtr) {
            // The lock covers the reset and the new name together, and is released before the
            // feature manager and RestoreJob run.
            QWriteLocker locker(&JobInfoPtr->GetLock());
            JobInfoPtr->ResetAll();
            JobInfoPtr->SetJobName(jobName);
            JobInfoPtr->SetJobLogNumber(NewJobLogNumber);
            JobInfoPtr->SetJobInProgress(false);
        }
        if (TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr)
            features->EmitLoadNewJobRelatedData();
    }
    if (VerdaControllerPtr)
        VerdaControllerPtr->RestoreJob(newJob);
    emit JobChanged();
}

void TJobController::OnAllBoomsNowOff()
{
    // Qt still delivers a report that was queued before the disconnect; with no wait under way it
    // must not load the pending job again.
    if (!m_waitingForBoomsOff)
        return;
    LoadJob(m_pendingJobName, m_pendingNewJob);
    // GoAhead has already ended the job switch, but LoadJob returns before reaching it when the
    // console stops, and then this call ends it.
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetJobSwitchPending(false);
}

void TJobController::OnTCSavingTimeout()
{
    // Through LoadJob and not GoAhead: a section switched on during the save starts a new boom
    // wait.
    LoadJob(m_pendingJobName, m_pendingNewJob);
}

void TJobController::ExportMultipleJobs(const QList<QFileInfo> &jobs, TJobExportOptions &options, int selection)
{
    if (VerdaControllerPtr) {
        VerdaControllerPtr->StoreJob(false);
        VerdaControllerPtr->ExportMultipleJobs(jobs, options, selection);
    }
    emit JobChanged();
}

void TJobController::ExportJob(int destination, TJobExportOptions &options)
{
    if (VerdaControllerPtr) {
        VerdaControllerPtr->StoreJob(false);
        VerdaControllerPtr->ExportJob(destination, options);
    }
    emit JobChanged();
}

void TJobController::ExportCropvaneJob()
{
    if (VerdaControllerPtr) {
        VerdaControllerPtr->StoreJob(false);
        VerdaControllerPtr->ExportCropvaneJob();
    }
    emit JobChanged();
}

void TJobController::ResetJob()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->ResetJob();
    emit JobChanged();
    if (m_features && m_features->IsAvailable(WorkToZeroFeature))
        emit SetWorkToZeroActive(false);
}
