#ifndef TVIRTUALTERMINALCANVAS_H
#define TVIRTUALTERMINALCANVAS_H

#include "TCanvas.h"

class TAppFeatures;

// The canvas the virtual terminal is shown on: a canvas of the main screen with a menu
// of its own, the "Terminal Menu", which the terminal window fills.
class TVirtualTerminalCanvas : public TCanvas
{
    Q_OBJECT

public:
    TVirtualTerminalCanvas(QWidget *parent, TAppFeatures *features);

    TAppFeatures *GetFeatures() const { return m_Features; }

    virtual void ShowMenu();
    virtual void HideMenu();

private:
    TAppFeatures *m_Features;
};

#endif
