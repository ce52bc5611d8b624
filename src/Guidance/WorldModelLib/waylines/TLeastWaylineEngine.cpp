/*
 * Generates guidance waylines by moving a reference sideways and measures a position against the
 * nearest of them. The reference comes from SetReference or from the points kept between
 * StartRecording and FinishRecording, and the pattern type decides whether it is handled as a
 * line, a curve or a pivot circle. Track chooses a swath and stores it in m_GeneratedSwath;
 * GetPathLength and Along then measure the wayline of that swath, so their results follow the
 * latest Track. Setters that return an int answer 0 to a value out of range and keep the old one.
 */
#include "TLeastWaylineEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxSwath = 10000;
constexpr double Pi = 3.14159265358979323846;
constexpr double MaxShift = 100.0;
constexpr double MaxMitre = 4.0;

// Moves a point the distance to the right of the direction (to the left when negative).
void MoveRight(double heading, double distance, double &x, double &y)
{
    // Headings run anticlockwise from the x axis, so at heading 0 a distance of 5 takes y from 0
    // to -5.
    x += distance * std::sin(heading);
    y -= distance * std::cos(heading);
}

// Brings an angle into the range above -Pi up to and including Pi: 3 Pi / 2 becomes -Pi / 2, and
// -Pi becomes Pi.
double WrapAngle(double angle)
{
    while (angle > Pi)
        angle -= 2.0 * Pi;
    while (angle <= -Pi)
        angle += 2.0 * Pi;
    return angle;
}

struct SNearest
{
    // Stays -1 when there was no segment with a length to measure against; callers test this
    // before using the other two values.
    int segment = -1;
    double crossTrack = 0.0; // positive right of the segment
    double heading = 0.0;
};

// Measures to the segments themselves, not to their endless lines, so beyond an end the cross
// track is the distance to the end point.
SNearest NearestSegment(const double *xs, const double *ys, int count, double x, double y)
{
    SNearest nearest;
    double best = 0.0;
    for (int i = 0; i + 1 < count; ++i) {
        const double dx = xs[i + 1] - xs[i];
        const double dy = ys[i + 1] - ys[i];
        const double length2 = dx * dx + dy * dy;
        // Repeated points make a segment without direction, and the division by length2 below
        // would fail on it.
        if (length2 <= 0.0)
            continue;
        const double t = std::clamp(((x - xs[i]) * dx + (y - ys[i]) * dy) / length2, 0.0, 1.0);
        const double distance = std::hypot(x - (xs[i] + t * dx), y - (ys[i] + t * dy));
        // On equal distances the earlier segment stays, for example at a vertex that two segments
        // share.
        if (nearest.segment >= 0 && distance >= best)
            continue;
        best = distance;
        // The cross product is positive left of the segment. From (0, 0) to (10, 0) the point (5,
        // 2) gives 10 * 2 = 20, so the cross track is -2.
        const double cross = dx * (y - ys[i]) - dy * (x - xs[i]);
        nearest = {i, cross > 0.0 ? -distance : distance, std::atan2(dy, dx)};
    }
    return nearest;
}

} // namespace

TLeastWaylineEngine::TLeastWaylineEngine(int maxReference, int maxPoints)
    : m_MaxReference(maxReference), m_MaxPoints(maxPoints)
{
}

int TLeastWaylineEngine::SetReference(int count, const double *xs, const double *ys)
{
    // A refused count leaves the previous reference in place.
    if (count < 2 || count > m_MaxReference)
        return 0;
    m_Reference.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        m_Reference[size_t(i)] = {xs[i], ys[i]};
    // Two points of a pivot are its centre and a place on its circle: (0, 0) and (3, 4) give
    // radius 5. The pattern type must be set before the reference for this to happen; with more
    // points the circle stays as it was until FitPivot.
    if (IsPivot() && count == 2) {
        m_PivotCentre = m_Reference[0];
        m_PivotRadius = std::hypot(xs[1] - xs[0], ys[1] - ys[0]);
    }
    return 1;
}

int TLeastWaylineEngine::SetPatternType(int type)
{
    if (type < 1 || type > 5)
        return 0;
    m_PatternType = type;
    return 1;
}

int TLeastWaylineEngine::SetSwathWidth(double width)
{
    if (width < 0.1 || width > 10000.0)
        return 0;
    m_SwathWidth = width;
    return 1;
}

int TLeastWaylineEngine::SetSmoothingRadius(double radius)
{
    if (radius < 0.0 || radius > 50.0)
        return 0;
    m_SmoothingRadius = radius;
    return 1;
}

int TLeastWaylineEngine::SetPivotRadius(double radius)
{
    // The test is negated so that a radius that is not a number is refused as well.
    if (!(radius >= 1.0 && radius <= 10000.0))
        return 0;
    m_PivotRadius = radius;
    return 1;
}

void TLeastWaylineEngine::SetPivotCentre(double x, double y)
{
    if (std::isfinite(x) && std::isfinite(y))
        m_PivotCentre = {x, y};
}

void TLeastWaylineEngine::GetPivotCentre(double &x, double &y) const
{
    x = m_PivotCentre.x;
    y = m_PivotCentre.y;
}

int TLeastWaylineEngine::SetOffset(double a, double b)
{
    if (!(std::abs(a) <= MaxShift && std::abs(b) <= MaxShift))
        return 0;
    m_OffsetA = a;
    m_OffsetB = b;
    return 1;
}

int TLeastWaylineEngine::SetEndMark(unsigned char on)
{
    if (!m_Recording)
        return 0;
    m_EndMark = on;
    return 1;
}

double TLeastWaylineEngine::GetPathLength() const
{
    if (m_Reference.size() < 2)
        return 0.0;
    // A swath far enough inside would make the radius negative; its length counts as 0. With
    // radius 100, width 10, no shift and swath 1 the length is 2 Pi * 110, about 691.
    if (IsPivot())
        return 2.0 * Pi * std::max(m_PivotRadius + SwathOffset(m_GeneratedSwath), 0.0);
    // Sized by the reference, which is enough: a line writes two points and a curve at most one
    // per reference point.
    std::vector<double> xs(m_Reference.size());
    std::vector<double> ys(m_Reference.size());
    const int count = Wayline(SwathOffset(m_GeneratedSwath), xs.data(), ys.data());
    double length = 0.0;
    for (int i = 0; i + 1 < count; ++i)
        length += std::hypot(xs[size_t(i + 1)] - xs[size_t(i)], ys[size_t(i + 1)] - ys[size_t(i)]);
    return length;
}

double TLeastWaylineEngine::Along(double x, double y) const
{
    if (IsPivot()) {
        // The angle counts clockwise from the y axis and is brought into 0 to 2 Pi. Due east of
        // the centre it is Pi / 2, which on a circle of radius 100 makes about 157 m.
        const double a = Pi / 2.0 - std::atan2(y - m_PivotCentre.y, x - m_PivotCentre.x);
        return (a < 0.0 ? a + 2.0 * Pi : a) * (m_PivotRadius + SwathOffset(m_GeneratedSwath));
    }
    std::vector<double> xs(m_Reference.size());
    std::vector<double> ys(m_Reference.size());
    const int count = Wayline(SwathOffset(m_GeneratedSwath), xs.data(), ys.data());
    const SNearest nearest = NearestSegment(xs.data(), ys.data(), count, x, y);
    if (nearest.segment < 0)
        return 0.0;
    double along = 0.0;
    for (int i = 0; i < nearest.segment; ++i)
        along += std::hypot(xs[size_t(i + 1)] - xs[size_t(i)], ys[size_t(i + 1)] - ys[size_t(i)]);
    const size_t i = size_t(nearest.segment);
    // The part on the nearest segment is not clamped, so a position before the start gives a
    // negative distance and one past the end more than the path length.
    return along + (x - xs[i]) * std::cos(nearest.heading) + (y - ys[i]) * std::sin(nearest.heading);
}

int TLeastWaylineEngine::SetTolerance(double tolerance)
{
    if (tolerance < 0.01 || tolerance > 0.3)
        return 0;
    m_Tolerance = tolerance;
    return 1;
}

int TLeastWaylineEngine::SetShift(double shift)
{
    if (std::abs(shift) > MaxShift)
        return 0;
    m_Shift = shift;
    return 1;
}

int TLeastWaylineEngine::GetWayline(int n, double *xs, double *ys, int)
{
    // The array bound applies to the caller: xs and ys need room for two points, or on a curve for
    // as many as the reference has, up to m_MaxPoints.
    if (std::abs(n) > MaxSwath || m_Reference.size() < 2)
        return 0;
    return Wayline(SwathOffset(n), xs, ys);
}

int TLeastWaylineEngine::Wayline(double offset, double *xs, double *ys) const
{
    if (IsPivot())
        return PivotWayline(offset, xs, ys);
    return IsCurve() ? CurveWayline(offset, xs, ys) : LineWayline(offset, xs, ys);
}

int TLeastWaylineEngine::LineWayline(double offset, double *xs, double *ys) const
{
    // The first two reference points alone define the line; both ends move by the same vector,
    // which keeps it parallel and equally long.
    const SEnginePoint &s = m_Reference.front();
    const SEnginePoint &e = m_Reference[1];
    const double heading = std::atan2(e.y - s.y, e.x - s.x);
    double dx = 0.0;
    double dy = 0.0;
    MoveRight(heading, offset, dx, dy);
    xs[0] = s.x + dx;
    ys[0] = s.y + dy;
    xs[1] = e.x + dx;
    ys[1] = e.y + dy;
    return 2;
}

int TLeastWaylineEngine::CurveWayline(double offset, double *xs, double *ys) const
{
    const int segments = int(m_Reference.size()) - 1;
    // A reference longer than m_MaxPoints is cut off at its end.
    const int count = std::min(segments + 1, m_MaxPoints);
    auto segmentHeading = [this](int g) {
        const SEnginePoint &a = m_Reference[size_t(g)];
        const SEnginePoint &b = m_Reference[size_t(g + 1)];
        return std::atan2(b.y - a.y, b.x - a.x);
    };
    for (int g = 0; g < count; ++g) {
        // Each vertex moves across the mean direction of the segments either side of it,
        // so far that both offset segments keep the offset from their own; at the
        // sharpest turns no further than MaxMitre offsets.
        const double before = segmentHeading(std::max(g - 1, 0));
        // The first and last vertices have one segment, which serves as both, so they move square
        // to it by exactly the offset.
        double after = segmentHeading(std::min(g, segments - 1));
        // Headings of 170 and -170 degrees are 20 degrees apart; after becomes 190 and the mean
        // 180. Without this the mean would be 0 and the vertex would move to the wrong side.
        if (after - before > Pi)
            after -= 2.0 * Pi;
        else if (before - after > Pi)
            after += 2.0 * Pi;
        // At a right-angle turn the factor is 1 / cos(45 degrees), so an offset of 10 moves the
        // vertex 14.14. The limit of 4 takes hold at turns above about 151 degrees, and the 1e-9
        // keeps a full reversal from dividing by zero.
        const double mitre = std::min(1.0 / std::max(std::cos((after - before) / 2.0), 1e-9), MaxMitre);
        xs[g] = m_Reference[size_t(g)].x;
        ys[g] = m_Reference[size_t(g)].y;
        MoveRight((before + after) / 2.0, offset * mitre, xs[g], ys[g]);
    }
    return count;
}

// A pivot wayline is its centre and the point east of it on its circle.
int TLeastWaylineEngine::PivotWayline(double offset, double *xs, double *ys) const
{
    const double radius = m_PivotRadius + offset;
    // Swaths that reach the centre or pass it do not exist: radius 10 with an offset of -10 has no
    // wayline.
    if (radius <= 0.0)
        return 0;
    xs[0] = m_PivotCentre.x;
    ys[0] = m_PivotCentre.y;
    xs[1] = m_PivotCentre.x + radius;
    ys[1] = m_PivotCentre.y;
    return 2;
}

int TLeastWaylineEngine::NearestSwath(double offset) const
{
    if (m_GuideLock)
        return m_CurrentSwath;
    // Halves round away from zero. With shift 2 and width 10 an offset of 27 is 2.5 swaths, which
    // gives swath 3.
    const double swaths = std::round((offset - m_Shift) / m_SwathWidth);
    // Clamping comes before the conversion, as a double outside the range of int must not be
    // converted.
    return int(std::clamp(swaths, double(-MaxSwath), double(MaxSwath)));
}

// Returns the segment index on a curve, 0 on a line or pivot, and -1 when nothing could be
// tracked.
int TLeastWaylineEngine::Track(double x, double y, double &heading, double &crossTrack, int, unsigned char)
{
    heading = 0.0;
    crossTrack = 0.0;
    if (m_Reference.size() < 2)
        return -1;
    // The first offset belongs to y and the second to x; both are taken off before measuring.
    x -= m_OffsetB;
    y -= m_OffsetA;
    const int result = IsCurve() ? TrackCurve(x, y, heading, crossTrack) : TrackLineOrPivot(x, y, heading, crossTrack);
    m_Heading = heading;
    m_CrossTrack = crossTrack;
    // Along reads m_GeneratedSwath, so it has to run after the tracking call above has chosen the
    // swath.
    m_DistanceAlong = result < 0 ? 0.0 : Along(x, y);
    return result;
}

int TLeastWaylineEngine::TrackLineOrPivot(double x, double y, double &heading, double &crossTrack)
{
    double offset = 0.0;
    if (IsPivot()) {
        offset = std::hypot(x - m_PivotCentre.x, y - m_PivotCentre.y) - m_PivotRadius;
        // The heading is the anticlockwise tangent. Outside the circle is then on the right, which
        // gives the offset the same sign as on a line.
        heading = WrapAngle(std::atan2(y - m_PivotCentre.y, x - m_PivotCentre.x) + Pi / 2.0);
    } else {
        const SEnginePoint &s = m_Reference.front();
        const SEnginePoint &e = m_Reference[1];
        heading = std::atan2(e.y - s.y, e.x - s.x);
        // Measured from the endless line, so positions before the start or past the end are
        // tracked as well.
        offset = (x - s.x) * std::sin(heading) - (y - s.y) * std::cos(heading);
    }
    m_GeneratedSwath = NearestSwath(offset);
    crossTrack = offset - SwathOffset(m_GeneratedSwath);
    return 0;
}

// The swath nearest by the reference is measured together with its neighbours, as the
// offset curves of a bent reference do not keep whole swath widths apart everywhere.
int TLeastWaylineEngine::TrackCurve(double x, double y, double &heading, double &crossTrack)
{
    std::vector<double> xs(m_Reference.size());
    std::vector<double> ys(m_Reference.size());
    // An offset of 0 yields the reference itself, from which the first guess of the swath is made.
    const int points = CurveWayline(0.0, xs.data(), ys.data());
    const int centre = NearestSwath(NearestSegment(xs.data(), ys.data(), points, x, y).crossTrack);
    SNearest best;
    for (int n = centre - 1; n <= centre + 1; ++n) {
        // Under guide-lock centre is the locked swath, and a nearer neighbour must not replace it.
        if (m_GuideLock && n != centre)
            continue;
        const SNearest nearest =
            NearestSegment(xs.data(), ys.data(), CurveWayline(SwathOffset(n), xs.data(), ys.data()), x, y);
        // At equal distances the lower swath number wins, as it is tried first.
        if (nearest.segment < 0 || (best.segment >= 0 && std::abs(nearest.crossTrack) >= std::abs(best.crossTrack)))
            continue;
        best = nearest;
        m_GeneratedSwath = n;
    }
    if (best.segment < 0)
        return -1;
    heading = best.heading;
    crossTrack = best.crossTrack;
    return best.segment;
}

int TLeastWaylineEngine::StartRecording(double spacing, double)
{
    m_Recorded.clear();
    m_Recording = true;
    m_RecordingPaused = false;
    m_RecordingSpacing = std::max(spacing, 0.0);
    // 10 stands for a circle that has not been fitted; the failing paths of both fits use the same
    // value.
    m_PivotFitError = 10.0;
    return 1;
}

// Returns the index of the last kept point, whether or not this one was kept, and -1 while there
// is none.
int TLeastWaylineEngine::AddRecordedPoint(double x, double y, double)
{
    const int last = int(m_Recorded.size()) - 1;
    if (!m_Recording || m_RecordingPaused || last + 1 >= m_MaxPoints)
        return last;
    if (last >= 0 && std::hypot(x - m_Recorded.back().x, y - m_Recorded.back().y) < m_RecordingSpacing)
        return last;
    m_Recorded.push_back({x, y});
    if (IsPivot()) {
        SEnginePoint centre {};
        double radius = 0.0;
        double error = 10.0;
        // This fit only rates the recording so far. Its centre and radius are dropped, and the
        // pivot in use stays until FitPivot.
        m_PivotFitError = FitCircle(m_Recorded, centre, radius, error) ? error : 10.0;
    }
    return last + 1;
}

int TLeastWaylineEngine::FinishRecording()
{
    m_Recording = false;
    // Recording ends in either case, but with fewer than two points the old reference stays.
    if (m_Recorded.size() < 2)
        return 0;
    m_Reference = m_Recorded;
    return 1;
}

double TLeastWaylineEngine::FitPivot()
{
    SEnginePoint centre {};
    double radius = 0.0;
    double error = 10.0;
    // Works on the reference, so after a recording it comes after FinishRecording. A failed fit
    // keeps the old centre and radius.
    if (!FitCircle(m_Reference, centre, radius, error)) {
        m_PivotFitError = 10.0;
        return m_PivotFitError;
    }
    m_PivotCentre = centre;
    m_PivotRadius = radius;
    m_PivotFitError = error;
    return error;
}

// The algebraic least-squares circle, about the points' mean for precision; the error is
// the root mean square of the points' distances from the circle.
bool TLeastWaylineEngine::FitCircle(const std::vector<SEnginePoint> &points, SEnginePoint &centre, double &radius,
                                    double &error)
{
    const size_t n = points.size();
    if (n < 3)
        return false;
    double mx = 0.0;
    double my = 0.0;
    for (const SEnginePoint &p : points) {
        mx += p.x;
        my += p.y;
    }
    // Working from the mean keeps the cubes below small; large field coordinates would lose digits
    // in them.
    mx /= double(n);
    my /= double(n);
    double suu = 0.0, svv = 0.0, suv = 0.0, suuu = 0.0, svvv = 0.0, suvv = 0.0, svuu = 0.0;
    for (const SEnginePoint &p : points) {
        const double u = p.x - mx;
        const double v = p.y - my;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    const double det = suu * svv - suv * suv;
    // The determinant vanishes for points on a line: along the x axis svv and suv are 0. The
    // outputs are left untouched then.
    if (std::abs(det) <= 1e-9 * std::max(1.0, suu * svv))
        return false;
    const double a = 0.5 * (suuu + suvv);
    const double b = 0.5 * (svvv + svuu);
    const double uc = (a * svv - b * suv) / det;
    const double vc = (b * suu - a * suv) / det;
    centre = {uc + mx, vc + my};
    // For (1, 0), (-1, 0), (0, 1) and (0, -1) suu and svv are 2 and the centre is the mean, so the
    // radius is sqrt(4 / 4) = 1.
    radius = std::sqrt(uc * uc + vc * vc + (suu + svv) / double(n));
    double sum = 0.0;
    for (const SEnginePoint &p : points) {
        const double d = std::hypot(p.x - centre.x, p.y - centre.y) - radius;
        sum += d * d;
    }
    error = std::sqrt(sum / double(n));
    return true;
}
