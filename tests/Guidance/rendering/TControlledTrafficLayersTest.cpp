/*
 * Checks how guidance lines and their number labels are drawn and picked, mostly by rendering one
 * layer into a small scene and reading the pixels back. The lines come from the console's manager.
 * The layers also look the manager up through m_Light while rendering, so a new selection or mode
 * shows without rebuilding the layer. End points reach the label layer by a direct call or by the
 * manager's signal, and each label's place is decided when a frame is drawn. The last test runs a
 * whole scene coordinator instead of a single layer.
 */
#include "TControlledTrafficLayers.h"

#include "../controllers/field/ControlledTrafficConsole.h"
#include "ScreenGlobals.h"
#include "TColorSettingsProxy.h"
#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TSceneCoordinator.h"
#include "TScene.h"
#include "TView.h"

#include <QColor>
#include <QImage>

#include <atomic>
#include <thread>

namespace {

using TEnds = QVector<QPair<TWorldPoint, TWorldPoint>>;

// A project lines set of three lines 10 m apart, loaded by the console's manager, in a
// 400 × 300 top view at one pixel per metre over a black map: the lines run up columns
// 200, 210 and 220 from row 150 to row 50.
class ControlledTrafficLayersTest : public ControlledTrafficConsole
{
protected:
    void SetUp() override
    {
        ControlledTrafficConsole::SetUp();
        m_SavedSize = {SCREEN_WIDTH, SCREEN_HEIGHT};
        SCREEN_WIDTH = 400;
        SCREEN_HEIGHT = 300;
        // The layers are never handed the manager; they find it through this pointer, and draw
        // nothing while it is null.
        m_Light.m_controlledTrafficManager = &m_Manager;
        WriteLines(SetPath(TSystemSettings::ProjectLinesFolder, QStringLiteral("Rows")),
                   {NorthLine(0, 100), NorthLine(10, 100), NorthLine(20, 100)}, {{12628, 1}, {12629, 0}});
        TSystemSettingsProxy().SetActiveProjectLinesShapeFile(QStringLiteral("Rows"));
        SetMode(5);
        m_Manager.OnRestoreGuidanceShapefile();
        // A failure here leaves SetUp before the scene exists. GoogleTest then skips the test body
        // but still calls TearDown, which therefore must not use m_Scene.
        ASSERT_TRUE(m_Manager.IsEnabled());
        // With automatic selection on, the line layer refuses every pick.
        m_Light.SetGuidanceSelectionAuto(false);
        m_Scene = std::make_unique<TScene>(400, 300, false);
        m_Scene->SetViewMode(0);
        m_Scene->SetZoom(1.0f);
        m_Scene->SetBackgroundColor(Qt::black);
    }

    // The screen size is global to the process, so it has to be put back for the tests that run
    // afterwards.
    void TearDown() override
    {
        m_Light.m_controlledTrafficManager = nullptr;
        SCREEN_WIDTH = m_SavedSize.first;
        SCREEN_HEIGHT = m_SavedSize.second;
        ControlledTrafficConsole::TearDown();
    }

    // Draws one frame holding this layer alone. The zoom is set on every call, so a frame without
    // an explicit zoom is back at one pixel per metre even after a zoomed one.
    void Frame(TLayer &layer, float zoom = 1.0f)
    {
        m_Scene->SetZoom(zoom);
        m_Scene->BeginFrame();
        m_Scene->ClearFrame();
        layer.Render();
    }

    // Row by row, 400 pixels to a row: (200, 100) is element 40200. Nothing checks the range, so x
    // must stay within 0 to 399 and y within 0 to 299.
    QColor Pixel(int x, int y) { return QColor(m_Scene->GetSurface()->GetBackBits()[y * 400 + x]); }
    // What a one-pixel line near the column shows in row 100; black for nothing.
    QColor LineColour(int x)
    {
        // One column of slack on either side absorbs rounding. The lines are 10 pixels apart, so a
        // neighbour never falls into the window.
        for (int column = x - 1; column <= x + 1; ++column)
            if (Pixel(column, 100) != QColor(Qt::black))
                return Pixel(column, 100);
        return Qt::black;
    }

    // The world point whose pixel is the one given, a quarter metre off whole metres.
    TWorldPoint At(int x, int y)
    {
        m_Scene->BeginFrame();
        const QPoint origin = m_Scene->GetView()->MapToScreen(TWorldPoint(0.25f, 0.25f));
        // Counts one metre per pixel, so the point lands on the given pixel only in a frame at
        // zoom 1. World y grows down the screen: with the origin at (200, 150), pixel (60, 250)
        // gives (-139.75, 100.25).
        return TWorldPoint(float(x - origin.x()) + 0.25f, float(y - origin.y()) + 0.25f);
    }

    // Reads the manager's lines and colours once, so the manager must have its lines loaded by
    // now. Lines selected or guided later still show, because the layer looks those up as it
    // renders.
    std::unique_ptr<TControlledTrafficShapefileLayer> LineLayer()
    {
        auto layer = std::make_unique<TControlledTrafficShapefileLayer>(m_Scene.get());
        std::vector<std::vector<TWorldPoint>> lines;
        std::vector<QColor> colours;
        m_Manager.GetRenderableLines(lines, colours);
        layer->SetLineStrings(lines, false, {});
        layer->SetColors(colours);
        layer->SetLineStyle(1, false);
        return layer;
    }

    std::pair<int, int> m_SavedSize;
    std::unique_ptr<TScene> m_Scene;
};

TEST_F(ControlledTrafficLayersTest, TheSelectedLineShowsGreenAndTheGuidedOneInTheTrackColourOutsideOptimalLines)
{
    auto layer = LineLayer();
    m_Manager.SelectLine(2);
    m_Manager.LockToSelectedLine();
    m_Manager.SelectLine(0);
    struct Case
    {
        int mode;
        QColor guided;
    };
    // Black stands for no line at all: in mode 4 the columns around 220 stay empty.
    const Case cases[] = {{5, TColorSettingsProxy::GetTrackColor()}, {4, QColor(Qt::black)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        Frame(*layer);
        EXPECT_EQ(LineColour(200), QColor(Qt::green));
        EXPECT_EQ(LineColour(210), QColor(102, 125, 255));
        EXPECT_EQ(LineColour(220), c.guided);
    }
}

TEST_F(ControlledTrafficLayersTest, NeitherLayerDrawsWithoutAnEnabledManager)
{
    auto lines = LineLayer();
    TControlledTrafficShapefileLineNumbersLayer numbers(m_Scene.get(), false);
    numbers.OnUpdateLineEndPoints({{At(200, 200), At(300, 200)}});
    for (bool closed : {false, true}) {
        if (closed)
            m_Manager.CloseLines();
        else
            m_Light.m_controlledTrafficManager = nullptr;
        Frame(*lines);
        // Rendered without Frame, which would clear what the line layer may have drawn just
        // before.
        numbers.Render();
        // Row 190 runs through both labels, had they been drawn: for end points in row 200 they
        // would cover rows 178 to 199.
        for (int x = 190; x < 320; ++x)
            EXPECT_EQ(Pixel(x, 190), QColor(Qt::black)) << x;
        // Restored so that in the second pass only the closed lines can keep the layers from
        // drawing.
        m_Light.m_controlledTrafficManager = &m_Manager;
    }
}

TEST_F(ControlledTrafficLayersTest, APickTellsTheLineNumberUnlessTheSelectionIsAutomatic)
{
    auto layer = LineLayer();
    Frame(*layer);
    TPickResult result;
    ASSERT_TRUE(layer->Pick(221, 100, 20.0f, result));
    EXPECT_EQ(result.itemId, 2);
    EXPECT_EQ(result.texts, QVector<QString> {QStringLiteral("3")});
    m_Light.SetGuidanceSelectionAuto(true);
    EXPECT_FALSE(layer->Pick(221, 100, 20.0f, result));
}

TEST_F(ControlledTrafficLayersTest, TheLabelTemplateGrowsWithTheNumberOfDigits)
{
    struct Case
    {
        int globalIndex;
        const char *ordinary;
        const char *selected;
    };
    // Line numbers 1000, 1001, 10000 and 10001.
    const Case cases[] = {
        {999, "SwathLabel.png", "SwathLabelSelected.png"},
        {1000, "SwathLabelMedium.png", "SwathLabelSelectedMedium.png"},
        {9999, "SwathLabelMedium.png", "SwathLabelSelectedMedium.png"},
        {10000, "SwathLabelWide.png", "SwathLabelSelectedWide.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.globalIndex);
        EXPECT_EQ(TControlledTrafficShapefileLineNumbersLayer::TemplateName(c.globalIndex, false),
                  QStringLiteral(":/Icons/Resources/") + c.ordinary);
        EXPECT_EQ(TControlledTrafficShapefileLineNumbersLayer::TemplateName(c.globalIndex, true),
                  QStringLiteral(":/Icons/Resources/") + c.selected);
        // A QImage is null when its file can't be loaded, so this proves that the name leads to a
        // real picture.
        EXPECT_FALSE(QImage(TControlledTrafficShapefileLineNumbersLayer::TemplateName(c.globalIndex, true)).isNull());
    }
}

// Labels are 22 × 22 and stand above their point: left = x - 11, top = y - 22.
TEST_F(ControlledTrafficLayersTest, ALabelReachingOffTheScreenIsNotDrawn)
{
    struct Case
    {
        const char *name;
        int x, y;
        bool drawn;
    };
    // The last column or row may equal the screen size. At x = 390 the label covers columns 379 to
    // 400 and is drawn; at 391 it would end at 401 and is refused. Likewise y = 301 ends in row
    // 300.
    const Case cases[] = {
        {"left at 0", 11, 100, true},
        {"left at -1", 10, 100, false},
        {"right on the screen width", 400 - 10, 100, true},
        {"right one beyond it", 400 - 9, 100, false},
        {"top at 0", 100, 22, true},
        {"top at -1", 100, 21, false},
        {"bottom on the screen height", 100, 301, true},
        {"bottom one beyond it", 100, 302, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TControlledTrafficShapefileLineNumbersLayer numbers(m_Scene.get(), false);
        numbers.OnUpdateLineEndPoints({{At(c.x, c.y), At(200, 200)}});
        Frame(numbers);
        EXPECT_EQ(numbers.IsLabelDrawn(0, true), c.drawn);
        // Each end is judged by itself: the second end at (200, 200) keeps its label when the
        // first is refused. True asks for the first point of the pair, false for the second.
        EXPECT_TRUE(numbers.IsLabelDrawn(0, false));
    }
}

TEST_F(ControlledTrafficLayersTest, LabelsKeepClearOfEachOtherAndLastFramesLabelsKeepTheirPlace)
{
    // End labels of lines 0 and 1 30 m apart: 30 pixels at zoom 1, 18 at zoom 0.6, where
    // they would overlap by 4 pixels.
    const TEnds ends = {{At(60, 250), TWorldPoint(-15.25f, 0.25f)}, {At(340, 250), TWorldPoint(15.25f, 0.25f)}};
    TControlledTrafficShapefileLineNumbersLayer kept(m_Scene.get(), false);
    kept.OnUpdateLineEndPoints(ends);
    // This frame is what gives both labels their standing as shown last frame, on which the zoomed
    // frame below depends.
    Frame(kept);
    EXPECT_TRUE(kept.IsLabelDrawn(0, false));
    EXPECT_TRUE(kept.IsLabelDrawn(1, false));
    Frame(kept, 0.6f);
    EXPECT_TRUE(kept.IsLabelDrawn(0, false));
    EXPECT_TRUE(kept.IsLabelDrawn(1, false)) << "shown last frame, it may overlap by up to 5 pixels";

    // A fresh layer sees them overlap at once: the lower index wins.
    TControlledTrafficShapefileLineNumbersLayer fresh(m_Scene.get(), false);
    fresh.OnUpdateLineEndPoints(ends);
    Frame(fresh, 0.6f);
    EXPECT_TRUE(fresh.IsLabelDrawn(0, false));
    EXPECT_FALSE(fresh.IsLabelDrawn(1, false));

    // The same place: only one, whatever the frame before.
    const TEnds same = {{At(60, 250), At(200, 100)}, {At(340, 250), At(200, 100)}};
    kept.OnUpdateLineEndPoints(same);
    for (int frame = 0; frame < 2; ++frame) {
        Frame(kept);
        EXPECT_TRUE(kept.IsLabelDrawn(0, false));
        EXPECT_FALSE(kept.IsLabelDrawn(1, false));
    }
}

TEST_F(ControlledTrafficLayersTest, TheSelectedLinesLabelsLieOnTopEvenWhereOthersWereRefused)
{
    // Line 1's start label lies on line 0's; line 1 is selected.
    TControlledTrafficShapefileLineNumbersLayer numbers(m_Scene.get(), false);
    numbers.OnUpdateLineEndPoints({{At(200, 100), At(60, 250)}, {At(200, 100), At(340, 250)}, {At(100, 200), At(120, 280)}});
    m_Manager.SelectLine(1);
    ASSERT_EQ(m_Manager.GetSelectedLineIndex(), 1);
    Frame(numbers);
    EXPECT_FALSE(numbers.IsLabelDrawn(1, true));
    // The selected template's yellow body at both of its ends.
    for (const QPoint &body : {QPoint(200, 100 - 12), QPoint(340, 250 - 12)}) {
        // Six columns left of the label's middle and about halfway up. Much red with little blue
        // also rules out the black map.
        const QColor c = Pixel(body.x() - 6, body.y());
        EXPECT_GT(c.red(), 200) << body.x();
        EXPECT_LT(c.blue(), 100) << body.x();
    }
}

TEST_F(ControlledTrafficLayersTest, FewerLinesDropTheirLabelsAndMoreKeepTheOldOnes)
{
    TControlledTrafficShapefileLineNumbersLayer numbers(m_Scene.get(), false);
    numbers.OnUpdateLineEndPoints({{At(50, 100), At(50, 200)}, {At(150, 100), At(150, 200)}, {At(250, 100), At(250, 200)}});
    EXPECT_EQ(numbers.GetLineCount(), 3);
    numbers.OnUpdateLineEndPoints({{At(50, 100), At(50, 200)}});
    Frame(numbers);
    EXPECT_EQ(numbers.GetLineCount(), 1);
    EXPECT_TRUE(numbers.IsLabelDrawn(0, true));
    // Index 1 is now past the last line; asking for it is allowed and answers false.
    EXPECT_FALSE(numbers.IsLabelDrawn(1, true));
    numbers.OnUpdateLineEndPoints({{At(50, 100), At(50, 200)}, {At(150, 100), At(150, 200)}});
    Frame(numbers);
    EXPECT_TRUE(numbers.IsLabelDrawn(1, true));
}

// The manager's thread writes end points through the direct connection while the
// rendering thread draws: the frames go on and the last update holds.
TEST_F(ControlledTrafficLayersTest, AManagerWritingFromItsOwnThreadNeverHoldsUpTheFrames)
{
    TControlledTrafficShapefileLineNumbersLayer numbers(m_Scene.get(), false);
    std::atomic<bool> running {true};
    std::thread manager([&] {
        // Ends after 2000 updates or when the frames are done. The number of lines cycles from 1
        // to 40, so the layer's data keeps growing and shrinking between frames.
        for (int i = 0; running && i < 2000; ++i) {
            TEnds ends;
            for (int line = 0; line < 1 + i % 40; ++line)
                ends.append({TWorldPoint(float(line * 5 - 100), 0.25f), TWorldPoint(float(line * 5 - 100), 50.25f)});
            emit m_Manager.UpdateLineEndPoints(ends);
        }
    });
    for (int frame = 0; frame < 200; ++frame)
        Frame(numbers);
    running = false;
    // Joining before the last emit ensures that no update from the thread can follow it. Keep
    // ASSERT macros out of the stretch from the thread's start to here: an early return would
    // destroy a joinable thread, which terminates the process.
    manager.join();
    emit m_Manager.UpdateLineEndPoints({{At(50, 100), At(50, 200)}});
    Frame(numbers);
    EXPECT_EQ(numbers.GetLineCount(), 1);
    EXPECT_TRUE(numbers.IsLabelDrawn(0, true));
}

// The map view's rendering thread asks the manager for its lines and their colours when
// told they changed.
TEST_F(ControlledTrafficLayersTest, TheCoordinatorDrawsTheManagersLinesOnceTheyChanged)
{
    // A 400 × 300 top view at one pixel per metre without grid or coverage, over the
    // vehicle at the origin: the lines run up the same columns as in the fixture's view.
    const std::pair<int, QVariant> params[] = {{12852, 397}, {12854, 300}, {12850, 0}, {12844, 1.0}, {12856, 0}};
    for (const auto &param : params)
        m_Config.SetParam(EParamID(param.first), param.second, false);
    TSceneCoordinator coordinator(QStringLiteral("SceneCoordinator"), 0, false, nullptr, nullptr);
    coordinator.UpdateMap();
    // Each call feeds a position and a timer tick, so it judges a newly drawn frame.
    auto lineAt = [&](int x) {
        coordinator.OnGPSData();
        coordinator.OnRenderTimer();
        const std::shared_ptr<TRenderSurface> surface = coordinator.GetSurface();
        // The deep copy lets the front image be unlocked before its pixels are read.
        const QImage image = surface->LockFrontImage()->copy();
        surface->UnlockFrontImage();
        // Far west of the lines the map shows its background.
        const QRgb background = image.pixel(50, 70);
        for (int column = x - 1; column <= x + 1; ++column)
            if (image.pixel(column, 70) != background)
                return true;
        return false;
    };
    // The layer is visible from the start, so the missing line below means that the lines have not
    // been fetched yet, not that the layer is hidden.
    ASSERT_TRUE(coordinator.GetLayer(TLayer::ControlledTrafficLinesLayer)->IsVisible());
    EXPECT_FALSE(lineAt(210));
    coordinator.UpdateControlledTrafficLineLayer();
    for (int x : {200, 210, 220})
        EXPECT_TRUE(lineAt(x)) << x;
    // Ten metres past the last line, to show that lineAt does not answer true just anywhere.
    EXPECT_FALSE(lineAt(230));
}

} // namespace
