#ifndef TMAPCANVAS_H
#define TMAPCANVAS_H

#include "TCanvas.h"

class TAppFeatures;
class TAppUserLevels;
class TMapWidget;

// The main screen's map canvas: the moving map with its menus over it.
class TMapCanvas : public TCanvas
{
    Q_OBJECT

public:
    TMapCanvas(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features);

    TMapWidget *GetMapWidget() const { return m_MapWidget; }
    // Whether the canvas holds a quick start that has not finished.
    bool IsQuickStartUnfinished() const;

private:
    TMapWidget *m_MapWidget;
};

#endif
