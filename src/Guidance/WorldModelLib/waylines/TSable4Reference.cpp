/*
 * Turns recorded or supplied points into the reference from which the swaths are offset. A
 * recording runs from StartRecording through AddRecordedPoint to FinishRecording, while
 * SetReference takes a finished list; both paths end in BuildReference. That call thins the
 * points, and for a curve cuts an overlap of its ends, extends an open path and resamples it along
 * circles through its vertices. The results stay in the shared state, where rUpdated tells the
 * monitor to generate afresh.
 */
#include "TSable4Engine.h"

#include "WorldModelNumbers.h"

#include <algorithm>
#include <cmath>

using namespace Sable4;

namespace {

constexpr int LastRecordable = SSable4State::RecordedLimit - 1;
constexpr int WorkingLimit = 3000;
constexpr int Extension = 10;

// The point moved from the circle's centre onto the circle; the point itself when it is
// the centre.
SEnginePoint OntoCircle(const SEnginePoint &p, const SVertexCircle &c)
{
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The negated test also catches a distance that is not a number. An invalid circle leaves the
    // point on the chord, which is what the list's two end vertices rely on.
    if (!c.valid || !(d > 0.0))
        return p;
    SEnginePoint q = p;
    q.x = c.x + c.radius * dx / d;
    q.y = c.y + c.radius * dy / d;
    return q;
}

} // namespace

int TSable4Engine::StartRecording(double wheelbase, double steeringAngle)
{
    // This type needs no driving: the reference is laid down at once as a line of 1000 m from the
    // origin along the stored heading, so no recording is opened.
    if (m_S.moduleType == 2) {
        SEnginePoint *points = m_S.recorded;
        points[0] = SEnginePoint();
        points[1] = SEnginePoint();
        points[1].x = 1000.0 * std::cos(m_S.pointHeading);
        points[1].y = 1000.0 * std::sin(m_S.pointHeading);
        BuildReference(points, 1);
        m_S.recording = 0;
        return 0;
    }
    // A steering angle of a quarter turn or more has no turning circle.
    if (!(wheelbase >= 0.1) || !(steeringAngle >= OneDegree) || !(steeringAngle < Pi / 2.0) ||
        !std::isfinite(wheelbase)) {
        m_S.recording = 0;
        return 0;
    }
    // An index of -1 marks an empty list; AddRecordedPoint then takes the first point without any
    // spacing test.
    m_S.lastRecordedIndex = -1;
    m_S.recorded[0] = SEnginePoint();
    m_S.recording = 1;
    m_S.paused = 0;
    m_S.endMark = 0;
    m_S.endMarkIndex = 0;
    m_S.pivotFitError = 10.0;
    m_S.distanceFromFirst = 0.0;
    // The chord whose sagitta is the tolerance on the smallest turning circle.
    m_S.minimumSpacing = 2.0 * std::sqrt(2.0 * m_S.tolerance * wheelbase / std::tan(steeringAngle));
    return 1;
}

int TSable4Engine::AddRecordedPoint(double x, double y, double heading)
{
    if (!m_S.recording)
        return -1;
    // A reference into the state, so each change here moves the recording's end. A point that is
    // refused answers the unchanged index, which is still -1 before the first point.
    int &last = m_S.lastRecordedIndex;
    if (!IsPlace(x, y) || !std::isfinite(heading) || last > LastRecordable - 1)
        return last;
    SEnginePoint p;
    p.x = x;
    p.y = y;
    SEnginePoint *points = m_S.recorded;
    if (last < 0) {
        points[0] = p;
        m_S.lastHeading = heading;
        m_S.distanceFromFirst = 0.0;
        last = 0;
        return 0;
    }
    const double dh = WrapOnce(heading - m_S.lastHeading);
    const double r = FlooredDistance(p, points[last]);
    // An arc of length r turning by dh has a sagitta of about r * dh / 8, so the middle test asks
    // for a bend that a straight chord would miss by more than the tolerance. With 0.05 m, 2 m of
    // travel needs a turn above 0.2 rad. Beyond 3 m a point is taken however straight the path,
    // provided the minimum spacing is passed too.
    const bool accepted = r > m_S.minimumSpacing && (r * std::abs(dh) > 8.0 * m_S.tolerance || r > 3.0);
    // A line keeps its first point, and its second is overwritten by each position more than 10 m
    // away from it. The line's end is therefore the last such position, and the index never passes
    // 1.
    if (m_S.moduleType == 1) {
        m_S.distanceFromFirst = std::sqrt(SquaredDistance(p, points[0]));
        if (m_S.distanceFromFirst > 10.0) {
            points[1] = p;
            last = 1;
        }
        Diagnostic(999, "tCount = %d r = %.3f\n", last, r);
        return last;
    }
    if (m_S.moduleType < 3 || m_S.paused || !accepted)
        return last;
    if (r > 15.0) {
        // FillGap leaves room for the point itself, so the increment below stays within
        // LastRecordable even when the gap fills the list.
        const int inserted = FillGap(points, last, p, r, LastRecordable);
        last += inserted;
        Diagnostic(999, "insertVolume = %d r = %.3f\n", inserted, r);
    }
    points[++last] = p;
    m_S.lastHeading = heading;
    Diagnostic(999, "tCount = %d r = %.3f\n", last, r);
    RefitRecordedPivot(points, last);
    return last;
}

int TSable4Engine::FinishRecording()
{
    const int n = EndRecording();
    if (n < 0)
        return 0;
    Diagnostic(999, "pathVolume = %d\n", n + 1);
    // BuildReference leaves the earlier reference standing when it answers -1. A finished
    // recording that yields nothing clears it here, so that TrackPosition refuses to measure
    // against the old path.
    if (n >= 1 && BuildReference(m_S.recorded, n) >= 0)
        return n;
    m_S.referenceValid = 0;
    m_S.pathReady = 0;
    return 0;
}

int TSable4Engine::SetReference(const SEnginePoint *points, int last)
{
    // The argument is the last index, not a count: 1 means two points.
    if (last > SSable4State::SegmentCapacity || last < 1)
        return 0;
    if (BuildReference(points, last) < 0)
        return 0;
    if (m_S.moduleType == 4) {
        // Two points give a pivot directly, the first its centre and the second a point on its
        // rim; a longer list has to be fitted.
        if (last == 1) {
            m_S.pivotCentreX = points[0].x;
            m_S.pivotCentreY = points[0].y;
            m_S.pivotRadius = std::sqrt(SquaredDistance(points[0], points[1]));
        } else {
            FitPivot();
        }
    }
    m_S.lastGeneratedType = m_S.moduleType;
    return 1;
}

// Answers the reference segment count. Points that all lie within a few centimetres of
// each other make no reference (but for a pivot's two): the call answers -1 and the
// previous reference stays.
int TSable4Engine::BuildReference(const SEnginePoint *input, int last)
{
    const int v = std::min(last + 1, SSable4State::RecordedLimit);
    Diagnostic(7777, "initial volume = %d \n", v);
    SEnginePoint *w = m_S.working;
    // A straight line gains nothing from the midpoint: its first segment would end there.
    const bool midpoints = m_S.linkMode == 0 && v < 10 && m_S.moduleType != 1 && m_S.moduleType != 2;
    w[0] = input[0];
    int j = 1;
    for (int i = 1; i < v; ++i) {
        const double d2 = SquaredDistance(input[i - 1], input[i]);
        // The limit is a squared distance, about 0.17 m, measured from the previous input point
        // whether or not that one was kept.
        if (!(d2 > 0.03)) {
            Diagnostic(7777, "%d => rejected\n", i);
            continue;
        }
        // Short lists get a midpoint in each step longer than about 3.2 m: four points 5 m apart
        // become seven. This helps them reach the five segments CurveOffset requires.
        if (midpoints && d2 > 10.0 && j < WorkingLimit) {
            w[j] = Along(input[i - 1], input[i], 0.5);
            w[j].z = input[i].z;
            w[j++].smoothed = 0;
        }
        if (j < WorkingLimit) {
            w[j] = input[i];
            Diagnostic(7777, "j = %d x1 = %.3f y1 = %.3f\n", j, w[j].x, w[j].y);
            ++j;
        }
    }
    // A pivot is its centre and radius: two given points in one place are a pivot of no
    // radius.
    if (j < 2 && m_S.moduleType == 4 && last == 1)
        w[j++] = w[0];
    if (j < 2)
        return -1;

    // Forgets the swath that last failed, since it may well succeed on the new reference.
    m_S.bSwathID = -1000;
    if (!m_S.gLock) {
        m_S.referenceValid = 0;
        m_S.pathReady = 0;
    }
    const bool curve = m_S.moduleType == 3;
    // Under guide lock the vehicle goes on following its present curve. The monitor then sees
    // rUpdated and generates the current swath from the new reference.
    const bool keepWayline = curve && m_S.gLock;
    int segments = 0;
    if (curve) {
        m_S.closedLoop = 0;
        const int kept = TrimLoop(w, j);
        Diagnostic(9900, "CLI: nV = %d V = %d\n", kept, j);
        if (kept != j)
            m_S.closedLoop = 1;
        const double e = std::sqrt(SquaredDistance(w[kept - 1], w[0]));
        const double f = std::sqrt(SquaredDistance(w[kept - 2], w[1]));
        SEnginePoint *x = m_S.extended;
        int m = 0;
        // The ends count as meeting when they are under 100 m apart and closer than the points
        // next to them, that is, when they bend towards each other. On a straight path the inner
        // points are the closer pair, so it is extended. With extension switched off closedLoop is
        // set as well, which also spares the path the later checks on its ends.
        if ((f > e && e < 100.0) || !m_S.extendEnds) {
            m_S.closedLoop = 1;
            m_S.extensionCount = 0;
            std::copy(w, w + kept, x);
            m = kept;
        } else {
            m_S.extensionCount = Extension;
            // The factor counts lengths of the first segment, not metres. If that segment is 4 m
            // long, the added points lie 12 m apart and reach 120 m back.
            for (int k = -Extension; k <= -1; ++k)
                x[m++] = Along(w[0], w[1], 3.0 * k);
            std::copy(w, w + kept, x + m);
            m += kept;
            for (int k = 1; k <= Extension; ++k)
                x[m++] = Along(w[kept - 1], w[kept - 2], -3.0 * k);
        }
        for (int i = 0; i + 1 < m; ++i) {
            m_S.referenceSegments[i] = MakeSegment(x[i], x[i + 1], i);
            if (!keepWayline) {
                m_S.waylineSegments[i] = m_S.referenceSegments[i];
                m_S.pregeneratedSegments[i] = m_S.referenceSegments[i];
            }
            Diagnostic(7777, "j = %d i = %d x1 = %.3f y1 = %.3f x2 = %.3f y2 = %.3f\n", j, i, x[i].x, x[i].y,
                       x[i + 1].x, x[i + 1].y);
        }
        BuildVertexCirclesAndResample(m);
        // The first count leaves out the extension and the second includes it; CurveOffset finds
        // the added points from their difference.
        m_S.referencePointCount = kept;
        m_S.extendedPointCount = m;
        segments = m - 1;
    } else {
        for (int i = 0; i + 1 < j; ++i) {
            m_S.referenceSegments[i] = MakeSegment(w[i], w[i + 1], i);
            m_S.waylineSegments[i] = m_S.referenceSegments[i];
        }
        m_S.referencePointCount = j - 1;
        m_S.extendedPointCount = j - 1;
        // Only a curve is resampled; a curve's resampled list does not belong to this line.
        m_S.resamplingStep = 1;
        segments = m_S.moduleType <= 2 ? 1 : j - 2;
    }
    m_S.referenceSegmentCount = segments;
    if (!keepWayline)
        m_S.waylineSegmentCount = segments;
    if (m_S.moduleType >= 3 && !keepWayline)
        m_S.pregeneratedCount = segments;
    Diagnostic(7777, "final volume = %d\n", segments);
    Diagnostic(9900, "final volume = %d\n", segments);
    // Without the lock, swath numbering starts again at the reference itself. With it the numbers
    // stay, as the vehicle keeps its swath.
    if (!m_S.gLock) {
        m_S.secondNearest = 0;
        m_S.pregeneratedID = 0;
        m_S.gID = 0;
        m_S.cID = 0;
    }
    m_S.waylineReady = 1;
    m_S.pathReady = 1;
    m_S.referenceValid = 1;
    m_S.rUpdated = 1;
    return segments;
}

int TSable4Engine::TrimLoop(SEnginePoint *points, int count) const
{
    // Looks for a segment in the first quarter that crosses one in the last quarter, and cuts off
    // what overhangs the crossing at both ends. With 40 points and a hit at c = 2, k = 3, points 2
    // to 36 move to the front and 35 remain. Without a crossing the list and its count are
    // unchanged.
    const int q = count / 4;
    int hit = count;
    int i0 = -1;
    int j0 = -1;
    for (int c = 0; c < q && i0 < 0 && count >= 4; ++c) {
        for (int k = 0; k < q; ++k) {
            const SEnginePoint &a = points[c];
            const SEnginePoint &b = points[c + 1];
            const SEnginePoint &p = points[count - 1 - k];
            const SEnginePoint &r = points[count - 2 - k];
            if (!SegmentsIntersect(a, b, p, r))
                continue;
            Diagnostic(9900, "CLI: %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", a.x, a.y, b.x, b.y, p.x, p.y, r.x,
                       r.y);
            std::copy(points + c, points + count - k, points);
            hit = count - c - k;
            i0 = c;
            j0 = k;
            break;
        }
    }
    Diagnostic(9900, "iState = %d i0 = %d j0 = %d\n", i0 >= 0 ? 1 : 0, i0, j0);
    return hit;
}

void TSable4Engine::BuildVertexCirclesAndResample(int m)
{
    const SEnginePoint *x = m_S.extended;
    SVertexCircle *circles = m_S.circles;
    circles[0] = SVertexCircle();
    circles[m - 1] = SVertexCircle();
    for (int i = 1; i + 1 < m; ++i) {
        SCircle c;
        circles[i] = SVertexCircle();
        if (CircleThrough(x[i - 1], x[i], x[i + 1], false, c))
            circles[i] = {c.x, c.y, c.radius, 1};
    }
    // Each segment is divided into as many steps as the capacity allows, so a short path is
    // sampled more finely than a long one.
    const int s = SSable4State::PointCapacity / m;
    m_S.resamplingStep = s;
    const int count = std::min((m - 1) * s + 1, SSable4State::ResampledLimit);
    for (int c = 0; c < count; ++c) {
        int i = c / s;
        double e = double(c - i * s) / s;
        // At full length the last sample falls on index m - 1, where no segment starts. It is
        // taken as the end of segment m - 2 instead.
        if (c == count - 1 && m != i + 2) {
            i -= 1;
            e = 1.0;
        }
        i = std::clamp(i, 0, m - 1);
        const SEnginePoint p = i >= m - 1 ? x[i] : Along(x[i], x[i + 1], e);
        // The chord point is moved onto the circles of both its vertices, and the two results are
        // mixed by e. At a vertex only that vertex's own circle counts, so the curve passes
        // through the reference points and bends smoothly between them.
        const SEnginePoint p1 = OntoCircle(p, circles[i]);
        const SEnginePoint p2 = i + 1 < m ? OntoCircle(p, circles[i + 1]) : p;
        SEnginePoint &out = m_S.resampled[c];
        out = p;
        out.x = (1.0 - e) * p1.x + e * p2.x;
        out.y = (1.0 - e) * p1.y + e * p2.y;
        out.smoothed = 0;
    }
    m_S.resampledPointCount = count;
}
