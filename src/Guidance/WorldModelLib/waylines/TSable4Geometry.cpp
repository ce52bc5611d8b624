/*
 * Computes distances, headings, projections, nearest records and circles on points and segments,
 * keeping no state between calls. NearestSegment compares start points only, while Project and
 * FractionAlong measure against the whole record they are given. FlooredDistance and SegmentLength
 * never go below 1e-5, so equal points are not 0 apart but can be divided by. CircleThrough
 * rejects collinear points before CircumCentre sees them; FitCircle instead takes a whole list and
 * works in buffers of the caller.
 */
#include "TSable4Geometry.h"

#include <algorithm>
#include <cmath>

namespace Sable4 {

namespace {

constexpr double MinSquare = 1e-10;
// Compared with squared distances, so a start 100000 or more away is not picked.
constexpr double NoDistance = 1e10;

double RootFloored(double square)
{
    return std::sqrt(std::max(square, MinSquare));
}

// Keeps the magnitude of v at least limit without changing its sign (0 counts as negative).
double AwayFromZero(double v, double limit)
{
    return std::abs(v) < limit ? Sign(v) * limit : v;
}

// Scans first .. last (clamped to the list) for a start nearer than best.
void Scan(const SEngineSegment *list, int n, const SEnginePoint &p, int first, int last, double &best, int &index)
{
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    for (int i = first; i <= last; ++i) {
        const double d = SquaredDistance(p, list[i]);
        // Strictly nearer, so on a tie the record scanned first stays, and scanning a record twice
        // does no harm.
        if (d < best) {
            best = d;
            index = i;
        }
    }
}

} // namespace

SEngineSegment MakeSegment(const SEnginePoint &start, const SEnginePoint &end, int id, unsigned char flag)
{
    SEngineSegment s;
    s.start = start;
    s.end = end;
    s.id = id;
    s.flag = flag;
    return s;
}

SEnginePoint Along(const SEnginePoint &from, const SEnginePoint &to, double t)
{
    SEnginePoint p;
    p.x = from.x + (to.x - from.x) * t;
    p.y = from.y + (to.y - from.y) * t;
    p.z = from.z + (to.z - from.z) * t;
    return p;
}

// Puts points between points[last] and p when they are more than 15 apart and returns how many; p
// itself is not stored. With r = 22, k is 4 and three points go in at the quarters, 5.5 apart.
int FillGap(SEnginePoint *points, int last, const SEnginePoint &p, double r, int lastIndex)
{
    if (!(r > 15.0))
        return 0;
    const int k = int(r / 5.0);
    // The last - 1 keeps one place up to lastIndex free for p. When room runs out the spacing
    // stays r / k, so the rest of the gap remains open before p.
    const int inserted = std::max(std::min(k - 1, lastIndex - last - 1), 0);
    const SEnginePoint from = points[last];
    for (int j = 1; j <= inserted; ++j)
        points[last + j] = Along(from, p, double(j) / k);
    return inserted;
}

bool IsPlace(double x, double y)
{
    // Comparisons with a value that is not a number are false, so such coordinates are refused
    // too.
    return std::abs(x) <= MaxCoordinate && std::abs(y) <= MaxCoordinate;
}

double Sign(double v)
{
    // Zero counts as negative; callers multiply by the result, so it must not be 0.
    return v > 0.0 ? 1.0 : -1.0;
}

// For a positive b, brings a into -b/2 .. b/2 however many turns it holds. With b = 2 pi, a = 4
// leaves 4, which is over pi, and gives about -2.28; a = -4 gives 2.28.
double SymmetricRemainder(double a, double b)
{
    if (b == 0.0)
        return a;
    double e = std::abs(a) - std::abs(b) * std::trunc(std::abs(a / b));
    if (e > b / 2.0)
        e -= b;
    return a < 0.0 ? -e : e;
}

// Takes off a single turn, which is enough for the difference of two atan2 headings, as that stays
// within two pi either way.
double WrapOnce(double angle)
{
    if (angle > Pi)
        return angle - TwoPi;
    if (angle < -Pi)
        return angle + TwoPi;
    return angle;
}

double SquaredDistance(const SEnginePoint &a, const SEnginePoint &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double SquaredDistance(const SEnginePoint &p, const SEngineSegment &record)
{
    // Only the start counts: beside the far end of a long segment the start of the next one is
    // nearer, and a search answers that next record.
    return SquaredDistance(p, record.start);
}

double FlooredDistance(const SEnginePoint &a, const SEnginePoint &b)
{
    return RootFloored(SquaredDistance(a, b));
}

double SegmentLength(const SEngineSegment &record)
{
    return FlooredDistance(record.end, record.start);
}

// The straight distance from the start to p, not its projection; only the sign comes from the
// direction of the record. A p exactly abeam or on the start counts as behind.
double SignedStartDistance(const SEngineSegment &record, const SEnginePoint &p)
{
    const double dot = (record.end.x - record.start.x) * (p.x - record.start.x) +
                       (record.end.y - record.start.y) * (p.y - record.start.y);
    return FlooredDistance(p, record.start) * Sign(dot);
}

// Exact only for p on the line of the record. From (0, 0) to (10, 0), the point (3, 4) is 5 from
// the start and gives 0.5, not 0.3.
double FractionAlong(const SEngineSegment &record, const SEnginePoint &p)
{
    return SignedStartDistance(record, p) / SegmentLength(record);
}

double Heading(const SEnginePoint &from, const SEnginePoint &to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

double Heading(const SEngineSegment &record)
{
    return Heading(record.start, record.end);
}

// A look-ahead longer than the circle's radius has no chord: it counts as the radius.
double Sagitta(double a, double radius)
{
    const double r = std::max(radius, 15.0);
    return r - std::sqrt(std::max(r * r - a * a, 0.0));
}

// The result can be negative: with a = 0, b = 9 and c = 12, b counts as 5 and the answer is 13 -
// 12 - 5 * 5 / 13, about -0.92.
double LookAheadOffset(double a, double b, double c)
{
    const double bb = std::min(b, 5.0);
    return std::sqrt((bb + a) * (bb + a) + c * c) - c - bb * std::sin(std::atan(bb / c));
}

bool Collinear(const SEnginePoint &p, const SEnginePoint &q, const SEnginePoint &r)
{
    // The cross product is twice the triangle's area, so the limit depends on size: a right angle
    // with legs of 0.005 still counts as collinear, and so do two equal points.
    return std::abs((p.x - q.x) * (r.y - q.y) - (p.y - q.y) * (r.x - q.x)) < 0.0001;
}

// Drops p onto the endless line through the record. The distance is positive to the right of the
// direction of travel (x to the right, y up); the code is -1 before the start, 1 past the end and
// 0 between, and the foot is not clamped to the ends.
SProjection Project(const SEnginePoint &p, const SEngineSegment &record)
{
    const SEnginePoint &s = record.start;
    const SEnginePoint &e = record.end;
    SProjection out;
    // Handled apart because the slope k below would divide by nearly 0.
    if (std::abs(e.x - s.x) < 0.001) {
        out.x = s.x;
        out.y = p.y;
        const double sg = Sign(e.y - s.y);
        out.distance = sg * (p.x - s.x);
        if (sg > 0.0)
            out.code = out.y < s.y ? -1 : (out.y > e.y ? 1 : 0);
        else
            out.code = out.y > s.y ? -1 : (out.y < e.y ? 1 : 0);
        return out;
    }
    // Handled apart because the y tests below could not tell the ends of a level record from each
    // other reliably; here x decides.
    if (std::abs(e.y - s.y) < 0.001) {
        out.x = p.x;
        out.y = s.y;
        const double sg = Sign(e.x - s.x);
        out.distance = -sg * (p.y - s.y);
        if (sg > 0.0)
            out.code = out.x < s.x ? -1 : (out.x > e.x ? 1 : 0);
        else
            out.code = out.x > s.x ? -1 : (out.x < e.x ? 1 : 0);
        return out;
    }
    // From (0, 0) to (10, 10) with p = (4, 0), k is 1, the foot is (2, 2), and the distance is
    // +2.83, as p lies on the right.
    const double k = (e.y - s.y) / (e.x - s.x);
    out.x = (p.x + s.x * k * k - s.y * k + p.y * k) / (k * k + 1.0);
    out.y = k * (out.x - s.x) + s.y;
    const double m = Heading(record);
    const double a = std::atan2(p.y - out.y, p.x - out.x);
    const double dx = p.x - out.x;
    const double dy = p.y - out.y;
    // The floor applies here as well, so a point on a slanted line measures 1e-5 in size, while
    // the two branches above can answer 0.
    out.distance = RootFloored(dx * dx + dy * dy) * Sign(WrapOnce(m - a));
    if (m > 0.0 && out.y > e.y)
        out.code = 1;
    else if (m > 0.0 && out.y < s.y)
        out.code = -1;
    else if (m < 0.0 && out.y > s.y)
        out.code = -1;
    else if (m < 0.0 && out.y < e.y)
        out.code = 1;
    else if (std::abs(m) < Pi / 2.0 && out.x > e.x)
        out.code = 1;
    else if (std::abs(m) < Pi / 2.0 && out.x < s.x)
        out.code = -1;
    else if (std::abs(m) > Pi / 2.0 && out.x > s.x)
        out.code = -1;
    else if (std::abs(m) > Pi / 2.0 && out.x < e.x)
        out.code = 1;
    else
        out.code = 0;
    return out;
}

// A list without any record answers -1; otherwise the answer is always an index of the
// list, 0 when every start lies farther than the initial best.
int NearestSegment(const SEngineSegment *list, int n, const SEnginePoint &p, bool pathReady)
{
    if (!pathReady || n <= 0)
        return -1;
    double best = NoDistance;
    int index = 0;
    Scan(list, n, p, 0, n - 1, best, index);
    return index;
}

int NearestSegment(const SEngineSegment *list, int n, const SEnginePoint &p, bool pathReady, int c, bool windowed,
                   int w, bool wrap, bool searchAhead)
{
    if (!pathReady || n <= 0)
        return -1;
    double best = NoDistance;
    int index = 0;
    if (windowed) {
        // With wrap, a window over either end goes on at the other: n = 100, c = 2 and w = 5 scan
        // 97 .. 99, then 0 .. 7. A window without a near enough start answers 0, even if 0 lies
        // outside it.
        const long lo = long(c) - w;
        const long hi = long(c) + w;
        if (!wrap || (lo >= 0 && hi < n)) {
            Scan(list, n, p, int(std::max(lo, 0L)), int(std::min(hi, long(n - 1))), best, index);
        } else if (lo < 0 && hi >= n) {
            Scan(list, n, p, 0, n - 1, best, index);
        } else if (lo < 0) {
            Scan(list, n, p, int(std::max(lo + n, 0L)), n - 1, best, index);
            Scan(list, n, p, 0, int(hi), best, index);
        } else {
            Scan(list, n, p, int(lo), n - 1, best, index);
            Scan(list, n, p, 0, int(std::min(hi - n, long(n - 1))), best, index);
        }
        return index;
    }
    // Without a window the scan begins at 0, not at c, so records before c still compete; c only
    // limits how far it goes.
    long last = c;
    if (searchAhead) {
        // The reach grows with the list: n = 100 and w = 5 look 20 records past c. The cap of n -
        // 10 keeps the last nine records out of reach from c = 0.
        long g = long(w) * (n / 30 + 1);
        if (n > 10 && g >= n - 9)
            g = n - 10;
        last = long(c) + g;
    }
    Scan(list, n, p, 0, int(std::min(last, long(n - 1))), best, index);
    return index;
}

// Leaves circle untouched on failure. The outer points are copies, so evening out the legs does
// not move the points of the caller.
bool CircleThrough(SEnginePoint p1, const SEnginePoint &p2, SEnginePoint p3, bool equalLegs, SCircle &circle)
{
    if (Collinear(p1, p2, p3))
        return false;
    if (equalLegs) {
        const double o = std::sqrt(SquaredDistance(p1, p2));
        const double r = std::sqrt(SquaredDistance(p3, p2));
        // Both outer points slide along their legs to the mean length, with p2 fixed: legs of 4
        // and 6 become 5 and 5. Neither divisor is 0, since an outer point equal to p2 was
        // rejected as collinear.
        const double t = (o + r) / 2.0;
        p1.x = p2.x + (p1.x - p2.x) * t / o;
        p1.y = p2.y + (p1.y - p2.y) * t / o;
        p3.x = p2.x + (p3.x - p2.x) * t / r;
        p3.y = p2.y + (p3.y - p2.y) * t / r;
    }
    double x = 0.0;
    double y = 0.0;
    CircumCentre(p1, p2, p3, x, y);
    const double r2 = (p1.x - x) * (p1.x - x) + (p1.y - y) * (p1.y - y);
    // Written so that a value that is not a number fails as well.
    if (!(r2 >= 1e-8 && r2 <= 1e8))
        return false;
    circle = {x, y, std::sqrt(r2)};
    return true;
}

// Intersects the perpendicular bisectors of p1p2 and p2p3, whose slopes are c and d.
void CircumCentre(const SEnginePoint &p1, const SEnginePoint &p2, const SEnginePoint &p3, double &x, double &y)
{
    // A level chord has an upright bisector without a slope, so its height is held at 0.001 and
    // the centre shifts slightly. For (0, 0), (2, 0), (2, 2), c is 2000 and the centre comes out
    // at (1.0005, 1).
    const double u = AwayFromZero(p2.y - p1.y, 0.001);
    const double v = AwayFromZero(p3.y - p2.y, 0.001);
    const double c = (p1.x - p2.x) / u;
    const double d = (p2.x - p3.x) / v;
    const double e = AwayFromZero(c - d, 1e-10);
    const double m1x = (p1.x + p2.x) / 2.0;
    const double m1y = (p1.y + p2.y) / 2.0;
    const double m2x = (p2.x + p3.x) / 2.0;
    const double m2y = (p2.y + p3.y) / 2.0;
    x = (m2y - d * m2x - (m1y - c * m1x)) / e;
    y = m1y + c * (x - m1x);
}

// Tries each three consecutive points; straight stretches, and lists of fewer than three points,
// leave FailedRadius.
double MinimumCircumradius(const SEnginePoint *points, int n)
{
    double smallest = FailedRadius;
    for (int i = 0; i + 2 < n; ++i) {
        SCircle circle;
        const double r = CircleThrough(points[i], points[i + 1], points[i + 2], false, circle) ? circle.radius
                                                                                                : FailedRadius;
        smallest = std::min(smallest, r);
    }
    return smallest;
}

// Segments cross when each one's ends lie strictly on either side of the other's line.
// For segments in general position this is where their lines meet strictly inside both;
// parallel and collinear segments, and segments that only touch, do not cross.
bool SegmentsIntersect(const SEnginePoint &p1, const SEnginePoint &p2, const SEnginePoint &p3,
                       const SEnginePoint &p4)
{
    const auto side = [](const SEnginePoint &a, const SEnginePoint &b, const SEnginePoint &c) {
        // Positive with c left of a to b, and 0 on the line, so segments sharing an end do not
        // cross.
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const double d1 = side(p1, p2, p3);
    const double d2 = side(p1, p2, p4);
    const double d3 = side(p3, p4, p1);
    const double d4 = side(p3, p4, p2);
    return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

// Inverts in place by Gauss-Jordan elimination without exchanging rows, so a zero on the diagonal
// fails even where an inverse exists. After a failure m is partly overwritten.
bool Invert3x3(double m[3][3])
{
    for (int k = 0; k < 3; ++k) {
        const double pivot = m[k][k];
        if (pivot == 0.0 || !std::isfinite(pivot))
            return false;
        // The pivot's place takes the identity's 1 before the row is divided, so the inverse grows
        // inside m itself.
        m[k][k] = 1.0;
        for (int j = 0; j < 3; ++j)
            m[k][j] /= pivot;
        for (int i = 0; i < 3; ++i) {
            if (i == k)
                continue;
            const double f = m[i][k];
            m[i][k] = 0.0;
            for (int j = 0; j < 3; ++j)
                m[i][j] -= f * m[k][j];
        }
    }
    return true;
}

// A fit that does not come out as numbers (points on a line, a singular normal matrix)
// rates 10, like no fit.
bool FitCircle(const SEnginePoint *points, int k, const SCircleFitWork &work, double &cx, double &cy,
               double &radius, double &fitError)
{
    // Points beyond the capacity of the work buffers are left out of the fit.
    k = std::min(k, work.capacity);
    if (k < 3) {
        fitError = 10.0;
        return false;
    }
    // Starts from the centroid and the mean distance to it. From here on cx and cy are
    // overwritten, so they hold a fit only when the answer is true.
    cx = 0.0;
    cy = 0.0;
    for (int i = 0; i < k; ++i) {
        cx += points[i].x;
        cy += points[i].y;
    }
    cx /= k;
    cy /= k;
    double mean = 0.0;
    for (int i = 0; i < k; ++i)
        mean += std::sqrt((points[i].x - cx) * (points[i].x - cx) + (points[i].y - cy) * (points[i].y - cy));
    double e = (mean / k) * (mean / k);
    double *res = work.residuals;
    for (int i = 0; i < k; ++i)
        res[i] = (points[i].x - cx) * (points[i].x - cx) + (points[i].y - cy) * (points[i].y - cy) - e;
    // The linear step ignores the square of the centre's shift, so one pass leaves the radius
    // short. For (5, 0), (0, 5), (-5, 0) the centre moves 5/3 to (0, 0) and the radius comes out
    // at 4.71; the second pass, with no shift left, gives 5.
    for (int iteration = 0; iteration < 2; ++iteration) {
        double (*n)[3] = work.normal;
        double *b = work.products;
        for (int r = 0; r < 3; ++r) {
            b[r] = 0.0;
            for (int c = 0; c < 3; ++c)
                n[r][c] = 0.0;
        }
        for (int i = 0; i < k; ++i) {
            double *row = work.design[i];
            row[0] = 2.0 * (points[i].x - cx);
            row[1] = 2.0 * (points[i].y - cy);
            row[2] = 1.0;
            for (int r = 0; r < 3; ++r) {
                b[r] += row[r] * res[i];
                for (int c = 0; c < 3; ++c)
                    n[r][c] += row[r] * row[c];
            }
        }
        if (!Invert3x3(n)) {
            fitError = 10.0;
            return false;
        }
        double d[3];
        for (int r = 0; r < 3; ++r)
            d[r] = n[r][0] * b[0] + n[r][1] * b[1] + n[r][2] * b[2];
        cx += d[0];
        cy += d[1];
        // A negative sum gives a value that is not a number, which the finite check below turns
        // into a failure.
        const double u = std::sqrt(e + d[2]);
        double squares = 0.0;
        for (int i = 0; i < k; ++i) {
            res[i] = (points[i].x - cx) * (points[i].x - cx) + (points[i].y - cy) * (points[i].y - cy) - u * u;
            squares += res[i] * res[i];
        }
        // By now n holds the inverse, whose first two diagonal terms grow when the points fix the
        // centre poorly, as on a short arc. The floor keeps that factor visible even when the
        // residuals are 0.
        const double error = std::sqrt(n[0][0] + n[1][1]) * std::max(squares / k, 1e-10);
        if (!std::isfinite(error) || !std::isfinite(u) || !IsPlace(cx, cy)) {
            fitError = 10.0;
            return false;
        }
        fitError = error;
        radius = u;
        e = u * u;
    }
    return true;
}

} // namespace Sable4
