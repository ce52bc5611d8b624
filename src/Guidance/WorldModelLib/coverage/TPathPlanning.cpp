/*
 * Works out the line or curve lying a given number of swaths from a reference, using one of two
 * engines chosen at construction. The setters only store the reference and the settings. A query
 * within the swath limit pushes the settings to the engine, loads the reference and then asks for
 * the wayline, in that order. Both queries share the engine and the coordinate arrays, which carry
 * the reference in and the result out, so queries on one object must not overlap.
 */
#include "TPathPlanning.h"

#include "TSable3PP.h"
#include "TSable4PP.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int PlanningMaxSwath = 999;
constexpr int LinePattern = 1;
constexpr int CurvePattern = 3;

} // namespace

TPathPlanning::TPathPlanning(bool useNewerEngine)
    : m_Engine(useNewerEngine ? std::unique_ptr<TStevraPP>(new TSable4PP)
                              : std::unique_ptr<TStevraPP>(new TSable3PP))
{
    m_Engine->SetLinkMode(0);
    m_Capacity = m_Engine->GetMaxReferencePoints();
    m_Xs.resize(size_t(m_Capacity + 100));
    m_Ys.resize(size_t(m_Capacity + 100));
}

TPathPlanning::~TPathPlanning() = default;

void TPathPlanning::SetSwathWidth(float width)
{
    m_SwathWidth = width;
}

void TPathPlanning::SetSmoothingRadius(double radius)
{
    m_SmoothingRadius = radius;
}

void TPathPlanning::SetLine(const TSegment &line)
{
    m_Line.Set(line.Start(), line.End());
}

void TPathPlanning::SetCurve(const std::vector<TWorldPoint> &points, bool closed)
{
    m_CurvePoints = points;
    m_Closed = closed;
}

// Runs at the start of both queries, so a width or radius changed since the last one takes effect
// without reloading anything else.
void TPathPlanning::SetUpEngine(int patternType, bool curve)
{
    m_Engine->SetTolerance(0.05);
    m_Engine->SetSmoothingRadius(m_SmoothingRadius);
    m_Engine->SetSearchAhead(true);
    if (curve)
        m_Engine->SetExtendEnds(false);
    m_Engine->SetPatternType(patternType);
    m_Engine->SetSwathWidth(m_SwathWidth);
}

// Writes out only on success: a swath beyond the limit, or an answer of other than two points,
// leaves the caller's segment as it was.
bool TPathPlanning::GetOffsetLine(int swath, TSegment &out)
{
    if (std::abs(swath) > PlanningMaxSwath)
        return false;
    SetUpEngine(LinePattern, false);
    // The engine's second axis points north.
    m_Xs[0] = m_Line.Start().x;
    m_Xs[1] = m_Line.End().x;
    m_Ys[0] = -m_Line.Start().y;
    m_Ys[1] = -m_Line.End().y;
    m_Engine->SetReference(2, m_Xs.data(), m_Ys.data());
    if (m_Engine->GetWayline(swath, m_Xs.data(), m_Ys.data(), 0) != 2)
        return false;
    out.Set(TWorldPoint(float(m_Xs[0]), float(-m_Ys[0])), TWorldPoint(float(m_Xs[1]), float(-m_Ys[1])));
    return true;
}

bool TPathPlanning::GetOffsetCurve(int swath, std::vector<TWorldPoint> &out)
{
    if (std::abs(swath) > PlanningMaxSwath)
        return false;
    // From here on a failure leaves the caller with an empty curve; a swath beyond the limit
    // returns earlier and leaves the old points in place.
    out.clear();
    SetUpEngine(CurvePattern, true);
    // A curve the engine refuses would leave it working on the previous curve, whose
    // offset must not be handed out as this one's.
    const int count = int(m_CurvePoints.size());
    if (count > m_Capacity)
        return false;
    for (int i = 0; i < count; ++i) {
        m_Xs[size_t(i)] = m_CurvePoints[size_t(i)].x;
        m_Ys[size_t(i)] = -m_CurvePoints[size_t(i)].y;
    }
    if (m_Engine->SetReference(count, m_Xs.data(), m_Ys.data()) == 0)
        return false;
    const int m = m_Engine->GetWayline(swath, m_Xs.data(), m_Ys.data(), 0);
    if (m < 1)
        return false;
    // The engine's count may exceed the capacity, so the points read back are capped at it.
    const int kept = std::min(m_Capacity, m);
    out.reserve(size_t(kept + 1));
    for (int i = 0; i < kept; ++i)
        out.emplace_back(float(m_Xs[size_t(i)]), float(-m_Ys[size_t(i)]));
    // A closed curve ends on its first point; the extra place reserved above is for this one.
    if (m_Closed && out.size() >= 2 && out.front() != out.back())
        out.push_back(out.front());
    return true;
}
