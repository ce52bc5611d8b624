#ifndef TJOBMENU_H
#define TJOBMENU_H

#include "TMapCanvasMenu.h"

class TAppFeatures;
class TCommonJobFunctions;

// The job operations of job mode. Its elements come with the menu's own
// operations; until then it opens empty.
class TJobMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TJobMenu(TMapCanvas *canvas, TCommonJobFunctions *jobFunctions, TAppFeatures *features, TAppUserLevels *userLevels,
             int dataExchangeMenuID);
};

#endif
