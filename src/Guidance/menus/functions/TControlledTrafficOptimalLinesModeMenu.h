#ifndef TCONTROLLEDTRAFFICOPTIMALLINESMODEMENU_H
#define TCONTROLLEDTRAFFICOPTIMALLINESMODEMENU_H

#include "TMapCanvasMenu.h"

// The optimal-lines modes of controlled traffic. Its elements come with the menu's own
// operations; until then it opens empty.
class TControlledTrafficOptimalLinesModeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TControlledTrafficOptimalLinesModeMenu(TMapCanvas *canvas, TAppUserLevels *userLevels);
};

#endif
