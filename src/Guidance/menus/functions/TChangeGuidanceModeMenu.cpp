#include "TChangeGuidanceModeMenu.h"

TChangeGuidanceModeMenu::TChangeGuidanceModeMenu(TMapCanvas *canvas, TGuidelineController *, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("ChangeGuidanceModeMenu"), userLevels)
{
}
