#include "TVerdaController.h"

#include "ControlledTrafficShared.h"
#include "ControllersNumbers.h"

#include "GpsNumbers.h"
#include "TVerdaControllerShared.h"

#include "CorrectionSourceNames.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TCurvePatternProxy.h"
#include "TDmsPosition.h"
#include "TFeatureManager.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "TPivotPatternProxy.h"
#include "TSteeringAPI.h"
#include "TSystemSettingsProxy.h"

#include <vector>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID OptimalLinesKindParam = EParamID(12733);


// Optimal lines recorded as curves; any other setting records straight lines.
constexpr int OptimalCurves = 0;

// The base-station corrections whose recorded base position must be the current one.
constexpr int FirstBaseStationSetting = 14;
constexpr int LastBaseStationSetting = 15;

// Seconds are compared to this many characters: receivers differ in the digits after.
constexpr int SecondsCompared = 7;

// The GGA fix quality a correction setting gives; AnyFixQuality for the settings whose
// quality varies, NoFixQuality above the known settings.
constexpr int AnyFixQuality = -1;
constexpr int NoFixQuality = -2;

int ExpectedFixQuality(int setting)
{
    switch (setting) {
    case 0:
        return 1;
    case 1:
    case 2:
        return AnyFixQuality;
    default:
        return setting >= 3 && setting <= 22 ? CorrectedFixQuality(setting) : NoFixQuality;
    }
}

int CorrectionSetting()
{
    return ConsoleParam(CorrectionSourceParam).toInt();
}

float GuidanceSwathWidth()
{
    return float(ConsoleParam(EParamID(SwathWidthParam + ConsoleParam(GuidanceBoomParam).toInt())).toDouble());
}

bool SameAngle(const TDmsAngle &a, const TDmsAngle &b)
{
    return a.Hemisphere() == b.Hemisphere() && a.Degrees() == b.Degrees() && a.Minutes() == b.Minutes()
        && a.Seconds().left(SecondsCompared) == b.Seconds().left(SecondsCompared);
}

bool HasActiveCurve()
{
    return !TSystemSettingsProxy().GetActiveCurvePath().isEmpty();
}

} // namespace

bool TVerdaController::IsRepeatabilityReady() const
{
    return !m_gpsAPI || m_gpsAPI->IsRepeatabilityReady();
}

bool TVerdaController::IsCorrectionRepeatable(int setting) const
{
    return !m_gpsAPI || m_gpsAPI->IsCorrectionRepeatable(setting);
}

bool TVerdaController::GetReceiverBasePosition(QByteArray &text) const
{
    return m_gpsAPI && m_gpsAPI->RequestBasePosition(text) != 0;
}

bool TVerdaController::CheckRepeatability()
{
    if (!IsCorrectionRepeatable(CorrectionSetting())) {
        emit RepeatabilityWarning(CorrectionNotRepeatableWarning);
        return false;
    }
    if (!IsFixQualityExpected()) {
        emit RepeatabilityWarning(FixQualityWarning);
        return false;
    }
    if (!IsRepeatabilityReady()) {
        emit RepeatabilityWarning(RepeatabilityNotReadyWarning);
        return false;
    }
    return true;
}

bool TVerdaController::CheckRecordingRepeatability()
{
    return CheckRepeatability();
}

bool TVerdaController::IsFixQualityExpected() const
{
    const int expected = ExpectedFixQuality(CorrectionSetting());
    if (expected == AnyFixQuality)
        return true;
    return expected != NoFixQuality && TGPSInfoProxy().GetFixQuality() == expected;
}

bool TVerdaController::IsCorrectionSourceConsistent(int source) const
{
    switch (ControlledTraffic::GuidanceMode()) {
    case ABLineGuidanceMode: {
        const TABLinePatternProxy line;
        return line.GetState() == 0 || source == line.GetCorrectionSource();
    }
    case AdaptiveCurveMode:
    case IdenticalCurveMode:
        return source == TCurvePatternProxy().GetCorrectionSource();
    case PivotMode: {
        const TPivotPatternProxy pivot;
        return pivot.GetState() == 0 || source == pivot.GetCorrectionSource();
    }
    case ControlledTraffic::OptimalLinesMode:
    case ControlledTraffic::ProjectLinesMode:
        return source == CorrectionSetting();
    default:
        return true;
    }
}

bool TVerdaController::IsPatternCorrectionCurrent() const
{
    const int setting = CorrectionSetting();
    int recorded = setting;
    switch (ControlledTraffic::GuidanceMode()) {
    case ABLineGuidanceMode: {
        const TABLinePatternProxy line;
        if (line.GetState() != 0)
            recorded = line.GetCorrectionSource();
        break;
    }
    case AdaptiveCurveMode:
    case IdenticalCurveMode:
        if (m_steeringAPI && m_steeringAPI->HasPath())
            recorded = TCurvePatternProxy().GetCorrectionSource();
        break;
    case PivotMode: {
        const TPivotPatternProxy pivot;
        if (pivot.GetState() != 0)
            recorded = pivot.GetCorrectionSource();
        break;
    }
    default:
        break;
    }
    return recorded == setting;
}

void TVerdaController::OnNewCorrectionSourceSelected(int selectedSource)
{
    if (!IsCorrectionSourceConsistent(selectedSource))
        emit RepeatabilityWarning(CorrectionSourceChangedWarning);
}

void TVerdaController::OnNewPatternRestored(int guidanceMode)
{
    if (m_alarmManager)
        m_alarmManager->DeactivateAlarm(m_baseStationMismatchAlarm);
    if (guidanceMode != ControlledTraffic::GuidanceMode())
        return;
    if (!IsPatternCorrectionCurrent())
        emit RepeatabilityWarning(PatternCorrectionWarning);
    if (!CheckBaseStationPosition() && m_alarmManager)
        m_alarmManager->ActivateAlarm(m_baseStationMismatchAlarm);
}

bool TVerdaController::CheckBaseStationPosition()
{
    m_basePositionUnknown = false;
    const int setting = CorrectionSetting();
    if (setting != FirstBaseStationSetting && setting != LastBaseStationSetting)
        return true;
    QByteArray current;
    const bool answered = GetReceiverBasePosition(current);
    QByteArray recorded;
    bool hasRecorded = true;
    const int mode = ControlledTraffic::GuidanceMode();
    switch (mode) {
    case ABLineGuidanceMode: {
        const TABLinePatternProxy line;
        if (line.GetState() == 0)
            return true;
        hasRecorded = line.GetBasePosition(recorded);
        break;
    }
    case PivotMode: {
        const TPivotPatternProxy pivot;
        if (pivot.GetState() == 0)
            return true;
        hasRecorded = pivot.GetBasePosition(recorded);
        break;
    }
    case AdaptiveCurveMode:
    case IdenticalCurveMode:
        hasRecorded = TCurvePatternProxy().GetBasePosition(recorded);
        break;
    case ControlledTraffic::OptimalLinesMode:
    case ControlledTraffic::ProjectLinesMode:
        recorded = current;
        break;
    case GuidelockMode:
        break;
    default:
        return true;
    }
    if (!answered) {
        m_basePositionUnknown = true;
        return true;
    }
    if (!hasRecorded)
        return false;
    return CompareBasePositions(current, recorded);
}

bool TVerdaController::CompareBasePositions(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    const TDmsPosition first(a);
    const TDmsPosition second(b);
    return first.IsValid() && second.IsValid() && SameAngle(first.Latitude(), second.Latitude())
        && SameAngle(first.Longitude(), second.Longitude()) && first.Height() == second.Height();
}

void TVerdaController::OnShowRepeatabilityWarning(int ID)
{
    emit RepeatabilityWarning(ID);
}

// From the AB line the recording starts at its point A once both points are set.
void TVerdaController::StartGuidelineRecording(bool fromLine)
{
    if (!m_steeringAPI || !CheckRecordingRepeatability() || m_steeringAPI->IsRecording())
        return;
    const int mode = ControlledTraffic::GuidanceMode();
    if (mode == ControlledTraffic::OptimalLinesMode || mode == ControlledTraffic::ProjectLinesMode)
        m_steeringAPI->ClearPath();
    TWorldPoint start = TGlobalVehImplementState().GetVehicleReferencePoint();
    if (fromLine) {
        const TABLinePatternProxy line;
        const int state = line.GetState();
        if (state == TABLinePattern::StateDefined)
            start = line.GetBaseSegment().Start();
        else if (state == TABLinePattern::StateARecorded)
            start = line.GetBaseSegment().End();
    }
    m_steeringAPI->StartRecording();
    SetMaxRecordablePointsExceeded(false);
    if (m_steeringAPI->GetRecordingPointCount() < m_steeringAPI->GetMaxPathPoints())
        m_steeringAPI->AddRecordingPoint(start.x, start.y, TGPSInfoProxy().GetHeading());
    else
        SetMaxRecordablePointsExceeded(true);
}

void TVerdaController::GuidanceRecordPivot()
{
    if (!CheckRepeatability())
        return;
    LogFiltered(LifeCycleLogMask, 0, 1, 5, QString(), QStringLiteral("GuidanceRecordPivot"));
    StartGuidelineRecording(false);
}

void TVerdaController::SetMaxRecordablePointsExceeded(bool exceeded)
{
    if (m_maxRecordablePointsExceeded.exchange(exceeded) == exceeded || !exceeded)
        return;
    // Without a guideline controller the recording itself is the guideline.
    if (GuidelineControllerPtr && !GuidelineControllerPtr->IsGuidelineInProgress())
        return;
    emit MaxRecordablePointsExceeded();
    if (m_alarmManager && m_maxGuidelineLengthAlarm)
        m_alarmManager->ActivateAlarm(m_maxGuidelineLengthAlarm);
}

void TVerdaController::CompleteRecordedPattern()
{
    if (!m_steeringAPI)
        return;
    if (m_steeringAPI->GetRecordingPointCount() < m_steeringAPI->GetMaxPathPoints()) {
        const TWorldPoint end = TGlobalVehImplementState().GetVehicleReferencePoint();
        m_steeringAPI->AddRecordingPoint(end.x, end.y, TGPSInfoProxy().GetHeading());
    }
    m_steeringAPI->FinishRecording();

    const bool recorded = m_steeringAPI->HasPath();
    TSegment segment;
    std::vector<TWorldPoint> points;
    switch (ControlledTraffic::GuidanceMode()) {
    case ABLineGuidanceMode:
        ResetABLine();
        if (recorded && m_steeringAPI->GetGuidanceLine(0, segment)) {
            m_steeringAPI->SetStraightLine(segment);
            TABLinePatternProxy().SetBaseSegment(segment, GuidanceSwathWidth());
            StoreABLine();
        }
        break;
    case AdaptiveCurveMode:
    case IdenticalCurveMode:
        ResetCurve();
        if (recorded && m_steeringAPI->GetPathPoints(points)) {
            if (ControlledTraffic::GuidanceMode() == IdenticalCurveMode)
                m_steeringAPI->SetCurvePoints(points);
            TCurvePatternProxy().AddPoints(points);
            StoreCurve(false);
        }
        break;
    case PivotMode: {
        TWorldPoint centre;
        double radius = 0.0;
        if (recorded && m_steeringAPI->GetGuidanceCircle(0, centre, radius)) {
            m_steeringAPI->SetPivot(centre, radius);
            TPivotPatternProxy().SetPattern(centre, float(radius), GuidanceSwathWidth());
            emit PivotPatternAutoCompleted(EGuidanceMode(PivotMode));
            StorePivot();
        } else {
            ResetPivot();
        }
        break;
    }
    case ControlledTraffic::OptimalLinesMode:
        if (!m_controlledTrafficManager || !recorded)
            break;
        if (ConsoleParam(OptimalLinesKindParam).toInt() == OptimalCurves) {
            if (m_steeringAPI->GetPathPoints(points)) {
                m_controlledTrafficManager->AppendLineToActiveSet(points);
                RestoreGuidanceShapefile(ShapefileAskStatus);
            }
        } else if (m_steeringAPI->GetGuidanceLine(0, segment)) {
            m_controlledTrafficManager->AppendSegment(segment);
            RestoreGuidanceShapefile(ShapefileAskStatus);
        }
        break;
    default:
        break;
    }
}

void TVerdaController::UpdateAdaptiveCurve()
{
    if (!m_steeringAPI || ControlledTraffic::GuidanceMode() != AdaptiveCurveMode
        || ConsoleParam(AdaptiveCurveModeParam).toInt() != TurnFollowingAdaptiveMode || !m_steeringAPI->IsRecording())
        return;
    CompleteRecordedPattern();
    StartGuidelineRecording(false);
}

void TVerdaController::OnNewGuideline()
{
    emit NewGuideline();
}

void TVerdaController::OnABLineRestored()
{
    emit ABLineRestored();
}

void TVerdaController::EmitNewGuidanceSelectionPoint(const TWorldPoint &point, const TWorldPoint &heading)
{
    emit NewGuidanceSelectionPoint(point, heading);
}

void TVerdaController::EmitProjectLineTooFar()
{
    emit ProjectLineTooFar();
}

void TVerdaController::EmitUnLoadVRCChannel(int channel)
{
    emit UnLoadVRCChannel(channel);
}

void TVerdaController::EmitUnLoadAllVRCChannels()
{
    emit UnLoadAllVRCChannels();
}

void TVerdaController::SetRequiredLightbarLEDs(unsigned int mask)
{
    emit RequiredLightbarLEDs(mask);
}

void TVerdaController::SetLightbarEnabled(bool enabled)
{
    if (m_features)
        m_features->SetEnabled(LightbarFeature, enabled);
    emit LightbarEnabled(enabled);
}

// --- Recording that follows the implement ---------------------------------------

void TVerdaController::SetGuidelineRecording(bool start, bool automatic)
{
    if (automatic && ConsoleParam(AdaptiveCurveModeParam).toInt() != 0)
        return;
    if (start) {
        StartGuidelineRecording(false);
        return;
    }
    if (!m_steeringAPI || !m_steeringAPI->IsRecording())
        return;
    if (m_steeringLinked && m_steeringAPI->IsEngaged())
        m_steeringAPI->Disengage();
    CompleteRecordedPattern();
}

void TVerdaController::ToggleGuidelineRecording()
{
    if (m_steeringAPI)
        SetGuidelineRecording(!m_steeringAPI->IsRecording(), false);
}

void TVerdaController::FollowMasterSwitchForRecording()
{
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    if (!device)
        return;
    const bool master = device->IsMasterSwitchOn();
    if (master != m_lastMasterSwitchState && !HasAllBoomInterfaces() && ControlledTraffic::GuidanceMode() == AdaptiveCurveMode
        && HasActiveCurve())
        SetGuidelineRecording(master, true);
    m_lastMasterSwitchState = master;
}

void TVerdaController::OnImplementWorkingChanged(bool working)
{
    m_implementWorking = working;
    if (ControlledTraffic::GuidanceMode() == AdaptiveCurveMode && HasActiveCurve())
        SetGuidelineRecording(working, true);
    if (!working)
        emit AllBoomsNowOff();
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->OnMasterSwitchChanged(working);
}

void TVerdaController::SetControlledTrafficEnabled(bool on)
{
    const bool wasEnabled = m_features && m_features->IsEnabled(ControlledTrafficFeature);
    if (m_features)
        m_features->SetEnabled(ControlledTrafficFeature, on);
    const bool enabled = m_features && m_features->IsEnabled(ControlledTrafficFeature);
    const int mode = ControlledTraffic::GuidanceMode();
    const bool lineMode = mode == ControlledTraffic::OptimalLinesMode || mode == ControlledTraffic::ProjectLinesMode;
    if (enabled) {
        if (wasEnabled && (!m_controlledTrafficManager || m_controlledTrafficManager->isRunning())) {
            emit ResetCurveLayerMarkers();
            return;
        }
        if (m_controlledTrafficManager)
            m_controlledTrafficManager->start(QThread::NormalPriority);
        if (!lineMode)
            SetGuidanceMode(ControlledTraffic::OptimalLinesMode);
        emit ControlledTrafficEnabled(true);
    } else {
        if (m_controlledTrafficManager && m_controlledTrafficManager->isRunning()) {
            m_controlledTrafficManager->Stop();
            if (m_controlledTrafficManager->isRunning())
                m_controlledTrafficManager->wait();
        }
        if (!lineMode) {
            emit ControlledTrafficEnabled(false);
            emit ResetCurveLayerMarkers();
            return;
        }
        if (m_steeringAPI)
            m_steeringAPI->SetPatternCurve(true, false, false);
        StoreCurve(true);
        SetGuidanceMode(ABLineGuidanceMode);
        TSystemSettingsProxy().SetActiveCurve(QString());
        emit ControlledTrafficEnabled(false);
    }
    emit ResetCurveLayerMarkers();
}
