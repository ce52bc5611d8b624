/*
 * Checks a geographic point type: storing and clearing its values, great-circle distance on a
 * sphere, and conversion to UTM and back. Distances are compared with fractions of the sphere's
 * circumference, UTM results with fixed coordinates and with the free projection function.
 */
#include "TGeographicPoint.h"
#include "UTMProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// In metres. One degree of arc is pi * 12745594 / 360, about 111226 m.
constexpr double Diameter = 12745594.0;

} // namespace

TEST(TGeographicPointTest, ConstructionSetAndClear)
{
    TGeographicPoint point;
    EXPECT_EQ(point.latitude, 0);
    EXPECT_EQ(point.longitude, 0);
    EXPECT_EQ(point.height, 0);

    // Three different values in the order latitude, longitude, height, so swapped arguments would
    // be noticed.
    point.Set(-33.5, 151.2, 40);
    EXPECT_EQ(point.latitude, -33.5);
    EXPECT_EQ(point.longitude, 151.2);
    EXPECT_EQ(point.height, 40);

    point.Clear();
    EXPECT_EQ(point.latitude, 0);
    EXPECT_EQ(point.longitude, 0);
    EXPECT_EQ(point.height, 0);

    const TGeographicPoint built(1, 2, 3);
    EXPECT_EQ(built.latitude, 1);
    EXPECT_EQ(built.longitude, 2);
    EXPECT_EQ(built.height, 3);
}

TEST(TGeographicPointTest, HaversineDistance)
{
    struct TCase
    {
        TGeographicPoint from;
        TGeographicPoint to;
        double metres;
        double tolerance;
    };
    // The 10 m tolerance at 60 degrees is needed because the great circle is slightly shorter than
    // the arc along the parallel. For antipodes, an arcsine of a value above 1 would be NaN, which
    // fails EXPECT_NEAR.
    const TCase cases[] = {
        {{48.1173, 11.5167, 0}, {48.1173, 11.5167, 0}, 0, 0},
        {{0, 0, 0}, {0, 90, 0}, M_PI * Diameter / 4, 1e-6},
        {{0, 0, 0}, {90, 0, 0}, M_PI * Diameter / 4, 1e-6},
        {{10, 20, 0}, {11, 20, 0}, M_PI * Diameter / 360, 1e-6},
        // One degree of longitude at 60 degrees is close to half a degree at the equator.
        {{60, 5, 0}, {60, 6, 0}, M_PI * Diameter / 720, 10},
        // Heights play no part.
        {{0, 0, 0}, {0, 90, 5000}, M_PI * Diameter / 4, 1e-6},
        // Antipodes, where rounding can take the haversine just past 1.
        {{88.2, 10, 0}, {-88.2, -170, 0}, M_PI * Diameter / 2, 1e-3},
        {{0, 0, 0}, {0, 180, 0}, M_PI * Diameter / 2, 1e-3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.latitude << ", " << c.from.longitude << " to "
                                        << c.to.latitude << ", " << c.to.longitude);
        EXPECT_NEAR(c.from.DistanceTo(c.to), c.metres, c.tolerance);
        EXPECT_NEAR(c.to.DistanceTo(c.from), c.metres, c.tolerance);
    }
}

TEST(TGeographicPointTest, UTMOnGRS80)
{
    // Zone 56 follows from (151.2 + 180) / 6 = 55.2, rounded down plus 1. Its central meridian is
    // 153, so the point lies west of it and the easting is below 500000.
    const TGeographicPoint point(-33.5, 151.2, 1234);
    double easting = 0;
    double northing = 0;
    int zone = 0;
    point.ToUTM(easting, northing, zone);
    EXPECT_EQ(zone, 56);
    EXPECT_NEAR(easting, 332795.49, 0.01);
    EXPECT_NEAR(northing, 6291830.86, 0.01);

    double convergence = 0;
    int zoneToo = 0;
    double eastingToo = 0;
    double northingToo = 0;
    GeographicToUTM(point, eastingToo, northingToo, zoneToo, convergence);
    EXPECT_EQ(zoneToo, 56);
    // Compared exactly, so both routes must give identical doubles.
    EXPECT_EQ(eastingToo, easting);
    EXPECT_EQ(northingToo, northing);
    EXPECT_NEAR(convergence, -0.9937, 5e-5);

    // The height of 1234 isn't part of UTM coordinates, so it comes back as 0.
    const TGeographicPoint back = TGeographicPoint::FromUTM(easting, northing, zone);
    EXPECT_NEAR(back.latitude, -33.5, 1e-9);
    EXPECT_NEAR(back.longitude, 151.2, 1e-9);
    EXPECT_EQ(back.height, 0);
}
