#ifndef TSTEERINGOPTIONSMENU_H
#define TSTEERINGOPTIONSMENU_H

#include "TMapCanvasMenu.h"

// The steering controller's options. Its elements come with the menu's own
// operations; until then it opens empty.
class TSteeringOptionsMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TSteeringOptionsMenu(TMapCanvas *canvas, TAppUserLevels *userLevels);
};

#endif
