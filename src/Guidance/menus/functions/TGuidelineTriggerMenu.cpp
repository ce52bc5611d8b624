/*
 * Offers the three adaptive-curve triggers as elements, each with a slot of its own that leads to
 * SelectTrigger. That compares the choice with the configured trigger and hands only a different
 * one to the guideline controller; nothing is stored in the menu itself.
 */
#include "TGuidelineTriggerMenu.h"

#include "MenuFunctionsShared.h"
#include "TConfigManager.h"
#include "TGuidelineController.h"

namespace {

// Compared with the configured trigger mode and passed to the controller as they are, so they must
// stay equal to the values kept there.
constexpr int ManualTrigger = 1;
constexpr int UTurnTrigger = 2;

} // namespace

TGuidelineTriggerMenu::TGuidelineTriggerMenu(TCanvas *canvas, TGuidelineController *guidelines,
                                             TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("GuidelineTriggerMenu"), userLevels)
    , m_guidelineController(guidelines)
{
    const struct
    {
        int control;
        int trigger;
        const char *text;
        const char *key;
        const char *slot;
    } elements[] = {
        {42, UTurnTrigger, QT_TR_NOOP("U-Turn Triggered Adaptive Curve Mode"), "UTurn", "OnUTurn"},
        {43, ManualTrigger, QT_TR_NOOP("Manual Triggered Adaptive Curve Mode"), "Manual", "OnManual"},
        {44, CoverageTrigger, QT_TR_NOOP("Coverage Triggered Adaptive Curve Mode"), "Coverage", "OnCoverage"},
    };
    // Icon and tooltip come from the helpers the guideline menu also uses for the current trigger,
    // so both menus show a trigger alike.
    for (const auto &element : elements)
        AddRecipeElement(EControl(element.control), GuidelinesMMIGroup(), element.text, element.key, true,
                         GuidelineTriggerIconName(element.trigger), GuidelineTriggerToolTip(element.trigger),
                         TActivationConfig(this, element.slot, ElementHideMenu));
}

void TGuidelineTriggerMenu::OnUTurn()
{
    SelectTrigger(UTurnTrigger);
}

void TGuidelineTriggerMenu::OnManual()
{
    SelectTrigger(ManualTrigger);
}

void TGuidelineTriggerMenu::OnCoverage()
{
    SelectTrigger(CoverageTrigger);
}

void TGuidelineTriggerMenu::SelectTrigger(int trigger)
{
    // A value outside the three triggers differs from every one of them.
    const int current = ConfigManager ? ConfigManager->GetParam(TriggerModeParam).toInt() : -1;
    // With 2 configured, a U-turn press does nothing and a manual press passes 1 on. Without a
    // configuration the current value is -1, so each choice goes through.
    if (current != trigger && m_guidelineController)
        m_guidelineController->SetGuidelineACMode(trigger);
}
