/*
 * Passes update requests to the scene coordinators that draw the map views, and stores and
 * restores how a view is set up. Coordinators are reached by slot name, either all at once or the
 * one registered for a view. View size, main map offset and pan state live in console parameters,
 * while mode, zoom and layer choices go through the view manager's settings. Code that changes a
 * parameter writes it before it asks for the update, because the slot may run at once.
 * StoreViewSettings and ApplyViewSettings must keep the same order of values.
 */
#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TConfigManager.h"
#include "TControllerScreens.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TMapViewSettings.h"
#include "TRegionSettingsProxy.h"
#include "TSceneCoordinator.h"
#include "TScreenNavigator.h"
#include "TSerializer.h"
#include "TSmartRefillManager.h"
#include "TViewManager.h"
#include "TWindow.h"

#include <QMetaObject>
#include <QCoreApplication>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID MainMapOffsetFlagParam = EParamID(12833);
constexpr EParamID MainMapOffsetParam = EParamID(12834);
// The view number is added to the id, so width takes 12852 and 12853 and height 12854 and 12855.
// Only views 0 and 1 fit: view 2's width would land on view 0's height.
constexpr EParamID ViewWidthParam = EParamID(12852);
constexpr EParamID ViewHeightParam = EParamID(12854);

// The pan state of view modes 0 to 2, shared by both views: panned flag, then the two
// coordinates of the panned centre.
constexpr EParamID FirstPannedParam = EParamID(12841);
// Two ids per mode: mode 1 uses 12868 and 12869, and mode 2 ends at 12871.
constexpr EParamID FirstPanCentreParam = EParamID(12866);

constexpr int ViewModes = 3;

constexpr int ViewSettingsVersion = 1;
constexpr int MainMapView = 0;
int RaiseToMultipleOf4(int value)
{
    // Adding 3 and clearing the two lowest bits rounds up: 801 becomes 804, while 800 and 0 stay
    // as they are.
    return (value + 3) & ~3;
}

} // namespace

void TVerdaController::BroadcastToSceneCoordinators(const char *slot)
{
    // The slot is looked up by name at run time, so a misspelt name still compiles. A coordinator
    // living in the calling thread runs it at once; for one in another thread it is queued and may
    // still be pending on return.
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
        QMetaObject::invokeMethod(coordinator, slot, Qt::AutoConnection);
}

void TVerdaController::RequestMapUpdate()
{
    BroadcastToSceneCoordinators("UpdateMap");
}

void TVerdaController::UpdateSwaths()
{
    BroadcastToSceneCoordinators("UpdateSwathInfoLayer");
    if (m_smartRefillManager)
        m_smartRefillManager->UpdateSwaths();
}

void TVerdaController::DeactivateSmartRefill()
{
    // Queued even within the same thread, so smart refill is not yet switched off when this
    // returns.
    if (m_smartRefillManager)
        QMetaObject::invokeMethod(m_smartRefillManager, "SetSmartRefillActive", Qt::QueuedConnection,
                                  Q_ARG(bool, false));
}

void TVerdaController::OnActiveFlagPointsChanged()
{
    BroadcastToSceneCoordinators("UpdateFlagPoints");
}

void TVerdaController::UpdateMapColors()
{
    BroadcastToSceneCoordinators("UpdateMapColors");
}

void TVerdaController::UpdateVehicleLayer()
{
    BroadcastToSceneCoordinators("UpdateVehicleLayer");
}

void TVerdaController::ClearVRCMap()
{
    BroadcastToSceneCoordinators("ClearVRCMap");
}

void TVerdaController::UnloadPrescriptions()
{
    if (!m_featureManager || !m_featureManager->GetVRCThread())
        return;
    // GPS data is disconnected before the channels are told to unload, and the map is cleared
    // last. Without a prescription thread none of the three steps happens.
    DisconnectGPSDataFromFeatureManager();
    emit UnLoadAllVRCChannels();
    ClearVRCMap();
}

void TVerdaController::SetMapViewSize(int view, int width, int height)
{
    // The size is stored unrounded; GetViewWidth and GetViewHeight round it on reading. It is kept
    // even when the view has no coordinator yet.
    ConsoleSetParam(EParamID(ViewWidthParam + view), width);
    ConsoleSetParam(EParamID(ViewHeightParam + view), height);
    if (TSceneCoordinator *coordinator = GetSceneCoordinator(view))
        QMetaObject::invokeMethod(coordinator, "UpdateMap", Qt::AutoConnection);
}

void TVerdaController::RequestMapUpdateWithOptions(int offset, bool flag)
{
    ConsoleSetParam(MainMapOffsetFlagParam, flag ? 1 : 0);
    ConsoleSetParam(MainMapOffsetParam, offset);
    if (TSceneCoordinator *coordinator = GetSceneCoordinator(MainMapView))
        QMetaObject::invokeMethod(coordinator, "UpdateMap", Qt::AutoConnection);
}

int TVerdaController::GetViewWidth(int view) const
{
    return RaiseToMultipleOf4(ConsoleParam(EParamID(ViewWidthParam + view)).toInt());
}

int TVerdaController::GetViewHeight(int view) const
{
    return RaiseToMultipleOf4(ConsoleParam(EParamID(ViewHeightParam + view)).toInt());
}

bool TVerdaController::IsGPSTimeValid() const
{
    // Both values are fetched before they are combined, so the second query runs even when the
    // first says false.
    const bool referenceReceived = TGPSInfoProxy().IsReferenceDataReceived();
    const bool timeReceived = TRegionSettingsProxy::IsGPSTimeRecieved();
    return referenceReceived && timeReceived;
}

TSceneCoordinator *TVerdaController::GetSceneCoordinator(int view) const
{
    // Gives null for a view without a coordinator, which callers have to check.
    return m_sceneCoordinators.value(view, nullptr);
}

std::shared_ptr<TRenderSurface> TVerdaController::GetRenderSurface(int view) const
{
    const TSceneCoordinator *coordinator = GetSceneCoordinator(view);
    return coordinator ? coordinator->GetSurface() : nullptr;
}

bool TVerdaController::StoreViewSettings(TSerializer &serializer, int view)
{
    serializer.WriteVersion(ViewSettingsVersion);
    const TMapViewSettings settings = m_viewManager->GetViewSettings(view);
    serializer.Write(settings.GetViewMode());
    serializer.Write(settings.GetZoomMode0());
    serializer.Write(settings.GetZoomMode1());
    serializer.Write(settings.GetZoomMode2());
    serializer.Write(settings.GetLayerSelection());
    serializer.Write(settings.GetOverlay());
    serializer.Write(settings.GetLayerIndex());
    serializer.Write(settings.GetLayerFlags());
    // The pan state is not kept per view, so storing either view writes the same nine values here.
    for (int mode = 0; mode < ViewModes; ++mode) {
        serializer.Write(ConsoleParam(EParamID(FirstPannedParam + mode)).toBool());
        serializer.Write(ConsoleParam(EParamID(FirstPanCentreParam + 2 * mode)).toDouble());
        serializer.Write(ConsoleParam(EParamID(FirstPanCentreParam + 2 * mode + 1)).toDouble());
    }
    return true;
}

// Each value is applied right after it is read; a value that cannot be read leaves the
// one read before it in its place.
bool TVerdaController::ApplyViewSettings(TSerializer &serializer, int view)
{
    int version = 0;
    // A missing version ends the call before any setting is touched.
    if (!serializer.ReadVersion(version))
        return false;
    TMapViewSettings settings = m_viewManager->GetViewSettings(view);
    int value = 0;
    serializer.Read(value);
    settings.SetViewMode(value);
    // Mode 0 gets 1.0 if its zoom cannot be read; if only the last read fails, mode 2 gets mode
    // 1's zoom.
    float zoom = 1.0f;
    serializer.Read(zoom);
    settings.SetZoomMode0(zoom);
    serializer.Read(zoom);
    settings.SetZoomMode1(zoom);
    serializer.Read(zoom);
    settings.SetZoomMode2(zoom);
    serializer.Read(value);
    settings.SetLayerSelection(value);
    serializer.Read(value);
    settings.SetOverlay(value);
    serializer.Read(value);
    settings.SetLayerIndex(value);
    serializer.Read(value);
    settings.SetLayerFlags(value);
    ControllerScreens::UpdateMapLegendChannels(view);

    bool panned = false;
    double coordinate = 0.0;
    for (int mode = 0; mode < ViewModes; ++mode) {
        serializer.Read(panned);
        ConsoleSetParam(EParamID(FirstPannedParam + mode), panned);
        serializer.Read(coordinate);
        ConsoleSetParam(EParamID(FirstPanCentreParam + 2 * mode), coordinate);
        serializer.Read(coordinate);
        ConsoleSetParam(EParamID(FirstPanCentreParam + 2 * mode + 1), coordinate);
    }
    // Goes to all coordinators, since the pan state just written also applies to the other view.
    RequestMapUpdate();
    return true;
}
