#include "TBoundaryController.h"

#include "BoundaryHelpers.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TConfigManager.h"
#include "TGlobalVehImplementState.h"
#include "TThreadedObject.h"
#include "WPVectorHelpers.h"

#include <QReadLocker>
#include <QVariant>
#include <QWriteLocker>

#include <algorithm>
#include <limits>

TBoundaryController *BoundaryControllerPtr = nullptr;

TBoundaryController::TBoundaryController(TAppFeatures *)
{
    BoundaryControllerPtr = this;
}

TBoundaryController::~TBoundaryController()
{
    if (BoundaryControllerPtr == this)
        BoundaryControllerPtr = nullptr;
}

void TBoundaryController::SetWorkerThread(TThreadedObject *thread)
{
    m_WorkerThread = thread;
    if (thread)
        thread->MoveToThisThread(&m_InclusionRegionCache);
}

void TBoundaryController::LoadField(const QString &fieldFolder)
{
    {
        QWriteLocker locker(&m_Lock);
        m_ActiveSet.Clear();
        BoundaryHelpers::LoadBoundariesFromShapeFiles(m_ActiveSet, fieldFolder, TGPSInfoProxy().GetReferencePosition());
        m_FieldFolder = fieldFolder;
    }
    emit ActiveBoundaryChanged();
}

QString TBoundaryController::GetFieldFolder() const
{
    QReadLocker locker(&m_Lock);
    return m_FieldFolder;
}

TFieldBoundarySet TBoundaryController::GetActiveBoundaries() const
{
    QReadLocker locker(&m_Lock);
    return m_ActiveSet;
}

// Boundary recording, as far as the map shows it.

namespace {

constexpr int RecordingSideParam = 12676;
constexpr int SideOffsetParam = 12677;
constexpr int RecordingPositionParam = 12678;
constexpr int FrontOffsetParam = 12679;
constexpr int BoomCountParam = 6572;
constexpr int ImplementFront = 1;
constexpr int ImplementRear = 2;
// A boom shorter than this counts as this long, its extent widened evenly.
constexpr float ShortestBoom = 0.5f;

QVariant Param(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

// The implement's edge along its direction of travel: the nearest boom start (front)
// or the furthest boom end (rear), measured back from the implement point.
float ImplementEdge(const TGlobalVehImplementState &state, bool front)
{
    float edge = front ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    const int booms = Param(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        float length = state.GetImplementDimensionC(boom);
        float start = state.GetLateralPoint(boom).x;
        if (length < ShortestBoom) {
            start += (length - ShortestBoom) * 0.5f;
            length = ShortestBoom;
        }
        edge = front ? std::min(edge, start) : std::max(edge, start + length);
    }
    return booms > 0 ? edge : 0.0f;
}

} // namespace

std::vector<TWorldPoint> TBoundaryController::GetPartialBoundaryTail() const
{
    // Nothing is recorded before boundary recording has started.
    return {};
}

TBoundaryRecordingPoint TBoundaryController::GetVehicleBoundaryPoint() const
{
    const TGlobalVehImplementState state;
    TBoundaryRecordingPoint result;
    result.position = Param(RecordingPositionParam).toInt();
    TWorldPoint base;
    if (result.position == ImplementFront || result.position == ImplementRear) {
        result.direction = state.GetImplementHeading();
        base = state.GetImplementPoint() - result.direction * ImplementEdge(state, result.position == ImplementFront);
    } else {
        result.direction = state.GetHeadingVector();
        base = state.GetGPSPosition();
    }
    const TWorldPoint &d = result.direction;
    base += d * Param(FrontOffsetParam).toFloat();
    // Positive distances lie on the right-hand recording side.
    const TWorldPoint across(-d.y, d.x);
    const bool leftSide = Param(RecordingSideParam).toInt() == 0;
    const float sideOffset = Param(SideOffsetParam).toFloat();
    const float lateral = GetImplementLateralEdge(leftSide) + (leftSide ? -sideOffset : sideOffset);
    result.point = base + across * lateral;
    return result;
}

float TBoundaryController::GetImplementLateralEdge(bool leftEdge) const
{
    const int booms = Param(BoomCountParam).toInt();
    if (booms < 1)
        return 0.0f;
    const TGlobalVehImplementState state;
    float edge = leftEdge ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    for (int boom = 0; boom < booms; ++boom) {
        const float centre = state.GetLateralPoint(boom).y;
        const float half = state.GetImplementDimension(boom) * 0.5f;
        edge = leftEdge ? std::min(edge, centre - half) : std::max(edge, centre + half);
    }
    return edge;
}

bool TBoundaryController::HasActiveBoundary() const
{
    QReadLocker locker(&m_Lock);
    return !m_ActiveSet.GetBoundaries().empty();
}

int TBoundaryController::GetRecordingState() const
{
    QReadLocker locker(&m_Lock);
    return m_RecordingState;
}

void TBoundaryController::AddRecordedPoint(const TBoundaryRecordingPoint &point)
{
    QWriteLocker locker(&m_Lock);
    m_RecordedPoints.push_back(point);
}

// The work region.

bool TBoundaryController::IsPointInWorkRegion(const TWorldPoint &point) const
{
    QReadLocker locker(&m_Lock);
    bool inside = false;
    for (const TFieldBoundary &boundary : m_ActiveSet.GetBoundaries()) {
        const bool within = WPVectorHelpers::IsPointInPolygon(point, boundary.m_LocalRing);
        if (boundary.m_RegionType == RegionTypeExcluded && within)
            return false;
        inside = inside || (boundary.m_RegionType == RegionTypeWork && within);
    }
    return inside;
}

std::vector<std::vector<TWorldPoint>> TBoundaryController::ComputeRegion(float offset, bool, bool,
                                                                         const std::vector<int> *) const
{
    WPVectorHelpers::PolygonSet work;
    WPVectorHelpers::PolygonSet excluded;
    {
        QReadLocker locker(&m_Lock);
        for (const TFieldBoundary &boundary : m_ActiveSet.GetBoundaries()) {
            WPVectorHelpers::Ring ring = boundary.m_LocalRing;
            if (WPVectorHelpers::PolygonArea(ring) < 0.0)
                std::reverse(ring.begin(), ring.end());
            if (boundary.m_RegionType == RegionTypeWork)
                work.push_back(ring);
            else if (boundary.m_RegionType == RegionTypeExcluded)
                excluded.push_back(ring);
        }
    }
    WPVectorHelpers::PolygonSet region = excluded.empty()
        ? WPVectorHelpers::PolygonBoolean(work, true, {}, WPVectorHelpers::Union)
        : WPVectorHelpers::PolygonBoolean(work, true, excluded, WPVectorHelpers::Difference);
    if (offset > 0.0f && !region.empty())
        region = WPVectorHelpers::BufferPolygonSet(region, offset, 1.0f);
    return region;
}

void TBoundaryController::OnImplementWorking(bool working)
{
    constexpr int PauseWithMasterParam = 12839;
    if (Param(PauseWithMasterParam).toBool()) {
        QWriteLocker locker(&m_Lock);
        if (working && m_RecordingState == 0)
            m_RecordingState = 1;
        else if (!working && m_RecordingState == 1)
            m_RecordingState = 0;
    }
    emit BoundaryRecordingStateChanged();
}
