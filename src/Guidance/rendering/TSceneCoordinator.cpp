#include "TSceneCoordinator.h"

#include "MapImages.h"
#include "MapParameters.h"
#include "TASCCoordinator.h"
#include "TAppUserLevels.h"
#include "TBoundaryController.h"
#include "TColorManager.h"
#include "TColorSettingsProxy.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGridLayer.h"
#include "TImplementLayer.h"
#include "TLineStringLayer.h"
#include "TPath.h"
#include "TPathLayer.h"
#include "TScene.h"
#include "TVehicleLayer.h"
#include "TVerdaController.h"
#include "TView.h"
#include "TViewManager.h"
#include "TLLBenchmarkLayer.h"
#include "TLLCutFillLayer.h"
#include "TLLImplementLayer.h"
#include "TLLPerimeterLayer.h"
#include "TLLTopopointsLayer.h"

#include <QMutexLocker>
#include <QRect>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FrameInterval = 20;
// Quiet ticks after which a frame is drawn all the same.
constexpr int MaxQuietTicks = 20;
constexpr int MapPanningParam = 12840;
// The implement's point is the camera's focus rather than the vehicle's.
constexpr int FocusOnImplementParam = 12835;
// Per view mode 0, 1, 2: the camera is fixed, at a latitude and longitude.
constexpr int FixedCameraParam = 12841;
constexpr int FixedCameraLatitudeParam = 12866;
constexpr int FixedCameraLongitudeParam = 12867;
constexpr int PerspectiveMode = 2;
// What a view shows, as bits of its layer flags.
constexpr int GridFlag = 0x1;
constexpr int MarkerCoverageFlag = 0x10;
constexpr int QualityCoverageFlag = 0x20;
constexpr int RateCoverageFlag = 0x40;
constexpr int AnyCoverageFlags = MarkerCoverageFlag | QualityCoverageFlag | RateCoverageFlag;
// The coverage data a rate channel's map shows, per channel.
constexpr int CoverageDataParam = 6843;

const QString SkyboxPath = QStringLiteral(":/Images/Resources/DaySkybox.png");
// 1536 pi: the width that whole copies of the scaled panorama span.
constexpr double SkyboxSpan = 4825.4863;
constexpr int SkyboxHeight = 192;

bool IsLayerType(int type)
{
    return type >= 0 && type < TLayer::LayerTypeCount;
}

TMapViewSettings ViewSettingsOf(int view)
{
    TViewManager *manager = VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
    return manager ? manager->GetViewSettings(view) : TMapViewSettings(nullptr, view, false);
}

int ViewWidth(int view)
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetViewWidth(view) : 0;
}

int ViewHeight(int view)
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetViewHeight(view) : 0;
}

} // namespace

TSceneCoordinator::TSceneCoordinator(const QString &threadName, int viewIndex, bool isMiniView,
                                     TAppUserLevels *userLevels, TAppFeatures *features)
    : TThreadedObject(threadName)
    , m_ViewIndex(viewIndex)
    , m_IsMiniView(isMiniView)
    , m_SkyboxSource(LoadMapImage(SkyboxPath))
    , m_ViewSettings(ViewSettingsOf(viewIndex))
    , m_RenderTimer(std::make_unique<QTimer>())
    , m_UserLevels(userLevels)
    , m_Features(features)
{
    qRegisterMetaType<TLayer::ELayerType>("TLayer::ELayerType");
    // A timer works only in its own thread: it runs once the rendering thread does.
    MoveToThisThread(m_RenderTimer.get());
    CreateScene(ViewWidth(viewIndex), ViewHeight(viewIndex));
    ScaleSkybox();
    ConnectSources(userLevels);
}

// The layers go first, then the scene they draw into.
TSceneCoordinator::~TSceneCoordinator() = default;

void TSceneCoordinator::ScaleSkybox()
{
    if (m_SkyboxSource.isNull())
        return;
    const int copies = int(SkyboxSpan / m_SkyboxSource.width() + 0.5);
    m_Skybox = m_SkyboxSource.scaled(int(SkyboxSpan / copies), SkyboxHeight, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
}

void TSceneCoordinator::ConnectSources(TAppUserLevels *userLevels)
{
    connect(m_RenderTimer.get(), &QTimer::timeout, this, &TSceneCoordinator::OnRenderTimer);
    if (BoundaryControllerPtr) {
        connect(BoundaryControllerPtr, &TBoundaryController::ActiveBoundaryChanged, this,
                &TSceneCoordinator::OnActiveBoundaryChanged);
        connect(BoundaryControllerPtr, &TBoundaryController::InactiveBoundaryChanged, this,
                &TSceneCoordinator::OnInactiveBoundariesChanged);
        connect(BoundaryControllerPtr, &TBoundaryController::PartialBoundaryTailChanged, this,
                &TSceneCoordinator::OnPartialBoundaryTailChanged);
        TBoundaryInclusionRegionCache *cache = BoundaryControllerPtr->GetInclusionRegionCache();
        connect(cache, &TBoundaryInclusionRegionCache::HeadlandChanged, this, &TSceneCoordinator::UpdateHeadlandLayer);
        connect(cache, &TBoundaryInclusionRegionCache::HeadlandChanged, this,
                &TSceneCoordinator::UpdateSwathInfoLayer);
    }
    if (userLevels)
        connect(userLevels, &TAppUserLevels::UserLevelChanged, this, &TSceneCoordinator::UpdateMap);
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(EParamID(MapPanningParam), this, SLOT(OnMapRecentre()));
}

void TSceneCoordinator::CreateScene(int width, int height)
{
    m_Width = width;
    m_Height = height;
    m_Scene = std::make_shared<TScene>(width, height, true);
    TScene *scene = Scene();
    m_CoverageLayer = std::make_unique<TPathLayer>(scene, m_ViewIndex);
    m_VehicleLayer = std::make_unique<TVehicleLayer>(scene, m_ViewIndex, TLayer::VehicleLayer);
    m_ImplementLayer = std::make_unique<TImplementLayer>(scene, m_ViewIndex, TLayer::ImplementLayer);
    m_SecondVehicleLayer = std::make_unique<TVehicleLayer>(scene, m_ViewIndex, TLayer::SecondVehicleLayer);
    m_SecondImplementLayer = std::make_unique<TImplementLayer>(scene, m_ViewIndex, TLayer::SecondImplementLayer);
    m_HeadlandLayer = std::make_unique<TLineStringLayer>(scene, TLayer::HeadlandLayer, false);
    m_RecordingLayer = std::make_unique<TLineStringLayer>(scene, TLayer::RecordedBoundaryLayer, false);
    // The recorded points and the tail behind the vehicle.
    m_RecordingLayer->SetLineStrings({{}, {}}, false, {});
    m_GridLayer = std::make_unique<TGridLayer>(scene);
    m_InactiveBoundariesLayer = std::make_unique<TLineStringLayer>(scene, TLayer::InactiveBoundariesLayer, false);
    // Their queued slots run where the layers are drawn.
    for (QObject *layer : std::initializer_list<QObject *> {
             m_CoverageLayer.get(), m_VehicleLayer.get(), m_ImplementLayer.get(), m_SecondVehicleLayer.get(),
             m_SecondImplementLayer.get(), m_HeadlandLayer.get(), m_RecordingLayer.get(), m_GridLayer.get(),
             m_InactiveBoundariesLayer.get()})
        MoveToThisThread(layer);
    Initialise();
}

void TSceneCoordinator::RegisterLayer(TLayer *layer)
{
    if (layer && IsLayerType(layer->GetLayerType()))
        m_Layers[layer->GetLayerType()] = layer;
}

void TSceneCoordinator::Initialise()
{
    for (TLayer *layer : std::initializer_list<TLayer *> {
             m_CoverageLayer.get(), m_VehicleLayer.get(), m_ImplementLayer.get(), m_SecondVehicleLayer.get(),
             m_SecondImplementLayer.get(), m_HeadlandLayer.get(), m_RecordingLayer.get(), m_GridLayer.get(),
             m_InactiveBoundariesLayer.get()})
        RegisterLayer(layer);
    for (TLayer::ELayerType type :
         {TLayer::CoverageLayer, TLayer::VehicleLayer, TLayer::SecondVehicleLayer, TLayer::ImplementLayer,
          TLayer::SecondImplementLayer, TLayer::GridLayer, TLayer::RecordedBoundaryLayer, TLayer::HeadlandLayer,
          TLayer::InactiveBoundariesLayer}) {
        if (TLayer *layer = m_Layers[type])
            layer->SetVisible(true);
    }
    UpdateMapColors();
    OnGuidanceSettingsChanged();
    if (m_RenderTimer->thread() == QThread::currentThread())
        m_RenderTimer->start(FrameInterval);
    CreateLevellingLayers();
}

void TSceneCoordinator::Finalise()
{
    // The timer belongs to the thread that is ending.
    m_RenderTimer->stop();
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

void TSceneCoordinator::SetVisible(bool shown)
{
    const bool stored = m_Shown;
    if (shown == stored)
        return;
    m_PreviousShown = stored;
    m_Shown = shown;
}

std::shared_ptr<TRenderSurface> TSceneCoordinator::GetSurface() const
{
    const std::shared_ptr<TScene> scene = GetScene();
    return scene ? std::shared_ptr<TRenderSurface>(scene, scene->GetSurface()) : nullptr;
}

std::shared_ptr<TScene> TSceneCoordinator::GetScene() const
{
    QMutexLocker locker(&m_SceneMutex);
    return m_Scene;
}

TLayer *TSceneCoordinator::GetLayer(TLayer::ELayerType type) const
{
    return IsLayerType(type) ? m_Layers[type].load() : nullptr;
}

void TSceneCoordinator::OnRenderTimer()
{
    ++m_TicksSinceRender;
    if (!m_RedrawRequested && m_TicksSinceRender <= MaxQuietTicks)
        return;
    Render();
    m_RedrawRequested = false;
    m_TicksSinceRender = 0;
}

void TSceneCoordinator::OnGPSData()
{
    m_RedrawRequested = true;
}

template <typename TFunction>
void TSceneCoordinator::ForEachVisibleLayer(TFunction function)
{
    for (int type = 0; type < TLayer::LayerTypeCount; ++type) {
        TLayer *layer = m_Layers[type];
        if (layer && layer->IsVisible())
            function(layer);
    }
}

void TSceneCoordinator::Render()
{
    // A view the map widget has not sized yet has nothing to show.
    if (m_Width <= 0 || m_Height <= 0)
        return;
    UpdateCamera();
    ForEachVisibleLayer([](TLayer *layer) { layer->Update(); });

    const TVehImplementState state = TGlobalVehImplementState().GetVehicleImplementState();
    m_ImplementLayer->SetVehicleState(state);
    m_VehicleLayer->SetVehicleState(state);
    if (BoundaryControllerPtr)
        m_RecordingLayer->UpdateLineString(1, BoundaryControllerPtr->GetPartialBoundaryTail(), false);
    TASCCoordinator *sectionControl = VerdaControllerPtr ? VerdaControllerPtr->m_ascCoordinator : nullptr;
    if (sectionControl && m_SecondImplementLayer->IsVisible() && m_SecondVehicleLayer->IsVisible()) {
        const TVehImplementState lookAhead = sectionControl->GetLookAheadState(unsigned(m_ViewSettings.GetLayerData()));
        m_SecondImplementLayer->SetVehicleState(lookAhead);
        m_SecondVehicleLayer->SetVehicleState(lookAhead);
    }

    TScene *scene = Scene();
    scene->BeginFrame();
    ForEachVisibleLayer([](TLayer *layer) { layer->RenderPass1(); });
    ForEachVisibleLayer([](TLayer *layer) { layer->RenderPass2(); });
    scene->ClearFrame();
    // A map that has been hidden keeps only its grid up to date.
    const bool gridOnly = m_PreviousShown;
    ForEachVisibleLayer([gridOnly](TLayer *layer) {
        if (!gridOnly || layer->GetLayerType() == TLayer::GridLayer)
            layer->Render();
    });
    if (scene->GetViewMode() == PerspectiveMode)
        DrawSkybox();
    scene->EndFrame();
    emit SceneReady(m_Width, m_Height);
}

void TSceneCoordinator::UpdateCamera()
{
    TScene *scene = Scene();
    const int mode = scene->GetViewMode();
    if (mode >= 0 && mode <= 2 && MapParameters::GetBool(FixedCameraParam + mode)) {
        TWorldPoint camera;
        if (TGPSInfoProxy().LatLonToWorldPoint(camera, MapParameters::GetDouble(FixedCameraLatitudeParam + 2 * mode),
                                                MapParameters::GetDouble(FixedCameraLongitudeParam + 2 * mode)))
            scene->SetCameraPosition(camera);
        return;
    }
    const TGlobalVehImplementState state;
    scene->SetCameraPosition(MapParameters::GetBool(FocusOnImplementParam)
                                 ? state.GetSectionPoint(m_ViewSettings.GetLayerData())
                                 : state.GetVehicleReferencePoint());
    scene->AddHeadingSample(TGPSInfoProxy().GetHeadingVector());
}

void TSceneCoordinator::DrawSkybox()
{
    TScene *scene = Scene();
    TRenderSurface *surface = scene->GetSurface();
    const int panoramaWidth = m_Skybox.width();
    const int surfaceWidth = surface->GetWidth();
    if (panoramaWidth == 0 || surfaceWidth == 0)
        return;
    const int sky = scene->GetView()->GetSkyHeight();
    int top = int(sky - m_Skybox.height());
    int rows = m_Skybox.height();
    if (top < 0) {
        rows = sky;
        top = 0;
    }
    // The panorama's west edge lies behind the vehicle when it heads south.
    double angle = 180.0 - scene->GetHeading() * 180.0 / M_PI;
    if (angle < 0.0)
        angle += 360.0;
    if (angle >= 360.0)
        angle -= 360.0;
    int start = int(angle * 2.0 * M_PI * scene->GetView()->GetGroundHeight() / 360.0 + panoramaWidth - m_SkyboxOffset);
    while (start > panoramaWidth)
        start -= panoramaWidth;

    // From right to left: the first piece ends at the surface's right edge.
    int x = surfaceWidth - start;
    int width = start;
    int drawn = 0;
    while (drawn < surfaceWidth && x + width > 0) {
        int source = 0;
        int left = x;
        int columns = width;
        if (left < 0) {
            source = -left;
            columns += left;
            left = 0;
        }
        columns = std::min({columns, surfaceWidth, surfaceWidth - left});
        if (columns > 0) {
            surface->DrawImagePart(m_Skybox, QRect(source, 0, columns, rows), left, top);
            drawn += columns;
        }
        x -= panoramaWidth;
        width = panoramaWidth;
    }
}

void TSceneCoordinator::ResizeScene(int width, int height)
{
    m_Width = width;
    m_Height = height;
    std::shared_ptr<TScene> old;
    {
        QMutexLocker locker(&m_SceneMutex);
        old = m_Scene;
        m_Scene = std::make_shared<TScene>(width, height, true);
    }
    Initialise();
    for (const std::atomic<TLayer *> &layer : m_Layers) {
        if (TLayer *registered = layer)
            registered->SetScene(Scene());
    }
    // A map widget still painting the old surface keeps the old scene alive.
    const TWorldPoint heading = old ? old->GetHeadingVector() : TWorldPoint(0, 1);
    old.reset();
    Scene()->AddHeadingSample(heading);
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

// The view's size, mode, zoom and the layers it shows; the layers that are not drawn
// yet keep their state.
void TSceneCoordinator::UpdateMap()
{
    const int width = ViewWidth(m_ViewIndex);
    const int height = ViewHeight(m_ViewIndex);
    if (width != m_Width || height != m_Height)
        ResizeScene(width, height);
    Scene()->SetViewMode(m_ViewSettings.GetViewMode());
    Scene()->SetZoom(m_ViewSettings.GetZoom());
    const int flags = m_ViewSettings.GetLayerFlags();
    m_GridLayer->SetVisible((flags & GridFlag) != 0);
    UpdateCoverageSource(flags);
    UpdateMapColors();
    m_RedrawRequested = true;
}

TSceneCoordinator::SCoverageSource TSceneCoordinator::CoverageSource(int flags) const
{
    if (flags & RateCoverageFlag) {
        const int channel = m_ViewSettings.GetLayerIndex();
        return {MapParameters::GetInt(CoverageDataParam + channel), AppliedRateDisplay, channel, channel};
    }
    if (flags & QualityCoverageFlag)
        return {0, GPSQualityDisplay, -1, 0};
    const int selection = m_ViewSettings.GetLayerSelection();
    return {selection, CoverageDisplay, -1, selection};
}

void TSceneCoordinator::UpdateCoverageSource(int flags)
{
    if (!(flags & AnyCoverageFlags)) {
        m_CoverageLayer->SetVisible(false);
        return;
    }
    const SCoverageSource source = CoverageSource(flags);
    const int pathIndex = std::clamp(source.dataId, 0, int(TPath::BoomCount) - 1);
    m_CoverageLayer->SetPath(PathPtr[pathIndex], source.displayType, source.channel, pathIndex);
    m_CoverageLayer->SetVisible(true);
}

// The layers that show this content are not drawn yet.
void TSceneCoordinator::ClearVRCMap()
{
}

// The layers draw in the colours of the operator's colour settings; the coverage takes
// the colour scale the colour manager keeps for what it shows.
void TSceneCoordinator::UpdateMapColors()
{
    if (!m_Scene)
        return;
    // Cross hairs are drawn half transparent over whatever lies under the vehicle.
    QColor crossHairs = TColorSettingsProxy::GetCrossHairsColor();
    crossHairs.setAlpha(128);
    m_VehicleLayer->SetColor(TColorSettingsProxy::GetVehicleColor());
    m_VehicleLayer->SetCrossHairsColor(crossHairs);
    m_VehicleLayer->SetAlpha(150.0f);
    m_ImplementLayer->SetCrossHairsColor(crossHairs);
    m_ImplementLayer->SetAlpha(255.0f);
    m_SecondVehicleLayer->SetColor(TColorSettingsProxy::GetVehicleColor());
    m_SecondVehicleLayer->SetCrossHairsColor(TColorSettingsProxy::GetCrossHairsColor());
    m_SecondVehicleLayer->SetAlpha(25.0f);
    m_SecondImplementLayer->SetCrossHairsColor(crossHairs);
    m_SecondImplementLayer->SetAlpha(25.0f);
    m_GridLayer->SetColor(TColorSettingsProxy::GetGridColor());
    Scene()->SetBackgroundColor(TColorSettingsProxy::GetMapColor());
    m_RecordingLayer->SetColor(TColorSettingsProxy::GetExternalBoundaryColor());
    m_InactiveBoundariesLayer->SetColor(TColorSettingsProxy::GetInactiveBoundariesColor());
    m_HeadlandLayer->SetColor(QColor(240, 120, 0, 255));

    const int flags = m_ViewSettings.GetLayerFlags();
    TColorManager *colors = VerdaControllerPtr ? VerdaControllerPtr->GetColorManager() : nullptr;
    TViewManager *views = VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
    if (!(flags & AnyCoverageFlags) || !colors || !views)
        return;
    const SCoverageSource source = CoverageSource(flags);
    m_CoverageLayer->SetColorMapping(
        colors->GetColorMapping(views->MapViewIndex(m_ViewIndex), source.scale, source.displayType));
}

void TSceneCoordinator::UpdateVehicleLayer()
{
}

void TSceneCoordinator::UpdateFlagPoints()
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

void TSceneCoordinator::CreateLevellingLayers()
{
    constexpr int ImplementTypeParam = 6565;
    constexpr int LevellingImplement = 14;
    if (m_LevellingCutFillLayer || !ConfigManager
        || ConfigManager->GetParam(EParamID(ImplementTypeParam)).toInt() != LevellingImplement)
        return;
    TScene *scene = Scene();
    m_LevellingPerimeterLayer = std::make_unique<TLLPerimeterLayer>(scene);
    m_LevellingTopopointsLayer = std::make_unique<TLLTopopointsLayer>(scene);
    m_LevellingCutFillLayer = std::make_unique<TLLCutFillLayer>(scene, m_ViewIndex);
    m_LevellingBenchmarkLayer = std::make_unique<TLLBenchmarkLayer>(scene);
    m_LevellingImplementLayer = std::make_unique<TLLImplementLayer>(scene);
    for (TLayer *layer : std::initializer_list<TLayer *> {
             m_LevellingPerimeterLayer.get(), m_LevellingTopopointsLayer.get(), m_LevellingCutFillLayer.get(),
             m_LevellingBenchmarkLayer.get(), m_LevellingImplementLayer.get()}) {
        RegisterLayer(layer);
        // The adapter's signals then reach them on the rendering thread.
        MoveToThisThread(layer);
        layer->SetVisible(true);
    }
}
