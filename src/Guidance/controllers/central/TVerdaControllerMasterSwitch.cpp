#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TLocalTime.h"
#include "TNitrovaManager.h"
#include "TTaskDataHelper.h"

#include <QTimer>

#include <algorithm>

using namespace VerdaControllerShared;

namespace {

constexpr EFeature StopTaskWithMasterFeature = EFeature(105);

// The delay of boom i, in seconds.
constexpr EParamID FirstBoomDelayParam = EParamID(6);


// The task data is written a little after a stop, once the task controller has logged
// the stop itself.
constexpr int TaskDataSaveDelay = 1500;

constexpr quint64 FullNameMask = ~quint64(0);

} // namespace

void TVerdaController::ToggleMasterSwitch()
{
    if (!HasAllBoomInterfaces()) {
        LogInternalRecordingChanged();
        return;
    }
    TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    if (!device)
        return;
    const bool on = device->IsMasterSwitchOn();
    const int controller = ConsoleParam(ControllerTypeParam).toInt();
    const bool allocateAll = controller == ISOBUSController || controller == HarvesterController;
    const bool cropSensor = m_features && m_features->IsEnabled(CropSensorFeature);
    const auto enabled = [this](EFeature feature) { return m_features && m_features->IsEnabled(feature); };

    if (on) {
        SwitchMasterOff();
        return;
    }

    bool start = false;
    if (IsTaskDataEnabled()) {
        start = enabled(StartTaskWithMasterFeature);
    } else if (allocateAll || cropSensor) {
        AllocateTaskDevices();
        start = true;
    }
    // The task of a pending stop is still running: it simply goes on.
    if (start && m_delayTaskStopTimer->isActive())
        m_delayTaskStopTimer->stop();
    if (m_isoManager && start)
        m_isoManager->StartTask();
    device->SetMasterSwitchOn(true);
}

// The task stops by the same rules whatever the implement's master showed: a task goes on
// with the master taken back while the console could not apply, or without a boom's
// interface, and the operator's switch-off must still end it.
void TVerdaController::SwitchMasterOff()
{
    const auto enabled = [this](EFeature feature) { return m_features && m_features->IsEnabled(feature); };
    if (TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr)
        device->SetMasterSwitchOn(false);
    bool stopNow = IsTaskDataEnabled() ? enabled(StopTaskWithMasterFeature) : true;
    int delay = 0;
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom)
        delay = std::max(delay, int(ConsoleParam(EParamID(FirstBoomDelayParam + boom)).toDouble() * 1000.0));
    // A second switch-off while a stop is pending stops at once.
    if (stopNow && !m_delayTaskStopTimer->isActive() && delay > 0) {
        m_taskStopDeadline = TLocalTime::getCurrentTime() + delay;
        m_delayTaskStopTimer->start(delay);
        stopNow = false;
    }
    if (m_isoManager && stopNow)
        StopTaskAndSave();
}

void TVerdaController::StopTaskAndSave()
{
    m_isoManager->StopTask();
    QTimer::singleShot(TaskDataSaveDelay, m_isoManager, SLOT(SaveTaskData()));
}

void TVerdaController::AllocateTaskDevices()
{
    if (!m_isoManager)
        return;
    const TC::Task_data::Elements::Client::Task task = m_isoManager->GetSelectedTask();
    const int controller = ConsoleParam(ControllerTypeParam).toInt();
    TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    if ((controller == ISOBUSController || controller == MakersSeederController || controller == HarvesterController)
        && device)
        TTaskDataHelper::AddDeviceAllocation(task, device->GetISOName(0), FullNameMask);
    if (m_features && m_features->IsEnabled(CropSensorFeature))
        TTaskDataHelper::AddDeviceAllocation(task, TNitrovaManager::NitrovaISOName, TNitrovaManager::NitrovaISONameMask);
}

void TVerdaController::ReleaseMasterSwitch()
{
    if (IsMasterSwitchOn())
        ToggleMasterSwitch();
}

void TVerdaController::StopTaskDataRecording()
{
    ReleaseMasterSwitch();
    if (m_isoManager)
        m_isoManager->StopTask();
}

void TVerdaController::OnDelayTaskStopTimeout()
{
    if (!m_isoManager)
        return;
    m_delayTaskStopTimer->stop();
    StopTaskAndSave();
}

void TVerdaController::LogInternalRecordingChanged()
{
    if (!HasAllBoomInterfaces())
        OnImplementWorkingChanged(IsMasterSwitchOn());
    LogFiltered(16, 0, 1, 1, IsMasterSwitchOn() ? QStringLiteral("On") : QStringLiteral("Off"),
                QStringLiteral("Internal recording changed"));
}

quint64 TVerdaController::GetTaskStopSecondsLeft() const
{
    const quint64 deadline = quint64(m_taskStopDeadline);
    const quint64 now = quint64(TLocalTime::getCurrentTime());
    return deadline > now ? (deadline - now) / 1000 : 0;
}
