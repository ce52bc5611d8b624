#ifndef TQUAD_H
#define TQUAD_H

#include "TCellPoint.h"
#include "TSegment.h"

#include <array>

class TRect;

// A four-cornered area of the field plane held as two edges that normally run the same
// way. Its ring of corners is edge1.start, edge1.end, edge2.end, edge2.start. For the
// map view edge1 is the bottom of the screen and edge2 the top, both left to right.
class TQuad
{
public:
    TQuad() = default;
    // The ground under the screen's top-left, top-right, bottom-left and bottom-right
    // corners: edge1 = p3 → p4, edge2 = p1 → p2.
    TQuad(const TWorldPoint &p1, const TWorldPoint &p2, const TWorldPoint &p3, const TWorldPoint &p4);
    // The same from an array of four points.
    explicit TQuad(const TWorldPoint *corners);
    TQuad(const TSegment &edge1, const TSegment &edge2) : m_Edge1(edge1), m_Edge2(edge2) {}
    // A square around centre: edge1 is its north edge, edge2 its south edge, both
    // running west to east.
    TQuad(const TWorldPoint &centre, float halfSide);
    TQuad(const TQuad &) = default;
    TQuad &operator=(const TQuad &) = default;
    virtual ~TQuad() = default;

    // The cell that holds the centroid.
    virtual TCellPoint CenterCell() const;

    void SetEdges(const TSegment &edge1, const TSegment &edge2);
    void SetSquare(const TWorldPoint &centre, float halfSide);

    TSegment Edge1() const { return m_Edge1; }
    TSegment Edge2() const { return m_Edge2; }
    // edge2.start → edge1.start and edge1.end → edge2.end.
    TSegment SideStart() const { return TSegment(m_Edge2.Start(), m_Edge1.Start()); }
    TSegment SideEnd() const { return TSegment(m_Edge1.End(), m_Edge2.End()); }
    float Edge1Length() const { return m_Edge1.Length(); }
    float Edge2Length() const { return m_Edge2.Length(); }

    TRect BoundingRect() const;
    void ExtendRect(TRect &rect) const;
    float Area() const;
    TWorldPoint Centroid() const;

    bool operator==(const TQuad &other) const { return m_Edge1 == other.m_Edge1 && m_Edge2 == other.m_Edge2; }
    bool operator!=(const TQuad &other) const { return m_Edge1 != other.m_Edge1 || m_Edge2 != other.m_Edge2; }

    // Ties as the polygon's: on an axis-parallel square the west side and the side of
    // largest y are inside, the east side and the side of smallest y outside.
    bool ContainsPoint(const TWorldPoint &p) const;
    // A corner of either quad inside the other. Quads that cross without a corner
    // inside each other do not count.
    bool Overlaps(const TQuad &other) const;
    // The chord of the infinite line through the quad: the first two edges, in the
    // order edge1, edge2, SideStart, SideEnd, that the line crosses.
    bool ClipSegment(const TSegment &line, TSegment &out) const;
    // The segment with its start (index 0) or end (index 1) moved to its first crossing
    // with an edge; false, out untouched, when it crosses none.
    bool ClipSegmentPart(const TSegment &segment, TSegment &out, int index) const;

    // False only for a quad collapsed to one point.
    bool HasExtent() const;
    void CollapseTo(const TWorldPoint &p);
    // Moves a swath piece forward: the leading cross-section edge1 becomes the trailing
    // edge2, and a new leading edge of the given width is laid across dir at p, from its
    // right end to its left end on the ground. A collapsed quad first lays its trailing
    // edge across dir at the collapse point.
    void AdvanceSwath(const TWorldPoint &p, float width, const TWorldPoint &dir);
    // The same, with the direction from the trailing edge's midpoint to p.
    void AdvanceSwathTo(const TWorldPoint &p, float width);

private:
    std::array<TWorldPoint, 4> Ring() const;

    TSegment m_Edge1;
    TSegment m_Edge2;
};

#endif
