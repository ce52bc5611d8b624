/*
 * Converts points between geodetic coordinates, ECEF and a flat north-east plane that touches the
 * earth's surface model at one origin. Init stores the origin in both forms and builds the
 * rotation and its transpose, which the conversions then read without altering. The geodetic
 * conversions go through ECEF and leave the check for an unset frame to the ECEF ones.
 */
#include "TLocalTangentFrame.h"

#include "GeodeticConversions.h"

#include <cmath>

namespace {

constexpr double ShortestOrigin = 1000.0;

} // namespace

TLocalTangentFrame::TLocalTangentFrame()
    : m_Rotation(TMat3::Identity())
    , m_RotationTransposed(TMat3::Identity())
{
}

void TLocalTangentFrame::Init(double latitude, double longitude, double height)
{
    Geo2Decart(latitude, longitude, height, m_Origin.x, m_Origin.y, m_Origin.z);
    m_OriginLatitude = latitude;
    m_OriginLongitude = longitude;
    m_OriginHeight = height;

    const double sinLatitude = std::sin(latitude);
    const double cosLatitude = std::cos(latitude);
    const double sinLongitude = std::sin(longitude);
    const double cosLongitude = std::cos(longitude);
    // At latitude 0 and longitude 0 the rows become (0, 0, 1), (0, 1, 0) and (-1, 0, 0): north
    // along ECEF z, east along y, down along minus x.
    m_Rotation = TMat3{{-sinLatitude * cosLongitude, -sinLatitude * sinLongitude, cosLatitude,
                        -sinLongitude, cosLongitude, 0.0,
                        -cosLatitude * cosLongitude, -cosLatitude * sinLongitude, -sinLatitude}};
    // The rows are perpendicular unit vectors, so the transpose is also the inverse.
    m_RotationTransposed = Transpose(m_Rotation);
}

void TLocalTangentFrame::InitFromECEF(double x, double y, double z)
{
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    // The rotation needs the angles, so the stored ECEF origin is the one Init recomputes from
    // them, not x, y, z themselves.
    ECEFToGeodetic(x, y, z, latitude, longitude, height);
    Init(latitude, longitude, height);
}

bool TLocalTangentFrame::IsSet() const
{
    // Written so that an origin that is not a number counts as unset too.
    return Norm(m_Origin) >= ShortestOrigin;
}

bool TLocalTangentFrame::LocalToECEF(double north, double east, double &x, double &y,
                                     double &z) const
{
    if (!IsSet())
        return false;
    // A down component of 0 puts the point on the tangent plane, not on the curved surface.
    const TVec3 point = m_Origin + m_RotationTransposed * TVec3(north, east, 0.0);
    x = point.x;
    y = point.y;
    z = point.z;
    return true;
}

bool TLocalTangentFrame::ECEFToLocal(double x, double y, double z, double &north,
                                     double &east) const
{
    if (!IsSet())
        return false;
    const TVec3 local = m_Rotation * (TVec3(x, y, z) - m_Origin);
    north = local.x;
    east = local.y;
    return true;
}

bool TLocalTangentFrame::LocalToGeodetic(double north, double east, double &latitude,
                                         double &longitude, double &height) const
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!LocalToECEF(north, east, x, y, z))
        return false;
    // The height is that of the plane's point, so it grows with distance: about 8 cm above the
    // origin's height at 1 km.
    ECEFToGeodetic(x, y, z, latitude, longitude, height);
    return true;
}

bool TLocalTangentFrame::GeodeticToLocal(double latitude, double longitude, double height,
                                         double &north, double &east) const
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    Geo2Decart(latitude, longitude, height, x, y, z);
    return ECEFToLocal(x, y, z, north, east);
}

bool TLocalTangentFrame::GetOriginECEF(double &x, double &y, double &z) const
{
    if (!IsSet())
        return false;
    x = m_Origin.x;
    y = m_Origin.y;
    z = m_Origin.z;
    return true;
}

bool TLocalTangentFrame::GetOriginGeodetic(double &latitude, double &longitude,
                                           double &height) const
{
    if (!IsSet())
        return false;
    latitude = m_OriginLatitude;
    longitude = m_OriginLongitude;
    height = m_OriginHeight;
    return true;
}
