#include "TMapCanvas.h"

#include "TMapWidget.h"

TMapCanvas::TMapCanvas(QWidget *parent, TAppUserLevels *, TAppFeatures *)
    : TCanvas(parent)
    , m_MapWidget(new TMapWidget(this))
{
}

bool TMapCanvas::IsQuickStartUnfinished() const
{
    // The canvas holds no quick-start control yet.
    return false;
}
