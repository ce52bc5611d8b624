#include "LocalPlaneConversion.h"
#include "TCellGeoConverter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cell_geo_converter_test {

namespace {

constexpr double Degree = M_PI / 180.0;
constexpr double EarthRadius = 6371000.0;

const TGeographicPoint Reference(52.1, -1.7, 95.0);

// Ground distance in metres between two nearby positions.
double GroundError(const TGeographicPoint &a, const TGeographicPoint &b)
{
    const double north = (a.latitude - b.latitude) * Degree * EarthRadius;
    const double east = (a.longitude - b.longitude) * Degree * EarthRadius * std::cos(a.latitude * Degree);
    return std::hypot(north, east);
}

// A walk that stays in cells, crosses their edges both ways, lands on edges and corners
// and comes back to cells it left.
const TWorldPoint Walk[] = {
    {10, 10},     {20, 30},     {99.99f, 50},  {100, 50},     {100, 0},     {150, -0.01f},
    {150, -100},  {-0.01f, -100}, {-50, -150}, {20, 30},      {1234.5f, -987.25f},
    {1299, -901}, {-15000, 18000}, {19999.9f, -19999.9f}, {25, 35},
};

} // namespace

TEST(TCellGeoConverterTest, CornersAreExactAndCellsInterpolateClosely)
{
    TCellGeoConverter converter(Reference);
    for (const TWorldPoint &point : Walk) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        const TGeographicPoint exact = LocalToGeo(point, Reference);
        const TGeographicPoint fast = converter.ToGeographic(point);
        EXPECT_EQ(fast.height, 0.0);
        EXPECT_LT(GroundError(fast, exact), 0.001);
    }

    for (const TWorldPoint &corner : {TWorldPoint(100, 0), TWorldPoint(-15000, 18000),
                                      TWorldPoint(200, -100)}) {
        SCOPED_TRACE(testing::Message() << corner.x << ", " << corner.y);
        const TGeographicPoint exact = LocalToGeo(corner, Reference);
        const TGeographicPoint fast = converter.ToGeographic(corner);
        EXPECT_NEAR(fast.latitude, exact.latitude, 1e-12);
        EXPECT_NEAR(fast.longitude, exact.longitude, 1e-12);
    }
}

TEST(TCellGeoConverterTest, ReusingACellGivesWhatAFreshConverterGives)
{
    // One converter follows the whole walk, reusing each cell's transform while it can;
    // each fresh converter builds the transform for its single point.
    TCellGeoConverter walker(Reference);
    for (const TWorldPoint &point : Walk) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        TCellGeoConverter fresh(Reference);
        const TGeographicPoint expected = fresh.ToGeographic(point);
        const TGeographicPoint walked = walker.ToGeographic(point);
        EXPECT_EQ(walked.latitude, expected.latitude);
        EXPECT_EQ(walked.longitude, expected.longitude);
    }
}

TEST(TCellGeoConverterTest, FirstPointBuildsTheTransform)
{
    // The origin and a point of cell (0, 0): without a transform of its own the converter
    // would hand back the plane coordinates themselves.
    TCellGeoConverter converter(Reference);
    const TGeographicPoint origin = converter.ToGeographic(TWorldPoint(0, 0));
    EXPECT_NEAR(origin.latitude, Reference.latitude, 1e-9);
    EXPECT_NEAR(origin.longitude, Reference.longitude, 1e-9);

    TCellGeoConverter other(Reference);
    const TGeographicPoint inside = other.ToGeographic(TWorldPoint(40, 60));
    EXPECT_LT(GroundError(inside, LocalToGeo(TWorldPoint(40, 60), Reference)), 0.001);
}

} // namespace cell_geo_converter_test
