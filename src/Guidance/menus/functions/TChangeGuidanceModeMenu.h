#ifndef TCHANGEGUIDANCEMODEMENU_H
#define TCHANGEGUIDANCEMODEMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// The guidance modes the operator switches between. Its elements come with the menu's own
// operations; until then it opens empty.
class TChangeGuidanceModeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TChangeGuidanceModeMenu(TMapCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);
};

#endif
