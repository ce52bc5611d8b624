/*
 * Lays out the wayline of a numbered swath from the reference. A curve is offset vertex by vertex,
 * freed of folds, hooks and tight bends, and then cut where its ends cross; lines and pivots
 * follow directly from their geometry. GetWayline writes the points to the caller's list and
 * leaves the active wayline alone, whereas Generate, called by the monitor, stores segments to be
 * tracked. Both use the same offsetting and smoothing steps and share the trim marks and, with
 * adaptive resampling, the reference segments that CurveOffset rewrites.
 */
#include "TSable4Engine.h"

#include "WorldModelNumbers.h"

#include <algorithm>
#include <cmath>

using namespace Sable4;

namespace {

// Thirty degrees in radians.
constexpr double HookTurn = 0.5235987755982988;
constexpr int OutputLimit = SSable4State::SegmentCapacity;
constexpr int FoldWindow = 20;
constexpr const char *TooShort = "too short";

// A wayline segment is marked where either end was smoothed.
SEngineSegment Segment(const SEnginePoint &a, const SEnginePoint &b, int id)
{
    return MakeSegment(a, b, id, (a.smoothed || b.smoothed) ? 1 : 0);
}

// The point moved by |n| widths across the direction m (right for n > 0) and, when
// asked, by the shift (right for a positive one).
SEnginePoint Moved(const SEnginePoint &p, double m, int n, double width, double shift, bool applyShift)
{
    // For a heading of east, n = 2 and a width of 12 m, the direction is south and the point moves
    // 24 m. Sign answers -1 for n = 0, which does no harm because the distance is then zero.
    const double across = m - Sign(n) * Pi / 2.0;
    SEnginePoint q = p;
    q.x += std::abs(n) * width * std::cos(across);
    q.y += std::abs(n) * width * std::sin(across);
    if (applyShift) {
        const double side = m + Sign(shift) * Pi / 2.0;
        q.x -= std::abs(shift) * std::cos(side);
        q.y -= std::abs(shift) * std::sin(side);
    }
    return q;
}

} // namespace

void TSable4Engine::AbOffset(int n, SEnginePoint &s, SEnginePoint &e) const
{
    const SEngineSegment &r = m_S.referenceSegments[0];
    // Both ends move by the one heading, so the result stays parallel to the reference and keeps
    // its length.
    const double h = Heading(r);
    s = Moved(r.start, h, n, m_S.swathWidth, m_S.shift, true);
    e = Moved(r.end, h, n, m_S.swathWidth, m_S.shift, true);
}

int TSable4Engine::PivotWayline(int n, SEnginePoint *out) const
{
    // A ring is handed over as two points, its centre and the point due north on it, so the
    // difference in y is the radius.
    out[0] = EnginePoint(m_S.pivotCentreX, m_S.pivotCentreY);
    out[1] = EnginePoint(m_S.pivotCentreX, m_S.pivotCentreY + n * m_S.swathWidth + m_S.pivotRadius + m_S.shift);
    return 2;
}

int TSable4Engine::PivotCircle(int n, SEnginePoint *out) const
{
    const double r = m_S.pivotRadius + n * m_S.swathWidth;
    // The points lie 3.6 degrees apart, anticlockwise from east, and the first is not repeated at
    // the end.
    for (int i = 0; i < 100; ++i) {
        const double a = TwoPi * i / 100.0;
        out[i] = EnginePoint(m_S.pivotCentreX + r * std::cos(a), m_S.pivotCentreY + r * std::sin(a));
    }
    return 100;
}

// Picks new reference vertices from the finely resampled curve, normally one in t. On the outer
// side of a bend an offset spreads the vertices apart, so where the offset exceeds the bend's
// radius the step shrinks in proportion. With radius 10, offset 20 and t = 11, every 6th sample is
// taken instead of every 11th. Since the resampled list itself is not altered, repeated calls for
// different swaths do not build on each other.
void TSable4Engine::AdaptiveResample(double d)
{
    const SEnginePoint *e = m_S.resampled;
    const int a = m_S.resampledPointCount;
    const int t = m_S.resamplingStep;
    SEnginePoint *w = m_S.working;
    w[0] = e[0];
    int k = 0;
    for (int c = 1; c < a - 1;) {
        // The circle goes through samples a quarter step away, as direct neighbours lie so close
        // that their bend is poorly determined.
        const int h = t > 3 ? t / 4 : 1;
        SCircle circle;
        const bool ok = CircleThrough(e[std::max(c - h, 0)], e[c], e[std::min(c + h, a - 1)], false, circle);
        const double turn = SymmetricRemainder(Heading(e[c], e[c + 1]) - Heading(e[c - 1], e[c]), TwoPi);
        int next = c + t - 1;
        if (ok && std::abs(d) > circle.radius && Sign(turn) == Sign(d))
            next = c + int(circle.radius / std::abs(d) * (t - 1));
        // A step that comes out at nothing still takes the point at c.
        next = std::min(std::max(next, c), a - 1);
        w[++k] = e[next];
        c = next + 1;
    }
    // The working list may also be the list CurveOffset writes to. The picked points must
    // therefore be in the reference segments before any offset point is stored.
    for (int i = 0; i < k; ++i) {
        m_S.referenceSegments[i] = MakeSegment(w[i], w[i + 1], i);
    }
    m_S.referenceSegmentCount = k;
    m_S.extendedPointCount = k + 1;
}

int TSable4Engine::CurveOffset(int n, bool useFlag, bool applyShift, SEnginePoint *out)
{
    // This has to come first, as it replaces the reference segments and their count, both read
    // below.
    if (m_S.adaptiveResampling && m_S.resamplingStep > 1)
        AdaptiveResample(n * m_S.swathWidth - m_S.shift);
    m_S.trimStart = -1;
    m_S.trimEnd = -1;
    const int s = m_S.referenceSegmentCount;
    const SEngineSegment *ref = m_S.referenceSegments;
    if (s < 5)
        return 0;
    // Swath 0 without a shift is the reference itself, returned without its added ends. For 50
    // points extended to 70, x is 10 and the 50 original points come back. The flag asks for the
    // full treatment instead.
    if (n == 0 && !useFlag && m_S.shift == 0.0) {
        const int x = m_S.extendEnds ? std::max((m_S.extendedPointCount - m_S.referencePointCount + 1) / 2, 0) : 0;
        int count = 0;
        for (int i = x; i <= s - x - 1 && count < OutputLimit - 1; ++i)
            out[count++] = ref[i].start;
        if (count == 0)
            return 0;
        out[count++] = ref[s - x - 1].end;
        return count;
    }
    const int e = std::max(m_S.extensionCount, 0);
    int count = 0;
    // Each vertex moves at right angles to the mean heading of the two segments meeting there. At
    // the two ends both headings come from the same segment.
    for (int g = 0; g <= s && count < OutputLimit;) {
        const double h1 = Heading(ref[std::max(g - 1, 0)]);
        double h2 = Heading(ref[std::min(g, s - 1)]);
        if (h2 - h1 > Pi)
            h2 -= TwoPi;
        else if (h1 - h2 > Pi)
            h2 += TwoPi;
        const SEnginePoint &vertex = g < s ? ref[g].start : ref[s - 1].end;
        const SEnginePoint candidate = Moved(vertex, (h1 + h2) / 2.0, n, m_S.swathWidth, m_S.shift, applyShift);
        if (g >= 1 && g <= s - 1) {
            // On the inner side of a tight bend, offset vertices cross over and fold back. A
            // candidate is kept only while its own vertex is the nearest segment start. If a later
            // one is nearer, the walk resumes beyond it: from g = 12 with b = 15 it goes on at 16.
            // If an earlier one is nearer, just this vertex is dropped.
            const int b = NearestSegment(ref, s, candidate, m_S.pathReady, g, false, FoldWindow, false,
                                         m_S.searchAhead);
            if (b > g) {
                g = b + 1;
                continue;
            }
            if (b < g) {
                ++g;
                continue;
            }
        }
        // Notes the last point that came from the leading extension and the first from the
        // trailing one. Folds may have removed vertices, so output positions have to be counted
        // here.
        if (g <= e)
            m_S.trimStart = count;
        else if (g >= s - e && m_S.trimEnd == -1)
            m_S.trimEnd = count;
        out[count] = candidate;
        out[count].z = vertex.z;
        out[count].smoothed = 0;
        ++count;
        ++g;
    }
    const int last = count - 1;
    int k = 2;
    // The marks then move out from the ends only as long as successive points stay in line. A
    // stretch that already bends is not marked as extension, and without any straight run they
    // rest on the first and last points.
    const int leadLimit = m_S.trimStart >= last ? last : m_S.trimStart + 1;
    while (k <= leadLimit && Collinear(out[k], out[k - 1], out[k - 2]))
        ++k;
    m_S.trimStart = k - 2;
    int j = last - 2;
    while (j >= std::max(m_S.trimEnd - 1, 0) && Collinear(out[j], out[j + 1], out[j + 2]))
        --j;
    m_S.trimEnd = j + 2;
    if (count < 5)
        return 0;
    if (m_S.extendEnds && !m_S.closedLoop && !EndsParallel(out, count))
        return 0;
    return count;
}

// Without folding: a wayline that turned round at an end does not pass.
bool TSable4Engine::EndsParallel(const SEnginePoint *points, int count) const
{
    const int s = m_S.referenceSegmentCount;
    if (count < 2 || s < 1)
        return false;
    const double first = Heading(points[0], points[1]) - Heading(m_S.referenceSegments[0]);
    const double last = Heading(points[count - 2], points[count - 1]) - Heading(m_S.referenceSegments[s - 1]);
    return std::abs(first) <= OneDegree && std::abs(last) <= OneDegree;
}

// Drops an end point when the path turns by more than the hook limit right next to it, at most one
// at each end. A list of five can come back as three, which is why callers test the count again.
int TSable4Engine::RemoveHooks(SEnginePoint *points, int count) const
{
    if (count <= 4)
        return 0;
    const double first =
        SymmetricRemainder(Heading(points[1], points[2]) - Heading(points[0], points[1]), TwoPi);
    if (std::abs(first) > HookTurn) {
        std::copy(points + 1, points + count, points);
        --count;
    }
    const double last = SymmetricRemainder(
        Heading(points[count - 2], points[count - 3]) - Heading(points[count - 1], points[count - 2]), TwoPi);
    if (std::abs(last) > HookTurn)
        --count;
    return count;
}

// Rounds bends tighter than the radius, in place, and marks each point it moves. The first two and
// last two points stay where they are. Answers 0 when nothing moved, 1 when points were smoothed
// and 2 when it gave up after ten moves per point.
int TSable4Engine::Smooth(SEnginePoint *points, int count, double radius) const
{
    for (int i = 0; i < count; ++i)
        points[i].smoothed = 0;
    if (count <= 4)
        return 0;
    int iterations = 0;
    int state = 0;
    for (int b = 2; b < count - 2;) {
        SCircle circle;
        // Three points without a usable circle get a very large radius and so pass as straight.
        const double r = CircleThrough(points[b - 1], points[b], points[b + 1], true, circle) ? circle.radius
                                                                                                : FailedRadius;
        if (!(r < radius)) {
            ++b;
            continue;
        }
        SEnginePoint &p = points[b];
        // Draws the point towards its neighbours: with both at y = 0, a point at 7 comes down to
        // 5. It is then set on the circle found with the legs made equal, which evens out the
        // bend.
        p.x = (points[b - 1].x + 5.0 * p.x + points[b + 1].x) / 7.0;
        p.y = (points[b - 1].y + 5.0 * p.y + points[b + 1].y) / 7.0;
        if (CircleThrough(points[b - 1], p, points[b + 1], true, circle)) {
            const double dx = p.x - circle.x;
            const double dy = p.y - circle.y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 0.0) {
                p.x = circle.x + circle.radius * dx / d;
                p.y = circle.y + circle.radius * dy / d;
            }
        }
        p.smoothed = 1;
        state = 1;
        if (++iterations > 10 * count) {
            state = 2;
            break;
        }
        // Moving this point has changed the bend at the one before it, so the walk steps back to
        // test that again, but not below the first movable point.
        b = b - 1 == 1 ? 2 : b - 1;
    }
    Diagnostic(3377, "Status [%d, %.1f] = %d\n", count, radius, state);
    return state;
}

// Keeps a point when it lies between about 0.32 m and 1000 m from the last one kept; a coordinate
// that is not a number fails both tests. Fewer than five survivors count as no path.
int TSable4Engine::Compact(SEnginePoint *points, int count) const
{
    if (count <= 0)
        return 0;
    int kept = 1;
    for (int i = 1; i < count; ++i) {
        const double d2 = SquaredDistance(points[i], points[kept - 1]);
        if (d2 > 0.1 && d2 < 1e6)
            points[kept++] = points[i];
    }
    return kept < 5 ? 0 : kept;
}

int TSable4Engine::SmoothingLoop(SEnginePoint *points, int count, double radius, bool upload)
{
    m_S.smState = Smooth(points, count, radius);
    int c = Compact(points, count);
    bool changed = c != count;
    double curR = MinimumCircumradius(points, c);
    // Dropping points joins others into new bends, so smoothing and thinning repeat until the
    // count holds still and no bend is tighter than the radius. After ten further passes the list
    // is returned as it stands.
    for (int pass = 0; pass < 10 && c > 0 && (changed || curR < radius); ++pass) {
        const int before = c;
        m_S.smState = Smooth(points, c, radius);
        c = Compact(points, c);
        changed = c != before;
        curR = MinimumCircumradius(points, c);
        if (upload)
            Diagnostic(3377, ">> swNum = %d smR = %.3f curR = %.3f\n", m_S.swNum, radius, curR);
        else
            Diagnostic(3378, "wlGenerator: icount = %d vol = %d curR = %.3f\n", pass, c, curR);
    }
    return c;
}

int TSable4Engine::GetWayline(int n, double radius, unsigned char flag, SEnginePoint *out)
{
    if (std::abs(n) > 10000)
        return 0;
    m_S.swNum = n;
    if (!m_S.referenceValid)
        return 0;
    // A negative radius stands for the stored one. Zero leaves a curve unsmoothed unless link mode
    // is on.
    if (radius < 0.0)
        radius = m_S.smR;
    int count = 0;
    switch (m_S.moduleType) {
    case 3: {
        // Hooks have to go before smoothing, because Smooth does not move the two points at either
        // end.
        count = RemoveHooks(out, CurveOffset(n, flag != 0, true, out));
        if (count <= 4) {
            count = 0;
            break;
        }
        if (m_S.linkMode || radius > 0.0)
            count = SmoothingLoop(out, count, radius, true);
        // A curve that has lost most of its points is not offered: for a reference of 400 points,
        // fewer than 40 count as none.
        if (m_S.linkMode && count < m_S.referencePointCount / 10.0)
            count = 0;
        count = count > 0 ? TrimLoop(out, count) : 0;
        // CurveOffset has already tested the ends, but cutting and smoothing may have altered them
        // since.
        if (count > 0 && m_S.extendEnds && !m_S.closedLoop && !EndsParallel(out, count))
            count = 0;
        break;
    }
    case 4:
        // A swath inside the pivot's centre has no ring.
        count = PivotWayline(n, out);
        if (!(out[1].y - out[0].y > 0.0))
            count = 0;
        break;
    case 5:
        count = CurveOffset(n, false, true, out);
        m_S.smState = Smooth(out, count, radius);
        break;
    default:
        AbOffset(n, out[0], out[1]);
        count = 2;
        break;
    }
    Diagnostic(3377, "swNum = %d smR = %.3f smState = %d\n", n, radius, m_S.smState);
    return count;
}

// Makes the list the active wayline, its nearest segment the given one.
void TSable4Engine::Adopt(const SEngineSegment *list, int count, int nearest)
{
    if (list != m_S.waylineSegments)
        std::copy(list, list + count, m_S.waylineSegments);
    // Setting gID to cID marks the swath as active; until then the monitor sees a difference and
    // keeps asking for it.
    m_S.waylineSegmentCount = count;
    m_S.nearestSegment = nearest;
    m_S.gID = m_S.cID;
    m_S.waylineReady = 1;
}

int TSable4Engine::FailCurve(const char *why)
{
    // The active wayline remains in use. Marking the swath as bad and clearing settingsChanged
    // keeps the monitor from repeating the same failure at each position.
    Diagnostic(3311, "swath %d cannot be generated (%s)\n", m_S.cID, why);
    m_S.bSwathID = m_S.cID;
    m_S.settingsChanged = 0;
    m_S.busy = 0;
    return -1;
}

int TSable4Engine::SmoothedSwath(SEnginePoint *w)
{
    // The shift is left out here because CurveMeasure subtracts it while tracking; applied in both
    // places it would count twice. The flag sends swath 0 through the same steps as the others.
    int count = RemoveHooks(w, CurveOffset(m_S.cID, true, false, w));
    if (count <= 4)
        return FailCurve(TooShort);
    count = SmoothingLoop(w, count, m_S.smR, false);
    if (count == 0 || count - 1 < m_S.referencePointCount / 10.0)
        return FailCurve("much less points in comparison with original volume");
    return count;
}

// Generates the current swath into the pregenerated list, and adopts it once the vehicle is closer
// to it than to the active wayline. Until then the old one stays active, and later calls for the
// same swath only repeat the comparison. Guide lock adopts the new wayline without comparing.
int TSable4Engine::GenerateCurve()
{
    Diagnostic(3311, "wlGenerator: current = %d generated = %d pregenerated = %d bad = %d\n", m_S.cID, m_S.gID,
               m_S.pregeneratedID, m_S.bSwathID);
    SEnginePoint *w = m_S.working;
    SEngineSegment *pre = m_S.pregeneratedSegments;
    const auto crossTrackTo = [this, pre](int count, int &nearest) {
        double heading = 0.0, crossTrack = 0.0, fx = 0.0, fy = 0.0;
        nearest = NearestSegment(pre, count, m_S.tractor, m_S.pathReady);
        // A list that cannot be measured answers a huge distance, so it does not win the
        // comparison.
        if (CurveMeasure(pre, count, nearest, m_S.tractor, false, heading, crossTrack, fx, fy) < 0)
            return 1e300;
        return std::abs(crossTrack);
    };
    if (m_S.gLock) {
        Diagnostic(3311, "GuideLock: Wayline # %d generation...\n", m_S.cID);
        const int count = SmoothedSwath(w);
        if (count < 0)
            return -1;
        const int q = TrimLoop(w, count - 1);
        for (int k = 0; k < q; ++k)
            pre[k] = Segment(w[k], w[k + 1], k);
        m_S.pregeneratedCount = q;
        Adopt(pre, q, NearestSegment(pre, q, m_S.tractor, m_S.pathReady));
        m_S.settingsChanged = 0;
        return q;
    }
    if (m_S.cID == m_S.pregeneratedID && !m_S.settingsChanged) {
        int nearest = 0;
        const double distance = crossTrackTo(m_S.pregeneratedCount, nearest);
        Diagnostic(3311, "check => NewDistance = %.2f PreviousDistance = %.2f tractor = [%.2f %.2f]\n", distance,
                   std::abs(m_S.cPTrack), m_S.tractor.x, m_S.tractor.y);
        // cPTrack is the error against the active wayline from the uncommitted pass, which must
        // therefore run before the monitor.
        if (std::abs(m_S.cPTrack) > distance)
            Adopt(pre, m_S.pregeneratedCount, nearest);
        return m_S.waylineSegmentCount;
    }
    if (m_S.cID == m_S.gID && !m_S.settingsChanged)
        return m_S.waylineSegmentCount;
    Diagnostic(3311, "Wayline # %d generation...\n", m_S.cID);
    int count = SmoothedSwath(w);
    if (count < 0)
        return -1;
    count = TrimLoop(w, count);
    if (m_S.extendEnds && !m_S.closedLoop && !EndsParallel(w, count))
        count = 0;
    if (count < 4)
        return FailCurve(TooShort);
    const int segments = count - 1;
    for (int k = 0; k < segments; ++k)
        pre[k] = Segment(w[k], w[k + 1], k);
    m_S.pregeneratedID = m_S.cID;
    m_S.pregeneratedCount = segments;
    int nearest = 0;
    const double distance = crossTrackTo(segments, nearest);
    Diagnostic(3311, "create => NewDistance = %.2f PreviousDistance = %.2f tractor = [%.2f %.2f]\n", distance,
               std::abs(m_S.cPTrack), m_S.tractor.x, m_S.tractor.y);
    // After a change of settings the active wayline is out of date, so the new one replaces it
    // whatever the distance.
    if (std::abs(m_S.cPTrack) > distance || m_S.settingsChanged) {
        Adopt(pre, segments, nearest);
        m_S.settingsChanged = 0;
    }
    return segments;
}

// The points become the reference and the wayline at once.
int TSable4Engine::UseAsReferenceAndWayline(const SEnginePoint *points, int count)
{
    // An empty list gives no segments rather than -1.
    const int segments = std::clamp(count - 1, 0, SSable4State::SegmentCapacity);
    for (int k = 0; k < segments; ++k) {
        m_S.referenceSegments[k] = Segment(points[k], points[k + 1], k);
        m_S.waylineSegments[k] = m_S.referenceSegments[k];
    }
    m_S.referenceSegmentCount = segments;
    m_S.waylineSegmentCount = segments;
    // The resampled list belongs to the curve these points replace.
    m_S.resamplingStep = 1;
    return segments;
}

// Lays the current swath out as a row of points that becomes both reference and wayline, whatever
// shape it had. The type generated last decides whether a curve, a ring or a line is turned into
// points.
int TSable4Engine::GenerateFollowMode()
{
    const int last = m_S.lastGeneratedType;
    Diagnostic(1122, "waylineGenerator: last = %d current = %d\n", last, m_S.moduleType);
    SEnginePoint *w = m_S.working;
    int segments = 0;
    if (last == 5 || last == 3) {
        Diagnostic(1122, "swId = %d\n", m_S.cID);
        const int count = CurveOffset(m_S.cID, false, false, w);
        Smooth(w, count, m_S.smR);
        if (last == 3)
            for (int i = 0; i < count; ++i)
                w[i].z = 0.0;
        segments = UseAsReferenceAndWayline(w, count);
    } else if (last == 4) {
        segments = UseAsReferenceAndWayline(w, PivotCircle(m_S.cID, w));
    } else {
        SEnginePoint s, e;
        AbOffset(m_S.cID, s, e);
        Diagnostic(1122, "AB: %.3f %.3f %.3f %.3f\n", s.x, s.y, e.x, e.y);
        const double length = SegmentLength(m_S.waylineSegments[0]);
        // Divides the line into steps of at most 10 m and carries it 50 steps past each end, as
        // far as the capacity allows. A line of 95 m gives r = 10 and steps of 9.5 m, so 111
        // points run from 475 m before the start to 475 m beyond the end. The cap keeps the
        // conversion to int in range.
        const int r = int(std::min(length / 10.0, 1e8)) + 1;
        const int k = std::min(r + 100, SSable4State::SegmentCapacity - 1);
        for (int i = 0; i <= k; ++i) {
            w[i] = EnginePoint(s.x + (i - 50) * (e.x - s.x) / r, s.y + (i - 50) * (e.y - s.y) / r);
            Diagnostic(1122, "x = %.3f y = %.3f\n", w[i].x, w[i].y);
        }
        segments = UseAsReferenceAndWayline(w, k + 1);
    }
    m_S.referenceValid = 1;
    m_S.waylineReady = 1;
    // The new width or radius is in these points; left set, it would make the monitor
    // offset them again at every position.
    m_S.settingsChanged = 0;
    m_S.nearestSegment = NearestSegment(m_S.waylineSegments, segments, m_S.secondTractor, m_S.pathReady);
    m_S.secondNearest = m_S.nearestSegment;
    return segments;
}

int TSable4Engine::Generate()
{
    Diagnostic(3311, "WG starting with moduleType = %d...\n", m_S.moduleType);
    int segments = 0;
    switch (m_S.moduleType) {
    case 3:
        segments = GenerateCurve();
        // A failed curve leaves lastGeneratedType as it was, since the wayline still in use has
        // not changed.
        if (segments < 0)
            return 0;
        break;
    case 4:
        if (m_S.cID != m_S.gID) {
            // TrackPosition refuses to measure while this is 0, so it is cleared while the segment
            // is being replaced.
            m_S.waylineReady = 0;
            SEnginePoint p[2];
            PivotWayline(m_S.cID, p);
            m_S.waylineSegments[0] = Segment(p[0], p[1], 0);
            m_S.waylineSegmentCount = 1;
            m_S.waylineReady = 1;
        }
        m_S.settingsChanged = 0;
        m_S.gID = m_S.cID;
        segments = m_S.waylineSegmentCount;
        break;
    case 5:
        segments = GenerateFollowMode();
        break;
    default:
        m_S.waylineReady = 0;
        if (m_S.cID != m_S.gID) {
            SEnginePoint s, e;
            AbOffset(m_S.cID, s, e);
            m_S.waylineSegments[0] = Segment(s, e, 0);
            m_S.waylineSegmentCount = 1;
            m_S.nearestSegment = 0;
        }
        // New settings need no rebuilding for a line, because TrackAb works from the reference,
        // width and shift at each position.
        m_S.settingsChanged = 0;
        m_S.gID = m_S.cID;
        m_S.waylineReady = 1;
        segments = m_S.waylineSegmentCount;
        break;
    }
    // TrackPosition and GenerateFollowMode read this in type 5 to know which shape they continue
    // from.
    m_S.lastGeneratedType = m_S.moduleType;
    m_S.busy = 0;
    return segments;
}
