/*
 * Converts between plane points in metres and geographic points in degrees. Each conversion builds
 * a tangent frame at the reference, turns degrees into radians on the way in and back on the way
 * out, and swaps the axes between the plane and the frame.
 */
#include "LocalPlaneConversion.h"

#include "GeodesyConstants.h"
#include "TLocalTangentFrame.h"

namespace {

TLocalTangentFrame FrameAt(const TGeographicPoint &reference)
{
    TLocalTangentFrame frame;
    frame.Init(Geodesy::ToRadians(reference.latitude), Geodesy::ToRadians(reference.longitude),
               reference.height);
    return frame;
}

} // namespace

// A frame built at any place on the earth is set, so the conversions cannot fail here.

TGeographicPoint LocalToGeo(const TWorldPoint &point, const TGeographicPoint &reference)
{
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    // The frame takes north first, then east, so the plane's y is negated and goes ahead of x:
    // point (30, -40) is 40 m north and 30 m east.
    FrameAt(reference).LocalToGeodetic(-static_cast<double>(point.y), static_cast<double>(point.x),
                                       latitude, longitude, height);
    return {Geodesy::ToDegrees(latitude), Geodesy::ToDegrees(longitude), height};
}

TWorldPoint GeoToLocal(const TGeographicPoint &point, const TGeographicPoint &reference)
{
    double north = 0.0;
    double east = 0.0;
    FrameAt(reference).GeodeticToLocal(Geodesy::ToRadians(point.latitude),
                                       Geodesy::ToRadians(point.longitude), point.height, north,
                                       east);
    return {static_cast<float>(east), -static_cast<float>(north)};
}
