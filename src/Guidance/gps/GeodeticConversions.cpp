/*
 * Converts positions between latitude, longitude and height and earth-centred coordinates, and
 * gives normal gravity and a flat map projection. The forward conversion is a closed formula. The
 * reverse one starts from a spherical guess, runs the forward formulas on it and feeds the miss
 * back until the step is small. The functions share no state and do not call one another.
 */
#include "GeodeticConversions.h"

#include "GeodesyConstants.h"

#include <cmath>

namespace {

constexpr int MaxGeodeticIterations = 10;
// Squared metres: about a centimetre of change in latitude and height together.
constexpr double GeodeticTolerance = 0.0001;

} // namespace

void Geo2Decart(double latitude, double longitude, double height, double &x, double &y,
                double &z)
{
    const double sinLatitude = std::sin(latitude);
    const double cosLatitude = std::cos(latitude);
    // Distance along the ellipsoid's normal from the surface to the polar axis: 6378137 m at the
    // equator, about 6399594 m at the poles.
    const double N = Geodesy::SemiMajorAxis
                     / std::sqrt(1.0 - Geodesy::EccentricitySquared * sinLatitude * sinLatitude);
    x = (N + height) * cosLatitude * std::cos(longitude);
    y = (N + height) * cosLatitude * std::sin(longitude);
    z = (N * Geodesy::OneMinusEccentricitySquared + height) * sinLatitude;
}

void ECEFToGeodetic(double x, double y, double z, double &latitude, double &longitude,
                    double &height)
{
    const double p = std::sqrt(x * x + y * y);
    longitude = std::atan2(y, x);
    // The first guess treats the earth as a sphere. On the equator it is already right; at a pole
    // on the surface the height starts about 21.4 km too low.
    height = std::sqrt(x * x + y * y + z * z) - Geodesy::SemiMajorAxis;
    latitude = std::atan2(z, p);

    for (int iteration = 0; iteration < MaxGeodeticIterations; ++iteration) {
        const double s = std::sin(latitude);
        const double c = std::cos(latitude);
        const double N = Geodesy::SemiMajorAxis / std::sqrt(1.0 - Geodesy::EccentricitySquared * s * s);
        // The miss of the current estimate in the meridian plane: dz along the polar axis, dp away
        // from it. The next lines turn it into a northward part, divided by the radius to give an
        // angle, and an upward part.
        const double dz = z - s * (height + N * Geodesy::OneMinusEccentricitySquared);
        const double dp = p - c * (N + height);
        const double deltaLatitude = (c * dz - s * dp) / (N + height);
        const double deltaHeight = s * dz + c * dp;
        latitude += deltaLatitude;
        height += deltaHeight;
        // The angle becomes metres so that it can be summed with the height change. The step
        // tested has already been applied.
        const double step = deltaLatitude * Geodesy::SemiMajorAxis;
        if (step * step + deltaHeight * deltaHeight < GeodeticTolerance)
            break;
    }
}

// At 45 degrees and height 0 this gives about 9.8062; each 1000 m of height takes off about
// 0.0031.
double NormalGravity(double latitude, double height)
{
    const double sinLatitude = std::sin(latitude);
    const double sinDoubleLatitude = std::sin(2.0 * latitude);
    return 9.780327
               * (1.0 + 0.0053024 * sinLatitude * sinLatitude
                  - 0.0000058 * sinDoubleLatitude * sinDoubleLatitude)
           - 0.0000030877 * height;
}

void GeoToSinusoidal(double latitude, double longitude, double &x, double &y)
{
    x = Geodesy::SemiMajorAxis * longitude * std::cos(latitude);
    y = Geodesy::SemiMajorAxis * latitude;
}
