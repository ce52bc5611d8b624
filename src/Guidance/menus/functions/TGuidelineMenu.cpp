/*
 * Builds the guideline elements of the map menu and works out their icons, names, visibility and
 * enabling afresh on each refresh. Signals from the controllers and the features lead to
 * RefreshForMode, with the mode the signal carries or the current one; only a change to guide-lock
 * closes the menu instead. Presses go the other way, to the guideline controller or to a screen
 * looked up by id. The constructor has to add the elements before its first refresh, because the
 * refresh finds them by the ids kept then.
 */
#include "TGuidelineMenu.h"

#include "ConsoleAccess.h"
#include "FeatureQueries.h"
#include "MenuFunctionsShared.h"
#include "TABLineScreen.h"
#include "TConfigManager.h"
#include "TFileChooserScreen.h"
#include "TFileNameScreen.h"
#include "TGuidelineController.h"
#include "TMessageDialog.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"
#include "TWindow.h"

#include <QPixmap>

namespace {

// Handed to the file screens before they open. The job menu uses the same two screens with its own
// kind, so the kind has to be set on every opening.
constexpr int GuidelineFileKind = 1;
constexpr int NewGuidelineSubKind = 0;

// Reads the configuration on each call, so a refresh sees a trigger changed since the last one.
int TriggerMode()
{
    return ConsoleParam(TriggerModeParam).toInt();
}

} // namespace

TGuidelineMenu::TGuidelineMenu(TCanvas *canvas, TGuidelineController *guidelines, TVerdaController *controller,
                               TAppUserLevels *userLevels, int changeGuidanceModeMenuID, int triggerMenuID)
    : TMapCanvasMenu(canvas, QStringLiteral("GuidelineMenu"), userLevels)
    , m_guidelineController(guidelines)
{
    // The menu also works without a guideline controller: the refresh then takes state 0, not
    // paused and an empty guideline name, which leaves recording disabled.
    if (m_guidelineController) {
        connect(m_guidelineController, &TGuidelineController::GuidelineModeChanged, this,
                &TGuidelineMenu::OnGuidelineModeChanged);
        connect(m_guidelineController, &TGuidelineController::GuidelineACModeChanged, this,
                &TGuidelineMenu::OnGuidelineACModeChanged);
        connect(m_guidelineController, &TGuidelineController::GuidanceCurveNotEnoughPoints, this,
                &TGuidelineMenu::OnGuidanceCurveNotEnoughPoints);
    }
    // The task-data signal comes from the global controller, the guideline signals below from the
    // one passed in. Each is checked by itself, so one may be null without the other's connections
    // being lost.
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::TaskDataModeChanged, this,
                &TGuidelineMenu::OnTaskDataModeChanged);
    if (controller) {
        connect(controller, &TVerdaController::NewGuideline, this, &TGuidelineMenu::OnNewGuideline);
        connect(controller, &TVerdaController::PivotPatternAutoCompleted, this,
                &TGuidelineMenu::OnPivotPatternAutoCompleted);
    }

    // This element and the next open another menu by its id; the ones after them call a slot of
    // this menu.
    m_guidanceModeMenuId = AddRecipeElement(EControl(40), SteeringMMIGroup(), QT_TR_NOOP("Guidance Mode Menu"),
                                            "ChangeGuidanceModeMenu", true, QStringLiteral("ABLine"),
                                            TActivationConfig(changeGuidanceModeMenuID, ElementHideNone));
    m_triggerMenuId = AddRecipeElement(EControl(41), SteeringMMIGroup(), QT_TR_NOOP("Adaptive Curve Mode Menu"),
                                       "ChangeACModeMenu", true, QStringLiteral("TriggerCoverage"),
                                       tr("Coverage Triggered Adaptive Curve Mode", "ToolTip"),
                                       TActivationConfig(triggerMenuID, ElementHideNone));
    // The slot is named in a string, so renaming OnSelect without changing the string here still
    // compiles. The same holds for the other slots below.
    m_selectId = AddRecipeElement(EControl(45), GuidelinesMMIGroup(), QT_TR_NOOP("Select Guideline"), "Select", true,
                                  QStringLiteral("Select"), TActivationConfig(this, "OnSelect", ElementHideAllMenus));
    m_newId = AddRecipeElement(EControl(46), GuidelinesMMIGroup(), QT_TR_NOOP("Create New AB Line"), "NewABLine",
                               false, QStringLiteral("NewABLine"), TActivationConfig(this, "OnNew", ElementHideAllMenus));
    m_recordId = AddRecipeElement(EControl(47), GuidelinesMMIGroup(), QT_TR_NOOP("Record Guideline"), "ToggleRecord",
                                  true, QStringLiteral("APoint"), tr("Set A Point", "ToolTip"),
                                  TActivationConfig(this, "OnRecord", ElementHideAllMenus));
    m_manualEntryId = AddRecipeElement(EControl(48), GuidelinesMMIGroup(),
                                       QT_TR_NOOP("Open Manual AB Line Entry Window"), "ManualAB", false,
                                       QStringLiteral("EnterLocation"),
                                       TActivationConfig(this, "OnABLineManualEntry", ElementHideAllMenus));
    if (TAppFeatures *features = GetAppFeatures())
        connect(features, &TAppFeatures::FeaturesEnabledChanged, this, &TGuidelineMenu::OnFeaturesEnabledChanged);
    m_pauseId = AddRecipeElement(EControl(49), GuidelinesMMIGroup(), QT_TR_NOOP("Pause Curve Recording"),
                                 "PauseRecord", true, QStringLiteral("PauseCurve"),
                                 tr("Pause/Resume Curve Recording", "ToolTip"),
                                 TActivationConfig(this, "OnPause", ElementHideAllMenus));
    // Not through the virtual table: the menu is still being built.
    TGuidelineMenu::RefreshMenu();
}

void TGuidelineMenu::RefreshMenu()
{
    RefreshForMode(EGuidanceMode(GetCurrentGuidanceMode()));
}

// Works in layers, and their order matters: defaults from the active field, then what the mode
// asks for, then the vetoes of a missing guideline name and of controlled traffic, and last the
// shortcuts, which follow the final enabling. A rule put in too early can be overwritten by a
// later layer.
void TGuidelineMenu::RefreshForMode(EGuidanceMode mode)
{
    const bool fieldActive = !ConsoleParam(ActiveFieldParam).toString().isEmpty();
    ChangeElements([&] {
        TElementState *record = GetElementState(m_recordId);
        TElementState *manual = GetElementState(m_manualEntryId);
        TElementState *newLine = GetElementState(m_newId);
        TElementState *select = GetElementState(m_selectId);
        TElementState *pause = GetElementState(m_pauseId);
        if (!record || !manual || !newLine || !select || !pause)
            return false;

        // The mode and trigger menus are optional: unlike the five elements above, a missing one
        // is skipped and the rest is still refreshed.
        if (TElementState *modeMenu = GetElementState(m_guidanceModeMenuId)) {
            const TAppFeatures *features = GetAppFeatures();
            modeMenu->SetIconName(GuidanceModeIconName(mode));
            // A choice needs at least two modes: with one enabled mode the element is hidden, with
            // two it shows.
            modeMenu->SetVisible(features && features->GetEnabledGuidanceModes().size() > 1);
            modeMenu->SetEnabled(fieldActive);
        }
        record->SetEnabled(fieldActive);
        // Pause starts hidden and disabled in every mode; only the identical curve brings it back
        // below. Without this reset it would stay on screen after a change to another mode.
        pause->SetEnabled(false);
        pause->SetVisible(false);
        const bool paused = m_guidelineController && m_guidelineController->IsCurveRecordingPaused();
        TElementState *trigger = GetElementState(m_triggerMenuId);
        if (trigger) {
            trigger->SetVisible(false);
            trigger->SetEnabled(fieldActive);
        }
        manual->SetVisible(false);
        if (mode == CURVE_PATTERN && trigger) {
            trigger->SetVisible(true);
            trigger->SetIconName(GuidelineTriggerIconName(TriggerMode()));
            trigger->SetName(GuidelineTriggerToolTip(TriggerMode()));
        } else if (mode == AB_LINE_PATTERN) {
            manual->SetVisible(true);
        }
        const bool guideLock = mode == GUIDELOCK_PATTERN;
        select->SetVisible(!guideLock);
        newLine->SetVisible(!guideLock);
        record->SetVisible(!guideLock);
        // OnSelect and OnNew can only open screens that exist, so the enabling asks for the same
        // screen ids as they do.
        select->SetEnabled(fieldActive && HasWindow(SelectFileScreen));
        newLine->SetEnabled(fieldActive && HasWindow(NewFileScreen));

        const int state = m_guidelineController ? m_guidelineController->GetGuidelineState() : 0;
        const auto showRecord = [record](const char *icon, const QString &name) {
            record->SetIconName(QString::fromLatin1(icon));
            record->SetName(name);
        };
        const auto showNew = [newLine](const char *icon, const QString &name) {
            newLine->SetIconName(QString::fromLatin1(icon));
            newLine->SetName(name);
        };
        switch (mode) {
        case AB_LINE_PATTERN:
            // With an active field, state 0 offers the A point and state 1 the B point, both
            // enabled. State 2 still shows the B point and state 3 the A point again, but the
            // check below disables the element for both.
            if (state == 0 || state == 3)
                showRecord("APoint", tr("Set A Point", "ToolTip"));
            else
                showRecord("BPoint", tr("Set B Point", "ToolTip"));
            if (state != 0 && state != 1)
                record->SetEnabled(false);
            showNew("NewABLine", tr("Create New AB Line", "ToolTip"));
            manual->SetIconName(QStringLiteral("EnterLocation"));
            manual->SetName(tr("Open Manual AB Line Entry Window", "ToolTip"));
            break;
        case CURVE_PATTERN:
            // Each state other than 0 offers the B point here; no state disables the element,
            // unlike in the AB line mode.
            if (state == 0)
                showRecord("CurveAPoint", tr("Set A Point", "ToolTip"));
            else
                showRecord("CurveBPoint", tr("Set B Point", "ToolTip"));
            // The coverage trigger records by itself.
            record->SetEnabled(fieldActive && TriggerMode() != CoverageTrigger);
            showNew("NewAdaptiveCurve", tr("Create New Adaptive Curve", "ToolTip"));
            break;
        case IDENTICAL_CURVE_PATTERN:
            pause->SetVisible(true);
            if (state == 0) {
                showRecord("CurveAPoint", tr("Set A Point", "ToolTip"));
            } else if (state == 1) {
                showRecord("CurveBPoint", tr("Set B Point", "ToolTip"));
                // While paused the B point can't be set, but pause itself stays enabled, as it is
                // also the way to resume.
                record->SetEnabled(fieldActive && !paused);
                pause->SetEnabled(fieldActive);
            } else {
                showRecord("CurveBPoint", tr("Set B Point", "ToolTip"));
                record->SetEnabled(false);
            }
            showNew("NewCurve", tr("Create New Identical Curve", "ToolTip"));
            break;
        case PIVOT_PATTERN:
            if (state == 0)
                showRecord("PivotNoRecord", tr("Start Center Pivot Recording", "ToolTip"));
            else
                showRecord("PivotRecord", tr("Stop Center Pivot Recording", "ToolTip"));
            // States other than 0 and 1 keep the stop icon but can't be pressed: state 2 shows
            // PivotRecord, disabled.
            if (state != 0 && state != 1)
                record->SetEnabled(false);
            showNew("NewPivot", tr("Create New Center Pivot", "ToolTip"));
            break;
        default:
            // Controlled traffic and guide-lock keep the icons and names they had.
            break;
        }

        const QString activeName = m_guidelineController ? m_guidelineController->GetActiveGuidelineName() : QString();
        // Has to come after the switch, which may have enabled record and pause. Manual entry gets
        // its enabling only here, and only in the AB line mode, the one mode that shows it.
        if (activeName.isEmpty()) {
            record->SetEnabled(false);
            pause->SetEnabled(false);
            if (mode == AB_LINE_PATTERN)
                manual->SetEnabled(false);
        } else if (mode == AB_LINE_PATTERN) {
            manual->SetEnabled(fieldActive);
        }
        // Overrules whatever the mode and the state allowed, but for record only; pause keeps its
        // value.
        if (IsFeatureEnabled(ControlledTrafficFeature))
            record->SetEnabled(false);
        // Taken from the element after its last enabling change. Set any earlier, the shortcut
        // could stay on for an element that a later rule disables.
        record->SetShortcut(record->IsEnabled());
        // Icon and name tell what the next press does, not the present state: a paused recording
        // shows ResumeCurve.
        pause->SetIconName(paused ? QStringLiteral("ResumeCurve") : QStringLiteral("PauseCurve"));
        pause->SetName(paused ? tr("Resume curve recording", "ToolTip") : tr("Pause curve recording", "ToolTip"));
        pause->SetShortcut(pause->IsEnabled());
        return true;
    });
}

// Uses the mode the signal brings instead of asking for the current one. On guide-lock no refresh
// takes place, so the elements keep their last look until the next one.
void TGuidelineMenu::OnGuidelineModeChanged(EGuidanceMode mode)
{
    // Guide-lock has no guideline to work on: the menu closes.
    if (mode == GUIDELOCK_PATTERN)
        HideMenu(GetMenuID());
    else
        RefreshForMode(mode);
}

void TGuidelineMenu::OnPivotPatternAutoCompleted(EGuidanceMode mode)
{
    RefreshForMode(mode);
}

void TGuidelineMenu::OnNewGuideline()
{
    RefreshForMode(EGuidanceMode(GetCurrentGuidanceMode()));
}

// The trigger affects the curve mode only: the icon and name of the trigger element, and whether
// record can be pressed.
void TGuidelineMenu::OnGuidelineACModeChanged()
{
    RefreshForMode(EGuidanceMode(GetCurrentGuidanceMode()));
}

// Leaves the recording as it is while the dialog is open; only Cancel reaches the controller,
// through OnCancelRecordingGuideline.
void TGuidelineMenu::OnGuidanceCurveNotEnoughPoints()
{
    auto *dialog = new TMessageDialog(
        nullptr, tr("Guideline Not Valid"),
        tr("Recorded guideline is very short. Press \"Okay\" to continue recording, or \"Cancel\" to discard "
           "guideline."),
        TMessageDialog::OkCancelDialog, true, QPixmap());
    dialog->ShowWindow(true);
    // OK goes on recording: nothing to do.
    connect(dialog, &TWindow::Cancel, this, &TGuidelineMenu::OnCancelRecordingGuideline);
}

// Features decide two things in the refresh: whether there is more than one mode to choose from,
// and whether controlled traffic blocks recording.
void TGuidelineMenu::OnFeaturesEnabledChanged()
{
    RefreshMenu();
}

// One call serves all the labels of the element, from setting the A point to stopping a pivot. The
// menu passes neither mode nor state.
void TGuidelineMenu::OnRecord()
{
    // The controller announces the new state with GuidelineModeChanged.
    if (m_guidelineController)
        m_guidelineController->MarkGuidelinePoint();
}

// The reset has to come before the refresh, which reads the controller's state again to choose the
// label of the record element.
void TGuidelineMenu::OnCancelRecordingGuideline()
{
    if (m_guidelineController)
        m_guidelineController->ResetGuidelineRecording();
    RefreshMenu();
}

// Loads the active line before the window shows. The cast gives null both for a missing screen and
// for one of another type, and then nothing opens.
void TGuidelineMenu::OnABLineManualEntry()
{
    TWindow *window = TScreenNavigator::GetScreen(TABLineScreen::ScreenId);
    if (auto *entry = dynamic_cast<TABLineScreen *>(window)) {
        entry->LoadActiveABLine();
        window->ShowWindow(false);
    }
}

// The file type is set before the window shows, since the shared screen may last have been used
// for a job.
void TGuidelineMenu::OnNew()
{
    TWindow *window = TScreenNavigator::GetScreen(NewFileScreen);
    if (auto *entry = dynamic_cast<TFileNameScreen *>(window)) {
        entry->SetFileType(GuidelineFileKind, NewGuidelineSubKind);
        window->ShowWindow(false);
    }
}

void TGuidelineMenu::OnSelect()
{
    TWindow *window = TScreenNavigator::GetScreen(SelectFileScreen);
    if (auto *chooser = dynamic_cast<TFileChooserScreen *>(window)) {
        chooser->SetFileType(GuidelineFileKind);
        window->ShowWindow(false);
    }
}

// Toggles from what the controller reports, as the menu keeps no copy: paused becomes false,
// running becomes true. The refresh afterwards swaps the icon and name and, for an identical curve
// in state 1, enables or disables the B point.
void TGuidelineMenu::OnPause()
{
    if (m_guidelineController)
        m_guidelineController->SetCurveRecordingPaused(!m_guidelineController->IsCurveRecordingPaused());
    RefreshForMode(EGuidanceMode(GetCurrentGuidanceMode()));
}

void TGuidelineMenu::OnTaskDataModeChanged()
{
    RefreshMenu();
}
