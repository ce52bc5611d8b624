#ifndef SABLESTATESETTINGS_H
#define SABLESTATESETTINGS_H

#include "TSable4Geometry.h"

#include <cmath>

// The settings and the pivot fit that both wayline engines share, on either engine's
// state record (whose members carry the same names).
namespace SableState {

// Written so that a value that is not a number is outside as well.
inline bool Within(double v, double low, double high)
{
    return v >= low && v <= high;
}

template<typename S>
int SetPivotRadius(S &s, double radius)
{
    if (!Within(radius, 1.0, 10000.0))
        return 0;
    s.pivotRadius = radius;
    return 1;
}

// A centre that is not a place in the field plane is ignored.
template<typename S>
void SetPivotCentre(S &s, double x, double y)
{
    if (!Sable4::IsPlace(x, y))
        return;
    s.pivotCentreX = x;
    s.pivotCentreY = y;
}

template<typename S>
int SetTolerance(S &s, double tolerance)
{
    if (!Within(tolerance, 0.01, 0.3))
        return 0;
    s.tolerance = tolerance;
    return 1;
}

template<typename S>
int SetShift(S &s, double shift)
{
    if (!Within(shift, -100.0, 100.0))
        return 0;
    s.shift = shift;
    return 1;
}

template<typename S>
int SetOffset(S &s, double a, double b)
{
    if (!Within(a, -100.0, 100.0) || !Within(b, -100.0, 100.0))
        return 0;
    s.offsetA = a;
    s.offsetB = b;
    return 1;
}

// Parameters that are not numbers are ignored; the compensation they feed must stay one.
template<typename S>
void SetLookAhead(S &s, double a, double b, unsigned char kind)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    s.lookAheadA = a;
    s.lookAheadB = b;
    s.lookAheadKind = kind;
}

// Marks the end of a recording; a curve's reference will end at the last point recorded
// so far.
template<typename S>
int SetEndMark(S &s, unsigned char on)
{
    if (!s.recording)
        return 0;
    s.endMark = on;
    if (on && s.moduleType == 3)
        s.endMarkIndex = s.lastRecordedIndex;
    return 1;
}

// Fits the pivot circle to the reference: the start of every reference segment and the
// end of the last, copied into the recorded list. fitCircle(points, count, cx, cy, radius)
// is the engine's least-squares fit, which rates the fit in pivotFitError.
template<typename S, typename Fit>
double FitPivot(S &s, Fit fitCircle)
{
    const int segments = s.referenceSegmentCount;
    if (segments < 3 || !s.referenceValid) {
        s.pivotFitError = 10.0;
        return 10.0;
    }
    SEnginePoint *points = s.recorded;
    for (int i = 0; i < segments; ++i)
        points[i] = s.referenceSegments[i].start;
    points[segments] = s.referenceSegments[segments - 1].end;
    double cx = 0.0, cy = 0.0, radius = 0.0;
    if (fitCircle(points, segments + 1, cx, cy, radius)) {
        s.pivotCentreX = cx;
        s.pivotCentreY = cy;
        s.pivotRadius = radius;
    }
    return s.pivotFitError;
}

} // namespace SableState

#endif
