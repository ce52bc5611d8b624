#ifndef TFIELDMENU_H
#define TFIELDMENU_H

#include "TMapCanvasMenu.h"

class TAppFeatures;
class TBoundaryController;
class TCommonFieldFunctions;
class TTaskFunctions;

// Field, boundary and flag-point operations. Its elements come with the menu's own
// operations; until then it opens empty.
class TFieldMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TFieldMenu(TMapCanvas *canvas, TBoundaryController *boundaries, TCommonFieldFunctions *fieldFunctions,
               TTaskFunctions *taskFunctions, TAppFeatures *features, TAppUserLevels *userLevels);
};

#endif
