#ifndef TCONTROLLEDTRAFFICMENU_H
#define TCONTROLLEDTRAFFICMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// The controlled-traffic lines and their modes. Its elements come with the menu's own
// operations; until then it opens empty.
class TControlledTrafficMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TControlledTrafficMenu(TMapCanvas *canvas, TGuidelineController *guidelines, int modeMenuID,
                           int optimalLinesModeMenuID, TAppUserLevels *userLevels);
};

#endif
