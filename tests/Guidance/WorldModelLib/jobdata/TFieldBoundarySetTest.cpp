/*
 * Exercises the set of field boundaries, from the rings that go in to the work region that comes
 * out. Rings enter as geographic points, as local rings that are cleaned first, or through
 * AddBoundary, which the tests use to place exact local rings without geographic points. Stored
 * boundaries carry ids counted from 0, and their local rings are laid out in metres against the
 * set's reference point. The last tests share a fixture of a field with a pond and a wet corner,
 * on which point tests, headland offsets and the search for duplicates are tried.
 */
#include "BoundaryTestSupport.h"
#include "LocalPlaneConversion.h"
#include "TFieldBoundarySet.h"
#include "WPVectorHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace field_boundary_set_test {

namespace {

using BoundaryTestSupport::ExpectRingNear;
using BoundaryTestSupport::ExpectSameRing;
using BoundaryTestSupport::Rectangle;
using BoundaryTestSupport::Reversed;
using BoundaryTestSupport::Ring;

// The helpers convert with this point and the tests hand the same one to the set. With two
// different points a ring sent through geographic coordinates would come back shifted.
const TGeographicPoint Reference(52.0, 5.0, 40.0);

// Gives attributes that differ from the empty ones: the category is "crop" and the headland flag
// is set. Tests count on both, for instance to see that the flag survives cleaning or is cleared
// by new attributes.
TFieldBoundaryAttributes Attributes(const QString &name, int regionType = RegionTypeWork)
{
    TFieldBoundaryAttributes attributes;
    attributes.m_Category = QStringLiteral("crop");
    attributes.m_Name = name;
    attributes.m_ExclusionHeadland = true;
    attributes.m_RegionType = regionType;
    return attributes;
}

// Keeps the order of the points, so a ring given clockwise is still clockwise when the set
// receives it.
std::vector<TGeographicPoint> ToGeographic(const Ring &ring, const TGeographicPoint &reference)
{
    std::vector<TGeographicPoint> points;
    for (const TWorldPoint &point : ring)
        points.push_back(LocalToGeo(point, reference));
    return points;
}



TEST(TFieldBoundarySetTest, GeographicRingsAreStoredCounterClockwise)
{
    TFieldBoundarySet set;
    set.SetReferencePoint(Reference);
    EXPECT_TRUE(set.GetBoundaries().empty());

    // The arguments are x, y, width and height: the area is 30 x 40 = 1200 and the upper y bound
    // is -20 + 40 = 20, as expected below.
    const Ring square = Rectangle(10.0f, -20.0f, 30.0f, 40.0f);
    set.AddBoundaryFromGeographic(ToGeographic(square, Reference), Attributes("as given"));
    set.AddBoundaryFromGeographic(ToGeographic(Reversed(square), Reference), Attributes("reversed"));

    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const TFieldBoundary &boundary = boundaries[i];
        EXPECT_EQ(boundary.m_Id, i);
        EXPECT_NEAR(boundary.m_Area, 1200.0f, 0.05f);
        // The polygon area is signed, positive for counter-clockwise rings, so this catches a
        // wrong direction that the stored area above need not show.
        EXPECT_GT(WPVectorHelpers::PolygonArea(boundary.m_LocalRing), 0.0);
        // The geographic points were turned with the ring: still point for point.
        for (size_t k = 0; k < boundary.m_LocalRing.size(); ++k) {
            const TWorldPoint back = GeoToLocal(boundary.m_GeographicPoints[k], Reference);
            EXPECT_NEAR(back.x, boundary.m_LocalRing[k].x, 1e-3f);
            EXPECT_NEAR(back.y, boundary.m_LocalRing[k].y, 1e-3f);
        }
        EXPECT_NEAR(boundary.m_Bounds.X(), 10.0f, 1e-3f);
        EXPECT_NEAR(boundary.m_Bounds.MaxY(), 20.0f, 1e-3f);
    }
    EXPECT_EQ(boundaries[1].m_Name, QStringLiteral("reversed"));
    // The clockwise copy was reversed in place, back to the square's own order.
    ExpectRingNear(boundaries[0].m_LocalRing, square, 1e-3f);
    ExpectRingNear(boundaries[1].m_LocalRing, square, 1e-3f);
}

TEST(TFieldBoundarySetTest, RingsAreCleanedIntoUsableParts)
{
    const Ring square = Rectangle(0.0f, 0.0f, 10.0f, 10.0f);
    // A corner 5 cm off the straight edge is simplified away.
    const Ring bumped{{0.0f, 0.0f}, {5.0f, 0.05f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}};
    // Diagonals crossing at (20/7, 0): a clockwise lobe of 5.7 m² and a counter-clockwise
    // one of 35.7 m².
    const Ring figureEight{{0.0f, -2.0f}, {0.0f, 2.0f}, {10.0f, -5.0f}, {10.0f, 5.0f}};
    // Reversing the figure eight swaps the directions of its two lobes, yet both rows of the table
    // expect this one. The lobe that is kept is therefore chosen by its size and not by the
    // direction it was drawn in.
    const Ring largerLobe{{10.0f, -5.0f}, {10.0f, 5.0f}, {2.857f, 0.0f}};
    // expected lists the rings left after cleaning and is empty when nothing may be stored. The
    // square of 0.7 m is dropped and the one of 0.8 m stays, so the least area kept lies between
    // 0.49 and 0.64 m².
    const struct
    {
        const char *name;
        Ring ring;
        std::vector<Ring> expected;
    } cases[] = {
        {"counter-clockwise", square, {square}},
        {"clockwise", Reversed(square), {square}},
        {"off-line corner", bumped, {square}},
        {"figure eight", figureEight, {largerLobe}},
        {"figure eight reversed", Reversed(figureEight), {largerLobe}},
        {"0.49 m2", Rectangle(0.0f, 0.0f, 0.7f, 0.7f), {}},
        {"0.64 m2", Rectangle(0.0f, 0.0f, 0.8f, 0.8f), {Rectangle(0.0f, 0.0f, 0.8f, 0.8f)}},
        {"two points", {{0.0f, 0.0f}, {5.0f, 5.0f}}, {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        TFieldBoundarySet set;
        set.SetReferencePoint(Reference);
        set.AddBoundaryFromRing(test.ring, Attributes(test.name));
        const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
        ASSERT_EQ(boundaries.size(), test.expected.size());
        for (size_t i = 0; i < boundaries.size(); ++i) {
            // The tolerance of 2 mm also takes in the expected lobe's corner, where 20/7 is
            // rounded to 2.857.
            ExpectSameRing(boundaries[i].m_LocalRing, test.expected[i], 2e-3f);
            EXPECT_EQ(boundaries[i].m_Name, QString::fromLatin1(test.name));
            EXPECT_TRUE(boundaries[i].m_ExclusionHeadland);
            // The geographic points have to belong to the cleaned ring and not to the input: the
            // ring with the off-line corner goes in with five points, and both lists must come out
            // with four.
            ASSERT_EQ(boundaries[i].m_GeographicPoints.size(), boundaries[i].m_LocalRing.size());
            const TWorldPoint first = GeoToLocal(boundaries[i].m_GeographicPoints[0], Reference);
            EXPECT_NEAR(first.x, boundaries[i].m_LocalRing[0].x, 1e-3f);
            EXPECT_NEAR(first.y, boundaries[i].m_LocalRing[0].y, 1e-3f);
        }
    }
}

TEST(TFieldBoundarySetTest, SelfTouchingRingSplitsIntoTwoBoundaries)
{
    // Two squares meeting in one corner, traced as one ring.
    const Ring bowTie{{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {8.0f, 4.0f}, {8.0f, 8.0f}, {4.0f, 8.0f},
                      {4.0f, 4.0f}, {0.0f, 4.0f}};
    TFieldBoundarySet set;
    set.AddBoundaryFromRing(bowTie, Attributes("bow tie"));
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    // One call can store several boundaries, each with an id of its own. The two squares have 16
    // m² each, which gives the sum of 32 below, and the second one gets id 1.
    ASSERT_EQ(boundaries.size(), 2u);
    EXPECT_NEAR(boundaries[0].m_Area + boundaries[1].m_Area, 32.0f, 1e-3f);
    EXPECT_EQ(boundaries[1].m_Id, 1);
}

// The three squares take the ids 0, 1 and 2, and the first one after the clear gets 3. An id is
// not given out again, so one remembered from before the clear cannot point to a newer boundary.
TEST(TFieldBoundarySetTest, ClearKeepsCountingIdsAndTheReference)
{
    TFieldBoundarySet set;
    set.SetReferencePoint(Reference);
    const Ring square = Rectangle(0.0f, 0.0f, 10.0f, 10.0f);
    for (int i = 0; i < 3; ++i)
        set.AddBoundaryFromRing(square, Attributes("before"));
    set.Clear();
    EXPECT_TRUE(set.GetBoundaries().empty());

    // The reference is not set again after the clear; the geographic points land on the square
    // only if the set still holds the old one.
    set.AddBoundaryFromGeographic(ToGeographic(square, Reference), Attributes("after"));
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 1u);
    EXPECT_EQ(boundaries[0].m_Id, 3);
    ExpectRingNear(boundaries[0].m_LocalRing, square, 1e-3f);
}

TEST(TFieldBoundarySetTest, NewReferenceMovesTheRingsOnly)
{
    TFieldBoundarySet set;
    set.SetReferencePoint(Reference);
    const Ring square = Rectangle(0.0f, 0.0f, 10.0f, 10.0f);
    set.AddBoundaryFromRing(square, Attributes("first", RegionTypeExcluded));
    set.AddBoundaryFromRing(Rectangle(50.0f, 0.0f, 5.0f, 5.0f), Attributes("second"));

    // 100 m north of the old reference: every point now lies 100 m further south.
    const TGeographicPoint north = LocalToGeo(TWorldPoint(0.0f, -100.0f), Reference);
    // Changing the reference of a filled set places its rings and bounds anew, while ids, names
    // and region types stay. The new reference lies at y = -100 in the old coordinates, so a
    // corner at y = 0 now has y = 0 - (-100) = 100.
    set.SetReferencePoint(north);
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 2u);
    EXPECT_EQ(boundaries[0].m_Id, 0);
    EXPECT_EQ(boundaries[0].m_Name, QStringLiteral("first"));
    EXPECT_EQ(boundaries[0].m_RegionType, RegionTypeExcluded);
    EXPECT_EQ(boundaries[1].m_Name, QStringLiteral("second"));
    // Takes the expected shift of 100 m off again, so that the moved ring can be compared with the
    // original square.
    Ring moved;
    for (const TWorldPoint &point : boundaries[0].m_LocalRing)
        moved.push_back(point - TWorldPoint(0.0f, 100.0f));
    ExpectSameRing(moved, square);
    EXPECT_NEAR(boundaries[0].m_Area, 100.0f, 0.05f);
    EXPECT_NEAR(boundaries[0].m_Bounds.Y(), 100.0f, 0.01f);
    EXPECT_NEAR(boundaries[1].m_Bounds.X(), 50.0f, 0.01f);

    // Later rings are placed against the new reference.
    set.AddBoundaryFromRing(square, Attributes("third"));
    ExpectSameRing(set.GetBoundaries()[2].m_LocalRing, square, 1e-3f);
}

TEST(TFieldBoundarySetTest, AnEmptySetHoldsNothing)
{
    const TFieldBoundarySet set;
    const TWorldPoint point(1.0f, 2.0f);
    EXPECT_EQ(set.GetBoundaryCount(), 0);
    EXPECT_FALSE(set.IsPointInAnyBoundary(point));
    EXPECT_FALSE(set.IsPointInsideRegion(point, {}, {}));
    // Without an edge to measure, the answer is the largest finite float. A caller looking for the
    // smallest distance then needs no special case for an empty set.
    EXPECT_EQ(set.DistanceToNearestEdge(point), 3.4028235e38f);
    EXPECT_TRUE(set.ComputeRegion({}, {}, 5.0f, false, false).empty());
    EXPECT_TRUE(set.GetCategories().isEmpty());
    EXPECT_TRUE(set.GetLocalRings().empty());
    EXPECT_FALSE(set.IsDuplicateBoundary(Rectangle(0.0f, 0.0f, 10.0f, 10.0f), 0.1f));
}

TEST(TFieldBoundarySetTest, BoundariesAreFoundByTheirIds)
{
    TFieldBoundarySet set;
    // The rectangles stand at x = 0, 20 and 40 and are 1, 2 and 3 m high, so place and area tell
    // them apart: id 2 has 10 x 3 = 30 m².
    for (int i = 0; i < 3; ++i)
        set.AddBoundaryFromRing(Rectangle(20.0f * i, 0.0f, 10.0f, 1.0f + i), Attributes(QString::number(i)));
    EXPECT_EQ(set.GetBoundaryIds(), (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(set.GetBoundaryArea(2), 30.0f, 1e-3f);

    // Unknown ids change nothing and answer the empty values.
    EXPECT_FALSE(set.RemoveBoundary(7));
    EXPECT_FALSE(set.SetBoundaryAttributes(7, Attributes("unknown")));
    EXPECT_EQ(set.GetBoundaryCount(), 3);
    // Reading an unknown id gives attributes that look like those of an unnamed boundary. Only the
    // setter and the removal report it, by returning false.
    const TFieldBoundaryAttributes none = set.GetBoundaryAttributes(7);
    EXPECT_TRUE(none.m_Category.isEmpty());
    EXPECT_TRUE(none.m_Name.isEmpty());
    EXPECT_FALSE(none.m_ExclusionHeadland);
    EXPECT_EQ(none.m_RegionType, 0);
    EXPECT_EQ(set.GetBoundaryArea(7), 0.0f);

    // The headland flag is left at its default. The boundary was stored with the flag set, so
    // reading back false shows that new attributes replace the old ones as a whole and are not
    // merged into them.
    TFieldBoundaryAttributes pond;
    pond.m_Category = QStringLiteral("water");
    pond.m_Name = QStringLiteral("pond");
    pond.m_RegionType = RegionTypeExcluded;
    ASSERT_TRUE(set.SetBoundaryAttributes(1, pond));
    const TFieldBoundaryAttributes read = set.GetBoundaryAttributes(1);
    EXPECT_EQ(read.m_Category, QStringLiteral("water"));
    EXPECT_EQ(read.m_Name, QStringLiteral("pond"));
    EXPECT_FALSE(read.m_ExclusionHeadland);
    EXPECT_EQ(read.m_RegionType, RegionTypeExcluded);

    ASSERT_TRUE(set.RemoveBoundary(0));
    EXPECT_FALSE(set.RemoveBoundary(0));
    EXPECT_EQ(set.GetBoundaryIds(), (std::vector<int>{1, 2}));
    // Ids do not move up after a removal, but positions in the returned lists do: entry 0 now
    // belongs to id 1, the rectangle at x = 20.
    const std::vector<Ring> rings = set.GetLocalRings();
    ASSERT_EQ(rings.size(), 2u);
    ExpectSameRing(rings[0], Rectangle(20.0f, 0.0f, 10.0f, 2.0f));
    QStringList categories = set.GetCategories();
    // Sorted first, so that the comparison does not depend on the order in which the set returns
    // the categories.
    categories.sort();
    EXPECT_EQ(categories, (QStringList{QStringLiteral("crop"), QStringLiteral("water")}));
}

TEST(TFieldBoundarySetTest, DistanceToTheNearestEdgeIncludesTheClosingEdge)
{
    TFieldBoundarySet set;
    // The list of geographic points may stay empty here, because distances and point tests work on
    // the local ring.
    set.AddBoundary({}, Rectangle(0.0f, 0.0f, 100.0f, 100.0f), Attributes("field"));
    // The bottom edge is 40 m away and the others 50 m or 60 m. The next point lies outside, and
    // its distance is positive as well, so the sign does not tell inside from outside.
    EXPECT_NEAR(set.DistanceToNearestEdge(TWorldPoint(50.0f, 40.0f)), 40.0f, 1e-4f);
    EXPECT_NEAR(set.DistanceToNearestEdge(TWorldPoint(50.0f, -3.0f)), 3.0f, 1e-4f);
    // Only the edge from the last point back to the first passes near x = -2.
    EXPECT_NEAR(set.DistanceToNearestEdge(TWorldPoint(-2.0f, 50.0f)), 2.0f, 1e-4f);
    EXPECT_TRUE(set.IsPointInAnyBoundary(TWorldPoint(50.0f, 40.0f)));
    EXPECT_FALSE(set.IsPointInAnyBoundary(TWorldPoint(-2.0f, 50.0f)));

    // A ring of one point is its distance to that point.
    set.AddBoundary({TGeographicPoint()}, {TWorldPoint(-10.0f, 50.0f)}, Attributes("marker"));
    // The marker is 1.5 m away and the field's nearest edge 10 m, so the answer can only come from
    // the single point.
    EXPECT_NEAR(set.DistanceToNearestEdge(TWorldPoint(-10.0f, 51.5f)), 1.5f, 1e-4f);
}

// A square field of 100 m with a pond of 20 m in its middle and a wet corner.
class TFieldRegionTest : public ::testing::Test
{
protected:
    // The order of the calls fixes the ids: 0 for the field, 1 for the pond, 2 for the wet corner.
    // Tests change the pond through id 1 and expect 0 as the owner of the region's rings, so a new
    // boundary belongs at the end.
    void SetUp() override
    {
        m_Set.AddBoundary({}, Rectangle(0.0f, 0.0f, 100.0f, 100.0f), Attributes("field", RegionTypeWork));
        m_Set.AddBoundary({}, Rectangle(40.0f, 40.0f, 20.0f, 20.0f), Pond(true));
        m_Wet = Attributes("wet corner", RegionTypeCategorized);
        m_Wet.m_Category = QStringLiteral("wet");
        m_Set.AddBoundary({}, Rectangle(5.0f, 5.0f, 10.0f, 10.0f), m_Wet);
    }

    static TFieldBoundaryAttributes Pond(bool headland)
    {
        TFieldBoundaryAttributes pond = Attributes("pond", RegionTypeExcluded);
        pond.m_ExclusionHeadland = headland;
        return pond;
    }

    // Holes run clockwise and count as negative, so the sum is the net area: the field with the
    // pond cut out as it is has 10000 - 400 = 9600 m².
    static float Area(const std::vector<Ring> &region) { return WPVectorHelpers::PolygonSetArea(region); }

    TFieldBoundarySet m_Set;
    TFieldBoundaryAttributes m_Wet;
    // Passed for both category sets, it leaves the wet corner without effect: the corner neither
    // adds work area nor takes any away.
    const QSet<QString> m_NoCategories;
};

TEST_F(TFieldRegionTest, PointsAreTestedAgainstIncludedAndExcludedBoundaries)
{
    const QSet<QString> wet{QStringLiteral("wet")};
    const TWorldPoint inWetCorner(10.0f, 10.0f);
    // The wet corner lies inside the field, so without categories the field alone decides and the
    // point is worked. Excluding the category cuts the corner out, unless the work set names it
    // too; then work wins.
    const struct
    {
        const char *name;
        TWorldPoint point;
        QSet<QString> work;
        QSet<QString> excluded;
        bool inside;
    } cases[] = {
        {"field", {80.0f, 80.0f}, {}, {}, true},
        {"pond", {50.0f, 50.0f}, {}, {}, false},
        {"outside", {150.0f, 50.0f}, {}, {}, false},
        {"wet corner, no categories", inWetCorner, {}, {}, true},
        {"wet corner excluded", inWetCorner, {}, wet, false},
        {"wet corner in both sets is worked", inWetCorner, wet, wet, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Set.IsPointInsideRegion(c.point, c.work, c.excluded), c.inside);
    }

    // Only a categorised boundary with a work category counts as work area on its own.
    TFieldBoundarySet alone;
    // Without a field around it the corner decides alone. The call with empty sets, which gave
    // true above because of the field, now has to give false.
    alone.AddBoundary({}, Rectangle(5.0f, 5.0f, 10.0f, 10.0f), m_Wet);
    EXPECT_TRUE(alone.IsPointInsideRegion(inWetCorner, wet, {}));
    EXPECT_FALSE(alone.IsPointInsideRegion(inWetCorner, {}, {}));
    // The types 7 and -1 are treated like the disabled one: the boundary adds no work area,
    // although its category is in the work set.
    for (const int type : {int(RegionTypeDisabled), 7, -1}) {
        SCOPED_TRACE(type);
        TFieldBoundaryAttributes attributes = m_Wet;
        attributes.m_RegionType = type;
        ASSERT_TRUE(alone.SetBoundaryAttributes(0, attributes));
        EXPECT_FALSE(alone.IsPointInsideRegion(inWetCorner, wet, {}));
    }
    TFieldBoundaryAttributes uncategorised = m_Wet;
    uncategorised.m_Category.clear();
    ASSERT_TRUE(alone.SetBoundaryAttributes(0, uncategorised));
    // The work set holds one empty name here. A boundary without a category must not match it.
    EXPECT_FALSE(alone.IsPointInsideRegion(inWetCorner, {QString()}, {}));
}

TEST_F(TFieldRegionTest, TheHeadlandRunsRoundFlaggedExclusionsOnly)
{
    // The pond cut out before the 5 m headland grows by it, corners rounded:
    // 30 x 30 m less the four corners outside a quarter circle of 5 m.
    const float roundedPond = 400.0f + 4.0f * 20.0f * 5.0f + float(M_PI) * 25.0f;
    // The field loses 5 m on each side, 100 - 2 x 5 = 90, and its corners stay sharp because it
    // shrinks.
    const float headland = 90.0f * 90.0f;
    // An exclusion with the headland flag is cut out before the offset and so grows by 5 m. A
    // plain one is cut out afterwards at its own 400 m², unless subtractAll moves it to the front
    // as well. ignorePlain leaves plain ones out altogether and wins over subtractAll, as the last
    // row shows.
    const struct
    {
        const char *name;
        bool pondHeadland;
        bool subtractAll;
        bool ignorePlain;
        float area;
    } cases[] = {
        {"flagged", true, false, false, headland - roundedPond},
        {"flagged, plain ones ignored", true, false, true, headland - roundedPond},
        {"plain", false, false, false, headland - 400.0f},
        {"plain, all before the offset", false, true, false, headland - roundedPond},
        {"plain, ignored", false, true, true, headland},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Set.SetBoundaryAttributes(1, Pond(c.pondHeadland)));
        std::vector<int> owners;
        const std::vector<Ring> region = m_Set.ComputeRegion(m_NoCategories, m_NoCategories, 5.0f, c.subtractAll,
                                                             c.ignorePlain, &owners);
        // Arc points simplified to 10 cm take a little of the rounded corners away.
        EXPECT_NEAR(Area(region), c.area, 6.0f);
        // One ring is left when the pond is ignored, otherwise the outer ring and the hole. Each
        // ring has one entry in owners, and the hole counts as the field's own, because the field
        // is what it was cut from.
        ASSERT_EQ(region.size(), c.ignorePlain && !c.pondHeadland ? 1u : 2u);
        EXPECT_EQ(owners, std::vector<int>(region.size(), 0));
        // The first ring is the outer one. The smallest of a point's distances to the four sides
        // has to be the offset, less a millimetre for rounding.
        for (const TWorldPoint &point : region[0]) {
            EXPECT_GE(std::min({point.x, point.y, 100.0f - point.x, 100.0f - point.y}), 5.0f - 1e-3f);
        }
    }
}

TEST_F(TFieldRegionTest, WithoutAnOffsetTheRingsAreCutAsTheyAre)
{
    // A corner 5 cm off the edge would go at the simplification after an offset.
    TFieldBoundarySet set;
    const Ring bumped{{0.0f, 0.0f}, {50.0f, 0.05f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}};
    set.AddBoundary({}, bumped, Attributes("field"));
    set.AddBoundary({}, Rectangle(40.0f, 40.0f, 20.0f, 20.0f), Pond(false));
    // Zero, a negative offset and NaN all mean no offset. Comparisons with NaN are false, so a
    // test for an offset above zero puts all three on the same path.
    for (const float offset : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(offset);
        const std::vector<Ring> region = set.ComputeRegion(m_NoCategories, m_NoCategories, offset, false, false);
        ASSERT_EQ(region.size(), 2u);
        ExpectSameRing(region[0], bumped, 2e-3f);
        // The hole comes after the outer ring and runs the other way round.
        ExpectSameRing(region[1], Reversed(Rectangle(40.0f, 40.0f, 20.0f, 20.0f)), 2e-3f);
    }
}

TEST_F(TFieldRegionTest, DuplicatesCoverTheRingWithAboutTheSameArea)
{
    // Both conditions are needed. The field moved by half has the right area but covers only half
    // the ground, and the strip of 60 m lies wholly inside the field but has 6000 instead of 10000
    // m². The ring of 97 m differs by 3 percent and passes. Direction counts as well: a clockwise
    // copy is not recognised, so a caller has to pass counter-clockwise rings.
    const struct
    {
        const char *name;
        Ring ring;
        bool duplicate;
    } cases[] = {
        {"the pond again", Rectangle(40.0f, 40.0f, 20.0f, 20.0f), true},
        {"the pond, clockwise", Reversed(Rectangle(40.0f, 40.0f, 20.0f, 20.0f)), false},
        {"slightly smaller field", Rectangle(2.0f, 0.0f, 97.0f, 100.0f), true},
        {"field moved half out", Rectangle(50.0f, 0.0f, 100.0f, 100.0f), false},
        {"far away", Rectangle(500.0f, 500.0f, 20.0f, 20.0f), false},
        {"area too different", Rectangle(0.0f, 0.0f, 60.0f, 100.0f), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Set.IsDuplicateBoundary(c.ring, 0.1f), c.duplicate);
    }
}

} // namespace

} // namespace field_boundary_set_test
