#ifndef TSTEVRAAPI_H
#define TSTEVRAAPI_H

#include "TGPSAPI.h"
#include "TGuidanceCurve.h"
#include "TSteeringAPI.h"
#include "TStevraLink.h"
#include "TStevraPP.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>
#include <QString>
#include <QVector>

class QTimerEvent;

#include <atomic>
#include <memory>
#include <vector>

// The console's link to the auto-steering controller and the receiver built into it:
// one object that is both the steering interface and a receiver interface. The
// controller's own logic lives in the outside library "libstevracore.so.1", bound by
// its file name; the object asks that library for its link object. A path-planning
// engine of its own turns the guidance patterns into waylines, so that guidance works
// with or without a controller behind the link.
//
// Towards the engine and the link the second coordinate is negated, headings are
// mathematical angles (ToMathAngle) and swath numbers are negated. m_PathLock guards the
// wayline, recording and cache state and the engine, m_LinkLock every call into the
// link; where both are needed m_PathLock is taken first.
class TAlarm;
class TAlarmManager;

class TStevraAPI : public QObject, public TSteeringAPI, public TGPSAPI
{
    Q_OBJECT

public:
    // The file the library is bound from: found by the system's library search unless
    // it names a folder.
    static QString LibraryFileName;

    explicit TStevraAPI(int receiverType);
    ~TStevraAPI() override;

    int GetReceiverType() const { return m_ReceiverType; }
    // Before the threads stop: lets the library finish its work with the controller;
    // answers the library's last word, 0 without one.
    virtual int Shutdown();
    // A GPS heading (radians, clockwise from north) as a mathematical angle in 0..2 pi;
    // the same formula turns it back.
    virtual double ToMathAngle(double heading) const;
    // After a vehicle profile was loaded.
    virtual void NotifyVehicleLoaded();
    // Calibration kinds 0-4 as the link takes them, -1 for any other.
    virtual int ToLinkCalibrationKind(int kind) const;
    // The console powers down.
    virtual void SetPowerDown(bool powerDown);
    // +1 when a heading runs along a line's heading (within a quarter turn), else -1.
    static int DirectionSign(double heading, double lineHeading);

    // The library bound with all five entry points, the engine and its buffers there:
    // the object can steer.
    bool IsSteeringLinkAvailable() const override;
    void SetControllerValue(int item, float value, bool send) override;
    void LoadControllerSettings(void *unused, int which) override;
    void ApplyConfiguration() override;
    double GetControllerReading(int index) const override;
    void Engage() override;
    void Disengage() override;
    bool IsEngaged() const override;
    bool ReportsOwnEngageState() const override;
    // The controller's own word that an engage would take: its readiness flag.
    bool CanEngage() const override;
    void SetEngagePermitted(bool permitted) override;
    // The console's verdict of the last epoch on engaging, kept for its callers.
    bool IsEngagePermitted() const { return m_EngagePermitted; }
    int GetReasonCodeA() const override;
    int GetReasonCodeB() const override;
    QString GetEngageStatusText(int code) const override;
    double GetLinkValueZero() const override;
    bool IsReceiverReady() const override;
    bool IsFeatureSupported(int index) const override;

    // The controller, its connection and engagement.
    bool IsControllerConnected() const override;
    bool IsControllerReady() const override;
    bool GetConfigurationResultA() const override;
    bool GetConfigurationResultB() const override;
    bool IsProfileChangeAllowed() const override;
    void ReloadControllerConfiguration(bool restart, bool force) override;
    bool IsResetRequired(int controllerType, int vehicleModel) const override;
    bool IsResetRequiredForProfile(const QString &profileKey) const override;
    bool GetControllerFlag() const override;
    bool GetEngageConditions(bool conditions[12]) const override;
    bool GetEngageConditionCodes(char codes[12]) const override;
    bool IsReverseStationReady() const override;

    // Calibrations.
    int StartCalibration(int kind, int value) override;
    int ControlCalibration(int kind, int command) override;
    int SetCalibrationValue(int kind, int value) override;
    double GetCalibrationValue(int kind, int index) const override;
    int SetCalibrationOption(int kind, bool succeeded, bool apply) override;
    bool GetCalibrationStatus(int kind, bool *out) const override;
    void SetCalibrationModeFlag(bool set) override;

    // Plain controller operations.
    int GetControllerStateCodeA() const override;
    int GetControllerStateCodeB() const override;
    QList<int> GetSupportedOptions(int group) const override;
    bool SetControllerModes(int modeA, int modeB) override;
    void QueryControllerState() override;
    void RequestControllerActionA() override;
    void RequestControllerActionB() override;
    int GetControllerStatusValue() const override;
    void SetControllerOffsets(float first, float second) override;
    // The receiver drift, handed to the controller as the offsets it corrects by.
    void SetDriftOffsets(float north, float east) override;
    void SetSteeringSystemType(int type, bool swather) override;
    // The controller's own words on a vehicle that differs, its valve and its roll and
    // pitch; empty texts and 0 degrees without a link.
    QString GetVehicleProfileMismatchText() const override;
    QString GetVehicleGeometryMismatchText() const override;
    QString GetRecheckGeometryMismatchText() const override;
    QString GetRecheckProfileMismatchText() const override;
    QString GetValveType() const override;
    double GetRoll() const override;
    double GetPitch() const override;
    QString GetControllerVersionText() const override;
    QString GetControllerIdentText() const override;
    double GetGuidanceOutputA() const override;
    double GetGuidanceOutputB() const override;
    void SetControllerSetting(bool set) override;
    QString GetControllerInfoTextA() const override;
    QString GetControllerInfoTextB() const override;
    QString GetControllerInfoTextC() const override;
    QString GetControllerInfoTextD() const override;
    QString GetControllerInfoTextE() const override;
    int GetControllerIntA() const override;
    int GetControllerIntC() const override;
    bool IsVirtualEngageAllowed() const override;
    void ApplyGpsOutputSettings() override;

    void SetSteeringEnabled(bool enabled) override;
    // The console steers through this link (the integrated steering is set up): all
    // traffic with the controller follows.
    void SetReceiverActive(bool active) override;
    void SetVehicleImplementGeometry(bool frontImplement, bool trailed, float towOffset, float lookAhead,
                                     float swathWidth, float overlap) override;
    void SetPatternStraight() override;
    void SetPatternCurve(bool fixed, bool projectLines, bool identical) override;
    void SetPatternPivot() override;
    void SetPatternGuideLock() override;
    void ClearPath() override;
    bool HasPath() const override;
    // The controller holds the wayline the console has: it was handed over, or recorded
    // along, since the controller last came up.
    bool IsWaylineSynchronized() const override;
    bool IsRecording() const override;
    // A pivot wayline of two points or more is held; while a pivot is recorded, the
    // distance by which its circle does not close yet is what the controller reports.
    bool HasPivotPath() const override;
    bool IsPivotDistanceActive() const override;
    bool IsRecordingPaused() const override;
    bool IsGuidancePathAvailable(int swath) const override;
    void SetPathOffset(double distance, int side) override;
    void SetStraightLine(const TSegment &line) override;
    void SetCurvePoints(const std::vector<TWorldPoint> &points) override;
    void SetPivot(const TWorldPoint &centre, double radius) override;
    void StartRecording() override;
    void AddRecordingPoint(double x, double y, double heading) override;
    int GetRecordingPointCount() const override;
    int GetMaxPathPoints() const override;
    void SetRecordingPaused(bool paused) override;
    void SetRecordingOption(bool option) override;
    void FinishRecording() override;
    void GetGuidanceError(double x, double y, double heading, int *swath, double *crossTrack,
                          int *direction) const override;
    bool GetPathPoints(std::vector<TWorldPoint> &points) const override;
    bool GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &points, bool trim) const override;
    bool GetGuidanceLine(int swath, TSegment &line) const override;
    bool GetGuidanceCircle(int swath, TWorldPoint &centre, double &radius) const override;
    TSegment GetPathEnds(bool firstPair) const override;
    void GetRecordedCurve(std::vector<TWorldPoint> &points) const override;
    int GetRecordingPercent() const override;
    void GetRecordingDistance(double *distance, bool *closed) const override;
    void SetSmoothingRadius(float radius) override;
    void SetSwathShift(int shift) override;

    void SetupSBAS(const TCorrectionSettings &settings) override;

    // The receiver inside the controller.
    QString GetFirmwareVersion() override;
    void ExSatelliteDataEnable() override { EnableSatelliteData(); }
    void ExSatelliteDataDisable() override { DisableSatelliteData(); }
    void SendRawCommand(const QString &command) override { SendCommand(command); }
    // Only a full restart (kind 3) reaches the controller's receiver; the two values are
    // not used for it.
    void ResetReceiver(int kind, double first, double second) override;
    void ToggleSimulation() override;
    // The toolbar asks whether the simulated vehicle moves; the set-up pages whether the
    // receiver is in simulation at all.
    bool IsSimulationRunning() override { return IsSimulationMoving(); }
    bool IsSimulationAvailable() override { return IsSimulationActive(); }
    // The receiver actions of the set-up pages are the simulation controls of the link.
    void SetReceiverParameter(int what, double value, double value2) override { ControlSimulation(what, value, value2); }
    double GetSimulationSpeed() override;
    QString GetModemState() override;
    bool GetSettingFlagA() override { return IsCorrectionOptionA(); }
    bool GetSettingFlagB() override { return IsCorrectionOptionB(); }
    bool GetSourceSettingFlag(int type) override { return IsCorrectionFallbackEnabled(type); }
    QString GetFixTypeName(int fixType) override;
    bool IsCorrectionRepeatable(int setting) override;
    void EnableSatelliteData();
    // Kept on while the GPS output needs the satellites.
    void DisableSatelliteData();
    void SendCommand(const QString &command);
    void SetAntennaOffsets(bool enabled, double first, double second, double third) override;
    // -1 switches the keep-alive off.
    void SetKeepAliveTime(int seconds);
    // Handed to the link on every tick.
    void SetReceiverSetting(bool set);
    // The two options of the active correction source.
    bool IsCorrectionOptionA() const;
    bool IsCorrectionOptionB() const;
    bool IsCorrectionFallbackEnabled(int type) const;
    bool IsGGAOutputEnabled() const;
    bool IsSimulationActive() const;
    bool IsSimulationMoving() const;
    // Kinds 0 start, 1 speed, 2 position, 3 and 4 the controller's own commands.
    void ControlSimulation(int kind, double first, double second);
    bool IsPositionQualityGood() const;
    int GetReceiverIntF() const;
    QString GetReceiverTextA() const;
    QString GetReceiverTextB() const;
    QString GetReceiverTextC() const;
    bool IsReceiverNotResponding() const;
    void ReceiverCommandA();
    void ReceiverCommandB();
    void ReceiverCommandC();
    int GetReceiverRecordA(void *record);
    int GetReceiverRecordB(void *record);
    int SetReceiverOptionA(int value, bool flag);
    int SetReceiverOptionB(int value, bool flag);
    int SetReceiverOptionC(int value, bool flag);
    int GetReceiverIntC() const;
    int GetReceiverIntD(int argument) const;
    int GetReceiverIntE() const;
    int GetReceiverIntG() const;
    int GetReceiverIntI(int argument) const;
    int GetReceiverIntJ();
    int GetReceiverIntK(int argument) const;
    int GetReceiverIntL() const;
    int GetReceiverIntM() const;
    int GetReceiverIntN() const;
    int ReceiverCallA(int value);
    void ModemOperationA();
    void ModemOperationB();
    void ModemOperationC(int value);
    void ModemOperationD();
    void ModemOperationE(bool value);
    void ModemOperationF(int value);
    void ModemOperationG(int value);
    int ModemQueryA();
    int ModemQueryB();
    // The receiver interface's correction link and modem operations.
    void SetCorrectionLinkSource(int source) override { ModemOperationC(source); }
    void StartModemDetection() override { ModemOperationA(); }
    void RequestModemParameters(bool value) override { ModemOperationE(value); }
    bool HasRadioModemParameters() override { return ModemQueryA() != 0; }
    bool HasCellularModemParameters() override { return ModemQueryB() != 0; }
    // The modem settings and the link diagnostics go to the link under its lock; without
    // a link there is nothing to set and nothing to report.
    void ResetModemState() override;
    void SetRadioSettingsReady(bool ready) override;
    void GetGPRSSettings(SRTKGPRSSettings &settings) override;
    void SetGPRSSettings(SRTKGPRSSettings settings) override;
    void GetRadioSettings(SUHFRadioSettings &settings) override;
    void SetRadioSettings(SUHFRadioSettings settings) override;
    void StartModemSync() override;
    void RequestRTKDiagnostics() override;
    void LinkNotifyA() override;
    bool GetRTKDiagnostics(SRTKLinkStatus &status) override;
    bool GetCorrectionInfo(TReceiverCorrectionInfo &info) override;
    bool HasOmniSTARDiagnostics() override { return false; }

    // The receiver inside the controller: what it offers beyond NMEA, and the texts and
    // set-up of its correction link.
    bool SupportsSatelliteData() override { return true; }
    bool HasRTKDiagnostics() override { return true; }
    bool HasLBandDiagnostics() override { return false; }
    bool HasCellularDiagnostics() override { return true; }
    QString GetModemStatusText(int code) override;
    QString GetNetworkTypeText(int code) override { return GetCellularTechnologyText(code); }
    QString GetModemModel() override { return GetModemType(); }
    QString GetCellularTechnologyText(int code) const;
    // "undet" without a link.
    QString GetModemType();
    // Handed on as a copy, then put into effect; nothing without a link.
    void SetModemSettings(const TCorrectionModemConfig *config);

    // The texts of the electric steering wheel's alarm keys, in the current language.
    static const QMap<QByteArray, QString> &BrenvikAlarmTexts();
    // Whether the electric steering wheel reports an alarm; key receives its key. An
    // alarm is written to the user log.
    bool GetBrenvikAlarm(QByteArray &key);

    // The controller's disengage count and the reason of the last one.
    int GetDisengageCount() const;
    int GetLastDisengageReason() const;
    // The text of an engage or disengage reason code.
    static QString EngageStatusText(int code);
    // The vehicle's dimensions for the controller; the planner's recording takes its
    // turning radius from them.
    void SetVehicleGeometry(const SVehicleGeometry &geometry) override;
    // The active vehicle's steering settings, which the configuration holds from its
    // profile, for the controller: the geometry and tuning as LoadControllerSettings
    // reads them, with the flag of a swather.
    void SetVehicleProfile(const QString &profilePath, bool swather) override;

protected:
    // Every 100 ms.
    void timerEvent(QTimerEvent *event) override;
    // The link's error events; every other event goes to QObject.
    bool event(QEvent *event) override;

private slots:
    // The controller's connection has n bytes waiting.
    void OnGPSDataAvailable(int NumberOfBytesTransferred);
    // The correction connection has n bytes waiting.
    void OnDifferentialCorrectionDataAvailable(int NumberOfBytesTransferred);

private:
    void ConnectReceiverPort();
    void RegisterTroubleCodes();
    void CreateNtripAlarm();
    // With m_LinkLock held for writing.
    void RelayPositionSentences();
    void RelayReceiverText();
    void ApplyCorrectionSettingsLinkHeld(const TCorrectionSettings &settings);
    // Follows the connection and the settings check; answers the event it reported
    // to the central controller, 0 for none.
    int UpdateLinkState();
    int UpdateLinkStateLinkHeld();
    void FetchCalibrationResultsLinkHeld();
    void FillVehicleGeometry();
    // The check once new settings went to the controller.
    void RequestCheckLinkHeld();
    bool IsDefaultVehicleActive() const;
    void RemoveEmptyDefaultSteeringProfile();
    // Once a second: the controller's UI errors, fault codes and disengage reason as
    // trouble codes, alarms and user-log entries.
    void PollTroubleCodes();
    void PollUiErrors();
    void PollPowerCycleRequest();
    void PollFaultCodes();
    void PollDisengageReason();
    void HandOnLogRecordsLinkHeld();

    // Ticks of every link the process built; the poll runs on the 1st, 11th, ... tick.
    static int s_TickCount;

    friend class TStevraAPITestAccess;

    bool LoadSteeringLibrary();
    void CreateEngine();

    // The steps below expect m_PathLock held for writing; those that call the link take
    // m_LinkLock themselves unless their name says they expect it held.
    void ApplyPatternKind(bool flagA, bool flagB, bool flagC);
    void LoadTwoPointLine(const TSegment &line);
    void LoadPivotLine(const TWorldPoint &centre, double radius);
    void LoadEngine(int count);
    void UploadWayline(int count);
    void InvalidateCaches() const;
    int BuildPathCache() const;
    void TrimPathEnds(std::vector<TWorldPoint> &points) const;
    void RefreshPathEnds();
    int BuildSwathCache(int swath) const;
    // With m_LinkLock held for writing as well.
    void ClearPathStateLinkHeld();
    void FinishRecordingLinkHeld();
    void SetSwathShiftValueLinkHeld(int shift);
    // The engine-plane point the look-ahead distance ahead of a field position.
    void AheadInEnginePlane(double x, double y, double mathAngle, double &engineX, double &engineY) const;
    // The buffers' points back in the field plane.
    std::vector<TWorldPoint> BufferPoints(int count) const;
    bool IsLinkSteering() const { return m_SteeringEnabled && m_Link; }
    // A call into the link under the lock for reading or writing; for operations that
    // require a link.
    template <typename TCall>
    auto ReadLink(TCall call) const
    {
        QReadLocker locker(&m_LinkLock);
        return call(static_cast<const TStevraLink &>(*m_Link));
    }
    template <typename TCall>
    auto WriteLink(TCall call)
    {
        QWriteLocker locker(&m_LinkLock);
        return call(*m_Link);
    }
    void ModemOperation(char which, int argument, bool changes);

    TStevraInitialise m_Initialise = nullptr;
    TStevraGetLink m_GetStevraLink = nullptr;
    TStevraFinalise m_Finalise = nullptr;
    TStevraWaitUntilEmpty m_WaitUntilEmpty = nullptr;
    TStevraDestroy m_Destroy = nullptr;
    TStevraLink *m_Link = nullptr;
    bool m_Available = false;
    mutable std::atomic<bool> m_EngagedCache {false};
    std::atomic<bool> m_EngagePermitted {true};
    // 1 straight, 3 curve family, 4 pivot.
    int m_PatternKind = 1;
    bool m_Adaptive = false;
    bool m_ProjectLines = false;
    float m_RecordingSpacing = 3.0f;
    float m_RecordingAngle = 30.0f; // degrees
    float m_GeometryValue = 10.0f;
    float m_LookAhead = 0.0f;
    mutable std::vector<double> m_PointsX;
    mutable std::vector<double> m_PointsY;
    std::atomic<bool> m_SteeringEnabled {false};
    bool m_PathExists = false;
    // The wayline went to the controller since the link last came up.
    std::atomic<bool> m_WaylineSent {false};
    bool m_Recording = false;
    bool m_FirstPoint = false;
    TWorldPoint m_LineStart;
    TWorldPoint m_LineEnd;
    TWorldPoint m_LineStartCopy;
    TWorldPoint m_LineEndCopy;
    int m_RecordedPointCount = 0;
    mutable QReadWriteLock m_LinkLock;
    mutable QReadWriteLock m_PathLock;
    TGuidanceCurve m_RecordedCurve;
    mutable int m_AvailableSwath = -9999;
    mutable bool m_AvailableSwathAnswer = false;
    mutable float m_LastCrossTrack = 0.0f;
    float m_ProjectLinesSpacing = 0.0f;
    mutable std::vector<TWorldPoint> m_SwathCache;
    mutable int m_SwathCacheNumber = -9999;
    mutable std::vector<TWorldPoint> m_PathCache;
    mutable bool m_PathCacheValid = false;
    mutable float m_RecordingProgressMax = 0.0f;
    // 0 unconnected .. 6 ready; kept by the tick, read without a lock.
    std::atomic<int> m_ConnectionState {0};
    const int m_ReceiverType;
    std::unique_ptr<TStevraPP> m_Engine;
    float m_SmoothingRadius = 5.0f;
    int m_SwathShift = -999;
    bool m_RecordingPaused = false;

    // The link to the controller: its event type, state and the reports it last gave.
    int m_LinkEventType = 0;
    QBasicTimer m_Timer;
    // Set under m_LinkLock; the tick looks at it before taking the lock.
    std::atomic<bool> m_CorrectionPending{false};
    QString m_SteeringStatus = QStringLiteral("gggggggggggg");
    // The controller has been told that the steering valve asks for a power cycle; told
    // again only after the request went away.
    bool m_PvedEventRaised = false;
    TAlarmManager *m_AlarmManager = nullptr;
    TAlarm *m_NtripAlarm = nullptr;
    // The receiver setting, handed to the link on every tick.
    std::atomic<bool> m_LinkFlag {false};
    bool m_Connected = false;
    int m_Countdown = 150;
    bool m_ProfileMatches = false;
    bool m_GeometryMatches = false;
    bool m_GeometrySent = false;
    // Set by the controller actions A (hydraulic minimums) and B (wheel angle sensor).
    bool m_HydraulicCalibrationPending = false;
    bool m_CalibrationResultsPending = false;
    std::atomic<bool> m_ControllerSetting {false};
    bool m_CalibrationModeFlag = false;
    // As the controller takes them: zero-filled, so that its byte-wise comparison sees
    // no stale padding.
    char m_VehicleProfile[StevraProfileBlockSize] = {};
    char m_VehicleGeometry[StevraGeometryBlockSize] = {};
    QVector<int> m_UiErrors;
    QVector<int> m_FaultCodes;
    int m_LastDisengageReason = 0;

public:
    // Empty and false without a link.
    QString GetControllerName() const override;
    bool IsManualWASCalibration() const override;
    // The key of the electric steering wheel's active alarm, which is the controller's
    // current fault; false without one. Unlike GetBrenvikAlarm it writes no log entry.
    bool GetFaultCode(QByteArray &code) const override;

    // Seeding of the built-in receiver's position, the link's answers unchanged; without
    // a link it is never ready and has no status.
    bool IsReadyForSeeding() override;
    void StartSeeding() override;
    bool GetSeedingStatus(QByteArray &status) override;
    // The receiver inside the controller answers: the link reports it ready; false
    // without a link.
    bool IsReceiverConnected() override;

    // The receiver inside the controller names its correction base position; 0 with the
    // bytes unchanged without a link.
    int RequestBasePosition(QByteArray &basePosition) override;
};

#endif
