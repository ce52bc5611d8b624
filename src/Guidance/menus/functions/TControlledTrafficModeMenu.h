#ifndef TCONTROLLEDTRAFFICMODEMENU_H
#define TCONTROLLEDTRAFFICMODEMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// The controlled-traffic line modes. Its elements come with the menu's own
// operations; until then it opens empty.
class TControlledTrafficModeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TControlledTrafficModeMenu(TMapCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);
};

#endif
