/*
 * Repairs the points of an offset line in place, after AddPoint has collected them. RemoveLoops
 * works on crossings between edges alone, while RemoveBackTurns and RemoveSpikes walk the line
 * with m_A and m_B as the last direction for IsForward. Both set these references anew at their
 * start, so nothing carries over between passes.
 */
#include "TLockGuideCurve.h"

#include "TSegment.h"
#include "WorldPointHelpers.h"

TLockGuideCurve::TLockGuideCurve(float offset) : m_Offset(offset)
{
}

void TLockGuideCurve::AddPoint(const TWorldPoint &p)
{
    m_Points.push_back(p);
}

bool TLockGuideCurve::IsForward(const TWorldPoint &p) const
{
    if (m_A.x == 0.0f || m_B.x == 0.0f)
        return true;
    float d = TSegment(m_B, p).Heading() - TSegment(m_A, m_B).Heading();
    // Brings the difference into −180 to 180: turning from 350 to 10 gives −340, thus 20, which is
    // forward.
    if (d < -180.0f)
        d += 360.0f;
    else if (d > 180.0f)
        d -= 360.0f;
    return d >= -90.0f && d <= 90.0f;
}

bool TLockGuideCurve::RemoveLoops()
{
    bool cut = false;
    for (int i = 1; i < int(m_Points.size()); ++i) {
        const TSegment current(m_Points[size_t(i - 1)], m_Points[size_t(i)]);
        for (int j = 2; i - j > 1; ++j) {
            const TSegment earlier(m_Points[size_t(i - j)], m_Points[size_t(i - j - 1)]);
            TWorldPoint crossing;
            if (!current.SegmentIntersect(earlier, crossing))
                continue;
            // A crossing far back is the line's overall shape, not a loop of the offset.
            if (j >= int(m_Points.size()) / 2)
                continue;
            // For i = 6 and j = 3, edges 5–6 and 2–3 cross: points 3, 4 and 5 give way to the
            // crossing. The indexes have shifted, so the search restarts; each cut shortens the
            // line, so it ends.
            m_Points.erase(m_Points.begin() + (i - j), m_Points.begin() + i);
            m_Points.insert(m_Points.begin() + (i - j), crossing);
            cut = true;
            i = 0;
            break;
        }
    }
    return cut;
}

int TLockGuideCurve::CutBackTurn(int a)
{
    const int n = int(m_Points.size());
    if (a + 1 >= n || a < 2)
        return a;
    const TWorldPoint p = m_Points[size_t(a)];
    const TWorldPoint q = m_Points[size_t(a + 1)];
    const TSegment ray(q, p + UnitDirectionBetween(p, q) * m_Offset);
    for (int e = a - 2; e >= 0; --e) {
        TWorldPoint crossing;
        if (ray.SegmentIntersect(TSegment(m_Points[size_t(e + 1)], m_Points[size_t(e)]), crossing)) {
            m_Points.erase(m_Points.begin() + (e + 1), m_Points.begin() + a);
            m_Points.insert(m_Points.begin() + (e + 1), crossing);
            // Point a has moved here: with a = 6 and e = 3, points 4 and 5 are replaced by the
            // crossing at 4, and the old point 6 is now 5.
            return e + 2;
        }
    }
    return a;
}

void TLockGuideCurve::RemoveBackTurns()
{
    if (m_Points.size() < 4)
        return;
    m_A = m_Points[0];
    m_B = m_Points[1];
    for (int i = 2; i < int(m_Points.size()); ++i) {
        const TWorldPoint pt = m_Points[size_t(i)];
        if (IsForward(pt)) {
            m_A = m_B;
        } else {
            i = CutBackTurn(i);
            m_A = TWorldPoint();
        }
        m_B = pt;
    }
}

void TLockGuideCurve::RemoveSpikes()
{
    if (m_Points.size() < 4)
        return;
    m_A = m_Points[0];
    m_B = m_Points[1];
    for (size_t k = 2; k < m_Points.size(); ++k) {
        const TWorldPoint pt = m_Points[k];
        if (IsForward(pt)) {
            m_A = m_B;
            m_B = pt;
        } else if (k + 1 < m_Points.size()) {
            m_A = m_B;
            m_B = pt;
            if (IsForward(m_Points[k + 1])) {
                // A single odd point stays; judge the next one from before it.
                m_A = m_Points[k - 2];
                m_B = m_Points[k - 1];
            } else {
                // Both this point and the next turn back, so this one and the one before it go. A
                // last point that turns back stays, having no successor to judge it by.
                m_Points.erase(m_Points.begin() + long(k - 1), m_Points.begin() + long(k + 1));
                m_A = TWorldPoint();
                m_B = pt;
            }
        }
    }
}
