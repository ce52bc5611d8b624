/*
 * Runs one map view: it owns the scene and the layers that draw into it, and a timer decides at
 * each tick whether a new frame is worth drawing. Slots refresh a layer's data and set
 * m_ContentChanged, which keeps the timer from dropping the next requested frame as a repeat of
 * the last. Layers are reached through their own pointers or through a table indexed by layer
 * type, whose order is also the order of drawing and picking. Touch slots move the camera or hold
 * a picked item until its handler answers. When the view changes size, a new scene replaces the
 * old one and the layers are pointed at it.
 */
#include "TSceneCoordinator.h"

#include "RenderingNumbers.h"

#include "MapImages.h"
#include "MapParameters.h"
#include "TAppUserLevels.h"
#include "ScreenGlobals.h"
#include "FeatureQueries.h"
#include "TABLinePatternProxy.h"
#include "TBoundaryLayer.h"
#include "TColorSettingsProxy.h"
#include "TColorMapper.h"
#include "TConfigManager.h"
#include "TControlledTrafficLayers.h"
#include "TFieldValueMapLayer.h"
#include "TFlagPointLayer.h"
#include "TGPSInfoProxy.h"
#include "TGridLayer.h"
#include "TGuidanceLayers.h"
#include "TImplementLayer.h"
#include "TLineStringLayer.h"
#include "TMapLayerServices.h"
#include "TPath.h"
#include "TPathLayer.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TSwathInfo.h"
#include "TSwathInfoLayer.h"
#include "TVRCShapeFileLayer.h"
#include "TVehicleLayer.h"
#include "TView.h"
#include "TWorldModel.h"
#include "TWorldModelServices.h"
#include "TLLBenchmarkLayer.h"
#include "TLLCutFillLayer.h"
#include "TLLImplementLayer.h"
#include "TLLPerimeterLayer.h"
#include "TLLTopopointsLayer.h"

#include <QFont>
#include <QFontMetrics>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>
#include <QPolygon>
#include <QReadLocker>
#include <QRect>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds per tick. With the limit below, a map that nobody asks to redraw is drawn after 21
// ticks, 420 ms.
constexpr int FrameInterval = 20;
// Quiet ticks after which a frame is drawn all the same.
constexpr int MaxQuietTicks = 20;
// A change of this parameter re-centres the map, whatever its new value.
constexpr int MapPanningParam = 12840;
// The implement's point is the camera's focus rather than the vehicle's.
constexpr int FocusOnImplementParam = 12835;
// Per view mode 0, 1, 2: the camera is fixed, at a latitude and longitude.
constexpr int FixedCameraParam = 12841;
// Latitude and longitude alternate, two parameters per view mode: mode 1 uses 12868 and 12869,
// mode 2 uses 12870 and 12871.
constexpr int FixedCameraLatitudeParam = 12866;
constexpr int FixedCameraLongitudeParam = 12867;
constexpr int CentreOffsetOnParam = 12833;
constexpr int CentreOffsetParam = 12834;
// The count is one parameter per channel, 48 plus the channel; the widths are a single parameter
// indexed by channel and section.
constexpr int SectionCountParam = 48;
constexpr int SectionWidthParam = 1633;
constexpr EControl SecondVehicleControl = EControl(143);
constexpr EFeature InactiveBoundariesFeature = EFeature(70);
// How far from a touch an item is picked, screen pixels.
constexpr float PickRadius = 20.0f;
// What a view shows, as bits of its layer flags.
constexpr int GridFlag = 0x1;
// Several of these bits may be set at once; CoverageSource then lets rate win over quality, and
// quality over markers.
constexpr int MarkerCoverageFlag = 0x10;
constexpr int QualityCoverageFlag = 0x20;
constexpr int RateCoverageFlag = 0x40;
constexpr int AnyCoverageFlags = MarkerCoverageFlag | QualityCoverageFlag | RateCoverageFlag;
constexpr int InactiveBoundariesFlag = 0x2;
constexpr int FlagPointsFlag = 0x4;
constexpr int LineInformationFlag = 0x8;
constexpr int FieldValueMapFlag = 0x200;
constexpr int LevellingPerimetersFlag = 0x400;
constexpr int LevellingSurveyPointsFlag = 0x800;
constexpr int LevellingCutFillFlag = 0x1000;
constexpr int LevellingBenchmarksFlag = 0x2000;
constexpr int SecondVehicleFlag = 0x4000;
// The coverage data a rate channel's map shows, per channel.
constexpr int CoverageDataParam = 6843;

const QString SkyboxPath = QStringLiteral(":/Images/Resources/DaySkybox.png");
// 1536 pi: the width that whole copies of the scaled panorama span.
constexpr double SkyboxSpan = 4825.4863;
constexpr int SkyboxHeight = 192;

// Types arrive from callers and queued slots as plain numbers, so a value outside the range is
// turned away here before it indexes a table.
bool IsLayerType(int type)
{
    return type >= 0 && type < TLayer::LayerTypeCount;
}

TMapViewSettings ViewSettingsOf(int view)
{
    return MapLayerServicesPtr ? MapLayerServicesPtr->GetViewSettings(view) : TMapViewSettings(nullptr, view, false);
}

// Zero without the services, which Render takes for a view that has no size yet.
int ViewWidth(int view)
{
    return MapLayerServicesPtr ? MapLayerServicesPtr->GetViewWidth(view) : 0;
}

int ViewHeight(int view)
{
    return MapLayerServicesPtr ? MapLayerServicesPtr->GetViewHeight(view) : 0;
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
    // A queued connection stores its arguments by registered type; without this, Qt would refuse
    // to queue a signal that carries a layer type.
    qRegisterMetaType<TLayer::ELayerType>("TLayer::ELayerType");
    // A timer works only in its own thread: it runs once the rendering thread does.
    MoveToThisThread(m_RenderTimer.get());
    // A size of zero is accepted: Render draws nothing until UpdateMap finds the real size and
    // replaces the scene.
    CreateScene(ViewWidth(viewIndex), ViewHeight(viewIndex));
    ScaleSkybox();
    // Last, because the slots connected here use the layers without testing them for null.
    ConnectSources(userLevels);
}

// The layers go first, then the scene they draw into.
TSceneCoordinator::~TSceneCoordinator() = default;

void TSceneCoordinator::ScaleSkybox()
{
    // An image that failed to load leaves m_Skybox empty, and DrawSkybox then draws no sky. Its
    // width of zero must not reach the division below.
    if (m_SkyboxSource.isNull())
        return;
    // Rounds to the nearest whole number of copies and then fits the width to it: a source 1024
    // wide gives 4.71, so 5 copies of 965 pixels each.
    const int copies = int(SkyboxSpan / m_SkyboxSource.width() + 0.5);
    m_Skybox = m_SkyboxSource.scaled(int(SkyboxSpan / copies), SkyboxHeight, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
}

void TSceneCoordinator::ConnectSources(TAppUserLevels *userLevels)
{
    // The timer has been moved to the rendering thread by now, so its timeouts are handled there.
    connect(m_RenderTimer.get(), &QTimer::timeout, this, &TSceneCoordinator::OnFrameTimer);
    // The boundary controller's boundary signals reach the On...Changed slots, its region
    // cache's HeadlandChanged the headland and swath layers' updates.
    if (MapLayerServicesPtr)
        MapLayerServicesPtr->ConnectSceneCoordinator(this);
    // The user level decides whether the second vehicle may be shown, so a change of level goes
    // through the whole of UpdateMap.
    if (userLevels)
        connect(userLevels, &TAppUserLevels::UserLevelChanged, this, &TSceneCoordinator::UpdateMap);
    // The slot is passed by name and looked up at run time: renaming OnMapRecentre would still
    // compile, but the connection would fail.
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(EParamID(MapPanningParam), this, SLOT(OnMapRecentre()));
}

void TSceneCoordinator::CreateScene(int width, int height)
{
    m_Width = width;
    m_Height = height;
    // Shared, because a widget can hold the surface past a resize; double buffered, so that it
    // paints the front image while the layers draw the back one.
    m_Scene = std::make_shared<TScene>(width, height, true);
    // The layers get a bare pointer that keeps nothing alive, so ResizeScene has to hand them the
    // new scene before it lets go of the old one.
    TScene *scene = Scene();
    m_PrescriptionLayer = std::make_unique<TVRCShapeFileLayer>(scene, m_ViewIndex);
    m_ControlledTrafficLinesLayer = std::make_unique<TControlledTrafficShapefileLayer>(scene);
    m_ControlledTrafficNumbersLayer = std::make_unique<TControlledTrafficShapefileLineNumbersLayer>(scene, m_IsMiniView);
    m_CoverageLayer = std::make_unique<TPathLayer>(scene, m_ViewIndex);
    m_CoverageLayer->SetDrawnEveryTick(true);
    m_VehicleLayer = std::make_unique<TVehicleLayer>(scene, m_ViewIndex, TLayer::VehicleLayer);
    m_ImplementLayer = std::make_unique<TImplementLayer>(scene, m_ViewIndex, TLayer::ImplementLayer);
    m_SecondVehicleLayer = std::make_unique<TVehicleLayer>(scene, m_ViewIndex, TLayer::SecondVehicleLayer);
    m_SecondImplementLayer = std::make_unique<TImplementLayer>(scene, m_ViewIndex, TLayer::SecondImplementLayer);
    m_FieldValueMapLayer = std::make_unique<TFieldValueMapLayer>(scene, &WorldModel.m_FieldValueMap,
                                                                 TLayer::FieldValueMapLayer, m_IsMiniView);
    m_ActiveBoundaryLayer = std::make_unique<TBoundaryLayer>(scene);
    m_HeadlandLayer = std::make_unique<TLineStringLayer>(scene, TLayer::HeadlandLayer, false);
    m_RecordingLayer = std::make_unique<TLineStringLayer>(scene, TLayer::RecordedBoundaryLayer, false);
    // The recorded points and the tail behind the vehicle.
    m_RecordingLayer->SetLineStrings({{}, {}}, false, {});
    m_ActiveRegionLayer = std::make_unique<TBoundaryActiveRegionLayer>(scene);
    m_ABLineLayer = std::make_unique<TABLineLayer>(scene);
    m_PivotLayer = std::make_unique<TPivotLayer>(scene);
    m_CurveLayer = std::make_unique<TCurveLayer>(scene);
    m_GridLayer = std::make_unique<TGridLayer>(scene);
    m_InactiveBoundariesLayer = std::make_unique<TLineStringLayer>(scene, TLayer::InactiveBoundariesLayer, false);
    m_FlagPointLayer = std::make_unique<TFlagPointLayer>(scene);
    m_SwathInfoLayer = std::make_unique<TSwathInfoLayer>(scene);
    // Their queued slots run where the layers are drawn.
    for (TLayer *layer : OwnedLayers())
        MoveToThisThread(layer);
    // Needs every layer above in place: it sets colours and sections through the layer pointers
    // without testing them.
    Initialise();
}

// Lists the layers that CreateScene makes. The land-levelling layers are left out, since
// CreateLevellingLayers registers and moves them itself.
std::vector<TLayer *> TSceneCoordinator::OwnedLayers() const
{
    std::vector<TLayer *> layers {
        m_PrescriptionLayer.get(),    m_ControlledTrafficLinesLayer.get(), m_ControlledTrafficNumbersLayer.get(),
        m_CoverageLayer.get(),        m_VehicleLayer.get(),        m_ImplementLayer.get(),
        m_SecondVehicleLayer.get(),   m_SecondImplementLayer.get(), m_FieldValueMapLayer.get(),
        m_ActiveBoundaryLayer.get(),  m_HeadlandLayer.get(),        m_RecordingLayer.get(),
        m_ActiveRegionLayer.get(),    m_ABLineLayer.get(),          m_PivotLayer.get(),
        m_CurveLayer.get(),           m_GridLayer.get(),            m_InactiveBoundariesLayer.get(),
        m_FlagPointLayer.get(),       m_SwathInfoLayer.get(),
    };
    // Drops the empty pointers, so that callers can use each entry without a test.
    layers.erase(std::remove(layers.begin(), layers.end(), nullptr), layers.end());
    return layers;
}

// The layer's own type picks its slot, so a second layer of the same type would replace the first
// in the table. The table does not own its layers; the unique pointers do.
void TSceneCoordinator::RegisterLayer(TLayer *layer)
{
    if (layer && IsLayerType(layer->GetLayerType()))
        m_Layers[layer->GetLayerType()] = layer;
}

// Runs for the first scene and again after every resize, so each step must bear repeating:
// registering writes the same pointers again, and the levelling layers are made only once. The
// layers switched on here are a starting state, which UpdateMap then narrows to the view's flags.
void TSceneCoordinator::Initialise()
{
    for (TLayer *layer : OwnedLayers())
        RegisterLayer(layer);
    for (TLayer::ELayerType type :
         {TLayer::CoverageLayer, TLayer::FlagPointLayer, TLayer::VehicleLayer, TLayer::SecondVehicleLayer,
          TLayer::ImplementLayer, TLayer::SecondImplementLayer, TLayer::GridLayer, TLayer::ActiveBoundaryLayer,
          TLayer::RecordedBoundaryLayer, TLayer::HeadlandLayer, TLayer::ActiveRegionLayer,
          TLayer::InactiveBoundariesLayer, TLayer::SwathInfoLayer, TLayer::FieldValueMapLayer}) {
        if (TLayer *layer = m_Layers[type])
            layer->SetVisible(true);
    }
    UpdateMapColors();
    OnGuidanceSettingsChanged();
    // A QTimer can be started only from the thread it lives in. When the call comes from another
    // thread, as while the object is being built elsewhere, the timer is left alone.
    if (m_RenderTimer->thread() == QThread::currentThread()) {
        // Started along with the timer, as OnFrameTimer works out the quiet ticks from this clock.
        m_SinceFrame.start();
        m_RenderTimer->start(FrameInterval);
    }
    CreateLevellingLayers();
}

void TSceneCoordinator::Finalise()
{
    // The timer belongs to the thread that is ending.
    m_RenderTimer->stop();
}

void TSceneCoordinator::SetPickHandler(TLayer::ELayerType type, QObject *handler)
{
    m_ContentChanged = true;
    if (!IsLayerType(type)) {
        qWarning("TSceneCoordinator: no layer of type %d takes a pick handler", int(type));
        return;
    }
    m_PickHandlers[type] = handler;
    // Signal and slot are matched by name at run time, so a handler must declare PickHandled() as
    // a signal and OnLayerItemPicked(int) as something Qt can invoke.
    if (handler)
        connect(handler, SIGNAL(PickHandled()), this, SLOT(OnPickHandled()));
}

QObject *TSceneCoordinator::GetPickHandler(TLayer::ELayerType type) const
{
    return IsLayerType(type) ? m_PickHandlers[type] : nullptr;
}

void TSceneCoordinator::SetVisible(bool shown)
{
    m_ContentChanged = true;
    const bool stored = m_Shown;
    // A repeated call must not get past this point: it would copy the present state into
    // m_PreviousShown. After a change the two always differ, so hiding a shown map leaves
    // m_PreviousShown true, and Render reads that as hidden.
    if (shown == stored)
        return;
    m_PreviousShown = stored;
    m_Shown = shown;
}

std::shared_ptr<TRenderSurface> TSceneCoordinator::GetSurface() const
{
    const std::shared_ptr<TScene> scene = GetScene();
    // The pointer leads to the surface but counts as an owner of the scene, which holds the
    // surface as a member. Whoever keeps the surface thus keeps the whole scene alive across a
    // resize.
    return scene ? std::shared_ptr<TRenderSurface>(scene, scene->GetSurface()) : nullptr;
}

std::shared_ptr<TScene> TSceneCoordinator::GetScene() const
{
    // Only the copy of the pointer is guarded, against ResizeScene exchanging it in the rendering
    // thread. The caller's copy then keeps that scene valid after the lock is gone.
    QMutexLocker locker(&m_SceneMutex);
    return m_Scene;
}

// Null stands for a type out of range as well as for one that has no layer, such as the levelling
// types with another implement.
TLayer *TSceneCoordinator::GetLayer(TLayer::ELayerType type) const
{
    return IsLayerType(type) ? m_Layers[type].load() : nullptr;
}

// Decides at a tick whether to draw. A frame needs a ground: a request, an unfinished coverage
// overview or too long a quiet spell. A request alone is still dropped when the map has settled
// and nothing but a repeated epoch lies behind it.
void TSceneCoordinator::OnRenderTimer()
{
    ++m_TicksSinceRender;
    // An overview of the coverage is drawn a part each frame: the frames go on until it is done.
    const bool overviewPending =
        !m_PreviousShown && m_CoverageLayer->IsVisible() && m_CoverageLayer->IsBuildingOverview();
    // Twenty quiet ticks are let pass and the twenty-first draws.
    if (!m_RedrawRequested && !overviewPending && m_TicksSinceRender <= MaxQuietTicks)
        return;
    // A vehicle standing still with the receiver talking asks for a frame at every epoch:
    // once the view has settled on it (the heading's average takes its samples), an
    // epoch that moved nothing draws nothing. Any other change, and the quiet frame, do.
    std::vector<float> picture = EpochPicture();
    // The coordinates are compared exactly, so the smallest movement counts. Ten repeats are asked
    // for because the camera's heading is a mean of ten samples and goes on turning for some
    // frames after the vehicle has stopped.
    const bool settled = m_SteadyFrames >= TScene::HeadingSampleCount && picture == m_LastPicture;
    if (settled && !m_ContentChanged && !overviewPending && m_TicksSinceRender <= MaxQuietTicks) {
        // The request is used up, but the tick count runs on, so the quiet frame still comes when
        // it is due.
        m_RedrawRequested = false;
        return;
    }
    // Has to be worked out before the new picture replaces the old. The first frame of a new
    // picture sets 0 and each repeat adds one, so after ten repeats requests can be dropped.
    m_SteadyFrames = picture == m_LastPicture ? m_SteadyFrames + 1 : 0;
    m_LastPicture = std::move(picture);
    // Cleared before drawing, so that a change flagged while the frame is being drawn is not lost
    // with it.
    m_ContentChanged = false;
    Render();
    m_RedrawRequested = false;
    m_TicksSinceRender = 0;
}

void TSceneCoordinator::OnFrameTimer()
{
    // The timer sleeps through the quiet ticks: they are counted by the time gone.
    if (m_SinceFrame.isValid())
        m_TicksSinceRender = std::max(m_TicksSinceRender, int(m_SinceFrame.elapsed() / FrameInterval) - 1);
    // OnRenderTimer adds one tick itself, hence the minus one above: 420 ms after a frame the
    // clock gives 420 / 20 - 1 = 20, which becomes 21 and passes the limit.
    OnRenderTimer();
    // The count has just been raised by one, so zero here means that OnRenderTimer went on to a
    // frame; the clock then runs from that frame.
    if (m_TicksSinceRender == 0)
        m_SinceFrame.start();
    // Asked afresh, as the frame just drawn may have finished the overview.
    const bool overviewPending =
        !m_PreviousShown && m_CoverageLayer->IsVisible() && m_CoverageLayer->IsBuildingOverview();
    // Next tick: at once for a frame still to draw, otherwise when the quiet frame is due.
    const int ticks = m_RedrawRequested || overviewPending ? 1 : std::max(1, MaxQuietTicks + 1 - m_TicksSinceRender);
    // Sets a new interval each time. With 5 ticks gone and nothing pending, 21 - 5 = 16 ticks
    // remain, so the timer sleeps for 320 ms.
    m_RenderTimer->start(ticks * FrameInterval);
}

// From another thread, or while the timer is stopped, this does nothing, since a QTimer must not
// be started from outside its thread. The request flag stays set and is read at the next tick.
void TSceneCoordinator::WakeFrameTimer()
{
    // A request is drawn at the next 20 ms tick, also while the timer sleeps.
    if (m_RenderTimer->thread() != QThread::currentThread() || !m_RenderTimer->isActive())
        return;
    // Only ever brings the tick nearer. Restarting a timer that is due within 20 ms would let a
    // quick run of requests push the frame back again and again.
    if (m_RenderTimer->remainingTime() > FrameInterval)
        m_RenderTimer->start(FrameInterval);
}

// Unlike RequestFrame this leaves m_ContentChanged alone, so OnRenderTimer may drop the frame if
// the epoch moved nothing.
void TSceneCoordinator::OnGPSData()
{
    m_RedrawRequested = true;
    WakeFrameTimer();
}

// For changes that EpochPicture cannot see, such as a highlight or a new zoom: the content flag
// makes sure that the frame is drawn even with the vehicle at rest.
void TSceneCoordinator::RequestFrame()
{
    m_ContentChanged = true;
    m_RedrawRequested = true;
    WakeFrameTimer();
}

std::vector<float> TSceneCoordinator::EpochPicture() const
{
    // What an epoch can move on the map: the vehicle with its implement chain, the
    // receiver's heading the camera turns with, and the states of the sections drawn.
    std::vector<float> picture;
    const auto add = [&picture](const TWorldPoint &point) {
        picture.push_back(point.x);
        picture.push_back(point.y);
    };
    const TVehImplementState state =
        MapLayerServicesPtr ? MapLayerServicesPtr->GetVehicleImplementState() : TVehImplementState();
    add(state.GetGPSPosition());
    add(state.GetHeadingVector());
    add(state.GetVehicleReferencePoint());
    add(state.GetSectionPoint(m_ViewSettings.GetLayerData()));
    // Every possible tow goes in, used or not, so that the values keep their places from one epoch
    // to the next.
    for (int tow = 0; tow < TVehImplementState::MaxTows; ++tow) {
        add(state.GetTowPointAt(tow));
        add(state.GetImplementPointAt(tow));
        add(state.GetImplementHeadingAt(tow));
    }
    add(TGPSInfoProxy().GetHeadingVector());
    // Added only when there is a look-ahead state. Its coming or going changes the length of the
    // picture, and vectors of different length are never equal.
    TVehImplementState lookAhead;
    if (MapLayerServicesPtr
        && MapLayerServicesPtr->GetLookAheadState(unsigned(m_ViewSettings.GetLayerData()), lookAhead)) {
        add(lookAhead.GetVehicleReferencePoint());
        add(lookAhead.GetImplementPoint());
    }
    picture.push_back(m_Shown ? 1.0f : 0.0f);
    picture.push_back(m_PreviousShown ? 1.0f : 0.0f);
    if (WorldModelServicesPtr) {
        // Both implements are asked, since each may stand for a different boom index.
        for (const TImplementLayer *layer : {m_ImplementLayer.get(), m_SecondImplementLayer.get()}) {
            for (const ESectionOperatingState section :
                 WorldModelServicesPtr->GetSectionOperatingStates(layer->GetBoomIndex()))
                picture.push_back(float(section));
        }
    }
    return picture;
}

// Walks the types in rising order, so a layer of a higher type is drawn over those of lower types.
// Changing the order of the enumeration changes what covers what on the map.
template <typename TFunction>
void TSceneCoordinator::ForEachVisibleLayer(TFunction function)
{
    for (int type = 0; type < TLayer::LayerTypeCount; ++type) {
        TLayer *layer = m_Layers[type];
        if (layer && layer->IsVisible())
            function(layer);
    }
}

// Draws one frame from start to end: the camera first, then the layers' data, then the drawing,
// and the swap last. The order matters, because each step reads what the one before it has set.
void TSceneCoordinator::Render()
{
    // A view the map widget has not sized yet has nothing to show.
    if (m_Width <= 0 || m_Height <= 0)
        return;
    // Before BeginFrame, which builds the view and its visible area from the camera position and
    // heading stored here.
    UpdateCamera();
    ForEachVisibleLayer([](TLayer *layer) { layer->Update(); });

    const TVehImplementState state =
        MapLayerServicesPtr ? MapLayerServicesPtr->GetVehicleImplementState() : TVehImplementState();
    // Vehicle and implement get the same snapshot, so the two cannot drift apart within a frame.
    m_ImplementLayer->SetVehicleState(state);
    m_VehicleLayer->SetVehicleState(state);
    if (MapLayerServicesPtr && MapLayerServicesPtr->HasBoundaries())
        m_RecordingLayer->UpdateLineString(1, MapLayerServicesPtr->GetPartialBoundaryTail(), false);
    // The second vehicle and its implement show the look-ahead state. If there is none, both keep
    // the state they were last given.
    TVehImplementState lookAhead;
    if (MapLayerServicesPtr && m_SecondImplementLayer->IsVisible() && m_SecondVehicleLayer->IsVisible()
        && MapLayerServicesPtr->GetLookAheadState(unsigned(m_ViewSettings.GetLayerData()), lookAhead)) {
        m_SecondImplementLayer->SetVehicleState(lookAhead);
        m_SecondVehicleLayer->SetVehicleState(lookAhead);
    }

    TScene *scene = Scene();
    // The two passes come after this, so they see the new view and visible area, and before
    // ClearFrame, which would wipe anything they put on the back image.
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
    // After the layers, so the sky covers whatever they drew above the horizon.
    if (scene->GetViewMode() == PerspectiveMode)
        DrawSkybox();
    // The label goes on top of everything. It shows while a pick is held and disappears once the
    // pick is reported or its type is blocked.
    if (m_PickPending && !m_PickReported && !IsPickBlocked(m_PickResult.layerIndex))
        DrawPickLabel();
    // The swap comes before the signal, so that whoever answers SceneReady finds this frame in
    // front.
    scene->EndFrame();
    emit SceneReady(m_Width, m_Height);
}

void TSceneCoordinator::UpdateCamera()
{
    TScene *scene = Scene();
    const int mode = scene->GetViewMode();
    // Each mode has its own switch, 12841 to 12843, so the map can stand still in one view mode
    // and follow the vehicle in another.
    if (mode >= 0 && mode <= 2 && MapParameters::GetBool(FixedCameraParam + mode)) {
        TWorldPoint camera;
        if (TGPSInfoProxy().LatLonToWorldPoint(camera, MapParameters::GetDouble(FixedCameraLatitudeParam + 2 * mode),
                                                MapParameters::GetDouble(FixedCameraLongitudeParam + 2 * mode)))
            scene->SetCameraPosition(camera);
        // A fixed camera takes no heading samples, so the rotating views stop turning as well. If
        // the position cannot be converted, the camera stays where it was.
        return;
    }
    const TVehImplementState state =
        MapLayerServicesPtr ? MapLayerServicesPtr->GetVehicleImplementState() : TVehImplementState();
    scene->SetCameraPosition(MapParameters::GetBool(FocusOnImplementParam)
                                 ? state.GetSectionPoint(m_ViewSettings.GetLayerData())
                                 : state.GetVehicleReferencePoint());
    // One sample per frame that follows the vehicle: after a sharp turn the view needs ten such
    // frames to come round fully.
    scene->AddHeadingSample(TGPSInfoProxy().GetHeadingVector());
}

// Fills the strip above the horizon with copies of the panorama, shifted by the heading so that
// the sky turns with the view.
void TSceneCoordinator::DrawSkybox()
{
    TScene *scene = Scene();
    TRenderSurface *surface = scene->GetSurface();
    const int panoramaWidth = m_Skybox.width();
    const int surfaceWidth = surface->GetWidth();
    if (panoramaWidth == 0 || surfaceWidth == 0)
        return;
    const int sky = scene->GetView()->GetSkyHeight();
    // The panorama stands on the horizon. With 240 rows of sky its 192 rows start at row 48.
    int top = int(sky - m_Skybox.height());
    int rows = m_Skybox.height();
    // With less sky than panorama, the picture starts at the top of the screen and loses its lower
    // rows: 120 rows of sky show the upper 120 of 192.
    if (top < 0) {
        rows = sky;
        top = 0;
    }
    // The panorama's west edge lies behind the vehicle when it heads south.
    double angle = 180.0 - scene->GetHeading() * 180.0 / M_PI;
    // The heading lies between -pi and pi, so the angle runs from 0 to 360. The wrap is needed at
    // the ends: pi as a float is slightly above the exact value, so due north comes out just below
    // zero and becomes almost 360.
    if (angle < 0.0)
        angle += 360.0;
    if (angle >= 360.0)
        angle -= 360.0;
    // A full turn spans a circle whose radius is the ground height in pixels. With a ground height
    // of 360, an angle of 90 degrees gives 565 pixels; adding the width of 965 keeps the sum
    // positive for ordinary offsets, here 1530.
    int start = int(angle * 2.0 * M_PI * scene->GetView()->GetGroundHeight() / 360.0 + panoramaWidth - m_SkyboxOffset);
    // Takes whole copies off until at most one width is left: 1530 becomes 565.
    while (start > panoramaWidth)
        start -= panoramaWidth;

    // From right to left: the first piece ends at the surface's right edge.
    int x = surfaceWidth - start;
    int width = start;
    int drawn = 0;
    // With a surface of 800 and a start of 565, the first piece covers columns 235 to 799. The
    // next would begin at -730, so it skips 730 source columns and fills the remaining 235.
    while (drawn < surfaceWidth && x + width > 0) {
        int source = 0;
        int left = x;
        int columns = width;
        if (left < 0) {
            source = -left;
            columns += left;
            left = 0;
        }
        // Also cuts a piece that reaches past the right edge. One that lies wholly beyond it ends
        // with no columns and is skipped below.
        columns = std::min({columns, surfaceWidth, surfaceWidth - left});
        if (columns > 0) {
            surface->DrawImagePart(m_Skybox, QRect(source, 0, columns, rows), left, top);
            drawn += columns;
        }
        x -= panoramaWidth;
        width = panoramaWidth;
    }
}

// The new scene starts with default mode, zoom and offset, and UpdateMap sets them right after
// calling this. Only the heading is carried over here.
void TSceneCoordinator::ResizeScene(int width, int height)
{
    m_Width = width;
    m_Height = height;
    std::shared_ptr<TScene> old;
    {
        QMutexLocker locker(&m_SceneMutex);
        old = m_Scene;
        // Exchanged under the mutex, as GetScene may be copying the pointer in another thread. The
        // old scene lives on in the local pointer, because the layers still refer to it.
        m_Scene = std::make_shared<TScene>(width, height, true);
    }
    Initialise();
    // Going through the table reaches the levelling layers as well, including those that
    // Initialise may have just made.
    for (const std::atomic<TLayer *> &layer : m_Layers) {
        if (TLayer *registered = layer)
            registered->SetScene(Scene());
    }
    // A map widget still painting the old surface keeps the old scene alive.
    const TWorldPoint heading = old ? old->GetHeadingVector() : TWorldPoint(0, 1);
    old.reset();
    // As the first sample of the new scene it is the whole mean, so the map keeps its direction
    // instead of starting from north.
    Scene()->AddHeadingSample(heading);
}

bool TSceneCoordinator::IsPickBlocked(int type) const
{
    return IsLayerType(type) && m_PickBlockCount[type] != 0;
}

int TSceneCoordinator::GetPickBlockCount(TLayer::ELayerType type) const
{
    return IsLayerType(type) ? m_PickBlockCount[type] : 0;
}

// The result is written only when a pick is held; otherwise the caller's value stays as it was.
bool TSceneCoordinator::GetPendingPick(TPickResult &result) const
{
    if (!m_PickPending)
        return false;
    result = m_PickResult;
    return true;
}

// A press starts a search and every move repeats it, so the held pick follows the finger.
void TSceneCoordinator::OnTouchModeMoved(QPoint screenPoint)
{
    // A reported pick must be handled first.
    if (m_PickReported)
        return;
    // The search starts at the radius itself, so an item exactly 20 pixels away is not picked.
    TPickResult best;
    best.distance = PickRadius;
    for (int type = 0; type < TLayer::LayerTypeCount; ++type) {
        TLayer *layer = m_Layers[type];
        if (!layer || !layer->IsVisible() || m_PickBlockCount[type] != 0)
            continue;
        TPickResult candidate;
        // A strictly smaller distance wins, so the lower type keeps a tie.
        if (layer->Pick(screenPoint.x(), screenPoint.y(), PickRadius, candidate) &&
            best.distance > candidate.distance) {
            best = candidate;
            best.layerIndex = type;
        }
        // The searched layers lose their marks before the winner gets its own below, so a pick
        // that moves to another layer leaves no second highlight behind.
        layer->ClearHighlight();
    }
    // When nothing is near, the old result stays in m_PickResult, but its readers look at this
    // flag first.
    m_PickPending = best.distance < PickRadius;
    if (m_PickPending) {
        m_Layers[best.layerIndex].load()->Highlight(best);
        m_PickResult = best;
    }
    RequestFrame();
}

void TSceneCoordinator::OnTouchModeReleased(QPoint)
{
    // A pick is reported once: a second release before the handler's answer would hand
    // it the same item again.
    if (!m_PickPending || m_PickReported || IsPickBlocked(m_PickResult.layerIndex))
        return;
    // Set before the handler is called: one living in this thread runs at once and may already
    // answer through OnPickHandled, which clears the flag.
    m_PickReported = true;
    RequestFrame();
    QObject *handler = m_PickHandlers[m_PickResult.layerIndex];
    // Until the handler answers, touches are ignored.
    if (handler)
        QMetaObject::invokeMethod(handler, "OnLayerItemPicked", Qt::AutoConnection, Q_ARG(int, m_PickResult.itemId));
}

// The handler's answer ends the pick: it removes the marks and lets touches through again.
void TSceneCoordinator::OnPickHandled()
{
    for (const std::atomic<TLayer *> &layer : m_Layers) {
        if (TLayer *registered = layer)
            registered->ClearHighlight();
    }
    m_PickPending = false;
    m_PickReported = false;
    RequestFrame();
}

void TSceneCoordinator::OnBlockPickForLayer(TLayer::ELayerType layer)
{
    m_ContentChanged = true;
    // A count rather than a flag, so that two callers can block the same type and picking returns
    // only when both have unblocked it.
    if (IsLayerType(layer))
        ++m_PickBlockCount[layer];
}

// Without a block first the count goes negative, which blocks the type until the counts
// balance.
void TSceneCoordinator::OnUnblockPickForLayer(TLayer::ELayerType layer)
{
    m_ContentChanged = true;
    if (IsLayerType(layer))
        --m_PickBlockCount[layer];
}

void TSceneCoordinator::DrawPickLabel()
{
    QPainter *painter = Scene()->GetSurface()->GetPainter();
    if (!painter)
        return;
    QFont font(QString::fromLatin1(STANDARD_FONT));
    font.setPixelSize(12);
    // The layers draw with the same painter, so font, pen and brush are put back at the end.
    painter->save();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    QVector<QString> texts;
    int textWidth = 0;
    // Empty texts are dropped before the box is measured, so they leave no blank rows.
    for (const QString &text : m_PickResult.texts) {
        if (text.isEmpty())
            continue;
        texts.append(text);
        const QRect bounds = metrics.boundingRect(text);
        textWidth = std::max(textWidth, bounds.right() - bounds.left() + 1);
    }
    const int x = m_PickResult.x;
    const int y = m_PickResult.y;
    // For one text 80 pixels wide at an item at (200, 150), the box is 100 by 28 with its corner
    // at (150, 102). It ends at row 130, and the pointer bridges the 20 rows down to the item.
    // Each further text adds 18 rows.
    const int w = textWidth + 20;
    const int half = w / 2;
    const int h = 18 * texts.size() + 10;
    const int left = x - half;
    const int top = y - 20 - h;
    // A box above the item with a pointer down to it.
    const QPoint balloon[] = {
        {left, top},     {left + w, top}, {left + w, top + h}, {left + half + 5, top + h},
        {x, y},          {left + half - 5, top + h}, {left, top + h},
    };
    painter->setPen(QPen(QColor(80, 80, 80, 150), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QBrush(QColor(228, 216, 186, 200)));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawPolygon(balloon, 7, Qt::OddEvenFill);
    painter->setPen(QColor(20, 20, 20, 255));
    for (int i = 0; i < texts.size(); ++i)
        painter->drawText(QPoint(left + 10, top + 18 + 18 * i), texts[i]);
    painter->restore();
}

// The map moves with the finger, and the camera stays on the panned point in this view
// mode, in both map views, until re-centred.
void TSceneCoordinator::OnPanModeMoved(QPoint start, QPoint moveStart, QPoint moveEnd)
{
    TScene *scene = Scene();
    TView *view = scene->GetView();
    const int mode = scene->GetViewMode();
    const int sky = view->GetSkyHeight();
    // Both points must lie below the horizon, as nothing above it maps to the ground. In
    // perspective the end of the move is held at the horizon for the same reason; a drag that
    // begins in the sky is ignored.
    if (sky < start.y() && sky < moveStart.y()) {
        if (mode == PerspectiveMode)
            moveEnd.setY(std::max(moveEnd.y(), sky));
    } else if (start.y() < 0 || moveStart.y() < 0 || start.x() < 0 || moveStart.x() < 0 || mode == PerspectiveMode) {
        return;
    }
    // The camera goes against the finger: if the ground under it was at x = 10 before and is at x
    // = 12 after the move, the camera shifts by -2, and the point stays under the finger.
    const TWorldPoint camera = scene->GetCameraPosition() + (view->MapToWorld(moveStart) - view->MapToWorld(moveEnd));
    double latitude = 0.0;
    double longitude = 0.0;
    // The position is stored as latitude and longitude, the form in which UpdateCamera reads it
    // back.
    if (ConfigManager && mode >= 0 && mode <= 2 && TGPSInfoProxy().WorldPointToLatLon(camera, latitude, longitude)) {
        ConfigManager->SetParam(EParamID(FixedCameraParam + mode), true, true);
        ConfigManager->SetParam(EParamID(FixedCameraLatitudeParam + 2 * mode), latitude, true);
        ConfigManager->SetParam(EParamID(FixedCameraLongitudeParam + 2 * mode), longitude, true);
    }
    // Puts the new position into the scene at once, so that another move before the next frame
    // adds to it.
    UpdateCamera();
    RequestFrame();
}

// The next frame follows the vehicle again; the stored position stays.
void TSceneCoordinator::OnMapRecentre()
{
    const int mode = Scene()->GetViewMode();
    if (ConfigManager && mode >= 0 && mode <= 2)
        ConfigManager->SetParam(EParamID(FixedCameraParam + mode), false, true);
    RequestFrame();
}

// The view's size, mode, zoom and the layers it shows.
void TSceneCoordinator::UpdateMap()
{
    const int width = ViewWidth(m_ViewIndex);
    const int height = ViewHeight(m_ViewIndex);
    // First, so that everything below applies to the new scene.
    if (width != m_Width || height != m_Height)
        ResizeScene(width, height);
    Scene()->SetViewMode(m_ViewSettings.GetViewMode());
    Scene()->SetZoom(m_ViewSettings.GetZoom());
    const int flags = m_ViewSettings.GetLayerFlags();
    m_GridLayer->SetVisible((flags & GridFlag) != 0);
    UpdateCoverageSource(flags);
    m_FieldValueMapLayer->SetVisible((flags & FieldValueMapFlag) != 0);
    m_FlagPointLayer->SetVisible((flags & FlagPointsFlag) != 0);
    // The land-levelling layers exist only for a levelling implement; its own layer always shows.
    const std::pair<TLayer::ELayerType, int> levelling[] = {
        {TLayer::LevellingPerimeterLayer, LevellingPerimetersFlag},
        {TLayer::LevellingSurveyPointsLayer, LevellingSurveyPointsFlag},
        {TLayer::LevellingCutFillLayer, LevellingCutFillFlag},
        {TLayer::LevellingBenchmarkLayer, LevellingBenchmarksFlag},
    };
    for (const auto &entry : levelling) {
        if (TLayer *layer = m_Layers[entry.first])
            layer->SetVisible((flags & entry.second) != 0);
    }
    // Has no bit of its own among the flags, so it is simply switched on.
    if (TLayer *implement = m_Layers[TLayer::LevellingImplementLayer])
        implement->SetVisible(true);
    // Needs both the view's flag and the operator's permission; without a user level object the
    // second vehicle stays hidden.
    const bool secondVehicle = (flags & SecondVehicleFlag) && m_UserLevels &&
        m_UserLevels->IsControlAccessible(SecondVehicleControl);
    m_SecondVehicleLayer->SetVisible(secondVehicle);
    m_SecondImplementLayer->SetVisible(secondVehicle);
    UpdateMapColors();
    UpdatePrescriptionSource();
    m_InactiveBoundariesLayer->SetVisible((flags & InactiveBoundariesFlag) && IsFeatureAvailable(InactiveBoundariesFeature));

    // Swath tags in the AB modes, line numbers where controlled-traffic lines are drawn.
    const int guidanceMode = MapParameters::GetInt(GuidanceModeParam);
    // These two modes work with controlled-traffic lines; all others use the swath tags.
    const bool linesMode = guidanceMode == OptimalLinesMode || guidanceMode == ProjectLinesMode;
    TLayer *numbers = m_Layers[TLayer::ControlledTrafficLineNumbersLayer];
    TLayer *swaths = m_Layers[TLayer::SwathInfoLayer];
    TLayer *shown = linesMode ? numbers : swaths;
    TLayer *other = linesMode ? swaths : numbers;
    if (flags & LineInformationFlag) {
        if (shown)
            shown->SetVisible(true);
        if (other)
            other->SetVisible(false);
    } else if (shown) {
        shown->SetVisible(false);
    }

    // The mini view is never shifted: zero here makes the centre offset below zero as well.
    m_SkyboxOffset = m_IsMiniView ? 0 : MapParameters::GetInt(CentreOffsetParam);
    Scene()->SetCentreOffset(MapParameters::GetBool(CentreOffsetOnParam) ? m_SkyboxOffset : 0);
    // Reading the sections takes one query per width, so it is done here only when the view turns
    // to another channel. OnGuidanceSettingsChanged reloads them in any case.
    if (m_ImplementLayer->GetBoomIndex() != m_ViewSettings.GetLayerData())
        UpdateImplementSections();
    RequestFrame();
}

void TSceneCoordinator::UpdatePrescriptionSource()
{
    m_ContentChanged = true;
    // Task data takes precedence over an overlay. An option below zero means that nothing is to be
    // shown; it is raised to 0 for the unsigned argument and the layer is then hidden.
    if (MapLayerServicesPtr && MapLayerServicesPtr->IsTaskDataEnabled()) {
        const int option = m_ViewSettings.GetLayerOption();
        m_PrescriptionLayer->SetTaskSource(unsigned(std::max(option, 0)));
        m_PrescriptionLayer->SetVisible(option >= 0);
        return;
    }
    if (!m_ViewSettings.HasOverlay()) {
        m_PrescriptionLayer->SetVisible(false);
        return;
    }
    // Null unless the prescription thread is running, so one test below covers both cases.
    TMapLayerServices *const thread =
        MapLayerServicesPtr && MapLayerServicesPtr->HasPrescriptionThread() ? MapLayerServicesPtr : nullptr;
    const int channel = m_ViewSettings.GetOverlay();
    // Without the thread or a channel the map keeps what it shows.
    if (!thread || channel < 0)
        return;
    // Type 1 shows the channel's shapefile, type 2 its task data, and any other type empties the
    // layer. A rate column of -1 is raised to 0 first, as the conversion to unsigned would turn it
    // into a huge index.
    switch (thread->GetChannelSourceType(channel)) {
    case 1:
        m_PrescriptionLayer->SetShapefileSource(thread->GetChannelDbfProxy(channel),
                                                unsigned(std::max(0, thread->GetChannelRateColumn(channel))),
                                                thread->GetChannelShapeFile(channel), channel);
        break;
    case 2:
        m_PrescriptionLayer->SetTaskSource(unsigned(std::max(0, thread->GetChannelRateColumn(channel))));
        break;
    default:
        m_PrescriptionLayer->Clear();
        break;
    }
    m_PrescriptionLayer->SetVisible(true);
}

void TSceneCoordinator::UpdateImplementSections()
{
    m_ContentChanged = true;
    const int channel = m_ViewSettings.GetLayerData();
    // A negative count is read as no sections.
    const int count = std::max(0, MapParameters::GetInt(SectionCountParam + channel));
    QVector<float> widths;
    widths.reserve(count);
    // Without the configuration manager each width is an empty variant, which converts to 0.
    for (int i = 0; i < count; ++i) {
        const QVariant width =
            ConfigManager ? ConfigManager->GetParamIndexed2(EParamID(SectionWidthParam), channel, i) : QVariant();
        widths.append(float(width.toDouble()));
    }
    // The look-ahead implement is the same machine, so both layers take the same widths.
    m_ImplementLayer->SetSections(widths, channel);
    m_SecondImplementLayer->SetSections(widths, channel);
}

// Turns the view's flags into what the coverage layer shows. UpdateCoverageSource and
// UpdateMapColors both go through here, so the path and its colour scale always belong together.
TSceneCoordinator::SCoverageSource TSceneCoordinator::CoverageSource(int flags) const
{
    if (flags & RateCoverageFlag) {
        // The data shown for a rate is configured per channel: channel 2 reads parameter 6845.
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
    m_ContentChanged = true;
    if (!(flags & AnyCoverageFlags)) {
        m_CoverageLayer->SetVisible(false);
        return;
    }
    const SCoverageSource source = CoverageSource(flags);
    // The number comes from a setting and may lie outside the table: -1 is taken as the first
    // path, one too large as the last.
    const int pathIndex = std::clamp(source.dataId, 0, int(TPath::BoomCount) - 1);
    m_CoverageLayer->SetPath(PathPtr[pathIndex], source.displayType, source.channel, pathIndex);
    m_CoverageLayer->SetVisible(true);
}

void TSceneCoordinator::ClearVRCMap()
{
    m_ContentChanged = true;
    m_PrescriptionLayer->Clear();
}

// The layers draw in the colours of the operator's colour settings; the coverage takes
// the colour scale the colour manager keeps for what it shows.
void TSceneCoordinator::UpdateMapColors()
{
    m_ContentChanged = true;
    // Without a scene there is no background to colour.
    if (!m_Scene)
        return;
    m_ControlledTrafficLinesLayer->SetColor(QColor(102, 125, 255, 255));
    m_ControlledTrafficLinesLayer->SetLineStyle(1, false);
    if (TLayer *prescription = m_Layers[TLayer::PrescriptionLayer])
        prescription->SetColor(QColor(245, 199, 40, 255));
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
    // The second vehicle has the same colour as the first, so this low value, against 150 above,
    // is what tells them apart.
    m_SecondVehicleLayer->SetAlpha(25.0f);
    m_SecondImplementLayer->SetCrossHairsColor(crossHairs);
    m_SecondImplementLayer->SetAlpha(25.0f);
    m_GridLayer->SetColor(TColorSettingsProxy::GetGridColor());
    Scene()->SetBackgroundColor(TColorSettingsProxy::GetMapColor());
    m_ActiveBoundaryLayer->SetColor(TColorSettingsProxy::GetExternalBoundaryColor());
    m_RecordingLayer->SetColor(TColorSettingsProxy::GetExternalBoundaryColor());
    for (TLayer::ELayerType type : {TLayer::ABLineLayer, TLayer::PivotLayer, TLayer::CurveLayer}) {
        if (TLayer *guidance = m_Layers[type])
            guidance->SetColor(TColorSettingsProxy::GetTrackColor());
    }
    m_InactiveBoundariesLayer->SetColor(TColorSettingsProxy::GetInactiveBoundariesColor());
    m_HeadlandLayer->SetColor(QColor(240, 120, 0, 255));

    const int flags = m_ViewSettings.GetLayerFlags();
    // The colour scale matters only while some coverage is shown. If the services have no mapping
    // for it, the layer keeps the one it has.
    if (!(flags & AnyCoverageFlags) || !MapLayerServicesPtr)
        return;
    const SCoverageSource source = CoverageSource(flags);
    if (const auto mapping = MapLayerServicesPtr->GetColorMapping(m_ViewIndex, source.scale, source.displayType))
        m_CoverageLayer->SetColorMapping(*mapping);
}

void TSceneCoordinator::UpdateVehicleLayer()
{
    m_ContentChanged = true;
    const bool shown = MapLayerServicesPtr && MapLayerServicesPtr->IsBoundaryOffsetPreviewActive();
    m_VehicleLayer->SetShowBoundaryOffsetMarker(shown);
    m_ImplementLayer->SetShowBoundaryOffsetMarker(shown);
}

void TSceneCoordinator::UpdateFlagPoints()
{
    m_ContentChanged = true;
    // Without the services the list is emptied, so no old flags stay on the map.
    m_FlagPointLayer->SetFlagPoints(MapLayerServicesPtr ? MapLayerServicesPtr->GetFlagPoints() : QList<TFlagPoint>());
}

void TSceneCoordinator::OnActiveBoundaryChanged()
{
    m_ContentChanged = true;
    TMapLayerServices *const boundaries = MapLayerServicesPtr;
    if (!boundaries || !boundaries->HasBoundaries())
        return;
    const std::vector<int> ids = boundaries->GetBoundaryIds();
    m_ActiveBoundaryLayer->SetLineStrings(boundaries->GetBoundaryRings(), true,
                                          std::vector<unsigned>(ids.begin(), ids.end()));
    // The headland and the swaths derived from it depend on the boundary, so both are renewed with
    // it.
    UpdateHeadlandLayer();
    UpdateSwathInfoLayer();
}

void TSceneCoordinator::OnPartialBoundaryTailChanged()
{
    m_ContentChanged = true;
    // Resets the layer to two empty lines, so that indices 0 and 1 exist for the updates below and
    // for the tail that Render renews in each frame. Without boundaries nothing of the old
    // recording remains.
    m_RecordingLayer->SetLineStrings({{}, {}}, false, {});
    TMapLayerServices *const boundaries = MapLayerServicesPtr;
    if (!boundaries || !boundaries->HasBoundaries())
        return;
    m_RecordingLayer->UpdateLineString(0, boundaries->GetPartialBoundaryPoints(), false);
    m_RecordingLayer->UpdateLineString(1, boundaries->GetPartialBoundaryTail(), false);
}

void TSceneCoordinator::OnInactiveBoundariesChanged()
{
    m_ContentChanged = true;
    if (MapLayerServicesPtr && MapLayerServicesPtr->HasBoundaries())
        m_InactiveBoundariesLayer->SetLineStrings(MapLayerServicesPtr->GetInactiveBoundaries(), true, {});
}

void TSceneCoordinator::OnGuidanceSettingsChanged()
{
    m_ContentChanged = true;
    // Done for every guidance mode, also for one that the switch below does not know.
    UpdateImplementSections();
    const bool numbersWanted = (m_ViewSettings.GetLayerFlags() & LineInformationFlag) != 0;
    // AB line, curve, pivot, controlled-traffic lines and their numbers, per mode.
    struct SGuidanceLayers
    {
        bool ab, curve, pivot, lines, numbers;
    };
    // Shows just the layers that belong to the guidance mode. Project lines, for example, hide AB
    // line, curve and pivot, and show their numbers only if the view's flag asks for them.
    SGuidanceLayers shown {};
    switch (MapParameters::GetInt(GuidanceModeParam)) {
    case 0:
        shown = {true, false, false, false, false};
        break;
    case 1:
    case 2:
    case 6:
        shown = {false, true, false, false, false};
        break;
    case 3:
        shown = {false, false, true, false, false};
        break;
    case OptimalLinesMode:
        shown = {true, true, false, true, numbersWanted};
        break;
    case ProjectLinesMode:
        shown = {false, false, false, true, numbersWanted};
        break;
    // An unknown mode leaves the visibility as it is.
    default:
        return;
    }
    const std::pair<TLayer::ELayerType, bool> visibility[] = {
        {TLayer::ABLineLayer, shown.ab},
        {TLayer::CurveLayer, shown.curve},
        {TLayer::PivotLayer, shown.pivot},
        {TLayer::ControlledTrafficLinesLayer, shown.lines},
        {TLayer::ControlledTrafficLineNumbersLayer, shown.numbers},
    };
    for (const auto &entry : visibility) {
        if (TLayer *layer = m_Layers[entry.first])
            layer->SetVisible(entry.second);
    }
}

void TSceneCoordinator::UpdateSwathInfoLayer()
{
    m_ContentChanged = true;
    const TABLinePatternProxy abLine;
    // Only a line with both points has passes.
    constexpr int LineDefined = 2;
    TMapLayerServices *const boundaries = MapLayerServicesPtr;
    // The tags are removed, not kept, when boundary or line is gone, as they would name passes
    // that no longer exist.
    if (!boundaries || !boundaries->HasBoundaries() || abLine.GetState() != LineDefined) {
        m_SwathInfoLayer->SetSwaths({});
        return;
    }
    // The passes are worked out from the headland polygons and the base line, so this must run
    // again whenever either changes.
    m_SwathInfoLayer->SetSwaths(ComputeRegionSwaths(boundaries->CopyHeadlandPolygons(), abLine.GetBaseSegment()));
}

void TSceneCoordinator::UpdateHeadlandLayer()
{
    m_ContentChanged = true;
    TMapLayerServices *const boundaries = MapLayerServicesPtr;
    if (!boundaries || !boundaries->HasBoundaries() || !boundaries->IsHeadlandEnabled()) {
        // An empty list takes the headland off the map when it is switched off.
        m_HeadlandLayer->SetLineStrings({}, false, {});
        return;
    }
    m_HeadlandLayer->SetLineStrings(boundaries->CopyHeadlandPolygons(), true, {});
}

void TSceneCoordinator::UpdateControlledTrafficLineLayer()
{
    m_ContentChanged = true;
    if (!MapLayerServicesPtr || !MapLayerServicesPtr->HasControlledTraffic())
        return;
    // Filled together by one call, so lines and colours come from the same state.
    std::vector<std::vector<TWorldPoint>> lines;
    std::vector<QColor> colours;
    MapLayerServicesPtr->GetRenderableLines(lines, colours);
    // Not closed and without ids: a line's id is its global index.
    m_ControlledTrafficLinesLayer->SetLineStrings(lines, false, {});
    m_ControlledTrafficLinesLayer->SetColors(colours);
}

void TSceneCoordinator::CreateLevellingLayers()
{
    constexpr int ImplementTypeParam = 6565;
    constexpr int LevellingImplement = 14;
    // The cut and fill layer stands for the whole set: once it exists, the later calls from
    // Initialise end here. If the implement type changes to levelling afterwards, the layers
    // appear when Initialise next runs.
    if (m_LevellingCutFillLayer || !ConfigManager
        || ConfigManager->GetParam(EParamID(ImplementTypeParam)).toInt() != LevellingImplement)
        return;
    TScene *scene = Scene();
    m_LevellingPerimeterLayer = std::make_unique<TLLPerimeterLayer>(scene);
    m_LevellingTopopointsLayer = std::make_unique<TLLTopopointsLayer>(scene);
    m_LevellingCutFillLayer = std::make_unique<TLLCutFillLayer>(scene, m_ViewIndex);
    m_LevellingBenchmarkLayer = std::make_unique<TLLBenchmarkLayer>(scene);
    m_LevellingImplementLayer = std::make_unique<TLLImplementLayer>(scene);
    // The list type is spelled out because the pointers are of different classes, from which a
    // plain braced list could not deduce a common type.
    for (TLayer *layer : std::initializer_list<TLayer *> {
             m_LevellingPerimeterLayer.get(), m_LevellingTopopointsLayer.get(), m_LevellingCutFillLayer.get(),
             m_LevellingBenchmarkLayer.get(), m_LevellingImplementLayer.get()}) {
        RegisterLayer(layer);
        // The adapter's signals then reach them on the rendering thread.
        MoveToThisThread(layer);
        // Visible from the start; UpdateMap later applies the view's flags to the layers that have
        // one.
        layer->SetVisible(true);
    }
}
