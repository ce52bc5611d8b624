/*
 * Supplies the answers of an auto-steering link for the operations it does not override. Setters
 * discard their arguments, and queries mostly return false, 0 or an empty value, though a few
 * answer permissively. Nothing here keeps state, so a setter has no effect on a later query.
 * IsCurveComplete and IsCurveStarted derive their answers from other virtual methods and so follow
 * a derived class's overrides. The class has pure virtual operations, so an object always belongs
 * to a derived class.
 */
#include "TSteeringAPI.h"

#include <QCoreApplication>

#include <limits>

// The bodies below are what a console without a steering controller answers.

void TSteeringAPI::SetSteeringEnabled(bool)
{
}

void TSteeringAPI::SetVehicleGeometry(const SVehicleGeometry &)
{
}

void TSteeringAPI::SetVehicleImplementGeometry(bool, bool, float, float, float, float)
{
}

void TSteeringAPI::ReloadControllerConfiguration(bool, bool)
{
}

bool TSteeringAPI::IsProfileChangeAllowed() const
{
    return false;
}

bool TSteeringAPI::IsResetRequired(int, int) const
{
    return false;
}

bool TSteeringAPI::IsResetRequiredForProfile(const QString &) const
{
    return false;
}

int TSteeringAPI::StartCalibration(int, int)
{
    return 0;
}

int TSteeringAPI::ControlCalibration(int, int)
{
    return 0;
}

// In the status codes of the interface 0 means a phase is still running, so a caller polling this
// body sees the phase neither done (above 0) nor refused (below 0).
int TSteeringAPI::SetCalibrationValue(int, int)
{
    return 0;
}

double TSteeringAPI::GetCalibrationValue(int, int) const
{
    return 0.0;
}

// The flag behind the pointer is not written, so a caller has to initialise it beforehand or rely
// on the return value alone.
bool TSteeringAPI::GetCalibrationStatus(int, bool *) const
{
    return false;
}

void TSteeringAPI::SetCalibrationModeFlag(bool)
{
}

int TSteeringAPI::SetCalibrationOption(int, bool, bool)
{
    return 0;
}

int TSteeringAPI::GetControllerStateCodeA() const
{
    return 0;
}

int TSteeringAPI::GetControllerStateCodeB() const
{
    return 0;
}

QList<int> TSteeringAPI::GetSupportedOptions(int) const
{
    return {};
}

// Answers true although both modes are dropped, so the result does not show that a controller took
// them.
bool TSteeringAPI::SetControllerModes(int, int)
{
    return true;
}

void TSteeringAPI::QueryControllerState()
{
}

void TSteeringAPI::RequestControllerActionA()
{
}

void TSteeringAPI::RequestControllerActionB()
{
}

void TSteeringAPI::SetPatternStraight()
{
}

void TSteeringAPI::SetPatternCurve(bool, bool, bool)
{
}

void TSteeringAPI::SetPatternPivot()
{
}

void TSteeringAPI::SetPatternGuideLock()
{
}

void TSteeringAPI::ClearPath()
{
}

bool TSteeringAPI::HasPath() const
{
    return false;
}

int TSteeringAPI::GetControllerStatusValue() const
{
    return 0;
}

bool TSteeringAPI::IsRecording() const
{
    return false;
}

bool TSteeringAPI::IsRecordingPaused() const
{
    return false;
}

bool TSteeringAPI::IsGuidancePathAvailable(int) const
{
    return false;
}

void TSteeringAPI::SetControllerOffsets(float, float)
{
}

void TSteeringAPI::SetPathOffset(double, int)
{
}

void TSteeringAPI::SetStraightLine(const TSegment &)
{
}

void TSteeringAPI::SetCurvePoints(const std::vector<TWorldPoint> &)
{
}

void TSteeringAPI::SetPivot(const TWorldPoint &, double)
{
}

void TSteeringAPI::StartRecording()
{
}

void TSteeringAPI::AddRecordingPoint(double, double, double)
{
}

int TSteeringAPI::GetRecordingPointCount() const
{
    return 0;
}

// The largest int rather than 0, so a comparison of a point count with this limit does not stop
// the caller.
int TSteeringAPI::GetMaxPathPoints() const
{
    return std::numeric_limits<int>::max();
}

void TSteeringAPI::SetRecordingPaused(bool)
{
}

void TSteeringAPI::SetRecordingOption(bool)
{
}

void TSteeringAPI::FinishRecording()
{
}

// None of the three outputs is written, and no return value says so; the caller's variables keep
// what they held before the call.
void TSteeringAPI::GetGuidanceError(double, double, double, int *, double *, int *) const
{
}

// On false the vector is left as it came in, not emptied, so points from an earlier use may still
// be in it. The guidance path, line and circle queries below treat their outputs the same way.
bool TSteeringAPI::GetPathPoints(std::vector<TWorldPoint> &) const
{
    return false;
}

bool TSteeringAPI::GetGuidancePathPoints(int, std::vector<TWorldPoint> &, bool) const
{
    return false;
}

bool TSteeringAPI::GetGuidanceLine(int, TSegment &) const
{
    return false;
}

bool TSteeringAPI::GetGuidanceCircle(int, TWorldPoint &, double &) const
{
    return false;
}

// The return type leaves no room for a failure flag, so the answer is a segment built from the
// point (0, 0); HasPath tells whether there is a path at all.
TSegment TSteeringAPI::GetPathEnds(bool) const
{
    return TSegment(TWorldPoint(0.0f, 0.0f));
}

void TSteeringAPI::GetRecordedCurve(std::vector<TWorldPoint> &) const
{
}

int TSteeringAPI::GetRecordingPercent() const
{
    return 0;
}

// Either pointer may be null. The distance is a fixed 10.0, whatever was passed to
// AddRecordingPoint.
void TSteeringAPI::GetRecordingDistance(double *distance, bool *closed) const
{
    if (distance)
        *distance = 10.0;
    if (closed)
        *closed = false;
}

bool TSteeringAPI::IsControllerConnected() const
{
    return false;
}

bool TSteeringAPI::IsControllerReady() const
{
    return false;
}

bool TSteeringAPI::GetConfigurationResultA() const
{
    return false;
}

bool TSteeringAPI::GetConfigurationResultB() const
{
    return false;
}

QString TSteeringAPI::GetControllerVersionText() const
{
    return QString();
}

QString TSteeringAPI::GetControllerIdentText() const
{
    return QString();
}

bool TSteeringAPI::GetControllerFlag() const
{
    return false;
}

// The array is not filled, so its twelve entries mean nothing after a false return.
bool TSteeringAPI::GetEngageConditions(bool[12]) const
{
    return false;
}

bool TSteeringAPI::GetEngageConditionCodes(char[12]) const
{
    return false;
}

bool TSteeringAPI::IsFeatureSupported(int) const
{
    return false;
}

double TSteeringAPI::GetGuidanceOutputB() const
{
    return 0.0;
}

double TSteeringAPI::GetGuidanceOutputA() const
{
    return 0.0;
}

void TSteeringAPI::SetControllerSetting(bool)
{
}

bool TSteeringAPI::IsReverseStationReady() const
{
    return false;
}

void TSteeringAPI::SetSmoothingRadius(float)
{
}

QString TSteeringAPI::GetControllerInfoTextA() const
{
    return QCoreApplication::translate("TSteeringAPI", "Unknown");
}

int TSteeringAPI::GetControllerIntA() const
{
    return 0;
}

QString TSteeringAPI::GetControllerInfoTextB() const
{
    return QString();
}

QString TSteeringAPI::GetControllerInfoTextC() const
{
    return QString();
}

QString TSteeringAPI::GetControllerInfoTextD() const
{
    return QString();
}

QString TSteeringAPI::GetControllerInfoTextE() const
{
    return QString();
}

// True, whereas CanEngage answers false: permission to use the touch screen does not by itself
// make engaging possible.
bool TSteeringAPI::IsVirtualEngageAllowed() const
{
    return true;
}

int TSteeringAPI::GetControllerIntC() const
{
    return 0;
}

void TSteeringAPI::ApplyGpsOutputSettings()
{
}

void TSteeringAPI::SetSwathShift(int)
{
}

bool TSteeringAPI::IsWaylineSynchronized() const
{
    return false;
}

bool TSteeringAPI::IsReceiverReady() const
{
    return false;
}

void TSteeringAPI::SetDriftOffsets(float, float)
{
}

QString TSteeringAPI::GetValveType() const
{
    return QString();
}

QString TSteeringAPI::GetVehicleProfileMismatchText() const
{
    return QString();
}

QString TSteeringAPI::GetVehicleGeometryMismatchText() const
{
    return QString();
}

QString TSteeringAPI::GetRecheckGeometryMismatchText() const
{
    return QString();
}

QString TSteeringAPI::GetRecheckProfileMismatchText() const
{
    return QString();
}

void TSteeringAPI::SetReceiverActive(bool)
{
}

bool TSteeringAPI::GetFaultCode(QByteArray &) const
{
    return false;
}

void TSteeringAPI::SetSteeringSystemType(int, bool)
{
}

void TSteeringAPI::SetVehicleProfile(const QString &, bool)
{
}

bool TSteeringAPI::CanEngage() const
{
    return false;
}

void TSteeringAPI::SetEngagePermitted(bool)
{
}

void TSteeringAPI::SetABGuidance(const TSegment &)
{
}

void TSteeringAPI::SetCurveGuidance(const std::vector<TWorldPoint> &)
{
}

void TSteeringAPI::SetPivotGuidance(const TWorldPoint &, double)
{
}

// A level vehicle can also read 0.0; a caller that must tell the two apart needs
// IsControllerConnected.
double TSteeringAPI::GetRoll() const
{
    return 0.0;
}

double TSteeringAPI::GetPitch() const
{
    return 0.0;
}

bool TSteeringAPI::HasPivotPath() const
{
    return false;
}

bool TSteeringAPI::IsPivotDistanceActive() const
{
    return false;
}

// Fetches the whole path only to learn whether there is one, then drops it, so an override of
// GetPathPoints does its full work on each call. By that method's rule two points give true and
// one point false.
bool TSteeringAPI::IsCurveComplete() const
{
    std::vector<TWorldPoint> points;
    return GetPathPoints(points);
}

// IsRecording is asked first, so the path is not fetched during a recording. Afterwards the curve
// counts as started for as long as GetPathPoints succeeds.
bool TSteeringAPI::IsCurveStarted() const
{
    return IsRecording() || IsCurveComplete();
}

QString TSteeringAPI::GetControllerName() const
{
    return QString();
}

bool TSteeringAPI::IsManualWASCalibration() const
{
    return false;
}
