/*
 * Selects the finished piece that lies one swath beside the vehicle, joins it with touching
 * neighbours into m_WorkCurve and cuts a window of points out of that line. UpdateLocked stores
 * position and heading, then UpdateGuidelock selects, rebuilds the line if piece or offset
 * changed, and notes the nearest index; GetGuidanceWindow later reads that index and line. The
 * last element of m_Pieces is the piece being recorded and stays out of the selection until
 * FinishPiece closes it and appends an empty one. m_Mutex is not recursive, so code running under
 * it may call only methods that do not lock.
 */
#include "TGuidelock.h"

#include "WorldPointHelpers.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float TieAngle = 0.7853982f;
// Caps the gap bridged between neighbouring pieces: with a swath of 6 m, ends up to 6 m apart are
// joined, with 24 m only up to 10 m.
constexpr float MaxJoinDistance = 10.0f;
constexpr int WindowBefore = 75;
constexpr int WindowAfter = 74;
constexpr int WindowStep = 9;

} // namespace

TGuidelock::TGuidelock()
{
    AppendEmptyPiece();
}

void TGuidelock::Clear()
{
    TCurvePattern::Clear();
    // A new piece with the old number and offset would otherwise pass for the line already built.
    m_BuiltPiece = -1;
    m_NearestIndex = -1;
    m_WindowIndex = -1;
}

void TGuidelock::Reset()
{
    QMutexLocker locker(&m_Mutex);
    TCurvePattern::Reset();
}

void TGuidelock::SetRecording(bool recording)
{
    QMutexLocker locker(&m_Mutex);
    if (m_Frozen || recording == m_Recording)
        return;
    m_Recording = recording;
    if (!recording)
        FinishPiece();
    m_Unsaved = true;
}

void TGuidelock::AddPoint(const TWorldPoint &point, bool raw, bool checkDirection)
{
    QMutexLocker locker(&m_Mutex);
    TCurvePattern::AddPoint(point, raw, checkDirection);
}

void TGuidelock::SetSwathWidth(float width)
{
    QMutexLocker locker(&m_Mutex);
    TCurvePattern::SetSwathWidth(width);
}

// Reads m_Heading, which has to be stored before the call. The reach is 1.5 swaths, 9 m for a
// swath of 6 m. The result is the index of the edge's end point; when no edge fits, the outputs
// stay untouched.
int TGuidelock::ComputeCrossTrack(const TGuidanceCurve &piece, const TWorldPoint &position, int &swath,
                                  float &crossTrack, TSegment &segment, int &direction, int requiredSwath, bool)
{
    const float radius = 1.5f * m_SwathWidth;
    const std::vector<TWorldPoint> &points = piece.GetPoints();
    float bestAngle = std::numeric_limits<float>::max();
    int best = -1;
    for (size_t i = 1; i < points.size(); ++i) {
        const TSegment edge(points[i - 1], points[i]);
        if (!edge.HasLength() || edge.DistanceSquaredToSegment(position) > radius * radius)
            continue;
        int k = 0;
        float offset = 0.0f;
        edge.GetPassOffset(position, m_Heading, m_SwathWidth, 0.0f, offset, k);
        if (std::abs(k) != requiredSwath)
            continue;
        const float angle = LineAngle(m_Heading, edge);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = int(i);
        }
    }
    if (best == -1)
        return -1;
    piece.GetSegment(best, segment);
    segment.GetPassOffset(position, m_Heading, m_SwathWidth, 0.0f, crossTrack, swath);
    direction = Dot(segment.End() - segment.Start(), m_Heading) > 0.0f ? 1 : -1;
    return std::abs(swath) == requiredSwath ? best : -1;
}

void TGuidelock::SelectGuidelockPiece(const TWorldPoint &position, const TWorldPoint &heading, int swath,
                                      bool restrict)
{
    const float radius = 1.5f * m_SwathWidth;
    const TSegment lookSegment(position, position + heading * LookAhead());
    int best = -1;
    float bestAngle = std::numeric_limits<float>::max();
    bool bestContinues = false;
    for (int i = int(m_Pieces.size()) - 2; i >= 0; --i) {
        if (restrict && i != m_CurrentPiece && i != m_PreviousJoined && i != m_NextJoined)
            continue;
        SPieceFit fit;
        if (!FitPiece(i, position, heading, lookSegment, radius, swath, fit))
            continue;
        const TGuidanceCurve &piece = m_Pieces[size_t(i)];
        const bool continues = fit.continues;
        const float angle = fit.angle;
        // Angles less than 45 degrees apart count as equal, and then continuation decides: a best
        // piece that continues yields only to another that continues as well. A best piece that
        // does not continue yields to any tied one, even at a larger angle: 0.9 replaces 0.2, as
        // 0.7 is below the limit.
        if (std::fabs(angle - bestAngle) < TieAngle) {
            if (best != -1 && bestContinues) {
                if (!continues)
                    continue;
                // The current piece keeps its place; another must be nearer one swath.
                if (i != m_CurrentPiece) {
                    if (m_CurrentPiece == best)
                        continue;
                    if (!IsNearerOneSwathAway(piece, best, position))
                        continue;
                }
            }
        } else if (!(angle < bestAngle)) {
            continue;
        }
        m_LineOffset = m_LineSpacing * float(fit.swath);
        m_CrossTrack = fit.crossTrack;
        m_SwathNumber = fit.swath;
        m_Direction = fit.direction;
        bestAngle = angle;
        bestContinues = continues;
        best = i;
    }
    // Assigned only after the loop, because the restriction and the tie rules compare against the
    // previous selection. It becomes −1 when nothing fitted.
    m_CurrentPiece = best;
}

void TGuidelock::UpdateGuidelock(const TWorldPoint &position, const TWorldPoint &heading, bool restrict)
{
    SelectGuidelockPiece(position, heading, 1, restrict);
    if (m_CurrentPiece == -1) {
        ResetState();
        return;
    }
    if (m_CurrentPiece != m_BuiltPiece || m_LineOffset != m_BuiltOffset) {
        BuildGuidanceLine();
        // BuildGuidanceLine has just moved the former neighbours into the m_Last members, so this
        // tells whether the new piece was already part of the former line. With pieces 2, 3 and 4
        // joined, going from 3 to 4 gives true, to 7 false.
        m_OnJoinedPiece = m_CurrentPiece == m_LastNextJoined || m_CurrentPiece == m_LastPreviousJoined;
        m_WindowIndex = -1;
    } else {
        m_OnJoinedPiece = true;
    }
    TSegment unused;
    // The joined line starts with the previous piece, so its points are counted in: 40 of them and
    // nearest edge 12 give index 52.
    m_NearestIndex = NearestPolylineSegment(GetCurrentPiece().GetPoints(), position, unused)
                     + (m_PreviousJoined == -1 ? 0 : m_Pieces[size_t(m_PreviousJoined)].GetPointCount());
}

const std::vector<TWorldPoint> &TGuidelock::BuildGuidanceLine()
{
    m_WorkCurve.Reset();
    m_LastPreviousJoined = m_PreviousJoined;
    m_LastNextJoined = m_NextJoined;
    const float join = std::min(m_SwathWidth, MaxJoinDistance);
    const TGuidanceCurve &current = GetCurrentPiece();
    if (current.GetPointCount() > 0) {
        const std::vector<TWorldPoint> &points = current.GetPoints();
        const TGuidanceCurve &previous = GetPiece(-1);
        const TGuidanceCurve &next = GetPiece(1);
        const bool joinPrevious =
            previous.GetPointCount() > 0 && previous.GetPoints().back().DistanceTo(points.front()) <= join;
        const bool joinNext = next.GetPointCount() > 0 && next.GetPoints().front().DistanceTo(points.back()) <= join;
        m_PreviousJoined = joinPrevious ? m_CurrentPiece - 1 : -1;
        m_NextJoined = joinNext ? m_CurrentPiece + 1 : -1;
        if (joinPrevious)
            m_WorkCurve.SetPoints(previous.GetPoints(), 0, previous.GetPointCount());
        m_WorkCurve.SetPoints(points, 0, current.GetPointCount());
        if (joinNext)
            m_WorkCurve.SetPoints(next.GetPoints(), 0, next.GetPointCount());
    }
    m_BuiltPiece = m_CurrentPiece;
    m_BuiltOffset = m_LineOffset;
    return m_WorkCurve.GetPoints();
}

void TGuidelock::UpdateLocked(const TWorldPoint &position, const TWorldPoint &heading, const TWorldPoint &,
                              bool restrict)
{
    QMutexLocker locker(&m_Mutex);
    if (m_Frozen)
        return;
    m_Position = position;
    // Has to precede the selection, since ComputeCrossTrack takes the heading from this member.
    m_Heading = heading;
    UpdateGuidelock(position, heading, restrict);
}

void TGuidelock::SetFrozen(bool frozen)
{
    QMutexLocker locker(&m_Mutex);
    m_Frozen = frozen;
}

void TGuidelock::FinishPieceLocked()
{
    QMutexLocker locker(&m_Mutex);
    FinishPiece();
}

std::vector<TWorldPoint> TGuidelock::GetGuidanceWindow()
{
    QMutexLocker locker(&m_Mutex);
    m_Window.clear();
    if (m_CurrentPiece != -1 && m_NearestIndex >= 0
        && (m_WindowIndex < 0 || std::abs(m_NearestIndex - m_WindowIndex) > WindowStep)) {
        // Index 200 yields points 125 to 274, 150 in all; near the start, index 20 yields 0 to 94.
        // The next window then waits for an index at least 10 away.
        m_WindowIndex = m_NearestIndex;
        const std::vector<TWorldPoint> &line = m_WorkCurve.GetPoints();
        const int first = std::max(m_NearestIndex - WindowBefore, 0);
        const int last = std::min(m_NearestIndex + WindowAfter, int(line.size()) - 1);
        if (first <= last)
            m_Window.assign(line.begin() + first, line.begin() + last + 1);
    }
    return m_Window;
}

bool TGuidelock::HasCurrentPieceLocked()
{
    QMutexLocker locker(&m_Mutex);
    return HasCurrentPiece();
}

void TGuidelock::ResetStateLocked()
{
    QMutexLocker locker(&m_Mutex);
    ResetState();
}

void TGuidelock::FinishPiece()
{
    if (m_Pieces.back().GetPointCount() == 0)
        return;
    m_Pieces.back().Finalise();
    AppendEmptyPiece();
    // The separator goes nowhere in this class, whose AppendToFile is empty.
    AppendToFile(InvalidPoint);
}

void TGuidelock::ResetState()
{
    // The recorded pieces and the old line stay, but without a current piece no window is cut from
    // the line, and the next piece found is built anew.
    m_CurrentPiece = -1;
    m_BuiltPiece = -1;
    m_CrossTrack = 0.0f;
    m_LineOffset = 0.0f;
    m_OnJoinedPiece = false;
    m_PreviousJoined = -1;
    m_NextJoined = -1;
    m_LastPreviousJoined = -1;
    m_LastNextJoined = -1;
    m_NearestIndex = -1;
    m_WindowIndex = -1;
}
