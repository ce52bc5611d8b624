#include "TMiniWindow.h"

#include "ScreenGlobals.h"

TMiniWindow::TMiniWindow(QWidget *parent) : TWindow(parent)
{
    resize(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT);
    hide();
}
