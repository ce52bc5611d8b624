#ifndef TCONTROLLEDTRAFFICOPTIMALLINESMODEMENU_H
#define TCONTROLLEDTRAFFICOPTIMALLINESMODEMENU_H

#include "TMapCanvasMenu.h"

// Chooses how new optimal lines are recorded: as curves or as AB lines. The
// controlled-traffic manager stores the choice in its own thread; the
// controlled-traffic menu shows it.
class TControlledTrafficOptimalLinesModeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TControlledTrafficOptimalLinesModeMenu(TCanvas *canvas, TAppUserLevels *userLevels);

private slots:
    void OnCurvesMode();
    void OnABLinesMode();
};

#endif
