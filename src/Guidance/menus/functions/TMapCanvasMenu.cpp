#include "TMapCanvasMenu.h"

#include "TMapCanvas.h"

TMapCanvasMenu::TMapCanvasMenu(TMapCanvas *canvas, const QString &name, TAppUserLevels *userLevels)
    : TUserControlMenuState(name, userLevels)
    , m_canvas(canvas)
{
}

bool TMapCanvasMenu::IsMenuActive() const
{
    return !m_canvas || m_canvas->isVisible();
}
