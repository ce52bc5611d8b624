#ifndef TSTEERINGAPI_H
#define TSTEERINGAPI_H

#include "TSegment.h"
#include "TWorldPoint.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

struct SVehicleGeometry;

// The interface through which the console talks to an auto-steering controller. The
// central controller holds one (none without a steering controller). Every operation
// with a body answers as if no controller were connected, so callers need not know
// whether one is behind it; the link itself must implement the rest. Any thread may
// call it, so an implementation guards its own state.
//
// Calibration kinds: 0 mounting bias, 1 compass, 2 wheel angle sensor, 3 hydraulics.
// A swath is a signed swath number.
class TSteeringAPI
{
public:
    virtual ~TSteeringAPI() = default;

    // Link and controller set-up.
    virtual void SetSteeringEnabled(bool enabled);
    virtual bool IsSteeringLinkAvailable() const = 0;
    virtual void SetControllerValue(int item, float value, bool send) = 0;
    // Reads the steering configuration parameters into the link; the first argument is
    // not used.
    virtual void LoadControllerSettings(void *unused, int which) = 0;
    virtual void SetVehicleGeometry(const SVehicleGeometry &geometry);
    virtual void SetVehicleImplementGeometry(bool frontImplement, bool trailed, float towOffset, float lookAhead,
                                             float swathWidth, float overlap);
    virtual void ApplyConfiguration() = 0;
    virtual void ReloadControllerConfiguration(bool restart, bool force);
    virtual bool IsProfileChangeAllowed() const;
    virtual bool IsResetRequired(int controllerType, int vehicleModel) const;
    virtual bool IsResetRequiredForProfile(const QString &profileKey) const;

    // Calibrations. The calibration windows start a phase, poll the controller's status
    // of it (SetCalibrationValue hands the phase over and answers the status: 0 running,
    // above 0 done, below 0 refused), read the live sensor value (GetCalibrationValue)
    // and send the command that ends a phase or, with -1, the calibration
    // (ControlCalibration).
    virtual int StartCalibration(int kind, int value);
    virtual int ControlCalibration(int kind, int command);
    virtual int SetCalibrationValue(int kind, int value);
    virtual double GetCalibrationValue(int kind, int index) const;
    // Whether the calibration of the kind is done; out, when given, receives the
    // controller's own flag for it.
    virtual bool GetCalibrationStatus(int kind, bool *out) const;
    // While set, the mounting bias counts as calibrated.
    virtual void SetCalibrationModeFlag(bool set);
    virtual int SetCalibrationOption(int kind, bool succeeded, bool apply);
    virtual int GetControllerStateCodeA() const;
    virtual int GetControllerStateCodeB() const;
    virtual QList<int> GetSupportedOptions(int group) const;
    virtual bool SetControllerModes(int modeA, int modeB);
    virtual void QueryControllerState();
    virtual void RequestControllerActionA();
    virtual void RequestControllerActionB();
    virtual double GetControllerReading(int index) const = 0;

    // The guidance pattern and its wayline: a pattern kind first, then the wayline or
    // a recording.
    virtual void SetPatternStraight();
    virtual void SetPatternCurve(bool fixed, bool projectLines, bool identical);
    virtual void SetPatternPivot();
    virtual void SetPatternGuideLock();
    // Drops the wayline, finishing an open recording.
    virtual void ClearPath();
    virtual bool HasPath() const;
    virtual int GetControllerStatusValue() const;
    virtual bool IsRecording() const;
    virtual bool IsRecordingPaused() const;
    virtual bool IsGuidancePathAvailable(int swath) const;
    virtual void SetControllerOffsets(float first, float second);
    virtual void SetPathOffset(double distance, int side);
    virtual void SetStraightLine(const TSegment &line);
    virtual void SetCurvePoints(const std::vector<TWorldPoint> &points);
    virtual void SetPivot(const TWorldPoint &centre, double radius);
    virtual void StartRecording();
    virtual void AddRecordingPoint(double x, double y, double heading);
    virtual int GetRecordingPointCount() const;
    virtual int GetMaxPathPoints() const;
    virtual void SetRecordingPaused(bool paused);
    virtual void SetRecordingOption(bool option);
    virtual void FinishRecording();
    virtual void GetGuidanceError(double x, double y, double heading, int *swath, double *crossTrack,
                                  int *direction) const;
    // True with at least two points.
    virtual bool GetPathPoints(std::vector<TWorldPoint> &points) const;
    virtual bool GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &points, bool trim) const;
    virtual bool GetGuidanceLine(int swath, TSegment &line) const;
    virtual bool GetGuidanceCircle(int swath, TWorldPoint &centre, double &radius) const;
    virtual TSegment GetPathEnds(bool firstPair) const;
    virtual void GetRecordedCurve(std::vector<TWorldPoint> &points) const;
    virtual int GetRecordingPercent() const;
    virtual void GetRecordingDistance(double *distance, bool *closed) const;

    // The controller and its engage state.
    virtual bool IsControllerConnected() const;
    virtual bool IsControllerReady() const;
    virtual bool GetConfigurationResultA() const;
    virtual bool GetConfigurationResultB() const;
    virtual QString GetControllerVersionText() const;
    virtual QString GetControllerIdentText() const;
    virtual bool GetControllerFlag() const;
    virtual void Engage() = 0;
    virtual void Disengage() = 0;
    virtual bool IsEngaged() const = 0;
    // The controller reports its own engage state, so the console's engage inputs are
    // ignored.
    virtual bool ReportsOwnEngageState() const = 0;
    virtual int GetReasonCodeA() const = 0;
    virtual int GetReasonCodeB() const = 0;
    virtual QString GetEngageStatusText(int code) const = 0;
    virtual double GetLinkValueZero() const = 0;
    // The twelve engage conditions of the steering link; false when there is no link
    // to ask. The seventh counts the vehicle as moving.
    virtual bool GetEngageConditions(bool conditions[12]) const;
    virtual bool GetEngageConditionCodes(char codes[12]) const;
    virtual bool IsFeatureSupported(int index) const;
    virtual double GetGuidanceOutputB() const;
    virtual double GetGuidanceOutputA() const;
    virtual void SetControllerSetting(bool set);
    virtual bool IsReverseStationReady() const;
    virtual void SetSmoothingRadius(float radius);
    virtual QString GetControllerInfoTextA() const;
    virtual int GetControllerIntA() const;
    virtual QString GetControllerInfoTextB() const;
    virtual QString GetControllerInfoTextC() const;
    virtual QString GetControllerInfoTextD() const;
    virtual QString GetControllerInfoTextE() const;
    // Engaging from the touch screen.
    virtual bool IsVirtualEngageAllowed() const;
    virtual int GetControllerIntC() const;
    virtual void ApplyGpsOutputSettings();
    virtual void SetSwathShift(int shift);

    // What the rest of the console asks of a steering link beyond the operations above.
    // The wayline is synchronised with the controller.
    virtual bool IsWaylineSynchronized() const;
    // The controller's integrated receiver is ready.
    virtual bool IsReceiverReady() const;
    // The receiver drift, metres north and east.
    virtual void SetDriftOffsets(float north, float east);
    virtual QString GetValveType() const;
    // Why the stored vehicle profile or geometry does not match the controller's.
    virtual QString GetVehicleProfileMismatchText() const;
    virtual QString GetVehicleGeometryMismatchText() const;
    virtual QString GetRecheckGeometryMismatchText() const;
    virtual QString GetRecheckProfileMismatchText() const;
    virtual void SetReceiverActive(bool active);
    // False when the controller reports no fault.
    virtual bool GetFaultCode(QByteArray &code) const;
    virtual void SetSteeringSystemType(int type, bool swather);
    virtual void SetVehicleProfile(const QString &profilePath, bool swather);
    virtual bool CanEngage() const;
    virtual void SetEngagePermitted(bool permitted);
    // The swath the guidance follows, handed over each epoch.
    virtual void SetABGuidance(const TSegment &swath);
    virtual void SetCurveGuidance(const std::vector<TWorldPoint> &swath);
    virtual void SetPivotGuidance(const TWorldPoint &centre, double radius);
    virtual double GetRoll() const;
    virtual double GetPitch() const;
    // The controller holds a pivot guidance path of at least two points.
    virtual bool HasPivotPath() const;
    // The controller reports the distance to the pivot it approaches.
    virtual bool IsPivotDistanceActive() const;
    // The planned curve holds more than one point.
    virtual bool IsCurveComplete() const;
    // A curve was begun and the path not reset since: recording, or complete.
    virtual bool IsCurveStarted() const;
    // The connected controller's model as the link reports it: "n/a" while the link
    // still detects it, "Not detected" when none answers; empty without a link.
    virtual QString GetControllerName() const;
    // The controller's wheel angle sensor is calibrated by the driver turning the wheel
    // rather than by the controller steering the vehicle itself.
    virtual bool IsManualWASCalibration() const;
};

#endif
