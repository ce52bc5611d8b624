/*
 * Keeps the guidance path in step in two places, the local engine m_Engine and the controller
 * behind m_Link. Setters write world points into the shared buffers m_PointsX and m_PointsY with y
 * negated, load them into the engine, upload them when steering is on, then drop the caches and
 * read the path ends back. Getters rebuild the caches on demand through the same buffers, so many
 * const methods take the write lock. Where both locks are needed, m_PathLock comes before
 * m_LinkLock, and a method ending in LinkHeld expects its caller to hold the link lock.
 */
#include "TStevraAPI.h"
#include "TStevraAPIShared.h"

#include "TGeographicPoint.h"
#include "TGPSInfoProxy.h"
#include "TTroubleCodeManager.h"

#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>

using namespace StevraAPIShared;

// Pattern kinds.

void TStevraAPI::ApplyPatternKind(bool flagA, bool flagB, bool flagC)
{
    // Callers hold m_PathLock and have already set m_PatternKind, which is read here. m_LinkLock
    // must still be free, because this method takes it around the call to the link.
    if (IsLinkSteering()) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetPatternKind(m_PatternKind, flagA, flagB, flagC);
    }
    if (!m_Engine)
        return;
    m_Engine->SetPatternType(m_PatternKind);
    m_Engine->SetGuideLock(flagA);
    m_Engine->SetAdaptiveResampling(flagB);
    m_Engine->SetExtendEnds(flagC);
}

void TStevraAPI::SetPatternStraight()
{
    QWriteLocker path(&m_PathLock);
    m_PatternKind = StraightKind;
    ApplyPatternKind(false, false, false);
    m_ProjectLines = false;
}

void TStevraAPI::SetPatternCurve(bool fixed, bool projectLines, bool identical)
{
    QWriteLocker path(&m_PathLock);
    m_PatternKind = CurveKind;
    ApplyPatternKind(false, true, identical);
    // StartRecording reads this flag: a fixed curve makes it pass false to SetRecordRelative.
    m_Adaptive = !fixed;
    // Reaches the swath width at the next SetVehicleImplementGeometry, which reads the flag.
    m_ProjectLines = projectLines;
}

void TStevraAPI::SetPatternPivot()
{
    QWriteLocker path(&m_PathLock);
    m_PatternKind = PivotKind;
    ApplyPatternKind(false, false, false);
}

void TStevraAPI::SetPatternGuideLock()
{
    {
        // The block ends before SetSmoothingRadius, which takes m_PathLock for writing itself;
        // with a non-recursive QReadWriteLock the thread would otherwise wait for itself.
        QWriteLocker path(&m_PathLock);
        m_PatternKind = CurveKind;
        ApplyPatternKind(true, true, false);
        m_Adaptive = false;
        m_ProjectLines = false;
    }
    SetSmoothingRadius(0.0f);
}

// Loading waylines.

void TStevraAPI::LoadEngine(int count)
{
    if (m_Engine)
        m_Engine->SetReference(count, m_PointsX.data(), m_PointsY.data());
}

void TStevraAPI::LoadTwoPointLine(const TSegment &line)
{
    // A running recording is ended before the buffers are filled, since FinishRecordingLinkHeld
    // reads the finished path back through the same buffers and would overwrite the new line.
    if (m_Recording) {
        QWriteLocker link(&m_LinkLock);
        FinishRecordingLinkHeld();
    }
    m_PointsX[0] = line.Start().x;
    m_PointsY[0] = -line.Start().y;
    m_PointsX[1] = line.End().x;
    m_PointsY[1] = -line.End().y;
    LoadEngine(2);
}

void TStevraAPI::LoadPivotLine(const TWorldPoint &centre, double radius)
{
    // A pivot is loaded as two points, the centre and a point on the circle at the same y. Centre
    // (100, 50) with radius 30 becomes (100, -50) and (130, -50), and GetGuidanceCircle recovers
    // the radius as the distance between such a pair.
    m_PointsX[0] = centre.x;
    m_PointsY[0] = -centre.y;
    m_PointsX[1] = centre.x + radius;
    m_PointsY[1] = -centre.y;
    LoadEngine(2);
}

void TStevraAPI::UploadWayline(int count)
{
    // Cleared first, so that an early return leaves the wayline marked as not sent.
    m_WaylineSent = false;
    if (!m_Engine || count > m_Engine->GetMaxReferencePoints() || !m_Link || m_ConnectionState == 0)
        return;
    const TGeographicPoint origin = TGPSInfoProxy().GetReferencePosition();
    QWriteLocker link(&m_LinkLock);
    m_Link->SetReferenceOrigin(origin.latitude, origin.longitude, origin.height);
    m_Link->SetWayline(count, m_PointsX.data(), m_PointsY.data());
    m_WaylineSent = true;
}

void TStevraAPI::InvalidateCaches() const
{
    m_PathCacheValid = false;
    m_SwathCacheNumber = NoSwath;
    m_AvailableSwath = NoSwath;
    m_AvailableSwathAnswer = false;
}

// The reference as loaded, without smoothing.
int TStevraAPI::BuildPathCache() const
{
    if (m_PathCacheValid || !m_Engine)
        return int(m_PathCache.size());
    m_PathCache.clear();
    // The engine's radius is zeroed for this one read and restored right after, so later reads by
    // BuildSwathCache still use it.
    const double radius = m_Engine->GetSmoothingRadius();
    m_Engine->SetSmoothingRadius(0.0);
    const int count = m_Engine->GetWayline(0, m_PointsX.data(), m_PointsY.data(), 0);
    m_Engine->SetSmoothingRadius(radius);
    // An empty answer leaves the cache empty and invalid, so the next call asks the engine again.
    if (count > 0) {
        m_PathCache = BufferPoints(count);
        if (m_PatternKind == CurveKind)
            TrimPathEnds(m_PathCache);
        m_PathCacheValid = true;
    }
    return int(m_PathCache.size());
}

void TStevraAPI::TrimPathEnds(std::vector<TWorldPoint> &points) const
{
    const int start = m_Engine ? m_Engine->GetTrimStart() : -1;
    const int end = m_Engine ? m_Engine->GetTrimEnd() : -1;
    // Both indexes are inclusive, so end - start + 1 points would remain; unless that is more than
    // MinTrimmedPoints, nothing is cut. With ten points, start 2 and end 7, points 2 to 7 are kept
    // if six exceeds the minimum. Without an engine start is -1 and the points stay as they are.
    if (start < 0 || end >= int(points.size()) || end - start <= MinTrimmedPoints - 1)
        return;
    // The tail goes first, because erasing the front would shift the position that end refers to.
    points.erase(points.begin() + end + 1, points.end());
    points.erase(points.begin(), points.begin() + start);
}

void TStevraAPI::RefreshPathEnds()
{
    const int count = BuildPathCache();
    // A path needs at least two points. With fewer, the stored ends keep their former values and
    // m_PathExists alone tells that there is no path.
    m_PathExists = count > 1;
    if (!m_PathExists)
        return;
    // Both pairs are equal here. AddRecordingPoint moves only the first pair, so the copies keep
    // the ends of the last built path during a recording.
    m_LineStart = m_LineStartCopy = m_PathCache.front();
    m_LineEnd = m_LineEndCopy = m_PathCache.back();
}

int TStevraAPI::BuildSwathCache(int swath) const
{
    if (swath == m_SwathCacheNumber || !m_Engine)
        return int(m_SwathCache.size());
    m_SwathCache.clear();
    // The engine numbers swaths with the opposite sign, so swath 3 is requested as -3;
    // GetGuidanceError negates the number on the way back.
    const int count = m_Engine->GetWayline(-swath, m_PointsX.data(), m_PointsY.data(), 1);
    if (count <= 0) {
        // A failed read is not remembered under this number, so the next call tries again.
        m_SwathCacheNumber = NoSwath;
        return 0;
    }
    m_SwathCache = BufferPoints(count);
    m_SwathCacheNumber = swath;
    return count;
}

// Needs both locks held, m_LinkLock for ClearWayline and m_PathLock for the flags and caches.
void TStevraAPI::ClearPathStateLinkHeld()
{
    if (m_Link)
        m_Link->ClearWayline();
    m_PathExists = false;
    m_WaylineSent = false;
    InvalidateCaches();
}

void TStevraAPI::SetStraightLine(const TSegment &line)
{
    QWriteLocker path(&m_PathLock);
    m_WaylineSent = false;
    LoadTwoPointLine(line);
    // The upload reads the buffers that the load has just filled, so it must come before
    // RefreshPathEnds, whose read overwrites them. The curve and pivot setters keep the same
    // order.
    if (m_SteeringEnabled)
        UploadWayline(2);
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::SetCurvePoints(const std::vector<TWorldPoint> &points)
{
    QWriteLocker path(&m_PathLock);
    if (m_Recording) {
        QWriteLocker link(&m_LinkLock);
        FinishRecordingLinkHeld();
    }
    m_WaylineSent = false;
    // An oversized curve or a missing engine leaves the path loaded before in place, but marked as
    // not sent.
    if (!m_Engine || int(points.size()) > m_Engine->GetMaxReferencePoints())
        return;
    const int count = int(points.size());
    for (int i = 0; i < count; ++i) {
        m_PointsX[size_t(i)] = points[size_t(i)].x;
        m_PointsY[size_t(i)] = -points[size_t(i)].y;
    }
    LoadEngine(count);
    if (m_SteeringEnabled)
        UploadWayline(count);
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::SetPivot(const TWorldPoint &centre, double radius)
{
    QWriteLocker path(&m_PathLock);
    m_WaylineSent = false;
    LoadPivotLine(centre, radius);
    if (IsLinkSteering())
        UploadWayline(2);
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::SetPathOffset(double distance, int side)
{
    QWriteLocker path(&m_PathLock);
    // Side 3 turns the distance negative, so 0.5 becomes -0.5; any other side keeps the sign.
    const double offset = side == 3 ? -distance : distance;
    if (m_Engine)
        m_Engine->SetShift(offset);
    if (m_Link && m_SteeringEnabled && m_ConnectionState != 0) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetPathOffset(offset);
    }
    // The cached points were read before the shift, so they are dropped and the ends read again.
    if (m_PathExists) {
        InvalidateCaches();
        RefreshPathEnds();
    }
}

void TStevraAPI::SetSmoothingRadius(float radius)
{
    QWriteLocker path(&m_PathLock);
    m_SmoothingRadius = radius;
    if (m_Engine)
        m_Engine->SetSmoothingRadius(double(radius));
    if (m_Link) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetSmoothingRadius(radius);
    }
    // The path cache can stay, because BuildPathCache reads the reference with smoothing off. The
    // cached swath does depend on the radius.
    m_SwathCacheNumber = NoSwath;
}

void TStevraAPI::SetSwathShiftValueLinkHeld(int shift)
{
    // A shift beyond MaxSwathShift in either direction is ignored, and the previous one stays in
    // force in the link, the engine and m_SwathShift, which otherwise change together.
    if (std::abs(shift) > MaxSwathShift)
        return;
    if (m_Link)
        m_Link->SetSwathShift(shift);
    if (m_Engine)
        m_Engine->SetCurrentSwath(shift);
    m_SwathShift = shift;
}

void TStevraAPI::SetSwathShift(int shift)
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    SetSwathShiftValueLinkHeld(shift);
}

void TStevraAPI::SetVehicleImplementGeometry(bool frontImplement, bool trailed, float towOffset, float lookAhead,
                                             float swathWidth, float overlap)
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    m_GeometryValue = towOffset;
    m_LookAhead = lookAhead;
    if (m_Engine) {
        // Project lines use the constant ProjectLinesSpacing in place of the given width.
        // Otherwise swaths lie one width less the overlap apart: 6.0 with an overlap of 0.5 gives
        // 5.5. The link receives width and overlap separately.
        if (m_ProjectLines) {
            m_ProjectLinesSpacing = swathWidth;
            m_Engine->SetSwathWidth(ProjectLinesSpacing);
        } else {
            m_Engine->SetSwathWidth(double(swathWidth) - double(overlap));
        }
        m_Engine->SetLookAheadCompensation(false);
    }
    if (IsLinkSteering()) {
        m_Link->SetImplementGeometry(frontImplement, trailed, towOffset, lookAhead,
                                     m_ProjectLines ? float(ProjectLinesSpacing) : swathWidth, overlap);
    }
    // Swaths move with the width, so the cached swath and the cached availability answer are both
    // dropped.
    m_SwathCacheNumber = NoSwath;
    m_AvailableSwath = NoSwath;
}

void TStevraAPI::ClearPath()
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    // Finishing may build a path from the recorded points, so the clearing has to follow it.
    if (m_Recording)
        FinishRecordingLinkHeld();
    ClearPathStateLinkHeld();
}

bool TStevraAPI::HasPath() const
{
    QReadLocker path(&m_PathLock);
    return m_PathExists;
}

bool TStevraAPI::IsWaylineSynchronized() const
{
    QReadLocker path(&m_PathLock);
    return IsLinkSteering() && m_PathExists && m_WaylineSent;
}

int TStevraAPI::GetMaxPathPoints() const
{
    return m_Engine ? m_Engine->GetMaxReferencePoints() : TSteeringAPI::GetMaxPathPoints();
}

// Recording.

bool TStevraAPI::IsRecording() const
{
    QReadLocker path(&m_PathLock);
    return m_Recording;
}

bool TStevraAPI::HasPivotPath() const
{
    // A write lock in a const method, because BuildPathCache may refill the cache and the shared
    // buffers.
    QWriteLocker path(&m_PathLock);
    if (m_PatternKind != PivotKind || !m_PathExists)
        return false;
    BuildPathCache();
    return m_PathCache.size() > 1;
}

bool TStevraAPI::IsPivotDistanceActive() const
{
    QReadLocker path(&m_PathLock);
    return m_Recording && m_PatternKind == PivotKind && m_Engine;
}

bool TStevraAPI::IsRecordingPaused() const
{
    QReadLocker path(&m_PathLock);
    return m_RecordingPaused;
}

void TStevraAPI::StartRecording()
{
    QWriteLocker path(&m_PathLock);
    if (m_SteeringEnabled && m_Link) {
        {
            QWriteLocker link(&m_LinkLock);
            // True only for an adaptive curve with a path in place; m_PathExists still describes
            // the path from before this recording.
            m_Link->SetRecordRelative(m_PatternKind == CurveKind && m_Adaptive && m_PathExists);
        }
        m_Link->StartRecording();
    }
    // The angle setting is in degrees and the engine gets radians, so 90 becomes about 1.571.
    if (m_Engine)
        m_Engine->StartRecording(double(m_RecordingSpacing), double(m_RecordingAngle) * M_PI / 180.0);
    m_RecordingPaused = false;
    m_RecordedCurve.Reset();
    m_Recording = true;
    m_FirstPoint = true;
    // Reset so that GetRecordingPercent measures against this recording alone.
    m_RecordingProgressMax = 0.0f;
    m_RecordedPointCount = 0;
}

void TStevraAPI::AddRecordingPoint(double x, double y, double heading)
{
    QWriteLocker path(&m_PathLock);
    if (m_RecordingPaused || !m_Engine)
        return;
    const double angle = ToMathAngle(heading);
    double engineX = 0.0;
    double engineY = 0.0;
    AheadInEnginePlane(x, y, angle, engineX, engineY);
    // The engine's result plus one is kept as the count, so a result of 4 reads as 5 points.
    m_RecordedPointCount = m_Engine->AddRecordedPoint(engineX, engineY, angle) + 1;
    const TWorldPoint point(float(engineX), float(-engineY));
    m_RecordedCurve.AppendPoint(point);
    m_LineEnd = point;
    if (m_FirstPoint)
        m_LineStart = point;
    m_FirstPoint = false;
}

int TStevraAPI::GetRecordingPointCount() const
{
    QReadLocker path(&m_PathLock);
    return m_RecordedPointCount;
}

void TStevraAPI::SetRecordingPaused(bool paused)
{
    QWriteLocker path(&m_PathLock);
    m_RecordingPaused = paused;
    if (m_Engine)
        m_Engine->SetRecordingPaused(paused);
    if (IsLinkSteering()) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetRecordingPaused(paused);
    }
}

void TStevraAPI::SetRecordingOption(bool option)
{
    QWriteLocker path(&m_PathLock);
    if (m_Engine)
        m_Engine->SetEndMark(option);
    if (IsLinkSteering()) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetRecordingOption(option);
    }
}

// Runs with both locks held. Without an engine, or when its FinishRecording fails, the whole path
// state is cleared. A pivot is fitted before the caches are dropped, so that RefreshPathEnds reads
// the fitted result.
void TStevraAPI::FinishRecordingLinkHeld()
{
    if (IsLinkSteering())
        m_Link->FinishRecording();
    m_Recording = false;
    if (!m_Engine || !m_Engine->FinishRecording()) {
        ClearPathStateLinkHeld();
        return;
    }
    if (m_PatternKind == PivotKind)
        m_Engine->FitPivot();
    // The controller recorded along with the console.
    m_WaylineSent = IsLinkSteering() && m_ConnectionState != 0;
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::FinishRecording()
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    FinishRecordingLinkHeld();
}

void TStevraAPI::GetRecordedCurve(std::vector<TWorldPoint> &points) const
{
    QReadLocker path(&m_PathLock);
    QReadLocker link(&m_LinkLock);
    points = m_RecordedCurve.GetPoints();
}

int TStevraAPI::GetRecordingPercent() const
{
    QWriteLocker path(&m_PathLock);
    if (!m_Recording || !m_Engine)
        return 0;
    const double distance = m_Engine->GetPivotFitError();
    if (distance < ClosedDistance)
        return 100;
    if (distance == NoDistance)
        return 0;
    // The largest distance seen so far marks 0 percent and ClosedDistance marks 100, so a distance
    // halfway between them gives 50. At a new maximum the quotient is 0 and the final max lifts it
    // to 1. Storing the maximum is why this getter needs the write lock.
    m_RecordingProgressMax = std::max(m_RecordingProgressMax, float(distance));
    // Guards the division below, whose divisor would be zero or negative here.
    if (double(m_RecordingProgressMax) <= ClosedDistance)
        return 1;
    const double largest = double(m_RecordingProgressMax);
    const double percent = (largest - distance) / (largest - ClosedDistance) * 100.0;
    return std::max(1, int(percent));
}

void TStevraAPI::GetRecordingDistance(double *distance, bool *closed) const
{
    QWriteLocker path(&m_PathLock);
    double value = NoDistance;
    if (m_Recording && m_Engine)
        value = m_Engine->GetPivotFitError();
    if (distance)
        *distance = value;
    if (closed)
        *closed = value < ClosedDistance;
}

// Planned swaths and guidance.

bool TStevraAPI::GetPathPoints(std::vector<TWorldPoint> &points) const
{
    QWriteLocker path(&m_PathLock);
    BuildPathCache();
    points = m_PathCache;
    return points.size() > 1;
}

bool TStevraAPI::GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &points, bool trim) const
{
    QWriteLocker path(&m_PathLock);
    BuildSwathCache(swath);
    points = m_SwathCache;
    // The caller's copy is trimmed, not the cache, which keeps the full swath for GetGuidanceLine
    // and GetGuidanceCircle.
    if (trim && points.size() > 1)
        TrimPathEnds(points);
    return points.size() > 1;
}

bool TStevraAPI::GetGuidanceLine(int swath, TSegment &line) const
{
    QWriteLocker path(&m_PathLock);
    if (BuildSwathCache(swath) != 2)
        return false;
    line.Set(m_SwathCache[0], m_SwathCache[1]);
    return true;
}

bool TStevraAPI::GetGuidanceCircle(int swath, TWorldPoint &centre, double &radius) const
{
    QWriteLocker path(&m_PathLock);
    if (BuildSwathCache(swath) != 2)
        return false;
    centre = m_SwathCache[0];
    radius = std::hypot(double(m_SwathCache[1].x) - double(centre.x), double(m_SwathCache[1].y) - double(centre.y));
    // With a radius of MaxPivotRadius or more the outputs are already set although the result is
    // false.
    return radius < MaxPivotRadius;
}

TSegment TStevraAPI::GetPathEnds(bool firstPair) const
{
    QReadLocker path(&m_PathLock);
    TSegment ends;
    if (firstPair)
        ends.Set(m_LineStart, m_LineEnd);
    else
        ends.Set(m_LineStartCopy, m_LineEndCopy);
    return ends;
}

bool TStevraAPI::IsGuidancePathAvailable(int swath) const
{
    QWriteLocker path(&m_PathLock);
    if (!m_PathExists)
        return false;
    // The answer is kept for the last swath asked, so repeated queries need no engine call. The
    // trouble code is not cached and can withdraw a positive answer at once.
    if (swath != m_AvailableSwath) {
        m_AvailableSwathAnswer = BuildSwathCache(swath) > 1;
        m_AvailableSwath = swath;
    }
    return m_AvailableSwathAnswer
        && !(TroubleCodeManager
             && TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(PathTroubleSource), PathTroubleCode));
}

void TStevraAPI::GetGuidanceError(double x, double y, double heading, int *swath, double *crossTrack,
                                  int *direction) const
{
    QWriteLocker path(&m_PathLock);
    QReadLocker link(&m_LinkLock);
    const double angle = ToMathAngle(heading);
    int engineSwath = 0;
    double engineCrossTrack = 0.0;
    double lineHeading = 0.0;
    // The link's own guidance has priority, and the engine computes when the link is not steering
    // or gives no answer. With neither, the method returns before any output is written.
    if (!(IsLinkSteering() && m_Link->GetGuidance(engineSwath, engineCrossTrack, lineHeading))) {
        if (!m_Engine)
            return;
        double engineX = 0.0;
        double engineY = 0.0;
        AheadInEnginePlane(x, y, angle, engineX, engineY);
        if (ConsoleParam(GuidanceModeParam).toInt() == GuidelockMode)
            m_Engine->SetCurrentSwath(m_SwathShift);
        m_Engine->Track(engineX, engineY, lineHeading, engineCrossTrack, 1, m_EngagedCache);
        engineSwath = m_Engine->GetGeneratedSwath();
    }
    const int sign = DirectionSign(angle, lineHeading);
    // The sign turns the error to the driving direction: an engine value of 0.3 gives -0.3 with
    // sign 1 and 0.3 with sign -1. m_LastCrossTrack keeps the size without the side.
    const double error = -engineCrossTrack * sign;
    m_LastCrossTrack = float(std::abs(error));
    if (swath)
        *swath = -engineSwath;
    if (crossTrack)
        *crossTrack = error;
    if (direction)
        *direction = sign;
}
