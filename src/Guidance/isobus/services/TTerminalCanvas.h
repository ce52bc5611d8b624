#ifndef TTERMINALCANVAS_H
#define TTERMINALCANVAS_H

#include "TCanvas.h"

// The canvas the virtual terminal is shown on, as the terminal uses it: a canvas of the
// main screen with a menu of its own, which the terminal window fills. The menus build
// it (TVirtualTerminalCanvas), since its menu is theirs.
class TTerminalCanvas : public TCanvas
{
    Q_OBJECT

public:
    explicit TTerminalCanvas(QWidget *parent = nullptr) : TCanvas(parent) {}

    virtual void ShowMenu() = 0;
    virtual void HideMenu() = 0;
    virtual void UpdateMenuGeometry() = 0;
};

#endif
