#ifndef TNUDGEMENU_H
#define TNUDGEMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// Nudging the guideline sideways. Its elements come with the menu's own
// operations; until then it opens empty.
class TNudgeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TNudgeMenu(TMapCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);
};

#endif
