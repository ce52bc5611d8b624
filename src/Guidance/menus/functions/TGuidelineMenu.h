#ifndef TGUIDELINEMENU_H
#define TGUIDELINEMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;
class TVerdaController;

// The guideline operations of the current guidance mode. Its elements come with the menu's own
// operations; until then it opens empty.
class TGuidelineMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TGuidelineMenu(TMapCanvas *canvas, TGuidelineController *guidelines, TVerdaController *controller,
                   TAppUserLevels *userLevels, int changeGuidanceModeMenuID, int triggerMenuID);
};

#endif
