/*
 * Offers one element per guidance mode from a single table, which ties each mode to its text, icon
 * and slot. A press runs the element's slot, which asks the guideline controller for the new mode
 * through ChangeGuidanceMode. The elements are not touched there: the controller's
 * GuidelineModeChanged signal leads to OnGuidelineModeChanged, which sets what is visible and
 * enabled. RefreshMenu runs the same step with the current mode.
 */
#include "TChangeGuidanceModeMenu.h"

#include "FeatureQueries.h"
#include "MenuFunctionsShared.h"
#include "TGuidelineController.h"

#include <iterator>

namespace {


// The offered modes with their elements; the controlled-traffic modes have none.
const struct
{
    int control;
    EGuidanceMode mode;
    // Only marked for translation here; the table holds the source text.
    const char *text;
    const char *key;
    // The slot is named as text, so the compiler does not notice when a slot is renamed and this
    // entry is not.
    const char *slot;
} ModeElements[] = {
    {0, AB_LINE_PATTERN, QT_TRANSLATE_NOOP("TChangeGuidanceModeMenu", "AB Line Guidance Mode"), "ABMode",
     "OnABLinePressed"},
    {1, CURVE_PATTERN, QT_TRANSLATE_NOOP("TChangeGuidanceModeMenu", "Adaptive Curve Guidance Mode"),
     "AdaptiveCurveMode", "OnAdaptiveCurvePressed"},
    {2, IDENTICAL_CURVE_PATTERN, QT_TRANSLATE_NOOP("TChangeGuidanceModeMenu", "Identical Curve Guidance Mode"),
     "IdenticalCurveMode", "OnIdenticalCurvePressed"},
    {3, PIVOT_PATTERN, QT_TRANSLATE_NOOP("TChangeGuidanceModeMenu", "Center Pivot Guidance Mode"), "PivotMode",
     "OnPivotPressed"},
    {4, GUIDELOCK_PATTERN, QT_TRANSLATE_NOOP("TChangeGuidanceModeMenu", "Guidelock Guidance Mode"), "GuidelockMode",
     "OnGuidelockPressed"},
};

} // namespace

TChangeGuidanceModeMenu::TChangeGuidanceModeMenu(TCanvas *canvas, TGuidelineController *guidelines,
                                                 TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ChangeGuidanceModeMenu"), userLevels)
    , m_guidelineController(guidelines)
{
    if (m_guidelineController)
        connect(m_guidelineController, &TGuidelineController::GuidelineModeChanged, this,
                &TChangeGuidanceModeMenu::OnGuidelineModeChanged);
    // Table rows and m_elementIds share one index, so a sixth mode needs ElementCount raised along
    // with its row.
    static_assert(std::size(ModeElements) == ElementCount, "one element per offered mode");
    for (int i = 0; i < ElementCount; ++i) {
        const auto &element = ModeElements[i];
        m_elementIds[i] = AddRecipeElement(EControl(element.control), GuidelinesMMIGroup(), element.text,
                                           element.key, true, GuidanceModeIconName(element.mode),
                                           TActivationConfig(this, element.slot, ElementHideMenu));
    }
}

void TChangeGuidanceModeMenu::RefreshMenu()
{
    OnGuidelineModeChanged(EGuidanceMode(GetCurrentGuidanceMode()));
}

void TChangeGuidanceModeMenu::ChangeGuidanceMode(EGuidanceMode mode)
{
    // Choosing the current mode again never reaches the controller, and without a controller the
    // request is dropped.
    if (GetCurrentGuidanceMode() == mode || !m_guidelineController)
        return;
    m_guidelineController->SetGuidanceMode(mode);
}

void TChangeGuidanceModeMenu::OnABLinePressed()
{
    ChangeGuidanceMode(AB_LINE_PATTERN);
}

void TChangeGuidanceModeMenu::OnAdaptiveCurvePressed()
{
    ChangeGuidanceMode(CURVE_PATTERN);
}

void TChangeGuidanceModeMenu::OnIdenticalCurvePressed()
{
    ChangeGuidanceMode(IDENTICAL_CURVE_PATTERN);
}

void TChangeGuidanceModeMenu::OnPivotPressed()
{
    ChangeGuidanceMode(PIVOT_PATTERN);
}

void TChangeGuidanceModeMenu::OnGuidelockPressed()
{
    ChangeGuidanceMode(GUIDELOCK_PATTERN);
}

void TChangeGuidanceModeMenu::OnGuidelineModeChanged(EGuidanceMode mode)
{
    const bool controlledTraffic = IsFeatureEnabled(ControlledTrafficFeature);
    ChangeElements([&] {
        for (int i = 0; i < ElementCount; ++i) {
            // An id without an element is skipped. When the mode becomes PIVOT_PATTERN, row 3 is
            // hidden and rows 0, 1, 2 and 4 are shown; a mode outside the table leaves all five
            // visible. Controlled traffic disables them without changing which are visible.
            if (TElementState *element = GetElementState(m_elementIds[i])) {
                element->SetVisible(ModeElements[i].mode != mode);
                element->SetEnabled(!controlledTraffic);
            }
        }
        // Announced even when no element was found.
        return true;
    });
}
