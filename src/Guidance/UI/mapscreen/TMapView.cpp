/*
 * Hosts the small second map and exchanges the settings of views 0 and 1 when the window is
 * maximised or minimised. Frame notices for either map pass through its slots to the right widget.
 * Both maps can be absent, so the code checks each pointer before using it.
 */
#include "TMapView.h"

#include "ScreenGlobals.h"
#include "TApplicationServices.h"
#include "TAppUserLevels.h"
#include "TColorManager.h"
#include "TMapWidget.h"
#include "TVerdaController.h"
#include "TViewManager.h"

namespace {

constexpr EControl MapViewControl = EControl(154);
constexpr int MiniMapView = 1;

TMapWidget *MainMap()
{
    const TApplicationServices *application = TApplicationServices::Instance();
    return application ? application->GetMapWidget() : nullptr;
}

} // namespace

TMapView::TMapView(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent)
    , m_UserLevels(userLevels)
{
    // Without mini views m_MiniMap stays null.
    if (USE_MINI_VIEWS) {
        m_MiniMap = new TMapWidget(this, MiniMapView, true, nullptr, userLevels);
        m_MiniMap->setFixedSize(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT);
        m_MiniMap->move(MINI_WINDOW_CONTENT_X_OFFSET, MINI_WINDOW_CONTENT_Y_OFFSET);
    }
}

void TMapView::Setup()
{
    TMiniWindow::Setup();
    SetTitle(tr("Guidance"));
}

void TMapView::paintEvent(QPaintEvent *event)
{
    TMiniWindow::paintEvent(event);
}

bool TMapView::IsAvailable() const
{
    // Without user levels there is no restriction.
    return !m_UserLevels || m_UserLevels->IsControlAccessible(MapViewControl);
}

// Only editing in view 1 blocks the change, since a swap would exchange the settings under the
// open editor.
bool TMapView::CanChangeSize() const
{
    const TColorManager *colors = VerdaControllerPtr ? VerdaControllerPtr->GetColorManager() : nullptr;
    return !colors || colors->GetEditingView() != MiniMapView;
}

// The views are swapped first, so that the legends update against the new assignment.
void TMapView::SwapMaps()
{
    TViewManager::SwapViews(0, 1);
    if (TMapWidget *main = MainMap())
        main->UpdateLegendChannels();
    if (m_MiniMap)
        m_MiniMap->UpdateLegendChannels();
}

void TMapView::OnMaximize()
{
    SwapMaps();
    TMiniWindow::OnMaximize();
}

// A second swap undoes the one made by OnMaximize.
void TMapView::OnMinimize()
{
    SwapMaps();
}

void TMapView::RefreshMap(int w, int h)
{
    if (TMapWidget *main = MainMap())
        main->Refresh(w, h);
}

// The size is ignored because the mini map's widget has a fixed one.
void TMapView::RefreshMiniMap(int, int)
{
    if (m_MiniMap)
        m_MiniMap->Refresh();
}

void TMapView::RefreshMiniMapLegends()
{
    if (m_MiniMap)
        m_MiniMap->UpdateLegendChannels();
}
