#ifndef TCONTROLLEDTRAFFICMODEMENU_H
#define TCONTROLLEDTRAFFICMODEMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// Switches the guidance mode between the two controlled-traffic modes, project lines
// and optimal lines. The controlled-traffic menu shows the current one.
class TControlledTrafficModeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TControlledTrafficModeMenu(TCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);

    void RefreshMenu() override;

private slots:
    void OnProjectLines();
    void OnOptimalLines();

private:
    // Sets the mode unless it is the current one.
    void ChooseMode(int mode);

    TGuidelineController *m_guidelineController;
    int m_projectLinesId;
    int m_optimalLinesId;
};

#endif
