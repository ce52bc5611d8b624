#include "TControlledTrafficMenu.h"

TControlledTrafficMenu::TControlledTrafficMenu(TMapCanvas *canvas, TGuidelineController *, int, int,
                                               TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ControlledTrafficMenu"), userLevels)
{
}
