/*
 * Plays mouse gestures and button presses on a map widget and checks what it reports. Build makes
 * a main or mini map and has its touch signals write lines of text to m_Said. Run turns a step
 * into a mouse event sent straight to the map, or into a wait during which the hold timer can
 * fire. The tests then compare the lines in order, look at whether the map accepted the events, or
 * read the zoom and view mode from the environment's view settings.
 */
#include "MapScreenEnvironment.h"
#include "TMapWidget.h"
#include "TPushButton.h"
#include "TestSupport.h"

#include <QMouseEvent>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// One step of a gesture on the map: a press, a move or a release at a point, or a wait.
struct SStep
{
    // Run uses the first three values as an index into its table of event types, so their order
    // must match it. Wait has no entry there and is handled before the table is used.
    enum EKind
    {
        Press,
        Move,
        Release,
        Wait,
    } kind;
    QPoint point;
    // Read for a wait alone; the mouse steps leave it at 0.
    int milliseconds = 0;
};

SStep PressAt(int x, int y) { return {SStep::Press, QPoint(x, y)}; }
SStep MoveTo(int x, int y) { return {SStep::Move, QPoint(x, y)}; }
SStep ReleaseAt(int x, int y) { return {SStep::Release, QPoint(x, y)}; }
// 600 ms is longer than the map needs to take a press for a hold.
SStep Hold() { return {SStep::Wait, QPoint(), 600}; }

QString Text(const QPoint &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

// The main or mini map on a panel 800 × 480 whose dashboard band starts below y 416,
// and what its five touch signals said, in order.
class MapTouchTest : public ::testing::Test
{
protected:
    // May be called again within a test: the new map replaces the old one, whose connections end
    // with it. m_Said is not emptied here, so a test that builds several maps clears it itself.
    void Build(bool mini)
    {
        m_Map = std::make_unique<TMapWidget>(nullptr, mini ? 1 : 0, mini, nullptr, nullptr);
        m_Map->resize(800, 480);
        connect(&TMapWidget::TouchModePressed, QStringLiteral("pressed"));
        connect(&TMapWidget::TouchModeMoved, QStringLiteral("moved"));
        connect(&TMapWidget::TouchModeReleased, QStringLiteral("released"));
        // The first pan step starts from the press point, so the distance moved before the pan was
        // recognised is not lost. Later steps start where the one before ended.
        QObject::connect(m_Map.get(), &TMapWidget::PanModeMoved, [this](QPoint press, QPoint from, QPoint to) {
            m_Said.append(QStringLiteral("pan %1 %2 %3").arg(Text(press), Text(from), Text(to)));
        });
        QObject::connect(m_Map.get(), &TMapWidget::MapRecentre, [this] { m_Said.append(QStringLiteral("recentre")); });
    }

    // Serves the signals that carry one point. The pan and recentre signals have other arguments
    // and are connected separately.
    void connect(void (TMapWidget::*signal)(QPoint), const QString &name)
    {
        QObject::connect(m_Map.get(), signal,
                         [this, name](QPoint point) { m_Said.append(name + QLatin1Char(' ') + Text(point)); });
    }

    // The step's mouse event, and whether the map took it.
    bool Run(const SStep &step)
    {
        if (step.kind == SStep::Wait) {
            QTest::qWait(step.milliseconds);
            // A timer that fell due while a loaded machine slept through the end of the
            // wait still runs before the next step.
            QCoreApplication::processEvents();
            return true;
        }
        const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease};
        // Qt keeps the button that caused an event apart from those held afterwards: a move has
        // none and left, a release left and none. A press needs left for both, so it is built anew
        // below.
        QMouseEvent event(types[step.kind], step.point, step.kind == SStep::Release ? Qt::LeftButton : Qt::NoButton,
                          step.kind == SStep::Release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        if (step.kind == SStep::Press)
            event = QMouseEvent(types[step.kind], step.point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The event starts out accepted, so a false result means that the map ignored it.
        event.setAccepted(true);
        QCoreApplication::sendEvent(m_Map.get(), &event);
        return event.isAccepted();
    }

    // Declared before the map, so that the environment is still there when the last map is
    // destroyed.
    TMapScreenEnvironment m_Env;
    std::unique_ptr<TMapWidget> m_Map;
    QStringList m_Said;
};

TEST_F(MapTouchTest, GesturesSelectPanOrDoNothing)
{
    // The length of a move is its two parts added: from 100,100 to 130,125 it is 30 + 25 = 55,
    // which passes 50 and starts a pan, though the straight line is only about 39. The 8 + 4 = 12
    // of the third case is too short for a pan but enough to end the hold. An empty list means
    // that the map must stay silent.
    const struct
    {
        const char *what;
        bool panning;
        bool mini;
        std::vector<SStep> steps;
        QStringList said;
    } cases[] = {
        {"a held press selects at the press point", false, false, {PressAt(200, 100), Hold(), ReleaseAt(200, 100)},
         {"pressed 200,100", "released 200,100"}},
        {"while selecting the point follows the finger", true, false,
         {PressAt(200, 100), Hold(), MoveTo(260, 140), ReleaseAt(260, 140)},
         {"pressed 200,100", "moved 260,140", "released 260,140"}},
        {"a move of 8 right and 4 down gives up the hold", true, false,
         {PressAt(200, 100), MoveTo(208, 104), Hold(), ReleaseAt(208, 104)}, {}},
        {"a move of more than 50 starts a pan, then every move is a step", true, false,
         {PressAt(100, 100), MoveTo(130, 125), MoveTo(131, 125), ReleaseAt(131, 125)},
         {"pan 100,100 100,100 130,125", "pan 100,100 130,125 131,125"}},
        {"without panning a long move only gives up the hold", false, false,
         {PressAt(100, 100), MoveTo(130, 125), MoveTo(131, 125), Hold(), ReleaseAt(131, 125)}, {}},
        {"a press in the dashboard band is the dashboard's", true, false,
         {PressAt(200, 430), MoveTo(300, 300), Hold(), ReleaseAt(300, 300)}, {}},
        {"the mini map says nothing", true, true,
         {PressAt(100, 100), Hold(), MoveTo(200, 200), ReleaseAt(200, 200)}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the map is built, so that the map finds the case's value from the start.
        m_Env.SetParam(12840, c.panning);
        m_Said.clear();
        Build(c.mini);
        for (const SStep &step : c.steps)
            Run(step);
        EXPECT_EQ(m_Said, c.said);
    }
}

TEST_F(MapTouchTest, EventsTheMapDoesNotUseGoToItsParent)
{
    // Panning is switched on, so the mini map's refusals below cannot come from panning being off.
    m_Env.SetParam(12840, true);
    Build(true);
    EXPECT_FALSE(Run(PressAt(100, 100)));
    EXPECT_FALSE(Run(MoveTo(200, 200)));
    EXPECT_FALSE(Run(ReleaseAt(200, 200)));
    Build(false);
    // Row 450 is below 416 and so belongs to the dashboard; the same press at row 100 is taken.
    EXPECT_FALSE(Run(PressAt(100, 450)));
    EXPECT_TRUE(Run(PressAt(100, 100)));
    // A short move neither selects nor pans.
    EXPECT_FALSE(Run(MoveTo(120, 110)));
    // The ignored move of 20 + 10 = 30 has not ended the gesture: at 200,200 the finger is 200
    // from the press, and the pan starts.
    EXPECT_TRUE(Run(MoveTo(200, 200)));
}

TEST_F(MapTouchTest, TheSelectModeButtonShowsThatAHeldPressWasRecognised)
{
    Build(false);
    m_Map->show();
    Run(PressAt(200, 100));
    Run(Hold());
    // No timer is awaited for the button: the test calls Refresh itself before each look at its
    // state.
    m_Map->Refresh();
    EXPECT_TRUE(m_Map->GetSelectModeButton()->isEnabled());
    Run(ReleaseAt(200, 100));
    m_Map->Refresh();
    EXPECT_FALSE(m_Map->GetSelectModeButton()->isEnabled());
}

TEST_F(MapTouchTest, TheButtonsZoomCycleTheViewModeAndRecentre)
{
    Build(false);
    // Though held by value, settings shows the changes that the map makes afterwards, so it is
    // fetched once.
    TMapViewSettings settings = m_Env.m_Views.GetViewSettings(0);
    settings.SetViewMode(0);
    settings.SetZoomMode0(10.0f);
    m_Map->GetZoomInButton()->click();
    // Zooming in multiplies by 1.1 and out by 0.9. The two do not cancel out: 10 becomes 11, then
    // 9.9.
    EXPECT_FLOAT_EQ(settings.GetZoom(), 11.0f);
    m_Map->GetZoomOutButton()->click();
    EXPECT_FLOAT_EQ(settings.GetZoom(), 9.9f);
    m_Map->GetViewModeButton()->click();
    EXPECT_EQ(settings.GetViewMode(), 1);
    // Disabled until the view is panned.
    m_Map->GetRecentreButton()->click();
    EXPECT_TRUE(m_Said.isEmpty());
    // Enabled by hand instead of by a pan, which would add its own lines to m_Said. The single
    // line expected below also shows that the click on the disabled button left nothing behind.
    m_Map->GetRecentreButton()->setEnabled(true);
    m_Map->GetRecentreButton()->click();
    EXPECT_EQ(m_Said, QStringList {QStringLiteral("recentre")});
}

TEST_F(MapTouchTest, TurningTheKnobZoomsAfterAShortFlashOfTheButton)
{
    Build(false);
    TMapViewSettings settings = m_Env.m_Views.GetViewSettings(0);
    settings.SetViewMode(0);
    settings.SetZoomMode0(10.0f);
    EXPECT_EQ(m_Map->GetMMIBehaviour(), 1);
    m_Map->OnMMIWheelRight();
    EXPECT_TRUE(m_Map->GetZoomInButton()->isDown());
    // The zoom must not change while the button is still down; it follows when the flash ends.
    EXPECT_FLOAT_EQ(settings.GetZoom(), 10.0f);
    // Waits for the button to come up rather than for a fixed time, so a slow machine does not
    // fail the test.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !m_Map->GetZoomInButton()->isDown(); }, 20000));
    EXPECT_FLOAT_EQ(settings.GetZoom(), 11.0f);
    m_Map->OnMMIWheelLeft();
    // Waits on the zoom itself, with a small tolerance because 11 × 0.9 is not exact in floating
    // point.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return std::abs(settings.GetZoom() - 9.9f) < 1e-4f; }, 20000))
        << settings.GetZoom();
}

} // namespace
