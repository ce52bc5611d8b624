#include "TSceneCoordinator.h"

#include <QtGlobal>

namespace {

bool IsLayerType(int type)
{
    return type >= 0 && type < TLayer::LayerTypeCount;
}

} // namespace

TSceneCoordinator::TSceneCoordinator(const QString &threadName, int viewIndex, bool isMiniView, TAppUserLevels *,
                                     TAppFeatures *)
    : TThreadedObject(threadName)
    , m_ViewIndex(viewIndex)
    , m_IsMiniView(isMiniView)
{
    qRegisterMetaType<TLayer::ELayerType>("TLayer::ELayerType");
}

void TSceneCoordinator::SetPickHandler(TLayer::ELayerType type, QObject *handler)
{
    if (!IsLayerType(type)) {
        qWarning("TSceneCoordinator: no layer of type %d takes a pick handler", int(type));
        return;
    }
    m_PickHandlers[type] = handler;
    if (handler)
        connect(handler, SIGNAL(PickHandled()), this, SLOT(OnPickHandled()));
}

QObject *TSceneCoordinator::GetPickHandler(TLayer::ELayerType type) const
{
    return IsLayerType(type) ? m_PickHandlers[type] : nullptr;
}

// The map is not drawn yet: there is no scene to pick in, pan or recentre.
void TSceneCoordinator::OnTouchModeMoved(QPoint)
{
}

void TSceneCoordinator::OnTouchModeReleased(QPoint)
{
}

void TSceneCoordinator::OnPanModeMoved(QPoint, QPoint, QPoint)
{
}

void TSceneCoordinator::OnMapRecentre()
{
}

void TSceneCoordinator::OnBlockPickForLayer(TLayer::ELayerType)
{
}

void TSceneCoordinator::OnUnblockPickForLayer(TLayer::ELayerType)
{
}

void TSceneCoordinator::OnPickHandled()
{
}

// The layers that show this content are not drawn yet.
void TSceneCoordinator::ClearVRCMap()
{
}

void TSceneCoordinator::UpdateMapColors()
{
}

void TSceneCoordinator::UpdateVehicleLayer()
{
}

void TSceneCoordinator::UpdateFlagPoints()
{
}

void TSceneCoordinator::UpdateMap()
{
}

void TSceneCoordinator::OnActiveBoundaryChanged()
{
}

void TSceneCoordinator::OnPartialBoundaryTailChanged()
{
}

void TSceneCoordinator::OnInactiveBoundariesChanged()
{
}

void TSceneCoordinator::OnGuidanceSettingsChanged()
{
}

void TSceneCoordinator::UpdateSwathInfoLayer()
{
}

void TSceneCoordinator::UpdateHeadlandLayer()
{
}

void TSceneCoordinator::UpdateControlledTrafficLineLayer()
{
}

void TSceneCoordinator::OnGPSData()
{
}

void TSceneCoordinator::Initialise()
{
}

void TSceneCoordinator::Finalise()
{
}
