/*
 * Links the controller to the prescription thread and carries out a few user actions: the day and
 * night colours, the clock and date, and saving traffic lines. ConnectVRCThread finds or starts
 * the thread, then either queues the file assignment on it or unloads the prescriptions. When the
 * thread reports VRCThreadConnected, onVRCThreadConnected wires up the GPS data, refreshes the map
 * overlays and sets the rate mode. Both reach the thread through m_featureManager, which may be
 * null, as may the thread it returns.
 */
#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBaseECURateLogic.h"
#include "TColorSettingsProxy.h"
#include "TControlledTrafficManager.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLocalTime.h"
#include "TMapViewSettings.h"
#include "TRegionSettingsProxy.h"
#include "TSceneCoordinator.h"
#include "TPrescriptionThreadView.h"
#include "TScreenNavigator.h"
#include "TVRCThread.h"
#include "TViewManager.h"

#include <QMetaObject>
#include <QReadLocker>
#include <QWriteLocker>

using namespace VerdaControllerShared;

namespace {

constexpr EFeature JobClockFeature = EFeature(79);
// Whether a type-0 spreader passes prescription rates in mode 2.
constexpr EParamID SpreaderRateModeParam = EParamID(12188);
// The rate channels the channel reset goes through.
constexpr int ResetChannelCount = 8;

} // namespace

void TVerdaController::AssignFilesToVRC()
{
    // The call is queued, so this returns before the files are assigned, and callers must not
    // count on the result yet. The slot is named by a string: a rename in TVRCThread would only
    // show at run time. Without a thread nothing happens.
    if (TVRCThread *prescriptions = m_featureManager ? m_featureManager->GetVRCThread() : nullptr)
        QMetaObject::invokeMethod(prescriptions, "OnAssignFilesToVRC", Qt::QueuedConnection);
}

void TVerdaController::ConnectVRCThread(bool assign)
{
    // Cleared only when no thread exists and none could be started. In that case the unload is
    // skipped, but the channel reset at the end still runs.
    bool unload = true;
    if (!m_featureManager || !m_featureManager->GetVRCThread()) {
        if (m_featureManager && m_featureManager->IsVRCAvailable(nullptr))
            m_featureManager->StartVRCThread();
        // The thread is fetched again because StartVRCThread may just have created it. The pointer
        // tested above was null.
        if (TVRCThread *prescriptions = m_featureManager ? m_featureManager->GetVRCThread() : nullptr) {
            // A unique connection keeps a repeated call from making onVRCThreadConnected run twice
            // for one signal.
            connect(prescriptions, &TVRCThread::VRCThreadConnected, this, &TVerdaController::onVRCThreadConnected,
                    Qt::UniqueConnection);
            if (auto *wizard = dynamic_cast<TPrescriptionThreadView *>(
                    TScreenNavigator::GetScreen(TPrescriptionThreadView::ScreenId)))
                wizard->ConnectVRCThreadSignals(prescriptions);
        } else {
            // No prescription maps on this console: nothing to hand over or unload.
            if (assign)
                return;
            unload = false;
        }
    }
    // Assigning and unloading exclude each other: with assign set, the method ends here and the
    // channels below keep their state.
    if (assign) {
        AssignFilesToVRC();
        return;
    }
    if (unload)
        UnloadPrescriptions();

    // A channel no boom's section control drives gets no prescribed rate any more.
    if (!m_featureManager)
        return;
    for (int channel = 0; channel < ResetChannelCount; ++channel) {
        TBaseECURateLogic *logic = m_featureManager->GetRateLogic(channel);
        // Only channels that have a rate logic but no ECU logic behind it are marked.
        if (logic && !logic->GetECULogic())
            logic->SetPrescriptionMissing(true);
    }
}

void TVerdaController::onVRCThreadConnected()
{
    ConnectGPSDataToFeatureManager();

    if (m_viewManager) {
        TMapViewSettings mainMap = m_viewManager->GetViewSettings(0);
        if (mainMap.HasOverlay()) {
            if (TSceneCoordinator *coordinator = GetSceneCoordinator(0))
                QMetaObject::invokeMethod(coordinator, "UpdateMap", Qt::AutoConnection);
        } else {
            // View 0 had no overlay yet, so one is switched on and chosen here. UpdateMap is not
            // invoked for view 0 on this path, only where an overlay was already there.
            mainMap.SetOverlayEnabled(true);
            int overlay = 0;
            if (JobInfoPtr) {
                // The job's lock covers only the reading of the channel and is released before the
                // views are touched. Without a job, or with a job that has no such channel,
                // overlay 0 is used.
                QReadLocker locker(&JobInfoPtr->GetLock());
                if (JobInfoPtr->GetVRCChannelCount() > 0)
                    overlay = JobInfoPtr->GetVRCChannelIndex(0);
            }
            mainMap.SetOverlay(overlay);
            // View 1 gets the same overlay index as view 0, but its overlay is not switched on
            // here, so the check below may still find none.
            m_viewManager->GetViewSettings(1).SetOverlay(overlay);
        }
        if (m_viewManager->GetViewSettings(1).HasOverlay()) {
            if (TSceneCoordinator *coordinator = GetSceneCoordinator(1))
                QMetaObject::invokeMethod(coordinator, "UpdateMap", Qt::AutoConnection);
        }
    }

    TVRCThread *prescriptions = m_featureManager ? m_featureManager->GetVRCThread() : nullptr;
    if (!prescriptions)
        return;
    // Both conditions are needed: the parameter has no effect for any controller other than a
    // type-0 spreader.
    prescriptions->SetPrescriptionRateMode(m_featureManager->IsControllerType0Spreader()
                                           && ConsoleParam(SpreaderRateModeParam).toBool());
    // The prescription wizard's one-shot relay: only the first ready report after it
    // tells that the files are assigned.
    disconnect(prescriptions, &TVRCThread::VRCThreadConnected, this, &TVerdaController::VRCFilesAssignedToJob);
}

void TVerdaController::ToggleDayNightMode()
{
    // Read before the switch, since both the log text and the new mode are derived from the old
    // one: if day is true, "Night" is logged and day mode is set to false.
    const bool day = TColorSettingsProxy::IsDayMode();
    LogFiltered(16, 0, 1, 14, day ? QStringLiteral("Night") : QStringLiteral("Day"),
                QStringLiteral("DayNightMode changed"));
    TColorSettingsProxy::SetDayMode(!day);
    // Posted after the new mode is stored, so that a receiver reading the mode finds the new one.
    PostMessage(PostToGuidance, 4, 1);
}

void TVerdaController::SetUserTime(int hour, int minute)
{
    // Has to be read before the clock is set, as the difference to the later reading is what the
    // job is shifted by.
    const QDateTime before = TLocalTime::currentDateTime();
    TRegionSettingsProxy::SetUserTime(hour, minute, 0);
    // The clock is already set by now. Without the feature, only the job shift and the handling of
    // the alarm are left out.
    if (!m_features || !m_features->IsAvailable(JobClockFeature))
        return;
    const QDateTime after = TLocalTime::currentDateTime();
    if (JobInfoPtr) {
        // The job's clocks keep the time they have run.
        QWriteLocker locker(&JobInfoPtr->GetLock());
        // Setting the clock from 10:00:00 to 10:30:00 shifts the job by 1800 seconds, and setting
        // it back gives a negative shift. The write lock is needed because the job's times change
        // here.
        JobInfoPtr->ShiftTimes(before.secsTo(after));
    }
    // The alarm is withdrawn only if it is currently triggered. Entering a time is what answers
    // it.
    if (m_alarmManager && m_timeEntryAlarm && m_timeEntryAlarm->IsAlarmTriggered())
        m_alarmManager->DeactivateAlarm(m_timeEntryAlarm);
}

void TVerdaController::SetUserDate(int year, int month, int day)
{
    TRegionSettingsProxy::SetUserDate(year, month, day);
}

bool TVerdaController::SaveControlledTrafficLines(const QString &name)
{
    // The name becomes the folder of the new line set.
    if (!m_controlledTrafficManager || !TFileSystemHelper::IsValidFileName(name))
        return false;
    // Reached only with a manager and a name valid as a file name, so a refused name leaves the
    // current lines untouched.
    m_controlledTrafficManager->SaveLinesAs(name);
    return true;
}
