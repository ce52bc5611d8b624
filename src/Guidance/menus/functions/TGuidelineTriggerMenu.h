#ifndef TGUIDELINETRIGGERMENU_H
#define TGUIDELINETRIGGERMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// The triggers of adaptive-curve recording: a U-turn, the operator's own record press,
// or coverage. Choosing one stores it through the guideline controller; the guideline
// menu shows which is current.
class TGuidelineTriggerMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TGuidelineTriggerMenu(TCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);

private slots:
    void OnUTurn();
    void OnManual();
    void OnCoverage();

private:
    // Stores the trigger unless it is the current one.
    void SelectTrigger(int trigger);

    TGuidelineController *m_guidelineController;
};

#endif
