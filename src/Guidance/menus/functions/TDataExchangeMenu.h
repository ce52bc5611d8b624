#ifndef TDATAEXCHANGEMENU_H
#define TDATAEXCHANGEMENU_H

#include "TMapCanvasMenu.h"

class TDataExchangeFunctions;

// Job export and data exchange. Its elements come with the menu's own
// operations; until then it opens empty.
class TDataExchangeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TDataExchangeMenu(TMapCanvas *canvas, TDataExchangeFunctions *dataExchange, TAppUserLevels *userLevels);
};

#endif
