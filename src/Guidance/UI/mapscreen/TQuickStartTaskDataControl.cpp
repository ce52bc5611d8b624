/*
 * Runs levels 16 to 38 of a quick start in task-data mode and leaves the other levels to
 * TQuickStartBaseControl. GetNextLevel picks the next configured step, ExecuteLevel starts it, a
 * success or failure slot ends it, and GetLevelAfter gives the level from which GetNextLevel
 * searches on. Some steps end inside ExecuteLevel, others wait for a signal from a window or
 * helper, and the stop step polls with a timer. m_NewPartfieldID carries the result of the
 * add-partfield step to the create-task step, which therefore has to come later.
 */
#include "TQuickStartTaskDataControl.h"

#include "ConsoleNumbers.h"
#include "TBoundaryController.h"
#include "TCommonFieldFunctions.h"
#include "TCommonJobFunctions.h"
#include "TDataExchangeFunctions.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TScreenNavigator.h"
#include "TTaskFunctions.h"
#include "TVerdaController.h"

namespace {

// Each parameter switches one step on or off. ChangeTaskParam covers two steps, with
// TaskActionParam choosing between selecting and creating a task.
constexpr int StopTaskParam = 12799;
constexpr int ClearTaskParam = 12800;
constexpr int ExportTaskReportParam = 12801;
constexpr int AddPartfieldParam = 12802;
constexpr int ChangeTaskParam = 12803;
constexpr int RateControlParam = 12804;
constexpr int StartTaskParam = 12805;
constexpr int BoundaryOffsetParam = 12806;
constexpr int QuickStartTaskDataControlRecordBoundaryParam = 12807;
constexpr int GPSDriftParam = 12808;
constexpr int FlagPointParam = 12809;

constexpr int GPSDriftScreen = 24;
constexpr int BoundaryOffsetScreen = 35;
constexpr int FlagPointScreen = 36;
constexpr int PartfieldScreen = 186;
constexpr int NewTaskScreen = 187;
constexpr int TaskChooserScreen = 188;
constexpr int ExportTaskDataScreen = 189;
constexpr int PrescriptionWizardScreen = 190;

// After each step comes a level that is no step, from which GetNextLevel chooses again: 16 is
// followed by 17, 18 by 19. Levels 24 and 25 are alternatives and share 26. Moving a level means
// changing the cases in GetNextLevel, GetLevelAfter and the status window's step table together.
constexpr int StopTaskLevel = 16;
constexpr int ClearTaskLevel = 18;
constexpr int ExportTaskReportLevel = 20;
constexpr int AddPartfieldLevel = 22;
constexpr int SelectTaskLevel = 24;
constexpr int CreateTaskLevel = 25;
constexpr int RateControlLevel = 27;
constexpr int StartTaskLevel = 29;
constexpr int BoundaryOffsetLevel = 31;
constexpr int RecordBoundaryLevel = 33;
constexpr int GPSDriftLevel = 35;
constexpr int FlagPointLevel = 37;
constexpr int QuickStartTaskDataControlHeadlandLevel = 39;

// This code is the good outcome of the precondition check, of the export call and of the
// completion signal; other codes are passed to OnExportJobFailed.
constexpr int QuickStartTaskDataControlExportReady = 12;
constexpr int QuickStartTaskDataControlUnexpectedExportError = 11;

} // namespace

TQuickStartTaskDataControl::TQuickStartTaskDataControl(QWidget *parent, TAppFeatures *features,
                                                       TDataExchangeFunctions *dataExchange,
                                                       TCommonJobFunctions *jobFunctions,
                                                       TCommonFieldFunctions *fieldFunctions,
                                                       TTaskFunctions *taskFunctions)
    : TQuickStartBaseControl(parent, features, dataExchange, jobFunctions)
    , m_TaskFunctions(taskFunctions)
    , m_FieldFunctions(fieldFunctions)
{
    // Single shot, so that each poll decides anew whether another is needed; a poll that does not
    // start the timer again ends the polling.
    m_StopTaskPoll.setSingleShot(true);
    m_StopTaskPoll.setInterval(StopTaskPollMs);
    connect(&m_StopTaskPoll, SIGNAL(timeout()), this, SLOT(WaitForTaskToStopAndMasterSwitchToTurnOff()));
}

// Finds the first switched-on step at or after the given level by falling through the cases. With
// only StartTaskParam set, level 0 passes every test down to case 28 and returns 29; after that
// step, level 30 goes on with the boundary offset. The order of the cases is the order of the run,
// so a new step must be placed where it should happen.
int TQuickStartTaskDataControl::GetNextLevel(int level)
{
    // Each test that does not hold goes on with the groups that follow.
    switch (level) {
    case 0:
        if (BoolParam(StopTaskParam))
            return StopTaskLevel;
        [[fallthrough]];
    case 17:
        if (BoolParam(ClearTaskParam))
            return ClearTaskLevel;
        [[fallthrough]];
    case 19:
        if (BoolParam(ExportTaskReportParam))
            return ExportTaskReportLevel;
        [[fallthrough]];
    case 21:
        if (BoolParam(AddPartfieldParam))
            return AddPartfieldLevel;
        [[fallthrough]];
    case 23:
        if (BoolParam(ChangeTaskParam)) {
            // An action other than 0 or 1 selects neither step, and the search goes on with rate
            // control.
            const int action = IntParam(TaskActionParam);
            if (action == 0)
                return SelectTaskLevel;
            if (action == 1)
                return CreateTaskLevel;
        }
        [[fallthrough]];
    case 26:
        if (BoolParam(RateControlParam))
            return RateControlLevel;
        [[fallthrough]];
    case 28:
        if (BoolParam(StartTaskParam))
            return StartTaskLevel;
        [[fallthrough]];
    case 30:
        if (BoolParam(BoundaryOffsetParam))
            return BoundaryOffsetLevel;
        [[fallthrough]];
    case 32:
        if (BoolParam(QuickStartTaskDataControlRecordBoundaryParam))
            return RecordBoundaryLevel;
        [[fallthrough]];
    case 34:
        if (BoolParam(GPSDriftParam))
            return GPSDriftLevel;
        [[fallthrough]];
    case 36:
        if (BoolParam(FlagPointParam))
            return FlagPointLevel;
        [[fallthrough]];
    case 38:
        // The headland test is made here, but its level, 39, lies above this class's range, so
        // ExecuteLevel passes it to the base class.
        if (BoolParam(SetHeadlandParam))
            return QuickStartTaskDataControlHeadlandLevel;
        return TQuickStartBaseControl::GetNextLevel(level);
    default:
        return TQuickStartBaseControl::GetNextLevel(level);
    }
}

// Gives the level from which the search continues once a step is over. Selecting a task, 24, must
// skip 25, or the run would land on the alternative step, so both lead to 26.
int TQuickStartTaskDataControl::GetLevelAfter(int level)
{
    switch (level) {
    case SelectTaskLevel:
    case CreateTaskLevel:
        return 26;
    case StopTaskLevel:
    case ClearTaskLevel:
    case ExportTaskReportLevel:
    case AddPartfieldLevel:
    case RateControlLevel:
    case StartTaskLevel:
    case BoundaryOffsetLevel:
    case RecordBoundaryLevel:
    case GPSDriftLevel:
    case FlagPointLevel:
        return level + 1;
    default:
        return TQuickStartBaseControl::GetLevelAfter(level);
    }
}

// For steps whose outcome is signalled by the task functions rather than by the window itself. The
// screen is looked up by its number, so call this only after the request that opens it has
// succeeded.
void TQuickStartTaskDataControl::WaitForTaskWindow(int screenID, const char *successSignal, const char *successSlot,
                                                   const char *failureSignal)
{
    SetStepWindow(TScreenNavigator::GetScreen(screenID));
    WaitFor(m_TaskFunctions, successSignal, successSlot);
    WaitFor(m_TaskFunctions, failureSignal, SLOT(OnCurrentLevelFailure()));
}

void TQuickStartTaskDataControl::ExecuteLevel(int level)
{
    // Level 38 is the last one handled here. The levels before 16 and from 39 on belong to the
    // base class, which then also marks their state.
    if (level < StopTaskLevel || level > 38) {
        TQuickStartBaseControl::ExecuteLevel(level);
        return;
    }
    // Marked before the step starts, because steps such as starting a task can end within this
    // call, and a later mark would put a finished step back to in progress.
    GetStatusWindow()->SetStepState(level, TQuickStartStatus::StepInProgress);
    QString *message = MessageSlot();
    switch (level) {
    case StopTaskLevel:
        if (m_TaskFunctions)
            m_TaskFunctions->StopRunningTask();
        // Called directly rather than through the timer, so if nothing is running the step ends at
        // once instead of a second later.
        WaitForTaskToStopAndMasterSwitchToTurnOff();
        break;
    case ClearTaskLevel:
        // The pattern of most steps below: a missing helper or a refused request fails the step
        // immediately, and signals are waited for only once the request has been accepted.
        if (!m_JobFunctions || !m_JobFunctions->TryClearJob(message)) {
            OnCurrentLevelFailure();
            break;
        }
        WaitFor(m_JobFunctions, SIGNAL(ClearJobWasSuccessful()), SLOT(OnCurrentLevelSuccess()));
        WaitFor(m_JobFunctions, SIGNAL(ClearJobWasNotSuccessful()), SLOT(OnCurrentLevelFailure()));
        break;
    case ExportTaskReportLevel:
        ExecuteExportTaskReport();
        break;
    case AddPartfieldLevel:
        if (!m_TaskFunctions || !m_TaskFunctions->TryNewFieldTaskData(message)) {
            OnCurrentLevelFailure();
            break;
        }
        WaitForTaskWindow(PartfieldScreen, SIGNAL(NewTaskDataFieldCreated(int)), SLOT(OnNewFieldCreated(int)),
                          SIGNAL(NewTaskDataFieldCancelled()));
        break;
    case SelectTaskLevel:
        if (!m_TaskFunctions || !m_TaskFunctions->TrySelectTaskData(message)) {
            OnCurrentLevelFailure();
            break;
        }
        WaitForTaskWindow(TaskChooserScreen, SIGNAL(NewTaskDataSelected()), SLOT(OnCurrentLevelSuccess()),
                          SIGNAL(NewTaskDataCancelled()));
        break;
    case CreateTaskLevel: {
        // The stored ID is used only if the add-partfield step is switched on, which keeps an ID
        // from an earlier run out of this one. If that step reported ID 7, the task is created
        // with partfield 7; with the step off it gets 0.
        const int partfield = BoolParam(AddPartfieldParam) ? m_NewPartfieldID : 0;
        // The checks run from left to right and stop at the first refusal, so no task window is
        // requested while a new job cannot be created.
        if (!m_TaskFunctions || !m_JobFunctions || !m_JobFunctions->CanCreateNewJob(message)
            || !m_TaskFunctions->TryNewTaskData(message, partfield)) {
            OnCurrentLevelFailure();
            break;
        }
        WaitForTaskWindow(NewTaskScreen, SIGNAL(NewTaskDataCreated()), SLOT(OnCurrentLevelSuccess()),
                          SIGNAL(NewTaskDataCancelled()));
        break;
    }
    case RateControlLevel: {
        if (!m_TaskFunctions || !m_JobFunctions || !m_JobFunctions->IsVRCAvailable(message)
            || !m_TaskFunctions->TryShowPrescriptionWizard(message)) {
            OnCurrentLevelFailure();
            break;
        }
        TWindow *wizard = TScreenNavigator::GetScreen(PrescriptionWizardScreen);
        SetStepWindow(wizard);
        // The wizard reports its own outcome, so the signals are taken from the window. Cancelling
        // it counts as a failure, just like a failed apply.
        WaitFor(wizard, SIGNAL(apply_success()), SLOT(OnCurrentLevelSuccess()));
        WaitFor(wizard, SIGNAL(apply_fail()), SLOT(OnCurrentLevelFailure()));
        WaitFor(wizard, SIGNAL(canceled()), SLOT(OnCurrentLevelFailure()));
        break;
    }
    case StartTaskLevel:
        if (m_TaskFunctions && m_TaskFunctions->TryStartTask(message))
            OnCurrentLevelSuccess();
        else
            OnCurrentLevelFailure();
        break;
    case BoundaryOffsetLevel: {
        if (!m_FieldFunctions || !m_FieldFunctions->ShowBoundaryOffsetWindow(message)) {
            OnCurrentLevelFailure();
            break;
        }
        TWindow *window = TScreenNavigator::GetScreen(BoundaryOffsetScreen);
        SetStepWindow(window);
        WaitFor(window, SIGNAL(Ok()), SLOT(OnCurrentLevelSuccess()));
        WaitFor(window, SIGNAL(Cancel()), SLOT(OnCurrentLevelFailure()));
        break;
    }
    case RecordBoundaryLevel:
        // The step is done as soon as recording has started; it does not wait for a finished
        // boundary. This call takes the message by reference, so MessageSlot() must return a
        // non-null pointer here.
        if (BoundaryControllerPtr && BoundaryControllerPtr->StartBoundaryRecording(*message))
            OnCurrentLevelSuccess();
        else
            OnCurrentLevelFailure();
        break;
    case GPSDriftLevel:
        ShowStepWindow(GPSDriftScreen);
        break;
    case FlagPointLevel:
        // NewFlagPoint has to succeed before its window becomes the step's window, whereas the GPS
        // drift step above has no such condition.
        if (!m_FieldFunctions || !m_FieldFunctions->NewFlagPoint(message)) {
            OnCurrentLevelFailure();
            break;
        }
        ShowStepWindow(FlagPointScreen);
        break;
    default:
        break;
    }
}

void TQuickStartTaskDataControl::ExecuteExportTaskReport()
{
    // Without a job controller the code is 11, the export is not attempted and the step fails with
    // that code. If the preconditions give 12, the export call's own code replaces it and must be
    // 12 as well before the window is awaited.
    int code = JobControllerPtr ? JobControllerPtr->CheckExportPreconditions(0) : QuickStartTaskDataControlUnexpectedExportError;
    if (code == QuickStartTaskDataControlExportReady && m_DataExchange)
        code = m_DataExchange->ExportTaskReport();
    if (code != QuickStartTaskDataControlExportReady) {
        OnExportJobFailed(code);
        return;
    }
    TWindow *window = TScreenNavigator::GetScreen(ExportTaskDataScreen);
    SetStepWindow(window);
    WaitFor(window, SIGNAL(Cancel()), SLOT(OnCurrentLevelFailure()));
    WaitFor(window, SIGNAL(ExportTaskDataComplete(TExportFailedError)), SLOT(OnExportTaskDataComplete(TExportFailedError)));
}

void TQuickStartTaskDataControl::OnExportTaskDataComplete(TExportFailedError errorCode)
{
    if (errorCode == QuickStartTaskDataControlExportReady)
        OnCurrentLevelSuccess();
    else
        OnExportJobFailed(errorCode);
}

// Ignores a signal that arrives when no step is pending, so a late one cannot overwrite the ID.
// The ID is stored before success is reported, because success lets the run go on towards the
// create-task step that reads it.
void TQuickStartTaskDataControl::OnNewFieldCreated(int newFieldId)
{
    if (!IsStepPending())
        return;
    m_NewPartfieldID = newFieldId;
    OnCurrentLevelSuccess();
}

// Checks once and either ends the step or starts the timer for another check after StopTaskPollMs,
// 1000 ms. There is no limit on the number of polls: the step lasts until both conditions are met
// or the run leaves it.
void TQuickStartTaskDataControl::WaitForTaskToStopAndMasterSwitchToTurnOff()
{
    // A poll that comes after the run was cancelled or moved on does nothing.
    if (!IsStepPending() || GetCurrentLevel() != StopTaskLevel)
        return;
    bool waiting = false;
    if (VerdaControllerPtr) {
        TISO_Manager *iso = VerdaControllerPtr->m_isoManager;
        if (VerdaControllerPtr->IsTaskActive()) {
            waiting = true;
        } else if (iso) {
            // Reached only if the controller reports no active task: the selected ISO task may
            // still be marked as running. Both the task and its status are tested for validity
            // before the status is read.
            const TC::Task_data::Elements::Client::Task task = iso->GetSelectedTask();
            const auto status = task.status();
            waiting = task.valid() && status.valid()
                      && status.get() == TC::Task_data::Elements::Client::Task::Running;
        }
        // A switched-on master switch keeps the step waiting even after the task has stopped.
        // Without a controller neither condition can hold, and the step ends at once.
        waiting = waiting || VerdaControllerPtr->IsMasterSwitchOn();
    }
    if (waiting)
        m_StopTaskPoll.start();
    else
        OnCurrentLevelSuccess();
}
