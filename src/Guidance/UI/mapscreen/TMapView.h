#ifndef TMAPVIEW_H
#define TMAPVIEW_H

#include "TWindow.h"

class TAppUserLevels;

// The map mini view.
class TMapView : public TWindow
{
    Q_OBJECT

public:
    TMapView(QWidget *parent, TAppUserLevels *userLevels);

public slots:
    // A new image of the main map or the mini map is ready, of that size.
    void RefreshMap(int width, int height);
    void RefreshMiniMap(int width, int height);
};

#endif
