#include "TGuidelineTriggerMenu.h"

TGuidelineTriggerMenu::TGuidelineTriggerMenu(TMapCanvas *canvas, TGuidelineController *, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("GuidelineTriggerMenu"), userLevels)
{
}
