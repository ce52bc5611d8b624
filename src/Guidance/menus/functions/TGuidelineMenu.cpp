#include "TGuidelineMenu.h"

TGuidelineMenu::TGuidelineMenu(TMapCanvas *canvas, TGuidelineController *, TVerdaController *,
                               TAppUserLevels *userLevels, int, int)
    : TMapCanvasMenu(canvas, QStringLiteral("GuidelineMenu"), userLevels)
{
}
