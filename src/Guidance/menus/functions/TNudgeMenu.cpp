#include "TNudgeMenu.h"

#include "ControllersNumbers.h"
#include "MenuFunctionsShared.h"
#include "TFileNameScreen.h"
#include "TGuidelineController.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TWindow.h"

namespace {

constexpr int NudgeOptionsScreen = 23;
constexpr int NudgeFailedScreen = 56;
// The new-file kind of a nudged guideline.
constexpr int NudgedGuidelineKind = 2;

constexpr int ABLineMode = 0;
constexpr int GuidelineComplete = 2;

void RefreshNudgeOptions()
{
    if (TWindow *window = TScreenNavigator::GetScreen(NudgeOptionsScreen))
        window->Refresh();
}

} // namespace

TNudgeMenu::TNudgeMenu(TCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("NudgeMenu"), userLevels)
    , m_guidelineController(guidelines)
{
    m_optionsId = AddRecipeElement(EControl(80), SteeringMMIGroup(), QT_TR_NOOP("Nudge Options"), "Options", false,
                                   QStringLiteral("nudge_options"), tr("Open Nudge Options", "ToolTip"),
                                   TActivationConfig(this, "OnOptions", ElementHideAllMenus));
    m_nudgeRightId = AddRecipeElement(EControl(81), SteeringMMIGroup(), QT_TR_NOOP("Nudge Guideline to the Right"),
                                      "Right", true, QStringLiteral("nudge_right"),
                                      TActivationConfig(this, "OnNudgeButtonPressed", ElementHideNone,
                                                        NudgeRightButton));
    m_nudgeLeftId = AddRecipeElement(EControl(82), SteeringMMIGroup(), QT_TR_NOOP("Nudge Guideline to the Left"),
                                     "Left", true, QStringLiteral("nudge_left"),
                                     TActivationConfig(this, "OnNudgeButtonPressed", ElementHideNone,
                                                       NudgeLeftButton));
    m_nudgeToHereId = AddRecipeElement(
        EControl(83), SteeringMMIGroup(), QT_TR_NOOP("Nudge Guideline to the Vehicle's Position"), "ToHere", true,
        QStringLiteral("nudge_to_here"),
        TActivationConfig(this, "OnNudgeButtonPressed", ElementHideAllMenus, NudgeToHereButton));
    m_saveId = AddRecipeElement(EControl(84), SteeringMMIGroup(), QT_TR_NOOP("Save Nudged Guideline"), "Save", true,
                                QStringLiteral("save"), TActivationConfig(this, "OnSave", ElementHideAllMenus));
    m_gpsDriftId = AddRecipeElement(EControl(85), SteeringMMIGroup(), QT_TR_NOOP("Configure Drift Compensation"),
                                    "GPSDrift", true, QStringLiteral("gpsdrift"),
                                    tr("GPS Drift Compensation", "ToolTip"),
                                    TActivationConfig(this, "OnGPSDrift", ElementHideAllMenus));
}

void TNudgeMenu::RefreshMenu()
{
    ChangeElements([this] {
        TElementState *save = GetElementState(m_saveId);
        TElementState *toHere = GetElementState(m_nudgeToHereId);
        TElementState *left = GetElementState(m_nudgeLeftId);
        TElementState *right = GetElementState(m_nudgeRightId);
        TElementState *options = GetElementState(m_optionsId);
        if (!save || !toHere || !left || !right || !options)
            return false;
        const int mode = GetCurrentGuidanceMode();
        if (mode == AdaptiveCurveMode) {
            for (TElementState *element : {left, right, toHere, save, options})
                element->SetEnabled(false);
        } else if (mode != OptimalLinesMode && mode != ProjectLinesMode) {
            for (TElementState *element : {right, left, toHere})
                element->SetVisible(true);
            const int state = m_guidelineController ? m_guidelineController->GetGuidelineState() : 0;
            const QString name = m_guidelineController ? m_guidelineController->GetActiveGuidelineName() : QString();
            const bool needsComplete = mode == ABLineMode || mode == IdenticalCurveMode || mode == PivotMode;
            const bool blocked = name.isEmpty() || (needsComplete && state != GuidelineComplete);
            for (TElementState *element : {left, right, toHere, options})
                element->SetEnabled(!blocked);
            save->SetEnabled(!blocked && m_guidelineController->HasNudgeOffset());
        }
        RefreshNudgeOptions();
        return true;
    });
}

void TNudgeMenu::OnNudgeButtonPressed(int buttonId)
{
    if (!m_guidelineController)
        return;
    bool moved = false;
    switch (buttonId) {
    case NudgeRightButton:
        moved = m_guidelineController->NudgeRight();
        break;
    case NudgeLeftButton:
        moved = m_guidelineController->NudgeLeft();
        break;
    case NudgeToHereButton:
        moved = m_guidelineController->NudgeToCurrentPosition();
        break;
    default:
        return;
    }
    if (!moved) {
        // Past the limit either way: the window tells the operator.
        ShowScreen(NudgeFailedScreen);
        return;
    }
    RefreshNudgeOptions();
    RefreshMenu();
}

void TNudgeMenu::OnOptions()
{
    ShowScreen(NudgeOptionsScreen);
}

void TNudgeMenu::OnGPSDrift()
{
    ShowScreen(GPSDriftOptionsScreen);
}

void TNudgeMenu::OnSave()
{
    TWindow *window = TScreenNavigator::GetScreen(NewFileScreen);
    auto *entry = dynamic_cast<TFileNameScreen *>(window);
    if (!entry)
        return;
    entry->SetFileType(NudgedGuidelineKind, 0);
    // Once however often Save is pressed before the entry is confirmed.
    entry->NotifyFileSaved(this, [this] { OnNudgedPatternSaved(); });
    window->ShowWindow(false);
}

void TNudgeMenu::OnNudgedPatternSaved()
{
    if (m_guidelineController)
        m_guidelineController->ResetTotalNudge();
    RefreshNudgeOptions();
    RefreshMenu();
}
