/*
 * Exercises the growing float storage, the quad buffer built on it and the triangulator that fills
 * the buffer from polygon rings. The buffer tests feed in quads, outlines or ring sets and then
 * check the public arrays, the signed area and the bounds. Ring direction carries meaning
 * throughout: counter-clockwise rings are filled, and clockwise ones cut holes or add nothing,
 * apart from a lone triangle and a direct AddQuad. The later tests call the triangulator directly
 * to check the links between neighbouring triangles and its handling of bad input.
 */
#include "TQuadBuffer.h"

#include "QuadTestSupport.h"
#include "TTriangulator.h"
#include "TWarningCapture.h"
#include "WPVectorHelpers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <thread>

namespace quad_buffer_test {

using namespace QuadTestSupport;
// The path-layer tests in one unit with this file have a square of their own.
using QuadTestSupport::Square;

namespace {

using Ring = std::vector<TWorldPoint>;

// Values for one quad in a default buffer, which takes a single value per quad.
const float One[] = {1.0f};

// Builds a counter-clockwise ring starting at (radius, 0). The first point is not repeated at the
// end, and Reversed turns the ring into a hole. Its area is that of the inscribed polygon, not of
// the true circle.
Ring Circle(int points, float radius)
{
    Ring ring;
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * M_PI * i / points;
        ring.emplace_back(float(radius * std::cos(angle)), float(radius * std::sin(angle)));
    }
    return ring;
}

// Counts mesh points rather than stored corners: a point shared by several quads, or repeated
// within a triangle, enters the set once. The comparison is exact, so corners that differ in the
// last bit count as two.
std::set<std::pair<float, float>> DistinctCorners(const TQuadBuffer &buffer)
{
    std::set<std::pair<float, float>> corners;
    for (int i = 0; i < 4 * buffer.m_QuadCount; ++i)
        corners.emplace(buffer.m_X[i], buffer.m_Y[i]);
    return corners;
}

// Lowers the process's address-space limit while it lives, so that a large allocation fails.
class TAddressSpaceLimit
{
public:
    explicit TAddressSpaceLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_AS, &m_Saved);
        rlimit lowered = m_Saved;
        // Only the soft limit is lowered, so the destructor may raise it again without privileges.
        // A soft limit above the hard one would be refused, hence the minimum.
        lowered.rlim_cur = std::min(bytes, m_Saved.rlim_max);
        setrlimit(RLIMIT_AS, &lowered);
    }
    // A copy would restore the saved limit when it died, possibly while the original was still
    // meant to hold it down.
    TAddressSpaceLimit(const TAddressSpaceLimit &) = delete;
    TAddressSpaceLimit &operator=(const TAddressSpaceLimit &) = delete;
    ~TAddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_Saved); }

private:
    rlimit m_Saved{};
};

} // namespace

// Alignment is checked after each push because every growth moves the values to a new block, which
// must again start on a 16-byte boundary.
TEST(AlignedFloatVectorTest, StorageStaysAlignedAndDoublesWhenFull)
{
    AlignedFloatVector vector;
    std::vector<std::size_t> capacities;
    for (int i = 0; i < 40; ++i) {
        vector.push_back(float(i));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(vector.data()) % 16, 0u) << "after " << i + 1 << " values";
        // A capacity is recorded only when it changes, which leaves the growth steps. Forty values
        // pass 32, so the last step is 64.
        if (capacities.empty() || capacities.back() != vector.capacity())
            capacities.push_back(vector.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 4, 8, 16, 32, 64}));
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(vector[i], float(i)) << "moved with the storage";

    vector.clear();
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(vector.capacity(), 64u);
}

TEST(AlignedFloatVectorTest, ReservingBeyondTheLimitThrowsLengthError)
{
    AlignedFloatVector vector;
    try {
        // One element over the limit must be refused by the length check, before any allocation is
        // tried; otherwise the error would be bad_alloc instead.
        vector.reserve(AlignedFloatVector::MaxSize + 1);
        FAIL() << "no exception";
    } catch (const std::length_error &error) {
        EXPECT_STREQ(error.what(), "vector::reserve");
    }
    EXPECT_EQ(vector.capacity(), 0u);
}

TEST(AlignedFloatVectorTest, FailedAllocationThrowsBadAlloc)
{
    AlignedFloatVector vector;
    // A value stored beforehand shows that a failed reserve leaves the old block and size as they
    // were.
    vector.push_back(5.0f);
    {
        // Four gigabytes of floats cannot fit below three.
        TAddressSpaceLimit limit(rlim_t(3) << 30);
        EXPECT_THROW(vector.reserve(AlignedFloatVector::MaxSize), std::bad_alloc);
    }
    // The limit has ended with its scope, so the checks and their messages can allocate normally
    // again.
    ASSERT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector[0], 5.0f);
}

TEST(TQuadBufferTest, FreshBufferIsEmptyWithRoomForOneQuad)
{
    const TQuadBuffer buffer(3);
    EXPECT_EQ(buffer.m_ValuesPerQuad, 3);
    EXPECT_EQ(buffer.m_QuadCount, 0);
    EXPECT_EQ(buffer.m_Area, 0.0f);
    EXPECT_EQ(buffer.m_X.capacity(), 4u);
    EXPECT_EQ(buffer.m_Y.capacity(), 4u);
    // Room for one value, not for one quad: with three values per quad, the first quad already
    // makes this array grow.
    EXPECT_EQ(buffer.m_Values.capacity(), 1u);
    // An empty buffer reports zero bounds, which look the same as a point at the origin. Check
    // m_QuadCount before relying on them.
    for (float bound : {buffer.m_MinX, buffer.m_MaxX, buffer.m_MinY, buffer.m_MaxY})
        EXPECT_EQ(bound, 0.0f);
    EXPECT_EQ(TQuadBuffer().m_ValuesPerQuad, 1);
}

// Quad q owns entries 4q to 4q + 3 of m_X and m_Y and, with two values per quad, entries 2q and 2q
// + 1 of m_Values. The areas here are 4 x 2 = 8 and 3 x 6 = 18.
TEST(TQuadBufferTest, AddQuadStoresCornersValuesAreaAndBounds)
{
    TQuadBuffer buffer(2);
    const float first[] = {10.0f, 1.5f};
    const float second[] = {1.0f, -2.0f};
    buffer.AddQuad({{1, 2}, {5, 2}, {5, 4}, {1, 4}}, first);
    buffer.AddQuad({{-3, 3}, {0, 3}, {0, 9}, {-3, 9}}, second);

    ASSERT_EQ(buffer.m_QuadCount, 2);
    EXPECT_EQ(std::vector<float>(buffer.m_X.begin(), buffer.m_X.end()),
              (std::vector<float>{1, 5, 5, 1, -3, 0, 0, -3}));
    EXPECT_EQ(std::vector<float>(buffer.m_Y.begin(), buffer.m_Y.end()),
              (std::vector<float>{2, 2, 4, 4, 3, 3, 9, 9}));
    EXPECT_EQ(std::vector<float>(buffer.m_Values.begin(), buffer.m_Values.end()),
              (std::vector<float>{10.0f, 1.5f, 1.0f, -2.0f}));
    EXPECT_FLOAT_EQ(buffer.m_Area, 8.0f + 18.0f);
    EXPECT_EQ(buffer.m_MinX, -3.0f);
    EXPECT_EQ(buffer.m_MaxX, 5.0f);
    // The minimum is 2, not 0, because the first quad replaces the zero bounds of a fresh buffer
    // instead of extending them.
    EXPECT_EQ(buffer.m_MinY, 2.0f);
    EXPECT_EQ(buffer.m_MaxY, 9.0f);

    // The list is taken as it is: a clockwise quad subtracts its area.
    buffer.AddQuad(Reversed(Square(0, 0, 1, 1)), second);
    // The unit square counts as -1, so 26 becomes 25.
    EXPECT_FLOAT_EQ(buffer.m_Area, 25.0f);
}

TEST(TQuadBufferTest, ClearKeepsStorageAndBoundsUntilTheNextQuad)
{
    TQuadBuffer buffer;
    buffer.AddQuad(Square(-10, -10, 10, 10), One);
    buffer.AddQuad(Square(20, 20, 30, 30), One);
    const std::size_t capacity = buffer.m_X.capacity();

    buffer.Clear();
    EXPECT_EQ(buffer.m_QuadCount, 0);
    EXPECT_EQ(buffer.m_Area, 0.0f);
    EXPECT_TRUE(buffer.m_X.empty());
    EXPECT_TRUE(buffer.m_Values.empty());
    EXPECT_EQ(buffer.m_X.capacity(), capacity);
    // The bounds still span both removed quads, from -10 to 30, although the count and the area
    // are already zero.
    EXPECT_EQ(buffer.m_MinX, -10.0f);
    EXPECT_EQ(buffer.m_MaxX, 30.0f);

    // This quad lies inside the old bounds, so merging it into them would change nothing. The new
    // limits show that the first quad after Clear starts the bounds afresh.
    buffer.AddQuad(Square(1, 2, 3, 4), One);
    EXPECT_EQ(buffer.m_MinX, 1.0f);
    EXPECT_EQ(buffer.m_MaxX, 3.0f);
    EXPECT_EQ(buffer.m_MinY, 2.0f);
    EXPECT_EQ(buffer.m_MaxY, 4.0f);
}

TEST(TQuadBufferTest, PolygonsBecomeValidQuadsCoveringTheirArea)
{
    const Ring clockwiseTriangle = {{0, 0}, {0, 1}, {1, 0}};
    const Ring concave = {{0, 0}, {4, 0}, {1, 1}, {0, 4}};
    // The edges cross at (1, 1). The left lobe runs counter-clockwise and the right one clockwise,
    // each with area 1, so the signed sum is 0 while the kept lobe alone gives 1.
    const Ring bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // The point (1, 0) lies on a straight side: the ring has five points but only four real
    // corners, and its area stays 4.
    const Ring squareWithSidePoint = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    // The expected areas follow from the shapes: the ring with a hole leaves 100 - 16 = 84, and
    // the crossing squares cover 4 + 4 - 1 = 7, with the overlap counted once.
    const struct
    {
        const char *what;
        std::function<void(TQuadBuffer &)> add;
        int quads; // -1: any number
        double area;
    } cases[] = {
        {"clockwise four-point ring adds nothing",
         [](TQuadBuffer &b) { b.AddPolygon(Reversed(Square(0, 0, 1, 1)), One); }, 0, 0.0},
        {"clockwise five-point ring alone is a hole",
         [&](TQuadBuffer &b) { b.AddPolygon(Reversed(squareWithSidePoint), One); }, 0, 0.0},
        {"clockwise outline adds nothing",
         [](TQuadBuffer &b) { b.AddArbitraryQuad(Reversed(Square(0, 0, 1, 1)), One); }, 0, 0.0},
        {"convex outline is one quad", [](TQuadBuffer &b) { b.AddArbitraryQuad({{0, 0}, {3, 0}, {4, 2}, {0, 3}}, One); },
         1, 9.0},
        {"concave outline is two triangles", [&](TQuadBuffer &b) { b.AddArbitraryQuad(concave, One); }, 2, 4.0},
        {"four-point ring goes through the outline cleaning",
         [&](TQuadBuffer &b) { b.AddPolygon(concave, One); }, 2, 4.0},
        {"bow tie keeps its counter-clockwise lobe", [&](TQuadBuffer &b) { b.AddArbitraryQuad(bowTie, One); }, 1, 1.0},
        {"collinear corner is dropped from an outline",
         [](TQuadBuffer &b) { b.AddArbitraryQuad({{0, 0}, {1, 0}, {2, 0}, {1, 1}}, One); }, 1, 1.0},
        {"square with a point on one side", [&](TQuadBuffer &b) { b.AddPolygon(squareWithSidePoint, One); }, -1, 4.0},
        {"ring with a hole",
         [](TQuadBuffer &b) { b.Triangulate({Square(0, 0, 10, 10), Reversed(Square(3, 3, 7, 7))}, One); }, -1, 84.0},
        {"hole listed before its outer ring",
         [](TQuadBuffer &b) { b.Triangulate({Reversed(Square(3, 3, 7, 7)), Square(0, 0, 10, 10)}, One); }, -1, 84.0},
        {"crossing rings cover their union",
         [](TQuadBuffer &b) { b.Triangulate({Square(0, 0, 2, 2), Square(1, 1, 3, 3)}, One); }, -1, 7.0},
        {"ring collapsing to two points adds nothing",
         [](TQuadBuffer &b) { b.AddPolygon({{0, 0}, {1, 0}, {1, 0.000001f}, {0, 0.000001f}, {0, 0}}, One); }, 0, 0.0},
        {"no ring adds nothing", [](TQuadBuffer &b) { b.Triangulate({}, One); }, 0, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TQuadBuffer buffer;
        c.add(buffer);
        // A count is compared only where the shape fixes it. For triangulated rings the number of
        // quads is left open, and the area and shape checks decide.
        if (c.quads >= 0) {
            EXPECT_EQ(buffer.m_QuadCount, c.quads);
        }
        EXPECT_NEAR(buffer.m_Area, c.area, 1e-3);
        ExpectValidShapes(buffer);
    }

    // A clockwise triangle is stored as given.
    TQuadBuffer buffer;
    // Three points are handled unlike the clockwise four- and five-point rings above, which add
    // nothing: the direction is kept and the area comes out negative.
    buffer.AddPolygon(clockwiseTriangle, One);
    ASSERT_EQ(buffer.m_QuadCount, 1);
    EXPECT_FLOAT_EQ(buffer.m_Area, -0.5f);
    const Quad stored = QuadsOf(buffer).front();
    // A triangle fills a quad by repeating its first corner: corner 3 is compared with point 3 % 3
    // = 0.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(stored[c], clockwiseTriangle[c % 3]) << "corner " << c;
}

// The cut must run from (1, 1) to (0, 0), giving two triangles of area 2. The other diagonal, from
// (4, 0) to (0, 4), lies outside the outline. Both triangles start at the reflex corner.
TEST(TQuadBufferTest, ConcaveOutlineIsSplitAtItsReflexCorner)
{
    TQuadBuffer buffer;
    buffer.AddArbitraryQuad({{0, 0}, {4, 0}, {1, 1}, {0, 4}}, One);
    ASSERT_EQ(buffer.m_QuadCount, 2);
    for (const Quad &triangle : QuadsOf(buffer)) {
        EXPECT_TRUE(IsTriangle(triangle));
        EXPECT_EQ(triangle[0], TWorldPoint(1, 1));
    }
}

TEST(TQuadBufferTest, NoQuadLiesInsideAHole)
{
    // The holes stay apart: the round one reaches x = 20 and the square one starts at x = 30, with
    // its far corners about 40.3 from the centre, inside the outer ring.
    const std::vector<Ring> set = {Circle(40, 50), Reversed(Circle(24, 20)),
                                   Reversed(Square(30, -5, 40, 5))};
    TQuadBuffer buffer;
    buffer.Triangulate(set, One);
    ASSERT_GT(buffer.m_QuadCount, 0);
    EXPECT_NEAR(buffer.m_Area, WPVectorHelpers::PolygonSetArea(set), 1e-3);
    // A matching total area could still hide one spot covered twice and another left open, so each
    // quad's centroid is tested against the rings as well.
    for (const Quad &quad : QuadsOf(buffer))
        EXPECT_TRUE(WPVectorHelpers::IsPointInPolygonSet(Centroid(quad), set));
    ExpectValidShapes(buffer);
}

TEST(TQuadBufferTest, PointsCloserThanTenMicrometresAreMerged)
{
    TQuadBuffer buffer;
    buffer.AddPolygon({{0, 0}, {2, 0}, {2, 0.000001f}, {2, 2}, {0, 2}}, One);
    EXPECT_EQ(buffer.m_QuadCount, 1) << "the square itself, without a sliver at the doubled corner";
    // The doubled points differ as floats, so DistinctCorners would report five if both had
    // survived.
    EXPECT_EQ(DistinctCorners(buffer).size(), 4u);
    EXPECT_NEAR(buffer.m_Area, 4.0, 1e-5);
}

TEST(TQuadBufferTest, RefinementAddsAtMostAHundredPoints)
{
    // A long thin strip needs hundreds of points along its sides before no angle is below
    // one degree.
    const Ring strip = {{0, 0}, {5000, 0}, {10000, 0}, {10000, 1}, {0, 1}};
    TQuadBuffer buffer;
    buffer.AddPolygon(strip, One);
    const std::size_t corners = DistinctCorners(buffer).size();
    EXPECT_EQ(corners, strip.size() + 100) << "the cap, not the angle, ends the refinement";
    EXPECT_NEAR(buffer.m_Area, 10000.0, 0.05) << "a float sum of many quads";
    ExpectValidShapes(buffer);
}

TEST(TQuadBufferTest, SameInputGivesTheSameQuads)
{
    const std::vector<Ring> set = {Circle(30, 10), Reversed(Circle(7, 4))};
    TQuadBuffer first;
    TQuadBuffer second;
    first.Triangulate(set, One);
    second.Triangulate(set, One);
    // This has to stop the test on a mismatch, because std::equal below takes its length from the
    // first buffer and would read past the end of a shorter second one.
    ASSERT_EQ(first.m_QuadCount, second.m_QuadCount);
    EXPECT_TRUE(std::equal(first.m_X.begin(), first.m_X.end(), second.m_X.begin()));
    EXPECT_TRUE(std::equal(first.m_Y.begin(), first.m_Y.end(), second.m_Y.begin()));
}

TEST(TQuadBufferTest, BuffersOnSeveralThreadsTriangulateIndependently)
{
    // The world model, the boundary cache and the map layers triangulate on threads of
    // their own, each into its own buffer.
    const std::vector<Ring> set = {Circle(50, 30), Reversed(Circle(11, 9)), Reversed(Square(15, -2, 20, 2))};
    TQuadBuffer expected;
    expected.Triangulate(set, One);
    ASSERT_GT(expected.m_QuadCount, 0);

    // The threads only count differences, and the main thread checks the total after both joins.
    // The rings and the expected buffer are shared but just read, so they need no lock.
    std::atomic<int> mismatches{0};
    const auto work = [&] {
        for (int round = 0; round < 30; ++round) {
            TQuadBuffer buffer;
            buffer.Triangulate(set, One);
            // The count is compared first, so unequal buffers never reach std::equal, which could
            // run past the end of the expected arrays.
            if (buffer.m_QuadCount != expected.m_QuadCount ||
                !std::equal(buffer.m_X.begin(), buffer.m_X.end(), expected.m_X.begin()) ||
                !std::equal(buffer.m_Y.begin(), buffer.m_Y.end(), expected.m_Y.begin()))
                ++mismatches;
        }
    };
    std::thread first(work);
    std::thread second(work);
    // The main thread works too, so up to three triangulations overlap.
    work();
    first.join();
    second.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(TQuadBufferTest, TriangulatorFailureAddsNothingAndWarns)
{
    TQuadBuffer buffer;
    // The capture must exist before AddPolygon runs, or the warning would be missed.
    TWarningCapture capture;
    buffer.AddPolygon({{0, 0}, {1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}, {1, 1}, {0, 1}}, One);
    EXPECT_EQ(buffer.m_QuadCount, 0);
    EXPECT_EQ(capture.Warnings().size(), 1);
}

TEST(TTriangulatorTest, NeighboursAreOppositeTheirCorners)
{
    std::vector<QPointF> points;
    std::vector<std::pair<int, int>> segments;
    for (const Ring &ring : {Circle(12, 10), Reversed(Circle(5, 3))}) {
        const int first = int(points.size());
        for (std::size_t i = 0; i < ring.size(); ++i) {
            points.emplace_back(ring[i].x, ring[i].y);
            // Indices are offset by the points of earlier rings, and the modulo closes each ring.
            // The inner ring holds points 12 to 16, so its last segment runs from 16 back to 12.
            segments.emplace_back(first + int(i), first + int((i + 1) % ring.size()));
        }
    }
    std::vector<TTriangulator::STriangle> triangles;
    // The seed (0, 0) lies inside the inner ring and marks that area as a hole.
    ASSERT_TRUE(TTriangulator::Triangulate(points, segments, {QPointF(0, 0)}, 1.0, 100, triangles));
    ASSERT_FALSE(triangles.empty());

    int shared = 0;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const TTriangulator::STriangle &triangle = triangles[i];
        const QPointF a = triangle.corners[1] - triangle.corners[0];
        const QPointF b = triangle.corners[2] - triangle.corners[0];
        EXPECT_GT(a.x() * b.y() - a.y() * b.x(), 0.0) << "triangle " << i << " is counter-clockwise";
        // Neighbour k lies across the edge facing corner k, so it shares the other two corners:
        // for k = 2 these are corners 0 and 1. A negative index means there is no triangle across
        // that edge. The link must also run back, with the neighbour listing triangle i.
        for (int k = 0; k < 3; ++k) {
            const int t = triangle.neighbours[k];
            if (t < 0)
                continue;
            ++shared;
            ASSERT_LT(std::size_t(t), triangles.size());
            const auto &other = triangles[t].corners;
            const auto has = [&other](const QPointF &p) { return std::find(other.begin(), other.end(), p) != other.end(); };
            EXPECT_TRUE(has(triangle.corners[(k + 1) % 3]) && has(triangle.corners[(k + 2) % 3]));
            EXPECT_FALSE(has(triangle.corners[k]));
            const auto &back = triangles[t].neighbours;
            EXPECT_NE(std::find(back.begin(), back.end(), int(i)), back.end());
        }
    }
    // Without a single shared edge the checks in the loop would never have run.
    EXPECT_GT(shared, 0);
}

TEST(TTriangulatorTest, BadInputFailsWithAWarningAndNoTriangles)
{
    const std::vector<QPointF> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<std::pair<int, int>> edges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    // Each case spoils one argument: a point, a hole seed or a segment, where index 7 exceeds the
    // square's last index, 3.
    const struct
    {
        const char *what;
        std::vector<QPointF> points;
        std::vector<std::pair<int, int>> segments;
        std::vector<QPointF> holes;
    } cases[] = {
        {"infinite point", {{0, 0}, {1, 0}, {std::numeric_limits<double>::infinity(), 1}, {0, 1}}, edges, {}},
        {"hole seed not a number", square, edges, {QPointF(std::numeric_limits<double>::quiet_NaN(), 0)}},
        {"segment to a missing point", square, {{0, 1}, {1, 7}}, {}},
    };
    for (const auto &c : cases) {
        // The output starts with one triangle, so finding it empty shows that a failed call clears
        // old results instead of leaving them.
        std::vector<TTriangulator::STriangle> triangles(1);
        // A new capture for each case keeps the warnings of earlier cases out of the count.
        TWarningCapture capture;
        EXPECT_FALSE(TTriangulator::Triangulate(c.points, c.segments, c.holes, 1.0, 100, triangles)) << c.what;
        EXPECT_TRUE(triangles.empty()) << c.what;
        EXPECT_EQ(capture.Warnings().size(), 1) << c.what;
    }
}

} // namespace quad_buffer_test
