#include "TFieldMenu.h"

TFieldMenu::TFieldMenu(TMapCanvas *canvas, TBoundaryController *, TCommonFieldFunctions *, TTaskFunctions *,
                       TAppFeatures *, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("FieldMenu"), userLevels)
{
}
