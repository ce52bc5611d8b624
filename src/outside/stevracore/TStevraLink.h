#ifndef TSTEVRALINK_H
#define TSTEVRALINK_H

#include <QByteArray>
#include <QChar>
#include <QEvent>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QObject;
class TConnection;
class TUserLogAccessor;
struct SRTKGPRSSettings;
struct SRTKLinkStatus;
struct SUHFRadioSettings;
struct TCorrectionSettings;
struct TReceiverCorrectionInfo;

// The sizes of the vehicle profile and of the vehicle geometry and tuning block as the
// controller stores them; the calibration results come laid out like the geometry.
constexpr int StevraProfileBlockSize = 88;
constexpr int StevraGeometryBlockSize = 360;

// What the link posts to its event receiver when the receiver answers with an error:
// the error's index, and whether an error response waits to be fetched.
class TStevraLinkEvent : public QEvent
{
public:
    TStevraLinkEvent(int type, int errorIndex, bool responseWaiting)
        : QEvent(QEvent::Type(type)), m_ErrorIndex(errorIndex), m_ResponseWaiting(responseWaiting)
    {
    }
    int ErrorIndex() const { return m_ErrorIndex; }
    bool IsResponseWaiting() const { return m_ResponseWaiting; }

private:
    int m_ErrorIndex;
    bool m_ResponseWaiting;
};

// One user-log entry the link queued; a filter group of 0 is written unfiltered.
struct TStevraLogRecord
{
    int group = 0;
    int category = 0;
    int level = 0;
    int code = 0;
    QString message;
    QString source;
};

// The modem set-up for the receiver's correction link, passed on as it is given. It
// carries the access point's credentials: neither the console nor the link logs it.
struct TCorrectionModemConfig
{
    quint8 enabled = 0;
    QString accessPoint;
    QString pin;
    qint64 value = 0;
    qint32 numbers[6] = {};
    quint8 flag = 0;
    qint32 mode = 0;
    quint8 block[96] = {};
    QStringList texts;
    qint32 first = 0;
    qint32 second = 0;
};

// The link object of the steering-controller library: it speaks with the steering
// controller and the receiver inside it. The console calls it only under its own link
// lock.
class TStevraLink
{
public:
    virtual ~TStevraLink() = default;

    // Takes n bytes that arrived from the controller off the connection.
    virtual void ProcessReceivedBytes(int n) = 0;
    // The controller's 12 steering status characters (a NUL may end them early).
    virtual const char *GetSteeringStatus() const = 0;
    virtual bool HasRelaySentences() const = 0;
    virtual bool HasReceiverText() const = 0;
    // The receiver's position sentences for the console's GPS input, without line ends;
    // which second sentence the flag selects is the link's.
    virtual QString GetFirstRelaySentence() = 0;
    virtual QString GetSecondRelaySentence(bool flag) = 0;
    virtual QString GetReceiverText() = 0;

    // The receiver answers with errors as TStevraLinkEvent posted to this object; the
    // answer is the event type.
    virtual int RegisterEventReceiver(QObject *receiver) = 0;
    // The waiting error response; false when there is none.
    virtual bool GetErrorResponse(QByteArray &response) = 0;
    virtual void AcknowledgeEvent(int errorIndex) = 0;

    // Every 100 ms: the tick flag, then the tick.
    virtual void SetTickFlag(bool flag) = 0;
    virtual void Tick() = 0;

    // A steering controller answers on the connection.
    virtual bool IsConnected() const = 0;
    virtual bool IsControllerPresent() const = 0;
    virtual bool IsControllerSettingsReady() const = 0;
    // True when the controller's copy matches the block.
    virtual bool CheckVehicleProfile(const char *profile) = 0;
    virtual bool CheckVehicleGeometry(const char *geometry) = 0;
    // True when the controller took the block for a verdict of its own.
    virtual bool VerifyVehicleProfile(const char *profile) = 0;
    virtual bool VerifyVehicleGeometry(const char *geometry, bool flag) = 0;
    virtual void SendVehicleProfile(const char *profile) = 0;
    virtual void SendVehicleGeometry(const char *geometry, bool flag) = 0;
    // Below 2 while undecided, 2 for a match, above 2 for a mismatch.
    virtual int GetProfileVerdict() const = 0;
    virtual void ClearProfileVerdict() = 0;
    virtual int GetGeometryVerdict() const = 0;
    virtual void SetProfileInUse(bool inUse) = 0;
    virtual void SetGeometryInUse(bool inUse) = 0;
    virtual void SetGeometryChanged(bool changed) = 0;
    virtual void SetBrandMode(bool brandMode) = 0;
    virtual void ClearVehicleProfile() = 0;
    virtual void SetParameter(int identifier, float value, bool flag) = 0;
    virtual void SetAntennaSettings(bool enabled, double first, double second, double third) = 0;
    virtual QString GetControllerModel() const = 0;
    // What differs between the console's vehicle and the controller's copy, in the
    // controller's words: which 0 the profile, 1 the geometry, 2 the geometry and 3 the
    // profile on a later check. Empty while nothing differs.
    virtual QString GetMismatchText(int which) const = 0;
    // The name of the steering valve the controller drives ("PVED", ...); empty while
    // none is known.
    virtual QString GetValveType() const = 0;
    // The vehicle's roll and pitch as the controller's sensors measure them, degrees.
    virtual double GetRollAngle() const = 0;
    virtual double GetPitchAngle() const = 0;
    // Fills a block of StevraGeometryBlockSize bytes.
    virtual void GetCalibrationResults(char *results) = 0;
    // Counted since the link was created; the reason code of the last one.
    virtual int GetDisengageCount() const = 0;
    virtual int GetLastDisengageReason() const = 0;

    // The receiver's firmware text; the changed flag is raised by the link and cleared
    // by the console.
    virtual QString GetReceiverFirmwareVersion() const = 0;
    virtual bool IsReceiverFirmwareChanged() const = 0;
    virtual void ClearReceiverFirmwareChanged() = 0;
    // The controller's integrated receiver is ready.
    virtual bool IsReceiverReady() const = 0;
    virtual QString GetReceiverIdentification() const = 0;
    virtual void ApplyCorrectionSettings(const TCorrectionSettings &settings) = 0;
    virtual void SetModemConfiguration(const TCorrectionModemConfig &config) = 0;
    // NUL-padded.
    virtual QByteArray GetModemType() = 0;
    // What the correction modem is doing ("undet", "idle", "failed", ...); NUL-padded.
    virtual QByteArray GetModemState() = 0;

    // The active UI errors; false when the controller gave no list.
    virtual bool GetUiErrors(QVector<int> &codes) = 0;
    // The active fault codes, each with its one-character tag.
    virtual void GetFaultCodes(QVector<int> &codes, QVector<QChar> &tags) = 0;
    // The active alarm key of the electric steering wheel (NUL-padded); false without one.
    virtual bool GetBrenvikAlarm(QByteArray &key) = 0;
    // The queued user-log records, handed over.
    virtual QList<TStevraLogRecord> TakeLogRecords() = 0;

    // The wayline the controller steers along, in the controller's plane (second axis
    // north): its kind (1 straight, 3 curve family, 4 pivot) with three pattern flags,
    // the reference origin of the plane, then the points.
    virtual void SetPatternKind(int kind, bool flagA, bool flagB, bool flagC) = 0;
    virtual void SetReferenceOrigin(double latitude, double longitude, double height) = 0;
    virtual void SetWayline(int count, const double *xs, const double *ys) = 0;
    virtual void ClearWayline() = 0;
    virtual void SetPathOffset(double offset) = 0;
    virtual void SetSmoothingRadius(float radius) = 0;
    virtual void SetSwathShift(int shift) = 0;
    virtual void SetImplementGeometry(bool front, bool trailed, float towOffset, float lookAhead, float swathWidth,
                                      float overlap) = 0;
    // Curve recording by the controller: relative to the existing wayline or not, then
    // start, pause, the recording option and the end.
    virtual void SetRecordRelative(bool relative) = 0;
    virtual void StartRecording() = 0;
    virtual void SetRecordingPaused(bool paused) = 0;
    virtual void SetRecordingOption(bool option) = 0;
    virtual void FinishRecording() = 0;
    // The controller's own guidance for the current position: its swath (in its own
    // numbering), cross-track error and the wayline heading; false when it has none.
    virtual bool GetGuidance(int &swath, double &crossTrack, double &lineHeading) const = 0;

    // The vehicle profile in use changed; the console powers down.
    virtual void NotifyVehicleLoaded() = 0;
    virtual void SetPowerDown(bool powerDown) = 0;
    // Takes n bytes of differential correction data off the correction connection.
    virtual void ProcessCorrectionBytes(int n) = 0;

    // Engagement. The steering status (GetSteeringStatus) is also the controller's
    // twelve engage conditions, one of 'g', 'd', 'b' or 'c' each.
    virtual void Engage() = 0;
    virtual void Disengage() = 0;
    virtual bool IsEngaged() const = 0;
    // The controller is ready to steer, by its own judgement.
    virtual bool IsReady() const = 0;
    // The controller is busy with work that a reset would disturb.
    virtual bool IsBusy() const = 0;
    virtual bool GetControllerFlag() const = 0;
    virtual bool ReportsOwnEngageState() const = 0;
    virtual bool IsReverseStationReady() const = 0;
    virtual bool IsFeatureSupported(int index) const = 0;

    // Calibrations, by kind 0-4 (-1 for none the controller knows).
    virtual int StartCalibration(int kind, int value) = 0;
    virtual int ControlCalibration(int kind, int command) = 0;
    virtual int SetCalibrationValue(int kind, int value) = 0;
    virtual double GetCalibrationValue(int kind, int index) = 0;
    virtual int SetCalibrationOption(int kind, bool succeeded, bool apply) = 0;
    virtual bool IsCalibrated(int kind) const = 0;

    // Configuration and plain controller operations.
    // Refills a block of StevraGeometryBlockSize bytes from the controller's settings.
    virtual void ReadVehicleGeometry(char *geometry, bool flag) = 0;
    virtual void SetGuidanceSetup(float radius, float second, float tolerance) = 0;
    virtual int GetControllerStateCodeA() = 0;
    virtual int GetControllerStateCodeB() = 0;
    virtual QList<int> GetSupportedOptions(int group) = 0;
    virtual bool SetControllerModes(int modeA, int modeB) = 0;
    virtual void QueryControllerState() = 0;
    virtual void RequestControllerActionA() = 0;
    virtual void RequestControllerActionB() = 0;
    virtual double GetControllerReading(int index) = 0;
    virtual int GetControllerStatusValue() const = 0;
    virtual void SetControllerOffsets(float first, float second) = 0;
    // The kind of steering system the controller drives; the flag marks a swather's.
    virtual void SetSteeringSystemType(int type, bool swather) = 0;
    virtual QString GetControllerVersionText() const = 0;
    virtual QString GetControllerIdentText() const = 0;
    virtual double GetGuidanceOutputA() const = 0;
    virtual double GetGuidanceOutputB() const = 0;
    virtual QString GetControllerInfoText(int which) const = 0;
    virtual int GetControllerIntA() const = 0;
    virtual int GetControllerIntC() const = 0;
    virtual bool IsVirtualEngageAllowed() const = 0;
    virtual void SetGpsOutput(bool first, bool second, float rate) = 0;

    // The receiver inside the controller.
    virtual void EnableSatelliteData() = 0;
    virtual void DisableSatelliteData() = 0;
    virtual void SendCommand(const QByteArray &command, int first, int second, int third) = 0;
    virtual void SetKeepAliveTime(int seconds) = 0;
    // Restarts the receiver; kind 3 is a full restart.
    virtual void ResetReceiver(int kind) = 0;
    // The receiver's current fix code.
    virtual int GetFixCode() const = 0;
    virtual bool IsCorrectionRepeatable(int setting) const = 0;
    virtual bool IsSimulationActive() const = 0;
    virtual double GetSimulationSpeed() const = 0;
    virtual void SetSimulationSpeed(double speed) = 0;
    virtual void PrepareSimulation() = 0;
    virtual void SetSimulationPosition(double latitude, double longitude, double third) = 0;
    virtual void SimulationCommandA() = 0;
    virtual void SimulationCommandB() = 0;
    // The modem settings take effect with the second call.
    virtual void ApplyModemSettings() = 0;
    virtual int GetReceiverIntF() const = 0;
    virtual QString GetReceiverInfoText(int which) const = 0;
    virtual bool IsReceiverNotResponding() const = 0;
    // Commands A, B and C by the letter's index 0, 1, 2.
    virtual void ReceiverCommand(int which) = 0;
    virtual int GetReceiverRecord(int which, void *record) = 0;
    virtual int SetReceiverOption(int which, int value, bool flag) = 0;
    // The receiver's values C, D, E, G, I, J, K, L, M and N by their letter; D, I and K
    // take an argument.
    virtual int GetReceiverInt(char which, int argument) const = 0;
    virtual int ReceiverCallA(int value) = 0;
    // Modem operations A to G by their letter, with their argument where they take one.
    virtual void ModemOperation(char which, int argument) = 0;
    virtual int ModemQuery(int which) = 0;

    // The controller's last two engage reason codes, as it reports them.
    int ReasonCodeA = 0;
    int ReasonCodeB = 0;

    // The controller wants its wheel angle sensor calibrated by the driver turning the
    // wheel, not by steering the vehicle itself.
    virtual bool IsManualWASCalibration() const = 0;

    // Seeding of the receiver's high-precision position from the one it saved at power
    // down: whether it can start now, starting it, and its status text once there is one
    // ("succeed" when done, empty while running, any other text a failure).
    virtual bool IsReadyForSeeding() = 0;
    virtual void StartSeeding() = 0;
    virtual bool GetSeedingStatus(QByteArray &status) const = 0;

    // Fills in the name of the correction base position the receiver works against and
    // answers non-zero; 0 with the bytes unchanged when it knows none.
    virtual int RequestBasePosition(QByteArray &basePosition) const = 0;

    // The receiver's correction modem settings and diagnostics. The settings given are
    // written into the modem by StartModemConfiguration; a link without a controller has
    // no settings to give, no link status and no correction-service state.
    virtual void ResetModemState() = 0;
    virtual void SetRadioSettingsReady(bool ready) = 0;
    virtual void GetGPRSSettings(SRTKGPRSSettings &settings) = 0;
    virtual void SetGPRSSettings(const SRTKGPRSSettings &settings) = 0;
    virtual void GetRadioSettings(SUHFRadioSettings &settings) = 0;
    virtual void SetRadioSettings(const SUHFRadioSettings &settings) = 0;
    virtual void StartModemConfiguration() = 0;
    virtual void StartRTKLinkDiagnostics() = 0;
    virtual void StopRTKLinkDiagnostics() = 0;
    virtual bool GetRTKLinkStatus(SRTKLinkStatus *status) = 0;
    virtual bool GetCorrectionInfo(TReceiverCorrectionInfo *info) = 0;
};

// The library's five entry points, resolved by these names.
extern "C" {
using TStevraInitialise = int (*)(TUserLogAccessor *userLog);
using TStevraGetLink = TStevraLink *(*)(TConnection *connection, int options);
using TStevraFinalise = void (*)();
using TStevraWaitUntilEmpty = int (*)();
using TStevraDestroy = void (*)();
}

#endif
