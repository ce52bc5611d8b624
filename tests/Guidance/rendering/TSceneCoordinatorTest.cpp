#include "TSceneCoordinator.h"

#include "BoundaryHelpers.h"
#include "LocalPlaneConversion.h"
#include "MapLayerEnvironment.h"
#include "SignalRecord.h"
#include "TABLinePatternProxy.h"
#include "TAppUserLevels.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TCelledQuadBuffer.h"
#include "TColorManager.h"
#include "TColorMapper.h"
#include "TestSupport.h"
#include "TFieldBoundarySet.h"
#include "TFixedFeatures.h"
#include "TFlagPointLayer.h"
#include "TFlagPointManager.h"
#include "TFlagPointsData.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "THeadlandManager.h"
#include "TImplementLayer.h"
#include "TPath.h"
#include "TPathLayer.h"
#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TSettings.h"
#include "TSwathInfoLayer.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "TVehicleLayer.h"
#include "TView.h"
#include "TViewManager.h"
#include "TVRCShapeFileLayer.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <cmath>
#include <thread>

namespace scene_coordinator_test {

namespace {

// A pick handler that can tell whether anything listens to its PickHandled(), and
// records the items it is told about and the thread it hears of them in.
class TPickHandler : public QObject
{
    Q_OBJECT

public:
    int Listeners() const { return receivers(SIGNAL(PickHandled())); }

    std::atomic<int> picks {0};
    std::atomic<int> lastItem {-1};
    std::atomic<QThread *> pickThread {nullptr};

public slots:
    void OnLayerItemPicked(int itemID)
    {
        lastItem = itemID;
        pickThread = QThread::currentThread();
        ++picks;
    }
    void Answer() { emit PickHandled(); }

signals:
    void PickHandled();
};

constexpr QRgb Background = 0xFF000000u;

// The main map of a 200 × 100 view at ten pixels per metre, north up, over the vehicle
// standing half a pixel off the origin heading north: its arrow's tip is 4 m north, at
// screen (100, 10), and the grid line x = 0 runs down column 99.
class SceneCoordinatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::pair<int, QVariant> params[] = {
            {12852, 197}, {12854, 100}, {12850, 0}, {12844, 10.0}, {12923, 2.0}, {12856, 0x11},
            {12920, 1.0}, {12918, 3.0}, {3, 1},
        };
        for (const auto &param : params)
            m_Env.SetParam(param.first, param.second);
        // The operator's colours: a black map, a red vehicle and a blue grid.
        m_SavedSettings = Settings;
        Settings = &m_Settings;
        m_Settings.SetValue(QStringLiteral("Colors/Map"), QStringLiteral("#000000"));
        m_Settings.SetValue(QStringLiteral("Colors/Vehicle"), QStringLiteral("#ff0000"));
        m_Settings.SetValue(QStringLiteral("Colors/Grid"), QStringLiteral("#0000ff"));
        m_Env.PlaceVehicle(TWorldPoint(0.05f, 0.05f), TWorldPoint(0, -1));
    }

    void TearDown() override
    {
        if (m_Coordinator && m_Coordinator->isRunning()) {
            m_Coordinator->Stop();
            m_Coordinator->wait();
        }
        m_Coordinator.reset();
        Settings = m_SavedSettings;
    }

    TSceneCoordinator &Coordinator()
    {
        if (!m_Coordinator) {
            m_Coordinator = std::make_unique<TSceneCoordinator>(QStringLiteral("SceneCoordinator"), 0, false,
                                                               &m_UserLevels, nullptr);
            m_Coordinator->UpdateMap();
        }
        return *m_Coordinator;
    }

    // The last finished frame.
    QImage Front()
    {
        const std::shared_ptr<TRenderSurface> surface = Coordinator().GetSurface();
        const QImage image = surface->LockFrontImage()->copy();
        surface->UnlockFrontImage();
        return image;
    }

    // A frame asked for and drawn at the next tick.
    void Frame()
    {
        Coordinator().OnGPSData();
        Coordinator().OnRenderTimer();
    }

    // The vehicle is drawn at alpha 150 of 255 over the black map.
    static bool ShowsVehicle(const QImage &image) { return qRed(image.pixel(97, 30)) > 120; }
    static bool ShowsGrid(const QImage &image) { return qBlue(image.pixel(99, 80)) > 200; }

    TMapLayerEnvironment m_Env;
    TAppUserLevels m_UserLevels {nullptr};
    TSettings m_Settings;
    TSettings *m_SavedSettings = nullptr;
    std::unique_ptr<TSceneCoordinator> m_Coordinator;
};

TEST_F(SceneCoordinatorTest, KeepsAHandlerPerLayerTypeAndListensToIt)
{
    TPickHandler boundary;
    TPickHandler flags;

    Coordinator().SetPickHandler(TLayer::ActiveBoundaryLayer, &boundary);
    Coordinator().SetPickHandler(TLayer::FlagPointLayer, &flags);

    EXPECT_EQ(Coordinator().GetPickHandler(TLayer::ActiveBoundaryLayer), &boundary);
    EXPECT_EQ(Coordinator().GetPickHandler(TLayer::FlagPointLayer), &flags);
    EXPECT_EQ(Coordinator().GetPickHandler(TLayer::ControlledTrafficLinesLayer), nullptr);
    EXPECT_EQ(boundary.Listeners(), 1);
    EXPECT_EQ(flags.Listeners(), 1);
}

TEST_F(SceneCoordinatorTest, RefusesALayerTypeOutsideTheTable)
{
    TPickHandler handler;
    for (int type : {-1, TLayer::LayerTypeCount}) {
        Coordinator().SetPickHandler(TLayer::ELayerType(type), &handler);
        EXPECT_EQ(Coordinator().GetPickHandler(TLayer::ELayerType(type)), nullptr) << type;
        EXPECT_EQ(Coordinator().GetLayer(TLayer::ELayerType(type)), nullptr) << type;
    }
    EXPECT_EQ(handler.Listeners(), 0);
}

TEST_F(SceneCoordinatorTest, TheSceneTakesTheViewsSizeInMultiplesOfFourWithOneLayerPerType)
{
    ASSERT_EQ(Coordinator().GetScene()->GetSurface()->GetWidth(), 200);
    EXPECT_EQ(Coordinator().GetScene()->GetSurface()->GetHeight(), 100);
    // Types 4 and 10 have no layer; those of land levelling come with their own owner.
    const std::set<int> absent = {4, 10, 14, 15, 16, 17, 18};
    for (int type = 0; type < TLayer::LayerTypeCount; ++type) {
        SCOPED_TRACE(type);
        TLayer *layer = Coordinator().GetLayer(TLayer::ELayerType(type));
        if (absent.count(type)) {
            EXPECT_EQ(layer, nullptr);
            continue;
        }
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetLayerType(), type);
        EXPECT_EQ(layer->thread(), Coordinator().thread());
    }
}

// Driven by hand: the coordinator's thread never starts.
TEST_F(SceneCoordinatorTest, DrawsWhenAskedAtTheNextTickAndOtherwiseEvery21stTick)
{
    TestSupport::SignalRecord frames(&Coordinator(), &TSceneCoordinator::SceneReady);
    // A new view asks for its first frame.
    Coordinator().OnRenderTimer();
    ASSERT_EQ(frames.count(), 1);
    EXPECT_EQ(frames.first(), (QList<QVariant> {200, 100}));
    for (int tick = 1; tick <= 20; ++tick)
        Coordinator().OnRenderTimer();
    EXPECT_EQ(frames.count(), 1);
    Coordinator().OnRenderTimer();
    EXPECT_EQ(frames.count(), 2);

    for (int tick = 1; tick <= 5; ++tick)
        Coordinator().OnRenderTimer();
    Coordinator().OnGPSData();
    Coordinator().OnRenderTimer();
    EXPECT_EQ(frames.count(), 3);
    // The count starts again from the requested frame.
    for (int tick = 1; tick <= 20; ++tick)
        Coordinator().OnRenderTimer();
    EXPECT_EQ(frames.count(), 3);
    Coordinator().OnRenderTimer();
    EXPECT_EQ(frames.count(), 4);
}

// A vehicle standing still with its receiver talking asks for a frame at every epoch.
TEST_F(SceneCoordinatorTest, EpochsThatMoveNothingAreDrawnOnlyUntilTheViewSettles)
{
    TestSupport::SignalRecord frames(&Coordinator(), &TSceneCoordinator::SceneReady);
    const auto epochs = [this](int count) {
        for (int epoch = 0; epoch < count; ++epoch)
            Frame();
    };
    // The heading the view turns to averages ten samples: until they are taken, each
    // epoch is drawn, and one more that finds the picture as it was.
    epochs(11);
    EXPECT_EQ(frames.count(), 11);
    // Then only the quiet frame, on the 21st tick after the last one.
    epochs(20);
    EXPECT_EQ(frames.count(), 11);
    epochs(1);
    EXPECT_EQ(frames.count(), 12);

    // Anything else that changes the map is drawn with the next epoch.
    Coordinator().UpdateMapColors();
    epochs(1);
    EXPECT_EQ(frames.count(), 13);
    epochs(1);
    EXPECT_EQ(frames.count(), 13);
    // And so is a vehicle that moves, at every epoch.
    m_Env.PlaceVehicle(TWorldPoint(0.55f, 0.05f), TWorldPoint(0, -1));
    epochs(1);
    m_Env.PlaceVehicle(TWorldPoint(1.05f, 0.05f), TWorldPoint(0, -1));
    epochs(1);
    EXPECT_EQ(frames.count(), 15);
}

TEST_F(SceneCoordinatorTest, AMapHiddenAfterItWasShownDrawsOnlyItsGrid)
{
    Frame();
    const QImage neverShown = Front();
    EXPECT_TRUE(ShowsVehicle(neverShown));
    EXPECT_TRUE(ShowsGrid(neverShown));

    struct Step
    {
        bool shown;
        bool everything;
    };
    // Telling the stored state again changes nothing.
    const Step steps[] = {{true, true}, {true, true}, {false, false}, {false, false}, {true, true}};
    for (const Step &step : steps) {
        Coordinator().SetVisible(step.shown);
        Frame();
        const QImage image = Front();
        EXPECT_EQ(ShowsVehicle(image), step.everything) << step.shown;
        EXPECT_TRUE(ShowsGrid(image));
    }
}

TEST_F(SceneCoordinatorTest, AResizedViewGetsANewSceneWithTheOldHeadingAndTheSameLayers)
{
    Frame();
    const std::shared_ptr<TScene> old = Coordinator().GetScene();
    old->AddHeadingSample(TWorldPoint(1, 0));
    const TWorldPoint heading = old->GetHeadingVector();
    const std::shared_ptr<TRenderSurface> oldSurface = Coordinator().GetSurface();

    m_Env.SetParam(12852, 300);
    m_Env.SetParam(12854, 150);
    Coordinator().UpdateMap();
    const std::shared_ptr<TScene> scene = Coordinator().GetScene();
    ASSERT_NE(scene, old);
    EXPECT_EQ(scene->GetSurface()->GetWidth(), 300);
    EXPECT_EQ(scene->GetHeadingVector(), heading);
    // The view's mode and zoom at once.
    EXPECT_EQ(scene->GetViewMode(), 0);
    EXPECT_FLOAT_EQ(scene->GetZoom(), 10.0f);

    TestSupport::SignalRecord frames(&Coordinator(), &TSceneCoordinator::SceneReady);
    Coordinator().OnRenderTimer();
    ASSERT_EQ(frames.count(), 1);
    EXPECT_EQ(frames.first(), (QList<QVariant> {300, 152}));
    // The vehicle and grid at the centre of the new image.
    const QImage image = Front();
    EXPECT_GT(qRed(image.pixel(147, 50)), 120);
    EXPECT_GT(qBlue(image.pixel(149, 130)), 200);
    // A surface handed out before the resize is still there to paint.
    EXPECT_EQ(oldSurface->GetWidth(), 200);
}

TEST_F(SceneCoordinatorTest, APannedViewModeKeepsItsCameraWhereItWasFixed)
{
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    TGPSInfoProxy().SetReferenceData(reference);
    TWorldPoint fixedAt(-30, 40);
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(TGPSInfoProxy().WorldPointToLatLon(fixedAt, latitude, longitude));
    struct Case
    {
        const char *name;
        int mode;
        bool fixedMode0;
        bool fixedMode1;
        bool focusOnImplement;
        TWorldPoint camera;
    };
    // The vehicle's reference point is (0.05, 0.05); its implement point 2 m behind.
    const Case cases[] = {
        {"mode 0 fixed", 0, true, false, false, fixedAt},
        {"mode 1 not fixed", 1, true, false, false, {0.05f, 0.05f}},
        {"mode 1 fixed", 1, false, true, false, fixedAt},
        {"following the implement", 0, false, false, true, {0.05f, 2.05f}},
    };
    m_Env.SetParam(3, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Env.SetParam(12866 + 2 * c.mode, latitude);
        m_Env.SetParam(12867 + 2 * c.mode, longitude);
        m_Env.SetParam(12841, c.fixedMode0);
        m_Env.SetParam(12842, c.fixedMode1);
        m_Env.SetParam(12835, c.focusOnImplement);
        m_Env.SetParam(12850, c.mode);
        m_Env.SetParam(12846, 10.0);
        Coordinator().UpdateMap();
        Frame();
        const TWorldPoint camera = Coordinator().GetScene()->GetCameraPosition();
        EXPECT_NEAR(camera.x, c.camera.x, 0.01);
        EXPECT_NEAR(camera.y, c.camera.y, 0.01);
    }
}

TEST_F(SceneCoordinatorTest, AFixedCameraTakesNoHeadingSamples)
{
    // The GPS information logs what it is given.
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    TGPSDataEx record;
    record.FixQuality = 4;
    record.Speed = 5.0f;
    record.Heading = 0.5f;
    TGPSInfoProxy().SetGPSDataEx(record, true);
    TWorldPoint travel = TGPSInfoProxy().GetHeadingVector();
    travel.Normalize();
    ASSERT_NE(travel, TWorldPoint(0, 1));

    m_Env.SetParam(12841, true);
    Frame();
    EXPECT_EQ(Coordinator().GetScene()->GetHeadingVector(), TWorldPoint(0, 1));
    m_Env.SetParam(12841, false);
    Frame();
    EXPECT_EQ(Coordinator().GetScene()->GetHeadingVector(), travel);
    TGPSInfoProxy().Reset();
    UserLogAccessorPtr = nullptr;
}

// The sky band of the perspective view shows the panorama turned with the heading: the
// piece of the panorama facing the vehicle ends at the band's right edge, the next
// copy continues to its left.
TEST_F(SceneCoordinatorTest, ThePerspectiveSkyTurnsWithTheHeading)
{
    const QImage source(QStringLiteral(":/Images/Resources/DaySkybox.png"));
    ASSERT_FALSE(source.isNull());
    const int copies = int(4825.4863 / source.width() + 0.5);
    const QImage panorama =
        source.scaled(int(4825.4863 / copies), 192, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int width = panorama.width();
    // A camera fixed in the perspective view keeps the heading the test gives it.
    m_Env.SetParam(12843, true);
    m_Env.SetParam(12850, 2);
    m_Env.SetParam(12848, 2.0);
    Coordinator().UpdateMap();
    const int ground = Coordinator().GetScene()->GetView()->GetGroundHeight();
    for (double degrees : {180.0, 103.6}) {
        SCOPED_TRACE(degrees);
        const double heading = degrees * M_PI / 180.0;
        std::shared_ptr<TScene> scene = Coordinator().GetScene();
        for (int i = 0; i < 10; ++i)
            scene->AddHeadingSample(TWorldPoint(float(std::sin(heading)), float(std::cos(heading))));
        Frame();
        double angle = 180.0 - scene->GetHeading() * 180.0 / M_PI;
        angle += angle < 0.0 ? 360.0 : 0.0;
        const int start = int(angle * 2.0 * M_PI * ground / 360.0 + width) % width;
        const QImage image = Front();
        const int sky = scene->GetView()->GetSkyHeight();
        for (int x : {0, 50, 99, 100, 150, 199}) {
            // The column of the panorama that each screen column shows.
            const int column = (x - (200 - start) + 2 * width) % width;
            EXPECT_EQ(image.pixel(x, sky / 2), panorama.pixel(column, sky / 2)) << x;
        }
    }
}

TEST_F(SceneCoordinatorTest, AChangedViewSettingReachesTheRenderingThread)
{
    m_Env.controller.m_sceneCoordinators[0] = &Coordinator();
    Coordinator().start(QThread::LowPriority);
    TMapViewSettings(nullptr, 0, false).SetViewMode(1);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Coordinator().GetScene()->GetViewMode() == 1; }));
    m_Env.controller.m_sceneCoordinators.clear();
}

// The real rendering thread with its timer draws the vehicle and one coverage path;
// another thread, as the map widget does, copies the front image meanwhile.
TEST_F(SceneCoordinatorTest, TheRenderingThreadShowsCoverageAndVehicleWhereTheViewMapsThem)
{
    TPath path(0);
    path.sharedBuffer = std::make_unique<TCelledQuadBuffer>(2);
    const float values[2] = {1.0f, 0.0f};
    // 3 to 8 m east and 2 m south to 2 m north: screen columns 130 to 180.
    path.sharedBuffer->AddPolygonSet({{{3, -2}, {8, -2}, {8, 2}, {3, 2}}}, values);
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, 20.0, QColor(0, 255, 0)}}, 0);
    auto *coverage = static_cast<TPathLayer *>(Coordinator().GetLayer(TLayer::CoverageLayer));
    coverage->SetColorMapping(mapper);
    coverage->SetPath(&path, CoverageDisplay, -1, 0);

    std::atomic<int> frames {0};
    std::atomic<int> frameWidth {0};
    QObject::connect(
        &Coordinator(), &TSceneCoordinator::SceneReady, &Coordinator(),
        [&](int width, int) {
            frameWidth = width;
            ++frames;
        },
        Qt::DirectConnection);
    std::atomic<bool> painting {true};
    std::atomic<int> paints {0};
    QImage copied(200, 100, QImage::Format_RGB32);
    std::thread widget([&] {
        QImage screen(200, 100, QImage::Format_RGB32);
        while (painting) {
            QPainter painter(&screen);
            Coordinator().GetSurface()->DrawFrontImage(&painter, QRect(0, 0, 200, 100), QRect(0, 0, 200, 100));
            painter.end();
            if (qGreen(screen.pixel(155, 50)) > 100 && qRed(screen.pixel(97, 30)) > 120) {
                copied = screen.copy();
                painting = false;
            }
            ++paints;
        }
    });
    Coordinator().start(QThread::LowPriority);
    const bool shown = TestSupport::WaitUntil([&] { return !painting; });
    painting = false;
    widget.join();
    ASSERT_TRUE(shown) << "after " << frames << " frames and " << paints << " paints";
    EXPECT_EQ(frameWidth, 200);
    EXPECT_EQ(copied.pixel(120, 50) & 0xFF00FF00u, Background) << "no coverage west of 3 m";
    EXPECT_EQ(qRed(copied.pixel(100, 5)), 0) << "nothing ahead of the tip";
}

// The coverage of the view's path shows in the colour manager's scale for it, and in
// the new scale once the operator has changed it.
TEST_F(SceneCoordinatorTest, TheCoverageShowsInTheColourManagersScaleAndFollowsItsChanges)
{
    TColorManager colors;
    TViewManager views(nullptr);
    TPath path(0);
    TPath *const previousPath = PathPtr[0];
    PathPtr[0] = &path;
    m_Env.controller.m_colorManager = &colors;
    m_Env.controller.m_viewManager = &views;
    m_Env.controller.m_sceneCoordinators[0] = &Coordinator();
    QObject::connect(&colors, &TColorManager::ColorMapperUpdated, &m_Env.controller,
                     &TVerdaController::UpdateMapColors);
    path.sharedBuffer = std::make_unique<TCelledQuadBuffer>(2);
    const float values[2] = {1.0f, 0.0f};
    // Screen columns 130 to 180 (see TheRenderingThreadShowsCoverageAndVehicleWhereTheViewMapsThem).
    path.sharedBuffer->AddPolygonSet({{{3, -2}, {8, -2}, {8, 2}, {3, 2}}}, values);
    // The fixture's settings show the coverage of path 0 as the plain coverage map.
    const int scale = views.GetViewSettings(0).GetLayerSelection();
    const int configID = views.MapViewIndex(0);

    // A fully opaque colour over the black ground keeps three quarters of itself.
    auto shown = [](const QColor &colour) {
        return QColor(colour.red() * 3 / 4, colour.green() * 3 / 4, colour.blue() * 3 / 4);
    };
    // The anti-aliased samples round each part down.
    auto near = [](QRgb pixel, const QColor &colour) {
        return std::abs(qRed(pixel) - colour.red()) <= 5 && std::abs(qGreen(pixel) - colour.green()) <= 5
            && std::abs(qBlue(pixel) - colour.blue()) <= 5;
    };
    const QColor once = colors.GetColorMapping(configID, scale, CoverageDisplay).GetColorBanded(10.0);
    EXPECT_EQ(once, QColor(0, 150, 0));
    Coordinator().start(QThread::LowPriority);
    auto showsCoverageIn = [&](const QColor &colour) {
        return TestSupport::WaitUntil([&] { return near(Front().pixel(155, 50), shown(colour)); });
    };
    EXPECT_TRUE(showsCoverageIn(once)) << QColor(Front().pixel(155, 50)).name().toStdString();
    EXPECT_EQ(Front().pixel(120, 50) & 0xFF00FF00u, Background);

    // The change reaches the rendering thread through the central controller.
    TColorMapper edited(10.0);
    edited.SetAllMappings({{0.0, 20.0, QColor(40, 80, 200)}}, 0);
    colors.SetColorMapper(configID, scale, CoverageDisplay, edited);
    EXPECT_TRUE(showsCoverageIn(QColor(40, 80, 200))) << QColor(Front().pixel(155, 50)).name().toStdString();

    Coordinator().Stop();
    Coordinator().wait();
    m_Env.controller.m_sceneCoordinators.clear();
    m_Env.controller.m_viewManager = nullptr;
    m_Env.controller.m_colorManager = nullptr;
    PathPtr[0] = previousPath;
}

// The map widget paints from its own thread while the view is resized over and over:
// the surface it holds must outlive the resize.
TEST_F(SceneCoordinatorTest, ResizingWhilePaintingNeverPullsTheSurfaceAway)
{
    Coordinator().start(QThread::LowPriority);
    std::atomic<bool> painting {true};
    std::thread widget([&] {
        QImage screen(400, 200, QImage::Format_RGB32);
        while (painting) {
            QPainter painter(&screen);
            const std::shared_ptr<TRenderSurface> surface = Coordinator().GetSurface();
            const QRect all(0, 0, surface->GetWidth(), surface->GetHeight());
            surface->DrawFrontImage(&painter, all, all);
        }
    });
    std::atomic<int> frames {0};
    QObject::connect(
        &Coordinator(), &TSceneCoordinator::SceneReady, &Coordinator(), [&] { ++frames; }, Qt::DirectConnection);
    for (int i = 0; i < 200; ++i) {
        m_Env.SetParam(12852, 100 + 4 * (i % 50));
        m_Env.SetParam(12854, 60 + 4 * (i % 25));
        QMetaObject::invokeMethod(&Coordinator(), "UpdateMap", Qt::QueuedConnection);
        if (i % 20 == 0)
            QThread::msleep(5);
    }
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return frames > 0; }));
    painting = false;
    widget.join();
}

// The layers a view shows follow its layer flags, the guidance mode, the feature set and
// the operator's access.
TEST_F(SceneCoordinatorTest, TheLayerFlagsChooseWhatTheViewShows)
{
    ScopedFixedFeatures features({70});
    struct Case
    {
        const char *name;
        int flags;
        int guidanceMode;
        std::set<int> shown;
        std::set<int> hidden;
    };
    const Case cases[] = {
        // No prescription overlay: no prescription map.
        {"grid and coverage", 0x11, 0, {0, 2, 24, 12, 8, 9, 11, 7}, {1, 5, 26, 6, 25, 13, 22}},
        {"no coverage", 0x1, 0, {0}, {2}},
        {"field value map, flags, inactive boundaries", 0x207, 0, {5, 26, 6}, {2}},
        {"second vehicle", 0x4010, 0, {25, 13, 2}, {0}},
        {"swath tags", 0x8, 0, {22}, {23}},
        {"no swath tags", 0x0, 0, {}, {22}},
        {"line numbers instead of tags", 0x8, 4, {23}, {22}},
        {"no line numbers", 0x0, 5, {}, {23}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Env.SetParam(12856, c.flags);
        m_Env.SetParam(12730, c.guidanceMode);
        Coordinator().UpdateMap();
        for (int type : c.shown)
            EXPECT_TRUE(Coordinator().GetLayer(TLayer::ELayerType(type))->IsVisible()) << type;
        for (int type : c.hidden)
            EXPECT_FALSE(Coordinator().GetLayer(TLayer::ELayerType(type))->IsVisible()) << type;
    }
    // Without feature 70 the inactive boundaries stay hidden whatever the flags say.
    SetAppFeatures(nullptr);
    m_Env.SetParam(12856, 0x2);
    Coordinator().UpdateMap();
    EXPECT_FALSE(Coordinator().GetLayer(TLayer::InactiveBoundariesLayer)->IsVisible());
}

TEST_F(SceneCoordinatorTest, TheGuidanceModeChoosesTheGuidanceLayers)
{
    struct Case
    {
        int mode;
        int flags;
        bool ab, curve, pivot, lines, numbers;
    };
    // A mode outside the table leaves the layers as the mode before set them; the line
    // numbers also need the line-information flag.
    const Case cases[] = {
        {0, 0x11, true, false, false, false, false}, {1, 0x11, false, true, false, false, false},
        {2, 0x11, false, true, false, false, false}, {3, 0x11, false, false, true, false, false},
        {9, 0x11, false, false, true, false, false}, {4, 0x11, true, true, false, true, false},
        {4, 0x19, true, true, false, true, true},    {5, 0x19, false, false, false, true, true},
        {6, 0x19, false, true, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.flags);
        m_Env.SetParam(12730, c.mode);
        m_Env.SetParam(12856, c.flags);
        Coordinator().OnGuidanceSettingsChanged();
        EXPECT_EQ(Coordinator().GetLayer(TLayer::ABLineLayer)->IsVisible(), c.ab);
        EXPECT_EQ(Coordinator().GetLayer(TLayer::CurveLayer)->IsVisible(), c.curve);
        EXPECT_EQ(Coordinator().GetLayer(TLayer::PivotLayer)->IsVisible(), c.pivot);
        EXPECT_EQ(Coordinator().GetLayer(TLayer::ControlledTrafficLinesLayer)->IsVisible(), c.lines);
        EXPECT_EQ(Coordinator().GetLayer(TLayer::ControlledTrafficLineNumbersLayer)->IsVisible(), c.numbers);
    }
}

TEST_F(SceneCoordinatorTest, TheGuidanceAndBoundaryLayersTakeTheOperatorsColours)
{
    m_Settings.SetValue(QStringLiteral("Colors/Track"), QStringLiteral("#123456"));
    m_Settings.SetValue(QStringLiteral("Colors/ExternalBoundary"), QStringLiteral("#654321"));
    Coordinator().UpdateMapColors();
    for (TLayer::ELayerType type : {TLayer::ABLineLayer, TLayer::CurveLayer, TLayer::PivotLayer})
        EXPECT_EQ(Coordinator().GetLayer(type)->GetColor(), QColor(0x12, 0x34, 0x56)) << type;
    for (TLayer::ELayerType type : {TLayer::ActiveBoundaryLayer, TLayer::RecordedBoundaryLayer})
        EXPECT_EQ(Coordinator().GetLayer(type)->GetColor(), QColor(0x65, 0x43, 0x21)) << type;
    EXPECT_EQ(Coordinator().GetLayer(TLayer::HeadlandLayer)->GetColor(), QColor(240, 120, 0));
    // The console's own colours for the controlled-traffic lines and the prescription map.
    EXPECT_EQ(Coordinator().GetLayer(TLayer::ControlledTrafficLinesLayer)->GetColor(), QColor(102, 125, 255));
    EXPECT_EQ(Coordinator().GetLayer(TLayer::PrescriptionLayer)->GetColor(), QColor(245, 199, 40));
    EXPECT_EQ(Coordinator().GetLayer(TLayer::GridLayer)->GetColor(), QColor(0, 0, 255));
}

// A flag point 5 m east and 2 m south of the vehicle: screen (149, 69) in this view.
class ScenePickTest : public SceneCoordinatorTest
{
protected:
    void SetUp() override
    {
        SceneCoordinatorTest::SetUp();
        m_Env.SetParam(12856, 0x15);
        TFlagPoint flag;
        flag.m_LocalPosition = TWorldPoint(5.02f, 2.02f);
        flag.m_Name = QStringLiteral("Stone");
        static_cast<TFlagPointLayer *>(Coordinator().GetLayer(TLayer::FlagPointLayer))->SetFlagPoints({flag});
        Frame();
        m_Flag = Coordinator().GetScene()->GetView()->MapToScreen(flag.m_LocalPosition);
    }

    // The balloon's body, 20 pixels and more above the item.
    bool ShowsBalloon(const QImage &image)
    {
        const QColor body(image.pixel(m_Flag.x(), m_Flag.y() - 30));
        return body.red() > 150 && body.green() > 140 && body.blue() > 100 && body.blue() < body.red();
    }

    QPoint m_Flag;
};

TEST_F(ScenePickTest, ATouchNearAnItemHoldsItsPickAndShowsItsBalloonUntilReleased)
{
    TPickHandler handler;
    Coordinator().SetPickHandler(TLayer::FlagPointLayer, &handler);
    Coordinator().OnTouchModeMoved(m_Flag + QPoint(3, 4));
    TPickResult pick;
    ASSERT_TRUE(Coordinator().GetPendingPick(pick));
    EXPECT_EQ(pick.layerIndex, TLayer::FlagPointLayer);
    EXPECT_EQ(pick.itemId, 0);
    EXPECT_EQ(pick.texts, QVector<QString> {QStringLiteral("Stone")});
    Coordinator().OnRenderTimer();
    EXPECT_TRUE(ShowsBalloon(Front()));

    Coordinator().OnTouchModeReleased(QPoint());
    EXPECT_EQ(handler.picks, 1);
    EXPECT_EQ(handler.lastItem, 0);
    EXPECT_TRUE(Coordinator().IsPickReported());
    Coordinator().OnRenderTimer();
    EXPECT_FALSE(ShowsBalloon(Front())) << "the balloon goes with the report";

    // Until the handler answers, touches change nothing.
    Coordinator().OnTouchModeMoved(QPoint(5, 5));
    EXPECT_TRUE(Coordinator().GetPendingPick(pick));
    // The answer's connection is queued to the rendering thread, which is not running.
    EXPECT_EQ(handler.Listeners(), 1);
    Coordinator().OnPickHandled();
    EXPECT_FALSE(Coordinator().GetPendingPick(pick));
    EXPECT_FALSE(Coordinator().IsPickReported());
    Coordinator().OnTouchModeMoved(QPoint(5, 5));
    EXPECT_FALSE(Coordinator().GetPendingPick(pick)) << "nothing near";
}

TEST_F(ScenePickTest, AReleaseWithoutAPickChangesNothingAndAsksForNoFrame)
{
    TPickHandler handler;
    Coordinator().SetPickHandler(TLayer::FlagPointLayer, &handler);
    TestSupport::SignalRecord frames(&Coordinator(), &TSceneCoordinator::SceneReady);
    Coordinator().OnTouchModeReleased(m_Flag);
    Coordinator().OnRenderTimer();
    EXPECT_EQ(frames.count(), 0);
    EXPECT_EQ(handler.picks, 0);
    EXPECT_FALSE(Coordinator().IsPickReported());
}

TEST_F(ScenePickTest, ABlockedLayerTypeIsNeitherPickedNorReportedUntilTheCountsBalance)
{
    TPickHandler handler;
    Coordinator().SetPickHandler(TLayer::FlagPointLayer, &handler);
    TPickResult pick;
    // A block taken while a pick is pending hides the balloon and holds the report back.
    Coordinator().OnTouchModeMoved(m_Flag);
    Coordinator().OnBlockPickForLayer(TLayer::FlagPointLayer);
    Coordinator().OnRenderTimer();
    EXPECT_FALSE(ShowsBalloon(Front()));
    Coordinator().OnTouchModeReleased(m_Flag);
    EXPECT_EQ(handler.picks, 0);
    Coordinator().OnTouchModeMoved(m_Flag);
    EXPECT_FALSE(Coordinator().GetPendingPick(pick));

    Coordinator().OnUnblockPickForLayer(TLayer::FlagPointLayer);
    Coordinator().OnTouchModeMoved(m_Flag);
    EXPECT_TRUE(Coordinator().GetPendingPick(pick));
    // An unblock without a block blocks too.
    Coordinator().OnUnblockPickForLayer(TLayer::FlagPointLayer);
    EXPECT_EQ(Coordinator().GetPickBlockCount(TLayer::FlagPointLayer), -1);
    Coordinator().OnTouchModeMoved(m_Flag);
    EXPECT_FALSE(Coordinator().GetPendingPick(pick));
}

// The pick travels from the rendering thread to a handler living in a thread of its own
// and back.
TEST_F(ScenePickTest, TheHandlerHearsOfThePickInItsOwnThreadAndItsAnswerEndsIt)
{
    TPickHandler handler;
    QThread handlerThread;
    handler.moveToThread(&handlerThread);
    handlerThread.start();
    Coordinator().SetPickHandler(TLayer::FlagPointLayer, &handler);
    Coordinator().start(QThread::LowPriority);

    auto touch = [&](const char *slot, const QPoint &point) {
        QMetaObject::invokeMethod(&Coordinator(), slot, Qt::QueuedConnection, Q_ARG(QPoint, point));
    };
    touch("OnTouchModeMoved", m_Flag);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return ShowsBalloon(Front()); }));
    touch("OnTouchModeReleased", m_Flag);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return handler.picks == 1; }));
    EXPECT_EQ(handler.lastItem, 0);
    EXPECT_EQ(handler.pickThread, &handlerThread);

    // Ignored while the pick waits for its answer; the next pick after the answer counts.
    touch("OnTouchModeMoved", m_Flag);
    touch("OnTouchModeReleased", m_Flag);
    std::atomic<bool> answered {false};
    // Connected after the coordinator: the answer is on its way there once this runs.
    QObject::connect(&handler, &TPickHandler::PickHandled, &handler, [&] { answered = true; }, Qt::DirectConnection);
    QMetaObject::invokeMethod(&handler, "Answer", Qt::QueuedConnection);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return bool(answered); }));
    touch("OnTouchModeMoved", m_Flag);
    touch("OnTouchModeReleased", m_Flag);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return handler.picks == 2; }));
    QThread::msleep(50);
    EXPECT_EQ(handler.picks, 2);

    m_Coordinator->Stop();
    m_Coordinator->wait();
    handlerThread.quit();
    handlerThread.wait();
}

TEST_F(SceneCoordinatorTest, PanningFixesTheCameraOfTheViewModeWhereTheFingerLeftIt)
{
    Frame();
    const TWorldPoint camera = Coordinator().GetScene()->GetCameraPosition();
    // Ten pixels to the right at ten pixels per metre: the camera moves 1 m west.
    Coordinator().OnPanModeMoved(QPoint(100, 50), QPoint(100, 50), QPoint(110, 50));
    EXPECT_TRUE(m_Env.config.GetParam(EParamID(12841)).toBool());
    TWorldPoint fixed;
    ASSERT_TRUE(TGPSInfoProxy().LatLonToWorldPoint(fixed, m_Env.config.GetParam(EParamID(12866)).toDouble(),
                                                   m_Env.config.GetParam(EParamID(12867)).toDouble()));
    EXPECT_NEAR(fixed.x, camera.x - 1.0f, 0.05);
    EXPECT_NEAR(fixed.y, camera.y, 0.05);
    EXPECT_NEAR(Coordinator().GetScene()->GetCameraPosition().x, camera.x - 1.0f, 0.05) << "at once";

    // A drag from above the view does nothing in a top view.
    m_Env.SetParam(12841, false);
    Coordinator().OnPanModeMoved(QPoint(-5, 0), QPoint(-5, 0), QPoint(50, 50));
    EXPECT_FALSE(m_Env.config.GetParam(EParamID(12841)).toBool());
    // Positive rows pan even from left of the view.
    Coordinator().OnPanModeMoved(QPoint(-5, 10), QPoint(-5, 10), QPoint(50, 50));
    EXPECT_TRUE(m_Env.config.GetParam(EParamID(12841)).toBool());
}

TEST_F(SceneCoordinatorTest, RecentringClearsTheFixedCameraOfTheCurrentModeOnly)
{
    m_Env.SetParam(12850, 1);
    Coordinator().UpdateMap();
    Frame();
    Coordinator().OnPanModeMoved(QPoint(100, 50), QPoint(100, 50), QPoint(110, 60));
    EXPECT_TRUE(m_Env.config.GetParam(EParamID(12842)).toBool());
    EXPECT_FALSE(m_Env.config.GetParam(EParamID(12841)).toBool());
    EXPECT_NE(m_Env.config.GetParam(EParamID(12868)).toDouble(), 0.0);
    m_Env.SetParam(12841, true);
    m_Env.SetParam(12843, true);
    Coordinator().OnMapRecentre();
    EXPECT_FALSE(m_Env.config.GetParam(EParamID(12842)).toBool());
    EXPECT_TRUE(m_Env.config.GetParam(EParamID(12841)).toBool());
    EXPECT_TRUE(m_Env.config.GetParam(EParamID(12843)).toBool());
}

TEST_F(SceneCoordinatorTest, APerspectiveDragFromTheSkyDoesNothing)
{
    m_Env.SetParam(12850, 2);
    Coordinator().UpdateMap();
    Frame();
    const int sky = Coordinator().GetScene()->GetView()->GetSkyHeight();
    ASSERT_GT(sky, 2);
    Coordinator().OnPanModeMoved(QPoint(100, sky - 2), QPoint(100, sky - 2), QPoint(100, 90));
    EXPECT_FALSE(m_Env.config.GetParam(EParamID(12843)).toBool());
    // From the ground into the sky: clamped to the band's lower edge.
    Coordinator().OnPanModeMoved(QPoint(100, 90), QPoint(100, 90), QPoint(100, 0));
    EXPECT_TRUE(m_Env.config.GetParam(EParamID(12843)).toBool());
}

// Only a levelling implement has the land-levelling layers; each shows by its own flag
// but the implement's, which always shows.
TEST_F(SceneCoordinatorTest, TheLevellingLayersShowByTheirFlagsAndTheLevellingImplementAlways)
{
    m_Env.SetParam(6565, 14);
    struct Case
    {
        int flags;
        std::set<int> shown;
    };
    const Case cases[] = {
        {0x11, {18}},         {0x400, {14, 18}},    {0x800, {15, 18}},
        {0x1000, {16, 18}},   {0x2000, {17, 18}},   {0x3C11, {14, 15, 16, 17, 18}},
    };
    for (const Case &c : cases) {
        m_Env.SetParam(12856, c.flags);
        Coordinator().UpdateMap();
        for (int type = TLayer::LevellingPerimeterLayer; type <= TLayer::LevellingImplementLayer; ++type) {
            TLayer *layer = Coordinator().GetLayer(TLayer::ELayerType(type));
            ASSERT_NE(layer, nullptr) << type;
            EXPECT_EQ(layer->IsVisible(), c.shown.count(type) == 1) << std::hex << c.flags << std::dec << " " << type;
        }
    }
}

// The coverage map of a selection beyond the six paths shows the nearest path.
TEST_F(SceneCoordinatorTest, ACoverageSelectionOutsideThePathsShowsTheNearestPath)
{
    // Path 0 east of the vehicle (screen columns 130 to 180), path 3 west of it (20 to
    // 70) and path 5 south-east (rows 70 to 90).
    const std::pair<int, TWorldPoint> places[] = {{0, {3, -2}}, {3, {-8, -2}}, {5, {3, 2}}};
    std::vector<std::unique_ptr<TPath>> paths;
    TPath *saved[TPath::BoomCount];
    std::copy(PathPtr, PathPtr + TPath::BoomCount, saved);
    for (const auto &place : places) {
        paths.push_back(std::make_unique<TPath>(place.first));
        TPath &path = *paths.back();
        path.sharedBuffer = std::make_unique<TCelledQuadBuffer>(2);
        const float values[2] = {1.0f, 0.0f};
        const TWorldPoint &p = place.second;
        path.sharedBuffer->AddPolygonSet({{{p.x, p.y}, {p.x + 5, p.y}, {p.x + 5, p.y + 2}, {p.x, p.y + 2}}}, values);
        PathPtr[place.first] = &path;
    }
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, 20.0, QColor(0, 255, 0)}}, 0);
    auto *coverage = static_cast<TPathLayer *>(Coordinator().GetLayer(TLayer::CoverageLayer));
    coverage->SetColorMapping(mapper);

    struct Case
    {
        int selection;
        QPoint shown;
    };
    const QPoint path0(155, 41), path3(45, 41), path5(155, 81);
    for (const Case &c : {Case {-3, path0}, Case {3, path3}, Case {7, path5}, Case {0, path0}}) {
        m_Env.SetParam(12862, c.selection);
        Coordinator().UpdateMap();
        Frame();
        const QImage image = Front();
        for (const QPoint &place : {path0, path3, path5})
            EXPECT_EQ(qGreen(image.pixel(place)) > 100, place == c.shown)
                << c.selection << " at " << place.x() << ", " << place.y();
    }
    std::copy(saved, saved + TPath::BoomCount, PathPtr);
}

// With task data the view's option picks the task's product and -1 hides the map;
// without it the overlay setting decides.
TEST_F(SceneCoordinatorTest, ThePrescriptionMapFollowsTheTaskProductOrTheOverlay)
{
    TFixedFeatures taskData({}, {61});
    auto *prescription = static_cast<TVRCShapeFileLayer *>(Coordinator().GetLayer(TLayer::PrescriptionLayer));
    struct Case
    {
        bool taskData;
        int option;
        int overlay;
        bool shown;
        int state;
    };
    const Case cases[] = {
        {false, 0, -1, false, TVRCShapeFileLayer::NoSource},
        {true, -1, 0, false, TVRCShapeFileLayer::TaskSource},
        {true, 2, -1, true, TVRCShapeFileLayer::TaskSource},
        // An overlay with no prescription-map thread keeps what the map shows.
        {false, 0, 1, true, TVRCShapeFileLayer::TaskSource},
        {false, 0, -1, false, TVRCShapeFileLayer::TaskSource},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.taskData << " " << c.option << " " << c.overlay);
        m_Env.controller.m_features = c.taskData ? &taskData : nullptr;
        m_Env.SetParam(12864, c.option);
        m_Env.SetParam(12858, c.overlay);
        Coordinator().UpdateMap();
        EXPECT_EQ(prescription->IsVisible(), c.shown);
        EXPECT_EQ(prescription->GetState(), c.state);
    }
    m_Env.controller.m_features = nullptr;
    Coordinator().ClearVRCMap();
    EXPECT_EQ(prescription->GetState(), TVRCShapeFileLayer::NoSource);
}

// The implement layers get the sections of the boom the view shows; a negative count
// is none.
TEST_F(SceneCoordinatorTest, TheImplementTakesTheSectionsOfTheViewsBoom)
{
    m_Env.SetParam(12856, 0x11);
    m_Env.SetParam(12862, 1);
    m_Env.SetParam(49, 2);
    m_Env.config.SetParamIndexed(EParamID(1633), 1, 0, 2.5, false);
    m_Env.config.SetParamIndexed(EParamID(1633), 1, 1, 3.5, false);
    Coordinator().UpdateMap();
    auto *implement = static_cast<TImplementLayer *>(Coordinator().GetLayer(TLayer::ImplementLayer));
    auto *second = static_cast<TImplementLayer *>(Coordinator().GetLayer(TLayer::SecondImplementLayer));
    EXPECT_EQ(implement->GetBoomIndex(), 1);
    EXPECT_EQ(second->GetBoomIndex(), 1);
    EXPECT_EQ(implement->GetSectionWidths(), (QVector<float> {2.5f, 3.5f}));
    EXPECT_EQ(second->GetSectionWidths(), (QVector<float> {2.5f, 3.5f}));

    m_Env.SetParam(49, -4);
    Coordinator().OnGuidanceSettingsChanged();
    EXPECT_TRUE(implement->GetSectionWidths().isEmpty());
}

// The boundary controller's rings reach the rendering thread through its signals: the
// active set, and what is being recorded, in the external boundary colour.
TEST_F(SceneCoordinatorTest, TheBoundaryLayersShowTheControllersActiveSetAndRecording)
{
    m_Settings.SetValue(QStringLiteral("Colors/ExternalBoundary"), QStringLiteral("#ffff00"));
    TFixedFeatures features({}, {14});
    TBoundaryController boundaries(&features);
    // A line between two pixel columns or rows lights both at half strength.
    auto yellow = [](QRgb pixel) {
        return qRed(pixel) > 100 && std::abs(qRed(pixel) - qGreen(pixel)) < 10 && qBlue(pixel) < 40;
    };
    // Whether the next frames show yellow within a pixel of each point.
    auto showsYellowAt = [&](const std::vector<QPoint> &points) {
        return TestSupport::WaitUntil(
            [&] {
                QMetaObject::invokeMethod(&Coordinator(), "OnGPSData", Qt::QueuedConnection);
                const QImage image = Front();
                return std::all_of(points.begin(), points.end(), [&](const QPoint &p) {
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (yellow(image.pixel(p.x() + dx, p.y() + dy)))
                                return true;
                    return false;
                });
            });
    };
    Coordinator().start(QThread::LowPriority);

    // A 10 × 3 m field north of the vehicle: its west side runs down column 50, rows 10 to 40.
    QTemporaryDir drive;
    const QString folder = drive.filePath(QStringLiteral("Field"));
    const QString shapes = folder + "/" + TSystemSettings::BoundariesFolder;
    QDir().mkpath(shapes);
    TFieldBoundarySet set;
    set.SetReferencePoint(TGPSInfoProxy().GetReferencePosition());
    TFieldBoundaryAttributes attributes;
    attributes.m_Name = QStringLiteral("North");
    attributes.m_RegionType = 0;
    set.AddBoundaryFromRing({{-5, -4}, {5, -4}, {5, -1}, {-5, -1}}, attributes);
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(
        set, shapes + "/" + TSystemSettings::BoundariesFolder + TSystemSettings::ShpExtension));
    boundaries.LoadField(folder);
    EXPECT_TRUE(showsYellowAt({{50, 15}, {50, 25}, {50, 35}}));

    // A recording along row 80 eastwards, long enough that its first stretch is kept
    // apart from the tail, which lies east of the view by then.
    QString reason;
    ASSERT_TRUE(boundaries.StartBoundaryRecording(reason));
    for (int i = 0; i <= 220; ++i)
        boundaries.AddRecordingPoint(TWorldPoint(-8.0f + 0.3f * float(i), 3.0f));
    ASSERT_FALSE(boundaries.GetPartialBoundaryPoints().empty());
    EXPECT_TRUE(showsYellowAt({{30, 80}, {60, 80}, {90, 80}, {120, 80}, {150, 80}}));
    Coordinator().Stop();
    Coordinator().wait();
}

// Without a boundary controller (a console without the feature) the boundary, headland
// and swath slots leave the layers empty.
TEST_F(SceneCoordinatorTest, TheBoundarySlotsDoNothingWithoutABoundaryController)
{
    ASSERT_EQ(BoundaryControllerPtr, nullptr);
    Coordinator().OnActiveBoundaryChanged();
    Coordinator().OnInactiveBoundariesChanged();
    Coordinator().OnPartialBoundaryTailChanged();
    Coordinator().UpdateHeadlandLayer();
    Coordinator().UpdateSwathInfoLayer();
    Coordinator().UpdateVehicleLayer();
    Frame();
    EXPECT_TRUE(ShowsVehicle(Front()));
    TPickResult result;
    EXPECT_FALSE(Coordinator().GetLayer(TLayer::ActiveBoundaryLayer)->Pick(100, 50, 1000.0f, result));
}

// With the centre offset on, the main map draws the vehicle that many pixels right of
// the middle; the mini map never moves it.
TEST_F(SceneCoordinatorTest, TheCentreOffsetMovesTheMainMapOnly)
{
    auto cameraOnScreen = [](TSceneCoordinator &coordinator) {
        coordinator.OnGPSData();
        coordinator.OnRenderTimer();
        const std::shared_ptr<TScene> scene = coordinator.GetScene();
        return scene->GetView()->MapToScreen(scene->GetCameraPosition());
    };
    m_Env.SetParam(12834, 40);
    m_Env.SetParam(12846, 10.0);
    m_Env.SetParam(12848, 10.0);
    struct Case
    {
        int mode;
        bool on;
        int shift;
    };
    for (const Case &c : {Case {0, false, 0}, Case {0, true, 40}, Case {1, true, 40}, Case {2, true, 40}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.on);
        m_Env.SetParam(12850, c.mode);
        m_Env.SetParam(12833, false);
        Coordinator().UpdateMap();
        const QPoint centred = cameraOnScreen(Coordinator());
        m_Env.SetParam(12833, c.on);
        Coordinator().UpdateMap();
        EXPECT_EQ(cameraOnScreen(Coordinator()) - centred, QPoint(c.shift, 0));

        TSceneCoordinator mini(QStringLiteral("MiniMap"), 0, true, &m_UserLevels, nullptr);
        mini.UpdateMap();
        EXPECT_EQ(cameraOnScreen(mini), centred);
    }
}

// The headland reaches the rendering thread when the cache announces it and shows while
// headland is on; turned off, the next update empties the layer.
TEST_F(SceneCoordinatorTest, TheHeadlandShowsWhileHeadlandIsOn)
{
    TFixedFeatures features({}, {14});
    TBoundaryController boundaries(&features);
    THeadlandManager headland(nullptr);
    m_Env.controller.m_headlandManager = &headland;
    headland.SetHeadlandEnabled(true);
    // The headland's orange, at half strength where a line falls between two pixels.
    auto orangeNear = [](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb p = image.pixel(x + dx, y + dy);
                if (qRed(p) > 100 && std::abs(2 * qGreen(p) - qRed(p)) < 12 && qBlue(p) < 20)
                    return true;
            }
        return false;
    };
    auto shows = [&](bool wanted) {
        return TestSupport::WaitUntil(
            [&] {
                QMetaObject::invokeMethod(&Coordinator(), "OnGPSData", Qt::QueuedConnection);
                const QImage image = Front();
                return orangeNear(image, 50, 25) == wanted && orangeNear(image, 150, 25) == wanted;
            });
    };
    Coordinator().start(QThread::LowPriority);
    // West and east sides down columns 50 and 150.
    boundaries.GetInclusionRegionCache()->StoreHeadlandPolygons({{{-5, -4}, {5, -4}, {5, -1}, {-5, -1}}});
    EXPECT_TRUE(shows(true));

    headland.SetHeadlandEnabled(false);
    QMetaObject::invokeMethod(&Coordinator(), "UpdateHeadlandLayer", Qt::QueuedConnection);
    EXPECT_TRUE(shows(false));
    Coordinator().Stop();
    Coordinator().wait();
    m_Env.controller.m_headlandManager = nullptr;
}

// The flag-point layer takes a copy of the manager's points when told to.
TEST_F(SceneCoordinatorTest, TheFlagPointsAreTheManagersOnceUpdated)
{
    m_Env.SetParam(12856, 0x15);
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    TFlagPointsData &points = TFlagPointManager::Instance()->m_FlagPoints;
    points.LoadFromFile(QString(), reference);
    points.AddFlagPoint(LocalToGeo(TWorldPoint(5.02f, 2.02f), reference), 0, QStringLiteral("Gate"));
    auto pickAtFlag = [&](TPickResult &pick) {
        Frame();
        Coordinator().OnTouchModeMoved(Coordinator().GetScene()->GetView()->MapToScreen(TWorldPoint(5.02f, 2.02f)));
        return Coordinator().GetPendingPick(pick);
    };
    TPickResult pick;
    EXPECT_FALSE(pickAtFlag(pick)) << "not before the update";
    Coordinator().UpdateFlagPoints();
    ASSERT_TRUE(pickAtFlag(pick));
    EXPECT_EQ(pick.texts, QVector<QString> {QStringLiteral("Gate")});
    Coordinator().OnTouchModeReleased(QPoint());
    Coordinator().OnPickHandled();

    points.LoadFromFile(QString(), reference);
    EXPECT_TRUE(pickAtFlag(pick)) << "the layer keeps its copy";
    Coordinator().OnTouchModeReleased(QPoint());
    Coordinator().OnPickHandled();
    Coordinator().UpdateFlagPoints();
    EXPECT_FALSE(pickAtFlag(pick));
}

// The swath tags are worked out from the headland and the AB line: passes 150 and more
// lines from the line make tags beyond the layer's first range.
TEST_F(SceneCoordinatorTest, TheSwathTagsCoverThePassesThroughTheHeadland)
{
    TFixedFeatures features({}, {14});
    TBoundaryController boundaries(&features);
    boundaries.GetInclusionRegionCache()->StoreHeadlandPolygons({{{0, 0}, {40, 0}, {40, 40}, {0, 40}}});
    auto *swaths = static_cast<TSwathInfoLayer *>(Coordinator().GetLayer(TLayer::SwathInfoLayer));
    const int first = std::max(-swaths->GetLowestTag(), swaths->GetHighestTag());
    ASSERT_LT(first, 150);

    // Without both points there are no passes.
    TABLinePatternProxy().Reset(false);
    Coordinator().UpdateSwathInfoLayer();
    EXPECT_EQ(std::max(-swaths->GetLowestTag(), swaths->GetHighestTag()), first);

    TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(-1500.25f, -50.0f), TWorldPoint(-1500.25f, 50.0f)),
                                         10.0f);
    Coordinator().UpdateSwathInfoLayer();
    EXPECT_GE(std::max(-swaths->GetLowestTag(), swaths->GetHighestTag()), 150);
    TABLinePatternProxy().Reset(false);
}

} // namespace

} // namespace scene_coordinator_test

#include "TSceneCoordinatorTest.moc"
