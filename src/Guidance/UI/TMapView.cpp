#include "TMapView.h"

TMapView::TMapView(QWidget *parent, TAppUserLevels *)
    : TWindow(parent)
{
}

// Nothing renders map images yet, so there is nothing to repaint.
void TMapView::RefreshMap(int, int)
{
}

void TMapView::RefreshMiniMap(int, int)
{
}
