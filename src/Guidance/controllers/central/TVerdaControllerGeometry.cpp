/*
 * Stores the vehicle and implement set-up and passes it on to the steering controller. Most
 * setters take the same path: write the value to a console parameter or to the global vehicle and
 * implement state, file an entry in the user log, then notify that the guidance settings changed.
 * UpdateVehicleImplementState works from the other end: it reads the stored values back and hands
 * them to the steering API. Changing the guidance boom, or the swath width of that boom, also
 * switches the headland off and reapplies the nudge.
 */
#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "SVehicleGeometry.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "TPath.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QWriteLocker>

#include <algorithm>
#include <cmath>

using namespace VerdaControllerShared;

namespace {

// First of a run of parameters, one per boom: the boom index is added to it, as in 18 + 2 = 20 for
// boom 2. InlineOffsetParam and SwathWidthParam are used the same way, so an index beyond the
// booms would address a parameter outside the run.
constexpr int OverlapParam = 18;
constexpr int InlineOffsetParam = 42;
constexpr EParamID LightbarModeParam = EParamID(12735);
// The same number is SteeringSystemTypeParam in the guidance code, where SendSteeringSystemType
// makes the same swather test; the two have to change together.
constexpr EParamID SteeringKindParam = EParamID(12913);
constexpr EParamID ArticulationPointParam = EParamID(12919);
constexpr EParamID AxleHeightParam = EParamID(12921);
constexpr EParamID TrackSpacingParam = EParamID(12922);
constexpr EParamID GPSHeightParam = EParamID(12925);
constexpr EParamID MaxTurningAngleParam = EParamID(12956);

constexpr int GeometryLogMask = 16;
// The lightbar parameter holds a whole width, so the spacing of one LED is multiplied by this: a
// spacing of 0.05 is stored as 0.9.
constexpr int LightbarLEDSpacings = 18;

// Who the geometry entries of the user log are filed under: the vehicle's or the
// implement's set-up, and the setting.
struct SGeometryEntry
{
    int kind;
    int level;
    const char *source;
};

constexpr SGeometryEntry WheelbaseEntry {2, 10, "Wheelbase changed"};
constexpr SGeometryEntry TrackSpacingEntry {2, 9, "TrackSpacing changed"};
constexpr SGeometryEntry ImplementOffsetEntry {3, 5, "ImplementOffset changed"};
constexpr SGeometryEntry AxleHeightEntry {2, 7, "AxleHeight changed"};
constexpr SGeometryEntry HitchPointEntry {2, 6, "HitchPoint changed"};
constexpr SGeometryEntry GPSSteeringLocationEntry {2, 13, "GPSSteeringLocation changed"};
constexpr SGeometryEntry OverlapEntry {3, 7, "Overlap changed"};
constexpr SGeometryEntry VehicleTypeEntry {2, 11, "VehicleType changed"};
constexpr SGeometryEntry FrontHitchEntry {2, 8, "FrontHitch changed"};
constexpr SGeometryEntry GPSAntennaLocationEntry {2, 14, "GPSAntennaLocation changed"};
constexpr SGeometryEntry RigidConnectionEntry {3, 3, "RigidConnection changed"};
constexpr SGeometryEntry FrontImplementEntry {3, 4, "FrontImplement changed"};
constexpr SGeometryEntry ArticulationPointEntry {2, 12, "ArticulationPoint changed"};
constexpr SGeometryEntry GPSHeightEntry {2, 15, "GPSHeight changed"};
// The %1 is replaced by the index before logging. This entry and the next therefore go through the
// LogGeometry overload that takes the source text; the short one would log the %1 itself.
constexpr SGeometryEntry IndexedImplementOffsetEntry {3, 5, "ImplementOffset %1 changed"};
constexpr SGeometryEntry IndexedWheelsOffsetEntry {3, 6, "ImplementWheelsOffset %1 changed"};
constexpr SGeometryEntry NumberOfTowsEntry {3, 2, "NumberOfTows changed"};

void LogGeometry(const SGeometryEntry &entry, const QString &message, const QString &source)
{
    LogFiltered(GeometryLogMask, entry.kind, 1, entry.level, message, source);
}

void LogGeometry(const SGeometryEntry &entry, const QString &message)
{
    LogGeometry(entry, message, QLatin1String(entry.source));
}

QString Text(double value)
{
    return QString::number(value, 'f', 2);
}

// Without this overload a bool would convert to double and be logged as 1.00 or 0.00.
QString Text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The default profile's name counts as no profile, just like an empty one.
bool IsRealProfile(const QString &name, const QString &defaultName)
{
    return !name.isEmpty() && name != defaultName;
}

} // namespace

// The pattern of the setters below: the value is stored first, so that whoever reacts to the
// notification reads the new one. The log shows two decimals, while the parameter is given the
// value unrounded.
void TVerdaController::SetWheelbase(double value)
{
    ConsoleSetParam(WheelbaseParam, value);
    LogGeometry(WheelbaseEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetTrackSpacing(double value)
{
    ConsoleSetParam(TrackSpacingParam, value);
    LogGeometry(TrackSpacingEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetAxleHeight(double value)
{
    ConsoleSetParam(AxleHeightParam, value);
    LogGeometry(AxleHeightEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetHitchPoint(double value)
{
    ConsoleSetParam(HitchPointParam, value);
    LogGeometry(HitchPointEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetGPSSteeringLocation(double value)
{
    ConsoleSetParam(GPSSteeringLocationParam, value);
    LogGeometry(GPSSteeringLocationEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetFrontHitch(double value)
{
    ConsoleSetParam(FrontHitchParam, value);
    LogGeometry(FrontHitchEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetGPSAntennaLocation(double value)
{
    ConsoleSetParam(GPSAntennaLocationParam, value);
    LogGeometry(GPSAntennaLocationEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetArticulationPoint(double value)
{
    ConsoleSetParam(ArticulationPointParam, value);
    LogGeometry(ArticulationPointEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetGPSHeight(double value)
{
    ConsoleSetParam(GPSHeightParam, value);
    LogGeometry(GPSHeightEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

// Goes to one fixed parameter, whereas SetIndexedImplementOffset writes through the global state
// to the tow given by its index.
void TVerdaController::SetImplementOffset(float value)
{
    ConsoleSetParam(LastTowOffsetParam, double(value));
    LogGeometry(ImplementOffsetEntry, Text(double(value)));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetVehicleType(int value)
{
    ConsoleSetParam(VehicleTypeParam, value);
    LogGeometry(VehicleTypeEntry, QString::number(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetNumberOfTows(int value)
{
    TGlobalVehImplementState().SetNumberOfTows(value);
    LogGeometry(NumberOfTowsEntry, QString::number(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetRigidConnection(bool value)
{
    ConsoleSetParam(RigidConnectionParam, value);
    LogGeometry(RigidConnectionEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetFrontImplement(bool value)
{
    ConsoleSetParam(FrontImplementParam, value);
    LogGeometry(FrontImplementEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetOverlap(int boom, float value)
{
    ConsoleSetParam(EParamID(OverlapParam + boom), double(value));
    LogGeometry(OverlapEntry, Text(double(value)));
    NotifyGuidanceSettingsChanged();
}

// This setter files no entry in the user log itself; neither do those for the boom offset, the
// look-ahead distance and the lightbar.
void TVerdaController::SetWorkingLength(int boom, float value)
{
    TGlobalVehImplementState().SetBoomDepth(boom, value);
    NotifyGuidanceSettingsChanged();
}

// The state's proxy writes only the tows 0 and 1.
void TVerdaController::SetIndexedImplementOffset(int index, float value)
{
    TGlobalVehImplementState().SetImplementOffset(index, value);
    LogGeometry(IndexedImplementOffsetEntry, Text(double(value)),
                QString::fromLatin1(IndexedImplementOffsetEntry.source).arg(index));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetIndexedImplementWheelsOffset(int index, float value)
{
    TGlobalVehImplementState().SetImplementWheelsOffset(index, value);
    LogGeometry(IndexedWheelsOffsetEntry, Text(double(value)),
                QString::fromLatin1(IndexedWheelsOffsetEntry.source).arg(index));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetBoomOffset(int boom, const TWorldPoint &offset)
{
    TGlobalVehImplementState().SetLateralPoint(boom, offset);
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetLookAheadDistance(float distance)
{
    ConsoleSetParam(LookAheadParam, double(distance));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetLightbarLEDSpacing(float spacing)
{
    ConsoleSetParam(LightbarWidthParam, double(spacing) * LightbarLEDSpacings);
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetLightbarLEDMode(bool towards)
{
    ConsoleSetParam(LightbarModeParam, towards);
    NotifyGuidanceSettingsChanged();
}

// An unchanged width returns before the log and the notification, so repeated calls with the same
// value have no effect. From 3.00 to 3.01 the difference of 0.01 far exceeds the tolerance of
// about 4e-12, and the change goes through.
void TVerdaController::UpdateSwathWidth(int boom, double width)
{
    const EParamID widthParam = EParamID(SwathWidthParam + boom);
    const double old = ConsoleParam(widthParam).toDouble();
    // Compared one above the values, so that a width near zero is not held to a
    // tolerance of nothing.
    if (std::fabs((width + 1.0) - (old + 1.0)) <= 1e-12 * std::min(std::fabs(old + 1.0), std::fabs(width + 1.0)))
        return;
    LogFiltered(GeometryLogMask, 3, 1, 1, Text(width), QStringLiteral("SwathWidth changed"));
    ConsoleSetParam(widthParam, width);
    NotifyGuidanceSettingsChanged();
    // Only a new width of the guidance boom goes on to the steps below; for another boom storing
    // and notifying is enough.
    if (boom != ConsoleParam(GuidanceBoomParam).toInt())
        return;
    SetHeadlandActive(false);
    if (BoundaryControllerPtr)
        emit BoundaryControllerPtr->InclusionRegionChanged();
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->ReapplyNudgeOffset();
}

void TVerdaController::SetActivePathIndex(int boom)
{
    // Selecting the boom that is already active changes nothing; in particular the headland stays
    // as it is.
    const int previous = ConsoleParam(GuidanceBoomParam).toInt();
    if (boom == previous)
        return;
    ConsoleSetParam(GuidanceBoomParam, boom);
    // The guide-lock records along the guidance boom's path only.
    TGuidelock *guidelock = m_featureManager ? m_featureManager->GetGuidelock() : nullptr;
    // The old path lets go of the guide-lock before the new one gets it, so the two do not hold it
    // at once. Each pointer is changed under the write lock of its own path, and the locks are
    // taken one after the other, not nested, so their order cannot cause a deadlock.
    if (previous >= 0 && previous < TPath::BoomCount && PathPtr[previous]) {
        QWriteLocker locker(&PathPtr[previous]->lock);
        PathPtr[previous]->guidelock = nullptr;
    }
    // With no feature manager this stores null, so the path holds no guide-lock.
    if (boom >= 0 && boom < TPath::BoomCount && PathPtr[boom]) {
        QWriteLocker locker(&PathPtr[boom]->lock);
        PathPtr[boom]->guidelock = guidelock;
    }
    NotifyGuidanceSettingsChanged();
    SetHeadlandActive(false);
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->ReapplyNudgeOffset();
}

// Each flag selects one block to send, so a caller can resend the implement alone, as
// SetGuidanceMode does, or all three, as ResendGuidanceToSteering does. The values come from the
// stored settings and not from arguments, so they must be written before the call. Without a
// steering API nothing happens.
void TVerdaController::UpdateVehicleImplementState(bool vehicle, bool implement, bool profile)
{
    if (!m_steeringAPI)
        return;
    if (vehicle) {
        SVehicleGeometry geometry;
        geometry.VehicleType = ConsoleParam(VehicleTypeParam).toInt();
        geometry.Wheelbase = ConsoleParam(WheelbaseParam).toDouble();
        geometry.ArticulationPoint = ConsoleParam(ArticulationPointParam).toDouble();
        geometry.AxleHeight = ConsoleParam(AxleHeightParam).toDouble();
        geometry.TrackSpacing = ConsoleParam(TrackSpacingParam).toDouble();
        geometry.FrontHitch = ConsoleParam(FrontHitchParam).toDouble();
        geometry.HitchPoint = ConsoleParam(HitchPointParam).toDouble();
        geometry.MaximumTurningAngle = ConsoleParam(MaxTurningAngleParam).toDouble();
        geometry.GPSAntennaLocation = ConsoleParam(GPSAntennaLocationParam).toDouble();
        geometry.GPSSteeringLocation = ConsoleParam(GPSSteeringLocationParam).toDouble();
        geometry.GPSHeight = ConsoleParam(GPSHeightParam).toDouble();
        m_steeringAPI->SetVehicleGeometry(geometry);
    }
    if (implement) {
        // Inline offset, width and overlap are those of the guidance boom: with boom 1 the inline
        // offset is read from parameter 43 and the overlap from 19.
        const int boom = ConsoleParam(GuidanceBoomParam).toInt();
        const TGlobalVehImplementState state;
        // The second argument is the opposite of the rigid connection setting, and the third is
        // the sum of the two offsets at index 1.
        m_steeringAPI->SetVehicleImplementGeometry(
            ConsoleParam(FrontImplementParam).toBool(), !ConsoleParam(RigidConnectionParam).toBool(),
            state.GetImplementOffset(1) + state.GetImplementWheelsOffset(1),
            ConsoleParam(EParamID(InlineOffsetParam + boom)).toFloat(), ConsoleParam(EParamID(SwathWidthParam + boom)).toFloat(),
            ConsoleParam(EParamID(OverlapParam + boom)).toFloat());
    }
    if (profile) {
        // Both settings are needed: the swather vehicle type with a steering kind other than 1
        // sends false.
        const bool swather =
            ConsoleParam(SteeringKindParam).toInt() == 1 && ConsoleParam(VehicleTypeParam).toInt() == SwatherVehicleType;
        m_steeringAPI->SetVehicleProfile(TSystemSettingsProxy().GetActiveVehiclePath(), swather);
    }
}

bool TVerdaController::HasVehicleProfile() const
{
    return IsRealProfile(TSystemSettingsProxy().GetActiveVehicle(), TSystemSettings::DefaultVehicleProfile);
}

bool TVerdaController::HasImplementProfile() const
{
    return IsRealProfile(TSystemSettingsProxy().GetActiveImplement(), TSystemSettings::DefaultImplementProfile);
}

// False also when there is no steering API.
bool TVerdaController::IsSteeringRecording() const
{
    return m_steeringAPI && m_steeringAPI->IsRecording();
}
