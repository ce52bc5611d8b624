/*
 * Puts the export, field, boundary, job and VRC steps, levels 1 to 15, in front of the shared ones
 * and hands the other levels to the base class. GetNextLevel picks the first configured step
 * behind the current marker, ExecuteLevel starts it, and GetLevelAfter names the marker it leads
 * to. Each step must end through the base class's success or failure slots, directly or by a
 * signal given to WaitFor, or the walk does not go on. Operations that refuse leave their reason
 * in MessageSlot().
 */
#include "TQuickStartControl.h"

#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TBoundaryController.h"
#include "TCommonJobFunctions.h"
#include "TDataExchangeFunctions.h"
#include "TJobController.h"
#include "TJobExportFailedMessage.h"
#include "TNewFile.h"
#include "TScreenNavigator.h"
#include "TSelectFile.h"
#include "TVerdaController.h"

namespace {

constexpr int ExportReportParam = 12794;
constexpr int ChangeFieldParam = 12795;
constexpr int RecordBoundaryParam = 12796;
constexpr int ChangeJobParam = 12797;
constexpr int JobActionParam = 12815;
constexpr int LoadVRCParam = 12798;

constexpr int VRCFeature = 11;

constexpr int NewFieldScreen = 31;
constexpr int VRCWizardScreen = 134;

// The gaps 2, 6, 8, 13 and 15 are the markers behind the groups; they appear as plain numbers in
// GetNextLevel and GetLevelAfter.
constexpr int ExportLevel = 1;
constexpr int CreateFieldLevel = 3;
constexpr int SelectFieldLevel = 4;
constexpr int LocateFieldLevel = 5;
constexpr int BoundaryLevel = 7;
constexpr int DefaultJobLevel = 9;
constexpr int CustomJobLevel = 10;
constexpr int AskedJobLevel = 11;
constexpr int SelectJobLevel = 12;
constexpr int VRCLevel = 14;
constexpr int QuickStartControlHeadlandLevel = 39;

constexpr int ExportReady = 12;
constexpr int UnexpectedExportError = 11;

// Null when the screen is not registered or has another type, so callers test the result.
TJobExportFailedMessage *ExportFailedMessage()
{
    return qobject_cast<TJobExportFailedMessage *>(TScreenNavigator::GetScreen(ExportFailedScreen));
}

} // namespace

TQuickStartControl::TQuickStartControl(QWidget *parent, TAppFeatures *features,
                                       TDataExchangeFunctions *dataExchange, TCommonJobFunctions *jobFunctions)
    : TQuickStartBaseControl(parent, features, dataExchange, jobFunctions)
{
}

// The case labels are the start and the markers, so entering at one skips the groups already
// passed. For example, after a field step the level is 6: with boundary recording off, job change
// on and job action 1, the walk falls through case 8 and returns level 9.
int TQuickStartControl::GetNextLevel(int level)
{
    // Each test that does not hold goes on with the groups that follow.
    switch (level) {
    case 0:
        if (BoolParam(ExportReportParam))
            return ExportLevel;
        [[fallthrough]];
    case 2:
        if (BoolParam(ChangeFieldParam)) {
            switch (IntParam(FieldActionParam)) {
            case 0:
                return SelectFieldLevel;
            case 1:
                return LocateFieldLevel;
            case 2:
                return CreateFieldLevel;
            // An action outside the known values skips the group instead of stopping the run.
            default:
                break;
            }
        }
        [[fallthrough]];
    case 6:
        if (BoolParam(RecordBoundaryParam))
            return BoundaryLevel;
        [[fallthrough]];
    case 8:
        if (BoolParam(ChangeJobParam)) {
            switch (IntParam(JobActionParam)) {
            case 0:
                return SelectJobLevel;
            case 1:
                return DefaultJobLevel;
            case 2:
                return CustomJobLevel;
            case 3:
                return AskedJobLevel;
            default:
                break;
            }
        }
        [[fallthrough]];
    case 13:
        if (BoolParam(LoadVRCParam) && IsFeatureEnabled(VRCFeature))
            return VRCLevel;
        [[fallthrough]];
    case 15:
        if (IsFeatureAvailable(HeadlandFeature) && BoolParam(SetHeadlandParam))
            return QuickStartControlHeadlandLevel;
        // No step of this variant is left. The base class gets the level as it is, and since it is
        // not marker 42 the guidance mode is still considered.
        return TQuickStartBaseControl::GetNextLevel(level);
    default:
        return TQuickStartBaseControl::GetNextLevel(level);
    }
}

// Alternatives within a group share one marker, so creating, selecting and locating a field all
// lead to 6 and no second field step follows.
int TQuickStartControl::GetLevelAfter(int level)
{
    switch (level) {
    case ExportLevel:
        return 2;
    case CreateFieldLevel:
    case SelectFieldLevel:
    case LocateFieldLevel:
        return 6;
    case BoundaryLevel:
        return 8;
    case DefaultJobLevel:
    case CustomJobLevel:
    case AskedJobLevel:
    case SelectJobLevel:
        return 13;
    case VRCLevel:
        return 15;
    default:
        return TQuickStartBaseControl::GetLevelAfter(level);
    }
}

void TQuickStartControl::ExecuteLevel(int level)
{
    // The base class marks the step as in progress itself, so the call returns before that is done
    // here. The finish, level 49, also takes this way.
    if (level < ExportLevel || level > 15) {
        TQuickStartBaseControl::ExecuteLevel(level);
        return;
    }
    GetStatusWindow()->SetStepState(level, TQuickStartStatus::StepInProgress);
    switch (level) {
    case ExportLevel:
        ExecuteExport();
        break;
    case CreateFieldLevel:
        ShowStepWindow(NewFieldScreen);
        break;
    case SelectFieldLevel:
    case LocateFieldLevel:
        ExecuteField(level);
        break;
    case BoundaryLevel:
        // A refusal writes its reason into the message slot, from where FailRun adds it to the
        // final text.
        if (BoundaryControllerPtr && BoundaryControllerPtr->StartBoundaryRecording(*MessageSlot()))
            OnCurrentLevelSuccess();
        else
            OnCurrentLevelFailure();
        break;
    case DefaultJobLevel:
    case CustomJobLevel:
        ExecuteCreateJob(level);
        break;
    case AskedJobLevel:
        ExecuteAskedJob();
        break;
    case SelectJobLevel:
        ExecuteSelectJob();
        break;
    case VRCLevel:
        ExecuteVRC();
        break;
    default:
        break;
    }
}

// A failed check goes to OnExportJobFailed rather than to OnCurrentLevelFailure, so that the user
// can still continue without the export. Retry comes back here and repeats the check.
void TQuickStartControl::ExecuteExport()
{
    const int code = JobControllerPtr ? JobControllerPtr->CheckExportPreconditions(0) : UnexpectedExportError;
    if (code != ExportReady || !m_DataExchange) {
        // Code 12 means ready; if only the data exchange is absent, 11 is reported in its place,
        // because 12 is no failure.
        OnExportJobFailed(code == ExportReady ? UnexpectedExportError : code);
        return;
    }
    WaitFor(m_DataExchange, SIGNAL(JobExportSuccess()), SLOT(OnExportJobSucceeded()));
    WaitFor(m_DataExchange, SIGNAL(JobExportFailed(int)), SLOT(OnExportJobFailed(int)));
    // The run's own dialog tells of a failure; the export's message would repeat it.
    if (TJobExportFailedMessage *message = ExportFailedMessage())
        message->m_SuppressNextMessage = true;
    // Comes last: the connections and the suppression must be in place in case the export reports
    // within this call.
    m_DataExchange->JobExport(0, false);
}

void TQuickStartControl::OnExportJobSucceeded()
{
    // Cleared before the step ends, because OnCurrentLevelSuccess may run the following steps
    // within this call and the flag was meant for this export alone.
    if (TJobExportFailedMessage *message = ExportFailedMessage())
        message->m_SuppressNextMessage = false;
    OnCurrentLevelSuccess();
}

void TQuickStartControl::ExecuteField(int level)
{
    auto *chooser = qobject_cast<TSelectFile *>(TScreenNavigator::GetScreen(SelectFileScreen));
    if (!chooser)
        return;
    chooser->SetFileType(TSelectFile::FieldKind);
    // Locating also opens the chooser, so its Ok() and Cancel() end the step in both cases.
    ShowStepWindow(SelectFileScreen);
    if (level == LocateFieldLevel) {
        // The field found at the vehicle is taken without asking.
        chooser->SetWarnIfFieldActive(false);
        // Queued, so that the search starts from the event loop, after this method has returned
        // and with the chooser's signals connected. The slot is found by its name at run time, so
        // renaming it would not be noticed by the compiler.
        QMetaObject::invokeMethod(chooser, "OnSelectFieldByGPS", Qt::QueuedConnection);
    }
}

// Acts at once, without a window. A configured name is validated with the reason going to the
// message slot, while a default name comes from the job controller and is used unchecked.
void TQuickStartControl::ExecuteCreateJob(int level)
{
    if (!m_JobFunctions || !m_JobFunctions->CanCreateNewJob(MessageSlot()) || !JobControllerPtr) {
        OnCurrentLevelFailure();
        return;
    }
    QString name;
    if (level == DefaultJobLevel) {
        name = JobControllerPtr->MakeDefaultJobName();
    } else {
        // The name becomes a folder name: it is checked before it is used.
        name = StringParam(CustomJobNameParam);
        if (!TVerdaController::ValidateNewName(name, 0, MessageSlot())) {
            OnCurrentLevelFailure();
            return;
        }
    }
    if (JobControllerPtr->CreateNewJob(name))
        OnCurrentLevelSuccess();
    else
        OnCurrentLevelFailure();
}

// Here the window's Ok() ends the step, unlike the guideline entry in the base class, which waits
// for the guideline to be created.
void TQuickStartControl::ExecuteAskedJob()
{
    if (!m_JobFunctions || !m_JobFunctions->CanCreateNewJob(MessageSlot())) {
        OnCurrentLevelFailure();
        return;
    }
    auto *newFile = qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(NewFileScreen));
    if (!newFile)
        return;
    newFile->SetFileType(TNewFile::JobKind, 0);
    ShowStepWindow(NewFileScreen);
    // Must follow ShowStepWindow, as the call depends on the window being visible.
    if (USE_KEYBOARD_AUTOPOP)
        newFile->PopUpKeyboardIfVisible();
}

void TQuickStartControl::ExecuteSelectJob()
{
    auto *chooser = qobject_cast<TSelectFile *>(TScreenNavigator::GetScreen(SelectFileScreen));
    if (!chooser)
        return;
    chooser->SetFileType(TSelectFile::JobKind);
    ShowStepWindow(SelectFileScreen);
}

void TQuickStartControl::ExecuteVRC()
{
    // The order of the tests matters: the wizard is opened only after the job functions have said
    // that it is available.
    if (!m_JobFunctions || !m_JobFunctions->IsVRCAvailable(MessageSlot()) || !m_JobFunctions->TryShowVRCWizard()) {
        OnCurrentLevelFailure();
        return;
    }
    // TryShowVRCWizard has shown the wizard; its answer ends the step.
    if (TWindow *wizard = TScreenNavigator::GetScreen(VRCWizardScreen)) {
        // ShowStepWindow is not used because it would show the wizard a second time. Recording the
        // window lets CancelTask close it.
        SetStepWindow(wizard);
        WaitFor(wizard, SIGNAL(Ok()), SLOT(OnCurrentLevelSuccess()));
        WaitFor(wizard, SIGNAL(Cancel()), SLOT(OnCurrentLevelFailure()));
    }
}
