#ifndef GEODETICCONVERSIONS_H
#define GEODETICCONVERSIONS_H

// Conversions on the WGS-84 ellipsoid. Angles are radians, lengths metres; ECEF is the
// earth-centred earth-fixed frame.

// Geodetic position to ECEF.
void Geo2Decart(double latitude, double longitude, double height, double &x, double &y,
                double &z);

// ECEF to geodetic position, by iteration. Returns the estimate after ten rounds even
// when it has not settled by then.
void ECEFToGeodetic(double x, double y, double z, double &latitude, double &longitude,
                    double &height);

// Normal gravity in m/s^2 at a latitude and height.
double NormalGravity(double latitude, double height);

// Sinusoidal (equal-area) projection: x = a * longitude * cos(latitude), y = a * latitude.
void GeoToSinusoidal(double latitude, double longitude, double &x, double &y);

#endif
