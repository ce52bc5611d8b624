/*
 * Measures the vehicle's cross-track error and heading against the current swath, and decides when
 * another wayline must be generated. TrackPosition hands the position to the line, pivot or curve
 * measure. An uncommitted pass leaves its result for the generator to compare with a new wayline,
 * while a committed one supplies the error from which the next Monitor call picks the swath. Once
 * the vehicle is engaged, Monitor holds that choice and the curve search stays near the previous
 * segment.
 */
#include "TSable4Engine.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Sable4;

namespace {

constexpr double Degrees = 57.29577951308232;
constexpr int TrackWindow = 20;

} // namespace

SEnginePoint TSable4Engine::Offset(double x, double y) const
{
    // Moving the position against the offset has the effect of moving the line, and leaves the
    // segment lists untouched.
    return EnginePoint(x - m_S.offsetB, y - m_S.offsetA);
}

// A compensation that does not come out as a number (a circle of no radius) is none.
double TSable4Engine::Compensation(double h) const
{
    const double c = m_S.lookAheadKind ? LookAheadOffset(m_S.lookAheadA, m_S.lookAheadB, h)
                                       : Sagitta(m_S.lookAheadA, h);
    return std::isfinite(c) ? c : 0.0;
}

int TSable4Engine::TrackPosition(double x, double y, unsigned char commit, unsigned char engage, double &heading,
                                 double &crossTrack)
{
    heading = 0.0;
    crossTrack = 0.0;
    if (!m_S.referenceValid || !m_S.waylineReady || m_S.moduleType == 0 || !IsPlace(x, y))
        return -1;
    // Type 5 is measured as whatever was generated last. Once Generate has run in that type it
    // records 5 itself, and the points it laid out are then followed as a curve.
    int kind = m_S.moduleType;
    if (kind == 5)
        kind = m_S.lastGeneratedType == 4 ? 4 : (m_S.lastGeneratedType == 3 || m_S.lastGeneratedType == 5 ? 3 : 1);
    int result = -1;
    if (kind == 3)
        result = TrackCurve(x, y, commit != 0, heading, crossTrack);
    else if (kind == 4)
        result = TrackPivot(Offset(x, y), commit != 0, heading, crossTrack);
    else
        result = TrackAb(Offset(x, y), heading, crossTrack);
    if (commit) {
        m_S.committedCrossTrack = crossTrack;
        m_S.committedHeading = heading;
        const int k = m_S.nearestSegment;
        // The index can be -1 after a curve that could not be measured, or stale after the list
        // has shrunk, hence the range test.
        m_S.segmentFlag = m_S.fSwath && k >= 0 && k < m_S.waylineSegmentCount ? m_S.waylineSegments[k].flag : 0;
        m_S.committedFootX = m_S.footX;
        m_S.committedFootY = m_S.footY;
        if (!engage)
            m_S.cID = m_S.nearestSwath;
    } else {
        m_S.cPTrack = crossTrack;
        m_S.preHeading = heading;
    }
    return result;
}

int TSable4Engine::TrackAb(const SEnginePoint &p, double &heading, double &crossTrack)
{
    const SEngineSegment &r = m_S.referenceSegments[0];
    const SProjection f = Project(p, r);
    m_S.footX = f.x;
    m_S.footY = f.y;
    // The swath's line is not looked up but worked out from the reference. At 25 m right of it,
    // with a width of 12 m, swath 2 and no shift, the vehicle is 1 m right of its line.
    crossTrack = f.distance - m_S.shift - m_S.cID * m_S.swathWidth;
    heading = Heading(r);
    return 0;
}

int TSable4Engine::TrackPivot(const SEnginePoint &p, bool commit, double &heading, double &crossTrack)
{
    const SEnginePoint centre = EnginePoint(m_S.pivotCentreX, m_S.pivotCentreY);
    const double r = FlooredDistance(p, centre);
    const double c = m_S.lookAheadCompensation && m_S.fSwath && !commit
                         ? Compensation(m_S.pivotRadius + m_S.swathWidth * m_S.cID)
                         : 0.0;
    crossTrack = r - m_S.pivotRadius - m_S.shift - m_S.cID * m_S.swathWidth + c;
    // The tangent of an anticlockwise circle: due east of the centre the heading is north. Outside
    // the ring is then to the right, which agrees with the positive cross-track.
    heading = WrapOnce(std::atan2(p.y - centre.y, p.x - centre.x) + Pi / 2.0);
    // The foot is the position itself, not a point on the ring; GetDistanceAlong uses only its
    // angle about the centre.
    m_S.footX = p.x;
    m_S.footY = p.y;
    return 0;
}

int TSable4Engine::TrackCurve(double x, double y, bool commit, double &heading, double &crossTrack)
{
    if (!commit)
        m_S.tractor = EnginePoint(x, y);
    const int n = m_S.waylineSegmentCount;
    const SEngineSegment *list = m_S.waylineSegments;
    // Arcs need neighbouring segments, so a list this short is not measured, and the index is
    // cleared rather than left pointing into an older list.
    if (n < 4) {
        m_S.nearestSegment = -1;
        return -1;
    }
    const SEnginePoint p = Offset(x, y);
    // While engaged, the search is held to 20 segments either side of the last one, so that a path
    // running close to itself cannot draw the vehicle onto another stretch. Otherwise the whole
    // list is searched.
    const int k = m_S.fSwath ? NearestSegment(list, n, p, m_S.pathReady, m_S.nearestSegment, true, TrackWindow,
                                              true, m_S.searchAhead)
                             : NearestSegment(list, n, p, m_S.pathReady);
    Diagnostic(3388, "nearestID = %d limit = %d\n", k, n);
    m_S.nearestSegment = k;
    const bool compensate = m_S.lookAheadCompensation && !commit;
    return CurveMeasure(list, n, k, p, compensate, heading, crossTrack, m_S.footX, m_S.footY);
}

// Measures p against the circle through three vertices, or against the chord a to c when they make
// no circle. In a left turn the centre is on the left, so lying outside the circle means lying
// right of the path; a right turn reverses this. At 52 m from the centre of a 50 m circle the
// error is 2 m in a left turn and -2 m in a right one.
void TSable4Engine::ArcEstimate(const SEnginePoint &a, const SEnginePoint &b, const SEnginePoint &c,
                                const SEnginePoint &p, bool compensate, double &crossTrack, double &heading) const
{
    SCircle circle;
    if (!CircleThrough(a, b, c, false, circle)) {
        SEngineSegment chord;
        chord.start = a;
        chord.end = c;
        crossTrack = Project(p, chord).distance;
        heading = Heading(chord);
        return;
    }
    const double s = Sign(WrapOnce(Heading(b, c) - Heading(a, b)));
    const double d2 = (p.x - circle.x) * (p.x - circle.x) + (p.y - circle.y) * (p.y - circle.y);
    const double d = d2 < 1e-10 ? 0.0 : std::sqrt(d2);
    const double comp = compensate ? Compensation(circle.radius) : 0.0;
    crossTrack = s * (d - circle.radius + comp);
    heading = WrapOnce(std::atan2(p.y - circle.y, p.x - circle.x) + s * Pi / 2.0);
}

int TSable4Engine::CurveMeasure(const SEngineSegment *list, int n, int k, const SEnginePoint &p, bool compensate,
                                double &heading, double &crossTrack, double &footX, double &footY) const
{
    heading = 0.0;
    crossTrack = 0.0;
    if (n < 4 || k < 0 || k >= n)
        return -1;
    SProjection f = Project(p, list[k]);
    // A foot before or beyond the segment moves the measure to its neighbour. Past either end of
    // the list there is none, and the end segment is used as a straight line.
    const int o = k + f.code;
    if (o < 0) {
        f = Project(p, list[0]);
        crossTrack = f.distance - m_S.shift;
        heading = Heading(list[0]);
        footX = f.x;
        footY = f.y;
        Diagnostic(3388, "before fist: %d %.3f %.3f\n", 0, crossTrack, heading * Degrees);
        return 0;
    }
    if (o >= n) {
        f = Project(p, list[n - 1]);
        crossTrack = f.distance - m_S.shift;
        heading = Heading(list[n - 1]);
        footX = f.x;
        footY = f.y;
        Diagnostic(3388, "after last: %d %.3f %.3f\n", n - 1, crossTrack, heading * Degrees);
        return n - 1;
    }
    const int u = o;
    if (f.code < 0)
        f = Project(p, list[u]);
    // The segment is measured twice, with the arc about its start vertex and with the one about
    // its end vertex, and the two are mixed by the fraction q. Adjoining segments share the arc at
    // their common vertex, so heading and error do not jump there. An outer end has no arc and
    // uses the straight segment.
    double startCross = 0.0, startHeading = 0.0, endCross = 0.0, endHeading = 0.0;
    const char *where = "inside: id = %d (%.3f, %d)==%.3f %.3f %.3f %.3f %.3f %.3f\n";
    if (u == 0) {
        startCross = Project(p, list[0]).distance;
        startHeading = Heading(list[0]);
        ArcEstimate(list[0].start, list[0].end, list[1].end, p, compensate, endCross, endHeading);
        where = "inside_start: id = %d (%.3f, %d)==%.3f %.3f %.3f %.3f %.3f %.3f\n";
    } else if (u < n - 1) {
        ArcEstimate(list[u - 1].start, list[u].start, list[u].end, p, compensate, startCross, startHeading);
        ArcEstimate(list[u].start, list[u].end, list[u + 1].end, p, compensate, endCross, endHeading);
    } else {
        ArcEstimate(list[n - 2].start, list[n - 1].start, list[n - 1].end, p, compensate, startCross,
                    startHeading);
        endCross = Project(p, list[n - 1]).distance;
        endHeading = Heading(list[n - 1]);
        where = "inside_end: id = %d (%.3f, %d)==%.3f %.3f %.3f %.3f %.3f %.3f\n";
    }
    // Brings the two headings within half a turn before they are averaged. For 3.1 and -3.1 the
    // second becomes about 3.18 and the mean is near pi; unadjusted it would be 0, the opposite
    // direction.
    if (endHeading - startHeading > Pi)
        endHeading -= TwoPi;
    else if (startHeading - endHeading > Pi)
        endHeading += TwoPi;
    const double q = FractionAlong(list[u], EnginePoint(f.x, f.y));
    heading = (1.0 - q) * startHeading + q * endHeading;
    crossTrack = (1.0 - q) * startCross + q * endCross - m_S.shift;
    footX = f.x;
    footY = f.y;
    if (m_S.diagnostic == 3388)
        Diagnostic(3388, where, u, q, f.code, startCross, startHeading * Degrees, endCross, endHeading * Degrees,
                   crossTrack, heading * Degrees);
    return u;
}

// Picks at most one event per call and generates for it. A new reference comes before a change of
// swath, and without guide lock a change of settings replaces either while the vehicle is not
// engaged. The busy flag keeps a call made during generation from starting another.
void TSable4Engine::Monitor(unsigned char engage)
{
    if (!m_S.busy) {
        m_S.event = 0;
        Diagnostic(3311,
                   "monitor: gLock = %d rUpdated = %d engage = %d fSwath = %d cID = %d gID = %d bSwathID = %d "
                   "cTrack = %.3f cPTrack = %.3f\n",
                   m_S.gLock, m_S.rUpdated, engage, m_S.fSwath, m_S.cID, m_S.gID, m_S.bSwathID, m_S.cTrack,
                   m_S.cPTrack);
        if (m_S.gLock) {
            if (m_S.rUpdated) {
                m_S.event = 11;
                // A swath that could not be generated is remembered in bSwathID and not tried
                // again at each position.
                m_S.rUpdated = 0;
            } else if (m_S.cID != m_S.gID && m_S.cID != m_S.bSwathID) {
                m_S.event = 12;
            }
        } else {
            // The vehicle must pass the halfway line by a margin before the swath changes, which
            // stops it flickering between two. With a width of 12 m the change comes at 6.6 m on a
            // curve and 6.06 m otherwise.
            const double f = m_S.moduleType == 3 ? 1.1 : 1.01;
            if (m_S.rUpdated) {
                m_S.event = 2;
                m_S.rUpdated = 0;
            } else if (!m_S.fSwath && std::abs(m_S.committedCrossTrack) > m_S.swathWidth * 0.5 * f) {
                // Halves away from zero; far beyond any swath number the count stops.
                const double k = std::round(m_S.committedCrossTrack / m_S.swathWidth);
                // Clamped while still a double, because converting an out-of-range value to int is
                // undefined. An error of 7 m at a width of 12 m rounds to one swath further.
                const double id = std::clamp(double(m_S.gID) + k, double(INT_MIN + 1), double(INT_MAX));
                m_S.cID = int(id);
                if (m_S.cID != m_S.bSwathID)
                    m_S.event = 1;
            } else {
                m_S.cID = m_S.gID;
            }
            if (!m_S.fSwath && m_S.settingsChanged) {
                // New settings may make a failed swath possible, so its mark is cleared along with
                // them.
                m_S.bSwathID = -1000;
                m_S.event = 3;
            }
        }
        // Set after the choice above, so the call that engages can still change swath; later ones
        // hold it until engage drops.
        if (engage && !m_S.fSwath)
            m_S.fSwath = 1;
        if (m_S.event > 0) {
            Diagnostic(3311, "WL_START: Wayline #%d generation start for event = %d\n", m_S.cID, m_S.event);
            m_S.busy = 1;
            Generate();
            m_S.busy = 0;
        }
    }
    if (!engage)
        m_S.fSwath = 0;
}

double TSable4Engine::GetPathLength() const
{
    if (m_S.moduleType == 4)
        return TwoPi * (m_S.pivotRadius + (m_S.referenceValid ? m_S.gID : 0) * m_S.swathWidth);
    double length = 0.0;
    for (int i = 0; i < m_S.waylineSegmentCount; ++i)
        length += SegmentLength(m_S.waylineSegments[i]);
    return length;
}

double TSable4Engine::GetDistanceAlong() const
{
    if (!m_S.pathReady || !m_S.fSwath)
        return 0.0;
    const SEnginePoint foot = EnginePoint(m_S.committedFootX, m_S.committedFootY);
    if (m_S.moduleType == 4) {
        // The angle runs clockwise from north. A foot due east gives a quarter turn, about 157 m
        // on a ring of 100 m radius.
        double a = Pi / 2.0 - std::atan2(foot.y - m_S.pivotCentreY, foot.x - m_S.pivotCentreX);
        if (a < 0.0)
            a += TwoPi;
        return a * (m_S.pivotRadius + m_S.gID * m_S.swathWidth);
    }
    return SignedStartDistance(m_S.waylineSegments[0], foot);
}
