#include "TMapCanvas.h"

#include "TMapWidget.h"
#include "TScreen.h"

TMapCanvas::TMapCanvas(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *)
    : TCanvas(parent)
    , m_MapWidget(new TMapWidget(this, 0, false, MainScreen ? MainScreen->GetObstructionManager() : nullptr,
                                 userLevels))
{
}

bool TMapCanvas::IsQuickStartUnfinished() const
{
    // The canvas holds no quick-start control yet.
    return false;
}
