#include "TTaskFunctions.h"

#include "TCommonFieldFunctions.h"
#include "TISO_Manager.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"

namespace {

constexpr int PartfieldScreen = 186;
constexpr int NewTaskScreen = 187;
constexpr int TaskChooserScreen = 188;
constexpr int PrescriptionWizardScreen = 190;
constexpr int StartTaskStatusScreen = 65;

TISO_Manager *IsoManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
}

bool IsTaskRunning()
{
    return VerdaControllerPtr && VerdaControllerPtr->IsTaskActive();
}

bool Show(int screen)
{
    TWindow *window = TScreenNavigator::GetScreen(screen);
    if (window)
        window->ShowWindow(false);
    return window;
}

void SetReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

} // namespace

TTaskFunctions::TTaskFunctions(TCommonFieldFunctions *fieldFunctions, TAppFeatures *features)
    : m_FieldFunctions(fieldFunctions)
    , m_Features(features)
{
}

bool TTaskFunctions::RefuseWhileTaskRuns(QString *reason) const
{
    if (!IsTaskRunning())
        return false;
    SetReason(reason, tr("Current task is in progress. Please stop the current task before selecting new task."));
    return true;
}

void TTaskFunctions::StopActiveTask()
{
    TISO_Manager *iso = IsoManager();
    if (iso && iso->GetSelectedTask().valid() && IsTaskRunning())
        iso->StopTask();
}

bool TTaskFunctions::SelectTask(QString *reason)
{
    if (RefuseWhileTaskRuns(reason))
        return false;
    Show(TaskChooserScreen);
    return true;
}

bool TTaskFunctions::AddPartfield(QString *reason)
{
    if (m_FieldFunctions && !m_FieldFunctions->CheckBoundaryNotRecording(reason))
        return false;
    Show(PartfieldScreen);
    return true;
}

bool TTaskFunctions::CreateTask(QString *reason, int partfieldID)
{
    if (RefuseWhileTaskRuns(reason))
        return false;
    m_RequestedPartfield = partfieldID;
    Show(NewTaskScreen);
    return true;
}

bool TTaskFunctions::AssignRateControl(QString *reason)
{
    TISO_Manager *iso = IsoManager();
    if (!iso || !iso->GetSelectedTask().valid()) {
        SetReason(reason, tr("No Task Selected. You must select a task before setting up TC control."));
        return false;
    }
    Show(PrescriptionWizardScreen);
    return true;
}

bool TTaskFunctions::StartActiveTask(QString *reason)
{
    TISO_Manager *iso = IsoManager();
    if (!iso || !iso->GetSelectedTask().valid()) {
        SetReason(reason, tr("There is no task selected."));
        return false;
    }
    if (IsTaskRunning()) {
        SetReason(reason, tr("Current task is already running."));
        return false;
    }
    bool requestPending = false;
    if (VerdaControllerPtr->IsReadyToApply(&requestPending)) {
        iso->StartTask();
        return true;
    }
    Show(StartTaskStatusScreen);
    return false;
}
