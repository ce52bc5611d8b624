/*
 * Checks the conversions between geodetic and earth-centred coordinates, the normal gravity
 * formula and the sinusoidal projection. Expected values come from places where the answer is
 * known in closed form, or from converting forth and back and measuring the error in metres.
 * Angles go into the functions in radians, so tables written in degrees are multiplied by Degree
 * first.
 */
#include "GeodeticConversions.h"
#include "TVec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace geodetic_conversions_test {

namespace {

constexpr double Degree = M_PI / 180.0;
constexpr double SemiMajorAxis = 6378137.0;
// Rounded to a tenth of a millimetre, which the 1e-3 tolerance of the pole cases absorbs.
constexpr double SemiMinorAxis = 6356752.3142;

} // namespace

TEST(GeodeticConversionsTest, Geo2DecartOnTheAxes)
{
    struct TCase
    {
        double latitude;
        double longitude;
        double height;
        TVec3 ecef;
    };
    // Height counts outwards from the ellipsoid, whatever the sign of the axis: at longitude 180 a
    // height of -50 gives x = -6378137 + 50 = -6378087.
    const TCase cases[] = {
        {0, 0, 0, {SemiMajorAxis, 0, 0}},
        {0, 90 * Degree, 100, {0, SemiMajorAxis + 100, 0}},
        {0, 180 * Degree, -50, {-SemiMajorAxis + 50, 0, 0}},
        {90 * Degree, 0, 0, {0, 0, SemiMinorAxis}},
        {-90 * Degree, 0, 10, {0, 0, -SemiMinorAxis - 10}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        double x = 0;
        double y = 0;
        double z = 0;
        Geo2Decart(c.latitude, c.longitude, c.height, x, y, z);
        EXPECT_NEAR(x, c.ecef.x, 1e-3);
        EXPECT_NEAR(y, c.ecef.y, 1e-3);
        EXPECT_NEAR(z, c.ecef.z, 1e-3);
    }
}

TEST(GeodeticConversionsTest, ECEFRoundTripIsBetterThanACentimetre)
{
    // The latitudes stop just short of the poles, because at a pole itself every longitude names
    // the same point and could not be recovered.
    const double latitudes[] = {-89.999, -60.5, -33.5, -0.001, 0, 12.25, 48.1173, 71.3, 89.999};
    const double longitudes[] = {-179.9, -91.3, -0.2, 0, 11.5167, 151.2, 180};
    const double heights[] = {-120, 0, 255.5, 4800, 35000};
    for (double latitude : latitudes) {
        for (double longitude : longitudes) {
            for (double height : heights) {
                SCOPED_TRACE(testing::Message() << latitude << ", " << longitude << ", " << height);
                double x = 0;
                double y = 0;
                double z = 0;
                Geo2Decart(latitude * Degree, longitude * Degree, height, x, y, z);

                double latitudeBack = 0;
                double longitudeBack = 0;
                double heightBack = 0;
                ECEFToGeodetic(x, y, z, latitudeBack, longitudeBack, heightBack);
                // Ground distance of the latitude and longitude errors.
                EXPECT_LT(std::fabs(latitudeBack - latitude * Degree) * SemiMajorAxis, 0.01);
                // Longitudes 180 and -180 are the same meridian; the remainder turns a difference
                // of a full circle into zero.
                const double longitudeError = std::remainder(longitudeBack - longitude * Degree, 2 * M_PI);
                // Meridians converge towards the poles, so the error is scaled by the cosine of
                // the latitude to become a ground distance.
                EXPECT_LT(std::fabs(longitudeError) * SemiMajorAxis * std::cos(latitude * Degree), 0.01);
                EXPECT_LT(std::fabs(heightBack - height), 0.01);

                // The member form reads the vector as (x, y, z).
                double memberLatitude = 0;
                double memberLongitude = 0;
                double memberHeight = 0;
                TVec3(x, y, z).ECEFToGeodetic(memberLatitude, memberLongitude, memberHeight);
                // Exact equality is intended: both forms must yield the same bits, not merely
                // close results.
                EXPECT_EQ(memberLatitude, latitudeBack);
                EXPECT_EQ(memberLongitude, longitudeBack);
                EXPECT_EQ(memberHeight, heightBack);
            }
        }
    }
}

TEST(GeodeticConversionsTest, NormalGravity)
{
    struct TCase
    {
        double latitude;
        double height;
        double gravity;
    };
    // The factor is 1 + 0.0053024 sin²(lat) - 0.0000058 sin²(2 lat), less 0.0000030877 per metre
    // of height. At -30 degrees the squares are 0.25 and 0.75, and 500 m take off 0.00154385.
    const TCase cases[] = {
        {0, 0, 9.780327},
        {90 * Degree, 0, 9.780327 * 1.0053024},
        {45 * Degree, 0, 9.780327 * (1 + 0.0053024 * 0.5 - 0.0000058)},
        {0, 1000, 9.780327 - 0.0030877},
        {-30 * Degree, 500, 9.780327 * (1 + 0.0053024 * 0.25 - 0.0000058 * 0.75) - 0.00154385},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.height);
        EXPECT_NEAR(NormalGravity(c.latitude, c.height), c.gravity, 1e-12);
    }
}

TEST(GeodeticConversionsTest, Sinusoidal)
{
    double x = 0;
    double y = 0;
    // Latitude comes first. x is the radius times longitude times the cosine of latitude, here
    // 6378137 * 0.2 * 0.5 = 637813.7; y is the radius times latitude.
    GeoToSinusoidal(M_PI / 3, 0.2, x, y);
    EXPECT_NEAR(x, SemiMajorAxis * 0.2 * 0.5, 1e-6);
    EXPECT_NEAR(y, SemiMajorAxis * M_PI / 3, 1e-6);

    // The cosine is even, so a southern latitude flips the sign of y alone, while x follows the
    // sign of the longitude.
    GeoToSinusoidal(-0.5, -1.0, x, y);
    EXPECT_NEAR(x, -SemiMajorAxis * std::cos(0.5), 1e-6);
    EXPECT_NEAR(y, -SemiMajorAxis * 0.5, 1e-6);
}

} // namespace geodetic_conversions_test
