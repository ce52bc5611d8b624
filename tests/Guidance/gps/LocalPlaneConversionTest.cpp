/*
 * Checks the conversion between geographic points, in degrees and metres, and a flat plane that
 * touches the earth at a reference point. Expected offsets are computed independently from the
 * ellipsoid's radii of curvature, so the two conversions are not merely tested against each other.
 * The same set of references serves most tests, to cover both hemispheres, the equator and the
 * date line.
 */
#include "LocalPlaneConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace local_plane_conversion_test {

namespace {

constexpr double Degree = M_PI / 180.0;
constexpr double SemiMajorAxis = 6378137.0;
constexpr double EccentricitySquared = 0.0066943799901413;

// Each entry is latitude, longitude, height. The fourth lies about 11 m from both the equator and
// the date line, so a 100 m step north or east crosses one of them.
const TGeographicPoint References[] = {
    {48.1173, 11.5167, 520.0},
    {-33.5, 151.2, 40.0},
    {0.0, 0.0, 0.0},
    {-0.0001, 179.9999, -20.0},
    {64.9, -147.7, 1200.0},
};

// Metres per degree of latitude along the meridian at a place.
double MeridianMetresPerDegree(const TGeographicPoint &place)
{
    const double s = std::sin(place.latitude * Degree);
    const double w = 1.0 - EccentricitySquared * s * s;
    // The meridian's radius of curvature is a(1 - e²) / w^1.5, plus the height. On the equator at
    // height 0 that gives about 110574 m per degree.
    return (SemiMajorAxis * (1.0 - EccentricitySquared) / (w * std::sqrt(w)) + place.height) * Degree;
}

// Metres per degree of longitude along the parallel at a place.
double ParallelMetresPerDegree(const TGeographicPoint &place)
{
    const double s = std::sin(place.latitude * Degree);
    // The radius across the meridian, a / sqrt(w), is shrunk by the cosine to the radius of the
    // parallel; on the equator about 111319 m per degree.
    return (SemiMajorAxis / std::sqrt(1.0 - EccentricitySquared * s * s) + place.height)
           * std::cos(place.latitude * Degree) * Degree;
}

// Difference of two longitudes across the date line.
double LongitudeDifference(double a, double b)
{
    // For example 180.0008 and -179.9992 differ by 360, which becomes 0.
    return std::remainder(a - b, 360.0);
}

} // namespace

TEST(LocalPlaneConversionTest, ReferenceIsTheOrigin)
{
    for (const TGeographicPoint &reference : References) {
        SCOPED_TRACE(testing::Message() << reference.latitude << ", " << reference.longitude);
        const TWorldPoint origin = GeoToLocal(reference, reference);
        EXPECT_NEAR(origin.x, 0.0f, 1e-6);
        EXPECT_NEAR(origin.y, 0.0f, 1e-6);

        const TGeographicPoint back = LocalToGeo(TWorldPoint(0, 0), reference);
        EXPECT_NEAR(back.latitude, reference.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, reference.longitude, 1e-9);
        EXPECT_NEAR(back.height, reference.height, 0.01);
    }
}

TEST(LocalPlaneConversionTest, NorthIsNegativeYAndEastIsPositiveX)
{
    for (const TGeographicPoint &reference : References) {
        SCOPED_TRACE(testing::Message() << reference.latitude << ", " << reference.longitude);
        // Angles that correspond to 100 m on the ground, about 0.0009 degrees of latitude.
        const double dLatitude = 100.0 / MeridianMetresPerDegree(reference);
        const double dLongitude = 100.0 / ParallelMetresPerDegree(reference);

        const TWorldPoint north = GeoToLocal(
            {reference.latitude + dLatitude, reference.longitude, reference.height}, reference);
        EXPECT_NEAR(north.x, 0.0, 0.001);
        EXPECT_NEAR(north.y, -100.0, 0.001);

        // Near the date line this longitude exceeds 180 and is passed on unwrapped, so GeoToLocal
        // has to accept it.
        const TWorldPoint east = GeoToLocal(
            {reference.latitude, reference.longitude + dLongitude, reference.height}, reference);
        EXPECT_NEAR(east.x, 100.0, 0.001);
        // Looser than the other checks because a parallel curves away from the straight east axis:
        // at latitude 64.9 by nearly 2 mm over 100 m.
        EXPECT_NEAR(east.y, 0.0, 0.01);

        const TGeographicPoint up = LocalToGeo(TWorldPoint(0, -100), reference);
        EXPECT_GT(up.latitude, reference.latitude);
        EXPECT_NEAR(up.latitude, reference.latitude + dLatitude, 1e-8);
        EXPECT_NEAR(LongitudeDifference(up.longitude, reference.longitude), 0.0, 1e-9);

        const TGeographicPoint right = LocalToGeo(TWorldPoint(100, 0), reference);
        EXPECT_NEAR(LongitudeDifference(right.longitude, reference.longitude), dLongitude, 1e-8);
    }
}

TEST(LocalPlaneConversionTest, TangentPlaneRisesWithDistance)
{
    const TGeographicPoint reference(48.1173, 11.5167, 520.0);
    struct TCase
    {
        TWorldPoint point;
        double rise;
    };
    // The plane leaves the curved surface by about d² / 2R: 1000² / (2 * 6378137) = 0.078 m, and
    // four times that at twice the distance. The diagonal point is also 1000 m out, so direction
    // must not matter.
    const TCase cases[] = {
        {{1000, 0}, 0.078},
        {{0, -1000}, 0.078},
        {{-707.1068f, 707.1068f}, 0.078},
        {{2000, 0}, 0.314},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_NEAR(LocalToGeo(c.point, reference).height - reference.height, c.rise, 0.002);
    }
}

TEST(LocalPlaneConversionTest, PlaneRoundTrip)
{
    const TWorldPoint points[] = {{0.5f, -0.25f}, {100, -100}, {-2500.75f, 1800.5f},
                                  {15000, 12000}, {-20000, -20000}};
    for (const TGeographicPoint &reference : References) {
        for (const TWorldPoint &point : points) {
            SCOPED_TRACE(testing::Message() << reference.latitude << ", " << reference.longitude
                                            << ": " << point.x << ", " << point.y);
            // The height found by LocalToGeo goes back in with the point. For the farthest point,
            // some 28 km out, it is about 63 m above the reference height.
            const TWorldPoint back = GeoToLocal(LocalToGeo(point, reference), reference);
            EXPECT_NEAR(back.x, point.x, 0.005);
            EXPECT_NEAR(back.y, point.y, 0.005);
        }
    }
}

TEST(LocalPlaneConversionTest, PointHeightMovesItOnlyAlongTheVertical)
{
    // A point straight above the reference stays at the origin of the plane.
    const TGeographicPoint reference(-33.5, 151.2, 40.0);
    // Same latitude and longitude as the reference but 1000 m higher.
    const TWorldPoint above = GeoToLocal({-33.5, 151.2, 1040.0}, reference);
    EXPECT_NEAR(above.x, 0.0, 1e-6);
    EXPECT_NEAR(above.y, 0.0, 1e-6);
}

} // namespace local_plane_conversion_test
