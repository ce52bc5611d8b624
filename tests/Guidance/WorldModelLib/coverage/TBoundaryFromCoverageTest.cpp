/*
 * Checks the calculation that turns a path's coverage into outline rings: how far outside the
 * worked area they run, which strips and small areas vanish, what progress is reported, and how it
 * behaves while the path is locked. Most tests lay coverage with Drive and then call Calculate,
 * which hands a calculator to the worker thread, waits for its completion signal and returns a
 * copy of what was collected. The path is shared by both threads, so coverage is added only while
 * no calculation is running.
 */
#include "PathTestSupport.h"
#include "TBoundaryFromCoverage.h"
#include "TQuadBuffer.h"
#include "TThreadedObject.h"
#include "TestSupport.h"
#include "WPVectorHelpers.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace PathTest;

namespace {

using Rings = std::vector<std::vector<TWorldPoint>>;

class TCalculationWorker : public TThreadedObject
{
public:
    TCalculationWorker() : TThreadedObject(QStringLiteral("BoundaryCalculation")) {}

protected:
    void Initialise() override {}
    void Finalise() override {}
};

// One pass of a boom of width: switched on at from, sampled every step metres up to to,
// switched off there.
void Drive(TPath &path, const TWorldPoint &from, const TWorldPoint &to, float width, float step = 5.0f)
{
    // The two ends must differ, since their difference gives the direction of travel.
    TWorldPoint direction = to - from;
    const float length = direction.Length();
    direction.Normalize();
    // A boom line without offsets has no section on; one at each end keeps this pass from joining
    // the one before or after it.
    path.AddSegment(BoomLine(from, width, direction, {}));
    // The loop runs up to one step past the end and clamps, so the last sample lies on to even
    // when step does not divide the length: 12 m in steps of 5 gives samples at 0, 5, 10 and 12.
    for (float s = 0.0f; s < length + step; s += step)
        path.AddSegment(BoomLine(from + direction * std::min(s, length), width, direction, {0.0f, width}));
    path.AddSegment(BoomLine(to, width, direction, {}));
}

// Filled by the signal handlers in the test's thread, and read there once a completion has been
// counted.
struct TOutcome
{
    std::vector<int> progress;
    int completions = 0;
    bool completedInCallerThread = false;
    Rings rings;
};

class TBoundaryFromCoverageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path.SetSectionWidths({3.0f, 3.0f, 3.0f, 3.0f});
        worker.start();
    }

    void TearDown() override
    {
        // Stop and wait come before the members are destroyed, so no calculation can still be
        // using the path or a calculator.
        worker.Stop();
        worker.wait();
    }

    // Runs one calculation on the worker, as the boundary controller does.
    TOutcome Calculate(float offset, float minArea = 1.0f)
    {
        // The calculator and its connections outlive this call, so the handlers share ownership of
        // the outcome instead of referring to a local variable.
        auto outcome = std::make_shared<TOutcome>();
        calculators.push_back(std::make_unique<BoundaryHelpers::TBoundaryFromCoverage>(&path, offset, minArea));
        BoundaryHelpers::TBoundaryFromCoverage *calculator = calculators.back().get();
        // Both signals go to one receiver in the test's thread and are queued in the order they
        // were sent, so progress sent before Complete is already recorded when Complete arrives.
        QObject::connect(calculator, &BoundaryHelpers::TBoundaryFromCoverage::Progress, &receiver,
                         [outcome](int percent) { outcome->progress.push_back(percent); });
        QObject::connect(calculator, &BoundaryHelpers::TBoundaryFromCoverage::Complete, &receiver,
                         [outcome, calculator] {
                             ++outcome->completions;
                             outcome->completedInCallerThread = QThread::currentThread() == qApp->thread();
                             outcome->rings = calculator->GetResult();
                         });
        worker.MoveToThisThread(calculator);
        // The move has to precede the queued call, which runs in the thread the calculator belongs
        // to.
        EXPECT_NE(calculator->thread(), qApp->thread());
        QMetaObject::invokeMethod(calculator, "Calculate", Qt::QueuedConnection);
        EXPECT_TRUE(TestSupport::WaitUntil([outcome] { return outcome->completions > 0; }, 20000));
        return *outcome;
    }

    static bool Inside(const Rings &rings, const TWorldPoint &point)
    {
        return std::any_of(rings.begin(), rings.end(),
                           [&point](const auto &ring) { return WPVectorHelpers::IsPointInPolygon(point, ring); });
    }

    TPathEnvironment env;
    // Declared before the calculators, which hold its address, and therefore destroyed after them.
    TPath path {0};
    QObject receiver;
    TCalculationWorker worker;
    std::vector<std::unique_ptr<BoundaryHelpers::TBoundaryFromCoverage>> calculators;
};

TEST(QuadBufferToRingsTest, EveryCornerMovesOutwards)
{
    TQuadBuffer quads(1);
    const float value = 1.0f;
    quads.AddQuad({{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 1.0f}}, &value);
    const Rings rings = BoundaryHelpers::QuadBufferToRings(quads);
    ASSERT_EQ(rings.size(), 1u);
    // Each corner moves 1 cm along both axes, away from the quad: (2, 1) becomes (2.01, 1.01).
    // Order and starting corner stay the same.
    const std::vector<TWorldPoint> expected{{-0.01f, -0.01f}, {2.01f, -0.01f}, {2.01f, 1.01f}, {-0.01f, 1.01f}};
    ASSERT_EQ(rings[0].size(), 4u);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(rings[0][c].x, expected[c].x, 1e-6f) << c;
        EXPECT_NEAR(rings[0][c].y, expected[c].y, 1e-6f) << c;
    }
}

TEST_F(TBoundaryFromCoverageTest, NoCoverageGivesNoRingsAndStillCompletes)
{
    const TOutcome outcome = Calculate(1.0f);
    EXPECT_TRUE(outcome.rings.empty());
    // Without buffers there are no intermediate steps, only the closing 100.
    EXPECT_EQ(outcome.progress, std::vector<int>({100}));
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.completedInCallerThread);
}

TEST_F(TBoundaryFromCoverageTest, TouchingPassesGiveOneRingJustOutsideTheCoveredEdge)
{
    // 12 m passes east along y = 0 and back west along y = 12: together 60 m by 24 m.
    Drive(path, {0.0f, 0.0f}, {60.0f, 0.0f}, 12.0f);
    Drive(path, {60.0f, 12.0f}, {0.0f, 12.0f}, 12.0f);

    const TOutcome outcome = Calculate(1.0f);
    ASSERT_EQ(outcome.rings.size(), 1u);
    const auto &ring = outcome.rings[0];
    // The area is signed, so this checks the ring's direction before its size is compared.
    EXPECT_GT(WPVectorHelpers::PolygonArea(ring), 0.0);
    EXPECT_NEAR(WPVectorHelpers::PolygonArea(ring), 60.0 * 24.0, 5.0);
    // About 3 cm outside the middle of every edge: 1 cm from growing the quads, 2 cm from
    // growing back more than was shrunk.
    for (const auto &[edge, outwards] : {std::pair<TWorldPoint, TWorldPoint>{{30.0f, -6.0f}, {0.0f, -1.0f}},
                                         {{30.0f, 18.0f}, {0.0f, 1.0f}},
                                         {{0.0f, 6.0f}, {-1.0f, 0.0f}},
                                         {{60.0f, 6.0f}, {1.0f, 0.0f}}}) {
        // The two probes bracket the outline: below the lower edge, y = -6.025 must be inside and
        // y = -6.035 outside.
        EXPECT_TRUE(Inside(outcome.rings, edge + outwards * 0.025f)) << edge.x << " " << edge.y;
        EXPECT_FALSE(Inside(outcome.rings, edge + outwards * 0.035f)) << edge.x << " " << edge.y;
    }
    // This point lies on the seam where the passes meet, which must not split or open the outline.
    EXPECT_TRUE(Inside(outcome.rings, {30.0f, 6.0f}));
}

TEST_F(TBoundaryFromCoverageTest, StripsNarrowerThanTwiceTheOffsetDisappear)
{
    // With an offset of 1 m, shrinking takes 2 m off a strip's width: 1.5 m leaves nothing to grow
    // back, while 3 m keeps about 1 m and returns as a second ring. The strip lies far enough from
    // the 12 m pass not to merge with it.
    const struct
    {
        float width;
        size_t rings;
    } cases[] = {{1.5f, 1}, {3.0f, 2}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.width);
        // The cases share one path, so each has to begin without the coverage of the last.
        path.ClearCoverage();
        Drive(path, {0.0f, 0.0f}, {60.0f, 0.0f}, 12.0f);
        Drive(path, {0.0f, 40.0f}, {60.0f, 40.0f}, test.width);
        const TOutcome outcome = Calculate(1.0f);
        EXPECT_EQ(outcome.rings.size(), test.rings);
        EXPECT_TRUE(Inside(outcome.rings, {30.0f, 0.0f}));
    }
}

TEST_F(TBoundaryFromCoverageTest, RingsNoLargerThanTheMinimumAreaAreDropped)
{
    // By the same reckoning as below, 1.2 m of travel gives about 1.24 by 1.04, or 1.29 m², and
    // stays above the minimum of 1 m².
    const struct
    {
        float length;
        size_t rings;
    } cases[] = {{0.9f, 0}, {1.2f, 1}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.length);
        path.ClearCoverage();
        // A 1 m boom; with the outline 2 cm outside, 0.9 m of travel makes about 0.98 m².
        Drive(path, {0.0f, 0.0f}, {test.length, 0.0f}, 1.0f, 0.3f);
        // The offset is only 0.1 m because 1 m would shrink this narrow strip away, and the
        // minimum area would not be what is tested.
        const TOutcome outcome = Calculate(0.1f, 1.0f);
        ASSERT_EQ(outcome.rings.size(), test.rings);
        for (const auto &ring : outcome.rings)
            EXPECT_GT(WPVectorHelpers::PolygonArea(ring), 1.0);
    }
}

TEST_F(TBoundaryFromCoverageTest, HeadlandLoopGivesItsOuterRingOnly)
{
    // A 12 m band round a 100 m square, the interior left unworked.
    Drive(path, {0.0f, 0.0f}, {100.0f, 0.0f}, 12.0f);
    Drive(path, {94.0f, -6.0f}, {94.0f, 94.0f}, 12.0f);
    Drive(path, {100.0f, 88.0f}, {0.0f, 88.0f}, 12.0f);
    Drive(path, {6.0f, 94.0f}, {6.0f, -6.0f}, 12.0f);

    const TOutcome outcome = Calculate(1.0f);
    ASSERT_EQ(outcome.rings.size(), 1u);
    EXPECT_GT(WPVectorHelpers::PolygonArea(outcome.rings[0]), 0.0);
    // The unworked middle is 76 m square. Taking it out would leave about 4224 m², so an area near
    // 10000 shows that the hole is ignored.
    EXPECT_NEAR(WPVectorHelpers::PolygonArea(outcome.rings[0]), 100.0 * 100.0, 20.0);
    // The middle of the unworked part counts as inside as well.
    EXPECT_TRUE(Inside(outcome.rings, {50.0f, 44.0f}));
}

TEST_F(TBoundaryFromCoverageTest, ProgressShareOfEachBufferThenHundred)
{
    // Across four 100 m cells.
    Drive(path, {-180.0f, 50.0f}, {180.0f, 50.0f}, 12.0f, 10.0f);
    // The number of buffers is taken from the path, as the expected steps depend on it. With four,
    // integer division gives 0, 18, 37 and 56, then 100.
    const int n = path.GetCoverageQuadBuffers().size();
    ASSERT_GE(n, 4);

    std::vector<int> expected;
    for (int k = 0; k < n; ++k)
        expected.push_back(k * 75 / n);
    expected.push_back(100);
    const TOutcome outcome = Calculate(1.0f);
    EXPECT_EQ(outcome.progress, expected);
    // Coverage split over several cells must still join into a single ring.
    EXPECT_EQ(outcome.rings.size(), 1u);
}

TEST_F(TBoundaryFromCoverageTest, CoverageNotYetCommittedCounts)
{
    path.AddSegment(BoomLine({0.0f, 0.0f}, 12.0f, East, {0.0f, 12.0f}));
    path.AddSegment(BoomLine({10.0f, 0.0f}, 12.0f, East, {0.0f, 12.0f}));
    // Nothing has been committed yet, so the ring found below can only come from the pending 10 m
    // by 12 m quad.
    ASSERT_EQ(CelledArea(path.GetSectionQuadBuffer(0)), 0.0);

    const TOutcome outcome = Calculate(1.0f);
    ASSERT_EQ(outcome.rings.size(), 1u);
    EXPECT_NEAR(WPVectorHelpers::PolygonArea(outcome.rings[0]), 120.0, 2.0);
}

TEST_F(TBoundaryFromCoverageTest, RecordingWaitsForTheCalculation)
{
    Drive(path, {0.0f, 0.0f}, {60.0f, 0.0f}, 12.0f);
    // Set up by hand because Calculate would wait for a completion that cannot come while the lock
    // is held.
    auto calculator = std::make_unique<BoundaryHelpers::TBoundaryFromCoverage>(&path, 1.0f, 1.0f);
    bool completed = false;
    QObject::connect(calculator.get(), &BoundaryHelpers::TBoundaryFromCoverage::Complete, &receiver,
                     [&completed] { completed = true; });
    worker.MoveToThisThread(calculator.get());

    // A writer holds the path: the calculation cannot read it until the writer is done.
    path.lock.lockForWrite();
    // Queued only once the lock is held; otherwise the calculation could start reading first.
    QMetaObject::invokeMethod(calculator.get(), "Calculate", Qt::QueuedConnection);
    // An expectation rather than an assertion, as returning here would leave the path locked and
    // TearDown waiting for a worker that cannot finish.
    EXPECT_FALSE(TestSupport::WaitUntil([&completed] { return completed; }, 200));
    path.lock.unlock();
    EXPECT_TRUE(TestSupport::WaitUntil([&completed] { return completed; }, 20000));
    EXPECT_EQ(calculator->GetResult().size(), 1u);
    calculators.push_back(std::move(calculator));
}

} // namespace
