#include "TTaskDataJobMenu.h"

TTaskDataJobMenu::TTaskDataJobMenu(TMapCanvas *canvas, TCommonJobFunctions *, TTaskFunctions *, TAppFeatures *,
                                   TAppUserLevels *userLevels, int)
    : TMapCanvasMenu(canvas, QStringLiteral("TaskDataJobMenu"), userLevels)
{
}
