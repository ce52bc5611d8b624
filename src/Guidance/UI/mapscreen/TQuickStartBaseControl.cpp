/*
 * Drives a quick start run as a loop: GetNextLevel picks a level from the settings, ExecuteLevel
 * does its work, and EndStep records the outcome, moves on to the marker behind the step and emits
 * ExecuteNextLevel to go round again. Steps that act at once therefore nest inside one another's
 * calls. m_CurrentLevel decides whether a late report still counts, and a message left in
 * m_Message at the finish means failure. A step that waits registers its sources through WaitFor,
 * and ForgetStep must cut them before the walk moves on. Hiding the status window makes the
 * sequencer idle again.
 */
#include "TQuickStartBaseControl.h"

#include "ConsoleNumbers.h"
#include "EGuidanceMode.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TControlledTrafficNewProjectLines.h"
#include "TGuidelineController.h"
#include "THeadlandManager.h"
#include "TJobExportFailedMessage.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TNewFile.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSelectFile.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "ScreenGlobals.h"

#include <QPixmap>
#include <QTimer>
#include <QWriteLocker>

namespace {

constexpr int DelayedHideMs = 2000;

constexpr int HideOnSuccessParam = 12813;
constexpr int SetGuidanceModeParam = 12811;
constexpr int QuickStartBaseControlGuidanceModeParam = 12819;
constexpr int ChangeGuidelineParam = 12812;
constexpr int GuidelineActionParam = 12816;

constexpr int ProjectLinesScreen = 179;

// These numbers must stay above 15, because TQuickStartControl handles 1 to 15 itself and passes
// the others on to this class. The markers 40, 46 and 48 appear as plain numbers in GetNextLevel
// and GetLevelAfter and have to change together with these.
constexpr int HeadlandLevel = 39;
constexpr int GuidanceModeLevel = 41;
constexpr int GuidanceModeMarker = 42;
constexpr int DefaultGuidelineLevel = 43;
constexpr int CustomGuidelineLevel = 44;
constexpr int AskedGuidelineLevel = 45;
constexpr int LoadGuidelineLevel = 47;

} // namespace

// The features, the data exchange and the job functions are kept as plain pointers and are not
// deleted here, so they must stay valid as long as the sequencer uses them.
TQuickStartBaseControl::TQuickStartBaseControl(QWidget *parent, TAppFeatures *features,
                                               TDataExchangeFunctions *dataExchange, TCommonJobFunctions *jobFunctions)
    : m_Features(features)
    , m_DataExchange(dataExchange)
    , m_JobFunctions(jobFunctions)
    , m_StatusWindow(parent, features)
{
    m_StatusWindow.setVisible(false);
    m_USBFailureDialog = new TMessageDialog(MainScreen, QString(), QString(),
                                            TMessageDialog::ContinueCancelRetryDialog, false, QPixmap());
    m_FailureDialog =
        new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::ContinueCancelDialog, false, QPixmap());

    // Sender and receiver are the same object, so the emit runs OnExecuteNextLevel before it
    // returns. A queued connection here would break the promise that Start has run the immediate
    // steps when it returns.
    connect(this, &TQuickStartBaseControl::ExecuteNextLevel, this, &TQuickStartBaseControl::OnExecuteNextLevel);
    connect(this, &TQuickStartBaseControl::TaskComplete, &m_StatusWindow, &TQuickStartStatus::OnTaskComplete);
    connect(&m_StatusWindow, &TQuickStartStatus::QuickStartTaskCancelled, this, &TQuickStartBaseControl::CancelTask);
    connect(&m_StatusWindow, &TQuickStartStatus::WindowHidden, this,
            &TQuickStartBaseControl::OnQuickStartStatusWindowHidden);
    for (TMessageDialog *dialog : {m_USBFailureDialog.data(), m_FailureDialog.data()}) {
        connect(dialog, &TMessageDialog::Continue, this, &TQuickStartBaseControl::OnContinueWithNextLevel);
        connect(dialog, &TMessageDialog::Cancel, this, &TQuickStartBaseControl::OnCurrentLevelFailure);
    }
    // Queued, so that the dialog has closed before the step runs again.
    connect(m_USBFailureDialog, &TMessageDialog::Retry, this, &TQuickStartBaseControl::OnRetryCurrentLevel,
            Qt::QueuedConnection);
    // Without console events the Retry button keeps the state it was given when the dialog was
    // shown.
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TQuickStartBaseControl::OnUSBInsert);
}

TQuickStartBaseControl::~TQuickStartBaseControl()
{
    // A run ends with the sequencer: the step's sources no longer report to it.
    ForgetStep();
    // The main screen may have destroyed the dialogs already; the QPointers are then null and the
    // deletes do nothing.
    delete m_USBFailureDialog;
    delete m_FailureDialog;
}

// Without a configuration manager this gives false, which switches the configured steps off: a run
// then goes from level 0 straight to level 49.
bool TQuickStartBaseControl::BoolParam(int id)
{
    return ConfigManager && ConfigManager->GetParam(EParamID(id)).toBool();
}

// The fallback 0 is also a real choice, such as loading a guideline in GetNextLevel, so test the
// step's on/off parameter with BoolParam before reading its action.
int TQuickStartBaseControl::IntParam(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)).toInt() : 0;
}

QString TQuickStartBaseControl::StringParam(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)).toString() : QString();
}

// Without a features object a feature counts as disabled, and IsFeatureAvailable answers in the
// same way.
bool TQuickStartBaseControl::IsFeatureEnabled(int feature) const
{
    return m_Features && m_Features->IsEnabled(EFeature(feature));
}

bool TQuickStartBaseControl::IsFeatureAvailable(int feature) const
{
    return m_Features && m_Features->IsAvailable(EFeature(feature));
}

bool TQuickStartBaseControl::IsStepPending() const
{
    return !m_Idle && m_CurrentLevel != StartLevel && m_CurrentLevel != FinishLevel;
}

// The receiver is the connection's context, so the callback is dropped when the receiver is
// destroyed. Each call adds a connection that also serves later runs; calling this again for the
// same receiver makes the callback run twice.
void TQuickStartBaseControl::NotifyFinished(QObject *receiver, const std::function<void()> &finished)
{
    connect(this, &TQuickStartBaseControl::QuickStartHasFinished, receiver, finished);
}

void TQuickStartBaseControl::Start()
{
    // A hide timer still running from the previous run would otherwise close the window in the
    // middle of this one.
    if (m_DelayedHideTimer)
        m_DelayedHideTimer->stop();
    ForgetStep();
    m_CurrentLevel = StartLevel;
    m_Message.clear();
    m_StatusWindow.ShowWindow(false);
    m_StatusWindow.Reset();
    m_Success = false;
    // Must be cleared before the emit, since OnExecuteNextLevel refuses to go on while the
    // sequencer is idle.
    m_Idle = false;
    emit ExecuteNextLevel();
}

void TQuickStartBaseControl::OnExecuteNextLevel()
{
    // The status window may have been hidden while a step was ending; the walk then stops here
    // instead of opening the next step.
    if (m_Idle)
        return;
    m_CurrentLevel = GetNextLevel(m_CurrentLevel);
    ExecuteLevel(m_CurrentLevel);
}

// Remembers the source so that ForgetStep can cut it. There are two places, so a step may wait on
// two objects at most; a third would be connected without being remembered. A place whose object
// has been destroyed reads as null and is used again.
void TQuickStartBaseControl::SetStepSource(QObject *source)
{
    // A source already known keeps its connections. ShowStepWindow relies on this: its second
    // WaitFor, for Cancel(), must not cut the Ok() connected just before.
    for (const QPointer<QObject> &known : m_StepSources) {
        if (known == source)
            return;
    }
    // Whatever an earlier step left connected from this object must not end this one.
    disconnect(source, nullptr, this, nullptr);
    for (QPointer<QObject> &slot : m_StepSources) {
        if (!slot) {
            slot = source;
            return;
        }
    }
}

// Signal and slot are given by name, so that a variant can pass a slot of its own, as
// TQuickStartControl does with OnExportJobSucceeded. A misspelt name compiles and shows up only as
// a failed connect at run time.
void TQuickStartBaseControl::WaitFor(QObject *source, const char *signal, const char *slot)
{
    if (!source)
        return;
    SetStepSource(source);
    connect(source, signal, this, slot);
}

bool TQuickStartBaseControl::ShowStepWindow(int screenID)
{
    TWindow *window = TScreenNavigator::GetScreen(screenID);
    if (!window)
        return false;
    SetStepWindow(window);
    // Connected before the window is shown, so that an answer given while it opens is not lost.
    WaitFor(window, SIGNAL(Ok()), SLOT(OnCurrentLevelSuccess()));
    WaitFor(window, SIGNAL(Cancel()), SLOT(OnCurrentLevelFailure()));
    window->ShowWindow(false);
    return true;
}

// Cuts every connection from a source to this object, whatever the signal. An object connected for
// good in the constructor, such as the status window, must therefore not be passed to WaitFor.
// Calling this with no step open is harmless.
void TQuickStartBaseControl::ForgetStep()
{
    for (QPointer<QObject> &source : m_StepSources) {
        if (source)
            disconnect(source, nullptr, this, nullptr);
        source = nullptr;
    }
    m_StepWindow = nullptr;
}

// The order matters: the sources are cut first so that they cannot report again, the state is
// recorded while m_CurrentLevel still names the step, and only then does the level move to the
// marker. For example, guidance mode 41 is marked done, the level becomes 42, and the emit asks
// GetNextLevel(42).
void TQuickStartBaseControl::EndStep(int state)
{
    ForgetStep();
    m_StatusWindow.SetStepState(m_CurrentLevel, state);
    m_CurrentLevel = GetLevelAfter(m_CurrentLevel);
    emit ExecuteNextLevel();
}

void TQuickStartBaseControl::OnCurrentLevelSuccess()
{
    // A late report, after the run was cancelled or has ended, changes nothing.
    if (!IsStepPending())
        return;
    EndStep(TQuickStartStatus::StepDone);
}

void TQuickStartBaseControl::OnCurrentLevelFailure()
{
    if (IsStepPending())
        FailRun();
}

void TQuickStartBaseControl::CancelTask()
{
    if (!IsStepPending())
        return;
    // Copied because ForgetStep clears m_StepWindow before the window is hidden.
    QPointer<TWindow> window = m_StepWindow;
    // Cut first, so that closing the step's window cannot end the step a second time.
    ForgetStep();
    if (window && window->isVisible())
        window->HideWindow();
    FailRun();
}

// Goes straight to the finish without asking GetNextLevel, so the remaining steps are skipped. The
// text put together here is never empty, and that is how ExecuteFinish knows that the run failed.
void TQuickStartBaseControl::FailRun()
{
    ForgetStep();
    m_StatusWindow.SetStepState(m_CurrentLevel, TQuickStartStatus::StepFailed);
    // The refused operation's reason becomes the second line, as in "Procedure failed." followed
    // by "Guideline cannot be created in current mode."; without a reason the first line stands
    // alone.
    const QString reason = m_Message;
    m_Message = tr("Procedure failed.");
    if (!reason.isEmpty())
        m_Message += QStringLiteral("\n") + reason;
    m_CurrentLevel = FinishLevel;
    ExecuteLevel(FinishLevel);
}

// The step stays marked as failed, but its message is cleared; otherwise ExecuteFinish would
// report the whole run as failed although the user chose to go on.
void TQuickStartBaseControl::OnContinueWithNextLevel()
{
    if (!IsStepPending())
        return;
    m_Message.clear();
    EndStep(TQuickStartStatus::StepFailed);
}

// The level has not moved since the failure, so the same step runs again from its beginning. As
// Retry arrives queued, the run may have ended in the meantime, which the test catches.
void TQuickStartBaseControl::OnRetryCurrentLevel()
{
    if (!IsStepPending())
        return;
    m_Message.clear();
    ExecuteLevel(m_CurrentLevel);
}

void TQuickStartBaseControl::OnUSBInsert(bool present)
{
    if (m_USBFailureDialog)
        m_USBFailureDialog->EnableButton(TMessageDialog::RetryButton, present);
}

// Asks the user instead of failing the run. The level stays on the export step, so that Continue,
// Cancel and Retry still find a pending step to act on. Also called directly by the variant when
// the export cannot begin.
void TQuickStartBaseControl::OnExportJobFailed(int result)
{
    if (!IsStepPending())
        return;
    ForgetStep();
    const QString text = TJobExportFailedMessage::GetText(result) + QStringLiteral("\n");
    // Result 0 is the one offered a retry with a USB drive; any other, such as 11, gets the dialog
    // with Continue and Cancel alone.
    if (result == 0) {
        m_USBFailureDialog->SetTitle(tr("Export Job Report Failed"));
        m_USBFailureDialog->SetMessage(
            text + tr("Select Continue to ignore the error and proceed with the Quick Start, select Cancel to halt "
                      "Quick Start, or insert USB and select Retry to retry Job Export Step."));
        m_USBFailureDialog->ShowWindow(true);
        // Sets the button for the drive's present state; OnUSBInsert follows later changes while
        // the dialog is open.
        m_USBFailureDialog->EnableButton(TMessageDialog::RetryButton, TSystemSettingsProxy().IsExternalDrivePresent());
    } else {
        m_FailureDialog->SetTitle(tr("Export Job Report Failed"));
        m_FailureDialog->SetMessage(text + tr("Select Continue to ignore the error and proceed with the Quick Start, "
                                              "or select Cancel to halt Quick Start."));
        m_FailureDialog->ShowWindow(true);
    }
}

void TQuickStartBaseControl::OnDelayedHideWindow()
{
    // A QTimer repeats unless it is made single-shot, so it has to be stopped here.
    if (m_DelayedHideTimer)
        m_DelayedHideTimer->stop();
    m_StatusWindow.OnOk();
}

void TQuickStartBaseControl::OnQuickStartStatusWindowHidden()
{
    // A window closed in the middle of a step ends the run with it.
    ForgetStep();
    // From here on IsStepPending is false, so late signals are ignored. It is set before the
    // signal, so that a receiver already sees an idle sequencer and can start a new run.
    m_Idle = true;
    emit QuickStartHasFinished();
}

// Chooses among the shared steps after the headland. A variant passes on its own markers too:
// level 15 or 40 is treated like the start and goes to the guidance mode if that is configured.
int TQuickStartBaseControl::GetNextLevel(int level)
{
    if (level == 46 || level == 48)
        return FinishLevel;
    // Marker 42 means that the guidance mode has just been set; without this test the walk would
    // return to level 41 for ever.
    if (level != GuidanceModeMarker && BoolParam(SetGuidanceModeParam))
        return GuidanceModeLevel;
    if (!BoolParam(ChangeGuidelineParam))
        return FinishLevel;
    // Guide-lock keeps no guideline to create or load.
    if (!IsFeatureEnabled(ControlledTrafficFeature) && IntParam(QuickStartBaseControlGuidanceModeParam) == GUIDELOCK_PATTERN)
        return FinishLevel;
    switch (IntParam(GuidelineActionParam)) {
    case 0:
        return LoadGuidelineLevel;
    case 1:
        return DefaultGuidelineLevel;
    case 2:
        return CustomGuidelineLevel;
    case 3:
        return AskedGuidelineLevel;
    default:
        return FinishLevel;
    }
}

// The three ways of creating a guideline share marker 46, since one run takes one of them. Both 46
// and 48 lead to the finish.
int TQuickStartBaseControl::GetLevelAfter(int level)
{
    switch (level) {
    case HeadlandLevel:
        return 40;
    case GuidanceModeLevel:
        return GuidanceModeMarker;
    case DefaultGuidelineLevel:
    case CustomGuidelineLevel:
    case AskedGuidelineLevel:
        return 46;
    case LoadGuidelineLevel:
        return 48;
    default:
        return level;
    }
}

void TQuickStartBaseControl::ExecuteLevel(int level)
{
    m_StatusWindow.SetStepState(level, TQuickStartStatus::StepInProgress);
    switch (level) {
    case HeadlandLevel:
        ExecuteHeadland();
        break;
    case GuidanceModeLevel:
        ExecuteGuidanceMode();
        break;
    case DefaultGuidelineLevel:
    case CustomGuidelineLevel:
    case AskedGuidelineLevel:
        ExecuteCreateGuideline(level);
        break;
    case LoadGuidelineLevel:
        ExecuteLoadGuideline();
        break;
    case FinishLevel:
        ExecuteFinish();
        break;
    default:
        break;
    }
}

// Reached by the normal walk and from FailRun. m_Success was cleared by Start and is set only when
// no message is left. The window stays open after a failure, so that the reason can be read.
void TQuickStartBaseControl::ExecuteFinish()
{
    if (m_Message.isEmpty()) {
        m_Message = tr("Procedure complete.");
        m_Success = true;
    }
    emit TaskComplete(m_Success, m_Message);
    if (m_Success && BoolParam(HideOnSuccessParam)) {
        if (!m_DelayedHideTimer) {
            m_DelayedHideTimer = new QTimer(this);
            connect(m_DelayedHideTimer, &QTimer::timeout, this, &TQuickStartBaseControl::OnDelayedHideWindow);
        }
        m_DelayedHideTimer->start(DelayedHideMs);
    }
}

// The width is stored in the job information even if enabling the headland is refused afterwards.
// Without a configuration manager it counts as 0.
void TQuickStartBaseControl::ExecuteHeadland()
{
    const double width = ConfigManager ? ConfigManager->GetParam(EParamID(HeadlandWidthParam)).toDouble() : 0.0;
    if (JobInfoPtr) {
        // The braces release the write lock before the step ends, because OnCurrentLevelSuccess
        // runs the following steps within this call.
        const QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetHeadlandWidth(width);
    }
    // A width of 0 means no headland: an existing one is reset and the step succeeds without
    // asking whether a headland can be enabled.
    if (width == 0.0) {
        if (VerdaControllerPtr)
            VerdaControllerPtr->ResetHeadland();
        OnCurrentLevelSuccess();
        return;
    }
    THeadlandManager *headland = VerdaControllerPtr ? VerdaControllerPtr->m_headlandManager : nullptr;
    if (headland && headland->CanEnableHeadland(MessageSlot())) {
        VerdaControllerPtr->SetHeadlandActive(false);
        OnCurrentLevelSuccess();
    } else {
        OnCurrentLevelFailure();
    }
}

void TQuickStartBaseControl::ExecuteGuidanceMode()
{
    const int mode = IntParam(IsFeatureEnabled(ControlledTrafficFeature) ? ControlledTrafficGuidanceModeParam
                                                                          : QuickStartBaseControlGuidanceModeParam);
    // When the mode is already the wanted one the controller is left alone, and the step succeeds
    // even without a controller.
    if (mode != GetCurrentGuidanceMode()) {
        if (!GuidelineControllerPtr) {
            OnCurrentLevelFailure();
            return;
        }
        GuidelineControllerPtr->SetGuidanceMode(EGuidanceMode(mode));
    }
    OnCurrentLevelSuccess();
}

// In project lines mode under controlled traffic a wizard creates the lines, and its Ok() or
// Cancel() ends the step. Otherwise the step ends with the controller's NewGuideline() signal.
void TQuickStartBaseControl::ExecuteCreateGuideline(int level)
{
    if (IsFeatureEnabled(ControlledTrafficFeature) && GetCurrentGuidanceMode() == PROJECT_LINES_PATTERN) {
        auto *wizard = qobject_cast<TControlledTrafficNewProjectLines *>(TScreenNavigator::GetScreen(ProjectLinesScreen));
        if (!wizard)
            return;
        if (level == DefaultGuidelineLevel)
            wizard->SetFileNameMode(TControlledTrafficNewProjectLines::DefaultName);
        else if (level == CustomGuidelineLevel)
            wizard->SetFileNameMode(TControlledTrafficNewProjectLines::GivenName,
                                    StringParam(CustomGuidelineNameParam));
        else
            wizard->SetFileNameMode(TControlledTrafficNewProjectLines::AskForName);
        ShowStepWindow(ProjectLinesScreen);
        return;
    }
    auto *newFile = qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(NewFileScreen));
    if (!newFile)
        return;
    if (!TNewFile::CanCreateFileType(TNewFile::GuidelineKind)) {
        m_Message = tr("Guideline cannot be created in current mode.");
        OnCurrentLevelFailure();
        return;
    }
    if (!GuidelineControllerPtr || !VerdaControllerPtr) {
        OnCurrentLevelFailure();
        return;
    }
    // Connected before the guideline is requested, so that a signal sent during the call is
    // caught. If the name is refused below, the failure cuts this wait again.
    WaitFor(VerdaControllerPtr, SIGNAL(NewGuideline()), SLOT(OnCurrentLevelSuccess()));
    if (level == DefaultGuidelineLevel) {
        GuidelineControllerPtr->CreateNewGuideline(GuidelineControllerPtr->MakeDefaultGuidelineName());
    } else if (level == CustomGuidelineLevel) {
        const QString name = StringParam(CustomGuidelineNameParam);
        if (TVerdaController::ValidateNewName(name, 1, MessageSlot()))
            GuidelineControllerPtr->CreateNewGuideline(name);
        else
            OnCurrentLevelFailure();
    } else {
        // The entry window's Ok() is not awaited: the step succeeds when the guideline has been
        // created, and only Cancel() comes from the window. The step thus uses both source places.
        newFile->SetFileType(TNewFile::GuidelineKind, 0);
        SetStepWindow(newFile);
        WaitFor(newFile, SIGNAL(Cancel()), SLOT(OnCurrentLevelFailure()));
        newFile->ShowWindow(false);
        if (USE_KEYBOARD_AUTOPOP)
            newFile->PopUpKeyboardIfVisible();
    }
}

void TQuickStartBaseControl::ExecuteLoadGuideline()
{
    auto *chooser = qobject_cast<TSelectFile *>(TScreenNavigator::GetScreen(SelectFileScreen));
    if (!chooser)
        return;
    if (!TSelectFile::IsFileTypeAvailable(TSelectFile::GuidelineKind)) {
        m_Message = tr("Guideline cannot be selected in current mode.");
        OnCurrentLevelFailure();
        return;
    }
    // The kind is set before the window is shown, since the same chooser also serves fields and
    // jobs.
    chooser->SetFileType(TSelectFile::GuidelineKind);
    ShowStepWindow(SelectFileScreen);
}
