#include "TConsoleControllerScreens.h"

#include "TAlarmAction.h"
#include "TApplicationServices.h"
#include "TColorMapper.h"
#include "THeadlandManager.h"
#include "TMapCanvas.h"
#include "TMapLegend.h"
#include "TMapWidget.h"
#include "TNitrovaNRateLegend.h"
#include "TRateLegend.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSmartRefillBlock.h"
#include "TWindow.h"
#include "TWorkToZeroBlock.h"
#include "TZoomAction.h"

#include <QMetaObject>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <memory>

namespace {

constexpr int MiniMapView = 1;
constexpr int MapMiniWindowScreen = 0;

TApplicationServices *Application()
{
    return TApplicationServices::Instance();
}

TMapWidget *MainMapWidget()
{
    TApplicationServices *application = Application();
    return application ? application->GetMapWidget() : nullptr;
}

// The map widget whose legends show a view's layer: the mini map's in the map
// mini-window, the main map's in the map canvas.
TMapWidget *LegendMapWidget(int view)
{
    if (view == MiniMapView) {
        const TWindow *miniWindow = TScreenNavigator::GetScreen(MapMiniWindowScreen);
        return miniWindow ? miniWindow->findChild<TMapWidget *>() : nullptr;
    }
    const TApplicationServices *application = Application();
    const TMapCanvas *canvas = application ? application->GetMapCanvas() : nullptr;
    return canvas ? canvas->GetMapWidget() : nullptr;
}

// The legend belongs to the GUI thread, which repaints it: its scale is drawn and its
// picture taken there while this thread waits. The wait is bounded: the GUI thread may
// itself be waiting for this thread (it stops the coordinators at shutdown), and the
// page then goes without legend instead of both threads waiting for ever.
constexpr int LegendWaitMs = 5000;

QImage LegendPicture(TMapLegend *legend, const TColorMapper &mapper)
{
    if (legend->thread() == QThread::currentThread()) {
        legend->DrawScale(mapper);
        return legend->GetImage();
    }
    // Shared with the GUI thread's call, which may come after this one gave up.
    struct SShared
    {
        explicit SShared(const TColorMapper &colours) : mapper(colours) {}
        const TColorMapper mapper;
        QImage picture;
        QSemaphore done;
    };
    const auto shared = std::make_shared<SShared>(mapper);
    const QPointer<TMapLegend> guarded(legend);
    QMetaObject::invokeMethod(
        legend,
        [shared, guarded] {
            if (guarded) {
                guarded->DrawScale(shared->mapper);
                shared->picture = guarded->GetImage();
            }
            shared->done.release();
        },
        Qt::QueuedConnection);
    return shared->done.tryAcquire(1, LegendWaitMs) ? shared->picture : QImage();
}

} // namespace

TSetupManagerInterface *TConsoleControllerScreens::SetupManager()
{
    TApplicationServices *application = Application();
    return application ? application->GetSetupManager() : nullptr;
}

bool TConsoleControllerScreens::IsSetupShown()
{
    TApplicationServices *application = Application();
    const TSetupManager *setup = application ? application->GetSetupManager() : nullptr;
    return setup && setup->isVisible();
}

TPanelDockManager *TConsoleControllerScreens::MapPanelDock()
{
    return MainMapWidget();
}

TMenuManager *TConsoleControllerScreens::MapMenuManager()
{
    TApplicationServices *application = Application();
    return application ? application->GetMapMenuManager() : nullptr;
}

int TConsoleControllerScreens::MapRootMenuID()
{
    TApplicationServices *application = Application();
    return application ? application->GetMapRootMenuID() : 0;
}

void TConsoleControllerScreens::UpdateMapLegendChannels(int view)
{
    if (TMapWidget *mapWidget = LegendMapWidget(view))
        mapWidget->UpdateLegendChannels();
}

std::optional<QImage> TConsoleControllerScreens::MapLegendPicture(EMapLegend which, const TColorMapper &mapper)
{
    const TMapWidget *map = MainMapWidget();
    TMapLegend *legend = nullptr;
    if (map)
        legend = which == EMapLegend::Rate ? static_cast<TMapLegend *>(map->GetRateLegend()) : map->GetNRateLegend();
    if (!legend)
        return std::nullopt;
    return LegendPicture(legend, mapper);
}

TDashboardBlock *TConsoleControllerScreens::CreateWorkToZeroBlock()
{
    return new TWorkToZeroBlock;
}

TDashboardBlock *TConsoleControllerScreens::CreateSmartRefillBlock()
{
    return new TSmartRefillBlock;
}

void TConsoleControllerScreens::AddHeadlandActions(THeadlandManager *manager)
{
    manager->AddAction(new TZoomAction);
    manager->AddAction(new TAlarmAction);
}
