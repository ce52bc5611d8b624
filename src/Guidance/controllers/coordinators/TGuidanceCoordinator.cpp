#include "TGuidanceCoordinator.h"

#include "ConsoleAccess.h"
#include "ConsoleObjects.h"
#include "ControlledTrafficShared.h"
#include "ControllersNumbers.h"

#include "EGuidanceMode.h"
#include "FeatureQueries.h"
#include "TABLinePatternProxy.h"
#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TCurvePatternProxy.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TGuidelock.h"
#include "TPivotPatternProxy.h"
#include "TSteeringAPI.h"
#include "TSteeringSettingsProxy.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <algorithm>
#include <cmath>
#include <vector>

const QString TGuidanceCoordinator::QueueName = QStringLiteral("GuidanceCoordinator");

namespace {

constexpr int ReportedNoSwath = 999;

constexpr EParamID VehicleLookAheadParam = EParamID(12918);
constexpr EParamID LightbarDriveTowardsParam = EParamID(12735);
constexpr EParamID MasterLocksProjectLineParam = EParamID(12627);

constexpr int OptimalABLines = 1;

// The fifth of the steering link's engage conditions: the vehicle is near the line.
constexpr int OnLineCondition = 4;

// 19 LEDs, bit 9 in the middle; beyond nine LED widths only the outermost one.
constexpr int CentreLED = 9;
constexpr int OuterLEDs = 9;
constexpr unsigned int LeftmostLED = 0x1;
constexpr unsigned int RightmostLED = 0x40000;

// The console guides with a steering system of its own.
bool HasSteeringSystem()
{
    return VerdaControllerPtr->m_steeringLinked && ConsoleSteering();
}

void DisengageAndClearPath(TSteeringAPI *steering)
{
    if (!steering)
        return;
    steering->Disengage();
    steering->ClearPath();
}

// A light bar set to no width (a fresh console has none) lights the centre for an error
// within this many metres and one LED more for each such step, instead of dividing by
// nothing and lighting an end LED for any error at all.
constexpr float DefaultLEDWidth = 0.1f;

// LED widths of the error, towards zero.
int LEDOffset(float crossTrackError, float ledWidth)
{
    if (!(ledWidth > 0.0f) || !std::isfinite(ledWidth))
        ledWidth = DefaultLEDWidth;
    const float widths = crossTrackError / ledWidth;
    if (std::isnan(widths))
        return 0;
    return int(std::max(-float(OuterLEDs + 1), std::min(float(OuterLEDs + 1), widths)));
}

unsigned int LEDMask(int offset)
{
    if (offset < -OuterLEDs)
        return LeftmostLED;
    if (offset > OuterLEDs)
        return RightmostLED;
    const int low = std::min(CentreLED, CentreLED + offset);
    const int high = std::max(CentreLED, CentreLED + offset);
    return ((2u << high) - 1u) & ~((1u << low) - 1u);
}

} // namespace

TGuidanceCoordinator::TGuidanceCoordinator() = default;

QString TGuidanceCoordinator::GetQueueName() const
{
    return QueueName;
}

void TGuidanceCoordinator::HandlePosition(const TGPSUTMPosition &)
{
    ComputeGuidance();
    UpdateEngageState();
    UpdateMasterSwitchLock();
    UpdateUTurn();
}

void TGuidanceCoordinator::HandleSettingsChanged()
{
    const float width = TGlobalVehImplementState().GetWorkingWidth();
    TABLinePatternProxy().SetSwathWidth(width);
    TPivotPatternProxy().SetSwathWidth(width);
    const TCurvePatternProxy curve;
    curve.SetSwathWidth(width);
    const bool masterOn = VerdaControllerPtr->IsMasterSwitchOn();
    curve.SetRecording(masterOn);
    if (TControlledTrafficManager *lines = VerdaControllerPtr->m_controlledTrafficManager)
        lines->SetLineCurveSwathWidth(width);
    if (TGuidelock *guidelock = ConsoleGuidelock()) {
        guidelock->SetSwathWidth(width);
        // Switched off, the guide-lock closes its piece.
        guidelock->SetRecording(masterOn);
    }
}

void TGuidanceCoordinator::ComputeGuidance()
{
    const TGlobalVehImplementState vehicle;
    const TGPSInfoProxy gps;
    SEpoch epoch;
    epoch.mode = ConsoleParam(GuidanceModeParam).toInt();
    epoch.heading = gps.GetHeadingVector();
    epoch.reference =
        epoch.mode == GUIDELOCK_PATTERN ? vehicle.GetSteerPoint() : vehicle.GetVehicleReferencePoint();
    epoch.implement = vehicle.GetImplementPoint();
    epoch.headingRadians = gps.GetHeading();
    epoch.swath = ReportedNoSwath;
    epoch.crossTrackError = 0.0f;
    const float lookAhead = float(ConsoleParam(LookAheadParam).toDouble() + ConsoleParam(VehicleLookAheadParam).toDouble());
    TGuidanceInfoProxy guidance;
    guidance.SetGuidancePoint(vehicle.GetAxlePoint() + epoch.heading * lookAhead);

    // Recording switched off for low memory leaves every pattern as it is.
    const TSystemSettingsProxy settings;
    if (!settings.IsLowFlashRecordingOff() && !settings.IsLowRAMRecordingOff()) {
        switch (epoch.mode) {
        case AB_LINE_PATTERN:
            GuideABLine(epoch);
            break;
        case PIVOT_PATTERN:
            GuidePivot(epoch);
            break;
        case OPTIMAL_LINES_PATTERN:
            if (ConsoleParam(ControlledTraffic::OptimalLinesModeParam).toInt() == OptimalABLines)
                GuideABLine(epoch);
            else
                GuideCurve(epoch);
            break;
        case CURVE_PATTERN:
        case IDENTICAL_CURVE_PATTERN:
        case PROJECT_LINES_PATTERN:
        case GUIDELOCK_PATTERN:
            GuideCurve(epoch);
            break;
        default:
            break;
        }
    }

    if (!guidance.IsSteeringEngaged()) {
        epoch.swath = ReportedNoSwath;
        epoch.crossTrackError = 0.0f;
        TSteeringAPI *steering = ConsoleSteering();
        if (HasSteeringSystem() && steering->IsEngaged())
            steering->Disengage();
    }
    UpdateSmoothingRadius(epoch);
    guidance.SetSwathNumber(epoch.swath);
    guidance.SetCrossTrackError(epoch.crossTrackError);
    UpdateLightbar(epoch.crossTrackError);
    if (VerdaControllerPtr->IsGuidanceSelectionAuto())
        emit VerdaControllerPtr->NewGuidanceSelectionPoint(epoch.reference, epoch.heading);
}

bool TGuidanceCoordinator::QueryGuidance(SEpoch &epoch, int &line, int &direction) const
{
    const TSteeringAPI *steering = ConsoleSteering();
    if (!steering || !steering->HasPath())
        return false;
    // What the engine leaves unanswered reads as swath 0, no error, forward.
    line = 0;
    double crossTrackError = 0.0;
    direction = 1;
    steering->GetGuidanceError(epoch.reference.x, epoch.reference.y, epoch.headingRadians, &line, &crossTrackError,
                               &direction);
    epoch.crossTrackError = float(crossTrackError);
    return true;
}

bool TGuidanceCoordinator::IsSteeringPathUsable(bool patternAccepted) const
{
    TGuidanceInfoProxy().SetSteeringPatternFlag(patternAccepted);
    return HasSteeringSystem() && TGuidanceInfoProxy().IsSteeringEngaged();
}

void TGuidanceCoordinator::GuideABLine(SEpoch &epoch)
{
    const TABLinePatternProxy line;
    int swath = 0;
    int direction = 1;
    bool accepted = false;
    if (QueryGuidance(epoch, swath, direction)) {
        epoch.swath = swath;
        line.SetCurrentSwathIndex(swath);
        line.SetShiftStep(epoch.crossTrackError);
        line.SetShiftDirection(direction);
        accepted = ConsoleSteering()->IsGuidancePathAvailable(swath);
    }
    if (IsSteeringPathUsable(accepted))
        ConsoleSteering()->SetABGuidance(line.GetSwathSegment(epoch.swath));
}

void TGuidanceCoordinator::GuidePivot(SEpoch &epoch)
{
    const TPivotPatternProxy pivot;
    TSteeringAPI *steering = ConsoleSteering();
    int swath = 0;
    int direction = 1;
    bool accepted = false;
    if (QueryGuidance(epoch, swath, direction)) {
        epoch.swath = swath;
        TWorldPoint centre;
        double radius = 0.0;
        steering->GetGuidanceCircle(swath, centre, radius);
        pivot.SetCurrentPassFromRadius(float(radius));
        pivot.SetOffset(epoch.crossTrackError);
        // The pivot counts its direction of travel the other way round.
        pivot.SetDirection(-direction);
        accepted = steering->IsGuidancePathAvailable(swath);
    }
    const bool usable = IsSteeringPathUsable(accepted);
    if (steering && steering->IsRecording()) {
        double progress = 0.0;
        bool complete = false;
        steering->GetRecordingDistance(&progress, &complete);
        TGuidanceInfoProxy().SetSteeringDistanceValue(progress);
        if (complete)
            VerdaControllerPtr->CompleteRecordedPattern();
        else
            RecordPoint(epoch);
    }
    if (usable)
        steering->SetPivotGuidance(pivot.GetCenter(), pivot.GetCurrentPassRadius());
}

void TGuidanceCoordinator::GuideCurve(SEpoch &epoch)
{
    if (epoch.mode == GUIDELOCK_PATTERN)
        FollowGuidelock(epoch);
    TSteeringAPI *steering = ConsoleSteering();
    int swath = 0;
    int direction = 1;
    bool accepted = false;
    if (QueryGuidance(epoch, swath, direction)) {
        // The guide-lock numbers its own passes.
        if (epoch.mode != GUIDELOCK_PATTERN)
            epoch.swath = swath;
        TCurvePatternProxy().SetDirection(direction);
        if (epoch.mode == CURVE_PATTERN) {
            // An adaptive curve is followed only on the passes beside the recorded one.
            accepted = (epoch.swath == 1 || epoch.swath == -1) && steering->IsGuidancePathAvailable(epoch.swath);
        } else if (epoch.mode == PROJECT_LINES_PATTERN) {
            accepted = epoch.swath == 0 && steering->IsGuidancePathAvailable(0);
            if (epoch.swath != 0)
                emit VerdaControllerPtr->ProjectLineTooFar();
        } else {
            accepted = steering->IsGuidancePathAvailable(epoch.swath);
        }
    }
    const bool usable = IsSteeringPathUsable(accepted);
    if (steering && steering->IsRecording())
        RecordPoint(epoch);
    if (usable)
        steering->SetCurveGuidance(TCurvePatternProxy().BuildGuidanceLine());
}

// A new locked piece that does not continue the one followed so far means a new line:
// the steering disengages and drops its path before it gets the new one.
void TGuidanceCoordinator::FollowGuidelock(SEpoch &epoch)
{
    TGuidelock *guidelock = ConsoleGuidelock();
    if (!guidelock)
        return;
    TSteeringAPI *steering = ConsoleSteering();
    guidelock->SetRecording(VerdaControllerPtr->IsMasterSwitchOn());
    guidelock->UpdateLocked(epoch.reference, epoch.heading, epoch.implement, steering && steering->IsEngaged());
    epoch.swath = guidelock->GetSwathNumber();
    TGuidanceInfoProxy().SetSwathNumber(epoch.swath);

    const bool locked = guidelock->HasCurrentPieceLocked();
    if (locked) {
        if (!guidelock->IsOnJoinedPiece())
            DisengageAndClearPath(steering);
        const std::vector<TWorldPoint> window = guidelock->GetGuidanceWindow();
        if (steering && !window.empty()) {
            steering->SetSwathShift(-epoch.swath);
            steering->SetCurvePoints(window);
        }
    } else if (m_guidelockChanged) {
        DisengageAndClearPath(steering);
    }
    m_guidelockChanged = locked;
}

void TGuidanceCoordinator::RecordPoint(const SEpoch &epoch)
{
    TSteeringAPI *steering = ConsoleSteering();
    if (steering->GetRecordingPointCount() < steering->GetMaxPathPoints())
        steering->AddRecordingPoint(epoch.reference.x, epoch.reference.y, epoch.headingRadians);
    else
        VerdaControllerPtr->SetMaxRecordablePointsExceeded(true);
}

void TGuidanceCoordinator::UpdateSmoothingRadius(const SEpoch &epoch)
{
    const bool smoothed =
        epoch.swath != 0 && epoch.mode != PROJECT_LINES_PATTERN && epoch.mode != GUIDELOCK_PATTERN;
    const double radius = smoothed ? ConsoleParam(SmoothingRadiusParam).toDouble() : 0.0;
    TSteeringAPI *steering = ConsoleSteering();
    // Compared so that a NaN on either side counts as a change.
    if (!steering || !(radius != m_lastSmoothingRadius))
        return;
    steering->SetSmoothingRadius(float(radius));
    m_lastSmoothingRadius = radius;
}

void TGuidanceCoordinator::UpdateLightbar(float crossTrackError)
{
    if (!IsFeatureEnabled(LightbarFeature))
        return;
    int offset = LEDOffset(crossTrackError, VerdaControllerPtr->GetLightbarLEDWidth());
    // "Drive Towards" lights the side to steer to.
    if (ConsoleParam(LightbarDriveTowardsParam).toBool())
        offset = -offset;
    emit VerdaControllerPtr->RequiredLightbarLEDs(LEDMask(offset));
}

void TGuidanceCoordinator::UpdateEngageState()
{
    TSteeringAPI *steering = ConsoleSteering();
    // Without a receiver the controller would steer on a position that no longer moves:
    // it is let go and nothing may engage it until a fix returns. The loss is published
    // as an epoch, and no other one follows while the receiver is silent.
    const bool gpsLost = TGPSInfoProxy().IsGPSLost();
    if (gpsLost && HasSteeringSystem() && steering->IsEngaged())
        steering->Disengage();
    const bool engaged = steering && steering->IsEngaged();
    bool ready = false;
    bool permitted = false;
    if (HasSteeringSystem() && !gpsLost) {
        const TGuidanceInfoProxy guidance;
        // Nothing is offered to engage on a fix that has not held since it was acquired.
        const bool allowed = engaged || (guidance.IsEngageAllowed() && TGPSInfoProxy().IsFixSettled());
        bool conditions[12] = {};
        steering->GetEngageConditions(conditions);
        const bool projectLineOutOfReach =
            ConsoleParam(GuidanceModeParam).toInt() == PROJECT_LINES_PATTERN && !conditions[OnLineCondition];
        permitted = !projectLineOutOfReach && allowed && guidance.IsSteeringEngaged()
                    && guidance.GetGuidanceSettingValue() && steering->IsControllerReady()
                    && TSteeringSettingsProxy().GetSteeringStatus(nullptr) && !VerdaControllerPtr->IsOnRoadMode();
        ready = steering->CanEngage() && permitted;
    }
    TGuidanceInfoProxy().SetSteeringEngageInputs(engaged, ready);
    if (HasSteeringSystem())
        steering->SetEngagePermitted(permitted);
}

void TGuidanceCoordinator::UpdateMasterSwitchLock()
{
    // Unlike IsMasterSwitchOn, no section-control interface counts as off here.
    TFeatureManager *features = VerdaControllerPtr->GetFeatureManager();
    const TBaseECUDeviceLogic *sectionControl = features ? features->GetDeviceLogic() : nullptr;
    const bool on = sectionControl && sectionControl->IsMasterSwitchOn();
    if (on == m_masterSwitchOn)
        return;
    m_masterSwitchOn = on;
    TControlledTrafficManager *lines = VerdaControllerPtr->m_controlledTrafficManager;
    if (on && lines && ConsoleParam(GuidanceModeParam).toInt() == PROJECT_LINES_PATTERN
        && ConsoleParam(MasterLocksProjectLineParam).toBool())
        lines->LockToSelectedLine();
}

// The adaptive curve pauses while a U-turn is under way and resumes when it is given up;
// a completed turn finishes the curve and starts the next.
void TGuidanceCoordinator::UpdateUTurn()
{
    const TGPSInfoProxy gps;
    const bool inProgress = gps.IsHeadingCheckPending();
    const bool completed = gps.IsHeadingReversed();
    switch (m_turnState) {
    case 0:
        if (inProgress) {
            VerdaControllerPtr->SetAdaptiveCurveTurn(true);
            m_turnState = 1;
        }
        break;
    case 1:
        if (completed) {
            VerdaControllerPtr->UpdateAdaptiveCurve();
            m_turnState = 2;
        } else if (!inProgress) {
            VerdaControllerPtr->SetAdaptiveCurveTurn(false);
            m_turnState = 0;
        }
        break;
    default:
        if (!completed)
            m_turnState = 0;
        break;
    }
}
