#ifndef TSCRIPTEDRECEIVER_H
#define TSCRIPTEDRECEIVER_H

#include "SRTKGPRSSettings.h"
#include "SUHFRadioSettings.h"
#include "TCellularModemInfo.h"
#include "TGPSAPI.h"
#include "TIdleSteeringLink.h"

#include <QStringList>

// A receiver interface whose answers the test sets: capabilities, HRMS, fix names and
// the correction modem's states, with a record of the modem calls it was given.
struct TScriptedReceiver : TGPSAPI
{
    bool rtk = false;
    bool lband = false;
    bool cellular = false;
    bool hrmsSupported = false;
    bool hrmsKnown = false;
    float hrms = 0.0f;
    QString fixName = QStringLiteral("GPS");
    // The modem: whether the receiver reports its cellular modem and the status it
    // gives, its state and type texts, and whether its parameters have come in.
    bool modemInfo = false;
    int modemStatus = 255;
    // The status a failed read still leaves in the record; untouched while negative.
    int failedReadStatus = -1;
    QString modemState = QStringLiteral("undet");
    QString modemType = QStringLiteral("undet");
    bool radioParameters = true;
    bool cellularParameters = true;
    QStringList calls;
    // The correction set-up: sources the receiver does not support, whether it takes
    // the L-band service settings itself, and the last settings it was given.
    QList<int> unsupported;
    bool lbandService = false;
    TCorrectionSettings settings;
    int keepAliveSeconds = 0;

    void SetupSBAS(const TCorrectionSettings &given) override
    {
        settings = given;
        calls << QStringLiteral("SetupSBAS");
    }
    bool IsCorrectionRepeatable(int source) override { return !unsupported.contains(source); }
    bool UsesHPRegionCodes() override { return lbandService; }
    bool HasRTKDiagnostics() override { return rtk; }
    bool HasLBandDiagnostics() override { return lband; }
    bool HasCellularDiagnostics() override { return cellular; }
    bool SupportsHRMS() override { return hrmsSupported; }
    bool GetHRMS(float &value) override
    {
        if (hrmsKnown)
            value = hrms;
        return hrmsKnown;
    }
    QString GetFixTypeName(int) override { return fixName; }
    void SetTimeLimit(int seconds) override { keepAliveSeconds = seconds; }
    bool GetModemInfo(TCellularModemInfo &info) override
    {
        if (modemInfo)
            info.status = modemStatus;
        else if (failedReadStatus >= 0)
            info.status = failedReadStatus;
        return modemInfo;
    }
    QString GetModemState() override { return modemState; }
    QString GetModemModel() override { return modemType; }
    void SetModemSetupActive(bool active) override { calls << QStringLiteral("SetModemSetupActive %1").arg(active); }
    void StartModemSync() override { calls << QStringLiteral("StartModemSync"); }
    void SetCorrectionLinkSource(int source) override { calls << QStringLiteral("SetCorrectionLinkSource %1").arg(source); }
    void StartModemDetection() override { calls << QStringLiteral("StartModemDetection"); }
    void RequestModemParameters(bool value) override { calls << QStringLiteral("RequestModemParameters %1").arg(value); }
    bool HasRadioModemParameters() override { return radioParameters; }
    // The simulation and receiver actions of the advanced options, recorded in calls.
    bool simulationActive = false;
    double simulationSpeed = 0.0;
    bool ready = true;
    bool IsSimulationAvailable() override { return simulationActive; }
    double GetSimulationSpeed() override { return simulationSpeed; }
    bool IsReady() override { return ready; }
    void SetReceiverParameter(int action, double a, double b) override
    {
        calls << QStringLiteral("Control %1 %2 %3").arg(action).arg(a).arg(b);
    }
    void SendRawCommand(const QString &command) override { calls << QStringLiteral("Command ") + command; }
    void SetAntennaOffsets(bool external, double forward, double right, double height) override
    {
        calls << QStringLiteral("Antenna %1 %2 %3 %4").arg(external).arg(forward).arg(right).arg(height);
    }
    bool HasCellularModemParameters() override { return cellularParameters; }
    // The modem's settings as it gives them, and the last ones it was given.
    SUHFRadioSettings radioSettings;
    SUHFRadioSettings writtenRadio;
    SRTKGPRSSettings gprsSettings;
    SRTKGPRSSettings writtenGPRS;
    void ResetModemState() override { calls << QStringLiteral("ResetModemState"); }
    void SetRadioSettingsReady(bool ready) override { calls << QStringLiteral("SetRadioSettingsReady %1").arg(ready); }
    void GetRadioSettings(SUHFRadioSettings &given) override { given = radioSettings; }
    void SetRadioSettings(SUHFRadioSettings given) override
    {
        writtenRadio = given;
        calls << QStringLiteral("SetRadioSettings");
    }
    void GetGPRSSettings(SRTKGPRSSettings &given) override { given = gprsSettings; }
    void SetGPRSSettings(SRTKGPRSSettings given) override
    {
        writtenGPRS = given;
        calls << QStringLiteral("SetGPRSSettings");
    }
};

// A steering interface that reports the position accuracy as the test sets it and the
// vehicle's roll and pitch.
struct TScriptedSteering : TIdleSteeringLink
{
    bool accuracyGood = true;
    double roll = 0.0;
    double pitch = 0.0;

    bool GetEngageConditions(bool conditions[12]) const override
    {
        for (int i = 0; i < 12; ++i)
            conditions[i] = true;
        conditions[0] = accuracyGood;
        return true;
    }
    double GetRoll() const override { return roll; }
    double GetPitch() const override { return pitch; }

    bool receiverReady = true;
    bool IsReceiverReady() const override { return receiverReady; }

    // The drift offsets handed to the controller, in the order given.
    QList<QPair<float, float>> offsets;
    void SetControllerOffsets(float north, float east) override { offsets.append({north, east}); }
};

#endif
