#include "TMapCanvas.h"

#include "TMapWidget.h"

TMapCanvas::TMapCanvas(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *)
    : TCanvas(parent)
    , m_MapWidget(new TMapWidget(this, 0, false, GetObstructionManager(), userLevels))
{
}

bool TMapCanvas::IsQuickStartUnfinished() const
{
    // The canvas holds no quick-start control yet.
    return false;
}
