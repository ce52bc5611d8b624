/*
 * Checks the projection from latitude and longitude to UTM and back: first the two rectifying
 * helpers, then known grid positions, the choice of zone, and round trips. Project lets the code
 * choose the zone, while ProjectInZone imposes one, and comparing their results shows what the
 * zone alone changes. The inverse must be given the zone and datum that the forward step used.
 * Angles are in degrees and grid values in metres, and the northing includes 10,000,000 m in both
 * hemispheres.
 */
#include "UTMProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int GRS80Datum = 0;
constexpr int AustralianDatum = 1;

struct TUTM
{
    double easting = 0;
    double northing = 0;
    double scaleFactor = 0;
    double convergence = 0;
    int zone = 0;
};

TUTM Project(double latitude, double longitude, int datum = GRS80Datum)
{
    TUTM utm;
    LatLonToUTM(latitude, longitude, utm.easting, utm.northing, utm.scaleFactor,
                utm.convergence, utm.zone, datum);
    return utm;
}

TUTM ProjectInZone(double latitude, double longitude, int zone)
{
    TUTM utm;
    // The zone is an input here, unlike in Project, where it is a result, so it must be set before
    // the call.
    utm.zone = zone;
    LatLonToUTMInZone(latitude, longitude, utm.easting, utm.northing, utm.scaleFactor,
                      utm.convergence, utm.zone);
    return utm;
}

} // namespace

TEST(UTMProjectionTest, RectifyingRadiusOfBothEllipsoids)
{
    EXPECT_NEAR(RectifyingRadius(1.0 / 298.257222101, 6378137.0), 6367449.1458, 1e-4);
    EXPECT_NEAR(RectifyingRadius(1.0 / 298.25, 6378160.0), 6367471.8485, 1e-4);
}

TEST(UTMProjectionTest, RectifyingLatitudeEqualsHelmertsSineSeries)
{
    const double f = 1.0 / 298.257222101;
    // The series runs in powers of n = f / (2 - f), not of the flattening f itself.
    const double n = f / (2.0 - f);
    // Both signs, the equator and points close to the poles. The tolerance below is in radians and
    // close to the limit of a double.
    for (double degrees : {-89.0, -48.1173, -10.0, 0.0, 0.5, 33.5, 60.0, 89.9}) {
        SCOPED_TRACE(degrees);
        const double phi = degrees * M_PI / 180.0;
        const double series = phi + (-3 * n / 2 + 9 * std::pow(n, 3) / 16) * std::sin(2 * phi)
                              + (15 * n * n / 16 - 15 * std::pow(n, 4) / 32) * std::sin(4 * phi)
                              - (35 * std::pow(n, 3) / 48) * std::sin(6 * phi)
                              + (315 * std::pow(n, 4) / 512) * std::sin(8 * phi);
        EXPECT_NEAR(RectifyingLatitude(phi, f), series, 1e-15);
    }
}

// On the central meridian at the equator nothing but the constants remains: false easting 500,000,
// false northing 10,000,000 and scale 0.9996.
TEST(UTMProjectionTest, PointOnTheCentralMeridianAtTheEquator)
{
    const TUTM utm = Project(0.0, 3.0);
    EXPECT_EQ(utm.zone, 31);
    EXPECT_NEAR(utm.easting, 500000.0, 1e-6);
    EXPECT_NEAR(utm.northing, 10000000.0, 1e-6);
    EXPECT_NEAR(utm.convergence, 0.0, 1e-12);
    EXPECT_NEAR(utm.scaleFactor, 0.9996, 1e-12);
}

TEST(UTMProjectionTest, PublishedGRS80Values)
{
    // 151.2 / 6 cuts to 25, and 25 + 31 gives zone 56 with its central meridian at 153. The point
    // lies 1.8 degrees west of it, so the easting is 167,204.51 m below 500,000. The size of the
    // convergence is about 1.8 * sin(33.5) = 0.99 degrees, and its sign here is negative.
    const TUTM sydney = Project(-33.5, 151.2);
    EXPECT_EQ(sydney.zone, 56);
    EXPECT_NEAR(sydney.easting, 332795.49, 0.01);
    EXPECT_NEAR(sydney.northing, 6291830.86, 0.01);
    EXPECT_NEAR(sydney.scaleFactor, 0.99994, 5e-6);
    EXPECT_NEAR(sydney.convergence, -0.9937, 5e-5);

    // North of the equator the false northing is added as well.
    const TUTM munich = Project(48.1173, 11.5167);
    EXPECT_EQ(munich.zone, 32);
    // 5,332,401.33 m from the equator plus the 10,000,000.
    EXPECT_NEAR(munich.northing, 15332401.33, 0.01);
}

TEST(UTMProjectionTest, AustralianDatumShiftsTheGridPosition)
{
    const TUTM grs80 = Project(-33.5, 151.2, GRS80Datum);
    const TUTM australian = Project(-33.5, 151.2, AustralianDatum);
    EXPECT_EQ(australian.zone, 56);
    // The same latitude and longitude on the other ellipsoid move the position by about 13 m,
    // nearly all of it in the northing.
    EXPECT_NEAR(grs80.easting - australian.easting, 0.61, 0.01);
    EXPECT_NEAR(grs80.northing - australian.northing, 12.86, 0.01);
    // Every datum other than 1 is GRS80.
    const TUTM other = Project(-33.5, 151.2, 7);
    EXPECT_DOUBLE_EQ(other.easting, grs80.easting);
    EXPECT_DOUBLE_EQ(other.northing, grs80.northing);
}

TEST(UTMProjectionTest, ZoneSelection)
{
    struct TCase
    {
        double latitude;
        double longitude;
        int zone;
    };
    // Rows come in pairs around each border, lower bounds included and upper bounds not. Southern
    // Norway is latitude 56 to below 64 and longitude 3 to below 12, all in zone 32. Svalbard is
    // latitude 72 to below 84, where zones 32, 34 and 36 are not used between 0 and 42 degrees
    // east. For the wrapped rows, 190 - 360 = -170 lies in zone 2.
    const TCase cases[] = {
        // Truncation toward zero: a negative zone border belongs to the zone west of it.
        {10.0, -6.0, 29},
        {10.0, -5.9, 30},
        {10.0, 0.0, 31},
        {10.0, 5.999, 31},
        {10.0, 6.0, 32},
        {10.0, 179.9, 60},
        {10.0, -179.9, 1},
        // Longitudes outside -180..180 are brought back by whole turns.
        {10.0, 190.0, 2},
        {10.0, -190.0, 59},
        {10.0, 363.0, 31},
        // Southern Norway.
        {56.0, 3.0, 32},
        {60.0, 5.0, 32},
        {63.99, 11.99, 32},
        {60.0, 2.99, 31},
        {60.0, 12.0, 33},
        {55.99, 5.0, 31},
        {64.0, 5.0, 31},
        // Svalbard.
        {72.0, 0.0, 31},
        {75.0, 8.99, 31},
        {75.0, 9.0, 33},
        {75.0, 20.99, 33},
        {75.0, 21.0, 35},
        {75.0, 32.99, 35},
        {75.0, 33.0, 37},
        {75.0, 41.99, 37},
        {75.0, 42.0, 38},
        {75.0, -0.5, 30},
        {71.99, 8.0, 32},
        {84.0, 8.0, 32},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        EXPECT_EQ(Project(c.latitude, c.longitude).zone, c.zone);
    }
}

TEST(UTMProjectionTest, WrappedLongitudeProjectsLikeItsEquivalent)
{
    // 190.5 - 360 = -169.5. The zone alone could agree by chance, so the coordinates are compared
    // as well.
    const TUTM wrapped = Project(-20.0, 190.5);
    const TUTM plain = Project(-20.0, -169.5);
    EXPECT_EQ(wrapped.zone, plain.zone);
    EXPECT_NEAR(wrapped.easting, plain.easting, 1e-6);
    EXPECT_NEAR(wrapped.northing, plain.northing, 1e-6);
}

TEST(UTMProjectionTest, ExceptionZoneIsMeasuredFromItsOwnCentralMeridian)
{
    // (60, 5) lies in zone 32, whose central meridian is 9 degrees east: 4 degrees west
    // of it, so the easting is well below the false easting.
    const TUTM utm = Project(60.0, 5.0);
    const TUTM forced = ProjectInZone(60.0, 5.0, 32);
    EXPECT_EQ(utm.zone, 32);
    EXPECT_DOUBLE_EQ(utm.easting, forced.easting);
    EXPECT_DOUBLE_EQ(utm.northing, forced.northing);
    EXPECT_LT(utm.easting, 500000.0);
    // Measured from zone 31's meridian at 3 degrees, the same point lies 2 degrees east, so its
    // easting is above the false easting.
    EXPECT_GT(ProjectInZone(60.0, 5.0, 31).easting, 500000.0);

    double latitude = 0;
    double longitude = 0;
    // The exception zone has to be passed on: with 31 in place of 32, the same easting would come
    // out 6 degrees further west.
    UTMToLatLon(utm.easting, utm.northing, utm.zone, GRS80Datum, latitude, longitude);
    EXPECT_NEAR(longitude, 5.0, 1e-8);
}

TEST(UTMProjectionTest, ForcedZoneKeepsTheZoneAndRoundTrips)
{
    // A field that straddles the border between zones 32 and 33 stays in zone 32.
    const TUTM own = Project(50.0, 12.5);
    const TUTM forced = ProjectInZone(50.0, 12.5, 32);
    EXPECT_EQ(own.zone, 33);
    EXPECT_EQ(forced.zone, 32);
    EXPECT_GT(forced.easting, 700000.0);
    EXPECT_GT(forced.scaleFactor, own.scaleFactor);

    double latitude = 0;
    double longitude = 0;
    UTMToLatLon(forced.easting, forced.northing, 32, GRS80Datum, latitude, longitude);
    EXPECT_NEAR(latitude, 50.0, 1e-8);
    EXPECT_NEAR(longitude, 12.5, 1e-8);

    // In the point's own zone it is the ordinary GRS80 projection.
    const TUTM same = ProjectInZone(-33.5, 151.2, 56);
    const TUTM ordinary = Project(-33.5, 151.2);
    EXPECT_DOUBLE_EQ(same.easting, ordinary.easting);
    EXPECT_DOUBLE_EQ(same.northing, ordinary.northing);
    EXPECT_DOUBLE_EQ(same.scaleFactor, ordinary.scaleFactor);
    EXPECT_DOUBLE_EQ(same.convergence, ordinary.convergence);
}

TEST(UTMProjectionTest, ForwardAndBackReturnThePointWellBelowAMillimetre)
{
    // 1e-8 degrees is about a millimetre on the ground.
    const double points[][2] = {{-33.5, 151.2}, {48.1173, 11.5167}, {0.0, 3.0},
                                {-0.001, -0.001}, {52.3, -2.9}, {-45.0, 170.9},
                                {60.0, 5.0}, {78.2, 15.6}, {-70.0, -62.0}};
    // Forward and back use the same datum in each round. Mixing the two would shift the result by
    // metres, far beyond the tolerance of 1e-9 degrees, about a tenth of a millimetre. The points
    // include both hemispheres, both sides of Greenwich and the two exception areas.
    for (int datum : {GRS80Datum, AustralianDatum}) {
        for (const auto &point : points) {
            SCOPED_TRACE(testing::Message() << point[0] << ", " << point[1] << " datum " << datum);
            const TUTM utm = Project(point[0], point[1], datum);
            double latitude = 0;
            double longitude = 0;
            UTMToLatLon(utm.easting, utm.northing, utm.zone, datum, latitude, longitude);
            EXPECT_NEAR(latitude, point[0], 1e-9);
            EXPECT_NEAR(longitude, point[1], 1e-9);
        }
    }
}
