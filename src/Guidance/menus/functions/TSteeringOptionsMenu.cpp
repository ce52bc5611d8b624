#include "TSteeringOptionsMenu.h"

TSteeringOptionsMenu::TSteeringOptionsMenu(TMapCanvas *canvas, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("SteeringOptionsMenu"), userLevels)
{
}
