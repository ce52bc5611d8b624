#include "FeatureQueries.h"
#include "MapScreenEnvironment.h"
#include "TAccuracyBar.h"
#include "TAlarm.h"
#include "TButtonSurface.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSLegend.h"
#include "TGuidanceInfoProxy.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TIdleSteeringLink.h"
#include "TMapWidget.h"
#include "TMessageDialog.h"
#include "TNitrovaNRateLegend.h"
#include "TPushButton.h"
#include "TRateLegend.h"
#include "TRenderSurface.h"
#include "TSceneCoordinator.h"
#include "TVirtualLightbar.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A steering link that approaches a pivot, with or without the pivot's path.
class TPivotLink : public TIdleSteeringLink
{
public:
    bool HasPivotPath() const override { return hasPath; }
    bool IsPivotDistanceActive() const override { return distanceActive; }

    // Both start false, so a link that no test touches offers no approach and the distance bar
    // stays down.
    bool hasPath = false;
    bool distanceActive = false;
};

// An implement that controls rates, or not.
class TRateFeatureManager : public TFeatureManager
{
public:
    // The base class gets null for all four collaborators, so the rate answers come from the
    // overrides below and not from any configuration.
    explicit TRateFeatureManager(bool rates)
        : TFeatureManager(nullptr, nullptr, nullptr, nullptr)
        , m_Rates(rates)
    {
    }
    // The count must agree with the lists below, which name channels 0 and 1, so that asking for
    // the count or for the channels leads to the same conclusion.
    int GetRateChannelCount() override { return m_Rates ? 2 : 0; }
    // The layer sources list the channels the implement names.
    QList<int> GetRateChannels(bool) override { return m_Rates ? QList<int> {0, 1} : QList<int>(); }
    // Only boom 0 owns channels; any other boom gives an empty list, even when rates are on.
    QList<int> GetBoomChannels(int boom, bool) override { return m_Rates && boom == 0 ? QList<int> {0, 1} : QList<int>(); }

private:
    bool m_Rates;
};

// The main or mini map on a canvas of the screen's size.
class MapWidgetTest : public ::testing::Test
{
protected:
    // The environment is built in the initialiser list, so the body reads the screen size only
    // once the environment exists.
    explicit MapWidgetTest(int screenWidth = 800)
        : m_Env(screenWidth, 480)
    {
        m_Canvas.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    // Builds the map on the first call and returns the same one afterwards, so the argument counts
    // only on the first call. Parameters that the constructor should see must be set before it;
    // resetting m_Map makes the next call build afresh.
    TMapWidget &Map(bool mini = false)
    {
        if (!m_Map) {
            m_Map = std::make_unique<TMapWidget>(&m_Canvas, mini ? 1 : 0, mini, nullptr, nullptr);
            m_Map->resize(SCREEN_WIDTH, SCREEN_HEIGHT);
        }
        return *m_Map;
    }

    // Needs a map already built by Map(), since it uses m_Map directly. It waits until the canvas
    // is exposed because a child widget counts as visible only when its parents are shown too.
    void Show()
    {
        m_Canvas.show();
        m_Map->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_Canvas));
    }

    // The strip's widgets from the left, spacers as null.
    QList<QWidget *> Strip() const
    {
        QList<QWidget *> items;
        QLayout *layout = m_Map->GetButtonBar()->layout();
        for (int index = 0; index < layout->count(); ++index)
            items.append(layout->itemAt(index)->spacerItem() ? nullptr : layout->itemAt(index)->widget());
        return items;
    }

    // The order of these members matters on destruction, which runs from the bottom up: the map
    // goes first and leaves the canvas's list of children, so the canvas does not delete it a
    // second time, and the environment outlives both.
    TMapScreenEnvironment m_Env;
    QWidget m_Canvas;
    std::unique_ptr<TMapWidget> m_Map;
};

// The parameter is the screen width in pixels. Each run builds its own environment, canvas and map
// instead of using the fixture above.
class MapWidgetStripTest : public ::testing::TestWithParam<int>
{
};

TEST_P(MapWidgetStripTest, TheStripIsLaidOutForTheScreenWidth)
{
    TMapScreenEnvironment env(GetParam(), 480);
    QWidget canvas;
    TMapWidget map(&canvas, 0, false, nullptr, nullptr);
    // This is the order at width 480, without a spacer: three legends, then the six buttons. The
    // wider screens add one spacer to it below.
    QList<QWidget *> expected {map.GetRateLegend(),          map.GetGPSLegend(),          map.GetNRateLegend(),
                               map.GetSelectModeButton(),    map.GetRecentreButton(),     map.GetLayersButton(),
                               map.GetViewModeButton(),      map.GetZoomOutButton(),      map.GetZoomInButton()};
    int panelButtons = 0;
    // At 1024 the spacer stands before the three legends, and at 800 behind them. Either way four
    // items precede the first panel button, hence position 4; at 480 the position stays 0 and the
    // panel button leads the strip.
    if (GetParam() == 1024) {
        expected.prepend(nullptr);
        panelButtons = 4;
    } else if (GetParam() == 800) {
        expected.insert(3, nullptr);
        panelButtons = 4;
    }
    // The docked panels' buttons join the strip there: the switch-box panel's first.
    expected.insert(panelButtons, map.GetSwitchBoxButton());
    QList<QWidget *> strip;
    QLayout *layout = map.GetButtonBar()->layout();
    for (int index = 0; index < layout->count(); ++index)
        strip.append(layout->itemAt(index)->spacerItem() ? nullptr : layout->itemAt(index)->widget());
    EXPECT_EQ(strip, expected);
    EXPECT_EQ(map.GetPanelButtonPosition(), panelButtons);
    // Narrow screens get narrow legends, centred in the strip's height.
    const int legendWidth = GetParam() < 800 ? 50 : 210;
    const int legendHeight = GetParam() < 800 ? 33 : 40;
    EXPECT_EQ(map.GetRateLegend()->size(), QSize(legendWidth, VIEW_ICON_SIZE));
    EXPECT_EQ(map.GetGPSLegend()->GetContentRect(),
              QRect(0, (VIEW_ICON_SIZE - legendHeight) / 2, legendWidth, legendHeight));
}

// The generator gives each run a readable name, such as Width800, in place of an index.
INSTANTIATE_TEST_SUITE_P(ScreenWidths, MapWidgetStripTest, ::testing::Values(1024, 800, 480),
                         [](const ::testing::TestParamInfo<int> &info) { return "Width" + std::to_string(info.param); });

TEST_F(MapWidgetTest, TheMiniMapsStripHoldsOnlyTheViewButtons)
{
    TMapWidget &map = Map(true);
    EXPECT_EQ(Strip(), (QList<QWidget *> {map.GetLayersButton(), map.GetViewModeButton(), map.GetZoomOutButton(),
                                          map.GetZoomInButton()}));
    EXPECT_EQ(map.GetLargeNRateLegend(), nullptr);
    // The select button object exists on the mini map as well, but has no parent widget and so
    // appears nowhere.
    EXPECT_EQ(map.GetSelectModeButton()->parent(), nullptr);
}

TEST_F(MapWidgetTest, ItIsBuiltWithItsDialogsAlarmAndButtons)
{
    // Mode 0 is set before the map is built, so the top-view icon is expected without any Refresh.
    m_Env.SetParam(12850, 0);
    TMapWidget &map = Map();
    EXPECT_EQ(map.GetViewModeButton()->GetIconName(), QStringLiteral("ViewIcons_topview"));
    EXPECT_EQ(map.GetZoomInButton()->GetIconName(), QStringLiteral("ViewIcons_zoomin"));
    EXPECT_EQ(map.GetZoomInButton()->toolTip(), QStringLiteral("Zoom In"));
    EXPECT_EQ(map.GetViewModeButton()->toolTip(),
              QStringLiteral("Toggle Map View Mode\n- Perspective View\n- North Up View\n- Overhead View"));
    for (TPushButton *zoom : {map.GetZoomInButton(), map.GetZoomOutButton()}) {
        // A held zoom button repeats first after 250 ms and then every 100 ms, so holding it for
        // one second gives eight repeats, at 250, 350 and so on up to 950 ms.
        EXPECT_TRUE(zoom->autoRepeat());
        EXPECT_EQ(zoom->autoRepeatDelay(), 250);
        EXPECT_EQ(zoom->autoRepeatInterval(), 100);
    }
    EXPECT_EQ(map.GetAppliedRateDialog()->GetTitle(), QStringLiteral("Layer Unavailable"));
    EXPECT_EQ(map.GetAppliedRateDialog()->GetMessage(),
              QStringLiteral("Job file does not contain application rate data.  The Applied Rate layer cannot be "
                             "shown."));
    EXPECT_EQ(map.GetGPSQualityDialog()->GetMessage(),
              QStringLiteral("Job file does not contain GPS Quality data.  The GPS Quality Map layer cannot be "
                             "shown."));
    TAlarm *alarm = map.GetProjectLineAlarm();
    EXPECT_EQ(alarm->GetParamID(), 13060);
    EXPECT_EQ(alarm->GetPriority(), 3);
    EXPECT_EQ(alarm->m_TroubleCodeNumber, 40008);
    EXPECT_EQ(alarm->GetAlarmLongString(), QStringLiteral("The locked project line is too far away and has been unlocked."));
    // The bar is a child of the canvas and so a sibling of the map, not part of it: hiding the map
    // does not hide the bar by itself.
    EXPECT_EQ(map.GetAccuracyBar()->parent(), &m_Canvas);
    EXPECT_TRUE(map.GetAccuracyBar()->isHidden());
    // The report legends are never shown.
    Show();
    // Showing a parent also shows the children that were not explicitly hidden, so this check says
    // something only after Show().
    EXPECT_TRUE(map.GetLargeRateLegend()->isHidden());
    EXPECT_EQ(map.GetLargeRateLegend()->size(), QSize(350, 50));
    EXPECT_EQ(map.GetLargeRateLegend()->GetImage().size(), QSize(350, 50));
    EXPECT_TRUE(map.GetLargeNRateLegend()->isHidden());
    // With this attribute Qt does not clear the background before a paint event, so the pixels the
    // map leaves alone keep what was there before.
    EXPECT_TRUE(map.testAttribute(Qt::WA_OpaquePaintEvent));
}

// Where the console's resources lack the buttons' pictures, each face names what the
// button does in a word or two, the view-mode button the view shown now.
TEST_F(MapWidgetTest, TheButtonFacesNameTheirActionsAndTheViewShown)
{
    m_Env.SetParam(12850, 0);
    TMapWidget &map = Map();
    Show();
    EXPECT_EQ(map.GetZoomInButton()->GetPictureStandInCaption(), QStringLiteral("Zoom In"));
    EXPECT_EQ(map.GetLayersButton()->GetPictureStandInCaption(), QStringLiteral("Map Layers"));
    EXPECT_EQ(map.GetSelectModeButton()->GetPictureStandInCaption(), QStringLiteral("Select"));
    EXPECT_EQ(map.GetRecentreButton()->GetPictureStandInCaption(), QStringLiteral("Recenter"));
    // The first view stands again at the end, so the loop proves that three toggles come full
    // circle.
    const char *const views[] = {"Overhead View", "North Up View", "Perspective View", "Overhead View"};
    for (const char *view : views) {
        SCOPED_TRACE(view);
        map.Refresh();
        EXPECT_EQ(map.GetViewModeButton()->GetPictureStandInCaption(), QLatin1String(view));
        map.OnToggleView();
    }
}

TEST_F(MapWidgetTest, AProjectLineTooFarRaisesItsAlarm)
{
    // This is the parameter the alarm reports as its own ID, set before the map builds the alarm.
    m_Env.SetParam(13060, true);
    TMapWidget &map = Map();
    EXPECT_FALSE(map.GetProjectLineAlarm()->IsAlarmTriggered());
    // The map is not shown in this test, so raising the alarm does not depend on its being
    // visible.
    emit m_Env.m_Controller.ProjectLineTooFar();
    EXPECT_TRUE(map.GetProjectLineAlarm()->IsAlarmTriggered());
}

// An implement the console no longer commands may still work with the sections it was last
// told to open: the main map names it, over the map, for as long as it is not controlled, and
// one whose silence was news before the map was built is named from the start.
TEST_F(MapWidgetTest, TheMainMapNamesEveryImplementNotControlled)
{
    TISO_Manager_MainThreadAPI implements(nullptr, nullptr);
    // Reported before the map exists, so the map cannot have heard the signal and has to pick the
    // name up from the implements object when it starts to watch it.
    implements.OnImplementUnreached(QStringLiteral("Sprayer (client 0x90)"), true);
    TMapWidget &map = Map();
    map.WatchImplements(&implements);
    Show();
    QLabel *marker = map.GetUncontrolledMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->text(), QStringLiteral("Not controlled: Sprayer (client 0x90)"));
    EXPECT_GE(marker->y(), map.GetButtonBar()->geometry().bottom()) << "under the strip's buttons";

    implements.OnImplementUnreached(QStringLiteral("Seeder (client 0x91)"), true);
    // Names are listed in the order in which they were reported. When the first one comes back
    // under control, only its name leaves the list and the marker stays up for the rest.
    EXPECT_EQ(marker->text(), QStringLiteral("Not controlled: Sprayer (client 0x90), Seeder (client 0x91)"));
    // The marker has to grow with its text: the second name makes the text longer than the width
    // that sufficed for one.
    EXPECT_GE(marker->width(), marker->sizeHint().width()) << "the names cut off";
    implements.OnImplementUnreached(QStringLiteral("Sprayer (client 0x90)"), false);
    EXPECT_EQ(marker->text(), QStringLiteral("Not controlled: Seeder (client 0x91)"));
    map.Refresh();
    EXPECT_TRUE(marker->isVisible()) << "a new frame hides it";
    implements.OnImplementUnreached(QStringLiteral("Seeder (client 0x91)"), false);
    EXPECT_FALSE(marker->isVisible());
}

TEST_F(MapWidgetTest, TheMiniMapLeavesTheImplementsToTheMainMap)
{
    EXPECT_EQ(Map(true).GetUncontrolledMarker(), nullptr);
}

TEST_F(MapWidgetTest, AHiddenMapOnlyRepaintsOnRefresh)
{
    // With panning on, a refresh that takes effect would show the recentre button. The button
    // therefore tells whether Refresh did its work, and isHidden is asked because isVisible would
    // be false under a hidden map in any case.
    m_Env.SetParam(12840, true);
    TMapWidget &map = Map();
    map.Refresh();
    EXPECT_TRUE(map.GetRecentreButton()->isHidden());
    Show();
    map.Refresh();
    EXPECT_FALSE(map.GetRecentreButton()->isHidden());
}

TEST_F(MapWidgetTest, APivotApproachShowsOnlyTheDistanceBar)
{
    TPivotLink link;
    // The controller, held by the fixture, now points to a link on this test's stack, so the
    // pointer is cleared again at the end of the test.
    m_Env.m_Controller.m_steeringAPI = &link;
    m_Env.SetParam(12730, 3);
    TGuidanceInfoProxy().SetSteeringDistanceValue(12.5);
    TMapWidget &map = Map();
    Show();
    const struct
    {
        bool hasPath, distanceActive;
        int guidanceMode;
        bool shown;
    } cases[] = {{false, true, 3, true}, {true, true, 3, false}, {false, false, 3, false}, {false, true, 0, false}};
    // The bar needs all three at once: an active distance, no pivot path, and guidance mode 3.
    // Each of the last three rows breaks exactly one of these.
    for (const auto &c : cases) {
        link.hasPath = c.hasPath;
        link.distanceActive = c.distanceActive;
        m_Env.SetParam(12730, c.guidanceMode);
        // View mode 2 would turn the icon to perspective. If the bar is up, the refresh leaves the
        // icon at top view, which shows that the rest of the update was skipped.
        m_Env.SetParam(12850, 2);
        map.Refresh();
        EXPECT_EQ(map.GetAccuracyBar()->isVisible(), c.shown) << c.hasPath << c.distanceActive << c.guidanceMode;
        // While the bar is up nothing else follows the settings.
        EXPECT_EQ(map.GetViewModeButton()->GetIconName(),
                  c.shown ? QStringLiteral("ViewIcons_topview") : QStringLiteral("ViewIcons_perspective"));
        // Back to mode 0, so that the next case starts from the top-view icon again.
        m_Env.SetParam(12850, 0);
        map.Refresh();
    }
    link.hasPath = false;
    link.distanceActive = true;
    m_Env.SetParam(12730, 3);
    // A negative distance does not reach the bar as it stands: for -3.0 the bar holds 100000
    // instead. The link and the guidance mode are set anew above because the last row left the
    // mode at 0.
    TGuidanceInfoProxy().SetSteeringDistanceValue(-3.0);
    map.Refresh();
    EXPECT_EQ(map.GetAccuracyBar()->GetValue(), 100000.0f);
    m_Env.m_Controller.m_steeringAPI = nullptr;
}

TEST_F(MapWidgetTest, TheRecentreButtonFollowsPanningThePannedFlagAndTheGPSReference)
{
    // The reference outlives the temporary proxies through which it is set, so it is cleared here
    // and again at the end, lest it carry over between tests.
    TGPSInfoProxy().ClearReferenceData();
    TMapWidget &map = Map();
    Show();
    // Panning alone decides whether the button is shown. To be enabled it also needs the panned
    // flag of the current mode and a GPS reference.
    const struct
    {
        bool panning;
        int mode;
        bool panned;
        bool reference;
        bool shown, enabled;
    } cases[] = {
        {false, 0, true, true, false, false}, {true, 0, false, false, true, false}, {true, 0, true, false, true, false},
        {true, 0, true, true, true, true},    {true, 1, false, true, true, false},  {true, 2, true, true, true, true},
        {true, 4, true, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.panning << " mode " << c.mode << " panned " << c.panned);
        m_Env.SetParam(12840, c.panning);
        m_Env.SetParam(12850, c.mode);
        // There is one panned flag for each of the modes 0 to 2, at 12841 to 12843. Mode 4 matches
        // none of them, so all three are cleared and the button stays disabled although the row
        // says panned.
        for (int mode = 0; mode < 3; ++mode)
            m_Env.SetParam(12841 + mode, c.panned && mode == c.mode);
        if (c.reference)
            TGPSInfoProxy().SetReferenceData(TGPSReferenceData());
        else
            TGPSInfoProxy().ClearReferenceData();
        map.Refresh();
        EXPECT_EQ(!map.GetRecentreButton()->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(map.GetRecentreButton()->isEnabled(), c.enabled);
        }
    }
    TGPSInfoProxy().ClearReferenceData();
}

TEST_F(MapWidgetTest, TheStripShowsTheLegendOfTheShownLayerWhileAJobIsActive)
{
    // The flags go in as flags and are read back as storedFlags. In the third row 0xC1 goes in and
    // 0xA1 comes out: the applied-rate bit 0x40 is cleared, the GPS-quality bit 0x20 is set, and
    // bits 0x80 and 0x01 stay as they were.
    const struct
    {
        bool job;
        bool rateChannels;
        int flags;
        bool rate, gps, nRate;
        int storedFlags;
    } cases[] = {
        {false, true, 0x40, false, false, false, 0x40}, {true, true, 0x41, true, false, false, 0x41},
        // Without rate channels the applied-rate layer has no source: GPS quality shows.
        {true, false, 0x41 | 0x80, false, true, false, 0xA1}, {true, false, 0x20, false, true, false, 0x20},
        {true, true, 0x200 | 0x4, false, false, true, 0x204},  {true, true, 0x10, false, false, false, 0x10},
    };
    // The crop N-sensor is on, so the N-rate layer has its source, and the implement has
    // one boom.
    m_Env.SetParam(6572, 1);
    TAppFeatures sensor;
    sensor.SetEnabled(EFeature(96), true);
    SetAppFeatures(&sensor);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "job " << c.job << " rates " << c.rateChannels << " bits 0x" << std::hex
                                        << c.flags);
        TRateFeatureManager features(c.rateChannels);
        m_Env.m_Controller.m_featureManager = &features;
        // Each case gets a new map, built after its feature manager is in place.
        m_Map.reset();
        TMapWidget &map = Map();
        Show();
        if (c.job)
            m_Env.LoadJob();
        else
            m_Env.UnloadJob();
        m_Env.SetParam(12856, c.flags);
        // No Refresh is called: the signal alone must bring the legends and the stored flags up to
        // date, and without a job it must leave all three legends hidden.
        emit m_Env.m_Controller.JobLoadIsComplete();
        EXPECT_EQ(map.GetRateLegend()->isVisible(), c.rate);
        EXPECT_EQ(map.GetGPSLegend()->isVisible(), c.gps);
        EXPECT_EQ(map.GetNRateLegend()->isVisible(), c.nRate);
        EXPECT_EQ(m_Env.Param(12856).toInt(), c.storedFlags);
        // The map goes before the feature manager, which dies at the end of this pass of the loop,
        // and the controller's pointer to it is cleared as well.
        m_Map.reset();
        m_Env.m_Controller.m_featureManager = nullptr;
    }
    // The registered features are a local object, so they are withdrawn before the test returns.
    SetAppFeatures(nullptr);
}

TEST_F(MapWidgetTest, ShowingAndResizingTellTheControllerAndTheViewManager)
{
    TMapWidget &map = Map();
    EXPECT_FALSE(m_Env.m_Views.IsViewVisible(0));
    Show();
    EXPECT_TRUE(m_Env.m_Views.IsViewVisible(0));
    map.resize(640, 400);
    // Width and height are stored per view: 12852 and 12854 for the main map, 12853 and 12855 for
    // the mini map.
    EXPECT_EQ(m_Env.Param(12852).toInt(), 640);
    EXPECT_EQ(m_Env.Param(12854).toInt(), 400);
    EXPECT_EQ(map.GetButtonBar()->width(), 640);
    EXPECT_EQ(map.GetVirtualLightbar()->width(), 640);
    EXPECT_EQ(map.GetAccuracyBar()->size(), QSize(180, 77));
    // Without focus auto-shift the main map's focus sits in the middle.
    EXPECT_EQ(m_Env.Param(12833).toInt(), 1);
    EXPECT_EQ(m_Env.Param(12834).toInt(), 0);
    map.hide();
    EXPECT_FALSE(m_Env.m_Views.IsViewVisible(0));
}

TEST_F(MapWidgetTest, TheMiniMapHidesTheDistanceBarOnResizeAndCentresItsLegends)
{
    TMapWidget &map = Map(true);
    Show();
    // Shown by hand first, so that the resize has something to hide.
    map.GetAccuracyBar()->show();
    map.resize(190, 170);
    EXPECT_TRUE(map.GetAccuracyBar()->isHidden());
    EXPECT_EQ(m_Env.Param(12853).toInt(), 190);
    EXPECT_EQ(m_Env.Param(12855).toInt(), 170);
    map.MoveRateLegend();
    // The four legends share one corner, worked out for a width of 210, so they lie on top of one
    // another.
    const QPoint corner((MINI_WINDOW_CONTENT_WIDTH - 210) / 2 + MINI_WINDOW_CONTENT_X_OFFSET,
                        MINI_WINDOW_SIZE - VIEW_ICON_SIZE - 10);
    EXPECT_EQ(map.GetRateLegend()->pos(), corner);
    EXPECT_EQ(map.GetGPSLegend()->pos(), corner);
    EXPECT_EQ(map.GetNRateLegend()->pos(), corner);
    EXPECT_EQ(map.GetLargeRateLegend()->pos(), corner);
}

TEST_F(MapWidgetTest, PaintingCopiesExactlyTheExposedPartOfTheFinishedFrame)
{
    // The frame size is set before the scene is created, so that its surface is 200 by 100 like
    // the map below.
    m_Env.SetParam(12852, 200);
    m_Env.SetParam(12854, 100);
    TSceneCoordinator scene(QStringLiteral("PaintedScene"), 0, false, nullptr, nullptr);
    m_Env.m_Controller.m_sceneCoordinators.insert(0, &scene);
    {
        const std::shared_ptr<TRenderSurface> surface = scene.GetSurface();
        QImage *front = surface->LockFrontImage();
        // Each pixel's colour holds its own position, (30, 20) becoming red 30 and green 20, so a
        // copy shifted by even one pixel shows up. Both coordinates stay below 256, the limit of a
        // colour channel.
        for (int y = 0; y < front->height(); ++y)
            for (int x = 0; x < front->width(); ++x)
                front->setPixelColor(x, y, QColor(x, y, 77));
        surface->UnlockFrontImage();
    }
    TMapWidget &map = Map();
    map.resize(200, 100);
    QImage target(200, 100, QImage::Format_ARGB32);
    target.fill(Qt::magenta);
    const QRect exposed(30, 20, 40, 25);
    // The target offset equals the region's corner, so each widget pixel lands at the same
    // coordinates in the image. The empty flags leave out the children and the window background,
    // so only the map's own painting is seen.
    map.render(&target, exposed.topLeft(), QRegion(exposed), QWidget::RenderFlags());
    // The exposed area covers x from 30 to 69 and y from 20 to 44, so the first two points are its
    // opposite corners. The points checked outside include those one pixel to the left, to the
    // right and below.
    for (const QPoint &inside : {QPoint(30, 20), QPoint(69, 44), QPoint(50, 30)})
        EXPECT_EQ(target.pixelColor(inside), QColor(inside.x(), inside.y(), 77)) << inside.x() << "," << inside.y();
    for (const QPoint &outside : {QPoint(29, 20), QPoint(70, 44), QPoint(50, 45), QPoint(0, 0)})
        EXPECT_EQ(target.pixelColor(outside), QColor(Qt::magenta)) << outside.x() << "," << outside.y();
    // The controller's table still points to the local scene and must be emptied before the scene
    // is destroyed.
    m_Env.m_Controller.m_sceneCoordinators.clear();
}

TEST_F(MapWidgetTest, WithoutARenderingThreadNothingIsPainted)
{
    TMapWidget &map = Map();
    map.resize(100, 60);
    QImage target(100, 60, QImage::Format_ARGB32);
    target.fill(Qt::magenta);
    // No scene is registered for view 0 here, so there is no frame to copy and the magenta must
    // survive the paint event.
    map.render(&target, QPoint(), QRegion(0, 0, 100, 60), QWidget::RenderFlags());
    EXPECT_EQ(target.pixelColor(50, 30), QColor(Qt::magenta));
}

} // namespace
