#ifndef TGUIDELINETRIGGERMENU_H
#define TGUIDELINETRIGGERMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// The triggers of adaptive-curve recording. Its elements come with the menu's own
// operations; until then it opens empty.
class TGuidelineTriggerMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TGuidelineTriggerMenu(TMapCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);
};

#endif
