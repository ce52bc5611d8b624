/*
 * Computes everything about a four-cornered area from its two stored edges, deriving the sides and
 * the corner ring on demand. Area and the containment tests go round the ring, while the clip
 * methods try the four edges in a fixed order. The swath methods move the quad along a path by
 * handing the leading edge to the trailing one before laying a new leading edge.
 */
#include "TQuad.h"

#include "TPolygon.h"
#include "TRect.h"
#include "WorldPointHelpers.h"

#include <cmath>

TQuad::TQuad(const TWorldPoint &p1, const TWorldPoint &p2, const TWorldPoint &p3, const TWorldPoint &p4)
    : m_Edge1(p3, p4), m_Edge2(p1, p2)
{
}

TQuad::TQuad(const TWorldPoint *corners) : TQuad(corners[0], corners[1], corners[2], corners[3]) {}

TQuad::TQuad(const TWorldPoint &centre, float halfSide)
{
    SetSquare(centre, halfSide);
}

TCellPoint TQuad::CenterCell() const
{
    return Centroid().ToCellPoint();
}

void TQuad::SetEdges(const TSegment &edge1, const TSegment &edge2)
{
    m_Edge1 = edge1;
    m_Edge2 = edge2;
}

void TQuad::SetSquare(const TWorldPoint &centre, float halfSide)
{
    m_Edge1 = TSegment(centre.x - halfSide, centre.y - halfSide, centre.x + halfSide, centre.y - halfSide);
    m_Edge2 = TSegment(centre.x - halfSide, centre.y + halfSide, centre.x + halfSide, centre.y + halfSide);
}

std::array<TWorldPoint, 4> TQuad::Ring() const
{
    // edge2 is taken backwards because both edges run the same way; taken forwards, the outline
    // would cross itself.
    return {m_Edge1.Start(), m_Edge1.End(), m_Edge2.End(), m_Edge2.Start()};
}

TRect TQuad::BoundingRect() const
{
    TRect rect;
    ExtendRect(rect);
    return rect;
}

void TQuad::ExtendRect(TRect &rect) const
{
    m_Edge1.ExtendRect(rect);
    m_Edge2.ExtendRect(rect);
}

float TQuad::Area() const
{
    const std::array<TWorldPoint, 4> ring = Ring();
    float sum = 0.0f;
    // Sums the cross products round the ring, wrapping from the last corner to the first. A square
    // with half side 5 around the origin gives 4 × 50 = 200, so an area of 100; fabs removes the
    // influence of the turning direction.
    for (size_t i = 0; i < ring.size(); ++i)
        sum += ring[i].Cross(ring[(i + 1) % ring.size()]);
    return std::fabs(sum) * 0.5f;
}

TWorldPoint TQuad::Centroid() const
{
    // The mean of the corners, which for an uneven quad differs from the centre of its area.
    return (m_Edge1.Start() + m_Edge1.End() + m_Edge2.Start() + m_Edge2.End()) / 4.0f;
}

bool TQuad::ContainsPoint(const TWorldPoint &p) const
{
    TPolygon polygon;
    for (const TWorldPoint &corner : Ring())
        polygon.AddPoint(corner.x, corner.y);
    return polygon.Contains(p.x, p.y);
}

bool TQuad::Overlaps(const TQuad &other) const
{
    const std::array<TWorldPoint, 4> mine = Ring();
    const std::array<TWorldPoint, 4> theirs = other.Ring();
    for (size_t i = 0; i < mine.size(); ++i) {
        // Both directions are needed: when one quad lies wholly within the other, only the inner
        // one has corners inside.
        if (ContainsPoint(theirs[i]) || other.ContainsPoint(mine[i]))
            return true;
    }
    return false;
}

bool TQuad::ClipSegment(const TSegment &line, TSegment &out) const
{
    TWorldPoint hits[2];
    int found = 0;
    for (const TSegment &edge : {m_Edge1, m_Edge2, SideStart(), SideEnd()}) {
        if (!edge.Intersect(line, hits[found]))
            continue;
        // The second hit returns at once, so found never passes 1; with fewer than two hits out
        // stays untouched.
        if (found == 1) {
            out.Set(hits[0], hits[1]);
            return true;
        }
        found = 1;
    }
    return false;
}

bool TQuad::ClipSegmentPart(const TSegment &segment, TSegment &out, int index) const
{
    for (const TSegment &edge : {m_Edge1, m_Edge2, SideStart(), SideEnd()}) {
        TWorldPoint crossing;
        if (!edge.SegmentIntersect(segment, crossing))
            continue;
        // Any index other than 0 moves the end. The crossing is the first in edge order, not the
        // nearest along the segment.
        if (index == 0)
            out.Set(crossing, segment.End());
        else
            out.Set(segment.Start(), crossing);
        return true;
    }
    return false;
}

bool TQuad::HasExtent() const
{
    // When neither edge has length each is a single point, so comparing the starts settles it.
    return m_Edge1.HasLength() || m_Edge2.HasLength() || m_Edge1.Start() != m_Edge2.Start();
}

void TQuad::CollapseTo(const TWorldPoint &p)
{
    m_Edge1.SetBoth(p);
    m_Edge2.SetBoth(p);
}

void TQuad::AdvanceSwath(const TWorldPoint &p, float width, const TWorldPoint &dir)
{
    TWorldPoint right, left;
    if (HasExtent()) {
        // Must come before edge1 is overwritten, so that consecutive pieces share this
        // cross-section without a gap.
        m_Edge2 = m_Edge1;
    } else {
        MakeOffsetPair(m_Edge2.Midpoint(), width, dir, right, left);
        m_Edge2.Set(right, left);
    }
    MakeOffsetPair(p, width, dir, right, left);
    m_Edge1.Set(right, left);
}

void TQuad::AdvanceSwathTo(const TWorldPoint &p, float width)
{
    // Read before edge2 is replaced, so the direction starts at the trailing edge as it was on
    // entry. With edge2 centred on (0, 0), edge1 on (0, 10) and p at (5, 20), it runs from (0, 0)
    // to (5, 20).
    const TWorldPoint from = m_Edge2.Midpoint();
    TWorldPoint right, left;
    if (HasExtent()) {
        m_Edge2 = m_Edge1;
    } else {
        MakeStartCrossSection(from, p, width, right, left);
        m_Edge2.Set(right, left);
    }
    MakeEndCrossSection(from, p, width, right, left);
    m_Edge1.Set(right, left);
}
