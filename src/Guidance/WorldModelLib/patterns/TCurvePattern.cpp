/*
 * Records driven curves as a row of pieces and steers along a line parallel to one of them. Update
 * takes each position, adds it to the open last piece while recording, then selects the finished
 * piece that fits the heading best; BuildGuidanceLine turns that choice and its offset into a
 * polyline. Recorded points also pass through a buffer to the curve file, where an invalid point
 * marks the end of a piece. Load must run before points can reach a file, since it sets the path,
 * the world frame and the file's reference.
 */
#include "TCurvePattern.h"

#include "ConsoleParams.h"
#include "WorldModelNumbers.h"

#include "ActiveImplementOffset.h"
#include "LocalPlaneConversion.h"
#include "PatternFiles.h"
#include "TCheckedSettings.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TSystemSettings.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TWorldModelServices.h"
#include "WorldPointHelpers.h"

#include <QDir>
#include <QSettings>
#include <QtEndian>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int LookAheadParam = 12689;
constexpr int VehicleDimensionParam = 12918;
constexpr int ProjectLookAheadParam = 12690;
// Start value for searches of a minimum, so that the first real candidate wins.
constexpr float Unreached = std::numeric_limits<float>::max();
// About 10 degrees, in radians. Pieces whose angles to the heading differ by less count as equally
// well aligned.
constexpr float CurveTieAngle = 0.17453294f;
// Largest gap between the ends of neighbouring pieces that BuildGuidanceLine still bridges.
constexpr float JoinDistance = 10.0f;
constexpr float PiFloat = 3.1415927f;
constexpr float HalfPi = 1.5707964f;
constexpr int HeaderSize = 64;
// One point in the file: x and y as 4-byte floats, as WritePoint writes them.
constexpr qint64 CurveRecordSize = 8;
constexpr int StoreBlock = TPointHistory::Capacity + 1;
// The closed-file entry of the user log.
constexpr int StoreLogCategory = 255;
constexpr int StoreLogCode = 20001;
constexpr int StoreLogFlag = 0;
constexpr int StoreLogLevel = 2;

float WrapAngle(float angle)
{
    if (angle < 0.0f)
        angle += TwoPiFloat;
    else if (angle > TwoPiFloat)
        angle -= TwoPiFloat;
    return angle;
}

// Fixes the byte order whatever the processor. Nothing checks the range: offset plus the size of T
// must lie within bytes. The type of the value decides how many bytes are written, so a changed
// field type changes the file layout.
template <typename T>
void Put(QByteArray &bytes, int offset, T value)
{
    qToLittleEndian(value, reinterpret_cast<uchar *>(bytes.data() + offset));
}

// T must be the type that was written at this offset; bytes must be long enough, which the callers
// ensure by checking for a full header.
template <typename T>
T Get(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<T>(reinterpret_cast<const uchar *>(bytes.constData() + offset));
}

// The file header: the reference record as the receiver side filled it, little-endian,
// the counters copied along as they stood.
QByteArray EncodeHeader(const TGPSReferenceData &reference)
{
    // Zero-filled first, so that bytes no field covers have a fixed value.
    QByteArray bytes(HeaderSize, '\0');
    Put(bytes, 0, reference.Latitude);
    Put(bytes, 8, reference.Longitude);
    Put(bytes, 16, reference.Height);
    Put(bytes, 24, reference.Northing);
    Put(bytes, 32, reference.Easting);
    Put(bytes, 40, reference.Zone);
    Put(bytes, 44, reference.GGACount);
    Put(bytes, 48, reference.GSACount);
    Put(bytes, 52, reference.VTGCount);
    Put(bytes, 56, reference.ReservedCount);
    return bytes;
}

// Reverses EncodeHeader for the position fields and the zone; the counters are not read back.
// Expects HeaderSize bytes.
TGPSReferenceData DecodeHeader(const QByteArray &bytes)
{
    TGPSReferenceData reference;
    reference.Latitude = Get<double>(bytes, 0);
    reference.Longitude = Get<double>(bytes, 8);
    reference.Height = Get<double>(bytes, 16);
    reference.Northing = Get<double>(bytes, 24);
    reference.Easting = Get<double>(bytes, 32);
    reference.Zone = Get<qint32>(bytes, 40);
    return reference;
}

// The plane origin comes from latitude, longitude and height alone; the UTM fields of the record
// play no part in placing points.
TGeographicPoint ReferencePosition(const TGPSReferenceData &reference)
{
    return TGeographicPoint(reference.Latitude, reference.Longitude, reference.Height);
}

// Sends the bit pattern of the float in little-endian order, so that any value, the break marker
// included, comes back exactly. False on a short write.
bool TransferFloat(QIODevice &file, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    uchar bytes[4];
    qToLittleEndian(bits, bytes);
    return file.write(reinterpret_cast<const char *>(bytes), 4) == 4;
}

// Leaves value untouched when fewer than 4 bytes are left, which is how the end of the file shows.
bool ReceiveFloat(QIODevice &file, float &value)
{
    uchar bytes[4];
    if (file.read(reinterpret_cast<char *>(bytes), 4) != 4)
        return false;
    const quint32 bits = qFromLittleEndian<quint32>(bytes);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

} // namespace

const QString TCurvePattern::CorrectionSourceKey = QStringLiteral("CorrectionSource");
const QString TCurvePattern::BasePositionKey = QStringLiteral("BasePoint/Position");
// The lowest float in both coordinates. It stands between pieces in the buffer and in the file and
// must never be converted as a place.
const TWorldPoint TCurvePattern::InvalidPoint(-3.4028235e38f, -3.4028235e38f);

// The pattern always keeps an open piece at the end of m_Pieces, empty until points arrive.
// AddPoint relies on back() existing, and the searches leave that last piece out.
TCurvePattern::TCurvePattern()
{
    AppendEmptyPiece();
}

TCurvePattern::~TCurvePattern()
{
    // Deletion is left to the event loop, so pending events of the settings object are dealt with
    // first.
    if (m_Settings)
        m_Settings->deleteLater();
}

// Forgets the curve in memory only; the file is not touched. Points still in the buffer are
// dropped, so whoever wants them kept calls StoreCurve first, as Load does.
void TCurvePattern::Clear()
{
    m_PointBuffer.Clear();
    m_Pieces.clear();
    m_GuidanceLine.clear();
    AppendEmptyPiece();
    m_CurrentPiece = -1;
    m_Unsaved = false;
    m_TotalNudge = 0.0f;
}

void TCurvePattern::Reset()
{
    // QFile::remove closes an open file before deleting it and keeps the name, so CreateNewFile
    // starts again at the same path.
    if (!m_CurveFile.fileName().isEmpty())
        m_CurveFile.remove();
    Clear();
    CreateNewFile();
}

// Repeating the present state does nothing, so a second stop adds no further piece or break.
void TCurvePattern::SetRecording(bool recording)
{
    if (recording == m_Recording)
        return;
    m_Recording = recording;
    if (!recording) {
        // Stopping closes the piece in memory and in the file alike; otherwise the next recording
        // would be joined to this one by a straight line.
        m_Pieces.back().Finalise();
        AppendEmptyPiece();
        AppendToFile(InvalidPoint);
    }
    // StoreCurve looks at the buffer only when this is set, so the break just added would not be
    // written without it.
    m_Unsaved = true;
}

void TCurvePattern::Update(const TWorldPoint &position, const TWorldPoint &, const TWorldPoint &heading)
{
    // Stored before anything else because ComputeCrossTrack reads m_Heading and BuildGuidanceLine
    // reads m_Position instead of being given them.
    m_Position = position;
    m_Heading = heading;
    if (m_Recording)
        AddPoint(position, false, false);
    UpdateGuidance(position, heading);
}

// Adds a point to the open piece and to the file buffer. A raw point is appended as it comes and
// is tested for a turn only when checkDirection asks for it; any other point is always tested.
void TCurvePattern::AddPoint(const TWorldPoint &point, bool raw, bool checkDirection)
{
    TGuidanceCurve &piece = m_Pieces.back();
    if (raw)
        piece.AppendPoint(point);
    else
        piece.AddPoint(point, false);
    if ((!raw || checkDirection) && !piece.ContinuesForward(point)) {
        // The vehicle turned back: the point ends this piece and starts the next.
        piece.AddPoint(point, false);
        piece.Finalise();
        // Appending may move the pieces in memory, so the new one is fetched with back() and the
        // reference taken above is not used again.
        AppendEmptyPiece();
        m_Pieces.back().AddPoint(point, false);
        // The break goes out before the point, so in the file the turning point opens the new
        // piece.
        AppendToFile(InvalidPoint);
    }
    AppendToFile(point);
    m_Unsaved = true;
}

// When the buffer refuses a point it is written out and the point offered again; without the
// second call that point would be lost.
void TCurvePattern::AppendToFile(const TWorldPoint &point)
{
    if (m_PointBuffer.AddPoint(point))
        return;
    StoreCurve(false);
    m_PointBuffer.AddPoint(point);
}

void TCurvePattern::SetSwathWidth(float width)
{
    m_SwathWidth = width;
    // Offset and search radius depend on the width, so the choice made for the old width is
    // dropped. Until the next Update there is no current piece and the guidance line is empty.
    m_CurrentPiece = -1;
}

// Read from the parameters at each call, so a changed setting counts from the next use.
float TCurvePattern::LookAhead()
{
    return float(ConsoleParam(LookAheadParam).toDouble() + ConsoleParam(VehicleDimensionParam).toDouble());
}

// Finds the first point farther than x from the start point, measured straight and not along the
// line, or the last point that way if none is. With points at 0, 4, 8 and 12 m, start 0, step 1
// and x 5 the result is 2. Returns -1 for fewer than two points; start must be a valid index and
// step 1 or -1.
int TCurvePattern::IndexAtDistance(const std::vector<TWorldPoint> &polyline, int start, int step, float x)
{
    if (polyline.size() < 2)
        return -1;
    const int end = step > 0 ? int(polyline.size()) - 1 : 0;
    if (start == end)
        return start;
    const TWorldPoint origin = polyline[size_t(start)];
    // The end test comes first, so i never runs past the polyline.
    for (int i = start + step;; i += step) {
        if (i == end || polyline[size_t(i)].DistanceTo(origin) > x)
            return i;
    }
}

// Returns the far end of a stretch about x long and moves start backwards when the polyline ends
// too soon. With points at 0, 4, 8 and 12 m, start 2, step 1 and x 10 the far end is 3; start
// moves to 1 (8 m, still short) and then to 0 (12 m). This also keeps the stretch from shrinking
// to a point when start is already the last one.
int TCurvePattern::WidenWindow(const std::vector<TWorldPoint> &polyline, int &start, int step, float x)
{
    const int v = IndexAtDistance(polyline, start, step, x);
    if (v < 0)
        return v;
    const int opposite = step > 0 ? 0 : int(polyline.size()) - 1;
    while (start != opposite && polyline[size_t(start)].DistanceTo(polyline[size_t(v)]) < x)
        start -= step;
    return v;
}

// Looks for a segment of the piece from which the vehicle lies requiredSwath passes away, on
// either side. Returns the index of the segment's end point, so segment i runs from point i - 1 to
// i, or -1 if there is none. On success segment is a longer stretch in the direction of travel.
// The outputs count only when the result is not -1, and with requiredSwath 0 not even then.
int TCurvePattern::ComputeCrossTrack(const TGuidanceCurve &piece, const TWorldPoint &position, int &swath,
                                     float &crossTrack, TSegment &segment, int &direction, int requiredSwath,
                                     bool fixedSegment)
{
    const float b = float(ActiveImplementOffset());
    const TSegment chord = piece.GetChord();
    int travel;
    float radius;
    if (Dot(chord.End() - chord.Start(), m_Heading) > 0.0f) {
        travel = 1;
        // One and a half swaths, enough for the neighbouring pass with some margin. At width 10
        // and offset 2 this is 15 m, against the chord (4 + 10) * 1.5 = 21 m.
        radius = 1.5f * m_SwathWidth;
    } else {
        // Against the chord the implement offset counts on both sides.
        travel = -1;
        radius = (2.0f * std::fabs(b) + m_SwathWidth) * 1.5f;
    }
    const float radiusSquared = radius * radius;

    TSegment current;
    const int nearest = piece.NearestSegment(position, current);
    if (nearest < 0) {
        direction = travel;
        return -1;
    }
    // If even the nearest segment is out of reach, the others are too.
    if (current.DistanceSquaredToSegment(position) > radiusSquared)
        return -1;
    // Swath 0 means the piece itself: being within reach is enough and no pass is worked out.
    if (requiredSwath == 0)
        return nearest;

    const std::vector<TWorldPoint> &points = piece.GetPoints();
    const int last = piece.GetPointCount() - 1;
    int i = nearest;
    int step = travel;
    for (int pass = 1;;) {
        // The first pass runs from the nearest segment in the direction of travel, the second from
        // there the other way. Segment 1 is the first one, hence 1 as the lower end. With
        // fixedSegment the end is where the walk stands, so only the nearest segment is tried.
        const int end = fixedSegment ? i : (step == 1 ? last : 1);
        if (current.DistanceSquaredToSegment(position) <= radiusSquared) {
            const int sign = current.GetPassOffset(position, m_Heading, m_SwathWidth, b, crossTrack, swath);
            // Where GetPassOffset gives -1 the implement offset changes the spacing by side: with
            // width 10 and b 1 it is 8 for swath 1 and 12 for swath -1. The callers multiply it by
            // the swath to get the line offset.
            m_LineSpacing = sign == -1 ? m_SwathWidth - 2.0f * b * float(swath) : m_SwathWidth;
            if (std::abs(swath) == requiredSwath) {
                int windowStart = i;
                // A single short segment gives an unsteady direction, so the stretch used for the
                // angle spans three look-ahead distances where the piece is long enough.
                const int windowEnd =
                    WidenWindow(points, windowStart, travel, fixedSegment ? 1.0f : 3.0f * LookAhead());
                direction = travel;
                if (windowEnd == -1)
                    return -1;
                segment.Set(points[size_t(windowStart)], points[size_t(windowEnd)]);
                return i;
            }
        }
        if (i != end) {
            i += step;
            current.Set(points[size_t(i - 1)], points[size_t(i)]);
            continue;
        }
        if (pass == 2) {
            direction = travel;
            return -1;
        }
        step = -step;
        i = piece.NearestSegment(position, current);
        pass = 2;
    }
}

// Angle between heading and segment, from 0 to a quarter turn.
float TCurvePattern::LineAngle(const TWorldPoint &heading, const TSegment &segment)
{
    const TWorldPoint d = segment.End() - segment.Start();
    const float first = WrapAngle(std::atan2(heading.x, heading.y));
    float second = WrapAngle(std::atan2(d.x, d.y));
    // Brings both angles onto the same turn first: 350 and 10 degrees become 350 and 370 and
    // differ by 20, not 340.
    if (second - first > PiFloat)
        second -= TwoPiFloat;
    else if (first - second > PiFloat)
        second += TwoPiFloat;
    // 170 degrees apart therefore counts as 10.
    const float difference = std::fabs(second - first);
    // Lines, not directions: a line driven the other way is just as well aligned.
    return difference > HalfPi ? PiFloat - difference : difference;
}

// Walks from start in the direction of travel until a point projected onto the look-ahead segment
// is classified as 1; false when the piece runs out first.
bool TCurvePattern::ContinuesBeyond(const TSegment &lookSegment, const TGuidanceCurve &piece, int start,
                                    int direction)
{
    const std::vector<TWorldPoint> &points = piece.GetPoints();
    const int step = direction < 0 ? -1 : 1;
    for (int i = start; i >= 0 && i < int(points.size()); i += step) {
        if (lookSegment.Classify(lookSegment.ProjectPoint(points[size_t(i)])) == 1)
            return true;
    }
    return false;
}

// Prefers the piece whose distance is closest to one swath width: at width 10 a candidate 9 m away
// (off by 1) beats a best 13 m away (off by 3). A tie keeps the best so far.
bool TCurvePattern::IsNearerOneSwathAway(const TGuidanceCurve &candidate, int best,
                                         const TWorldPoint &position) const
{
    float d = 0.0f;
    if (!candidate.DistanceSquaredTo(position, d))
        return false;
    float bestD = 0.0f;
    if (!m_Pieces[size_t(best)].DistanceSquaredTo(position, bestD))
        return true;
    // The distances come squared and must be rooted before the width is taken off.
    return std::fabs(std::sqrt(bestD) - m_SwathWidth) > std::fabs(std::sqrt(d) - m_SwathWidth);
}

// Tests one piece and fills fit with what the selection compares. After false, fit may be partly
// filled and must not be used.
bool TCurvePattern::FitPiece(int i, const TWorldPoint &position, const TWorldPoint &heading,
                             const TSegment &lookSegment, float radius, int swath, SPieceFit &fit)
{
    const TGuidanceCurve &piece = m_Pieces[size_t(i)];
    // A quick test by reach that spares distant pieces the walk over their segments.
    if (!piece.IsNear(position, radius))
        return false;
    TSegment segment;
    const int start =
        ComputeCrossTrack(piece, position, fit.swath, fit.crossTrack, segment, fit.direction, swath, false);
    if (start == -1)
        return false;
    fit.continues = ContinuesBeyond(lookSegment, piece, start, fit.direction);
    // Only the piece already followed may end ahead of the vehicle, so guidance is not dropped
    // just before its end. This needs m_CurrentPiece to keep its old value until all pieces are
    // tried.
    if (!fit.continues && i != m_CurrentPiece)
        return false;
    fit.angle = LineAngle(heading, segment);
    return true;
}

// Picks the piece best aligned with the heading, newest first, and sets offset, cross-track and
// direction with it. Without a match m_CurrentPiece becomes -1 and the other values stay as they
// were.
void TCurvePattern::SelectCurrentPiece(const TWorldPoint &position, const TWorldPoint &heading, int swath)
{
    const float b = float(std::fabs(ActiveImplementOffset()));
    // The wider of the two radii of ComputeCrossTrack, since the direction along the piece is not
    // known yet.
    const float radius = (2.0f * b + m_SwathWidth) * 1.5f;
    const TSegment lookSegment(position, position + heading * LookAhead());

    int best = -1;
    float bestAngle = Unreached;
    bool bestContinues = false;
    // Starts at size - 2 because the last piece is still open.
    for (int i = int(m_Pieces.size()) - 2; i >= 0; --i) {
        SPieceFit fit;
        if (!FitPiece(i, position, heading, lookSegment, radius, swath, fit))
            continue;
        const TGuidanceCurve &piece = m_Pieces[size_t(i)];
        const bool continues = fit.continues;
        const float angle = fit.angle;
        // Nearly equal angles do not decide: with a best of 0.30 a piece at 0.40 still competes.
        // It wins outright if the best does not continue ahead; otherwise it must continue as well
        // and lie nearer to one swath away.
        if (std::fabs(angle - bestAngle) < CurveTieAngle) {
            if (best != -1 && bestContinues) {
                if (!continues)
                    continue;
                // Of two pieces both ahead, the one nearer a swath width away.
                if (!IsNearerOneSwathAway(piece, best, position))
                    continue;
            }
        } else if (!(angle < bestAngle)) {
            // Written as a negation so that an angle that is not a number is passed over too.
            continue;
        }
        // Must be taken before the next FitPiece, which overwrites m_LineSpacing.
        m_LineOffset = m_LineSpacing * float(fit.swath);
        m_CrossTrack = fit.crossTrack;
        m_Direction = fit.direction;
        best = i;
        bestAngle = angle;
        bestContinues = continues;
    }
    m_CurrentPiece = best;
}

void TCurvePattern::UpdateGuidance(const TWorldPoint &position, const TWorldPoint &heading)
{
    // Swath 1 asks for the pass beside a recorded piece, left or right, not for the piece itself.
    SelectCurrentPiece(position, heading, 1);
    if (m_CurrentPiece == -1) {
        m_LineOffset = 0.0f;
        m_CrossTrack = 0.0f;
    }
}

const TGuidanceCurve &TCurvePattern::GetCurrentPiece() const
{
    return m_CurrentPiece == -1 ? m_EmptyPiece : m_Pieces[size_t(m_CurrentPiece)];
}

// Neighbour of the current piece in recording order. The open last piece counts as missing, and a
// missing one gives the empty piece, so callers test the point count instead of a pointer.
const TGuidanceCurve &TCurvePattern::GetPiece(int delta) const
{
    const int index = m_CurrentPiece + delta;
    if (index < 0 || index >= int(m_Pieces.size()) - 1)
        return m_EmptyPiece;
    return m_Pieces[size_t(index)];
}

// Unlike GetPiece this takes an absolute index and also gives out the open piece.
const std::vector<TWorldPoint> &TCurvePattern::GetPiecePoints(int i) const
{
    if (i < 0 || i >= int(m_Pieces.size()))
        return m_EmptyPiece.GetPoints();
    return m_Pieces[size_t(i)].GetPoints();
}

// out is overwritten in either case, with an empty array when false is returned.
bool TCurvePattern::GetBasePosition(QByteArray &out) const
{
    out = m_BasePosition;
    return !m_BasePosition.isEmpty();
}

// Returns the index of the nearest segment's end point, or 0 with an empty segment for fewer than
// two points. Of equally near segments the first wins.
int TCurvePattern::NearestPolylineSegment(const std::vector<TWorldPoint> &polyline, const TWorldPoint &p,
                                          TSegment &out)
{
    if (polyline.size() < 2) {
        out = TSegment();
        return 0;
    }
    int best = 1;
    float bestDistance = Unreached;
    for (size_t i = 1; i < polyline.size(); ++i) {
        const float d = TSegment(polyline[i - 1], polyline[i]).DistanceSquaredToSegment(p);
        if (d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    out.Set(polyline[size_t(best - 1)], polyline[size_t(best)]);
    return best;
}

// Rebuilds the line only when the piece or the offset changed, but works out the signed distance
// at each call because the vehicle moves. The reference stays the same object, whose content the
// next call may replace.
const std::vector<TWorldPoint> &TCurvePattern::BuildGuidanceLine()
{
    if (m_CurrentPiece == -1) {
        m_BuiltPiece = -1;
        m_SignedDistance = 0.0f;
        m_GuidanceLine.clear();
        return m_GuidanceLine;
    }
    // Exact comparison of the floats is fine here, as m_BuiltOffset is a plain copy of
    // m_LineOffset.
    if (m_CurrentPiece != m_BuiltPiece || m_LineOffset != m_BuiltOffset) {
        m_WorkCurve.Reset();
        const TGuidanceCurve &previous = GetPiece(-1);
        const TGuidanceCurve &current = GetCurrentPiece();
        const TGuidanceCurve &next = GetPiece(1);
        const std::vector<TWorldPoint> &points = current.GetPoints();
        // A piece becomes current only after a segment was found in it, so front() and back()
        // exist.
        const bool joinPrevious =
            previous.GetPointCount() > 0 && previous.GetPoints().back().DistanceTo(points.front()) <= JoinDistance;
        const bool joinNext =
            next.GetPointCount() > 0 && next.GetPoints().front().DistanceTo(points.back()) <= JoinDistance;
        // The pieces go in by recording order, so that the joined curve runs on without doubling
        // back.
        if (joinPrevious)
            m_WorkCurve.SetPoints(previous.GetPoints(), 0, previous.GetPointCount());
        m_WorkCurve.SetPoints(points, 0, current.GetPointCount());
        if (joinNext)
            m_WorkCurve.SetPoints(next.GetPoints(), 0, next.GetPointCount());
        m_BuiltPiece = m_CurrentPiece;
        m_BuiltOffset = m_LineOffset;
        m_WorkCurve.BuildOffset(m_LineOffset, false);
        m_GuidanceLine = m_WorkCurve.GetOffsetPoints();

        // Keep no more of a joined neighbour than guidance looks ahead into it.
        const float keep = 2.0f * LookAhead();
        TSegment unused;
        if (joinNext && next.GetPointCount() >= 2) {
            // The joint is searched on the offset line because the recorded end point does not lie
            // on it.
            const int from = NearestPolylineSegment(m_GuidanceLine, next.GetPoints().front(), unused);
            const int h = IndexAtDistance(m_GuidanceLine, from, 1, keep);
            // Cuts only in the second half, and below only in the first, so that a joint matched
            // at the wrong end cannot remove most of the line.
            if (h != -1 && h > int(m_GuidanceLine.size()) / 2)
                m_GuidanceLine.erase(m_GuidanceLine.begin() + h, m_GuidanceLine.end());
        }
        if (joinPrevious && previous.GetPointCount() >= 2) {
            const int from = NearestPolylineSegment(m_GuidanceLine, previous.GetPoints().back(), unused);
            const int l = IndexAtDistance(m_GuidanceLine, from, -1, keep);
            if (l != -1 && l < int(m_GuidanceLine.size()) / 2)
                m_GuidanceLine.erase(m_GuidanceLine.begin(), m_GuidanceLine.begin() + l);
        }
    }
    TSegment nearest;
    NearestPolylineSegment(m_GuidanceLine, m_Position, nearest);
    m_SignedDistance = nearest.SignedDistance(m_Position, m_Heading);
    return m_GuidanceLine;
}

// Nearest finished piece closer than maxDistance, or -1. A negative maxDistance sets no limit.
int TCurvePattern::FindNearestPiece(const TWorldPoint &point, float maxDistance) const
{
    float best = maxDistance;
    int result = -1;
    for (int i = int(m_Pieces.size()) - 2; i >= 0; --i) {
        float d = 0.0f;
        // best is a distance while d is squared: with a limit of 5 a piece with d 16 passes, and
        // best becomes 4 for the rest.
        if (m_Pieces[size_t(i)].DistanceSquaredTo(point, d) && (best < 0.0f || d < best * best)) {
            best = std::sqrt(d);
            result = i;
        }
    }
    return result;
}

// Like SelectCurrentPiece, but searches around a point ahead of the vehicle and takes the nearest
// piece, whatever its angle.
void TCurvePattern::SelectProjectLine(const TWorldPoint &position, const TWorldPoint &heading, int swath)
{
    const float b = float(std::fabs(ActiveImplementOffset()));
    const float radius = (2.0f * b + m_SwathWidth) * 1.5f;
    const TWorldPoint ahead = position + heading * float(ConsoleParam(ProjectLookAheadParam).toDouble());
    int best = -1;
    for (int i = int(m_Pieces.size()) - 2; i >= 0; --i) {
        const TGuidanceCurve &piece = m_Pieces[size_t(i)];
        if (!piece.IsNear(ahead, radius))
            continue;
        // With swath 0 the cross-track computation writes none of these.
        int k = 0;
        float crossTrack = 0.0f;
        TSegment segment;
        int direction = 0;
        if (ComputeCrossTrack(piece, ahead, k, crossTrack, segment, direction, swath, false) == -1)
            continue;
        float d = 0.0f;
        if (!piece.DistanceSquaredTo(ahead, d))
            continue;
        float bestD = 0.0f;
        if (best != -1 && m_Pieces[size_t(best)].DistanceSquaredTo(ahead, bestD) && !(d < bestD))
            continue;
        // With swath 0 k is still 0, which puts the line on the recorded piece itself whatever
        // spacing an earlier call left.
        m_LineOffset = m_LineSpacing * float(k);
        m_CrossTrack = crossTrack;
        m_Direction = direction;
        best = i;
    }
    m_CurrentPiece = best;
}

// Changes the current piece as a side effect; the next Update selects anew.
int TCurvePattern::FindProjectLine(const TWorldPoint &position, const TWorldPoint &heading)
{
    SelectProjectLine(position, heading, 0);
    if (m_CurrentPiece == -1) {
        m_LineOffset = 0.0f;
        m_CrossTrack = 0.0f;
    }
    return m_CurrentPiece;
}

// Runs from the point nearest to the vehicle in the direction found by the last selection. At the
// end of the polyline both ends are the same point and the segment has no length.
TSegment TCurvePattern::GetLookAheadSegment(const std::vector<TWorldPoint> &polyline) const
{
    if (polyline.size() < 2)
        return TSegment();
    size_t nearest = 0;
    for (size_t i = 1; i < polyline.size(); ++i) {
        if (polyline[i].DistanceSquared(m_Position) < polyline[nearest].DistanceSquared(m_Position))
            nearest = i;
    }
    const int step = m_Direction < 0 ? -1 : 1;
    const int far = IndexAtDistance(polyline, int(nearest), step, LookAhead());
    return TSegment(polyline[nearest], polyline[size_t(far)]);
}

// A path without the curve extension comes back unchanged.
QString TCurvePattern::IniPath(const QString &dataPath)
{
    return QString(dataPath).replace(TSystemSettings::CurveExtension, TSystemSettings::IniExtension,
                                     Qt::CaseSensitive);
}

// After false the point may hold a new x with an old y, so it must not be used.
bool TCurvePattern::ReadPoint(QIODevice &file, TWorldPoint &point)
{
    return ReceiveFloat(file, point.x) && ReceiveFloat(file, point.y);
}

bool TCurvePattern::WritePoint(QIODevice &file, const TWorldPoint &point)
{
    return TransferFloat(file, point.x) && TransferFloat(file, point.y);
}

// Works on a file handle of its own, so the loaded curve is not disturbed; latitude and longitude
// are written only on success.
bool TCurvePattern::ReadFileReference(const QString &path, double &latitude, double &longitude)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(HeaderSize);
    if (header.size() != HeaderSize)
        return false;
    // Callers measure from the origin; a damaged one names no place.
    const double lat = Get<double>(header, 0);
    const double lon = Get<double>(header, 8);
    if (!IsPlausibleGeodetic(lat, lon))
        return false;
    latitude = lat;
    longitude = lon;
    return true;
}

// Starts an empty curve file at the path already set, taking the present GPS reference as its
// origin. The settings are written first, even if the file itself then cannot be created.
bool TCurvePattern::CreateNewFile()
{
    TGPSReferenceData reference = TGPSInfoProxy().GetReferenceData();
    m_CorrectionSource = ConfigManager ? ConfigManager->GetParam(EParamID(CorrectionSourceParam)).toInt() : 0;
    if (WorldModelServicesPtr)
        WorldModelServicesPtr->SendGuidelineToReceiver(m_BasePosition);
    if (m_Settings) {
        m_Settings->setValue(CorrectionSourceKey, m_CorrectionSource);
        m_Settings->setValue(BasePositionKey, m_BasePosition);
        m_Settings->sync();
    }
    m_PointBuffer.SetOrigin(TWorldPoint(0.0f, 0.0f));

    // QFile refuses to open a file that is already open.
    m_CurveFile.close();
    const QString path = m_CurveFile.fileName();
    // A pattern without a file of its own (the guide-lock) stops here.
    if (path.isEmpty())
        return false;
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    if (!m_CurveFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    int zone = 0;
    // The UTM fields are worked out again from the geodetic position, so the two in the header
    // agree.
    ReferencePosition(reference).ToUTM(reference.Easting, reference.Northing, zone);
    reference.Zone = zone;
    return WriteHeader(reference);
}

bool TCurvePattern::WriteHeader(const TGPSReferenceData &reference)
{
    if (m_CurveFile.write(EncodeHeader(reference)) != HeaderSize)
        return false;
    // Set only once the header is written, because StoreCurve converts points to the origin that
    // the file really carries.
    m_FileReference = reference;
    // A new curve's file is complete from the start, whatever happens to the console.
    m_CurveFile.flush();
    return true;
}

// Writes the buffered points and, when close is set, the end marker. False after a failed write,
// which also ends the loop.
bool TCurvePattern::StoreCurve(bool close)
{
    bool result = true;
    if (m_Unsaved) {
        TWorldPoint block[StoreBlock];
        const int count = m_PointBuffer.TakePoints(block);
        // TakePoints has copied the points into block, so the buffer is free for new ones.
        m_PointBuffer.Clear();
        if (count > 0) {
            if (!m_CurveFile.isOpen()) {
                const QString path = m_CurveFile.fileName();
                if (ConfigManager && UserLogAccessorPtr
                    && ConfigManager->IsUserLogEnabled(StoreLogCategory, StoreLogCode, StoreLogFlag, StoreLogLevel))
                    UserLogAccessorPtr->Log(StoreLogCategory, StoreLogCode, StoreLogFlag, StoreLogLevel,
                                            QStringLiteral("ERROR: StoreCurve() called with closed curve file"), path);
                if (TroubleCodeManager)
                    TroubleCodeManager->ReportTroubleCode(StoreLogCode, 0, QStringLiteral("E"),
                                                          QStringLiteral("StoreCurve() called with closed curve file"));
            }
            // Points in the file are relative to the reference in its header, which can differ
            // from the world frame, so each goes through geodetic coordinates from one origin to
            // the other.
            const TGeographicPoint fileOrigin = ReferencePosition(m_FileReference);
            for (int i = 0; i < count && result; ++i) {
                const TWorldPoint &point = block[i];
                // Breaks go to the file as they are; they are no place on the ground.
                const TWorldPoint stored =
                    IsValidPoint(point) ? GeoToLocal(LocalToGeo(point, m_WorldFrame), fileOrigin) : InvalidPoint;
                result = WritePoint(m_CurveFile, stored);
            }
        }
        m_Unsaved = false;
    }
    if (!close) {
        // Hands the data to the system at each store, so little is lost if the program stops.
        m_CurveFile.flush();
    } else if (m_CurveFile.isOpen()) {
        // May follow a break written when recording stopped; LoadPieces skips the empty piece
        // between two breaks.
        WritePoint(m_CurveFile, InvalidPoint);
        m_CurveFile.close();
    }
    return result;
}

bool TCurvePattern::Load(const QString &path, const TGeographicPoint &worldFrame, bool raw)
{
    // Must come first: Clear drops buffered points, and the old file has to be closed before it
    // gets a new name.
    StoreCurve(true);
    Clear();
    m_PointBuffer.SetEnabled(false);
    if (m_Settings)
        m_Settings->deleteLater();

    m_Settings = new TCheckedSettings(IniPath(path));
    m_CorrectionSource = m_Settings->value(CorrectionSourceKey, 0).toInt();
    m_BasePosition = m_Settings->value(BasePositionKey, QByteArray()).toByteArray();
    m_Settings->sync();

    m_CurveFile.setFileName(path);
    // LoadPieces places the points relative to this frame, so it is set before.
    m_WorldFrame = worldFrame;
    bool endsWithBreak = false;
    const bool loaded = LoadPieces(raw, endsWithBreak);
    // Closed for reading because both ways on open it again for writing.
    m_CurveFile.close();
    bool result;
    if (loaded)
        result = ReopenForAppending(endsWithBreak);
    else
        result = CreateNewFile();

    // What was loaded is already in the file and must not be written a second time.
    m_PointBuffer.Clear();
    m_PointBuffer.SetEnabled(true);
    m_Unsaved = false;
    return result;
}

// Fills the pieces from the file, one for each run of points between breaks. Records P P break P
// give two pieces and leave endsWithBreak false. Returns false when the file has no usable header
// or no points, upon which Load creates it anew.
bool TCurvePattern::LoadPieces(bool raw, bool &endsWithBreak)
{
    endsWithBreak = false;
    if (!m_CurveFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = m_CurveFile.read(HeaderSize);
    if (header.size() != HeaderSize)
        return false;
    const TGPSReferenceData reference = DecodeHeader(header);
    const TGeographicPoint fileOrigin = ReferencePosition(reference);
    // Without a place for the origin no point can be placed: as good as no header.
    if (!IsPlausibleGeodetic(fileOrigin)) {
        LogDamagedFile(m_CurveFile.fileName(), QStringLiteral("curve file origin is no place on the earth"));
        return false;
    }
    m_FileReference = reference;

    // Points are counted whether taken or left out: a file with points is kept and
    // appended to, never replaced.
    int points = 0;
    int refused = 0;
    bool reading = true;
    while (reading) {
        TWorldPoint point;
        TGuidanceCurve &piece = m_Pieces.back();
        // Stops at a break or at the end of the file; reading tells which.
        while ((reading = ReadPoint(m_CurveFile, point)) && IsValidPoint(point)) {
            ++points;
            endsWithBreak = false;
            // A point beyond the plane's bound, in the file or in the world frame, is
            // damage (a flipped exponent bit): its distances would overflow the pass
            // numbers. The piece goes on without it.
            bool plausible = IsPlausiblePlanePoint(point);
            TWorldPoint placed;
            if (plausible) {
                placed = GeoToLocal(LocalToGeo(point, fileOrigin), m_WorldFrame);
                plausible = IsPlausiblePlanePoint(placed);
            }
            if (!plausible) {
                ++refused;
                continue;
            }
            piece.AddPoint(placed, raw);
        }
        if (reading)
            endsWithBreak = true;
        // Two breaks in a row, or one at the very end, leave the open piece empty; it is then used
        // for the next run.
        if (piece.GetPointCount() > 0) {
            piece.Finalise();
            AppendEmptyPiece();
        }
    }
    if (refused > 0)
        LogDamagedFile(m_CurveFile.fileName(),
                       QStringLiteral("%1 curve points too far from the reference point were left out").arg(refused));
    return points > 0;
}

bool TCurvePattern::ReopenForAppending(bool endsWithBreak)
{
    // A record cut short (power lost while writing) would shift every record appended
    // after it: the file is cut back to whole records first.
    const qint64 size = m_CurveFile.size();
    // Integer division drops the incomplete record: with 84 bytes, 20 follow the header, 20 / 8 *
    // 8 is 16, and the file is cut to 80.
    const qint64 whole = HeaderSize + (size - HeaderSize) / CurveRecordSize * CurveRecordSize;
    if (whole != size && !m_CurveFile.resize(whole))
        return false;
    if (!m_CurveFile.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The last piece was closed on loading; a file that lost its end marker gets one, so
    // that what is recorded now does not join that piece when the file is read again.
    if (!endsWithBreak && !WritePoint(m_CurveFile, InvalidPoint)) {
        m_CurveFile.close();
        return false;
    }
    return true;
}

// Gives other code the record in the same layout as the file header.
QByteArray TCurvePattern::EncodeReferenceRecord(const TGPSReferenceData &reference)
{
    return EncodeHeader(reference);
}
