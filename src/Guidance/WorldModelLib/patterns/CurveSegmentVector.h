#ifndef CURVESEGMENTVECTOR_H
#define CURVESEGMENTVECTOR_H

#include "TWorldPoint.h"

#include <QVector>
#include <vector>

// One polyline point of a smooth path, with the circle through it and its neighbours.
struct SCurveSegment
{
    bool hasArc = false;
    TWorldPoint center;
    TWorldPoint point;
    // Straight distance to the next point; 0 for the last one.
    double length = 0.0;
    // Clamped to [0.02, 1000]; 1000 when there is no usable circle.
    double radius = 1000.0;
};

// A place on the path: distance metres beyond the point of record index.
struct SCurvePosition
{
    int index = 0;
    double distance = 0.0;
};

typedef QVector<SCurveSegment> TCurveSegmentVector;

void InitCurveSegmentVector(TCurveSegmentVector &vector);
int CurveSegmentVectorSize(const TCurveSegmentVector &vector);
// Rebuilds the path through points; false when the points are those already held.
bool UpdateCurveSegmentVector(TCurveSegmentVector &vector, const std::vector<TWorldPoint> &points);
// Moves pos by delta metres (negative: backwards), stopping at either end; answers the
// distance actually moved.
float AdvanceCurvePosition(const TCurveSegmentVector &vector, SCurvePosition &pos, float delta);
// The point at fraction t between record index and the next, blended from both circles.
TWorldPoint InterpolateCurveSegment(const TCurveSegmentVector &vector, int index, double t);
TWorldPoint CurvePositionPoint(const TCurveSegmentVector &vector, const SCurvePosition &pos);
SCurvePosition NearestCurvePosition(const TCurveSegmentVector &vector, const TWorldPoint &p);
// Unit direction of travel at pos.
TWorldPoint CurvePositionDirection(const TCurveSegmentVector &vector, const SCurvePosition &pos);

#endif
