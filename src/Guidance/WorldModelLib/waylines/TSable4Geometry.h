#ifndef TSABLE4GEOMETRY_H
#define TSABLE4GEOMETRY_H

// Plane geometry of the newer wayline engine, in the engine's own plane (x east, y north,
// metres; headings anticlockwise from east, radians). Plain doubles, no allocation; the
// guard constants are part of the engine's behaviour, as its waylines depend on them.

struct SEnginePoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0; // carried along unchanged
    unsigned char smoothed = 0;
};

inline SEnginePoint EnginePoint(double x, double y, double z = 0.0)
{
    SEnginePoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

struct SEngineSegment
{
    SEnginePoint start;
    SEnginePoint end;
    int id = 0;
    unsigned char flag = 0;
};

struct SProjection
{
    double x = 0.0; // the foot point
    double y = 0.0;
    double distance = 0.0; // positive right of the segment's direction
    int code = 0;          // -1 before its start, 1 beyond its end, 0 within
};

struct SCircle
{
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
};

namespace Sable4 {

SEngineSegment MakeSegment(const SEnginePoint &start, const SEnginePoint &end, int id, unsigned char flag = 0);

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;
constexpr double FailedRadius = 1e6;
// Farther from the field plane's origin than any place on the earth: the engine takes no
// point beyond it, so that its squares and sums stay finite.
constexpr double MaxCoordinate = 1e7;

// The point a fraction t of the way from one point to another, the third value with it.
SEnginePoint Along(const SEnginePoint &from, const SEnginePoint &to, double t);
// A recording's jump of r metres from points[last] to p is filled with points on the
// straight line about 5 m apart (from 15 m on), as many as fit before the new point when
// lastIndex is the list's last index. Answers how many were put in after points[last].
int FillGap(SEnginePoint *points, int last, const SEnginePoint &p, double r, int lastIndex);

// A finite point within MaxCoordinate of the origin.
bool IsPlace(double x, double y);

// 1 when v > 0, else -1 (also for 0).
double Sign(double v);
double SymmetricRemainder(double a, double b);
// One step of 2 pi towards (-pi, pi].
double WrapOnce(double angle);
double SquaredDistance(const SEnginePoint &p, const SEngineSegment &record);
double SquaredDistance(const SEnginePoint &a, const SEnginePoint &b);
// The distance with its square floored at 1e-10.
double FlooredDistance(const SEnginePoint &a, const SEnginePoint &b);
double SegmentLength(const SEngineSegment &record);
double SignedStartDistance(const SEngineSegment &record, const SEnginePoint &p);
double FractionAlong(const SEngineSegment &record, const SEnginePoint &p);
double Heading(const SEngineSegment &record);
double Heading(const SEnginePoint &from, const SEnginePoint &to);
double Sagitta(double a, double radius);
double LookAheadOffset(double a, double b, double c);
bool Collinear(const SEnginePoint &p, const SEnginePoint &q, const SEnginePoint &r);
SProjection Project(const SEnginePoint &p, const SEngineSegment &record);

// The record whose start is nearest to p, the first of equals; -1 without a usable path.
int NearestSegment(const SEngineSegment *list, int n, const SEnginePoint &p, bool pathReady);
// The same among the records around the previous index c: within c - w .. c + w when
// windowed (wrapping round the list's ends with wrap), else up to c or, searching ahead,
// some way past it.
int NearestSegment(const SEngineSegment *list, int n, const SEnginePoint &p, bool pathReady, int c, bool windowed,
                   int w, bool wrap, bool searchAhead);

// The circle through three points, optionally first moved to equal distances from the
// middle one; false when they lie on a line or the circle is implausibly small or large.
bool CircleThrough(SEnginePoint p1, const SEnginePoint &p2, SEnginePoint p3, bool equalLegs, SCircle &circle);
// The centre of the circle through three points that do not lie on a line: where the
// perpendicular bisectors of p1p2 and p2p3 meet, their slopes kept finite.
void CircumCentre(const SEnginePoint &p1, const SEnginePoint &p2, const SEnginePoint &p3, double &x, double &y);
// The smallest circle through runs of three successive points; 1e6 with fewer than three.
double MinimumCircumradius(const SEnginePoint *points, int n);
// True when the segments p1p2 and p3p4 cross at a point strictly inside both.
bool SegmentsIntersect(const SEnginePoint &p1, const SEnginePoint &p2, const SEnginePoint &p3,
                       const SEnginePoint &p4);
// In place, Gauss-Jordan on the diagonal; false (the matrix spoilt) on a zero pivot.
bool Invert3x3(double m[3][3]);

// The lists a least-squares circle fit works in, capacity rows long, owned by the
// engine's state so that a fit allocates nothing.
struct SCircleFitWork
{
    double *residuals;
    double (*design)[3];
    double (*normal)[3];
    double *products;
    int capacity;
};

// Least squares in two linearised steps from the centroid of points 0 .. k - 1 (at most
// the work's capacity). fitError receives the fit's error figure after each step, 10 when
// the points are too few or the fit does not come out as numbers (the answer then
// false).
bool FitCircle(const SEnginePoint *points, int k, const SCircleFitWork &work, double &cx, double &cy,
               double &radius, double &fitError);

} // namespace Sable4

#endif
