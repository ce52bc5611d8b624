#ifndef TSCENECOORDINATOR_H
#define TSCENECOORDINATOR_H

#include "TLayer.h"
#include "TThreadedObject.h"

#include <QPoint>

#include <array>

class TAppFeatures;
class TAppUserLevels;

// Renders one map view in a thread of its own and tells the GUI thread when a new
// image is ready. It also finds the map item under the operator's finger and hands it
// to the object registered for that item's layer.
class TSceneCoordinator : public TThreadedObject
{
    Q_OBJECT

public:
    // viewIndex 0 is the main map, 1 the mini map.
    TSceneCoordinator(const QString &threadName, int viewIndex, bool isMiniView, TAppUserLevels *userLevels,
                      TAppFeatures *features);

    // The handler is told about picks on layers of this type and reports back with its
    // PickHandled() signal. A type outside the layer table is refused.
    void SetPickHandler(TLayer::ELayerType type, QObject *handler);
    QObject *GetPickHandler(TLayer::ELayerType type) const;

    int GetViewIndex() const { return m_ViewIndex; }
    bool IsMiniView() const { return m_IsMiniView; }

signals:
    void SceneReady(int width, int height);

public slots:
    void OnTouchModeMoved(QPoint screenPoint);
    void OnTouchModeReleased(QPoint screenPoint);
    void OnPanModeMoved(QPoint start, QPoint moveStart, QPoint moveEnd);
    void OnMapRecentre();
    void OnBlockPickForLayer(TLayer::ELayerType layer);
    void OnUnblockPickForLayer(TLayer::ELayerType layer);
    void OnPickHandled();

    // The map content of the view: each slot fetches fresh data from its owner and
    // hands the layer concerned a copy. Only UpdateMap() asks for a frame; the others
    // show with the next one.
    void ClearVRCMap();
    void UpdateMapColors();
    void UpdateVehicleLayer();
    void UpdateFlagPoints();
    void UpdateMap();
    void OnActiveBoundaryChanged();
    void OnPartialBoundaryTailChanged();
    void OnInactiveBoundariesChanged();
    void OnGuidanceSettingsChanged();
    void UpdateSwathInfoLayer();
    void UpdateHeadlandLayer();
    void UpdateControlledTrafficLineLayer();
    // A new GPS epoch was published.
    void OnGPSData();

protected:
    void Initialise() override;
    void Finalise() override;

private:
    int m_ViewIndex;
    bool m_IsMiniView;
    std::array<QObject *, TLayer::LayerTypeCount> m_PickHandlers {};
};

#endif
