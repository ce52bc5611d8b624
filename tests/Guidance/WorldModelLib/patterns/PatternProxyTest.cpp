/*
 * Tests the proxies for the AB line, pivot and curve patterns, which share one pattern of each
 * kind across threads behind a mutex per kind. Values are set and read through short-lived proxy
 * objects, and drawing goes out as strips of points to a delegate. TDrawingLayer stands at the
 * receiving end and records what arrives. Since the patterns outlive any proxy, the fixture resets
 * them around each test. The strip tests call static functions with their own points and need no
 * such reset.
 */
#include "TABLinePatternProxy.h"
#include "TCurvePatternProxy.h"
#include "TFrustum.h"
#include "TPivotPatternProxy.h"
#include "TSegmentStrip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

// A map layer as the renderer has one: draws every point it receives, records them and
// answers how many it drew.
template <typename Strip>
class TDrawingLayer
{
public:
    // Tells the sender through m_RenderedCount that the whole strip was drawn, which decides where
    // the next chunk starts. The points are copied so that they can be examined after the call.
    int RenderStrip(Strip &strip)
    {
        strip.m_RenderedCount = strip.GetPointCount();
        strips.emplace_back(strip.m_Points, strip.m_Points + strip.GetPointCount());
        // Runs inside the callback, so a test can look at the state, such as a held mutex, while
        // the drawing is under way.
        if (check)
            check();
        return strip.GetPointCount();
    }

    std::vector<std::vector<TWorldPoint> > strips;
    std::function<void()> check;
};

// Polls for up to five seconds and returns as soon as the flag is set, so a passing test does not
// wait out the limit. The final read also counts a flag set right at the deadline.
bool EventuallyTrue(const std::atomic<bool> &flag)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!flag && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

void ResetPatterns()
{
    TABLinePatternProxy().Reset(true);
    TPivotPatternProxy().Reset();
    TCurvePatternProxy().Clear();
}

class PatternProxyTest : public testing::Test
{
protected:
    // Resetting before as well as after keeps a test independent of whatever other tests in the
    // same program left in the patterns.
    void SetUp() override { ResetPatterns(); }
    void TearDown() override { ResetPatterns(); }
};

// The x of each point equals its index, so a recorded strip shows directly which points were
// taken.
std::vector<TWorldPoint> Line(int count)
{
    std::vector<TWorldPoint> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(float(i), 0.0f);
    return points;
}

} // namespace

TEST_F(PatternProxyTest, ProxiesOnTwoThreadsShareOnePattern)
{
    const TSegment line(TWorldPoint(0, 0), TWorldPoint(0, -100));
    std::thread writer([&] {
        TABLinePatternProxy().SetBaseSegment(line, 12.0f);
        TPivotPatternProxy().SetPattern(TWorldPoint(300, -200), 100.0f, 10.0f);
        TCurvePatternProxy().AddPoints(Line(5));
    });
    // The writer has finished before the reader starts, so the test checks sharing between threads
    // and not simultaneous access. Joining also makes the captured locals readable afterwards.
    writer.join();

    TSegment seen;
    float width = 0.0f;
    TWorldPoint centre;
    std::vector<TWorldPoint> curve;
    std::thread reader([&] {
        seen = TABLinePatternProxy().GetBaseSegment();
        width = TABLinePatternProxy().GetSwathWidth();
        centre = TPivotPatternProxy().GetCenter();
        curve = TCurvePatternProxy().GetLastPiecePoints();
    });
    reader.join();
    EXPECT_EQ(seen, line);
    EXPECT_FLOAT_EQ(width, 12.0f);
    EXPECT_EQ(centre, TWorldPoint(300, -200));
    EXPECT_FALSE(curve.empty());
}

TEST_F(PatternProxyTest, ValuesAreCopiesTakenUnderTheLock)
{
    TABLinePatternProxy line;
    line.SetBaseSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -100)), 10.0f);
    const TSegment before = line.GetBaseSegment();
    line.SetBaseSegment(TSegment(TWorldPoint(5, 0), TWorldPoint(5, -100)), 10.0f);
    // The second SetBaseSegment must not show through in a segment fetched earlier.
    EXPECT_EQ(before, TSegment(TWorldPoint(0, 0), TWorldPoint(0, -100)));

    TCurvePatternProxy curve;
    curve.AddPoints(Line(3));
    std::vector<TWorldPoint> points = curve.GetLastPiecePoints();
    // Clearing the returned vector must leave the pattern's own points alone.
    points.clear();
    EXPECT_FALSE(curve.GetLastPiecePoints().empty());
}

TEST_F(PatternProxyTest, EachCallWaitsForItsPatternsMutexOnly)
{
    struct Case {
        const char *name;
        QMutex *mutex;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"AB line", &TABLinePatternProxy::Mutex, [] { TABLinePatternProxy().GetState(); }},
        {"pivot", &TPivotPatternProxy::Mutex, [] { TPivotPatternProxy().GetState(); }},
        {"curve", &TCurvePatternProxy::Mutex, [] { TCurvePatternProxy().HasCurrentPiece(); }},
    };
    for (const Case &held : cases) {
        SCOPED_TRACE(held.name);
        // Between here and the unlock only EXPECT checks are used. An ASSERT would leave the
        // function with the mutex locked and threads not joined, which ends the program.
        held.mutex->lock();
        std::vector<std::unique_ptr<std::atomic<bool> > > done;
        std::vector<std::thread> callers;
        for (const Case &c : cases) {
            // Each flag is allocated separately, because an atomic cannot be moved and its address
            // must stay valid while the vector grows.
            done.push_back(std::make_unique<std::atomic<bool> >(false));
            std::atomic<bool> *flag = done.back().get();
            callers.emplace_back([&c, flag] {
                c.call();
                *flag = true;
            });
        }
        // The callers of the two free mutexes are waited for first. With the pivot held, for
        // example, the AB line and curve calls finish while the pivot call is still blocked, which
        // the next loop checks.
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (cases[i].mutex != held.mutex) {
                EXPECT_TRUE(EventuallyTrue(*done[i])) << cases[i].name;
            }
        }
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (cases[i].mutex == held.mutex) {
                EXPECT_FALSE(done[i]->load()) << cases[i].name;
            }
        }
        // Unlocking has to come before the joins, since the blocked caller cannot finish without
        // the mutex.
        held.mutex->unlock();
        for (std::thread &caller : callers)
            caller.join();
        for (const auto &flag : done)
            EXPECT_TRUE(flag->load());
    }
}

TEST_F(PatternProxyTest, PivotPassesReachTheSinkWithTheMutexHeld)
{
    TPivotPatternProxy pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 100.0f, 10.0f);
    const TFrustum frustum(TWorldPoint(0, 0), 400, 400);
    using Render = int (TPivotPatternProxy::*)(const TFrustum &, TDelegate<TSegmentStrip> &) const;
    struct Case {
        const char *name;
        Render render;
        float radius;
    };
    // The swath is 10 wide, so the neighbours of the 100 m pass lie at 90 and 110.
    const Case cases[] = {
        {"current", &TPivotPatternProxy::RenderCurrentPass, 100.0f},
        {"inner", &TPivotPatternProxy::RenderInnerPass, 90.0f},
        {"outer", &TPivotPatternProxy::RenderOuterPass, 110.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDrawingLayer<TSegmentStrip> layer;
        bool held = false;
        layer.check = [&held] {
            // A failed tryLock means the mutex is taken, here by the rendering call itself. If it
            // succeeds, the lock must be given back at once or the next proxy call would hang.
            held = !TPivotPatternProxy::Mutex.tryLock();
            if (!held)
                TPivotPatternProxy::Mutex.unlock();
        };
        TTypedDelegate<TDrawingLayer<TSegmentStrip>, TSegmentStrip> sink(&layer,
                                                                        &TDrawingLayer<TSegmentStrip>::RenderStrip);
        // The pass functions answer 0 even though strips were drawn, so the strips themselves are
        // the evidence.
        EXPECT_EQ((pivot.*c.render)(frustum, sink), 0);
        ASSERT_FALSE(layer.strips.empty());
        EXPECT_TRUE(held);
        for (const auto &strip : layer.strips) {
            for (const TWorldPoint &point : strip)
                EXPECT_NEAR(point.Length(), c.radius, 1e-2f);
        }
    }
    // Released afterwards.
    EXPECT_TRUE(TPivotPatternProxy::Mutex.tryLock());
    // Given back because TearDown resets the pivot through its proxy.
    TPivotPatternProxy::Mutex.unlock();
}

TEST(CurvePatternProxyStripsTest, ShortPolylineIsNotDrawn)
{
    TDrawingLayer<TSegmentStrip> layer;
    TTypedDelegate<TDrawingLayer<TSegmentStrip>, TSegmentStrip> sink(&layer, &TDrawingLayer<TSegmentStrip>::RenderStrip);
    // One point makes no line, so the sink is not called at all, just as for an empty list.
    EXPECT_EQ(TCurvePatternProxy::RenderSegmentStrips(Line(1), sink, 0), 0);
    EXPECT_EQ(TCurvePatternProxy::RenderSegmentStrips({}, sink, 0), 0);
    EXPECT_TRUE(layer.strips.empty());
}

TEST(CurvePatternProxyStripsTest, LongPolylineGoesOutInContinuingChunks)
{
    const std::vector<TWorldPoint> line = Line(2500);
    TDrawingLayer<TSegmentStripF> layer;
    TTypedDelegate<TDrawingLayer<TSegmentStripF>, TSegmentStripF> sink(&layer,
                                                                      &TDrawingLayer<TSegmentStripF>::RenderStrip);
    // The chunks cover points 0 to 998, 997 to 1995 and 1994 to 2499. The sum is 2504, four more
    // than the line has, because the two overlaps of two points are counted twice.
    EXPECT_EQ(TCurvePatternProxy::RenderSegmentStripsF(line, sink, 0), 999 + 999 + 506);
    ASSERT_EQ(layer.strips.size(), 3u);
    EXPECT_EQ(layer.strips[0].size(), 999u);
    EXPECT_EQ(layer.strips[1].size(), 999u);
    EXPECT_EQ(layer.strips[2].size(), 506u);
    // Each chunk after the first starts with the last two points the layer drew.
    EXPECT_EQ(layer.strips[1][0], line[997]);
    EXPECT_EQ(layer.strips[1][1], line[998]);
    EXPECT_EQ(layer.strips[2][0], line[1994]);
    EXPECT_EQ(layer.strips[2][1], line[1995]);
    EXPECT_EQ(layer.strips[2].back(), line.back());
}

TEST(CurvePatternProxyStripsTest, StepSkipsInteriorPointsButKeepsBothEnds)
{
    struct Case {
        int count;
        int step;
        std::vector<float> taken;
    };
    // A step of n leaves out n points between those taken, so step 2 takes every third: 0, 3, 6,
    // 9. The last point is added if the stride misses it, as with 10 of 11 points, but is not
    // doubled when the stride lands on it. A negative step works like 0.
    const Case cases[] = {
        {11, 2, {0, 3, 6, 9, 10}},
        {10, 2, {0, 3, 6, 9}},
        {5, 0, {0, 1, 2, 3, 4}},
        {2, 5, {0, 1}},
        {4, -3, {0, 1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " points, step " << c.step);
        TDrawingLayer<TSegmentStrip> layer;
        TTypedDelegate<TDrawingLayer<TSegmentStrip>, TSegmentStrip> sink(&layer,
                                                                        &TDrawingLayer<TSegmentStrip>::RenderStrip);
        EXPECT_EQ(TCurvePatternProxy::RenderSegmentStrips(Line(c.count), sink, c.step), int(c.taken.size()));
        // The points left out must not split the line; they all go out in one strip.
        ASSERT_EQ(layer.strips.size(), 1u);
        std::vector<float> xs;
        for (const TWorldPoint &point : layer.strips[0])
            xs.push_back(point.x);
        EXPECT_EQ(xs, c.taken);
    }
}
