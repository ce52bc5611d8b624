#include "BoundaryTestSupport.h"
#include "LocalPlaneConversion.h"
#include "TFieldBoundarySet.h"
#include "WPVectorHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using BoundaryTestSupport::ExpectRingNear;
using BoundaryTestSupport::ExpectSameRing;
using BoundaryTestSupport::Rectangle;
using BoundaryTestSupport::Reversed;
using BoundaryTestSupport::Ring;

const TGeographicPoint Reference(52.0, 5.0, 40.0);

TFieldBoundaryAttributes Attributes(const QString &name, int regionType = RegionTypeWork)
{
    TFieldBoundaryAttributes attributes;
    attributes.m_Category = QStringLiteral("crop");
    attributes.m_Name = name;
    attributes.m_ExclusionHeadland = true;
    attributes.m_RegionType = regionType;
    return attributes;
}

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

    const Ring square = Rectangle(10.0f, -20.0f, 30.0f, 40.0f);
    set.AddBoundaryFromGeographic(ToGeographic(square, Reference), Attributes("as given"));
    set.AddBoundaryFromGeographic(ToGeographic(Reversed(square), Reference), Attributes("reversed"));

    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const TFieldBoundary &boundary = boundaries[i];
        EXPECT_EQ(boundary.m_Id, i);
        EXPECT_NEAR(boundary.m_Area, 1200.0f, 0.05f);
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
    const Ring largerLobe{{10.0f, -5.0f}, {10.0f, 5.0f}, {2.857f, 0.0f}};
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
            ExpectSameRing(boundaries[i].m_LocalRing, test.expected[i], 2e-3f);
            EXPECT_EQ(boundaries[i].m_Name, QString::fromLatin1(test.name));
            EXPECT_TRUE(boundaries[i].m_ExclusionHeadland);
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
    ASSERT_EQ(boundaries.size(), 2u);
    EXPECT_NEAR(boundaries[0].m_Area + boundaries[1].m_Area, 32.0f, 1e-3f);
    EXPECT_EQ(boundaries[1].m_Id, 1);
}

TEST(TFieldBoundarySetTest, ClearKeepsCountingIdsAndTheReference)
{
    TFieldBoundarySet set;
    set.SetReferencePoint(Reference);
    const Ring square = Rectangle(0.0f, 0.0f, 10.0f, 10.0f);
    for (int i = 0; i < 3; ++i)
        set.AddBoundaryFromRing(square, Attributes("before"));
    set.Clear();
    EXPECT_TRUE(set.GetBoundaries().empty());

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
    set.SetReferencePoint(north);
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 2u);
    EXPECT_EQ(boundaries[0].m_Id, 0);
    EXPECT_EQ(boundaries[0].m_Name, QStringLiteral("first"));
    EXPECT_EQ(boundaries[0].m_RegionType, RegionTypeExcluded);
    EXPECT_EQ(boundaries[1].m_Name, QStringLiteral("second"));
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

} // namespace
