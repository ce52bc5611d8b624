// Selecting, locking and following the controlled-traffic lines, and new optimal lines.
#include "TControlledTrafficManager.h"

#include "ControlledTrafficShared.h"
#include "EsriPolyLineShape.h"
#include "EsriShapeFile.h"
#include "LocalPlaneConversion.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TGuidelineController.h"
#include "TSteeringAPI.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QFileInfo>

using namespace ControlledTraffic;

namespace {

// Touches pick lines within this many screen pixels.
constexpr float PickRadiusPixels = 50.0f;
// Fewer points make no curve worth following.
constexpr size_t MinimumImportedCurvePoints = 6;

} // namespace

// --- Receiving and evaluating selection points ------------------------------------------

void TControlledTrafficManager::StoreSelection(const SSelectionRecord &record)
{
    // A repeated point leaves the pending flag alone. The signal below still goes out, but the
    // evaluation then finds nothing new unless an earlier point is waiting.
    if (record != GetSelectionRecord()) {
        QWriteLocker locker(&m_SelectionLock);
        m_SelectionPending = true;
        m_Selection = record;
    }
    // Emitted after the lock is released, because the receiving slot takes the same lock and would
    // block if it were called directly.
    emit NewSelectionPointReceived();
}

void TControlledTrafficManager::OnNewTouchSelectionPoint(TWorldPoint selectionPoint, TCOORD pixelResolution)
{
    // A touch has no heading, so the vector is zero. The resolution turns the pick radius into
    // world units: at 0.1 per pixel, 50 pixels reach 5 units.
    StoreSelection({selectionPoint, TWorldPoint(0.0f, 0.0f), float(pixelResolution), false});
}

void TControlledTrafficManager::OnNewGuidanceSelectionPoint(TWorldPoint gpsPoint, TWorldPoint headingVector)
{
    StoreSelection({gpsPoint, headingVector, 1.0f, false});
}

// A new selection mode takes the next point even when it repeats the last.
void TControlledTrafficManager::OnGuidanceSelectionModeChangedSlot(bool)
{
    QWriteLocker locker(&m_SelectionLock);
    // New records carry false here, so the stored one differs from the next point even at the same
    // position.
    m_Selection.forced = true;
}

// Bursts of points coalesce: each evaluation takes the latest point stored.
void TControlledTrafficManager::OnNewSelectionPointReceived()
{
    SSelectionRecord record;
    {
        // Taking the record and clearing the flag happen under one write lock. A point stored in
        // between would otherwise lose its flag and never be evaluated.
        QWriteLocker locker(&m_SelectionLock);
        if (!m_SelectionPending)
            return;
        m_SelectionPending = false;
        record = m_Selection;
    }
    // Stays -1 when nothing is hit or the mode is neither of the two, and SelectLine then receives
    // it as no line.
    int found = -1;
    {
        // The search moves the curve pattern's own current piece.
        TLinesWriteLocker lock(m_LinesLock);
        const int mode = GuidanceMode();
        if (mode == ProjectLinesMode)
            found = m_LineCurves.FindProjectLine(record.point, record.vector);
        else if (mode == OptimalLinesMode)
            found = m_LineCurves.FindNearestPiece(record.point, record.resolution * PickRadiusPixels);
    }
    SelectLine(found);
}

void TControlledTrafficManager::OnLayerItemPicked(int itemID)
{
    SelectLine(itemID);
    emit PickHandled();
}

// --- Selecting and locking --------------------------------------------------------------

SLineRef TControlledTrafficManager::ResolveLineIndex(int globalIndex) const
{
    TLinesReadLocker lock(m_LinesLock);
    // With fewer than two sets the global index is also the index within the set, and no range is
    // checked here.
    if (m_LineSetCount < 2)
        return SLineRef {globalIndex, 0, globalIndex};
    int before = 0;
    for (int set = 0; set < m_LineSetCount; ++set) {
        const int count = GetLineCountUnlocked(set);
        if (globalIndex < before + count)
            return SLineRef {globalIndex, set, globalIndex - before};
        before += count;
    }
    // An index past the last set keeps its global value but has no line in a set.
    // CanLockToSelectedLine later refuses it by the total count.
    return SLineRef {globalIndex, 0, -1};
}

void TControlledTrafficManager::SelectLine(int globalIndex)
{
    // Resolved before the selection lock is taken, because it needs the lines lock.
    // AppendLineToActiveSet takes the lines lock first and the selection lock inside it, so
    // nesting them the other way round here could deadlock.
    SLineRef line = ResolveLineIndex(globalIndex);
    {
        QReadLocker locker(&m_SelectionLock);
        // Picking the locked line again deselects.
        if (line == m_LockedLine)
            line = SLineRef::None();
        if (line == m_SelectedLine)
            return;
    }
    {
        // A QReadWriteLock cannot be raised from reading to writing, so the read lock above is
        // released first.
        QWriteLocker locker(&m_SelectionLock);
        m_SelectedLine = line;
    }
    emit LineSelectionChanged();
}

void TControlledTrafficManager::ClearSelection()
{
    // Unlike SelectLine this emits no signal, so callers have to refresh any view themselves.
    QWriteLocker locker(&m_SelectionLock);
    m_SelectedLine = SLineRef::None();
}

bool TControlledTrafficManager::CanLockToSelectedLine() const
{
    if (!AreLinesLoaded() || IsSelectionFrozen())
        return false;
    SLineRef selected;
    SLineRef locked;
    {
        // Both values are copied under one lock so that they belong together, and the lock is
        // released before the lines lock is taken.
        QReadLocker locker(&m_SelectionLock);
        selected = m_SelectedLine;
        locked = m_LockedLine;
    }
    int total = 0;
    {
        TLinesReadLocker lock(m_LinesLock);
        total = GetTotalLineCount();
    }
    return selected.globalIndex >= 0 && selected.globalIndex < total && selected != locked;
}

bool TControlledTrafficManager::CanToggleOffsetLines() const
{
    // With 5 lines in the first set, a locked index of -1 to 4 allows the toggle. From 5 on, the
    // locked line is in a later set and the toggle has to wait until the selection is no longer
    // frozen.
    return GetLockedLineIndex() < GetLineCount(0) || !IsSelectionFrozen();
}

void TControlledTrafficManager::LockToSelectedLine()
{
    if (IsSelectionFrozen())
        return;
    SLineRef locked;
    {
        // The line moves from selected to locked in one step, so no reader holding the lock sees
        // it in both places or in neither.
        QWriteLocker locker(&m_SelectionLock);
        if (m_SelectedLine == SLineRef::None())
            return;
        m_LockedLine = m_SelectedLine;
        m_SelectedLine = SLineRef::None();
        locked = m_LockedLine;
    }
    const int mode = GuidanceMode();
    if (mode == OptimalLinesMode) {
        // The order matters. The mode is stored first because ApplyLockedLineToABLine reads it,
        // and because storing a changed mode clears the steering path, which would wipe a line
        // already sent.
        StoreOptimalLinesMode(IsOptimalLineCurve(locked.globalIndex) ? OPTIMAL_LINES_CURVES : OPTIMAL_LINES_AB_LINES);
        ApplyLockedLineToABLine();
    }
    // Comes after the AB line was set: for straight optimal lines the steering gets the AB line's
    // base segment, not the points of the locked line.
    SendLockedLineToSteering();
    if (mode == ProjectLinesMode && VerdaControllerPtr)
        VerdaControllerPtr->SetGuidanceSelectionAuto(true);
    emit LineSelectionChanged();
}

void TControlledTrafficManager::UnlockLine()
{
    {
        QWriteLocker locker(&m_SelectionLock);
        m_LockedLine = SLineRef::None();
    }
    // With nothing locked, this resets the AB line in optimal mode. The steering path is left
    // alone, so callers that want it gone clear it themselves.
    ApplyLockedLineToABLine();
}

// Only optimal lines go through the world model's AB line: in the other guidance modes
// it is the operator's own line and stays as it is.
void TControlledTrafficManager::ApplyLockedLineToABLine()
{
    if (GuidanceMode() != OptimalLinesMode)
        return;
    const SLineRef locked = GetLockedLine();
    const TABLinePatternProxy line;
    if (GetOptimalLinesSetting() == OPTIMAL_LINES_AB_LINES && locked.globalIndex >= 0
        && !IsOptimalLineCurve(locked.globalIndex)) {
        TSegment segment;
        bool straight = false;
        {
            TLinesReadLocker lock(m_LinesLock);
            // A line of fewer than two points has no direction, so it falls through to the reset
            // below.
            if (GetLinePointCountUnlocked(locked.globalIndex, 0) >= 2) {
                segment = TSegment(GetLinePointsUnlocked(locked.globalIndex, 0));
                straight = true;
            }
        }
        if (straight) {
            line.SetBaseSegment(segment, TGlobalVehImplementState().GetWorkingWidth());
            return;
        }
    }
    // Reached when nothing is locked, when the line is a curve or when it is too short. The reset
    // keeps the previously locked line from staying behind as the AB line.
    line.Reset(false);
}

void TControlledTrafficManager::SendLockedLineToSteering()
{
    TSteeringAPI *steering = SteeringInterface();
    if (!steering)
        return;
    if (GuidanceMode() == OptimalLinesMode && GetOptimalLinesSetting() == OPTIMAL_LINES_AB_LINES) {
        steering->SetStraightLine(TABLinePatternProxy().GetBaseSegment());
        return;
    }
    std::vector<TWorldPoint> points;
    {
        // The points are copied under the lock, and the steering is called only after it is
        // released.
        TLinesReadLocker lock(m_LinesLock);
        points = m_LineCurves.GetPiecePoints(GetLockedLineIndex());
    }
    // Returns before ClearPath, so an empty piece leaves the current path in place.
    if (points.empty())
        return;
    steering->ClearPath();
    steering->SetCurvePoints(points);
}

void TControlledTrafficManager::OnProjectLineTooFar()
{
    if (TSteeringAPI *steering = SteeringInterface())
        steering->ClearPath();
    UnlockLine();
}

void TControlledTrafficManager::OnSetOptimalLinesMode(EOptimalLinesMode mode)
{
    // Setting the mode that is already in force returns early and so keeps the locked line.
    if (mode == GetOptimalLinesSetting())
        return;
    UnlockLine();
    StoreOptimalLinesMode(mode);
}

void TControlledTrafficManager::StoreOptimalLinesMode(int mode)
{
    if (mode == ConsoleParam(OptimalLinesModeParam).toInt())
        return;
    ConsoleSetParam(OptimalLinesModeParam, mode);
    // Without a steering interface the mode is still stored and announced. With one, the old path
    // goes before the pattern type changes.
    if (TSteeringAPI *steering = SteeringInterface()) {
        steering->ClearPath();
        if (mode == OPTIMAL_LINES_AB_LINES)
            steering->SetPatternStraight();
        else
            steering->SetPatternCurve(true, false, false);
    }
    emit OptimalLinesModeChanged();
}

// --- New optimal lines ------------------------------------------------------------------

void TControlledTrafficManager::RecordLinePoint()
{
    if (GuidanceMode() != OptimalLinesMode || !VerdaControllerPtr)
        return;
    if (GetOptimalLinesSetting() == OPTIMAL_LINES_CURVES) {
        VerdaControllerPtr->ToggleGuidelineRecording();
        return;
    }
    if (!VerdaControllerPtr->CheckRepeatability())
        return;
    // Must come before SetNextPoint: unlocking resets the AB line in this mode and would erase a
    // point just set.
    if (GetLockedLineIndex() != -1)
        UnlockLine();
    const TWorldPoint vehicle = TGlobalVehImplementState().GetVehicleReferencePoint();
    double latitude = 0.0;
    double longitude = 0.0;
    // If the position cannot be converted, no point is set and recording stays as it was.
    if (!TGPSInfoProxy().WorldPointToLatLon(vehicle, latitude, longitude))
        return;
    // Point A starts the recording, point B ends it.
    const bool accepted = TABLinePatternProxy().SetNextPoint(latitude, longitude);
    // A refused point does not toggle, so recording goes on and the next call can try point B
    // again. The call below reports acceptance too, with false.
    if (accepted)
        VerdaControllerPtr->ToggleGuidelineRecording();
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->EmitABLinePointBTooClose(!accepted);
}

void TControlledTrafficManager::CancelLineRecording()
{
    if (TSteeringAPI *steering = SteeringInterface())
        steering->ClearPath();
    // In curve mode the AB line holds nothing of this recording and is left as it is.
    if (GetOptimalLinesSetting() == OPTIMAL_LINES_AB_LINES)
        TABLinePatternProxy().Reset(false);
}

bool TControlledTrafficManager::AppendLineToActiveSet(const std::vector<TWorldPoint> &points)
{
    // Held from reading the file to writing it back, so that two appends cannot take the same
    // record number or overwrite each other's line.
    TLinesWriteLocker lock(m_LinesLock);
    const TSystemSettingsProxy settings;
    const QString path = GuidanceMode() == OptimalLinesMode ? settings.GetActiveOptimalLinesShapeFilePath()
                                                            : settings.GetActiveProjectLinesShapeFilePath();
    if (path.isEmpty())
        return false;
    EsriShapeFile file;
    int number = 1;
    if (QFileInfo::exists(path)) {
        if (!file.Open(path))
            return false;
        // Record numbers start at 1, so a file with 7 records gets number 8 next.
        number = file.GetNumberOfRecords() + 1;
        if (file.GetHeader().shapeType != PolylineShapeType) {
            tagESRIShapeFileHeader header = file.GetHeader();
            header.shapeType = PolylineShapeType;
            file.SetHeader(header);
        }
    } else {
        file.SetHeader(NewPolylineHeader());
    }
    AddPolyline(file, number, points, TGPSInfoProxy().GetReferencePosition());
    if (!WriteShapefile(file, path))
        return false;
    // Set only after the file was written, and always inside the lines lock. Other code that needs
    // both locks has to take them in this order.
    QWriteLocker locker(&m_SelectionLock);
    m_LinesAppended = true;
    return true;
}

bool TControlledTrafficManager::AppendSegment(const TSegment &segment)
{
    return AppendLineToActiveSet({segment.Start(), segment.End()});
}

bool TControlledTrafficManager::ImportCurveFile(const QString &path)
{
    const QString file = path + TSystemSettings::CurveExtension;
    // Loading a missing curve would create an empty one in its place.
    if (!QFileInfo(file).isFile())
        return false;
    TCurvePattern curve;
    // The points as recorded: the import keeps the curve as it was driven.
    if (!curve.Load(file, TGPSInfoProxy().GetReferencePosition(), true))
        return false;
    // Only the first piece is imported. Of a curve in several pieces the others are not looked at.
    const std::vector<TWorldPoint> points = curve.GetFirstPiecePoints();
    if (points.size() < MinimumImportedCurvePoints)
        return false;
    AppendLineToActiveSet(points);
    return true;
}

bool TControlledTrafficManager::ImportABLineFile(const QString &path)
{
    TABLinePattern line;
    if (!line.Load(path + TSystemSettings::IniExtension) || line.GetState() != TABLinePattern::StateDefined)
        return false;
    AppendSegment(line.GetBaseSegment());
    return true;
}

bool TControlledTrafficManager::ImportGuidelines(bool curves, const QString &folder, const QStringList &names,
                                                 QList<bool> &results)
{
    // Ends up with one entry per name in the same order, and a name that fails does not stop those
    // after it.
    results.clear();
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        results.append(curves ? ImportCurveFile(path) : ImportABLineFile(path));
    }
    if (!VerdaControllerPtr)
        return false;
    // Called once after the whole list, not per name. The return value tells only that this call
    // was made, while the outcome of each import is in results.
    VerdaControllerPtr->RestoreGuidanceShapefile(-1);
    return true;
}

bool TControlledTrafficManager::CanShowLines() const
{
    return CanLockToSelectedLine();
}

void TControlledTrafficManager::UpdateForGuidanceState()
{
    // Locks a waiting selection as soon as the conditions allow it, and does nothing while no line
    // is selected or the selected one is already locked.
    if (CanLockToSelectedLine())
        LockToSelectedLine();
}
