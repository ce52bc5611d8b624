/*
 * Builds a reference of segments, generates the wayline of a swath beside it and tracks a position
 * against it, with everything kept in the state record m_S. SetReference and FinishRecording both
 * go through BuildReference, which sets the flags that generation and tracking check first. The
 * module type selects the geometry: 3 is a curve, 4 a pivot, and the rest are handled as a line.
 * GetWayline writes points for the caller, whereas Track measures against the reference itself and
 * derives the nearest swath from the offset, so it needs no earlier GetWayline.
 */
#include "TSable3Engine.h"

#include "WorldModelNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Sable4;

namespace {

// The base number of segments to look ahead; NearestFrom enlarges it for long references.
constexpr int WaylineHalfWindow = 30;
// Length by which a curve beside the reference runs on at both ends.
constexpr double EndExtension = 10.0;

// The swath nearest to an offset of e: halves go away from zero; far beyond any swath
// number the count stops.
int NearestSwath(double e, double width)
{
    // With width 10 an offset of 15 gives 2 and -15 gives -2. The lower bound is INT_MIN + 1
    // because the negative of INT_MIN does not fit in an int.
    return int(std::clamp(std::round(e / width), double(INT_MIN + 1), double(INT_MAX)));
}

} // namespace

namespace Sable3 {

bool CircleThrough(const SEnginePoint &p1, const SEnginePoint &p2, const SEnginePoint &p3, SCircle &circle)
{
    // The cross product is twice the triangle's area, so nearly straight or coinciding points have
    // no circle. The negated test also refuses values that are not numbers; circle stays
    // untouched.
    if (!(std::abs((p1.x - p2.x) * (p3.y - p2.y) - (p1.y - p2.y) * (p3.x - p2.x)) >= 0.01))
        return false;
    double x = 0.0;
    double y = 0.0;
    CircumCentre(p1, p2, p3, x, y);
    const double r2 = (p1.x - x) * (p1.x - x) + (p1.y - y) * (p1.y - y);
    circle = {x, y, r2 < 1e-10 ? 0.0 : std::sqrt(r2)};
    return true;
}

} // namespace Sable3

int TSable3Engine::GetGeneratedSwath() const
{
    // The swath that Track last stored while not engaged.
    return m_S.referenceValid ? m_S.cID : 0;
}

double TSable3Engine::GetCurrentTrack() const
{
    return m_S.referenceValid ? m_S.committedCrossTrack : 0.0;
}

// Points closer than about 17 cm to their predecessor are skipped; the next one joins the
// last kept point. Even no segment at all makes a reference.
int TSable3Engine::BuildReference(const SEnginePoint *points, int last)
{
    // Both flags are down while the lists are rewritten and go up again at the end. The argument
    // last is an index, not a count.
    m_S.referenceValid = 0;
    m_S.pathReady = 0;
    int kept = 0;
    int segments = 0;
    const int end = std::min(last, SSable3State::LastRecorded);
    for (int i = 1; i <= end; ++i) {
        if (!(SquaredDistance(points[i], points[i - 1]) > 0.03))
            continue;
        // The segment starts at the last kept point. With points at 0, 0.1 and 1 m the second is
        // skipped, and the first segment runs from 0 to 1 m.
        m_S.referenceSegments[segments] = MakeSegment(points[kept], points[i], segments);
        m_S.waylineSegments[segments] = m_S.referenceSegments[segments];
        kept = i;
        ++segments;
    }
    m_S.referenceSegmentCount = segments;
    m_S.waylineSegmentCount = segments;
    // TrackCurve refuses a negative index and leaves -1 behind when it fails, so a new reference
    // has to start from 0 again.
    m_S.nearestSegment = 0;
    m_S.waylineReady = 1;
    m_S.pathReady = 1;
    m_S.referenceValid = 1;
    return segments;
}

int TSable3Engine::SetReference(const SEnginePoint *points, int last)
{
    // An index of at least 1 means two points or more; a refused call keeps the old reference.
    if (last < 1 || last > SSable3State::LastRecorded)
        return 0;
    // Comes before the pivot fit, since the shared fit reads the reference segments.
    BuildReference(points, last);
    if (m_S.moduleType == 4) {
        // Two points are the centre and a place on the circle, too few for a fit.
        if (last == 1) {
            m_S.pivotCentreX = points[0].x;
            m_S.pivotCentreY = points[0].y;
            m_S.pivotRadius = std::sqrt(SquaredDistance(points[0], points[1]));
        } else {
            FitPivot();
        }
    }
    return 1;
}

// A steering angle of a quarter turn or more has no turning circle.
int TSable3Engine::StartRecording(double wheelbase, double steeringAngle)
{
    if (!(wheelbase >= 0.1) || !std::isfinite(wheelbase) || !(steeringAngle >= OneDegree) ||
        !(steeringAngle < Pi / 2.0)) {
        // Refused values also end a recording that is already running.
        m_S.recording = 0;
        return 0;
    }
    // With -1 the next point counts as the first and is stored without any distance test.
    m_S.lastRecordedIndex = -1;
    m_S.recording = 1;
    m_S.paused = 0;
    m_S.endMark = 0;
    m_S.endMarkIndex = 0;
    m_S.pivotFitError = 10.0;
    // The chord whose sagitta is the tolerance on the smallest turning circle.
    m_S.minimumSpacing = 2.0 * std::sqrt(2.0 * wheelbase * m_S.tolerance / std::tan(steeringAngle));
    // With wheelbase 3, tolerance 0.03 and 45 degrees the spacing is 2 * sqrt(0.18), about 0.85 m.
    // It is worked out once here, so a later change of tolerance does not alter it.
    return 1;
}

int TSable3Engine::AddRecordedPoint(double x, double y, double heading)
{
    if (!m_S.recording)
        return -1;
    // A reference into the state, so each change to last below is stored at once.
    int &last = m_S.lastRecordedIndex;
    if (last > SSable3State::LastRecorded - 1 || !IsPlace(x, y) || !std::isfinite(heading))
        return last;
    SEnginePoint *points = m_S.recorded;
    const SEnginePoint p = EnginePoint(x, y);
    // The first point is taken even while paused, as the pause is tested further down.
    if (last < 0) {
        points[0] = p;
        m_S.lastHeading = heading;
        last = 0;
        return 0;
    }
    const double dh = WrapOnce(heading - m_S.lastHeading);
    const double r = FlooredDistance(points[last], p);
    // An arc of length r that turns by dh bulges about r * dh / 8 from its chord, so the test asks
    // whether the bulge exceeds the tolerance. At tolerance 0.03 and r = 3 m that takes more than
    // 0.08 rad; on a straight a point follows after 10 m.
    const bool qualifies = r > m_S.minimumSpacing && (r * std::abs(dh) > 8.0 * m_S.tolerance || r > 10.0);
    switch (m_S.moduleType) {
    case 1:
        // The line runs from the first point to the latest one more than 10 m from it.
        if (std::sqrt(SquaredDistance(points[0], p)) > 10.0) {
            points[1] = p;
            last = 1;
        }
        return last;
    case 2:
        // The direction comes from pointHeading, not from the new position: the second point is
        // set 1000 m from the first along it.
        points[1] = points[0];
        points[1].x += 1000.0 * std::cos(m_S.pointHeading);
        points[1].y += 1000.0 * std::sin(m_S.pointHeading);
        last = 1;
        return last;
    default:
        break;
    }
    if (m_S.paused || !qualifies)
        return last;
    // FillGap's count moves last on before p is stored behind the points it added.
    last += FillGap(points, last, p, r, SSable3State::LastRecorded);
    points[++last] = p;
    // Changes only with a kept point, so a slow turn adds up over skipped points until it
    // qualifies.
    m_S.lastHeading = heading;
    m_S.lastZ = 0.0;
    RefitRecordedPivot(points, last);
    return last;
}

int TSable3Engine::FinishRecording()
{
    const int last = EndRecording();
    // One point alone has index 0 and makes no reference, so BuildReference is not reached.
    if (last <= 0)
        return 0;
    BuildReference(m_S.recorded, last);
    return last;
}

// Searches forwards from segment c, so the result is c or later, or -1 without a usable path.
// Without searchAhead only c itself is looked at.
int TSable3Engine::NearestFrom(const SEnginePoint &p, int c, int halfWindow) const
{
    const int n = m_S.referenceSegmentCount;
    if (!m_S.pathReady || n <= 0)
        return -1;
    // The window grows with the reference: 120 segments give 30 * (120 / 50 + 1) = 90. With 20
    // segments the 30 is cut to 10 by the next step.
    long g = long(halfWindow) * (n / 50 + 1);
    if (n > 10 && g >= n - 9)
        g = n - 10;
    const long last = std::min(m_S.searchAhead ? long(c) + g : long(c), long(n - 1));
    // Starts beyond every one that is farther still are none nearer: c stays.
    double best = 1e10;
    int index = c;
    for (int i = c; i <= last; ++i) {
        const double d = SquaredDistance(p, m_S.referenceSegments[i]);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

int TSable3Engine::CurveWayline(int n, SEnginePoint *out)
{
    const int segments = m_S.referenceSegmentCount;
    // Curves need at least five segments. The output takes at most one point more than the
    // reference has segments, which out must have room for.
    if (segments <= 4)
        return 0;
    const SEngineSegment *list = m_S.referenceSegments;
    const double d = std::abs(n) * m_S.swathWidth;
    // A positive n lies to the right: at heading 0 with width 10, swath 2 moves a vertex by -20 in
    // y.
    const double side = Sign(n) * Pi / 2.0;
    // Index 0 stays free for the start point, which is set after the loop.
    int q = 1;
    for (int i = 0; i < segments;) {
        const double h0 = Heading(list[i > 0 ? i - 1 : 0]);
        double h1 = Heading(list[i]);
        if (h0 - h1 > Pi)
            h1 += TwoPi;
        else if (h1 - h0 > Pi)
            h1 -= TwoPi;
        const double b = (h0 + h1) / 2.0;
        const SEnginePoint &vertex = list[i].start;
        SEnginePoint candidate = vertex;
        candidate.x += d * std::cos(b - side);
        candidate.y += d * std::sin(b - side);
        candidate.smoothed = 0;
        const int c = NearestFrom(candidate, i, WaylineHalfWindow);
        // The result is below i only when it is -1; going on would set i back to 0 and the loop
        // would not end.
        if (c < i)
            break;
        // The start is filled in after the loop, so vertex 0 is not stored when its own segment is
        // the nearest.
        if (c == (i == 0 ? 1 : i))
            out[q++] = candidate;
        // A candidate nearer to a later segment goes, with the vertices it passes over.
        i = c + 1;
    }
    if (n != 0) {
        // The end points continue from the outermost kept points in the direction of the first and
        // last reference segments.
        const double h = Heading(list[0]);
        out[0] = out[1];
        out[0].x -= EndExtension * std::cos(h);
        out[0].y -= EndExtension * std::sin(h);
        const double e = Heading(list[segments - 1]);
        out[q] = out[q - 1];
        out[q].x += EndExtension * std::cos(e);
        out[q].y += EndExtension * std::sin(e);
    } else {
        out[0] = list[0].start;
        out[q] = list[segments - 1].end;
    }
    out[0].smoothed = 0;
    out[q].smoothed = 0;
    const int count = q + 1;
    // A wayline of fewer than five points is dropped, and the stored segment count goes to 0 with
    // it.
    if (count <= 4) {
        m_S.waylineSegmentCount = 0;
        return 0;
    }
    m_S.waylineSegmentCount = q;
    return count;
}

// Rounds bends tighter than radius in place. Returns 0 when nothing was moved, 1 after smoothing
// and 2 when it gave up.
int TSable3Engine::Smooth(SEnginePoint *points, int count, double radius) const
{
    for (int i = 0; i < count; ++i)
        points[i].smoothed = 0;
    if (count <= 4)
        return 0;
    const auto circleThrough = [](const SEnginePoint &a, const SEnginePoint &b, const SEnginePoint &c,
                                  SCircle &circle) {
        if (Sable3::CircleThrough(a, b, c, circle))
            return true;
        circle.radius = FailedRadius;
        return false;
    };
    int iterations = 0;
    int result = 0;
    for (int b = 2; b < count - 2;) {
        int lower = b - 1;
        int upper = b + 1;
        SCircle circle;
        bool found = circleThrough(points[lower], points[b], points[upper], circle);
        if (circle.radius >= radius) {
            b = upper;
            continue;
        }
        // Widens the window by one point on both sides until the circle is wide enough. At an end
        // of the list it stops, and the circle may then still be tighter than radius.
        while (circle.radius < radius && lower > 0 && upper < count - 1) {
            --lower;
            ++upper;
            SEnginePoint middle = points[b];
            // The vertex is drawn towards the window's ends, which flattens the bend: (0, 0), (5,
            // 5) and (10, 0) give a middle of (5, 2.14).
            middle.x = (points[lower].x + 1.5 * points[b].x + points[upper].x) / 3.5;
            middle.y = (points[lower].y + 1.5 * points[b].y + points[upper].y) / 3.5;
            found = circleThrough(points[lower], middle, points[upper], circle);
        }
        // A circle that failed has no centre to move the points towards.
        for (int i = lower + 1; found && i < upper; ++i) {
            SEnginePoint &p = points[i];
            // Moves the point along its own ray from the centre; the two points that bound the
            // window stay where they are.
            const double a = std::atan2(p.y - circle.y, p.x - circle.x);
            p.x = circle.x + circle.radius * std::cos(a);
            p.y = circle.y + circle.radius * std::sin(a);
            p.smoothed = 1;
        }
        // Stepping back below can visit the same vertices again, so the number of rounds is
        // limited.
        if (++iterations > count * 100)
            return 2;
        result = 1;
        // Moved points change the bend at the window's lower edge, so the check resumes there, but
        // not before vertex 2.
        b = lower < 2 ? 2 : lower;
    }
    return result;
}

int TSable3Engine::GetWayline(int n, double radius, SEnginePoint *out)
{
    if (std::abs(n) > Sable3MaxSwath)
        return 0;
    // The requested swath is noted even while there is no reference.
    m_S.swNum = n;
    if (!m_S.referenceValid)
        return 0;
    switch (m_S.moduleType) {
    case 3: {
        const int count = CurveWayline(n, out);
        Smooth(out, count, radius);
        return count;
    }
    case 4:
        // The centre and the point north of it on the swath's circle: with radius 100 and width
        // 12, swath -2 has radius 76.
        out[0].x = m_S.pivotCentreX;
        out[0].y = m_S.pivotCentreY;
        out[1].x = m_S.pivotCentreX;
        out[1].y = m_S.pivotCentreY + m_S.pivotRadius + n * m_S.swathWidth;
        return 2;
    default: {
        const SEngineSegment &line = m_S.referenceSegments[0];
        const double a = Heading(line) - Sign(n) * Pi / 2.0;
        const double d = std::abs(n) * m_S.swathWidth;
        out[0].x = line.start.x + d * std::cos(a);
        out[0].y = line.start.y + d * std::sin(a);
        out[1].x = line.end.x + d * std::cos(a);
        out[1].y = line.end.y + d * std::sin(a);
        return 2;
    }
    }
}

double TSable3Engine::GetPathLength() const
{
    // With radius 50, width 10 and swath 2 the length is 2 Pi * 70, about 440.
    if (m_S.moduleType == 4)
        return TwoPi * (m_S.pivotRadius + m_S.swathWidth * GetGeneratedSwath());
    double length = 0.0;
    for (int i = 0; i < m_S.waylineSegmentCount; ++i)
        length += SegmentLength(m_S.waylineSegments[i]);
    return length;
}

void TSable3Engine::LineTrack(const SEnginePoint &p, const SEngineSegment &line, double &e, double &heading) const
{
    // The shift comes off before the swath is rounded, so it moves the whole set of swaths
    // together.
    e = Project(p, line).distance - m_S.shift;
    heading = Heading(line);
}

void TSable3Engine::ArcTrack(const SEnginePoint &p, int t, double &e, double &heading) const
{
    const SEngineSegment *list = m_S.referenceSegments;
    // The arc needs two joined segments: t and the next, or for the last segment the one before
    // it. TrackCurve's minimum of five ensures both exist.
    const bool lastSegment = t == m_S.referenceSegmentCount - 1;
    const SEngineSegment &first = lastSegment ? list[t - 1] : list[t];
    const SEngineSegment &second = lastSegment ? list[t] : list[t + 1];
    SCircle circle;
    if (!Sable3::CircleThrough(first.start, first.end, second.end, circle)) {
        // Nearly straight pairs have no usable circle, so the chord across both segments replaces
        // it.
        SEngineSegment chord;
        chord.start = first.start;
        chord.end = second.end;
        LineTrack(p, chord, e, heading);
        return;
    }
    const double turn = Sign(WrapOnce(Heading(second) - Heading(first)));
    const double d = std::sqrt((p.x - circle.x) * (p.x - circle.x) + (p.y - circle.y) * (p.y - circle.y));
    // Outside the circle is right of a left turn and left of a right turn, which turn corrects. At
    // 21 m from the centre of a 20 m arc without shift, e is 1 in a left turn and -1 in a right
    // one.
    e = (d - circle.radius) * turn - m_S.shift;
    heading = WrapOnce(std::atan2(p.y - circle.y, p.x - circle.x) + turn * Pi / 2.0);
}

int TSable3Engine::TrackCurve(const SEnginePoint &p, double &e, double &heading)
{
    const int segments = m_S.referenceSegmentCount;
    if (m_S.nearestSegment < 0 || m_S.nearestSegment > segments || segments <= 4) {
        e = 0.0;
        heading = 0.0;
        m_S.nearestSegment = -1;
        return -1;
    }
    const int c = NearestSegment(m_S.referenceSegments, segments, p, m_S.pathReady);
    m_S.nearestSegment = c;
    const int code = Project(p, m_S.referenceSegments[c]).code;
    // Before the first segment and past the last there is no arc to follow, so the end segment
    // serves as a straight line.
    if (code < 0 && c == 0) {
        LineTrack(p, m_S.referenceSegments[0], e, heading);
        return 0;
    }
    if (code > 0 && c == segments - 1) {
        LineTrack(p, m_S.referenceSegments[c], e, heading);
        return c;
    }
    // The code moves on to a neighbour: -1 on segment 5 gives 4. Both ends have returned above, so
    // such a step stays in the list.
    const int t = c + code;
    m_S.nearestSegment = t;
    ArcTrack(p, t, e, heading);
    return t;
}

int TSable3Engine::Track(double x, double y, unsigned char commit, unsigned char engage, double &heading,
                         double &crossTrack)
{
    // This return leaves heading and crossTrack as the caller passed them.
    if (!m_S.referenceValid || !m_S.waylineReady || !IsPlace(x, y))
        return -1;
    const SEnginePoint p = EnginePoint(x - m_S.offsetB, y - m_S.offsetA);
    double e = 0.0;
    int result = 0;
    switch (m_S.moduleType) {
    case 3:
        result = TrackCurve(p, e, heading);
        break;
    case 4: {
        const SEnginePoint centre = EnginePoint(m_S.pivotCentreX, m_S.pivotCentreY);
        e = FlooredDistance(p, centre) - m_S.pivotRadius - m_S.shift;
        heading = WrapOnce(std::atan2(p.y - centre.y, p.x - centre.x) + Pi / 2.0);
        break;
    }
    default:
        LineTrack(p, m_S.referenceSegments[0], e, heading);
        break;
    }
    if (result >= 0) {
        crossTrack = SymmetricRemainder(e, m_S.swathWidth);
        // An offset of 17 at width 10 gives swath 2. When tracking fails the earlier number stays.
        m_S.nearestSwath = NearestSwath(e, m_S.swathWidth);
    } else {
        crossTrack = 0.0;
    }
    // Uncommitted calls write to a separate pair, so GetCurrentTrack keeps the last committed
    // value.
    if (commit) {
        m_S.committedCrossTrack = crossTrack;
        m_S.committedHeading = heading;
        m_S.segmentFlag = 0;
    } else {
        m_S.cPTrack = crossTrack;
        m_S.preHeading = heading;
    }
    // While engaged, cID holds its swath even when another one becomes the nearest.
    if (!engage)
        m_S.cID = m_S.nearestSwath;
    return result;
}
