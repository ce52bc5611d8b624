#ifndef UTMPROJECTION_H
#define UTMPROJECTION_H

// Universal Transverse Mercator projection with Redfearn's series and Helmert's series
// for the meridian arc. Latitudes and longitudes are degrees, eastings and northings
// metres, convergences degrees.
//
// Datum 1 selects the Australian National Spheroid; every other value selects GRS80.
//
// Northings always carry the 10 000 000 m false northing, north of the equator as well;
// the inverse removes it again. Pattern files store these values, so the convention
// stays.

// Radius that turns the rectifying latitude into the meridian arc length.
double RectifyingRadius(double flattening, double semiMajorAxis);

// Rectifying latitude of a latitude, both in radians.
double RectifyingLatitude(double latitude, double flattening);

void LatLonToUTM(double latitude, double longitude, double &easting, double &northing,
                 double &scaleFactor, double &convergence, int &zone, int datum);

void UTMToLatLon(double easting, double northing, int zone, int datum, double &latitude,
                 double &longitude);

// The forward projection forced into the given zone, on GRS80; zone is handed back as it
// came, so callers can keep one zone across a field that straddles a zone border.
void LatLonToUTMInZone(double latitude, double longitude, double &easting, double &northing,
                       double &scaleFactor, double &convergence, int &zone);

#endif
