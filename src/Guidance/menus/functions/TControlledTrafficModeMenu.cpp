#include "TControlledTrafficModeMenu.h"

#include "FeatureQueries.h"
#include "MenuFunctionsShared.h"
#include "TGuidelineController.h"

namespace {


} // namespace

TControlledTrafficModeMenu::TControlledTrafficModeMenu(TCanvas *canvas, TGuidelineController *guidelines,
                                                       TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ControlledTrafficModeMenu"), userLevels)
    , m_guidelineController(guidelines)
{
    m_projectLinesId = AddRecipeElement(EControl(6), GuidelinesMMIGroup(), QT_TR_NOOP("Project Line Guidance Mode"),
                                        "ProjectLines", false, GuidanceModeIconName(ProjectLinesMode),
                                        tr("Project Lines Guidance Mode", "ToolTip"),
                                        TActivationConfig(this, "OnProjectLines", ElementHideMenu));
    m_optimalLinesId = AddRecipeElement(EControl(7), GuidelinesMMIGroup(), QT_TR_NOOP("Optimal Lines Guidance Mode"),
                                        "OptimalLines", false, GuidanceModeIconName(OptimalLinesMode),
                                        TActivationConfig(this, "OnOptimalLines", ElementHideMenu));
}

void TControlledTrafficModeMenu::RefreshMenu()
{
    const bool enabled = IsFeatureEnabled(ControlledTrafficFeature);
    ChangeElements([this, enabled] {
        for (const int id : {m_projectLinesId, m_optimalLinesId}) {
            if (TElementState *element = GetElementState(id))
                element->SetEnabled(enabled);
        }
        return true;
    });
}

void TControlledTrafficModeMenu::ChooseMode(int mode)
{
    if (m_guidelineController && GetCurrentGuidanceMode() != mode)
        m_guidelineController->SetGuidanceMode(EGuidanceMode(mode));
}

void TControlledTrafficModeMenu::OnProjectLines()
{
    ChooseMode(ProjectLinesMode);
}

void TControlledTrafficModeMenu::OnOptimalLines()
{
    ChooseMode(OptimalLinesMode);
}
