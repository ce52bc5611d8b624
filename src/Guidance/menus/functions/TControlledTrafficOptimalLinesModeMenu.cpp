#include "TControlledTrafficOptimalLinesModeMenu.h"

#include "TControlledTrafficManager.h"
#include "TVerdaController.h"

namespace {

// Queued into the manager's thread; the manager ignores the mode it already has.
void SetOptimalLinesMode(EOptimalLinesMode mode)
{
    TControlledTrafficManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager : nullptr;
    if (manager)
        QMetaObject::invokeMethod(manager, "OnSetOptimalLinesMode", Q_ARG(EOptimalLinesMode, mode));
}

} // namespace

TControlledTrafficOptimalLinesModeMenu::TControlledTrafficOptimalLinesModeMenu(TCanvas *canvas,
                                                                               TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ControlledTrafficModeMenu"), userLevels)
{
    AddRecipeElement(EControl(12), GuidelinesMMIGroup(), QT_TR_NOOP("Curves Mode"), "CurvesMode", false,
                     GuidanceModeIconName(2), TActivationConfig(this, "OnCurvesMode", ElementHideMenu));
    AddRecipeElement(EControl(13), GuidelinesMMIGroup(), QT_TR_NOOP("AB Lines Mode"), "ABLinesMode", false,
                     GuidanceModeIconName(0), TActivationConfig(this, "OnABLinesMode", ElementHideMenu));
}

void TControlledTrafficOptimalLinesModeMenu::OnCurvesMode()
{
    SetOptimalLinesMode(OPTIMAL_LINES_CURVES);
}

void TControlledTrafficOptimalLinesModeMenu::OnABLinesMode()
{
    SetOptimalLinesMode(OPTIMAL_LINES_AB_LINES);
}
