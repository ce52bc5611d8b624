#ifndef TGEOGRAPHICPOINT_H
#define TGEOGRAPHICPOINT_H

// A WGS-84 position: latitude and longitude in degrees (north and east positive), height
// in metres above the ellipsoid.
struct TGeographicPoint
{
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;

    TGeographicPoint() = default;
    TGeographicPoint(double latitude, double longitude, double height)
        : latitude(latitude), longitude(longitude), height(height)
    {
    }

    void Clear();
    void Set(double latitude, double longitude, double height);

    // Great-circle distance in metres on a sphere, by the haversine formula.
    double DistanceTo(const TGeographicPoint &other) const;

    // UTM position of the latitude and longitude on GRS80; the height plays no part.
    void ToUTM(double &easting, double &northing, int &zone) const;
    // The point of a GRS80 UTM position, at height 0.
    static TGeographicPoint FromUTM(double easting, double northing, int zone);
};

// ToUTM that also hands back the grid convergence in degrees.
void GeographicToUTM(const TGeographicPoint &point, double &easting, double &northing, int &zone,
                     double &convergence);

#endif
