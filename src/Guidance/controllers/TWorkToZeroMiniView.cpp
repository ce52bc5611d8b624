#include "TWorkToZeroMiniView.h"

TWorkToZeroMiniView::TWorkToZeroMiniView(QWidget *parent, TAppUserLevels *)
    : TWindow(parent)
{
}
