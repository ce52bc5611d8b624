#include "TFullWindow.h"

#include "ScreenGlobals.h"

TFullWindow::TFullWindow(QWidget *parent)
    : TWindow(parent)
{
    setGeometry(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}
