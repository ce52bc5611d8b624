#ifndef GEODESYCONSTANTS_H
#define GEODESYCONSTANTS_H

// The WGS-84 ellipsoid and the angle conversions of the geodetic code.
namespace Geodesy {

// Held as a 32-bit float, in which the value is exact.
constexpr double SemiMajorAxis = static_cast<double>(6378137.0f);
constexpr double EccentricitySquared = 0.0066943799901413;
constexpr double OneMinusEccentricitySquared = 0.9933056200098587;

constexpr double Pi = 3.141592653589793;

constexpr double ToRadians(double degrees)
{
    return degrees * Pi / 180.0;
}

constexpr double ToDegrees(double radians)
{
    return radians * 180.0 / Pi;
}

} // namespace Geodesy

#endif
