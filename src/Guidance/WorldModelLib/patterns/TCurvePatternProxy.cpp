/*
 * Passes calls from any thread on to the world model's one curve pattern, and cuts polylines into
 * strips for drawing. The forwarding methods lock first and then call the pattern, so their
 * results are copied before the lock is released. As the lock ends with each method, a question
 * and the action based on its answer are two steps, and another thread may change the pattern in
 * between. The strip functions stand apart: they work on the caller's polyline and the sink alone.
 */
#include "TCurvePatternProxy.h"

#include "TCurvePattern.h"
#include "TSegmentStrip.h"
#include "TWorldModel.h"

#include <QMutexLocker>

#include <algorithm>

// Static because every proxy points to the same pattern; a mutex per proxy would not keep two
// threads apart.
QMutex TCurvePatternProxy::Mutex;

namespace {

template <typename Strip>
int RenderStrips(const std::vector<TWorldPoint> &polyline, TDelegate<Strip> &sink, int step)
{
    if (polyline.size() < 2)
        return 0;
    Strip strip;
    int result = 0;
    const std::size_t last = polyline.size() - 1;
    // A negative step counts as 0, so the stride is at least 1 and the walk moves on. Six points
    // with step 1 give stride 2 and the indices 0, 2, 4 and 5.
    const std::size_t stride = std::size_t(std::max(step, 0)) + 1;
    for (std::size_t i = 0;; i = std::min(i + stride, last)) {
        // A refused point is not in the strip yet. The full strip goes to the sink, Restart makes
        // room and the same point is added again, or it would be missing from the drawing.
        if (!strip.AddPoint(polyline[i])) {
            result += sink.Invoke(strip);
            strip.Restart();
            strip.AddPoint(polyline[i]);
        }
        // Tested after the point is added, so the last one is taken too; std::min holds i at last,
        // and only this break ends the loop.
        if (i == last)
            break;
    }
    // Hands over the remainder, as the loop calls the sink only when a strip refuses a point.
    if (strip.GetPointCount() > 0)
        result += sink.Invoke(strip);
    return result;
}

} // namespace

// Takes only the address, without locking; the world model has to outlive the proxy.
TCurvePatternProxy::TCurvePatternProxy() : m_Pattern(&WorldModel.m_CurvePattern) {}

// One lock spans the whole batch, so points that another thread adds through a proxy cannot fall
// between these.
void TCurvePatternProxy::AddPoints(const std::vector<TWorldPoint> &points) const
{
    QMutexLocker locker(&Mutex);
    for (const TWorldPoint &point : points)
        m_Pattern->AddPoint(point, true, false);
}

// Const covers the proxy's pointer, not the pattern behind it, which is why even changing calls
// are const here.
void TCurvePatternProxy::Reset() const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->Reset();
}

bool TCurvePatternProxy::HasCurrentPiece() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->HasCurrentPiece();
}

void TCurvePatternProxy::Update(const TWorldPoint &position, const TWorldPoint &point, const TWorldPoint &heading) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->Update(position, point, heading);
}

void TCurvePatternProxy::Clear() const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->Clear();
}

void TCurvePatternProxy::SetRecording(bool recording) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetRecording(recording);
}

int TCurvePatternProxy::GetDirection() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetDirection();
}

void TCurvePatternProxy::SetDirection(int direction) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetDirection(direction);
}

bool TCurvePatternProxy::GetBasePosition(QByteArray &out) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetBasePosition(out);
}

int TCurvePatternProxy::GetCorrectionSource() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCorrectionSource();
}

// The pattern answers with a reference to its own points. Returning by value copies them before
// the locker is destroyed, so later changes to the pieces do not reach the caller.
std::vector<TWorldPoint> TCurvePatternProxy::GetPiecePoints(int index) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetPiecePoints(index);
}

std::vector<TWorldPoint> TCurvePatternProxy::GetPoints() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetFirstPiecePoints();
}

// The pattern takes the back of its piece list, so at least one piece must exist.
std::vector<TWorldPoint> TCurvePatternProxy::GetLastPiecePoints() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetLastPiecePoints();
}

TSegment TCurvePatternProxy::GetLookAheadSegment(const std::vector<TWorldPoint> &polyline) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetLookAheadSegment(polyline);
}

std::vector<TWorldPoint> TCurvePatternProxy::BuildGuidanceLine() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->BuildGuidanceLine();
}

void TCurvePatternProxy::AppendEmptyPiece() const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->AppendEmptyPiece();
}

bool TCurvePatternProxy::ReadFileReference(const QString &path, double &latitude, double &longitude) const
{
    QMutexLocker locker(&Mutex);
    return TCurvePattern::ReadFileReference(path, latitude, longitude);
}

// The lock is held for the whole load: other proxies wait for the file and do not meet half-loaded
// pieces.
bool TCurvePatternProxy::Load(const QString &path, const TGeographicPoint &worldFrame, bool raw) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->Load(path, worldFrame, raw);
}

bool TCurvePatternProxy::StoreCurve(bool close) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->StoreCurve(close);
}

void TCurvePatternProxy::SetUnsaved(bool unsaved) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetUnsaved(unsaved);
}

bool TCurvePatternProxy::IsUnsaved() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->IsUnsaved();
}

int TCurvePatternProxy::FindNearestPiece(const TWorldPoint &point, float maxDistance) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->FindNearestPiece(point, maxDistance);
}

int TCurvePatternProxy::FindProjectLine(const TWorldPoint &position, const TWorldPoint &heading) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->FindProjectLine(position, heading);
}

TGuidanceCurve TCurvePatternProxy::GetCurrentPiece() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCurrentPiece();
}

int TCurvePatternProxy::GetCurrentPieceIndex() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCurrentPieceIndex();
}

float TCurvePatternProxy::GetSignedDistance() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetSignedDistance();
}

void TCurvePatternProxy::SetSwathWidth(float width) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetSwathWidth(width);
}

void TCurvePatternProxy::SetNewCurveOption(float nudge) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetTotalNudge(nudge);
}

float TCurvePatternProxy::GetTotalNudge() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetTotalNudge();
}

// With no lock taken here, the sink may use a proxy itself, unless the caller already holds Mutex.
int TCurvePatternProxy::RenderSegmentStrips(const std::vector<TWorldPoint> &polyline, TDelegate<TSegmentStrip> &sink,
                                            int step)
{
    return RenderStrips(polyline, sink, step);
}

int TCurvePatternProxy::RenderSegmentStripsF(const std::vector<TWorldPoint> &polyline,
                                             TDelegate<TSegmentStripF> &sink, int step)
{
    return RenderStrips(polyline, sink, step);
}
