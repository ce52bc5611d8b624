#include "TDataExchangeMenu.h"

TDataExchangeMenu::TDataExchangeMenu(TMapCanvas *canvas, TDataExchangeFunctions *, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("DataExchangeMenu"), userLevels)
{
}
