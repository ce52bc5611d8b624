/*
 * Converts between geodetic degrees and UTM metres with truncated power series. Both forward entry
 * points end in ProjectInZone; they differ in whether the zone is worked out or given. The inverse
 * first finds the latitude on the central meridian that has the same northing, then corrects it
 * for the distance east or west. The two directions share the scale factor, the false offsets and
 * RectifyingRadius, so a change to one of these must suit both. A round trip needs the same zone
 * and datum each way.
 */
#include "UTMProjection.h"

#include <cmath>

namespace {

// The projection has always used this rounded value of pi, also for its degree-radian
// factors; stored UTM values were computed with it.
constexpr double Pi = 3.1415926535898;
constexpr double RadiansPerDegree = Pi / 180.0;
constexpr double DegreesPerRadian = 180.0 / Pi;

constexpr double CentralScaleFactor = 0.9996;
constexpr double FalseEasting = 500000.0;
constexpr double FalseNorthing = 10000000.0;

struct TEllipsoid
{
    double semiMajorAxis;
    double flattening;
    double eccentricitySquared;
    double secondEccentricitySquared;
    // Coefficients of sin 2mu, sin 4mu, sin 6mu and sin 8mu in the footpoint latitude.
    double footpoint[4];
};

// The two squared eccentricities follow from the flattening, but c2 to c8 are passed in
// ready-made. They belong to one particular flattening, so an ellipsoid with another needs its own
// four.
constexpr TEllipsoid MakeEllipsoid(double semiMajorAxis, double inverseFlattening,
                                   double c2, double c4, double c6, double c8)
{
    const double f = 1.0 / inverseFlattening;
    const double e2 = 2.0 * f - f * f;
    return {semiMajorAxis, f, e2, e2 / (1.0 - e2), {c2, c4, c6, c8}};
}

constexpr TEllipsoid GRS80 = MakeEllipsoid(6378137.0, 298.257222101, 0.0025188265967581894,
                                           3.700949071964019e-6, 7.447813877211151e-9,
                                           1.703599357318598e-11);
constexpr TEllipsoid AustralianNationalSpheroid =
    MakeEllipsoid(6378160.0, 298.25, 0.0025188876921817794, 3.7011286108620816e-6,
                  7.448355843646831e-9, 1.703764650541431e-11);

const TEllipsoid &EllipsoidOfDatum(int datum)
{
    return datum == 1 ? AustralianNationalSpheroid : GRS80;
}

// Zones are 6 degrees wide and this is the middle of one: zone 31 gives 186 - 183 = 3 degrees
// east, zone 1 gives -177.
double CentralMeridian(int zone)
{
    return 6.0 * zone - 183.0;
}

// Zone of a longitude already within -180..180, with the Norwegian and Svalbard
// exceptions. The integer part truncates toward zero, so a longitude on a negative zone
// border (-6, -12, ...) falls into the zone west of it.
int ZoneOf(double latitude, double longitude)
{
    int zone = static_cast<int>(longitude / 6.0) + 31;
    // Truncation gives quotient 0 on both sides of Greenwich, so without this step 3 and -3 would
    // share zone 31; the decrement puts -3 in zone 30.
    if (longitude < 0.0)
        --zone;
    // Zone 32 is widened westward here: at latitude 60, longitude 4 would be zone 31 by the
    // formula but returns 32.
    if (latitude >= 56.0 && latitude < 64.0 && longitude >= 3.0 && longitude < 12.0)
        return 32;
    // In this band zones 32, 34 and 36 give way to wider neighbours. Longitude 20 computes as 3 +
    // 31 = 34 but returns 33.
    if (latitude >= 72.0 && latitude < 84.0) {
        if (longitude >= 0.0 && longitude < 9.0)
            return 31;
        if (longitude >= 9.0 && longitude < 21.0)
            return 33;
        if (longitude >= 21.0 && longitude < 33.0)
            return 35;
        if (longitude >= 33.0 && longitude < 42.0)
            return 37;
    }
    return zone;
}

void ProjectInZone(const TEllipsoid &ellipsoid, double latitude, double longitude, int zone,
                   double &easting, double &northing, double &scaleFactor, double &convergence)
{
    // On the central meridian A is 0, so the easting is exactly 500000, the scale factor 0.9996
    // and the convergence zero. That makes a quick check after any change to the series.
    const double phi = latitude * RadiansPerDegree;
    const double deltaLambda = (longitude - CentralMeridian(zone)) * RadiansPerDegree;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = std::tan(phi);

    // The central scale factor is already inside nu, and inside M below, so the easting and
    // northing sums must not apply it again.
    const double nu = CentralScaleFactor * ellipsoid.semiMajorAxis
                      / std::sqrt(1.0 - ellipsoid.eccentricitySquared * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = ellipsoid.secondEccentricitySquared * cosPhi * cosPhi;
    const double A = cosPhi * deltaLambda;
    const double M = CentralScaleFactor
                     * RectifyingRadius(ellipsoid.flattening, ellipsoid.semiMajorAxis)
                     * RectifyingLatitude(phi, ellipsoid.flattening);

    const double A2 = A * A;
    const double A4 = A2 * A2;
    const double A6 = A4 * A2;

    easting = FalseEasting
              + nu * A
                    * (1.0 + (1.0 - T + C) * A2 / 6.0
                       + (5.0 - 18.0 * T + T * T + 14.0 * C - 58.0 * T * C) * A4 / 120.0
                       + (61.0 - 479.0 * T + 179.0 * T * T - T * T * T) * A6 / 5040.0);
    // M is the scaled arc length from the equator, negative to the south. The remaining terms hold
    // even powers of A, so points equally far east and west of the meridian get the same northing.
    northing = FalseNorthing + M
               + nu * tanPhi
                     * (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0
                        + (61.0 - 58.0 * T + T * T + 270.0 * C - 330.0 * T * C) * A6 / 720.0);
    scaleFactor = CentralScaleFactor
                  * (1.0
                     + (1.0 + C) * A2 / 2.0
                           * (1.0 + (5.0 - 4.0 * T + 9.0 * C - 24.0 * T * C) * A2 / 12.0));
    // Negative east of the central meridian in the northern hemisphere: at latitude 30, 3 degrees
    // east, atan(0.0524 * 0.5) gives about -1.50 degrees.
    convergence = -std::atan(std::tan(deltaLambda) * sinPhi) * DegreesPerRadian;
}

} // namespace

double RectifyingRadius(double flattening, double semiMajorAxis)
{
    // n is the third flattening, about 0.00168 for GRS80, small enough for a short series. With
    // flattening 0 it is 0 and the radius is just semiMajorAxis.
    const double n = flattening / (2.0 - flattening);
    const double n2 = n * n;
    return semiMajorAxis * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n2 * n2 / 64.0);
}

double RectifyingLatitude(double latitude, double flattening)
{
    const double n = flattening / (2.0 - flattening);
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n2 * n2;
    // Coefficients of sin 2phi, sin 4phi, sin 6phi and sin 8phi.
    const double b2 = -3.0 * n / 2.0 + 9.0 * n3 / 16.0;
    const double b4 = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
    const double b6 = -35.0 * n3 / 48.0;
    const double b8 = 315.0 * n4 / 512.0;

    // sin 2k phi = sin phi cos phi * P_k(cos^2 phi), which turns the sum into one
    // polynomial in cos^2 phi and costs one sine and one cosine.
    const double s = std::sin(latitude);
    const double c = std::cos(latitude);
    const double x = c * c;
    // Each p collects one power of cos^2 phi. For example sin 4phi = sin phi cos phi * (8 cos^2
    // phi - 4), hence -4 b4 here and 8 b4 in p1. A further sine term would touch every p.
    const double p0 = 2.0 * b2 - 4.0 * b4 + 6.0 * b6 - 8.0 * b8;
    const double p1 = 8.0 * b4 - 32.0 * b6 + 80.0 * b8;
    const double p2 = 32.0 * b6 - 192.0 * b8;
    const double p3 = 128.0 * b8;
    return latitude + s * c * (p0 + x * (p1 + x * (p2 + x * p3)));
}

void LatLonToUTM(double latitude, double longitude, double &easting, double &northing,
                 double &scaleFactor, double &convergence, int &zone, int datum)
{
    // Exact for longitudes already in range; a whole number of turns otherwise.
    longitude = std::remainder(longitude, 360.0);
    // The zone must come from the wrapped longitude that is also projected: 190 becomes -170,
    // which lies in zone 2, one degree east of its meridian at -171.
    zone = ZoneOf(latitude, longitude);
    ProjectInZone(EllipsoidOfDatum(datum), latitude, longitude, zone, easting, northing,
                  scaleFactor, convergence);
}

// The longitude is not wrapped here, so it must be given on the same turn as the zone's central
// meridian, which is 177 for zone 60. There is no datum argument; the matching inverse call is
// UTMToLatLon with a datum other than 1.
void LatLonToUTMInZone(double latitude, double longitude, double &easting, double &northing,
                       double &scaleFactor, double &convergence, int &zone)
{
    ProjectInZone(GRS80, latitude, longitude, zone, easting, northing, scaleFactor, convergence);
}

void UTMToLatLon(double easting, double northing, int zone, int datum, double &latitude,
                 double &longitude)
{
    const TEllipsoid &ellipsoid = EllipsoidOfDatum(datum);
    const double a = ellipsoid.semiMajorAxis;
    const double e2 = ellipsoid.eccentricitySquared;

    // Undoes M of the forward projection: the northing without its offset, divided by the scaled
    // radius, is the rectifying latitude in radians. The sine series below turns it into the
    // footpoint latitude phi1.
    const double mu = (northing - FalseNorthing)
                      / (CentralScaleFactor * RectifyingRadius(ellipsoid.flattening, a));
    const double *c = ellipsoid.footpoint;
    const double phi1 = mu + c[0] * std::sin(2.0 * mu) + c[1] * std::sin(4.0 * mu)
                        + c[2] * std::sin(6.0 * mu) + c[3] * std::sin(8.0 * mu);

    const double sinPhi1 = std::sin(phi1);
    const double w = 1.0 - e2 * sinPhi1 * sinPhi1;
    // N1 and R1 are the radii of curvature across and along the meridian at phi1. Unlike nu in
    // ProjectInZone they are unscaled; the scale factor enters through D and E instead.
    const double N1 = a / std::sqrt(w);
    const double R1 = a * (1.0 - e2) / (w * std::sqrt(w));
    const double psi = N1 / R1;
    const double t = std::tan(phi1);
    const double T = t * t;
    const double x = easting - FalseEasting;
    const double D = x / (CentralScaleFactor * N1);
    const double E = t / (CentralScaleFactor * R1);

    const double psi2 = psi * psi;
    const double psi3 = psi2 * psi;
    const double psi4 = psi2 * psi2;
    const double D2 = D * D;
    const double D3 = D2 * D;
    const double D5 = D3 * D2;
    const double D7 = D5 * D2;

    // With easting 500000 both x and D are 0 and phi is phi1 itself. Each correction is even in x,
    // so the side of the meridian does not affect the latitude.
    const double phi =
        phi1 - E * x * D / 2.0
        + E * x * D3 / 24.0 * (-4.0 * psi2 + 9.0 * psi * (1.0 - T) + 12.0 * T)
        - E * x * D5 / 720.0
              * (8.0 * psi4 * (11.0 - 24.0 * T) - 12.0 * psi3 * (21.0 - 71.0 * T)
                 + 15.0 * psi2 * (15.0 - 98.0 * T + 15.0 * T * T)
                 + 180.0 * psi * (5.0 * T - 3.0 * T * T) + 360.0 * T * T)
        + E * x * D7 / 40320.0 * (1385.0 + 3633.0 * T + 4095.0 * T * T + 1575.0 * T * T * T);

    // Odd powers of D give the offset its sign, east positive. The division by cos(phi1) makes the
    // longitude ill-conditioned close to a pole.
    const double deltaLambda =
        (D - (psi + 2.0 * T) * D3 / 6.0
         + (-4.0 * psi3 * (1.0 - 6.0 * T) + psi2 * (9.0 - 68.0 * T) + 72.0 * psi * T
            + 24.0 * T * T)
               * D5 / 120.0
         - (61.0 + 662.0 * T + 1320.0 * T * T + 720.0 * T * T * T) * D7 / 5040.0)
        / std::cos(phi1);

    latitude = phi * DegreesPerRadian;
    // The sum is not wrapped: a point 4 degrees west of zone 1's meridian at -177 reads -181.
    longitude = CentralMeridian(zone) + deltaLambda * DegreesPerRadian;
}
