#ifndef TSEGMENT_H
#define TSEGMENT_H

#include "TWorldPoint.h"

class TCellPoint;
class TRect;

// A directed segment of the field plane from start to end. "Left" and "right" are the
// sides on the ground looking along start → end; with y pointing south the left side is
// the one the normal (dy, −dx) points to.
class TSegment
{
public:
    // Below this denominator two lines count as parallel.
    static constexpr double ParallelThreshold = 0.0001;

    TSegment() = default;
    TSegment(const TWorldPoint &start, const TWorldPoint &end) : m_Start(start), m_End(end) {}
    TSegment(float startX, float startY, float endX, float endY) : m_Start(startX, startY), m_End(endX, endY) {}
    // From an array of two points, start first.
    explicit TSegment(const TWorldPoint *points) : m_Start(points[0]), m_End(points[1]) {}
    explicit TSegment(const TWorldPoint &point) : m_Start(point), m_End(point) {}
    TSegment(const TSegment &) = default;
    TSegment &operator=(const TSegment &) = default;
    virtual ~TSegment() = default;

    // The segment of the given length from p along a plane heading in degrees (0 = +y).
    static TSegment FromPointHeading(const TWorldPoint &p, float heading, float length);

    TWorldPoint Start() const { return m_Start; }
    TWorldPoint End() const { return m_End; }
    void Set(const TWorldPoint &start, const TWorldPoint &end);
    void SetBoth(const TWorldPoint &point);
    // The next piece of a polyline: the old end becomes the start.
    void Advance(const TWorldPoint &point);
    void Reverse();
    // Afterwards start.y ≥ end.y: the segment points north or lies east–west.
    void OrientNorthward();
    TSegment &operator+=(const TWorldPoint &vector);
    TSegment &operator-=(const TWorldPoint &vector);
    TSegment Translated(const TWorldPoint &vector) const;

    bool operator==(const TSegment &other) const { return m_Start == other.m_Start && m_End == other.m_End; }
    bool operator!=(const TSegment &other) const { return m_Start != other.m_Start || m_End != other.m_End; }
    bool HasLength() const { return m_Start != m_End; }

    float Length() const { return m_Start.DistanceTo(m_End); }
    // Degrees [0, 360) from +y (south, 0) towards +x (east, 90); north is 180. Not a
    // compass heading.
    float Heading() const;
    TWorldPoint Midpoint() const { return (m_Start + m_End) / 2.0f; }
    // The x of the segment's line at height y; false for a horizontal segment or a y
    // outside the segment's y range.
    bool XAtY(float y, float &x) const;
    TCellPoint MidpointCell() const;
    void ExtendRect(TRect &rect) const;

    // Unit direction; (0, 1) for a zero-length segment.
    TWorldPoint Direction() const;
    // Unit normal (dy, −dx) / length, on the segment's left on the ground (the name is
    // historical); (0, 1) for a zero-length segment.
    TWorldPoint RightNormal() const;
    // (−dy, dx), not normalised, on the segment's right on the ground.
    TWorldPoint LeftNormal() const;
    // Moved by distance along RightNormal: positive to the left on the ground.
    TSegment Offset(float distance) const;
    void OffsetInPlace(float distance);

    // Crossing of the two infinite lines; false, out untouched, when parallel.
    bool IntersectLines(const TSegment &other, TWorldPoint &out) const;
    // The other segment's infinite line crossing this segment (within its bounding box,
    // ends included). out holds the line crossing even when the answer is false.
    bool Intersect(const TSegment &other, TWorldPoint &out) const;
    // Proper crossing of the two segments: a crossing at either start point counts, one
    // at either end point does not.
    bool SegmentIntersect(const TSegment &other, TWorldPoint &out) const;

    // −1 before the start, 0 within, 1 beyond the end, judged axis by axis, x first.
    int Classify(const TWorldPoint &p) const;
    // Foot of the perpendicular on the infinite line.
    TWorldPoint ProjectPoint(const TWorldPoint &p) const;
    // The nearest point of the segment itself.
    TWorldPoint ClosestPoint(const TWorldPoint &p) const;
    float DistanceToPoint(const TWorldPoint &p) const;
    float DistanceSquaredToLine(const TWorldPoint &p) const;
    float DistanceToSegment(const TWorldPoint &p) const;
    float DistanceSquaredToSegment(const TWorldPoint &p) const;

    // Cross-track position of p against the lines parallel to this segment, width apart.
    // dir is the vehicle's heading vector, shift a lateral shift in metres that counts
    // double when driving against the segment. Passes on the left on the ground are
    // positive. Returns the travel sign: 1 along the segment, −1 against it.
    int GetPassOffset(const TWorldPoint &p, const TWorldPoint &dir, float width, float shift, float &offset,
                      int &pass) const;
    // The same lines without shift; passes on the right are positive and the offset
    // carries only the travel sign.
    int GetPassOffsetLeft(const TWorldPoint &p, const TWorldPoint &dir, float width, float &offset,
                          int &pass) const;
    // DistanceToPoint, negative on the right on the ground, and negated again when dir
    // runs against the segment.
    float SignedDistance(const TWorldPoint &p, const TWorldPoint &dir) const;

protected:
    TWorldPoint m_Start;
    TWorldPoint m_End;
};

#endif
