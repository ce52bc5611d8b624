#include "TControlledTrafficModeMenu.h"

TControlledTrafficModeMenu::TControlledTrafficModeMenu(TMapCanvas *canvas, TGuidelineController *,
                                                       TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ControlledTrafficModeMenu"), userLevels)
{
}
