#ifndef TMAPCANVASMENU_H
#define TMAPCANVASMENU_H

#include "TUserControlMenuState.h"

class TAppUserLevels;
class TMapCanvas;

// A touch menu of the map canvas: its elements follow the user levels, and it knows the
// canvas that hosts it.
class TMapCanvasMenu : public TUserControlMenuState
{
    Q_OBJECT

public:
    // canvas: may be null.
    TMapCanvasMenu(TMapCanvas *canvas, const QString &name, TAppUserLevels *userLevels);

    // Whether the menu's canvas is shown; true without a canvas.
    virtual bool IsMenuActive() const;

protected:
    TMapCanvas *m_canvas;
};

#endif
