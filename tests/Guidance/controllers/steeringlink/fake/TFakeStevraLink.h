/*
 * Plays the controller's side of the link in memory. Bytes read from the connection are cut into
 * lines, and the lines set the connection state and status that the getters report. Getters answer
 * from public members or from the answers map, and most commands do no more than add a line to
 * calls. Tick connects this with a test in another process, first taking new answers from one file
 * and then adding the new calls to another. A test therefore sets members or answers before the
 * console asks, and looks at calls afterwards.
 */
#ifndef TFAKESTEVRALINK_H
#define TFAKESTEVRALINK_H

#include "TConnection.h"
#include "TGPSAPI.h"
#include "TStevraLink.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <cstring>

// A steering-controller link the tests script: what it answers is set through its
// public members, and what the console asked of it is kept in calls, one line per
// operation that changes the controller ("Name(arguments)"). The test reaches the one
// instance through the plug-in's FakeStevraLinkInstance.
class TFakeStevraLink : public TStevraLink
{
public:
    // The connection is borrowed and never deleted here. It may be null, in which case
    // ProcessReceivedBytes reads nothing.
    explicit TFakeStevraLink(TConnection *connection) : connection(connection) {}

    // Posts an error event to the registered receiver, as the receiver's answer would.
    void PostError(int errorIndex, bool responseWaiting)
    {
        // The event has to come from new because postEvent takes ownership of it. It is delivered
        // later, when the receiver's thread handles its events, so a test must let events run
        // before it looks for the effect. Without a registered receiver nothing is posted.
        if (eventReceiver)
            QCoreApplication::postEvent(eventReceiver, new TStevraLinkEvent(eventType, errorIndex, responseWaiting));
    }

    // The controller model: every line "$STVHB,<12 status characters>" that arrives is
    // the controller's heartbeat, connecting it and giving its engage conditions;
    // "$STVOFF" is it going away.
    void ProcessReceivedBytes(int n) override
    {
        QByteArray buffer(n, '\0');
        // Read may deliver fewer than n bytes or a negative result. Only the bytes it reports are
        // kept, so the zero filling of the buffer never reaches the line parser.
        const int read = connection ? connection->Read(buffer.data(), n) : 0;
        const QByteArray bytes = buffer.left(read > 0 ? read : 0);
        // received keeps the whole stream for the test to inspect, while pending holds only what
        // has not yet been handled as a line.
        received += bytes;
        pending += bytes;
        // A line may arrive in pieces. After "$STVO" there is no line end, so nothing is handled;
        // when "FF\r\n" follows, HandleLine gets "$STVOFF" once, with trimmed taking off the
        // carriage return. Several lines in one read are handled in order, and an unfinished tail
        // waits for the next call.
        for (int end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            HandleLine(pending.left(end).trimmed());
    }
    void HandleLine(const QByteArray &line)
    {
        // This test comes first so that receiver text is not tried as a controller line. Lines
        // beginning with "$STV" go on to the checks below even when a receiver is carried, and
        // blank lines change nothing.
        if (carriesReceiver && !line.isEmpty() && !line.startsWith("$STV")) {
            // The receiver inside the controller speaks: the controller is there, with
            // its status unchanged, and what the receiver said goes on to the console.
            connected = controllerPresent = settingsReady = true;
            // The line end was cut off by the caller, so it is put back here. Lines that gather
            // before the console asks stay separate in the text.
            receiverText += QString::fromLatin1(line) + QStringLiteral("\r\n");
            return;
        }
        // The prefix takes 7 characters and the status 12, so 19 is the shortest line the copy
        // below can read in full. A shorter heartbeat is ignored and does not connect the
        // controller; characters after the nineteenth are not used.
        if (line.startsWith("$STVHB,") && line.size() >= 19) {
            connected = controllerPresent = settingsReady = true;
            std::memcpy(status, line.constData() + 7, sizeof status);
        } else if (line == "$STVOFF") {
            // The settings flag and the last status characters stay as they were, so only the
            // connection, the presence and the engagement end here.
            connected = controllerPresent = engaged = false;
        }
    }
    // The twelve characters have no terminating zero. A caller must read them by count, and the
    // pointer shows the new characters after the next heartbeat.
    const char *GetSteeringStatus() const override { return status; }
    bool HasRelaySentences() const override { return relaySentences; }
    bool HasReceiverText() const override { return !receiverText.isEmpty(); }
    QString GetFirstRelaySentence() override { return firstSentence; }
    QString GetSecondRelaySentence(bool flag) override { return secondSentence[flag]; }
    QString GetReceiverText() override
    {
        // Text scripted by a test stays in place and is returned at every call, so HasReceiverText
        // remains true. Only with a carried receiver is the text taken away by reading it.
        if (!carriesReceiver)
            return receiverText;
        QString text;
        // The swap hands over the gathered text and leaves the member empty in one step, so no
        // line is passed on twice.
        text.swap(receiverText);
        return text;
    }

    // There is one receiver at a time, and a later registration replaces it. The returned number
    // is the event type PostError uses, by which the receiver recognises the event.
    int RegisterEventReceiver(QObject *receiver) override
    {
        eventReceiver = receiver;
        return eventType;
    }
    // The result depends on null, not on empty: a response set to an empty but non-null array
    // counts as an answer. The output is assigned in both cases.
    bool GetErrorResponse(QByteArray &response) override
    {
        response = errorResponse;
        return !errorResponse.isNull();
    }
    void AcknowledgeEvent(int errorIndex) override { acknowledged.append(errorIndex); }

    // A bool given to arg is written as a number, so this line reads "SetTickFlag(1)". Lines made
    // through Note write the same value as "true", and a test has to compare with the form its
    // operation uses.
    void SetTickFlag(bool flag) override { calls << QStringLiteral("SetTickFlag(%1)").arg(flag); }
    void Tick() override
    {
        ++ticks;
        ReadAnswerFile();
        WriteJournal();
    }
    // Answers a test in another process sets, a line "Name=true" or "Name=false" each.
    void ReadAnswerFile()
    {
        QFile file(answerFile);
        // When the file is absent the answers already held stay in force. Taking a line out of the
        // file does not withdraw its answer either; it has to be set to false.
        if (answerFile.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const int equals = line.indexOf('=');
            // The name must not be empty, and spaces around both parts are dropped. " IsReady =
            // true " sets IsReady to true, whereas "IsReady=1" sets it to false, because only the
            // exact word "true" counts.
            if (equals > 0)
                answers.insert(QString::fromLatin1(line.left(equals).trimmed()), line.mid(equals + 1).trimmed() == "true");
        }
    }
    // The calls noted since the last tick go to the journal, but for the tick's own flag.
    void WriteJournal()
    {
        QFile file(journal);
        // With nothing new the file is not opened at all. If opening fails, journaled stays where
        // it was, so the same calls are tried again at the next tick.
        if (journal.isEmpty() || journaled == calls.size() || !file.open(QIODevice::Append | QIODevice::Text))
            return;
        for (; journaled < calls.size(); ++journaled) {
            // A skipped flag call still advances journaled, so it is passed over once and not
            // looked at again.
            if (!calls[journaled].startsWith(QLatin1String("SetTickFlag")))
                file.write((calls[journaled] + QLatin1Char('\n')).toUtf8());
        }
    }

    bool IsConnected() const override { return connected; }
    bool IsControllerPresent() const override { return controllerPresent; }
    bool IsControllerSettingsReady() const override { return settingsReady; }
    bool CheckVehicleProfile(const char *profile) override
    {
        // The copy takes a fixed number of bytes, so zero bytes inside the block do not end it,
        // and the caller must supply a full block. It is kept in either mode, which lets a test
        // see what was compared.
        checkedProfile = QByteArray(profile, StevraProfileBlockSize);
        // In the keeping mode nothing matches until a profile has been sent, and then only a block
        // equal to it in every byte. Otherwise the scripted profileMatches decides, whatever the
        // block holds.
        return keepsWhatItIsSent ? !sentProfile.isEmpty() && checkedProfile == sentProfile : profileMatches;
    }
    bool CheckVehicleGeometry(const char *geometry) override
    {
        checkedGeometry = QByteArray(geometry, StevraGeometryBlockSize);
        // Geometry is compared by the same rule but with its own sent block, so a test can reach
        // the state where one block matches and the other does not.
        return keepsWhatItIsSent ? !sentGeometry.isEmpty() && checkedGeometry == sentGeometry : geometryMatches;
    }
    // Verification ignores the block passed in and gives the scripted answer, in the keeping mode
    // too.
    bool VerifyVehicleProfile(const char *) override { return profileVerifies; }
    bool VerifyVehicleGeometry(const char *, bool) override { return geometryVerifies; }
    void SendVehicleProfile(const char *profile) override
    {
        // This is the block that later calls of CheckVehicleProfile are compared with; a second
        // send replaces it. Sending does not touch profileVerdict, which a test sets itself to
        // play the controller's reply.
        sentProfile = QByteArray(profile, StevraProfileBlockSize);
        calls << QStringLiteral("SendVehicleProfile");
    }
    void SendVehicleGeometry(const char *geometry, bool flag) override
    {
        sentGeometry = QByteArray(geometry, StevraGeometryBlockSize);
        calls << QStringLiteral("SendVehicleGeometry(%1)").arg(flag);
    }
    int GetProfileVerdict() const override { return profileVerdict; }
    // The request is only noted. profileVerdict keeps its value, so a test that wants the verdict
    // gone must reset the member.
    void ClearProfileVerdict() override { calls << QStringLiteral("ClearProfileVerdict"); }
    int GetGeometryVerdict() const override { return geometryVerdict; }
    void SetProfileInUse(bool inUse) override { calls << QStringLiteral("SetProfileInUse(%1)").arg(inUse); }
    void SetGeometryInUse(bool inUse) override { calls << QStringLiteral("SetGeometryInUse(%1)").arg(inUse); }
    void SetGeometryChanged(bool changed) override
    {
        calls << QStringLiteral("SetGeometryChanged(%1)").arg(changed);
    }
    void SetBrandMode(bool brandMode) override { calls << QStringLiteral("SetBrandMode(%1)").arg(brandMode); }
    // sentProfile is not emptied by this, so in the keeping mode a profile sent earlier still
    // matches afterwards.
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
        // Both sides must hold a full geometry block. A test that replaces calibration has to give
        // it at least StevraGeometryBlockSize bytes.
        std::memcpy(results, calibration.constData(), StevraGeometryBlockSize);
    }
    int GetDisengageCount() const override { return disengageCount; }
    int GetLastDisengageReason() const override { return lastDisengageReason; }

    QString GetReceiverFirmwareVersion() const override { return firmware; }
    bool IsReceiverFirmwareChanged() const override { return firmwareChanged; }
    // Unlike the verdict above, this flag really is cleared, so a change set by the test is
    // reported until the console acknowledges it.
    void ClearReceiverFirmwareChanged() override { firmwareChanged = false; }
    bool IsReceiverReady() const override { return receiverReady; }
    QString GetReceiverIdentification() const override { return receiverIdentification; }
    void ApplyCorrectionSettings(const TCorrectionSettings &settings) override
    {
        // Only the source of each settings record is kept, in the order applied, so repeated
        // applications show up as repeated entries.
        appliedCorrectionSources.append(settings.source);
    }
    void SetModemConfiguration(const TCorrectionModemConfig &config) override
    {
        modemConfigurations.append(config);
    }
    QByteArray GetModemType() override { return modemType; }
    QByteArray GetModemState() override { return modemState; }

    bool GetUiErrors(QVector<int> &codes) override
    {
        // The list is handed over whatever the result, so a test can pair a false answer with
        // codes that are present.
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
        // The key is written even while no alarm is active; the return value alone says whether it
        // counts.
        key = brenvikKey;
        return brenvikActive;
    }
    QList<TStevraLogRecord> TakeLogRecords() override
    {
        QList<TStevraLogRecord> records;
        // Swapping empties the member, so each record is delivered once and a second call returns
        // an empty list until the test adds more.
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
        // Only the number of points is noted. The coordinates are neither read nor kept, so a test
        // cannot check the shape of the line here.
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
    // The recording operations are accepted without a trace: they add nothing to calls and change
    // no state.
    void SetRecordRelative(bool) override {}
    void StartRecording() override {}
    void SetRecordingPaused(bool) override {}
    void SetRecordingOption(bool) override {}
    void FinishRecording() override {}
    bool GetGuidance(int &swath, double &crossTrack, double &lineHeading) const override
    {
        // Without guidance the three outputs are left untouched, so the caller must not use them
        // after a false result.
        if (!guidance)
            return false;
        swath = guidanceSwath;
        crossTrack = guidanceCrossTrack;
        lineHeading = guidanceLineHeading;
        return true;
    }

    // What the console asks beyond the above is answered from answers, by operation
    // name (with its letter or index where one operation serves several), and noted in
    // calls with its arguments.
    QVariant Answer(const QString &name, const QVariant &fallback = QVariant()) const
    {
        // A name that was never set yields the fallback, by default an invalid QVariant. Callers
        // use that to tell an answer of zero or empty text from no answer at all.
        return answers.value(name, fallback);
    }
    // Single-precision values as they read, not as their double expansion.
    static QString Number(float value) { return QString::number(double(value), 'g', 6); }
    // The name and arguments become one line: StartCalibration with 3 and 1 is noted as
    // "StartCalibration(3,1)", and a bool reads "true" or "false". Without arguments the brackets
    // stay, as in "Engage()", while lines added to calls directly, such as "ClearWayline", have
    // none.
    void Note(const QString &name, const QVariantList &arguments = {})
    {
        QStringList texts;
        for (const QVariant &argument : arguments)
            texts << argument.toString();
        calls << QStringLiteral("%1(%2)").arg(name, texts.join(QLatin1Char(',')));
    }

    void NotifyVehicleLoaded() override { Note(QStringLiteral("NotifyVehicleLoaded")); }
    void SetPowerDown(bool powerDown) override { Note(QStringLiteral("SetPowerDown"), {powerDown}); }
    void ProcessCorrectionBytes(int n) override { Note(QStringLiteral("ProcessCorrectionBytes"), {n}); }

    // The model engages only a controller it has heard from.
    void Engage() override
    {
        Note(QStringLiteral("Engage"));
        // The call is noted even when it is refused, so calls shows the request and IsEngaged
        // shows its outcome.
        engaged = connected;
    }
    void Disengage() override
    {
        Note(QStringLiteral("Disengage"));
        engaged = false;
    }
    bool IsEngaged() const override { return engaged; }
    // The answer is looked up at each call and does not depend on the connection or on engaged. A
    // value changed through the answer file takes effect from the tick that reads it.
    bool IsReady() const override { return Answer(QStringLiteral("IsReady"), false).toBool(); }
    bool IsBusy() const override { return Answer(QStringLiteral("IsBusy"), false).toBool(); }
    bool GetControllerFlag() const override { return Answer(QStringLiteral("GetControllerFlag"), false).toBool(); }
    bool ReportsOwnEngageState() const override
    {
        return Answer(QStringLiteral("ReportsOwnEngageState"), false).toBool();
    }
    bool IsReverseStationReady() const override
    {
        return Answer(QStringLiteral("IsReverseStationReady"), false).toBool();
    }
    bool IsFeatureSupported(int index) const override
    {
        // The index becomes part of the name, so index 4 is answered by "IsFeatureSupported4" and
        // each feature is set separately.
        return Answer(QStringLiteral("IsFeatureSupported%1").arg(index), false).toBool();
    }

    int StartCalibration(int kind, int value) override
    {
        Note(QStringLiteral("StartCalibration"), {kind, value});
        // The calibration commands return 1 unless a test sets another result. They have no effect
        // on IsCalibrated, which needs its own answer for the kind.
        return Answer(QStringLiteral("StartCalibration"), 1).toInt();
    }
    int ControlCalibration(int kind, int command) override
    {
        Note(QStringLiteral("ControlCalibration"), {kind, command});
        return Answer(QStringLiteral("ControlCalibration"), 1).toInt();
    }
    int SetCalibrationValue(int kind, int value) override
    {
        Note(QStringLiteral("SetCalibrationValue"), {kind, value});
        return Answer(QStringLiteral("SetCalibrationValue"), 1).toInt();
    }
    double GetCalibrationValue(int kind, int index) override
    {
        Note(QStringLiteral("GetCalibrationValue"), {kind, index});
        // A reading set for this kind and index, as "GetCalibrationValue(3,1)", comes first.
        const QVariant reading = Answer(QStringLiteral("GetCalibrationValue(%1,%2)").arg(kind).arg(index));
        // The validity check lets a reading of 0 set for this kind and index win over the general
        // one. With neither set the result is 0.0.
        return reading.isValid() ? reading.toDouble() : Answer(QStringLiteral("GetCalibrationValue"), 0.0).toDouble();
    }
    int SetCalibrationOption(int kind, bool succeeded, bool apply) override
    {
        Note(QStringLiteral("SetCalibrationOption"), {kind, succeeded, apply});
        return Answer(QStringLiteral("SetCalibrationOption"), 1).toInt();
    }
    bool IsCalibrated(int kind) const override
    {
        return Answer(QStringLiteral("IsCalibrated%1").arg(kind), false).toBool();
    }

    void ReadVehicleGeometry(char *geometry, bool flag) override
    {
        Note(QStringLiteral("ReadVehicleGeometry"), {flag});
        // The whole block is zeroed, and sentGeometry is not given back. The caller's buffer must
        // have room for StevraGeometryBlockSize bytes.
        std::memset(geometry, 0, StevraGeometryBlockSize);
    }
    void SetGuidanceSetup(float radius, float second, float tolerance) override
    {
        Note(QStringLiteral("SetGuidanceSetup"), {Number(radius), Number(second), Number(tolerance)});
    }
    int GetControllerStateCodeA() override { return Answer(QStringLiteral("GetControllerStateCodeA"), 0).toInt(); }
    int GetControllerStateCodeB() override { return Answer(QStringLiteral("GetControllerStateCodeB"), 0).toInt(); }
    QList<int> GetSupportedOptions(int group) override
    {
        Note(QStringLiteral("GetSupportedOptions"), {group});
        QList<int> options;
        // An unset answer converts to an empty list, so by default no option is supported in any
        // group. The answer is the same for all groups, as the group is only noted.
        for (const QVariant &option : Answer(QStringLiteral("GetSupportedOptions")).toList())
            options << option.toInt();
        return options;
    }
    bool SetControllerModes(int modeA, int modeB) override
    {
        Note(QStringLiteral("SetControllerModes"), {modeA, modeB});
        return Answer(QStringLiteral("SetControllerModes"), true).toBool();
    }
    void QueryControllerState() override { Note(QStringLiteral("QueryControllerState")); }
    void RequestControllerActionA() override { Note(QStringLiteral("RequestControllerActionA")); }
    void RequestControllerActionB() override { Note(QStringLiteral("RequestControllerActionB")); }
    double GetControllerReading(int index) override
    {
        Note(QStringLiteral("GetControllerReading"), {index});
        return Answer(QStringLiteral("GetControllerReading"), 0.0).toDouble();
    }
    int GetControllerStatusValue() const override
    {
        return Answer(QStringLiteral("GetControllerStatusValue"), 0).toInt();
    }
    void SetControllerOffsets(float first, float second) override
    {
        Note(QStringLiteral("SetControllerOffsets"), {Number(first), Number(second)});
    }
    void SetSteeringSystemType(int type, bool swather) override
    {
        Note(QStringLiteral("SetSteeringSystemType"), {type, swather});
    }
    QString GetMismatchText(int which) const override
    {
        // With no answer set this is an empty string, as for the other text queries answered by
        // name.
        return Answer(QStringLiteral("GetMismatchText%1").arg(which)).toString();
    }
    QString GetValveType() const override { return Answer(QStringLiteral("GetValveType")).toString(); }
    double GetRollAngle() const override { return Answer(QStringLiteral("GetRollAngle"), 0.0).toDouble(); }
    double GetPitchAngle() const override { return Answer(QStringLiteral("GetPitchAngle"), 0.0).toDouble(); }
    QString GetControllerVersionText() const override
    {
        return Answer(QStringLiteral("GetControllerVersionText")).toString();
    }
    QString GetControllerIdentText() const override { return Answer(QStringLiteral("GetControllerIdentText")).toString(); }
    double GetGuidanceOutputA() const override { return Answer(QStringLiteral("GetGuidanceOutputA"), 0.0).toDouble(); }
    double GetGuidanceOutputB() const override { return Answer(QStringLiteral("GetGuidanceOutputB"), 0.0).toDouble(); }
    QString GetControllerInfoText(int which) const override
    {
        return Answer(QStringLiteral("GetControllerInfoText%1").arg(which)).toString();
    }
    int GetControllerIntA() const override { return Answer(QStringLiteral("GetControllerIntA"), 0).toInt(); }
    int GetControllerIntC() const override { return Answer(QStringLiteral("GetControllerIntC"), 0).toInt(); }
    bool IsVirtualEngageAllowed() const override
    {
        return Answer(QStringLiteral("IsVirtualEngageAllowed"), false).toBool();
    }
    void SetGpsOutput(bool first, bool second, float rate) override
    {
        Note(QStringLiteral("SetGpsOutput"), {first, second, Number(rate)});
    }

    void EnableSatelliteData() override { Note(QStringLiteral("EnableSatelliteData")); }
    void DisableSatelliteData() override { Note(QStringLiteral("DisableSatelliteData")); }
    void SendCommand(const QByteArray &command, int first, int second, int third) override
    {
        Note(QStringLiteral("SendCommand"), {QString::fromLatin1(command), first, second, third});
    }
    void SetKeepAliveTime(int seconds) override { Note(QStringLiteral("SetKeepAliveTime"), {seconds}); }
    void ResetReceiver(int kind) override { Note(QStringLiteral("ResetReceiver"), {kind}); }
    int GetFixCode() const override { return Answer(QStringLiteral("GetFixCode"), 0).toInt(); }
    bool IsCorrectionRepeatable(int setting) const override
    {
        return Answer(QStringLiteral("IsCorrectionRepeatable%1").arg(setting), false).toBool();
    }
    bool IsSimulationActive() const override { return simulationActive; }
    double GetSimulationSpeed() const override { return simulationSpeed; }
    void SetSimulationSpeed(double speed) override
    {
        Note(QStringLiteral("SetSimulationSpeed"), {speed});
        // The speed is kept as well as noted, so GetSimulationSpeed returns what the console last
        // set. simulationActive is not changed by any simulation command; the test sets it.
        simulationSpeed = speed;
    }
    void PrepareSimulation() override { Note(QStringLiteral("PrepareSimulation")); }
    void SetSimulationPosition(double latitude, double longitude, double third) override
    {
        Note(QStringLiteral("SetSimulationPosition"), {latitude, longitude, third});
    }
    void SimulationCommandA() override { Note(QStringLiteral("SimulationCommandA")); }
    void SimulationCommandB() override { Note(QStringLiteral("SimulationCommandB")); }
    void ApplyModemSettings() override { Note(QStringLiteral("ApplyModemSettings")); }
    int GetReceiverIntF() const override { return Answer(QStringLiteral("GetReceiverIntF"), 0).toInt(); }
    QString GetReceiverInfoText(int which) const override
    {
        return Answer(QStringLiteral("GetReceiverInfoText%1").arg(which)).toString();
    }
    bool IsReceiverNotResponding() const override
    {
        return Answer(QStringLiteral("IsReceiverNotResponding"), false).toBool();
    }
    void ReceiverCommand(int which) override { Note(QStringLiteral("ReceiverCommand"), {which}); }
    int GetReceiverRecord(int which, void *) override
    {
        // The record behind the pointer is not written, even when a test sets a result other than
        // 0.
        Note(QStringLiteral("GetReceiverRecord"), {which});
        return Answer(QStringLiteral("GetReceiverRecord"), 0).toInt();
    }
    int SetReceiverOption(int which, int value, bool flag) override
    {
        Note(QStringLiteral("SetReceiverOption"), {which, value, flag});
        return Answer(QStringLiteral("SetReceiverOption"), 0).toInt();
    }
    int GetReceiverInt(char which, int argument) const override
    {
        // The argument itself is the fallback here: with no answer, 'F' and 5 give 5. The name
        // built for 'F' is also the one GetReceiverIntF looks up, so one answer serves both.
        return Answer(QStringLiteral("GetReceiverInt%1").arg(QLatin1Char(which)), argument).toInt();
    }
    int ReceiverCallA(int value) override
    {
        Note(QStringLiteral("ReceiverCallA"), {value});
        return Answer(QStringLiteral("ReceiverCallA"), 0).toInt();
    }
    void ModemOperation(char which, int argument) override
    {
        // The letter joins the name in the noted line, so 'B' with 2 reads "ModemOperationB(2)".
        Note(QStringLiteral("ModemOperation%1").arg(QLatin1Char(which)), {argument});
    }
    // Nothing is noted for a query, so a test can steer its result by index but not see in calls
    // that it was asked.
    int ModemQuery(int which) override { return Answer(QStringLiteral("ModemQuery%1").arg(which), 0).toInt(); }
    bool IsManualWASCalibration() const override
    {
        return Answer(QStringLiteral("IsManualWASCalibration"), false).toBool();
    }
    bool IsReadyForSeeding() override { return Answer(QStringLiteral("IsReadyForSeeding"), false).toBool(); }
    void StartSeeding() override { Note(QStringLiteral("StartSeeding")); }
    // An answer "SeedingStatus" is the status text delivered; without one there is none.
    bool GetSeedingStatus(QByteArray &status) const override
    {
        const QVariant answer = Answer(QStringLiteral("SeedingStatus"));
        // An answer set to empty text is still valid and returns true with an empty status. Only a
        // missing answer returns false, and status then keeps what the caller had in it.
        if (!answer.isValid())
            return false;
        status = answer.toByteArray();
        return true;
    }
    // An answer "BasePosition" is the base station the receiver names; without one it
    // names none.
    int RequestBasePosition(QByteArray &basePosition) const override
    {
        const QVariant answer = Answer(QStringLiteral("BasePosition"));
        if (!answer.isValid())
            return 0;
        basePosition = answer.toByteArray();
        return 1;
    }
    // The modem and diagnostics calls are noted; the records stay as given.
    void ResetModemState() override { Note(QStringLiteral("ResetModemState")); }
    void SetRadioSettingsReady(bool ready) override { Note(QStringLiteral("SetRadioSettingsReady"), {ready}); }
    void GetGPRSSettings(SRTKGPRSSettings &) override { Note(QStringLiteral("GetGPRSSettings")); }
    void SetGPRSSettings(const SRTKGPRSSettings &) override { Note(QStringLiteral("SetGPRSSettings")); }
    void GetRadioSettings(SUHFRadioSettings &) override { Note(QStringLiteral("GetRadioSettings")); }
    void SetRadioSettings(const SUHFRadioSettings &) override { Note(QStringLiteral("SetRadioSettings")); }
    void StartModemConfiguration() override { Note(QStringLiteral("StartModemConfiguration")); }
    void StartRTKLinkDiagnostics() override { Note(QStringLiteral("StartRTKLinkDiagnostics")); }
    void StopRTKLinkDiagnostics() override { Note(QStringLiteral("StopRTKLinkDiagnostics")); }
    bool GetRTKLinkStatus(SRTKLinkStatus *) override
    {
        Note(QStringLiteral("GetRTKLinkStatus"));
        // A true answer does not fill the status record, so the caller keeps whatever it put
        // there.
        return Answer(QStringLiteral("GetRTKLinkStatus"), false).toBool();
    }
    bool GetCorrectionInfo(TReceiverCorrectionInfo *) override
    {
        Note(QStringLiteral("GetCorrectionInfo"));
        return Answer(QStringLiteral("GetCorrectionInfo"), false).toBool();
    }

    TConnection *const connection;
    QByteArray received;
    // Until the first heartbeat GetSteeringStatus gives these twelve characters. The size has to
    // stay equal to the count HandleLine requires of a heartbeat.
    char status[12] = {'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g'};
    bool relaySentences = false;
    QString firstSentence;
    // By the flag it is asked with.
    QString secondSentence[2];
    QString receiverText;

    // A controller with the receiver inside, as a console has it: every line the
    // receiver sends is the controller's sign of life and is passed on, once, as
    // receiver text.
    bool carriesReceiver = false;
    // A file that the calls below are added to at each tick, for a test in another
    // process; none when empty.
    QString journal;
    // The number of calls already dealt with, which is also the index of the next one to write. It
    // relies on calls only growing while a journal is in use.
    int journaled = 0;
    // A file read at each tick for answers that change what the controller says.
    QString answerFile;

    // Not owned; the object must still exist whenever PostError is called.
    QObject *eventReceiver = nullptr;
    // Each link takes a new type number from Qt, so a receiver must use the one its own link
    // returned and not one remembered from an earlier link.
    const int eventType = QEvent::registerEventType();
    QByteArray errorResponse;
    QVector<int> acknowledged;

    int ticks = 0;
    bool connected = false;
    bool controllerPresent = false;
    bool settingsReady = false;
    bool profileMatches = false;
    bool geometryMatches = false;
    // A controller that holds the blocks it was sent and finds a match only with them,
    // in place of the scripted answers above.
    bool keepsWhatItIsSent = false;
    bool profileVerifies = false;
    bool geometryVerifies = false;
    QByteArray checkedProfile;
    QByteArray checkedGeometry;
    QByteArray sentProfile;
    QByteArray sentGeometry;
    int profileVerdict = 0;
    int geometryVerdict = 0;
    QString controllerModel;
    // A full block of zeros from the start, so that GetCalibrationResults can copy its fixed size
    // before a test has set anything.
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
    QByteArray modemState;

    bool uiErrorsAnswer = false;
    QVector<int> uiErrors;
    QVector<int> faultCodes;
    QVector<QChar> faultTags;
    bool brenvikActive = false;
    QByteArray brenvikKey;
    QList<TStevraLogRecord> logRecords;

    // Received bytes that do not yet end in a line end.
    QByteArray pending;
    // Set by Engage and Disengage and dropped when the controller goes away. A heartbeat leaves it
    // alone.
    bool engaged = false;
    // While false, GetGuidance reports nothing and the three values below have no effect.
    bool guidance = false;
    int guidanceSwath = 0;
    double guidanceCrossTrack = 0.0;
    double guidanceLineHeading = 0.0;
    bool simulationActive = false;
    double simulationSpeed = 0.0;
    // Filled by the test directly or from the answer file, which overwrites the names it lists at
    // each tick.
    QVariantMap answers;

    // In the order the operations arrived. Const queries cannot add to it, so asking for a state
    // leaves no line.
    QStringList calls;
};

#endif
