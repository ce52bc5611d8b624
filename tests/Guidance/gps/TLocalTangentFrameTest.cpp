/*
 * These tests set up a tangent frame at an origin, push points through its conversions and compare
 * the results with inputs, known ground distances or the inverse conversion. Angles go in as
 * radians, so degree values are multiplied by Degree first; lengths are metres. A frame has to
 * receive a usable origin before it converts anything, and the first test covers both ways of
 * lacking one.
 */
#include "GeodeticConversions.h"
#include "TLocalTangentFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace local_tangent_frame_test {

namespace {

constexpr double Degree = M_PI / 180.0;
constexpr double Untouched = 12345.5;

// Answers whether every conversion of the frame reports it as unset, leaving outputs
// as they were.
void ExpectEveryConversionFails(const TLocalTangentFrame &frame)
{
    double a = Untouched;
    double b = Untouched;
    double c = Untouched;
    EXPECT_FALSE(frame.LocalToECEF(1, 2, a, b, c));
    EXPECT_FALSE(frame.ECEFToLocal(6378137, 0, 0, a, b));
    EXPECT_FALSE(frame.LocalToGeodetic(1, 2, a, b, c));
    EXPECT_FALSE(frame.GeodeticToLocal(0.1, 0.2, 0, a, b));
    EXPECT_FALSE(frame.GetOriginECEF(a, b, c));
    EXPECT_FALSE(frame.GetOriginGeodetic(a, b, c));
    // The six calls share these three variables, so one comparison at the end shows a write by any
    // of them.
    EXPECT_EQ(a, Untouched);
    EXPECT_EQ(b, Untouched);
    EXPECT_EQ(c, Untouched);
}

} // namespace

TEST(TLocalTangentFrameTest, UnsetFrameRefusesEveryConversion)
{
    ExpectEveryConversionFails(TLocalTangentFrame());

    // An origin near the earth's centre is no frame either.
    TLocalTangentFrame centre;
    centre.InitFromECEF(0, 0, 500);
    ExpectEveryConversionFails(centre);
}

TEST(TLocalTangentFrameTest, OriginIsKeptInBothForms)
{
    TLocalTangentFrame frame;
    frame.Init(48.1173 * Degree, 11.5167 * Degree, 520);

    double x = 0;
    double y = 0;
    double z = 0;
    ASSERT_TRUE(frame.GetOriginECEF(x, y, z));
    double expectedX = 0;
    double expectedY = 0;
    double expectedZ = 0;
    Geo2Decart(48.1173 * Degree, 11.5167 * Degree, 520, expectedX, expectedY, expectedZ);
    // Exact equality holds only while the frame derives its origin through the same arithmetic as
    // Geo2Decart; an equivalent formula could differ in the last bit and fail here.
    EXPECT_EQ(x, expectedX);
    EXPECT_EQ(y, expectedY);
    EXPECT_EQ(z, expectedZ);

    double latitude = 0;
    double longitude = 0;
    double height = 0;
    ASSERT_TRUE(frame.GetOriginGeodetic(latitude, longitude, height));
    EXPECT_EQ(latitude, 48.1173 * Degree);
    EXPECT_EQ(longitude, 11.5167 * Degree);
    EXPECT_EQ(height, 520);

    TLocalTangentFrame fromECEF;
    fromECEF.InitFromECEF(x, y, z);
    ASSERT_TRUE(fromECEF.GetOriginGeodetic(latitude, longitude, height));
    // On the ground 1e-9 rad is about 6 mm of latitude, while 1e-12 rad of longitude is a few
    // micrometres.
    EXPECT_NEAR(latitude, 48.1173 * Degree, 1e-9);
    EXPECT_NEAR(longitude, 11.5167 * Degree, 1e-12);
    EXPECT_NEAR(height, 520, 0.01);
}

TEST(TLocalTangentFrameTest, AxesPointNorthAndEast)
{
    TLocalTangentFrame frame;
    frame.Init(-33.5 * Degree, 151.2 * Degree, 40);

    struct TCase
    {
        // Latitude and longitude are in degrees here, north and east in metres. The origin lies in
        // the southern hemisphere, so -33.499 is north of -33.5 and gives a positive north.
        double latitude;
        double longitude;
        double north;
        double east;
    };
    // About 111 m per thousandth of a degree of latitude, 93 m per thousandth of longitude.
    const TCase cases[] = {
        {-33.5, 151.2, 0, 0},
        {-33.499, 151.2, 110.9, 0},
        {-33.501, 151.2, -110.9, 0},
        {-33.5, 151.201, 0, 92.9},
        {-33.5, 151.199, 0, -92.9},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        double north = 0;
        double east = 0;
        ASSERT_TRUE(frame.GeodeticToLocal(c.latitude * Degree, c.longitude * Degree, 40, north, east));
        EXPECT_NEAR(north, c.north, 0.1);
        EXPECT_NEAR(east, c.east, 0.1);
    }
}

TEST(TLocalTangentFrameTest, LocalAndGeodeticRoundTrip)
{
    TLocalTangentFrame frame;
    frame.Init(52.0 * Degree, -1.5 * Degree, 80);
    // Pairs are north, then east. The last point is 15 km out, where the plane is about 15000² /
    // (2 · 6.37e6) ≈ 17.7 m above the ellipsoid, so the height from LocalToGeodetic must be passed
    // back; using 80 instead would shift the result by about 4 cm.
    const double offsets[][2] = {{0, 0}, {100, 0}, {0, -100}, {-2500.25, 1750.5}, {12000, 9000}};
    for (const auto &offset : offsets) {
        SCOPED_TRACE(testing::Message() << offset[0] << ", " << offset[1]);
        double latitude = 0;
        double longitude = 0;
        double height = 0;
        ASSERT_TRUE(frame.LocalToGeodetic(offset[0], offset[1], latitude, longitude, height));
        double north = 0;
        double east = 0;
        ASSERT_TRUE(frame.GeodeticToLocal(latitude, longitude, height, north, east));
        EXPECT_NEAR(north, offset[0], 0.005);
        EXPECT_NEAR(east, offset[1], 0.005);

        // The ECEF step alone is exact to rounding.
        double x = 0;
        double y = 0;
        double z = 0;
        ASSERT_TRUE(frame.LocalToECEF(offset[0], offset[1], x, y, z));
        ASSERT_TRUE(frame.ECEFToLocal(x, y, z, north, east));
        EXPECT_NEAR(north, offset[0], 1e-6);
        EXPECT_NEAR(east, offset[1], 1e-6);
    }
}

TEST(TLocalTangentFrameTest, TangentPlaneRisesAboveTheEllipsoid)
{
    TLocalTangentFrame frame;
    frame.Init(45 * Degree, 7 * Degree, 300);
    double latitude = 0;
    double longitude = 0;
    double height = 0;
    ASSERT_TRUE(frame.LocalToGeodetic(0, 1000, latitude, longitude, height));
    // The rise is about d² / (2R): 1000² / (2 · 6.389e6) ≈ 0.078 m. A conversion that followed the
    // curved surface would give 0 and fail.
    EXPECT_NEAR(height - 300, 0.078, 0.002);
}

} // namespace local_tangent_frame_test
