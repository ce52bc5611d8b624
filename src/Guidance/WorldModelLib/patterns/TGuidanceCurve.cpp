/*
 * Thins recorded points into a curve, tells how near a position is to it and builds the parallel
 * line at a sideways offset. AddPoint maintains a chord and the points' largest distance from it,
 * which IsNear uses in place of a search over the edges. SetPoints leaves both alone, so Finalise
 * has to follow it. BuildOffset keeps the line for the last offset; with three or more points it
 * finds the edges that shrink to nothing, joins the shifted edges at corners and lets
 * TLockGuideCurve clean the result.
 */
#include "TGuidanceCurve.h"

#include "TLockGuideCurve.h"
#include "WorldPointHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float MinSpacing = 2.0f;
constexpr float StraightTolerance = 0.1f;
constexpr float MinChordLength = 10.0f;
// Stands for a side whose bisectors do not meet, so that the other side compares as nearer.
constexpr float Unreachable = 3.4028235e38f;

} // namespace

// True only when a vertex was added; false means that p was dropped or replaced the end. The
// second point is taken however close it lies, since it gives the first direction.
bool TGuidanceCurve::AddPoint(const TWorldPoint &p, bool raw)
{
    const size_t n = m_Points.size();
    if (n == 1) {
        m_LastSegment.Set(m_Points[0], p);
        m_Chord = m_LastSegment;
    } else if (n >= 2 && !raw) {
        if (m_Points.back().DistanceTo(p) < MinSpacing)
            return false;
        // m_LastSegment stays as it was when the end moves, so a slow bend cannot creep along
        // within the tolerance. After (0, 5) following (0, 0), the point (0.05, 9) replaces the
        // end; (0.3, 12) is 0.3 off the line and becomes a vertex.
        if (std::sqrt(m_LastSegment.DistanceSquaredToLine(p)) < StraightTolerance) {
            // A straight run keeps only its end.
            m_Points.back() = p;
            UpdateChord(p);
            return false;
        }
        m_LastSegment.Set(m_Points.back(), p);
    }
    m_Points.push_back(p);
    UpdateChord(p);
    return true;
}

void TGuidanceCurve::Reset()
{
    m_Points.clear();
    // Makes the next BuildOffset work again even for the offset built last.
    m_Offset = NoOffset;
    m_Deviation = 0.0f;
    m_DeviationSquared = 0.0f;
}

// Appends the points from first up to but without last to those already there. The source must not
// be this curve's own vector, as insert does not allow that.
void TGuidanceCurve::SetPoints(const std::vector<TWorldPoint> &source, int first, int last)
{
    m_Points.insert(m_Points.end(), source.begin() + first, source.begin() + last);
}

// Edge i runs from point i − 1 to point i, so i goes from 1 to the point count less one; it is not
// checked.
void TGuidanceCurve::GetSegment(int i, TSegment &out) const
{
    out.Set(m_Points[size_t(i - 1)], m_Points[size_t(i)]);
}

// Of equally near edges the first wins. With fewer than two points out stays untouched.
int TGuidanceCurve::NearestSegment(const TWorldPoint &p, TSegment &out) const
{
    if (m_Points.size() < 2)
        return -1;
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 1; i < m_Points.size(); ++i) {
        const float d = TSegment(m_Points[i - 1], m_Points[i]).DistanceSquaredToSegment(p);
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    GetSegment(best, out);
    return best;
}

bool TGuidanceCurve::DistanceSquaredTo(const TWorldPoint &p, float &out) const
{
    TSegment nearest;
    if (NearestSegment(p, nearest) < 0)
        return false;
    out = nearest.DistanceSquaredToSegment(p);
    return true;
}

// The same as distance to the chord's line < radius + deviation, without a root: radius 5 and
// deviation 2 give 25 + 4 > d − 20, so d < 49. The line is endless, so a point far past the
// curve's ends can pass too.
bool TGuidanceCurve::IsNear(const TWorldPoint &p, float radius) const
{
    const float d = m_Chord.DistanceSquaredToLine(p);
    return radius * radius + m_DeviationSquared > d - 2.0f * radius * m_Deviation;
}

float TGuidanceCurve::LargestDistanceFromChord() const
{
    float largest = 0.0f;
    for (const TWorldPoint &point : m_Points)
        largest = std::max(largest, std::sqrt(m_Chord.DistanceSquaredToLine(point)));
    return largest;
}

void TGuidanceCurve::UpdateChord(const TWorldPoint &p)
{
    // A short chord gives a poor direction, so it is laid anew once a point is more than
    // MinChordLength from the first, and the deviation is measured again for all points. From then
    // on the chord stays and the deviation can only grow, until Finalise.
    if (m_Chord.Length() < MinChordLength) {
        if (m_Points.empty() || m_Points.front().DistanceTo(p) <= MinChordLength)
            return;
        m_Chord.Set(m_Points.front(), p);
        m_Deviation = LargestDistanceFromChord();
    } else {
        m_Deviation = std::max(m_Deviation, std::sqrt(m_Chord.DistanceSquaredToLine(p)));
    }
    m_DeviationSquared = m_Deviation * m_Deviation;
}

void TGuidanceCurve::Finalise()
{
    m_Deviation = 0.0f;
    m_DeviationSquared = 0.0f;
    if (m_Points.empty())
        return;
    m_Chord.Set(m_Points.front(), m_Points.back());
    m_Deviation = LargestDistanceFromChord();
    m_DeviationSquared = m_Deviation * m_Deviation;
}

bool TGuidanceCurve::ContinuesForward(const TWorldPoint &p) const
{
    if (m_Points.size() < 3)
        return true;
    // Measured from the last point but one, and a right angle still counts as forward. With a
    // chord from (0, 0) to (0, 20) and that point at (0, 18), p = (3, 17) gives −20 and false.
    return Dot(m_Chord.End() - m_Chord.Start(), p - m_Points[m_Points.size() - 2]) >= 0.0f;
}

void TGuidanceCurve::BuildOffset(float offset, bool force)
{
    // Only the offset is compared; force plays no part when it is unchanged.
    if (offset == m_Offset)
        return;
    m_Offset = offset;
    m_OffsetPoints.clear();
    if (offset == 0.0f && !force) {
        m_OffsetPoints = m_Points;
        return;
    }
    if (m_Points.size() >= 3) {
        BuildJoinedOffset();
    } else if (m_Points.size() == 2) {
        const TSegment moved =
            TSegment(m_Points[0], m_Points[1]).Translated(TSegment(m_Points[0], m_Points[1]).RightNormal() * offset);
        m_OffsetPoints = {moved.Start(), moved.End()};
    }
}

void TGuidanceCurve::BuildVertexRecords()
{
    const int n = int(m_Vertices.size());
    // Fresh records also drop the collapse marks of the offset built before.
    m_VertexRecords.assign(size_t(n), SVertexRecord());
    for (int i = 0; i < n; ++i) {
        SVertexRecord &record = m_VertexRecords[size_t(i)];
        record.vertex = m_Vertices[size_t(i)];
        record.previous = i - 1;
        record.next = i + 1;
    }
    for (int j = 1; j + 1 < n; ++j) {
        const TWorldPoint &v = m_Vertices[size_t(j)];
        // A second point on the line that halves the corner: with neighbours straight below and to
        // the right it is v + (1, −1). The end vertices have one neighbour and get none.
        m_VertexRecords[size_t(j)].bisector = v + UnitDirectionBetween(v, m_Vertices[size_t(j - 1)])
                                              + UnitDirectionBetween(v, m_Vertices[size_t(j + 1)]);
    }
}

// q must have a neighbour on both sides, as both are read unchecked.
bool TGuidanceCurve::FindCandidate(int q, SCollapseCandidate &out) const
{
    const SVertexRecord &own = m_VertexRecords[size_t(q)];
    const SVertexRecord &previous = m_VertexRecords[size_t(own.previous)];
    const SVertexRecord &next = m_VertexRecords[size_t(own.next)];

    TWorldPoint r;
    TWorldPoint s;
    const bool hasR = IntersectLines(r, own.vertex, own.bisector, previous.vertex, previous.bisector);
    const bool hasS = IntersectLines(s, own.vertex, own.bisector, next.vertex, next.bisector);
    if (!hasR && !hasS)
        return false;
    const float d1 = hasR ? own.vertex.DistanceSquared(r) : Unreachable;
    const float d2 = hasS ? own.vertex.DistanceSquared(s) : Unreachable;

    // The side whose bisectors meet first is the edge that collapses first.
    const bool previousSide = d2 > d1;
    const TWorldPoint m = previousSide ? r : s;
    const SVertexRecord &a = previousSide ? previous : own;
    const SVertexRecord &b = previousSide ? own : next;
    const int aIndex = previousSide ? own.previous : q;
    const int bIndex = previousSide ? q : own.next;

    // Positive when m lies right of the edge from a to b. An edge shrinks only when moved towards
    // m, so a meeting point on the other side from the offset is no candidate.
    const float side = Dot(m - own.vertex, TWorldPoint(b.vertex.y - a.vertex.y, a.vertex.x - b.vertex.x));
    if (m_Offset > 0.0f ? side <= 0.0f : side >= 0.0f)
        return false;
    out.meeting = m;
    out.first = aIndex;
    out.second = bIndex;
    // The offset, squared, at which the edge has no length left. An edge of 4 between two
    // right-angle turns to the same side has its meeting point 2 away: offset 3 collapses it (4 ≤
    // 9), offset 1 does not.
    out.distanceSquared = m.DistanceSquared(ProjectPointOnLine(m, a.vertex, b.vertex));
    return true;
}

void TGuidanceCurve::BuildJoinedOffset()
{
    m_Vertices = m_Points;
    m_Candidates.clear();
    BuildVertexRecords();
    const int n = int(m_Vertices.size());

    if (n != 3) {
        for (int b = 1; b < n - 2;) {
            SCollapseCandidate candidate;
            if (FindCandidate(b, candidate)) {
                m_Candidates.push_back(candidate);
                // When the edge ahead was taken, its far vertex is used up and skipped: edge (3,
                // 4) found from 3 goes on at 5, edge (2, 3) at 4.
                b += candidate.second == b + 1 ? 2 : 1;
            } else {
                ++b;
            }
        }
    }
    const float offsetSquared = m_Offset * m_Offset;
    for (const SCollapseCandidate &candidate : m_Candidates) {
        if (candidate.distanceSquared <= offsetSquared) {
            m_VertexRecords[size_t(candidate.first)].collapsed = true;
            m_VertexRecords[size_t(candidate.second)].collapsed = true;
        }
    }

    std::vector<TWorldPoint> joined;
    joined.push_back(m_Vertices[0] + UnitNormalBetween(m_Vertices[0], m_Vertices[1]) * m_Offset);
    for (int i = 1; i + 1 < n; ++i) {
        // In a run of collapsed vertices only the first keeps its corner; with 3 and 4 marked, 4
        // is left out.
        if (m_VertexRecords[size_t(i - 1)].collapsed && m_VertexRecords[size_t(i)].collapsed)
            continue;
        const TWorldPoint &before = m_Vertices[size_t(i - 1)];
        const TWorldPoint &at = m_Vertices[size_t(i)];
        const TWorldPoint &after = m_Vertices[size_t(i + 1)];
        const TWorldPoint shiftIn = UnitNormalBetween(before, at) * m_Offset;
        const TWorldPoint shiftOut = UnitNormalBetween(at, after) * m_Offset;
        TWorldPoint corner;
        // Without a crossing the vertex adds nothing, and the line runs straight on to the next
        // corner.
        if (IntersectLines(corner, before + shiftIn, at + shiftIn, at + shiftOut, after + shiftOut))
            joined.push_back(corner);
    }
    joined.push_back(m_Vertices[size_t(n - 1)] + UnitNormalBetween(m_Vertices[size_t(n - 2)], m_Vertices[size_t(n - 1)]) * m_Offset);

    TLockGuideCurve cleanUp(m_Offset);
    for (const TWorldPoint &point : joined)
        cleanUp.AddPoint(point);
    cleanUp.RemoveLoops();
    cleanUp.RemoveBackTurns();
    cleanUp.RemoveSpikes();
    // Taken over only after all three passes, so the uncleaned joins never show in the offset
    // line.
    m_OffsetPoints = cleanUp.GetPoints();
}
