#ifndef TTASKDATAJOBMENU_H
#define TTASKDATAJOBMENU_H

#include "TMapCanvasMenu.h"

class TAppFeatures;
class TCommonJobFunctions;
class TTaskFunctions;

// The task operations of task-data mode. Its elements come with the menu's own
// operations; until then it opens empty.
class TTaskDataJobMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TTaskDataJobMenu(TMapCanvas *canvas, TCommonJobFunctions *jobFunctions, TTaskFunctions *taskFunctions,
                     TAppFeatures *features, TAppUserLevels *userLevels, int dataExchangeMenuID);
};

#endif
