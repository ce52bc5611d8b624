#include "TVerdaController.h"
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

constexpr EParamID LastTowOffsetParam = EParamID(1);
constexpr EParamID RigidConnectionParam = EParamID(4);
constexpr EParamID FrontImplementParam = EParamID(5);
constexpr int SwathWidthParam = 12;
constexpr int OverlapParam = 18;
constexpr int InlineOffsetParam = 42;
constexpr EParamID GuidanceBoomParam = EParamID(72);
constexpr EParamID LookAheadParam = EParamID(12689);
constexpr EParamID LightbarModeParam = EParamID(12735);
constexpr EParamID LightbarWidthParam = EParamID(12736);
constexpr EParamID SteeringKindParam = EParamID(12913);
constexpr EParamID GPSSteeringLocationParam = EParamID(12916);
constexpr EParamID VehicleTypeParam = EParamID(12917);
constexpr EParamID WheelbaseParam = EParamID(12918);
constexpr EParamID ArticulationPointParam = EParamID(12919);
constexpr EParamID FrontHitchParam = EParamID(12920);
constexpr EParamID AxleHeightParam = EParamID(12921);
constexpr EParamID TrackSpacingParam = EParamID(12922);
constexpr EParamID HitchPointParam = EParamID(12923);
constexpr EParamID GPSAntennaLocationParam = EParamID(12924);
constexpr EParamID GPSHeightParam = EParamID(12925);
constexpr EParamID MaxTurningAngleParam = EParamID(12956);

constexpr int GeometryLogMask = 16;
constexpr int SwatherVehicleType = 5;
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

QString Text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool IsRealProfile(const QString &name, const QString &defaultName)
{
    return !name.isEmpty() && name != defaultName;
}

} // namespace

void TVerdaController::SetWheelbase(double value)
{
    SetParam(WheelbaseParam, value);
    LogGeometry(WheelbaseEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetTrackSpacing(double value)
{
    SetParam(TrackSpacingParam, value);
    LogGeometry(TrackSpacingEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetAxleHeight(double value)
{
    SetParam(AxleHeightParam, value);
    LogGeometry(AxleHeightEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetHitchPoint(double value)
{
    SetParam(HitchPointParam, value);
    LogGeometry(HitchPointEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetGPSSteeringLocation(double value)
{
    SetParam(GPSSteeringLocationParam, value);
    LogGeometry(GPSSteeringLocationEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetFrontHitch(double value)
{
    SetParam(FrontHitchParam, value);
    LogGeometry(FrontHitchEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetGPSAntennaLocation(double value)
{
    SetParam(GPSAntennaLocationParam, value);
    LogGeometry(GPSAntennaLocationEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetArticulationPoint(double value)
{
    SetParam(ArticulationPointParam, value);
    LogGeometry(ArticulationPointEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetGPSHeight(double value)
{
    SetParam(GPSHeightParam, value);
    LogGeometry(GPSHeightEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetImplementOffset(float value)
{
    SetParam(LastTowOffsetParam, double(value));
    LogGeometry(ImplementOffsetEntry, Text(double(value)));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetVehicleType(int value)
{
    SetParam(VehicleTypeParam, value);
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
    SetParam(RigidConnectionParam, value);
    LogGeometry(RigidConnectionEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetFrontImplement(bool value)
{
    SetParam(FrontImplementParam, value);
    LogGeometry(FrontImplementEntry, Text(value));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetOverlap(int boom, float value)
{
    SetParam(EParamID(OverlapParam + boom), double(value));
    LogGeometry(OverlapEntry, Text(double(value)));
    NotifyGuidanceSettingsChanged();
}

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
    SetParam(LookAheadParam, double(distance));
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetLightbarLEDSpacing(float spacing)
{
    SetParam(LightbarWidthParam, double(spacing) * LightbarLEDSpacings);
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::SetLightbarLEDMode(bool towards)
{
    SetParam(LightbarModeParam, towards);
    NotifyGuidanceSettingsChanged();
}

void TVerdaController::UpdateSwathWidth(int boom, double width)
{
    const EParamID widthParam = EParamID(SwathWidthParam + boom);
    const double old = Param(widthParam).toDouble();
    // Compared one above the values, so that a width near zero is not held to a
    // tolerance of nothing.
    if (std::fabs((width + 1.0) - (old + 1.0)) <= 1e-12 * std::min(std::fabs(old + 1.0), std::fabs(width + 1.0)))
        return;
    LogFiltered(GeometryLogMask, 3, 1, 1, Text(width), QStringLiteral("SwathWidth changed"));
    SetParam(widthParam, width);
    NotifyGuidanceSettingsChanged();
    if (boom != Param(GuidanceBoomParam).toInt())
        return;
    SetHeadlandActive(false);
    if (BoundaryControllerPtr)
        emit BoundaryControllerPtr->InclusionRegionChanged();
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->ReapplyNudgeOffset();
}

void TVerdaController::SetActivePathIndex(int boom)
{
    const int previous = Param(GuidanceBoomParam).toInt();
    if (boom == previous)
        return;
    SetParam(GuidanceBoomParam, boom);
    // The guide-lock records along the guidance boom's path only.
    TGuidelock *guidelock = m_featureManager ? m_featureManager->GetGuidelock() : nullptr;
    if (previous >= 0 && previous < TPath::BoomCount && PathPtr[previous]) {
        QWriteLocker locker(&PathPtr[previous]->lock);
        PathPtr[previous]->guidelock = nullptr;
    }
    if (boom >= 0 && boom < TPath::BoomCount && PathPtr[boom]) {
        QWriteLocker locker(&PathPtr[boom]->lock);
        PathPtr[boom]->guidelock = guidelock;
    }
    NotifyGuidanceSettingsChanged();
    SetHeadlandActive(false);
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->ReapplyNudgeOffset();
}

void TVerdaController::UpdateVehicleImplementState(bool vehicle, bool implement, bool profile)
{
    if (!m_steeringAPI)
        return;
    if (vehicle) {
        SVehicleGeometry geometry;
        geometry.VehicleType = Param(VehicleTypeParam).toInt();
        geometry.Wheelbase = Param(WheelbaseParam).toDouble();
        geometry.ArticulationPoint = Param(ArticulationPointParam).toDouble();
        geometry.AxleHeight = Param(AxleHeightParam).toDouble();
        geometry.TrackSpacing = Param(TrackSpacingParam).toDouble();
        geometry.FrontHitch = Param(FrontHitchParam).toDouble();
        geometry.HitchPoint = Param(HitchPointParam).toDouble();
        geometry.MaximumTurningAngle = Param(MaxTurningAngleParam).toDouble();
        geometry.GPSAntennaLocation = Param(GPSAntennaLocationParam).toDouble();
        geometry.GPSSteeringLocation = Param(GPSSteeringLocationParam).toDouble();
        geometry.GPSHeight = Param(GPSHeightParam).toDouble();
        m_steeringAPI->SetVehicleGeometry(geometry);
    }
    if (implement) {
        const int boom = Param(GuidanceBoomParam).toInt();
        const TGlobalVehImplementState state;
        m_steeringAPI->SetVehicleImplementGeometry(
            Param(FrontImplementParam).toBool(), !Param(RigidConnectionParam).toBool(),
            state.GetImplementOffset(1) + state.GetImplementWheelsOffset(1),
            Param(EParamID(InlineOffsetParam + boom)).toFloat(), Param(EParamID(SwathWidthParam + boom)).toFloat(),
            Param(EParamID(OverlapParam + boom)).toFloat());
    }
    if (profile) {
        const bool swather =
            Param(SteeringKindParam).toInt() == 1 && Param(VehicleTypeParam).toInt() == SwatherVehicleType;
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

bool TVerdaController::IsSteeringRecording() const
{
    return m_steeringAPI && m_steeringAPI->IsRecording();
}
