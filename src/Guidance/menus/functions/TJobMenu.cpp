#include "TJobMenu.h"

TJobMenu::TJobMenu(TMapCanvas *canvas, TCommonJobFunctions *, TAppFeatures *, TAppUserLevels *userLevels, int)
    : TMapCanvasMenu(canvas, QStringLiteral("JobMenu"), userLevels)
{
}
