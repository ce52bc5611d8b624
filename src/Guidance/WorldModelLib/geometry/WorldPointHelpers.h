#ifndef WORLDPOINTHELPERS_H
#define WORLDPOINTHELPERS_H

#include "TWorldPoint.h"

struct TGeographicPoint;

// Free helpers on points of the field plane. "Right" and "left" are the sides on the
// ground, looking from the first point towards the second.

// The farthest, in metres east or south, that a place read from a stored file may lie from
// the reference point. Fields are worked within a few kilometres of it; past 1000 km the
// tangent plane is no map of the ground and floats resolve only centimetres, while every
// swath, pass and cell number computed from coordinates within the bound fits an int with
// room to spare. A value beyond it is damage (a flipped exponent bit, a hand-edited file).
constexpr double MaximumPlaneCoordinate = 1.0e6;

// Finite and no farther from the reference point than MaximumPlaneCoordinate. Also for
// distances in the plane, such as a radius.
bool IsPlausiblePlaneCoordinate(double value);
bool IsPlausiblePlanePoint(const TWorldPoint &point);

// A latitude and longitude that name a place on the earth: finite, within ±90 and ±180
// degrees.
bool IsPlausibleGeodetic(double latitude, double longitude);
// The same, with a height within MaximumHeight of the ellipsoid, where the ground lies:
// the origin of a plane that stored positions can be placed in. A plane whose origin
// floats far above the ground shrinks what is carried into it and back.
bool IsPlausibleGeodetic(const TGeographicPoint &point);
constexpr double MaximumHeight = 1.0e4; // metres

// The dot product of two points taken as vectors from the origin.
inline float Dot(const TWorldPoint &a, const TWorldPoint &b)
{
    return a.x * b.x + a.y * b.y;
}

// The unit normal of a → b on its left on the ground; (0, 1) when the points coincide.
TWorldPoint UnitNormalBetween(const TWorldPoint &a, const TWorldPoint &b);

// The unit direction from a to b; (0, 1) when the points coincide.
TWorldPoint UnitDirectionBetween(const TWorldPoint &a, const TWorldPoint &b);

// Crossing of the infinite lines p1p2 and p3p4. Only exactly parallel lines answer
// false, and then out is left as it was.
bool IntersectLines(TWorldPoint &out, const TWorldPoint &p1, const TWorldPoint &p2, const TWorldPoint &p3,
                    const TWorldPoint &p4);

// Foot of the perpendicular from p on the infinite line ab; a when a and b are the
// same point exactly.
TWorldPoint ProjectPointOnLine(const TWorldPoint &p, const TWorldPoint &a, const TWorldPoint &b);

// Signed angle at v from the direction towards a to the direction towards b, in radians
// (−π, π], counter-clockwise in coordinates positive.
float AngleBetween(const TWorldPoint &a, const TWorldPoint &v, const TWorldPoint &b);

// The two points width/2 either side of centre across the unit direction dir: out1 on
// the right of dir, out2 on its left.
void MakeOffsetPair(const TWorldPoint &centre, float width, const TWorldPoint &dir, TWorldPoint &out1,
                    TWorldPoint &out2);

// Corners of a strip of the given width from p to q: right and left at p, then right and
// left at q.
void MakeSwathCorners(const TWorldPoint &p, const TWorldPoint &q, float width, TWorldPoint corners[4]);

// Cross-sections of that strip through p and through q (right end first).
void MakeStartCrossSection(const TWorldPoint &p, const TWorldPoint &q, float width, TWorldPoint &out1,
                           TWorldPoint &out2);
void MakeEndCrossSection(const TWorldPoint &p, const TWorldPoint &q, float width, TWorldPoint &out1,
                         TWorldPoint &out2);

#endif
