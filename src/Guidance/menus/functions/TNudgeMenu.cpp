#include "TNudgeMenu.h"

TNudgeMenu::TNudgeMenu(TMapCanvas *canvas, TGuidelineController *, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("NudgeMenu"), userLevels)
{
}
