#ifndef TSCENECOORDINATOR_H
#define TSCENECOORDINATOR_H

#include "ECoverageDisplayType.h"
#include "TLayer.h"
#include "TMapViewSettings.h"
#include "TPickResult.h"
#include "TThreadedObject.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QPoint>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class QTimer;
class TAppFeatures;
class TABLineLayer;
class TAppUserLevels;
class TBoundaryActiveRegionLayer;
class TBoundaryLayer;
class TControlledTrafficShapefileLayer;
class TControlledTrafficShapefileLineNumbersLayer;
class TCurveLayer;
class TFieldValueMapLayer;
class TFlagPointLayer;
class TGridLayer;
class TImplementLayer;
class TLineStringLayer;
class TLLBenchmarkLayer;
class TLLCutFillLayer;
class TLLImplementLayer;
class TLLPerimeterLayer;
class TLLTopopointsLayer;
class TPathLayer;
class TPivotLayer;
class TRenderSurface;
class TScene;
class TSwathInfoLayer;
class TVRCShapeFileLayer;
class TVehicleLayer;

// Renders one map view in a thread of its own: keeps the camera on the vehicle (or on
// the point the operator panned to), draws a frame on the 20 ms timer when one was
// asked for and otherwise every 21st tick, and tells the GUI thread with SceneReady()
// that a new image is ready. It also finds the map item under the operator's finger
// and hands it to the object registered for that item's layer.
class TSceneCoordinator : public TThreadedObject
{
    Q_OBJECT

public:
    // viewIndex 0 is the main map, 1 the mini map. The scene takes the view's
    // configured size.
    TSceneCoordinator(const QString &threadName, int viewIndex, bool isMiniView, TAppUserLevels *userLevels,
                      TAppFeatures *features);
    ~TSceneCoordinator() override;

    // The handler is told about picks on layers of this type and reports back with its
    // PickHandled() signal. A type outside the layer table is refused.
    void SetPickHandler(TLayer::ELayerType type, QObject *handler);
    QObject *GetPickHandler(TLayer::ELayerType type) const;
    // The pick the balloon shows or that waits for its handler; answers false when there
    // is none. Rendering thread.
    bool GetPendingPick(TPickResult &result) const;
    bool IsPickReported() const { return m_PickReported; }
    int GetPickBlockCount(TLayer::ELayerType type) const;

    int GetViewIndex() const { return m_ViewIndex; }
    bool IsMiniView() const { return m_IsMiniView; }

    // Called by the map widget when it is shown and hidden. A map hidden after it was
    // shown draws only its grid.
    void SetVisible(bool shown);
    // The surface of the current scene. The scene stays alive for as long as the
    // handle is held, even when the view is resized meanwhile. Any thread.
    std::shared_ptr<TRenderSurface> GetSurface() const;
    std::shared_ptr<TScene> GetScene() const;
    // The registered layer of the type; null for none. Any thread.
    TLayer *GetLayer(TLayer::ELayerType type) const;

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

    // A frame when asked for (every GPS epoch) or after 20 quiet ticks.
    void OnRenderTimer();
    void OnGPSData();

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

protected:
    // At the end of construction and again on the rendering thread when it starts:
    // registers the layers, shows the standard ones, takes the colours and settings and
    // starts the frame timer.
    void Initialise() override;
    void Finalise() override;

private:
    void CreateScene(int width, int height);
    // A new scene of the size for the same layers, with the old heading.
    void ResizeScene(int width, int height);
    void RegisterLayer(TLayer *layer);
    // The layers the view owns, in the order they are created.
    std::vector<TLayer *> OwnedLayers() const;
    // The widths of the sections of the boom the view shows, for both implements.
    void UpdateImplementSections();
    // The prescription map the view's settings choose, or none.
    void UpdatePrescriptionSource();
    // The label balloon of the pending pick, above the picked item.
    void DrawPickLabel();
    bool IsPickBlocked(int type) const;
    // The coverage a view's layer flags choose: the data id (path or rate channel's data),
    // what is drawn of it, the rate channel and the colour scale's index among the
    // scales of that display type.
    struct SCoverageSource
    {
        int dataId;
        ECoverageDisplayType displayType;
        int channel;
        int scale;
    };
    SCoverageSource CoverageSource(int flags) const;
    void UpdateCoverageSource(int flags);
    void ConnectSources(TAppUserLevels *userLevels);
    void ScaleSkybox();
    void Render();
    // The timer's tick: a tick after the quiet ones it slept through.
    void OnFrameTimer();
    void WakeFrameTimer();
    // A change other than an epoch's, drawn at the next tick.
    void RequestFrame();
    // The figures an epoch changes on the map; two equal ones draw the same frame.
    std::vector<float> EpochPicture() const;
    void UpdateCamera();
    void DrawSkybox();
    template <typename TFunction>
    void ForEachVisibleLayer(TFunction function);
    TScene *Scene() const { return m_Scene.get(); }

    int m_Width = 0;
    int m_Height = 0;
    // Replaced only on the rendering thread, and read by others under the mutex.
    std::shared_ptr<TScene> m_Scene;
    mutable QMutex m_SceneMutex;
    // One owner per role; the table below is what the frame walks.
    std::unique_ptr<TVRCShapeFileLayer> m_PrescriptionLayer;
    std::unique_ptr<TControlledTrafficShapefileLayer> m_ControlledTrafficLinesLayer;
    std::unique_ptr<TControlledTrafficShapefileLineNumbersLayer> m_ControlledTrafficNumbersLayer;
    std::unique_ptr<TPathLayer> m_CoverageLayer;
    std::unique_ptr<TVehicleLayer> m_VehicleLayer;
    std::unique_ptr<TImplementLayer> m_ImplementLayer;
    std::unique_ptr<TVehicleLayer> m_SecondVehicleLayer;
    std::unique_ptr<TImplementLayer> m_SecondImplementLayer;
    std::unique_ptr<TLineStringLayer> m_HeadlandLayer;
    std::unique_ptr<TLineStringLayer> m_RecordingLayer;
    std::unique_ptr<TGridLayer> m_GridLayer;
    std::unique_ptr<TLineStringLayer> m_InactiveBoundariesLayer;
    std::unique_ptr<TFieldValueMapLayer> m_FieldValueMapLayer;
    std::unique_ptr<TBoundaryLayer> m_ActiveBoundaryLayer;
    std::unique_ptr<TBoundaryActiveRegionLayer> m_ActiveRegionLayer;
    std::unique_ptr<TABLineLayer> m_ABLineLayer;
    std::unique_ptr<TPivotLayer> m_PivotLayer;
    std::unique_ptr<TCurveLayer> m_CurveLayer;
    std::unique_ptr<TFlagPointLayer> m_FlagPointLayer;
    std::unique_ptr<TSwathInfoLayer> m_SwathInfoLayer;
    int m_ViewIndex;
    bool m_IsMiniView;
    QImage m_SkyboxSource;
    QImage m_Skybox;
    // Screen x offset of the view centre, which the sky panorama follows.
    int m_SkyboxOffset = 0;
    std::atomic<bool> m_Shown {false};
    std::atomic<bool> m_PreviousShown {false};
    TMapViewSettings m_ViewSettings;
    std::array<std::atomic<TLayer *>, TLayer::LayerTypeCount> m_Layers {};
    std::array<int, TLayer::LayerTypeCount> m_PickBlockCount {};
    std::array<QObject *, TLayer::LayerTypeCount> m_PickHandlers {};
    std::unique_ptr<QTimer> m_RenderTimer;
    bool m_PickPending = false;
    bool m_PickReported = false;
    TPickResult m_PickResult;
    bool m_RedrawRequested = true;
    int m_TicksSinceRender = 0;
    // Since the last frame (or the start), on the rendering thread.
    QElapsedTimer m_SinceFrame;
    // Set by everything but the epochs and the timer; cleared by a frame.
    std::atomic<bool> m_ContentChanged {true};
    std::vector<float> m_LastPicture;
    // Frames drawn in a row for the same epoch picture.
    int m_SteadyFrames = 0;
    TAppUserLevels *m_UserLevels;
    // Kept for the layers that ask the feature set.
    TAppFeatures *m_Features;

    // The land-levelling layers, made once for a levelling implement (see Initialise).
    void CreateLevellingLayers();
    std::unique_ptr<TLLPerimeterLayer> m_LevellingPerimeterLayer;
    std::unique_ptr<TLLTopopointsLayer> m_LevellingTopopointsLayer;
    std::unique_ptr<TLLCutFillLayer> m_LevellingCutFillLayer;
    std::unique_ptr<TLLBenchmarkLayer> m_LevellingBenchmarkLayer;
    std::unique_ptr<TLLImplementLayer> m_LevellingImplementLayer;
};

#endif
