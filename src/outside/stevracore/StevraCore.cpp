// The steering-controller library as a console without a steering controller sees it:
// the link reads what arrives on its connection, finds no controller in it and reports
// nothing connected.

#include "TConnection.h"
#include "TStevraLink.h"

#include <QObject>

#include <cstring>
#include <memory>

namespace {

// Stands in for a link when no controller answers: queries return fixed values and commands do
// nothing, so the console can call the whole interface without testing for a missing link. Only
// the byte-reading methods touch the connection. A pure virtual added to TStevraLink needs an
// override here too, or make_unique in GetStevraLink no longer compiles.
class TUnconnectedStevraLink : public TStevraLink
{
public:
    // The connection is borrowed and may be null, in which case reading does nothing. A non-null
    // one must outlive the calls that read from it.
    explicit TUnconnectedStevraLink(TConnection *connection) : m_connection(connection) {}

    void ProcessReceivedBytes(int n) override
    {
        // Scratch space only: each round overwrites it and nobody looks at the content. A call
        // with n = 600 asks for 256, 256 and then 88 bytes if every read is filled.
        char buffer[256];
        while (m_connection && n > 0) {
            // Never asks for more than is left of n, so bytes beyond the announced count stay on
            // the connection for a later call. The casts keep the comparison between signed
            // values.
            const int read = m_connection->Read(buffer, n < int(sizeof buffer) ? n : int(sizeof buffer));
            // A read that yields nothing or fails ends the loop; without this, n would stop
            // shrinking and the loop could spin forever.
            if (read <= 0)
                break;
            // Counts what was really read rather than what was asked for, so a short read just
            // leads to another round.
            n -= read;
        }
    }
    // Nothing has been heard of a controller, so nothing is known of its status and
    // there is nothing to relay.
    const char *GetSteeringStatus() const override { return "gggggggggggg"; }
    // With both flags false there is no sentence or text to fetch; the getters below still answer
    // with a null QString if called anyway.
    bool HasRelaySentences() const override { return false; }
    bool HasReceiverText() const override { return false; }
    QString GetFirstRelaySentence() override { return QString(); }
    QString GetSecondRelaySentence(bool) override { return QString(); }
    QString GetReceiverText() override { return QString(); }

    // No receiver answers, so no error event is ever posted.
    int RegisterEventReceiver(QObject *) override
    {
        // The static registers the type once, on the first call. Later calls get the same number,
        // even through a link created after Destroy, instead of using up another of Qt's limited
        // user event types.
        static const int type = QEvent::registerEventType();
        return type;
    }
    // The array is left as the caller passed it, so only the return value tells that there is no
    // response.
    bool GetErrorResponse(QByteArray &) override { return false; }
    void AcknowledgeEvent(int) override {}

    void SetTickFlag(bool) override {}
    void Tick() override {}

    bool IsConnected() const override { return false; }
    bool IsControllerPresent() const override { return false; }
    bool IsControllerSettingsReady() const override { return false; }
    bool CheckVehicleProfile(const char *) override { return false; }
    bool CheckVehicleGeometry(const char *) override { return false; }
    // False means the block was not taken for a verdict, which fits the verdict getters below
    // staying at 0.
    bool VerifyVehicleProfile(const char *) override { return false; }
    bool VerifyVehicleGeometry(const char *, bool) override { return false; }
    void SendVehicleProfile(const char *) override {}
    void SendVehicleGeometry(const char *, bool) override {}
    // 0 lies below 2 and so reads as undecided, neither a match nor a mismatch. It never changes,
    // so code waiting for a verdict needs another way out.
    int GetProfileVerdict() const override { return 0; }
    void ClearProfileVerdict() override {}
    int GetGeometryVerdict() const override { return 0; }
    void SetProfileInUse(bool) override {}
    void SetGeometryInUse(bool) override {}
    void SetGeometryChanged(bool) override {}
    void SetBrandMode(bool) override {}
    void ClearVehicleProfile() override {}
    void SetParameter(int, float, bool) override {}
    void SetAntennaSettings(bool, double, double, double) override {}
    QString GetControllerModel() const override { return QString(); }
    bool IsManualWASCalibration() const override { return false; }
    // Writes all 360 bytes, so the caller's buffer must be at least StevraGeometryBlockSize long.
    // Zeroing it keeps the caller from reading uninitialised memory.
    void GetCalibrationResults(char *results) override { std::memset(results, 0, StevraGeometryBlockSize); }
    // A constant count means a caller comparing it with the last value it saw never notices a
    // disengagement.
    int GetDisengageCount() const override { return 0; }
    int GetLastDisengageReason() const override { return 0; }

    QString GetReceiverFirmwareVersion() const override { return QString(); }
    bool IsReceiverFirmwareChanged() const override { return false; }
    void ClearReceiverFirmwareChanged() override {}
    bool IsReceiverReady() const override { return false; }
    QString GetReceiverIdentification() const override { return QString(); }
    void ApplyCorrectionSettings(const TCorrectionSettings &) override {}
    void SetModemConfiguration(const TCorrectionModemConfig &) override {}
    QByteArray GetModemType() override { return QByteArray(); }
    QByteArray GetModemState() override { return QByteArray(); }

    bool GetUiErrors(QVector<int> &codes) override
    {
        // Emptied even though the answer is false, so codes from an earlier call cannot linger in
        // a reused vector.
        codes.clear();
        return false;
    }
    void GetFaultCodes(QVector<int> &codes, QVector<QChar> &tags) override
    {
        // Both vectors are emptied together because a code and its tag belong to each other by
        // position.
        codes.clear();
        tags.clear();
    }
    bool GetBrenvikAlarm(QByteArray &) override { return false; }
    QList<TStevraLogRecord> TakeLogRecords() override { return {}; }

    // Without a controller there is nothing to send a wayline or recording to, and no
    // guidance of its own.
    void SetPatternKind(int, bool, bool, bool) override {}
    void SetReferenceOrigin(double, double, double) override {}
    void SetWayline(int, const double *, const double *) override {}
    void ClearWayline() override {}
    void SetPathOffset(double) override {}
    void SetSmoothingRadius(float) override {}
    void SetSwathShift(int) override {}
    void SetImplementGeometry(bool, bool, float, float, float, float) override {}
    void SetRecordRelative(bool) override {}
    void StartRecording() override {}
    void SetRecordingPaused(bool) override {}
    void SetRecordingOption(bool) override {}
    void FinishRecording() override {}
    // None of the three references is written, so the caller may use them only after a true
    // result.
    bool GetGuidance(int &, double &, double &) const override { return false; }

    void NotifyVehicleLoaded() override {}
    void SetPowerDown(bool) override {}
    // Correction data is for the receiver inside the controller; without one it is
    // read off the connection and dropped like everything else.
    void ProcessCorrectionBytes(int n) override { ProcessReceivedBytes(n); }

    // Nothing to engage; every engage condition stays unknown ("gggggggggggg" above
    // is the console's own starting point, not a verdict of a controller).
    void Engage() override {}
    void Disengage() override {}
    bool IsEngaged() const override { return false; }
    bool IsReady() const override { return false; }
    bool IsBusy() const override { return false; }
    bool GetControllerFlag() const override { return false; }
    bool ReportsOwnEngageState() const override { return false; }
    bool IsReverseStationReady() const override { return false; }
    bool IsFeatureSupported(int) const override { return false; }

    // No controller takes a calibration.
    int StartCalibration(int, int) override { return 0; }
    int ControlCalibration(int, int) override { return 0; }
    int SetCalibrationValue(int, int) override { return 0; }
    // Answers -1.0 where the calibration commands answer 0, which keeps it apart from a value of
    // zero.
    double GetCalibrationValue(int, int) override { return -1.0; }
    int SetCalibrationOption(int, bool, bool) override { return 0; }
    bool IsCalibrated(int) const override { return false; }

    // Overwrites the caller's whole 360-byte block with zeros; nothing it held before survives,
    // and the flag makes no difference.
    void ReadVehicleGeometry(char *geometry, bool) override { std::memset(geometry, 0, StevraGeometryBlockSize); }
    void SetGuidanceSetup(float, float, float) override {}
    int GetControllerStateCodeA() override { return 0; }
    int GetControllerStateCodeB() override { return 0; }
    QList<int> GetSupportedOptions(int) override { return {}; }
    bool SetControllerModes(int, int) override { return false; }
    void QueryControllerState() override {}
    void RequestControllerActionA() override {}
    void RequestControllerActionB() override {}
    double GetControllerReading(int) override { return -1.0; }
    int GetControllerStatusValue() const override { return 0; }
    void SetControllerOffsets(float, float) override {}
    void SetSteeringSystemType(int, bool) override {}
    QString GetMismatchText(int) const override { return QString(); }
    QString GetValveType() const override { return QString(); }
    // 0.0 is also what a level vehicle would give, so the angle alone does not show that a sensor
    // is absent; IsConnected does.
    double GetRollAngle() const override { return 0.0; }
    double GetPitchAngle() const override { return 0.0; }
    QString GetControllerVersionText() const override { return QString(); }
    QString GetControllerIdentText() const override { return QString(); }
    double GetGuidanceOutputA() const override { return 0.0; }
    double GetGuidanceOutputB() const override { return 0.0; }
    QString GetControllerInfoText(int) const override { return QString(); }
    int GetControllerIntA() const override { return 0; }
    int GetControllerIntC() const override { return 0; }
    bool IsVirtualEngageAllowed() const override { return false; }
    void SetGpsOutput(bool, bool, float) override {}

    // No receiver answers: no fix, no simulation, no modem.
    void EnableSatelliteData() override {}
    void DisableSatelliteData() override {}
    void SendCommand(const QByteArray &, int, int, int) override {}
    void SetKeepAliveTime(int) override {}
    void ResetReceiver(int) override {}
    int GetFixCode() const override { return 0; }
    bool IsCorrectionRepeatable(int) const override { return false; }
    bool IsSimulationActive() const override { return false; }
    double GetSimulationSpeed() const override { return 0.0; }
    void SetSimulationSpeed(double) override {}
    void PrepareSimulation() override {}
    void SetSimulationPosition(double, double, double) override {}
    void SimulationCommandA() override {}
    void SimulationCommandB() override {}
    void ApplyModemSettings() override {}
    int GetReceiverIntF() const override { return 0; }
    QString GetReceiverInfoText(int) const override { return QString(); }
    // Nothing has been heard from a receiver.
    bool IsReceiverNotResponding() const override { return true; }
    void ReceiverCommand(int) override {}
    // The untyped record pointer is never dereferenced, so the caller's record keeps its content.
    int GetReceiverRecord(int, void *) override { return 0; }
    int SetReceiverOption(int, int, bool) override { return 0; }
    int GetReceiverInt(char, int) const override { return 0; }
    int ReceiverCallA(int) override { return 0; }
    void ModemOperation(char, int) override {}
    // Answers 1, unlike the integer queries around it, which answer 0.
    int ModemQuery(int) override { return 1; }
    void ResetModemState() override {}
    void SetRadioSettingsReady(bool) override {}
    // The structure is not filled in, so the caller has to initialise it before the call if it
    // reads it afterwards. The same holds for GetRadioSettings.
    void GetGPRSSettings(SRTKGPRSSettings &) override {}
    void SetGPRSSettings(const SRTKGPRSSettings &) override {}
    void GetRadioSettings(SUHFRadioSettings &) override {}
    void SetRadioSettings(const SUHFRadioSettings &) override {}
    void StartModemConfiguration() override {}
    void StartRTKLinkDiagnostics() override {}
    void StopRTKLinkDiagnostics() override {}
    // The status is neither written nor dereferenced; false is the whole answer.
    bool GetRTKLinkStatus(SRTKLinkStatus *) override { return false; }
    bool GetCorrectionInfo(TReceiverCorrectionInfo *) override { return false; }
    // Without a receiver there is no saved position to seed from.
    bool IsReadyForSeeding() override { return false; }
    void StartSeeding() override {}
    bool GetSeedingStatus(QByteArray &) const override { return false; }
    // No receiver has reported the base station it takes its corrections from.
    int RequestBasePosition(QByteArray &) const override { return 0; }

private:
    // Not owned and fixed for the life of the link: another connection takes another call of
    // GetStevraLink.
    TConnection *const m_connection;
};

// Sole owner of the link, shared by the entry points below. At most one link is kept at a time,
// and callers hold plain pointers to it.
std::unique_ptr<TStevraLink> Link;

} // namespace

extern "C" {

// Exported by its plain C name, because the console resolves the entry points by name; the
// visibility attribute keeps it exported even when the library is built with hidden symbols by
// default. The log accessor is not used.
__attribute__((visibility("default"))) int Initialise(TUserLogAccessor *)
{
    return 0;
}

__attribute__((visibility("default"))) TStevraLink *GetStevraLink(TConnection *connection, int)
{
    // The new link is built first, then the assignment deletes the previous one. Pointers from an
    // earlier call dangle from here on, so the console must replace them with the new result.
    Link = std::make_unique<TUnconnectedStevraLink>(connection);
    // Lends the pointer: ownership stays with Link, and the caller must not delete it.
    return Link.get();
}

// Leaves the link alive, so its pointer stays valid until Destroy or the next GetStevraLink.
__attribute__((visibility("default"))) void Finalise()
{
}

__attribute__((visibility("default"))) int WaitUntilEmpty()
{
    // This link queues nothing, so there is nothing to wait for and the call returns at once.
    return 0;
}

__attribute__((visibility("default"))) void Destroy()
{
    // Deletes the link, so no pointer to it may be used afterwards. A second call does nothing,
    // and GetStevraLink can create a new link later.
    Link.reset();
}
}
