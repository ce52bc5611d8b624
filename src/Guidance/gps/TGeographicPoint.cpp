/*
 * Measures distances between positions on a sphere and converts positions to and from UTM through
 * the projection functions. The distance does not use the projection, so it also works between UTM
 * zones; the height enters neither.
 */
#include "TGeographicPoint.h"

#include "GeodesyConstants.h"
#include "UTMProjection.h"

#include <algorithm>
#include <cmath>

namespace {

// The sphere of the distance, held as a 32-bit float as it always was.
constexpr double HaversineDiameter = static_cast<double>(12745594.0f);

constexpr int GRS80Datum = 0;

double Haversine(double angle)
{
    const double s = std::sin(angle / 2.0);
    return s * s;
}

} // namespace

void TGeographicPoint::Clear()
{
    *this = TGeographicPoint();
}

void TGeographicPoint::Set(double latitude, double longitude, double height)
{
    // The parameters hide the members of the same names, so this-> is needed.
    this->latitude = latitude;
    this->longitude = longitude;
    this->height = height;
}

double TGeographicPoint::DistanceTo(const TGeographicPoint &other) const
{
    const double latitude1 = Geodesy::ToRadians(latitude);
    const double latitude2 = Geodesy::ToRadians(other.latitude);
    // The squared sine repeats every 360 degrees, so longitudes 179 and -179 count as 2 degrees
    // apart, not 358. One degree of latitude gives asin(sqrt(h)) = 0.5 degrees in radians, times
    // the diameter about 111226 m.
    const double h = Haversine(latitude1 - latitude2)
                     + std::cos(latitude1) * std::cos(latitude2)
                           * Haversine(Geodesy::ToRadians(longitude) - Geodesy::ToRadians(other.longitude));
    // Rounding can take h just past 1 for nearly antipodal points, where asin has no value.
    return HaversineDiameter * std::asin(std::sqrt(std::min(h, 1.0)));
}

void TGeographicPoint::ToUTM(double &easting, double &northing, int &zone) const
{
    double convergence = 0.0;
    GeographicToUTM(*this, easting, northing, zone, convergence);
}

TGeographicPoint TGeographicPoint::FromUTM(double easting, double northing, int zone)
{
    TGeographicPoint point;
    // The datum must be the one GeographicToUTM passes, or a point converted there and back would
    // shift.
    UTMToLatLon(easting, northing, zone, GRS80Datum, point.latitude, point.longitude);
    return point;
}

void GeographicToUTM(const TGeographicPoint &point, double &easting, double &northing, int &zone,
                     double &convergence)
{
    double scaleFactor = 0.0;
    LatLonToUTM(point.latitude, point.longitude, easting, northing, scaleFactor, convergence, zone,
                GRS80Datum);
}
