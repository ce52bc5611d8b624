#ifndef TFAKESTEVRALINK_H
#define TFAKESTEVRALINK_H

#include "TConnection.h"
#include "TGPSAPI.h"
#include "TStevraLink.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <cstring>

// A steering-controller link the tests script: what it answers is set through its
// public members, and what the console asked of it is kept in calls, one line per
// operation that changes the controller ("Name(arguments)"). The test reaches the one
// instance through the plug-in's FakeStevraLinkInstance.
class TFakeStevraLink : public TStevraLink
{
public:
    explicit TFakeStevraLink(TConnection *connection) : connection(connection) {}

    // Posts an error event to the registered receiver, as the receiver's answer would.
    void PostError(int errorIndex, bool responseWaiting)
    {
        if (eventReceiver)
            QCoreApplication::postEvent(eventReceiver, new TStevraLinkEvent(eventType, errorIndex, responseWaiting));
    }

    void ProcessReceivedBytes(int n) override
    {
        QByteArray buffer(n, '\0');
        const int read = connection ? connection->Read(buffer.data(), n) : 0;
        received += buffer.left(read > 0 ? read : 0);
    }
    const char *GetSteeringStatus() const override { return status; }
    bool HasRelaySentences() const override { return relaySentences; }
    bool HasReceiverText() const override { return !receiverText.isEmpty(); }
    QString GetFirstRelaySentence() override { return firstSentence; }
    QString GetSecondRelaySentence(bool flag) override { return secondSentence[flag]; }
    QString GetReceiverText() override { return receiverText; }

    int RegisterEventReceiver(QObject *receiver) override
    {
        eventReceiver = receiver;
        return eventType;
    }
    bool GetErrorResponse(QByteArray &response) override
    {
        response = errorResponse;
        return !errorResponse.isNull();
    }
    void AcknowledgeEvent(int errorIndex) override { acknowledged.append(errorIndex); }

    void SetTickFlag(bool flag) override { calls << QStringLiteral("SetTickFlag(%1)").arg(flag); }
    void Tick() override { ++ticks; }

    bool IsConnected() const override { return connected; }
    bool IsControllerPresent() const override { return controllerPresent; }
    bool IsControllerSettingsReady() const override { return settingsReady; }
    bool CheckVehicleProfile(const char *profile) override
    {
        checkedProfile = QByteArray(profile, StevraProfileBlockSize);
        return profileMatches;
    }
    bool CheckVehicleGeometry(const char *geometry) override
    {
        checkedGeometry = QByteArray(geometry, StevraGeometryBlockSize);
        return geometryMatches;
    }
    bool VerifyVehicleProfile(const char *) override { return profileVerifies; }
    bool VerifyVehicleGeometry(const char *, bool) override { return geometryVerifies; }
    void SendVehicleProfile(const char *profile) override
    {
        sentProfile = QByteArray(profile, StevraProfileBlockSize);
        calls << QStringLiteral("SendVehicleProfile");
    }
    void SendVehicleGeometry(const char *geometry, bool flag) override
    {
        sentGeometry = QByteArray(geometry, StevraGeometryBlockSize);
        calls << QStringLiteral("SendVehicleGeometry(%1)").arg(flag);
    }
    int GetProfileVerdict() const override { return profileVerdict; }
    void ClearProfileVerdict() override { calls << QStringLiteral("ClearProfileVerdict"); }
    int GetGeometryVerdict() const override { return geometryVerdict; }
    void SetProfileInUse(bool inUse) override { calls << QStringLiteral("SetProfileInUse(%1)").arg(inUse); }
    void SetGeometryInUse(bool inUse) override { calls << QStringLiteral("SetGeometryInUse(%1)").arg(inUse); }
    void SetGeometryChanged(bool changed) override
    {
        calls << QStringLiteral("SetGeometryChanged(%1)").arg(changed);
    }
    void SetBrandMode(bool brandMode) override { calls << QStringLiteral("SetBrandMode(%1)").arg(brandMode); }
    void ClearVehicleProfile() override { calls << QStringLiteral("ClearVehicleProfile"); }
    void SetParameter(int identifier, float value, bool flag) override
    {
        calls << QStringLiteral("SetParameter(%1,%2,%3)").arg(identifier).arg(double(value)).arg(flag);
    }
    void SetAntennaSettings(bool enabled, double first, double second, double third) override
    {
        calls << QStringLiteral("SetAntennaSettings(%1,%2,%3,%4)").arg(enabled).arg(first).arg(second).arg(third);
    }
    QString GetControllerModel() const override { return controllerModel; }
    void GetCalibrationResults(char *results) override
    {
        std::memcpy(results, calibration.constData(), StevraGeometryBlockSize);
    }
    int GetDisengageCount() const override { return disengageCount; }
    int GetLastDisengageReason() const override { return lastDisengageReason; }

    QString GetReceiverFirmwareVersion() const override { return firmware; }
    bool IsReceiverFirmwareChanged() const override { return firmwareChanged; }
    void ClearReceiverFirmwareChanged() override { firmwareChanged = false; }
    bool IsReceiverReady() const override { return receiverReady; }
    QString GetReceiverIdentification() const override { return receiverIdentification; }
    void ApplyCorrectionSettings(const TCorrectionSettings &settings) override
    {
        appliedCorrectionSources.append(settings.source);
    }
    void SetModemConfiguration(const TCorrectionModemConfig &config) override
    {
        modemConfigurations.append(config);
    }
    QByteArray GetModemType() override { return modemType; }

    bool GetUiErrors(QVector<int> &codes) override
    {
        codes = uiErrors;
        return uiErrorsAnswer;
    }
    void GetFaultCodes(QVector<int> &codes, QVector<QChar> &tags) override
    {
        codes = faultCodes;
        tags = faultTags;
    }
    bool GetBrenvikAlarm(QByteArray &key) override
    {
        key = brenvikKey;
        return brenvikActive;
    }
    QList<TStevraLogRecord> TakeLogRecords() override
    {
        QList<TStevraLogRecord> records;
        records.swap(logRecords);
        return records;
    }

    // The wayline the controller steers along.
    void SetPatternKind(int kind, bool a, bool b, bool c) override
    {
        calls << QStringLiteral("SetPatternKind(%1,%2,%3,%4)").arg(kind).arg(a).arg(b).arg(c);
    }
    void SetReferenceOrigin(double, double, double) override { calls << QStringLiteral("SetReferenceOrigin"); }
    void SetWayline(int count, const double *, const double *) override
    {
        calls << QStringLiteral("SetWayline(%1)").arg(count);
    }
    void ClearWayline() override { calls << QStringLiteral("ClearWayline"); }
    void SetPathOffset(double offset) override { calls << QStringLiteral("SetPathOffset(%1)").arg(offset); }
    void SetSmoothingRadius(float radius) override
    {
        calls << QStringLiteral("SetSmoothingRadius(%1)").arg(double(radius));
    }
    void SetSwathShift(int shift) override { calls << QStringLiteral("SetSwathShift(%1)").arg(shift); }
    void SetImplementGeometry(bool, bool, float, float, float, float) override
    {
        calls << QStringLiteral("SetImplementGeometry");
    }
    void SetRecordRelative(bool) override {}
    void StartRecording() override {}
    void SetRecordingPaused(bool) override {}
    void SetRecordingOption(bool) override {}
    void FinishRecording() override {}
    bool GetGuidance(int &, double &, double &) const override { return false; }

    TConnection *const connection;
    QByteArray received;
    char status[12] = {'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g'};
    bool relaySentences = false;
    QString firstSentence;
    // By the flag it is asked with.
    QString secondSentence[2];
    QString receiverText;

    QObject *eventReceiver = nullptr;
    const int eventType = QEvent::registerEventType();
    QByteArray errorResponse;
    QVector<int> acknowledged;

    int ticks = 0;
    bool connected = false;
    bool controllerPresent = false;
    bool settingsReady = false;
    bool profileMatches = false;
    bool geometryMatches = false;
    bool profileVerifies = false;
    bool geometryVerifies = false;
    QByteArray checkedProfile;
    QByteArray checkedGeometry;
    QByteArray sentProfile;
    QByteArray sentGeometry;
    int profileVerdict = 0;
    int geometryVerdict = 0;
    QString controllerModel;
    QByteArray calibration = QByteArray(StevraGeometryBlockSize, '\0');
    int disengageCount = 0;
    int lastDisengageReason = 0;

    QString firmware;
    bool firmwareChanged = false;
    bool receiverReady = false;
    QString receiverIdentification;
    QVector<int> appliedCorrectionSources;
    QVector<TCorrectionModemConfig> modemConfigurations;
    QByteArray modemType;

    bool uiErrorsAnswer = false;
    QVector<int> uiErrors;
    QVector<int> faultCodes;
    QVector<QChar> faultTags;
    bool brenvikActive = false;
    QByteArray brenvikKey;
    QList<TStevraLogRecord> logRecords;

    QStringList calls;
};

#endif
