/*
 * Keeps a nudge offset for each guidance mode and carries out marking, recording, creating,
 * loading and naming of guidelines according to the current mode. That mode is not stored here but
 * read from a console parameter when needed, and the work goes on to the central controller, the
 * steering controller or the pattern proxies. A nudge change updates the mode's entry, then the
 * central controller's total, then the saved setting, and ends with NudgeChanged. The central and
 * steering controllers may be absent; the steps that need them are then skipped.
 */
#include "TGuidelineController.h"

#include "ConsoleAccess.h"
#include "ConsoleObjects.h"
#include "ControllersNumbers.h"

#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TConfigManager.h"
#include "TCurvePatternProxy.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TLoggingCoordinator.h"
#include "TPivotPatternProxy.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <cmath>

TGuidelineController *GuidelineControllerPtr = nullptr;

namespace {

constexpr EParamID NudgeStepParam = EParamID(12680);
constexpr EParamID FirstNudgeOffsetParam = EParamID(12681);
constexpr EParamID GuidelineACModeParam = EParamID(12728);
// Modes above this one keep no nudge of their own.
constexpr int LastModeWithNudge = 5;
// A restored nudge this small is applied without telling the operator.
constexpr float NoticeableNudge = 0.01f;
constexpr int NudgeAlarmParam = 13030;

TAlarmManager *AlarmManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
}

// Each mode from 0 to 5 has its own parameter, counted up from the first: mode 0 reads 12681, mode
// 3 reads 12684 and mode 5 reads 12686. Other modes give 0 instead of reading a parameter beyond
// that block.
float ReadNudgeOffsetSetting(int mode)
{
    if (mode < 0 || mode > LastModeWithNudge)
        return 0.0f;
    return ConsoleParam(EParamID(FirstNudgeOffsetParam + mode)).toFloat();
}

// Keeps to the same range as reading. Without the upper limit, mode 6 would overwrite parameter
// 12687, which is not one of the nudge settings.
void WriteNudgeOffsetSetting(int mode, float offset)
{
    if (ConfigManager && mode >= 0 && mode <= LastModeWithNudge)
        ConfigManager->SetParam(EParamID(FirstNudgeOffsetParam + mode), double(offset), true);
}

// Must hold before a mode is used as an index into m_nudges, which has exactly ModeCount entries.
bool IsKnownMode(int mode)
{
    return mode >= 0 && mode < TGuidelineController::ModeCount;
}

// The recording state the steering controller reports: 2 with a recorded path, 1 while
// it records, else 0.
int SteeringRecordingState(const TSteeringAPI &steering)
{
    // A finished path takes precedence: if the controller reports both a path and a running
    // recording, the state is 2.
    if (steering.HasPath())
        return 2;
    return steering.IsRecording() ? 1 : 0;
}

} // namespace

TGuidelineController::TGuidelineController(TAppFeatures *features)
    : m_features(features)
    , m_nudges(ModeCount)
{
    // Registration lets Qt carry the enum through queued signal connections, where arguments are
    // stored by type until delivery.
    qRegisterMetaType<EGuidanceMode>("EGuidanceMode");
    GuidelineControllerPtr = this;

    m_nudgeAlarm = new TAlarm(NudgeAlarmParam, tr("Applying guideline nudge offset"), 4, 1, -1,
                              EDiagnosticComponent(0), 20027, EDTCSeverity(2), QString(), -999, -1, QString(),
                              QString(), false, 0);
    // The alarm manager takes the alarm over when there is one. Otherwise the parent link makes Qt
    // delete the alarm together with this object.
    if (TAlarmManager *alarms = AlarmManager())
        alarms->AddAlarm(m_nudgeAlarm);
    else
        m_nudgeAlarm->setParent(this);

    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::ControlledTrafficEnabled, this,
                &TGuidelineController::ResetTotalNudge);
        if (VerdaControllerPtr->m_loggingCoordinator)
            connect(VerdaControllerPtr->m_loggingCoordinator, &TLoggingCoordinator::NewGuideline, this,
                    &TGuidelineController::OnNewGuideline);
    }
    if (m_features)
        connect(m_features, &TAppFeatures::FeaturesEnabledChanged, this,
                &TGuidelineController::OnFeaturesEnabledChanged);

    // Only the offsets are restored, not the guideline paths they were set for. An empty path is
    // what tells OnNewGuideline that a mode has had no guideline since the start. Modes above 5
    // begin with 0.
    for (int mode = 0; mode < ModeCount; ++mode)
        m_nudges[mode].nudgeOffset = ReadNudgeOffsetSetting(mode);
}

TGuidelineController::~TGuidelineController()
{
    if (GuidelineControllerPtr == this)
        GuidelineControllerPtr = nullptr;
}

// Nudges.

float TGuidelineController::GetNudgeOffset() const
{
    // This is the full offset the operator has built up, not wrapped to the swath. The total held
    // by the central controller is the wrapped one, so the two can differ.
    const int mode = GetCurrentGuidanceMode();
    return IsKnownMode(mode) ? m_nudges[mode].nudgeOffset : 0.0f;
}

bool TGuidelineController::HasNudgeOffset() const
{
    return GetNudgeOffset() != 0.0f;
}

// Sets an absolute offset for the current mode. The entry has to be written before
// SaveNudgeOffset, which reads it back through GetNudgeOffset; in the other order the old value
// would be saved. With an unknown mode the total still changes, but no entry does.
void TGuidelineController::SetNudgeOffset(float offset)
{
    const int mode = GetCurrentGuidanceMode();
    if (IsKnownMode(mode))
        m_nudges[mode].nudgeOffset = offset;
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateTotalNudge(WrapNudgeToSwath(offset));
    SaveNudgeOffset();
    emit NudgeChanged();
}

// Sends the stored offset through the whole path again, so that the total is wrapped with the
// implement width that applies now.
void TGuidelineController::ReapplyNudgeOffset()
{
    SetNudgeOffset(GetNudgeOffset());
}

void TGuidelineController::SaveNudgeOffset()
{
    WriteNudgeOffsetSetting(GetCurrentGuidanceMode(), GetNudgeOffset());
}

// Brings an offset to the equivalent one nearest the swath's centre. With a width of 10, 12
// becomes 2, 7 becomes -3 and -7 becomes 3. The extra 0.001 keeps a nudge of exactly half the
// width, here 5, from jumping to the other side through rounding.
float TGuidelineController::WrapNudgeToSwath(float x)
{
    const int path = ConsoleParam(ActivePathParam).toInt();
    const float width = TGlobalVehImplementState().GetImplementDimension(path);
    // A width of zero must be caught before fmod, which would return NaN and pass it on as the
    // total nudge.
    if (width == 0.0f)
        return 0.0f;
    const float r = std::fmod(x, width);
    if (std::fabs(r) > width * 0.5f + 0.001f)
        return r < 0.0f ? r + width : r - width;
    return r;
}

int TGuidelineController::GetTravelDirection() const
{
    switch (GetCurrentGuidanceMode()) {
    case AB_LINE_PATTERN:
        return TABLinePatternProxy().GetShiftDirection();
    case CURVE_PATTERN:
    case IDENTICAL_CURVE_PATTERN:
        return TCurvePatternProxy().GetDirection();
    case PIVOT_PATTERN:
        return TPivotPatternProxy().GetDirection();
    default:
        // Modes without a direction of their own count as travelling forwards, so their nudges are
        // never mirrored.
        return 1;
    }
}

bool TGuidelineController::NudgeBy(float step)
{
    const int mode = GetCurrentGuidanceMode();
    const float stored = GetNudgeOffset();
    const float total = VerdaControllerPtr ? VerdaControllerPtr->GetTotalNudge() : 0.0f;
    // Left and right are meant as seen from the vehicle, so a step changes sign when it travels
    // against the guideline. With 0.10 stored and a step of 0.05 to the right, the result is 0.15
    // along the line and 0.05 against it.
    const bool against = GetTravelDirection() == -1;
    const float applied = against ? total - step : total + step;
    const float offset = against ? stored - step : stored + step;
    // The limit applies to the unwrapped stored offset and is tested before anything in this
    // method changes, so a refused step leaves entry, total and setting as they were. An offset of
    // exactly MaximumNudge is still accepted.
    if (std::fabs(offset) > MaximumNudge)
        return false;
    if (IsKnownMode(mode))
        m_nudges[mode].nudgeOffset = offset;
    // The total goes on from its own value, not from the stored offset. With a width of 10, a
    // total of 5.0 and a step of 0.1, 5.1 wraps to -4.9 while the stored offset simply grows by
    // 0.1.
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateTotalNudge(WrapNudgeToSwath(applied));
    SaveNudgeOffset();
    emit NudgeChanged();
    return true;
}

bool TGuidelineController::NudgeRight()
{
    return NudgeBy(ConsoleParam(NudgeStepParam).toFloat());
}

bool TGuidelineController::NudgeLeft()
{
    return NudgeBy(-ConsoleParam(NudgeStepParam).toFloat());
}

bool TGuidelineController::NudgeToCurrentPosition()
{
    // The step is the cross-track error with its sign turned: an error of 0.3 gives -0.3. NudgeBy
    // mirrors it again if the vehicle travels against the line.
    const float step = -TGuidanceInfoProxy().GetCrossTrackError();
    const int mode = GetCurrentGuidanceMode();
    // The stored offset first takes over the total in force, so that NudgeBy checks and saves the
    // same sum that it applies. Otherwise an older, unwrapped offset would enter the result.
    if (IsKnownMode(mode))
        m_nudges[mode].nudgeOffset = VerdaControllerPtr ? VerdaControllerPtr->GetTotalNudge() : 0.0f;
    return NudgeBy(step);
}

void TGuidelineController::ResetTotalNudge()
{
    SetNudgeOffset(0.0f);
    emit NudgeChanged();
}

void TGuidelineController::OnNewGuideline()
{
    const int mode = GetCurrentGuidanceMode();
    if (!IsKnownMode(mode))
        return;
    const QString path = GetActiveGuidelinePath(EGuidanceMode(mode));
    const SGuidelineNudge entry = m_nudges[mode];
    const bool firstSinceStart = entry.guidelinePath.isEmpty();
    // The first guideline of a mode since the start keeps the restored offset, and loading the
    // same path again keeps the current one. Any other path starts from 0. With 0.20 stored for
    // one line, changing to a second line therefore drops it.
    const float offset = firstSinceStart || entry.guidelinePath == path ? entry.nudgeOffset : 0.0f;
    SetNudgeOffset(offset);
    // The operator is told only about an offset carried over from an earlier run. An offset of
    // exactly 0.01 or less in either direction is applied silently.
    if (std::fabs(offset) > NoticeableNudge && firstSinceStart) {
        m_nudgeAlarm->SetAlarmLongString(tr("Applying guideline nudge offset of %1")
                                             .arg(TUnits::GetValueString(offset, EUnitsType(1), 2,
                                                                         TUnits::NoThreshold, 1.0f)));
        if (TAlarmManager *alarms = AlarmManager()) {
            // Taking the alarm down first makes the following activation a new one, even if the
            // alarm was still up.
            alarms->DeactivateAlarm(m_nudgeAlarm);
            alarms->ActivateAlarm(m_nudgeAlarm);
        }
    }
    SaveNudgeOffset();
    // From here on the next guideline is compared with this path. If the path is empty, the mode
    // still counts as having had no guideline.
    m_nudges[mode].guidelinePath = path;
}

void TGuidelineController::OnGuidelineOperationStarted()
{
    m_operationInProgress = true;
}

void TGuidelineController::OnGuidelineOperationFinished()
{
    m_operationInProgress = false;
}

// The guidance mode.

void TGuidelineController::SetGuidanceMode(EGuidanceMode mode)
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetGuidanceMode(mode);
    // The mode is switched before this call because SetNudgeOffset works on whatever mode is
    // current. For modes 0 to 5 this method leaves the offset alone, and OnNewGuideline decides
    // later whether it still applies.
    if (mode > LastModeWithNudge)
        SetNudgeOffset(0.0f);
    emit GuidelineModeChanged(mode);
    emit NudgeChanged();
}

void TGuidelineController::OnFeaturesEnabledChanged()
{
    if (!m_features)
        return;
    const QList<int> modes = m_features->GetEnabledGuidanceModes();
    // A mode that remains enabled is kept, and an empty list changes nothing. Only a mode that has
    // dropped out of the list is replaced, by the first enabled one.
    if (!modes.isEmpty() && !modes.contains(GetCurrentGuidanceMode()))
        SetGuidanceMode(EGuidanceMode(modes.first()));
}

void TGuidelineController::SelectNextGuidanceMode()
{
    if (!m_features)
        return;
    const QList<int> modes = m_features->GetEnabledGuidanceModes();
    if (modes.isEmpty())
        return;
    const int index = modes.indexOf(GetCurrentGuidanceMode());
    // Steps through the enabled modes in list order and wraps round. With modes 0, 1 and 4
    // enabled, 1 leads to 4 and 4 back to 0. A current mode missing from the list gives index -1
    // and also leads to the first.
    SetGuidanceMode(EGuidanceMode(index >= 0 && index + 1 < modes.size() ? modes.at(index + 1) : modes.first()));
}

void TGuidelineController::SetGuidelineACMode(int mode)
{
    if (ConfigManager)
        ConfigManager->SetParam(GuidelineACModeParam, mode, true);
    emit GuidelineACModeChanged(mode);
}

// Points and recordings.

bool TGuidelineController::SetABPoint(double latitude, double longitude)
{
    // A failed repeatability check ends the call before a point is marked, logged or announced.
    if (VerdaControllerPtr && !VerdaControllerPtr->CheckRepeatability())
        return false;
    // VehiclePosition in either coordinate selects the vehicle. The conversion below then writes
    // the real coordinates into both parameters, so the marked point and the log entry show where
    // the vehicle was.
    const bool atVehicle = latitude == VehiclePosition || longitude == VehiclePosition;
    // Without a reference position the vehicle has no coordinates: no point is marked.
    const bool located =
        !atVehicle
        || TGPSInfoProxy().WorldPointToLatLon(TGlobalVehImplementState().GetVehicleReferencePoint(), latitude,
                                              longitude);
    bool taken = false;
    if (located) {
        taken = TABLinePatternProxy().SetNextPoint(latitude, longitude);
        if (taken && VerdaControllerPtr) {
            VerdaControllerPtr->StoreABLine();
            if (ConsoleSteering()) {
                if (atVehicle)
                    VerdaControllerPtr->ToggleGuidelineRecording();
                else
                    VerdaControllerPtr->StartGuidelineRecording(true);
            }
        }
        // Also sent with false after an accepted point, so listeners learn that an earlier refusal
        // no longer holds. It is not sent when the vehicle could not be located.
        emit ABLinePointBTooClose(!taken);
    }
    // The entry is written whether or not the point was accepted, as long as this kind of logging
    // is switched on.
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 1, 5))
        UserLogAccessorPtr->Log(16, 0, 1, 5,
                                QStringLiteral("Lat:%1 Lon:%2").arg(latitude, 0, 'f', 10).arg(longitude, 0, 'f', 10),
                                QStringLiteral("GuidanceABPoint changed"));
    if (taken)
        emit GuidelineModeChanged(AB_LINE_PATTERN);
    return taken;
}

// Handles one press of the mark button; what it does depends on the mode and on what the steering
// controller is doing. The closing signals go out even when the press changed nothing, so
// listeners can refresh in any case.
void TGuidelineController::MarkGuidelinePoint()
{
    const int mode = GetCurrentGuidanceMode();
    TSteeringAPI *steering = ConsoleSteering();
    switch (mode) {
    case AB_LINE_PATTERN:
        SetABPoint(VehiclePosition, VehiclePosition);
        break;
    case CURVE_PATTERN: {
        const int acMode = ConsoleParam(GuidelineACModeParam).toInt();
        if ((acMode == 1 || acMode == 2) && steering && VerdaControllerPtr) {
            // One press finishes the running curve and starts the next.
            VerdaControllerPtr->ToggleGuidelineRecording();
            // If nothing was being recorded, the first toggle has already started a curve and this
            // test keeps the second from ending it at once. Only a press that ended a curve
            // toggles twice.
            if (!steering->IsRecording())
                VerdaControllerPtr->ToggleGuidelineRecording();
        }
        break;
    }
    case IDENTICAL_CURVE_PATTERN:
        if (steering)
            AddIdenticalCurvePoint();
        break;
    case PIVOT_PATTERN:
        // The first press starts the pivot and the second completes it. Once a path exists further
        // presses do nothing, so the pivot must be cleared before another can be recorded.
        if (steering && VerdaControllerPtr && !steering->HasPath()) {
            if (steering->IsRecording())
                VerdaControllerPtr->CompleteRecordedPattern();
            else
                VerdaControllerPtr->GuidanceRecordPivot();
        }
        break;
    case OPTIMAL_LINES_PATTERN:
    case PROJECT_LINES_PATTERN:
        if (steering && VerdaControllerPtr)
            VerdaControllerPtr->ToggleGuidelineRecording();
        break;
    default:
        break;
    }
    emit GuidelineModeChanged(EGuidanceMode(mode));
    SaveNudgeOffset();
    emit NudgeChanged();
}

void TGuidelineController::AddIdenticalCurvePoint()
{
    TSteeringAPI *steering = ConsoleSteering();
    if (!steering || !VerdaControllerPtr)
        return;
    // The first press only starts the recording; points are added from the next press on.
    if (!steering->IsRecording()) {
        VerdaControllerPtr->ToggleGuidelineRecording();
        return;
    }
    // A full path takes no further point, but the press still goes on to the test below and can
    // end the recording.
    if (steering->GetRecordingPointCount() < steering->GetMaxPathPoints()) {
        const TWorldPoint point = TGlobalVehImplementState().GetVehicleReferencePoint();
        steering->AddRecordingPoint(point.x, point.y, TGPSInfoProxy().GetGPSDataEx().Heading);
    }
    // The count is read again so that the point just added is included. With too few points the
    // recording keeps running and the operator can add more; with enough, the same press finishes
    // it.
    if (steering->GetRecordingPointCount() < MinimumIdenticalCurvePoints)
        emit GuidanceCurveNotEnoughPoints();
    else
        VerdaControllerPtr->ToggleGuidelineRecording();
}

void TGuidelineController::ClearGuideline()
{
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->ClearPath();
    if (VerdaControllerPtr)
        VerdaControllerPtr->ResetABLine();
    emit GuidelineModeChanged(AB_LINE_PATTERN);
}

// Narrower than ClearGuideline: the A-B line is reset only when it is the current mode, through
// its proxy and not the central controller, and no mode change is announced.
void TGuidelineController::ResetGuidelineRecording()
{
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->ClearPath();
    if (GetCurrentGuidanceMode() == AB_LINE_PATTERN)
        TABLinePatternProxy().Reset(false);
}

bool TGuidelineController::IsCurveRecordingPaused() const
{
    const TSteeringAPI *steering = ConsoleSteering();
    // Pausing exists only for identical curves. In other modes the answer is false whatever the
    // steering controller reports, and SetCurveRecordingPaused ignores the request.
    return GetCurrentGuidanceMode() == IDENTICAL_CURVE_PATTERN && steering && steering->IsRecordingPaused();
}

void TGuidelineController::SetCurveRecordingPaused(bool paused)
{
    TSteeringAPI *steering = ConsoleSteering();
    if (GetCurrentGuidanceMode() == IDENTICAL_CURVE_PATTERN && steering)
        steering->SetRecordingPaused(paused);
}

// Guidelines by name.

void TGuidelineController::CreateNewGuideline(const QString &name)
{
    // The nudge is cleared before the guideline is created, so that the new line starts without an
    // offset made for the previous one.
    ResetTotalNudge();
    const int mode = GetCurrentGuidanceMode();
    if (VerdaControllerPtr) {
        switch (mode) {
        case AB_LINE_PATTERN:
            VerdaControllerPtr->NewABLine(name);
            break;
        case CURVE_PATTERN:
        case IDENTICAL_CURVE_PATTERN:
            VerdaControllerPtr->NewCurve(name);
            break;
        case PIVOT_PATTERN:
            VerdaControllerPtr->NewPivot(name);
            break;
        case OPTIMAL_LINES_PATTERN:
        case PROJECT_LINES_PATTERN:
            VerdaControllerPtr->NewGuidanceShapefile(name);
            break;
        default:
            break;
        }
    }
    emit GuidelineModeChanged(EGuidanceMode(mode));
}

void TGuidelineController::LoadGuideline(const QString &name)
{
    // Removes the steering path's offset before another guideline is loaded. The stored nudge is
    // not cleared here, unlike in CreateNewGuideline, because OnNewGuideline decides by path
    // whether it carries over.
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->SetPathOffset(0.0, 0);
    const int mode = GetCurrentGuidanceMode();
    if (VerdaControllerPtr) {
        switch (mode) {
        case AB_LINE_PATTERN:
            VerdaControllerPtr->LoadABLine(name);
            break;
        case CURVE_PATTERN:
        case IDENTICAL_CURVE_PATTERN:
            VerdaControllerPtr->LoadCurve(name);
            break;
        case PIVOT_PATTERN:
            VerdaControllerPtr->LoadPivot(name);
            break;
        case OPTIMAL_LINES_PATTERN:
        case PROJECT_LINES_PATTERN:
            VerdaControllerPtr->LoadGuidanceShapefile(name);
            break;
        default:
            break;
        }
    }
    emit GuidelineModeChanged(EGuidanceMode(mode));
}

QString TGuidelineController::GetActiveGuidelineName() const
{
    const TSystemSettingsProxy settings;
    switch (GetCurrentGuidanceMode()) {
    case AB_LINE_PATTERN:
        return settings.GetActiveABLine();
    case CURVE_PATTERN:
    case IDENTICAL_CURVE_PATTERN:
        return settings.GetActiveCurve();
    case PIVOT_PATTERN:
        return settings.GetActivePivot();
    case OPTIMAL_LINES_PATTERN:
        return settings.GetActiveOptimalLinesShapeFile();
    case PROJECT_LINES_PATTERN:
        return settings.GetActiveProjectLinesShapeFile();
    default:
        return QStringLiteral("");
    }
}

// Takes the mode as an argument, and OnNewGuideline uses the result to recognise a guideline. Both
// curve modes give the same path, yet each keeps its own nudge entry.
QString TGuidelineController::GetActiveGuidelinePath(EGuidanceMode mode) const
{
    const TSystemSettingsProxy settings;
    switch (mode) {
    case AB_LINE_PATTERN:
        return settings.GetActiveABLinePath();
    case CURVE_PATTERN:
    case IDENTICAL_CURVE_PATTERN:
        return settings.GetActiveCurvePath();
    case PIVOT_PATTERN:
        return settings.GetActivePivotPath();
    case OPTIMAL_LINES_PATTERN:
        return settings.GetActiveOptimalLinesShapeFilePath();
    case PROJECT_LINES_PATTERN:
        return settings.GetActiveProjectLinesShapeFilePath();
    default:
        return QString();
    }
}

QString TGuidelineController::MakeDefaultGuidelineName() const
{
    const TSystemSettingsProxy settings;
    QString folder;
    QString base;
    switch (GetCurrentGuidanceMode()) {
    case AB_LINE_PATTERN:
        folder = TSystemSettings::ABLinesFolder;
        base = settings.GetDefaultABLineName();
        break;
    case CURVE_PATTERN:
    case IDENTICAL_CURVE_PATTERN:
    // Guide lock takes its default name and folder from the curves, although
    // GetActiveGuidelineName returns an empty name for it.
    case GUIDELOCK_PATTERN:
        folder = TSystemSettings::CurvesFolder;
        base = settings.GetDefaultCurveName();
        break;
    case PIVOT_PATTERN:
        folder = TSystemSettings::PivotsFolder;
        base = settings.GetDefaultPivotName();
        break;
    case OPTIMAL_LINES_PATTERN:
        folder = TSystemSettings::OptimalLinesFolder;
        base = settings.GetDefaultOptimalLinesShapeFileName();
        break;
    case PROJECT_LINES_PATTERN:
        folder = TSystemSettings::ProjectLinesFolder;
        base = settings.GetDefaultProjectLinesShapeFileName();
        break;
    default:
        return QString();
    }
    // The parts are joined without adding separators, so the drive path and the field path must
    // bring their own.
    return TVerdaController::MakeUniqueFileName(TSystemSettings::GetInternalDrivePath() + settings.GetCFFPath() + folder,
                                                base);
}

// The state of the active guideline.

int TGuidelineController::GetGuidelineState() const
{
    // The states for the recorded patterns are 0 for nothing, 1 while recording and 2 with a path.
    // Without a steering controller they read 0, except for the pivot, which falls back on its
    // proxy.
    const TSteeringAPI *steering = ConsoleSteering();
    switch (GetCurrentGuidanceMode()) {
    case AB_LINE_PATTERN:
        return TABLinePatternProxy().GetState();
    case CURVE_PATTERN:
        // Curves depend on the AC mode instead of on a recorded path: mode 0 reports 2 at all
        // times, while modes 1 and 2 switch between 1 and 0 with the recording.
        switch (ConsoleParam(GuidelineACModeParam).toInt()) {
        case 0:
            return 2;
        case 1:
        case 2:
            return steering && steering->IsRecording() ? 1 : 0;
        default:
            return 0;
        }
    case PIVOT_PATTERN:
        return steering ? SteeringRecordingState(*steering) : TPivotPatternProxy().GetState();
    case IDENTICAL_CURVE_PATTERN:
    case OPTIMAL_LINES_PATTERN:
    case PROJECT_LINES_PATTERN:
    case GUIDELOCK_PATTERN:
        return steering ? SteeringRecordingState(*steering) : 0;
    default:
        return 0;
    }
}

bool TGuidelineController::IsGuidelineInProgress() const
{
    switch (GetCurrentGuidanceMode()) {
    case AB_LINE_PATTERN:
    case IDENTICAL_CURVE_PATTERN:
    case PIVOT_PATTERN:
    case OPTIMAL_LINES_PATTERN:
        return GetGuidelineState() == 1;
    case CURVE_PATTERN: {
        const int state = GetGuidelineState();
        // State 2 counts as well, so a curve with AC mode 0 is in progress all the time. For the
        // patterns above, 2 means finished and does not count.
        return state == 1 || state == 2;
    }
    case GUIDELOCK_PATTERN:
        return VerdaControllerPtr && VerdaControllerPtr->IsMasterSwitchOn();
    default:
        return false;
    }
}

// The free functions of the guideline unit.

int GetCurrentGuidanceMode()
{
    // Read afresh on each call, so the mode can change between two calls; methods that need one
    // consistent mode keep it in a local variable. The number is not checked here, which is why
    // users of m_nudges test it with IsKnownMode.
    return ConsoleParam(GuidanceModeParam).toInt();
}

bool IsImplementMasterSwitchOn()
{
    // Each link of the chain may be absent, and the switch then counts as off.
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    const TBaseECUDeviceLogic *device = features ? features->GetDeviceLogic() : nullptr;
    return device && device->IsMasterSwitchOn();
}

int GetSeederState()
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    const TBaseECUSeederDeviceLogic *seeder = features ? features->GetSeederDeviceLogic() : nullptr;
    // Starts at 0, which is therefore also the answer when there is no seeder; callers cannot tell
    // the two apart by the result.
    int state = 0;
    if (seeder)
        seeder->QuerySeederState(&state);
    return state;
}
