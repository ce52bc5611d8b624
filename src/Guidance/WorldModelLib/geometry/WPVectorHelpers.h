#ifndef WPVECTORHELPERS_H
#define WPVECTORHELPERS_H

#include "TWorldPoint.h"

#include <vector>

// Polygon functions of the local plane, shared by the whole console.
//
// A ring is a list of points whose last point joins the first. Orientation is read with
// x to the right and y upwards: outer rings run counter-clockwise and have a positive
// signed area, holes run clockwise and have a negative one. A polygon set holds outer
// rings and holes in any order. Every function is re-entrant.
namespace WPVectorHelpers {

using Ring = std::vector<TWorldPoint>;
using PolygonSet = std::vector<Ring>;

// The clipper's operations, as the callers pass them.
enum EBooleanOperation
{
    Intersection = 0,
    Union = 1,
    Difference = 2, // subject less clip
    ExclusiveOr = 3
};

// Shoelace area in square metres, counter-clockwise positive; 0 for an empty ring.
double PolygonArea(const Ring &ring);

// Sum of the rings' signed areas: the outer areas less the holes.
float PolygonSetArea(const PolygonSet &set);

// Crossing-number test: a point on a bottom edge is inside, on a top edge outside.
bool IsPointInPolygon(const TWorldPoint &point, const Ring &ring);

// Inside at least one outer ring and inside no hole.
bool IsPointInPolygonSet(const TWorldPoint &point, const PolygonSet &set);

// True when the ring never turns clockwise; collinear corners are accepted.
bool IsConvex(const Ring &ring);

TWorldPoint ClosestPointOnSegment(const TWorldPoint &point, const TWorldPoint &a, const TWorldPoint &b);

// Douglas-Peucker simplification; fewer than three points simplify to nothing. A
// negative tolerance is treated as 0.
Ring SimplifyPolygon(const Ring &points, float tolerance, bool closed);

// One recursive step of SimplifyPolygon over the span first..last (indices taken modulo
// the point count, so last may equal the count to mean point 0 again).
void SimplifySpan(const Ring &points, std::vector<bool> &keep, int first, int last, float tolerance);

// The ring moved by distance to the left of its direction of travel (inwards for a
// counter-clockwise ring), with arcs of at most arcStep metres round the outer corners.
// The outline may cross itself at inner corners.
Ring OffsetRing(const Ring &ring, float distance, float arcStep);

// The cleaned offset of one ring / the union of the cleaned offsets of all rings.
PolygonSet BufferPolygon(const Ring &ring, float distance, float arcStep);
PolygonSet BufferPolygonSet(const PolygonSet &set, float distance, float arcStep);

// Boolean operation on the millimetre grid with the positive fill rule. The result lists
// each outer ring followed by its holes and the islands inside them; ringOwners, when
// given, receives for every result ring the index of the top-level ring it belongs to.
// On failure the result is empty and ringOwners is left as it was.
PolygonSet PolygonBoolean(const PolygonSet &subject, bool subjectClosed, const PolygonSet &clip,
                          int operation, std::vector<int> *ringOwners = nullptr);

PolygonSet RingBoolean(const Ring &subject, const Ring &clip, int operation,
                       std::vector<int> *ringOwners = nullptr);

} // namespace WPVectorHelpers

#endif
