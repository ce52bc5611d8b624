#include "TSteeringSettings.h"

#include "ConsoleObjects.h"

#include "TConfigManager.h"
#include "TSteeringAPI.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QString>

namespace {

constexpr int MountingBiasKind = 0;
constexpr int CompassKind = 1;
constexpr int WheelAngleSensorKind = 2;
constexpr int HydraulicsKind = 3;

constexpr EParamID HydraulicsCalibratedParam = EParamID(12938);

// The calibration entries of the user log share one filter group and differ by code.
constexpr int CalibrationLogCategory = 255;
constexpr int CalibrationLogKind = 2;
constexpr int CalibrationLogFlag = 0;

struct SCalibrationLog
{
    const char *source;
    int code;
};

// By calibration kind; the hydraulics calibration has no entry of its own.
constexpr SCalibrationLog CalibrationLogs[] = {
    {"Mounting Bias Calibration", 11},
    {"Compass Calibration", 5},
    {"Wheel Angle Sensor (WAS) Calibration", 6},
};

void LogCalibrationResult(int kind, bool succeeded)
{
    const SCalibrationLog &log = CalibrationLogs[kind];
    if (!ConfigManager || !UserLogAccessorPtr
        || !ConfigManager->IsUserLogEnabled(CalibrationLogCategory, CalibrationLogKind, CalibrationLogFlag, log.code))
        return;
    UserLogAccessorPtr->Log(CalibrationLogCategory, CalibrationLogKind, CalibrationLogFlag, log.code,
                            succeeded ? QStringLiteral("Succeeded") : QStringLiteral("Failed"),
                            QString::fromLatin1(log.source));
}

} // namespace

bool TSteeringSettings::GetSteeringStatus(bool *out) const
{
    return GetCalibrationStatus(MountingBiasKind, out);
}

bool TSteeringSettings::GetCalibrationStatusB(bool *out) const
{
    return GetCalibrationStatus(CompassKind, out);
}

bool TSteeringSettings::GetCalibrationStatusC(bool *out) const
{
    return GetCalibrationStatus(WheelAngleSensorKind, out);
}

bool TSteeringSettings::GetHydraulicsCalibrationStatus(bool *out) const
{
    return GetCalibrationStatus(HydraulicsKind, out);
}

void TSteeringSettings::SetCalibrationModeFlag(bool set)
{
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->SetCalibrationModeFlag(set);
}

void TSteeringSettings::SetMountingBiasCalibrationResult(bool succeeded, bool apply)
{
    RecordCalibrationResult(MountingBiasKind, succeeded, apply);
}

void TSteeringSettings::SetCompassCalibrationResult(bool succeeded)
{
    RecordCalibrationResult(CompassKind, succeeded, true);
}

void TSteeringSettings::SetWASCalibrationResult(bool succeeded)
{
    RecordCalibrationResult(WheelAngleSensorKind, succeeded, true);
}

void TSteeringSettings::SetHydraulicCalibrationDone(bool done)
{
    if (ConfigManager)
        ConfigManager->SetParam(HydraulicsCalibratedParam, done, true);
}

bool TSteeringSettings::GetCalibrationStatus(int kind, bool *out) const
{
    const TSteeringAPI *steering = ConsoleSteering();
    return steering && steering->GetCalibrationStatus(kind, out);
}

void TSteeringSettings::RecordCalibrationResult(int kind, bool succeeded, bool apply)
{
    LogCalibrationResult(kind, succeeded);
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->SetCalibrationOption(kind, succeeded, apply);
}
