#include "TMapView.h"

#include "TMapWidget.h"
#include "TVerdaApplication.h"

#include <QCoreApplication>

TMapView::TMapView(QWidget *parent, TAppUserLevels *)
    : TWindow(parent)
{
}

void TMapView::RefreshMap(int width, int height)
{
    const auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    if (TMapWidget *mainMap = application ? application->GetMapWidget() : nullptr)
        mainMap->Refresh(width, height);
}

// The window holds no mini map yet.
void TMapView::RefreshMiniMap(int, int)
{
}
