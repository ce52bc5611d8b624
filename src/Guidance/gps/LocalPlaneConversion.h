#ifndef LOCALPLANECONVERSION_H
#define LOCALPLANECONVERSION_H

#include "TGeographicPoint.h"
#include "TWorldPoint.h"

// Exact conversions between the field plane and WGS-84 through the local tangent frame at
// the reference point. The plane's x is metres east and its y metres south (minus the
// frame's north). Each call builds the frame afresh, so the functions hold no state and
// serve every thread.

// The height of the result is that of the tangent-plane point, so it rises with the
// distance from the reference (about 0.078 m at 1 km).
TGeographicPoint LocalToGeo(const TWorldPoint &point, const TGeographicPoint &reference);

// Uses the point's own height.
TWorldPoint GeoToLocal(const TGeographicPoint &point, const TGeographicPoint &reference);

#endif
