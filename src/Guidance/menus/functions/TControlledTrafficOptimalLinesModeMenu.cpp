#include "TControlledTrafficOptimalLinesModeMenu.h"

TControlledTrafficOptimalLinesModeMenu::TControlledTrafficOptimalLinesModeMenu(TMapCanvas *canvas,
                                                                               TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ControlledTrafficModeMenu"), userLevels)
{
}
