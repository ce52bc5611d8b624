#include "TMapCanvas.h"

#include "ScreenGlobals.h"
#include "TMapWidget.h"

TMapCanvas::TMapCanvas(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *)
    : TCanvas(parent)
    , m_MapWidget(new TMapWidget(this, 0, false, GetObstructionManager(), userLevels))
{
    setObjectName(QStringLiteral("Map Canvas"));
    // The map lies between the navigation bar and the menu-button column, above the
    // dashboard when the dashboard always spans the screen.
    const int dashboard = DASHBOARD_ALWAYS_FULL_WIDTH ? DASHBOARD_PANEL_STANDARD_HEIGHT : 0;
    m_MapWidget->move(NAVBAR_WIDTH, 0);
    m_MapWidget->resize(width() - WINDOW_TOOLBAR_BUTTON_WIDTH - NAVBAR_WIDTH, height() - dashboard);
}

bool TMapCanvas::IsQuickStartUnfinished() const
{
    // The canvas holds no quick-start control yet.
    return false;
}
