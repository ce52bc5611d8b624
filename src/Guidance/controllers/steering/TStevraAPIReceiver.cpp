/*
 * Connects the steering code to the controller's link and the receiver behind it. Arriving bytes
 * wake OnGPSDataAvailable, which feeds them to m_Link under m_LinkLock, relays sentences and text
 * to a virtual port and logs a changed steering status. Around that path lie thin calls that read
 * or change the link, and lookups of settings in the console parameters. Correction settings for
 * one source may have to wait for the receiver, which m_CorrectionPending records. Trouble codes,
 * alarm texts and status texts come from tables and pass through tr.
 */
#include "TStevraAPI.h"
#include "TStevraAPIShared.h"

#include "SRTKLinkStatus.h"
#include "TReceiverCorrectionInfo.h"

#include "FeatureQueries.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TPort.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TVirtualPort.h"

#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>

using namespace StevraAPIShared;

// The link to the controller and its receiver.

namespace {

// One trouble code of the controller, the receiver inside it or the steering subsystem.
struct STroubleCodeDefinition
{
    // Read as Latin-1 at registration, so a new prefix has to stay within that character set. The
    // U and TC rows share no code number in this table.
    const char *prefix;
    int code;
    // A plain int that RegisterTroubleCodes casts to EDiagnosticComponent, as it casts severity to
    // EDTCSeverity. The casts check nothing, so a mistyped number would compile and be registered.
    int component;
    int severity;
    // Handed to the trouble code manager unchanged, like descriptionType.
    int flag;
    // The untranslated source text, which is also the key for finding its translation. An empty
    // one is registered as a null string instead of going through tr.
    const char *description;
    int descriptionType;
};

// QT_TRANSLATE_NOOP only marks a text for extraction under the context TStevraAPI; the lookup
// happens later in tr, which uses the same context. Changing a text, even a double space in it,
// cuts it off from its existing translation. A text does not identify a row: "Direction check
// failed." belongs to both U 1081 and TC 8010, with different severity and flag.
const STroubleCodeDefinition TroubleCodeDefinitions[] = {
    {"U", 1051, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Compact Flash file system has failed to mount."), 0},
    {"U", 1052, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem firmware version is incorrect."), 0},
    {"U", 1053, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem setpoint generator is not set or configured."), 0},
    {"U", 1054, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem is in Fault Mode."), 0},
    {"U", 1055, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering controller needs to be reset. Please power cycle steering controller."), 0},
    {"U", 1056, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering controller configuration error. Please repeat recent calibration procedure."), 0},
    {"U", 1061, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "MINS calibration required."), 0},
    {"U", 1062, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Mounting bias calibration required."), 0},
    {"U", 1065, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel angle sensor calibration required."), 0},
    {"U", 1066, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Compass calibration required."), 0},
    {"U", 1067, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Compass calibration required. New vehicle or new steering controller has been detected."), 0},
    {"U", 1068, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Vehicle profile does not match steering subsystem settings."), 0},
    {"U", 1069, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem steering wheel sensor is not configured."), 0},
    {"U", 1070, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem wheel angle sensor is not configured."), 0},
    {"U", 1071, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 average power is greater than the power limit."), 0},
    {"U", 1072, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 temperature greater than the temperature limit."), 0},
    {"U", 1073, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 fault condition:"), 0},
    {"U", 1074, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 steering controller not initialized. Manually turn steering wheel by one quarter revolution."), 0},
    {"U", 1075, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN1 Transmit Error."), 0},
    {"U", 1076, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN1 Receive Error."), 0},
    {"U", 1077, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN2 Transmit Error."), 0},
    {"U", 1078, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN2 Receive Error."), 0},
    {"U", 1079, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel angle sensor disconnected.  Check connection or replace faulty sensor."), 0},
    {"U", 1080, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel angle sensor has short-circuited.  Sensor may need to be replaced."), 0},
    {"U", 1081, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Direction check failed."), 0},
    {"U", 1082, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Compact Flash file system has less than 1% space remaining."), 0},
    {"U", 2000, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "An unexpected software error has occurred."), 0},
    {"U", 2001, 1, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "The system is in simulation mode."), 0},
    {"U", 2002, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Sable firmware is an alpha/beta version. For use only by approved parties."), 0},
    {"U", 4001, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wayline Initialisation Error."), 0},
    {"U", 4006, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Valid System Calibrations do not exist."), 0},
    {"U", 5001, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem not detected."), 0},
    {"U", 5002, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Implement and wayline are not defined."), 0},
    {"U", 5003, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Could not engage due to steering controller lockout."), 0},
    {"U", 5004, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Implement is not defined."), 0},
    {"U", 5006, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Guidance disengaged at steering controller request."), 0},
    {"U", 5007, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Row spacing (implement overlap subtracted from implement width) is too small."), 0},
    {"U", 6004, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Invalid PIN for SIM card."), 0},
    {"U", 6005, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise settings. Base station radio is incompatible."), 0},
    {"U", 6006, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise protocol to base station radio."), 0},
    {"U", 6007, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise channel/frequency to base station radio."), 0},
    {"U", 6008, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise channel spacing to base station radio."), 0},
    {"U", 6009, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise modulation to base station radio."), 0},
    {"U", 6012, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to detect base station radio."), 0},
    {"U", 6013, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise to base station radio."), 0},
    {"U", 6014, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to connect to NTRIP because you are roaming and 'Allow Roaming' has not been enabled."), 0},
    {"U", 6015, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "GPRS parameters are incomplete. Please check that you have supplied an APN and, if required, user-name/password."), 0},
    {"U", 6016, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Internal radio communications have been stopped. You will need to reboot the Sable receiver to resume normal operation."), 0},
    {"U", 6017, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Too many invalid PIN attempts. You will need to unlock the SIM card using the PUK code."), 0},
    {"U", 6018, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Invalid mount point selected for NTRIP server."), 0},
    {"U", 6019, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Username and/or password is invalid for NTRIP server."), 0},
    {"U", 6020, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to connect to NTRIP server."), 0},
    {"U", 6021, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "PIN is required to unlock SIM card. Please enter a valid PIN number."), 0},
    {"U", 6752, 1, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Use of GLONASS satellites is disabled."), 0},
    {"U", 6753, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Operator Presence Module detected bad counter value."), 0},
    {"U", 6900, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "A VIN was found but it failed to parse."), 0},
    {"U", 6901, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "VIN needs to be initialised."), 0},
    {"U", 6902, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "VIN needs to be updated, activating workaround."), 0},
    {"U", 6904, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Only one of the steering controller type and vehicle type is articulated."), 0},
    {"U", 6981, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "An external powered antenna was not detected."), 0},
    {"U", 8506, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Path planning error."), 0},
    {"TC", 1, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor temperature is outside normal operating range."), 0},
    {"TC", 2, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor data is out of sync."), 0},
    {"TC", 3, 2, 2, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor update rate is poor."), 0},
    {"TC", 4, 2, 0, 0, QT_TRANSLATE_NOOP("TStevraAPI", "PVED memory is unreachable."), 0},
    {"TC", 5, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unit mounting: no calibration data."), 0},
    {"TC", 6, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor is using old style one point calibration."), 0},
    {"TC", 7, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor has no hot point calibration data."), 0},
    {"TC", 8, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "No 12V power supply to inertial sensor and modem."), 0},
    {"TC", 10, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "File system error: insufficient space."), 0},
    {"TC", 31, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Error detected in OmniSTAR ID"), 0},
    {"TC", 32, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR ID recovered."), 0},
    {"TC", 100, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor X accelerometer is outside  normal operating range."), 0},
    {"TC", 101, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor X accelerometer : no calibration data."), 0},
    {"TC", 200, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y accelerometer is outside  normal operating range."), 0},
    {"TC", 201, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y accelerometer : no calibration data."), 0},
    {"TC", 300, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Z accelerometer is outside  normal operating range."), 0},
    {"TC", 301, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Z accelerometer : no calibration data."), 0},
    {"TC", 400, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial roll gyro sensor is outside  normal operating range."), 0},
    {"TC", 401, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial roll gyro sensor : no calibration data."), 0},
    {"TC", 500, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial pitch gyro sensor is outside  normal operating range."), 0},
    {"TC", 501, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial pitch gyro sensor : no calibration data."), 0},
    {"TC", 600, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial yaw gyro sensor is outside  normal operating range."), 0},
    {"TC", 601, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial yaw gyro sensor : no calibration data."), 0},
    {"TC", 700, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial magnetic sensor is outside  normal operating range."), 0},
    {"TC", 701, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial magnetic sensor : no calibration data."), 0},
    {"TC", 1000, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor external module connection error."), 0},
    {"TC", 1001, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "RTK module inertial sensor not detected."), 0},
    {"TC", 1002, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RTK module temperature is outside normal operating range."), 0},
    {"TC", 1100, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external roll gyro sensor is outside  normal operating range."), 0},
    {"TC", 1101, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external roll gyro sensor : no calibration data."), 0},
    {"TC", 1200, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external pitch gyro sensor is outside  normal operating range."), 0},
    {"TC", 1201, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external pitch gyro sensor : no calibration data."), 0},
    {"TC", 1300, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external yaw gyro sensor is outside  normal operating range."), 0},
    {"TC", 1301, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external yaw gyro sensor : no calibration data."), 0},
    {"TC", 1400, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y inclinometer is outside  normal operating range."), 0},
    {"TC", 1401, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y inclinometer : no calibration data."), 0},
    {"TC", 7001, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Current path has been smoothed."), 0},
    {"TC", 7002, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Maximum curve distance exceeded."), 0},
    {"TC", 7003, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Current path cannot be smoothed correctly."), 0},
    {"TC", 7004, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Error reading wayline from internal memory."), 0},
    {"TC", 7005, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Error writing wayline to internal memory."), 0},
    {"TC", 7006, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel Angle Sensor calibration bias is greater than 3 degrees."), 0},
    {"TC", 7007, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Current swath cannot be generated."), 0},
    {"TC", 8001, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Last position wasn't saved or saved position quality is bad."), 0},
    {"TC", 8002, 1, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Movement detected while saving or restoring position."), 0},
    {"TC", 8003, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Seeding is disabled."), 0},
    {"TC", 8004, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Seeding is not yet available."), 0},
    {"TC", 8010, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Direction check failed."), 0},
    {"TC", 8011, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Max angle is incorrectly set and can be exceeded."), 0},
    {"D", 40012, 2, 1, 0, "", 1},
};

// The correction source whose settings wait for the receiver to be ready and identified.
constexpr int WaitForReceiverSource = 15;

} // namespace

// Without a steering connection, or before it has a port, there is nothing to listen to.
void TStevraAPI::ConnectReceiverPort()
{
    TConnection *connection = VerdaControllerPtr ? VerdaControllerPtr->m_steeringConnection : nullptr;
    TPort *port = connection ? connection->GetReadPort() : nullptr;
    // A direct connection runs OnGPSDataAvailable in the thread that emits ReadDataReady, so the
    // slot has to lock what it shares with other threads. Signal and slot are matched by their
    // text at run time, which means both signatures must stay as spelled. Each further call on the
    // same port adds another connection, and the slot would then run more than once for the same
    // bytes.
    if (port)
        connect(port, SIGNAL(ReadDataReady(int)), this, SLOT(OnGPSDataAvailable(int)), Qt::DirectConnection);
}

void TStevraAPI::RegisterTroubleCodes()
{
    if (!TroubleCodeManager)
        return;
    for (const STroubleCodeDefinition &definition : TroubleCodeDefinitions) {
        // The row for U 1054 registers component 2, code 1054 and severity 0 with the prefix U.
        // The text is translated at this moment, in the language active when the codes are
        // registered.
        TroubleCodeManager->RegisterTroubleCode(
            EDiagnosticComponent(definition.component), definition.code, EDTCSeverity(definition.severity),
            QString::fromLatin1(definition.prefix), *definition.description ? tr(definition.description) : QString(),
            definition.flag, definition.descriptionType);
    }
}

// The alarm manager owns the alarm from here on; without one there is no alarm.
void TStevraAPI::CreateNtripAlarm()
{
    m_AlarmManager = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    if (!m_AlarmManager)
        return;
    // The title is translated once, when the alarm is created. Without an alarm manager the method
    // has already returned, and m_NtripAlarm is not assigned here.
    m_NtripAlarm = new TAlarm(13024, tr("NTRIP ERROR"), 2, 1, -1, EDiagnosticComponent(1), 23, EDTCSeverity(1),
                              QString(), -999, -1, QString(), QString(), false, 0);
    m_AlarmManager->AddAlarm(m_NtripAlarm);
}

void TStevraAPI::OnGPSDataAvailable(int NumberOfBytesTransferred)
{
    if (!m_Link)
        return;
    // A local copy, taken while the lock is held, so that the comparison and the logging below can
    // do without the lock. GetSteeringStatus has to provide at least twelve readable characters.
    char status[12];
    {
        QWriteLocker locker(&m_LinkLock);
        m_Link->ProcessReceivedBytes(NumberOfBytesTransferred);
        std::copy_n(m_Link->GetSteeringStatus(), sizeof status, status);
        // Both relay methods read from the link and take no lock of their own, so they have to run
        // inside this block. They follow ProcessReceivedBytes, so they see the state it leaves
        // behind.
        if (m_Link->HasRelaySentences())
            RelayPositionSentences();
        if (m_Link->HasReceiverText())
            RelayReceiverText();
    }
    // The status need not end in a NUL. Three letters followed by a NUL give length 3, while
    // twelve letters without one give 12, because find then returns the end of the array.
    const QString text = QString::fromLatin1(status, int(std::find(status, status + sizeof status, '\0') - status));
    // An unchanged status is not logged again. The log call gets the new text and the old one, so
    // it has to come before the assignment.
    if (text != m_SteeringStatus) {
        if (VerdaControllerPtr)
            VerdaControllerPtr->LogSteeringStatusChanges(text, m_SteeringStatus);
        m_SteeringStatus = text;
    }
}

// OnGPSDataAvailable calls this with m_LinkLock held for writing; taking the lock again here would
// block on a non-recursive lock. Without a relay port the sentences are dropped.
void TStevraAPI::RelayPositionSentences()
{
    TVirtualPort *port = VerdaControllerPtr ? VerdaControllerPtr->m_receiverRelayPort : nullptr;
    if (!port)
        return;
    const QByteArray first = (m_Link->GetFirstRelaySentence() + QStringLiteral("\r\n")).toLatin1();
    TVirtualPort::AddDataToPort(port, first.constData(), first.size());
    // The parameter reaches the link inverted. Without a ConfigManager it counts as off, and
    // GetSecondRelaySentence receives true.
    const bool setting = ConfigManager && ConfigManager->GetParam(SecondSentenceParam).toBool();
    const QByteArray second = (m_Link->GetSecondRelaySentence(!setting) + QStringLiteral("\r\n")).toLatin1();
    TVirtualPort::AddDataToPort(port, second.constData(), second.size());
}

// Also runs under the caller's m_LinkLock. Unlike the position sentences, the text goes out as the
// link delivers it, with no line ending added.
void TStevraAPI::RelayReceiverText()
{
    TVirtualPort *port = VerdaControllerPtr ? VerdaControllerPtr->m_receiverRelayPort : nullptr;
    if (!port)
        return;
    const QByteArray text = m_Link->GetReceiverText().toLatin1();
    TVirtualPort::AddDataToPort(port, text.constData(), text.size());
}

// Refilled on every call so that the texts follow the language. Readers hold the map
// without a lock, so an entry is written only when its text changed.
const QMap<QByteArray, QString> &TStevraAPI::BrenvikAlarmTexts()
{
    // The keys are looked up with the name that GetBrenvikAlarm cuts from the link's answer and
    // must match it byte for byte, so they stay untranslated. QT_TR_NOOP marks the texts for
    // extraction, and tr looks them up on each refill.
    static const struct
    {
        const char *key;
        const char *text;
    } entries[] = {
        {"maximum_battery_voltage", QT_TR_NOOP("Battery voltage exceeds threshold of 27V")},
        {"minimum_battery_voltage", QT_TR_NOOP("Battery voltage does not meet threshold of 7V")},
        {"main_breaker_command", QT_TR_NOOP("Main breaker command timeout")},
        {"eeprom", QT_TR_NOOP("Faulty EEPROM")},
        {"capacitors_not_charged", QT_TR_NOOP("Voltage level of pre-charge capacitors is less than 70% of normal level")},
        {"over_current", QT_TR_NOOP("Current exceeds threshold of 50A")},
        {"capacitors_charge_too_short", QT_TR_NOOP("Capacitor voltage has increased too quickly")},
        {"drive_motor_current_sensor", QT_TR_NOOP("Motor current sensor alarm")},
        {"main_breaker_fault", QT_TR_NOOP("Main breaker coil short circuit")},
        {"watchdog_timer", QT_TR_NOOP("Firmware timeout")},
        {"over_temperature", QT_TR_NOOP("Inverter temperature exceeds threshold of 115 degrees C")},
        {"unknown", QT_TR_NOOP("An unrecognized alarm has been triggered")},
        {"startup_timeout", QT_TR_NOOP("Startup timeout")},
        {"can_timeout", QT_TR_NOOP("CAN bus messages timeout")},
        {"5v_voltage", QT_TR_NOOP("5V output voltage is too low")},
        {"14v_internal_voltage", QT_TR_NOOP("Main board voltage is too low")},
        {"encoder", QT_TR_NOOP("Encoder channel is disconnected")},
        {"crc_fault", QT_TR_NOOP("Firmware is corrupted")},
        {"bank_crc_restored", QT_TR_NOOP("EEPROM has been restored due to a CRC alarm")},
        {"none", QT_TR_NOOP("None")},
    };
    // Keeps two refills from running at the same time. It is released on return, while the
    // returned reference lives on.
    static QMutex mutex;
    static QMap<QByteArray, QString> texts;
    QMutexLocker locker(&mutex);
    for (const auto &entry : entries) {
        const QByteArray key(entry.key);
        const QString text = tr(entry.text);
        // constFind leaves the map as it is, whereas operator[] inserts or overwrites. While the
        // language stays the same, a second call finds the texts equal and writes nothing.
        const auto found = texts.constFind(key);
        if (found == texts.constEnd() || *found != text)
            texts[key] = text;
    }
    return texts;
}

// Each call that finds an active alarm also writes a log entry when a user log exists, so frequent
// polling repeats the entry. Without a link the answer is false and key is left alone.
bool TStevraAPI::GetBrenvikAlarm(QByteArray &key)
{
    if (!m_Link)
        return false;
    QReadLocker locker(&m_LinkLock);
    const bool active = m_Link->GetBrenvikAlarm(key);
    if (active && UserLogAccessorPtr) {
        // The key may carry NUL padding, which would make the lookup miss, so the name is cut at
        // the first NUL. The bytes of "eeprom" followed by two NULs become "eeprom" and lead to
        // "Faulty EEPROM". The caller's key keeps its padding.
        const QByteArray name = key.left(key.indexOf('\0') < 0 ? key.size() : key.indexOf('\0'));
        // A name that is not in the table yields an empty text, and the message then ends after
        // its prefix. The name itself still reaches the log as a separate argument.
        const QString text = QStringLiteral("Stevra Brenvik Error: ") + BrenvikAlarmTexts().value(name);
        UserLogAccessorPtr->Log(2, 2, 1073, QString::fromLatin1(name), text);
    }
    return active;
}

// The correction link of the receiver.

QString TStevraAPI::GetModemStatusText(int code)
{
    // The codes have gaps. One that is not listed, such as 16, is shown as its number in brackets,
    // "[16]", so an unfamiliar state still tells the user something. That form does not go through
    // tr.
    switch (code) {
    case 0: return tr("Not Connected");
    case 1: return tr("Registering on the network");
    case 2: return tr("Dialing");
    case 3: return tr("Awaiting incoming call");
    case 4: return tr("Line busy");
    case 5: return tr("Looking for modem");
    case 6: return tr("Configuring modem");
    case 7: return tr("Switch modem to cell mode");
    case 8: return tr("Switch modem to base mode");
    case 9: return tr("Initialising GSM");
    case 10: return tr("Checking for SIM card");
    case 11: return tr("Entering PIN");
    case 12: return tr("CSD connection established");
    case 13: return tr("CSD connection was dropped");
    case 14: return tr("Invalid PIN");
    case 15: return tr("Monitoring network");
    case 20: return tr("Connecting to network");
    case 21: return tr("Disconnecting from network");
    case 22: return tr("Disconnected");
    case 23: return tr("Connected to network");
    case 24: return tr("Obtaining IP address");
    case 40: return tr("Disconnected from server");
    case 41:
    case 50: return tr("Disconnecting from server");
    case 42: return tr("Connecting to server");
    case 51: return tr("Waiting for valid GPS position");
    case 52: return tr("Logging in");
    case 53: return tr("Authenticating");
    case 54: return tr("NTRIP Connected - waiting for data");
    case 55: return tr("NTRIP Connected - receiving data");
    case 255: return tr("Error");
    default: return QStringLiteral("[%1]").arg(code);
    }
}

QString TStevraAPI::GetCellularTechnologyText(int code) const
{
    // Unlisted codes are treated as in GetModemStatusText, so 7 becomes "[7]".
    switch (code) {
    case 0: return tr("None");
    case 1: return tr("GPRS");
    case 2: return tr("EDGE");
    case 3: return tr("WCDMA");
    case 4: return tr("HSDPA");
    case 5: return tr("HSUPA");
    case 6: return tr("HSPA");
    default: return QStringLiteral("[%1]").arg(code);
    }
}

// Without a link the answer is the fixed text "undet", which bypasses tr and so reads the same in
// all languages.
QString TStevraAPI::GetModemType()
{
    if (!m_Link)
        return QStringLiteral("undet");
    QWriteLocker locker(&m_LinkLock);
    return UpToNul(m_Link->GetModemType());
}

// Gives the same "undet" as GetModemType when there is no link.
QString TStevraAPI::GetModemState()
{
    if (!m_Link)
        return QStringLiteral("undet");
    QWriteLocker locker(&m_LinkLock);
    return UpToNul(m_Link->GetModemState());
}

// Settings for the waiting source go to the receiver only once it is ready and has told
// who it is; any other source goes at once.
void TStevraAPI::SetupSBAS(const TCorrectionSettings &settings)
{
    if (!m_Link)
        return;
    // Taken once for both branches; ApplyCorrectionSettingsLinkHeld relies on it and does not lock
    // by itself.
    QWriteLocker locker(&m_LinkLock);
    if (settings.source == WaitForReceiverSource) {
        ApplyCorrectionSettingsLinkHeld(settings);
        return;
    }
    // Choosing another source cancels a retry still waiting from an earlier call, which could
    // otherwise follow later and act against the new choice.
    m_CorrectionPending = false;
    m_Link->ApplyCorrectionSettings(settings);
}

// A ready receiver without identification drops the settings; one not ready yet has
// them retried on every tick from the configuration.
void TStevraAPI::ApplyCorrectionSettingsLinkHeld(const TCorrectionSettings &settings)
{
    // The caller holds m_LinkLock for writing and has checked m_Link. The flag is cleared first,
    // so of the three outcomes only a receiver that is not ready leaves a retry pending. The
    // settings themselves are not stored here; the flag alone carries the request over to the
    // later attempt.
    m_CorrectionPending = false;
    if (!m_Link->IsReceiverReady()) {
        m_CorrectionPending = true;
        return;
    }
    if (!m_Link->GetReceiverIdentification().isEmpty())
        m_Link->ApplyCorrectionSettings(settings);
}

// A null config or a missing link turns the call into a no-op.
void TStevraAPI::SetModemSettings(const TCorrectionModemConfig *config)
{
    if (!m_Link || !config)
        return;
    QWriteLocker locker(&m_LinkLock);
    const TCorrectionModemConfig copy = *config;
    // ApplyModemSettings takes no arguments, so the configuration has to reach the link first.
    m_Link->SetModemConfiguration(copy);
    m_Link->ApplyModemSettings();
}

// The receiver inside the controller.

QString TStevraAPI::GetFirmwareVersion()
{
    // The pointer is tested under the lock, and without a link the version is an empty string.
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetReceiverFirmwareVersion() : QString();
}

void TStevraAPI::EnableSatelliteData()
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->EnableSatelliteData();
}

void TStevraAPI::DisableSatelliteData()
{
    // While the output feature is enabled and parameter 12612 is set, a request to switch the data
    // off is ignored. EnableSatelliteData has no such condition.
    if (IsFeatureEnabled(GpsOutputFeature) && ParamValue(12612).toBool())
        return;
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->DisableSatelliteData();
}

void TStevraAPI::SendCommand(const QString &command)
{
    if (!m_Link)
        return;
    // Commands must keep to Latin-1, since toLatin1 cannot carry other characters over. The
    // conversion is done before locking and so does not lengthen the time the link is held.
    const QByteArray bytes = command.toLatin1();
    QWriteLocker locker(&m_LinkLock);
    m_Link->SendCommand(bytes, 1, 0, 0);
}

void TStevraAPI::ResetReceiver(int kind, double, double)
{
    // Kind 3 alone is passed on. A call with another kind does nothing, and the two numbers are
    // ignored in either case.
    if (kind != 3 || !m_Link)
        return;
    QWriteLocker locker(&m_LinkLock);
    m_Link->ResetReceiver(kind);
}

void TStevraAPI::SetAntennaOffsets(bool enabled, double first, double second, double third)
{
    // The three offsets go to the link together with the switch, also when enabled is false.
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetAntennaSettings(enabled, first, second, third);
}

void TStevraAPI::SetKeepAliveTime(int seconds)
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetKeepAliveTime(seconds);
}

void TStevraAPI::SetReceiverSetting(bool set)
{
    QWriteLocker locker(&m_LinkLock);
    // Stores the flag under the link lock; nothing is sent to the controller at this point.
    m_LinkFlag = set;
}

namespace {

// The option parameters by correction source; 0 where a source has no such option.
int CorrectionOptionParameter(bool optionA, int source)
{
    // The parameter numbers do not follow the order of the sources: source 3 has 12546 and source
    // 4 has 12545, so they cannot be computed from the source. The static maps are built once, on
    // the first call.
    static const QMap<int, int> optionsA = {{0, 12544}, {3, 12546}, {4, 12545}, {6, 12547},
                                            {7, 12548}, {20, 12549}, {21, 12550}};
    static const QMap<int, int> optionsB = {{0, 12551}, {1, 12552}, {8, 12557}, {9, 12558}, {14, 12559},
                                            {15, 12560}, {16, 12561}, {17, 12562}, {18, 12563}, {19, 12564},
                                            {20, 12565}, {21, 12566}, {22, 12567}};
    // Source 1, for example, gives 0 for option A but 12552 for option B.
    return (optionA ? optionsA : optionsB).value(source, 0);
}

} // namespace

bool TStevraAPI::IsCorrectionOptionA() const
{
    // The selected source is read from parameter 12571 on each call, so a change of source takes
    // effect at once. A result of 0 counts as off, and no parameter with the number 0 is looked
    // up.
    const int parameter = CorrectionOptionParameter(true, ConsoleParam(EParamID(12571)).toInt());
    return parameter != 0 && ParamValue(parameter).toBool();
}

bool TStevraAPI::IsCorrectionOptionB() const
{
    // Uses the second table; source 15, for instance, leads to parameter 12560.
    const int parameter = CorrectionOptionParameter(false, ConsoleParam(EParamID(12571)).toInt());
    return parameter != 0 && ParamValue(parameter).toBool();
}

// Some correction types share one fallback switch; a type outside 0..22 has none.
bool TStevraAPI::IsCorrectionFallbackEnabled(int type) const
{
    // Offsets from parameter 12578, indexed by type. Types 4 and 5 both have offset 4 and read
    // 12582, types 9 and 17 both read 12586, and type 22 reads 12596. The range check below must
    // match the length of the table, or the index would run past its end.
    static const int offsets[23] = {0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13, 14, 8, 15, 15, 16, 17, 18};
    if (type < 0 || type > 22)
        return false;
    return ParamValue(12578 + offsets[type]).toBool();
}

bool TStevraAPI::IsGGAOutputEnabled() const
{
    return ParamValue(12602).toBool();
}

// Returns the configured speed from the parameters, not the speed the link is running at.
// ToggleSimulation needs both and keeps them apart.
double TStevraAPI::GetSimulationSpeed()
{
    return ParamValue(12603).toDouble();
}

bool TStevraAPI::IsSimulationActive() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link && m_Link->IsSimulationActive();
}

bool TStevraAPI::IsSimulationMoving() const
{
    QReadLocker locker(&m_LinkLock);
    // The exact comparison with zero fits ToggleSimulation, which stops the simulation with a
    // literal 0.0.
    return m_Link && m_Link->GetSimulationSpeed() != 0.0;
}

void TStevraAPI::ToggleSimulation()
{
    if (!m_Link)
        return;
    // Read before the lock is taken, so the parameter lookup does not hold up other users of the
    // link.
    const double configured = GetSimulationSpeed();
    QWriteLocker locker(&m_LinkLock);
    // A moving simulation is set to 0.0 and a standing one to the configured speed. With 5.0
    // configured, successive calls alternate between 5.0 and 0.0; with 0.0 configured the
    // simulation stays where it is.
    m_Link->SetSimulationSpeed(m_Link->GetSimulationSpeed() != 0.0 ? 0.0 : configured);
}

// Kind 0 prepares the simulation at the stored position, 1 sets the speed, 2 sets the position,
// and 3 and 4 send one command each. Other kinds are ignored. New values are saved as parameters
// before the lock is taken and then offered to the link, so a value stays saved even when the link
// step is skipped.
void TStevraAPI::ControlSimulation(int kind, double first, double second)
{
    if (!m_Link || kind < 0 || kind > 4)
        return;
    const auto store = [](int parameter, double value) {
        if (ConfigManager)
            ConfigManager->SetParam(EParamID(parameter), value, true);
    };
    if (kind == 1)
        store(12603, first);
    if (kind == 2) {
        store(12604, first);
        store(12605, second);
    }
    // The third coordinate comes from its own parameter, since the arguments carry only two. Kinds
    // 0 and 2 use it.
    const double third = ParamValue(12606).toDouble();
    const bool standStillStart = IsFeatureEnabled(SimulationStartFeature);
    QWriteLocker locker(&m_LinkLock);
    switch (kind) {
    case 0:
        m_Link->PrepareSimulation();
        m_Link->SetSimulationPosition(ParamValue(12604).toDouble(), ParamValue(12605).toDouble(), third);
        break;
    case 1:
        // While the simulation stands still and the start feature is on, the new speed is stored
        // but not applied. ToggleSimulation later picks it up as the configured speed and sets the
        // simulation moving.
        if (!(m_Link->GetSimulationSpeed() == 0.0 && standStillStart))
            m_Link->SetSimulationSpeed(first);
        break;
    case 2:
        // An inactive simulation is not repositioned here, but parameters 12604 and 12605 already
        // hold the new position, and the next call with kind 0 reads it from there.
        if (m_Link->IsSimulationActive())
            m_Link->SetSimulationPosition(first, second, third);
        break;
    case 3: m_Link->SimulationCommandA(); break;
    case 4: m_Link->SimulationCommandB(); break;
    }
}

// The link's fix code counts only for a fix; the argument says no more than that.
QString TStevraAPI::GetFixTypeName(int fixType)
{
    // A fixType below 1 or a missing link gives code 0. The special name needs both the matching
    // source in parameter 12571 and the matching code; the base class names the rest.
    const int code = fixType >= 1 && m_Link ? m_Link->GetFixCode() : 0;
    if (ConsoleParam(EParamID(12571)).toInt() == TerraStarSource && code == TerraStarDFix)
        return tr("TerraSTAR D");
    return TGPSAPI::GetFixTypeName(code);
}

bool TStevraAPI::IsCorrectionRepeatable(int setting)
{
    // Receiver types other than 2 and 5 count as repeatable without asking the link. For those two
    // the link decides, and without a link the answer is false.
    if (m_ReceiverType != 2 && m_ReceiverType != 5)
        return true;
    return m_Link && m_Link->IsCorrectionRepeatable(setting);
}

bool TStevraAPI::IsPositionQualityGood() const
{
    // GetEngageConditions fills the array it is given, so the array needs its full length although
    // only the first entry is used here.
    bool conditions[12];
    GetEngageConditions(conditions);
    return conditions[0];
}

int TStevraAPI::GetReceiverIntF() const
{
    int value = 0;
    {
        QReadLocker locker(&m_LinkLock);
        value = m_Link->GetReceiverIntF();
    }
    // Folds the link's number into four values: 7 becomes 1, 0 stays 0, -1 stays -1 and -5 becomes
    // -2. Callers can rely on this range but cannot tell larger positive values apart.
    return value > 0 ? 1 : value == 0 ? 0 : value == -1 ? -1 : -2;
}

QString TStevraAPI::GetReceiverTextA() const
{
    // The text methods A, B and C ask for index 0, 1 and 2. Their lambdas receive a const link, so
    // a call that changes the link would not compile here.
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInfoText(0); });
}

QString TStevraAPI::GetReceiverTextB() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInfoText(1); });
}

QString TStevraAPI::GetReceiverTextC() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInfoText(2); });
}

bool TStevraAPI::IsReceiverNotResponding() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->IsReceiverNotResponding();
}

void TStevraAPI::ReceiverCommandA()
{
    // Commands A, B and C are numbered 0, 1 and 2 in the link. WriteLink gives the lambda a link
    // that it may change.
    WriteLink([](TStevraLink &link) { link.ReceiverCommand(0); });
}

void TStevraAPI::ReceiverCommandB()
{
    WriteLink([](TStevraLink &link) { link.ReceiverCommand(1); });
}

void TStevraAPI::ReceiverCommandC()
{
    WriteLink([](TStevraLink &link) { link.ReceiverCommand(2); });
}

int TStevraAPI::GetReceiverRecordA(void *record)
{
    // The compiler cannot check what record points to, so the caller has to pass storage that fits
    // record 0, and in the B variant record 1. The lambda copies the pointer, not the data behind
    // it.
    return WriteLink([=](TStevraLink &link) { return link.GetReceiverRecord(0, record); });
}

int TStevraAPI::GetReceiverRecordB(void *record)
{
    return WriteLink([=](TStevraLink &link) { return link.GetReceiverRecord(1, record); });
}

int TStevraAPI::SetReceiverOptionA(int value, bool flag)
{
    // The three option methods differ only in the number they send, 0 to 2, and pass the link's
    // own result back to the caller.
    return WriteLink([=](TStevraLink &link) { return link.SetReceiverOption(0, value, flag); });
}

int TStevraAPI::SetReceiverOptionB(int value, bool flag)
{
    return WriteLink([=](TStevraLink &link) { return link.SetReceiverOption(1, value, flag); });
}

int TStevraAPI::SetReceiverOptionC(int value, bool flag)
{
    return WriteLink([=](TStevraLink &link) { return link.SetReceiverOption(2, value, flag); });
}

int TStevraAPI::GetReceiverIntC() const
{
    // The letter selects the value inside the link, so it must stay the same as in the method's
    // name. Methods of this family that take no parameter send 0 as the argument.
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInt('C', 0); });
}

int TStevraAPI::GetReceiverIntD(int argument) const
{
    return ReadLink([=](const TStevraLink &link) { return link.GetReceiverInt('D', argument); });
}

int TStevraAPI::GetReceiverIntE() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInt('E', 0); });
}

int TStevraAPI::GetReceiverIntG() const
{
    QReadLocker locker(&m_LinkLock);
    // Without a link the answer is 0, which a caller cannot tell from a 0 read from the link.
    return m_Link ? m_Link->GetReceiverInt('G', 0) : 0;
}

int TStevraAPI::GetReceiverIntI(int argument) const
{
    return ReadLink([=](const TStevraLink &link) { return link.GetReceiverInt('I', argument); });
}

int TStevraAPI::GetReceiverIntJ()
{
    // This letter is read under the write lock, which keeps other holders of m_LinkLock out for
    // the length of the call.
    QWriteLocker locker(&m_LinkLock);
    return m_Link->GetReceiverInt('J', 0);
}

int TStevraAPI::GetReceiverIntK(int argument) const
{
    return ReadLink([=](const TStevraLink &link) { return link.GetReceiverInt('K', argument); });
}

int TStevraAPI::GetReceiverIntL() const
{
    QReadLocker locker(&m_LinkLock);
    // Answers 0 without a link, as GetReceiverIntG does.
    return m_Link ? m_Link->GetReceiverInt('L', 0) : 0;
}

int TStevraAPI::GetReceiverIntM() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInt('M', 0); });
}

int TStevraAPI::GetReceiverIntN() const
{
    return m_Link ? m_Link->GetReceiverInt('N', 0) : 0;
}

int TStevraAPI::ReceiverCallA(int value)
{
    return m_Link->ReceiverCallA(value);
}

// Without a link there is no modem to work.
void TStevraAPI::ModemOperation(char which, int argument, bool changes)
{
    if (!m_Link)
        return;
    // The same link call runs either way; the flag decides whether other readers are kept out
    // meanwhile. An operation that alters the link has to pass true, since several threads may
    // hold the read lock at the same time.
    if (changes) {
        QWriteLocker locker(&m_LinkLock);
        m_Link->ModemOperation(which, argument);
    } else {
        QReadLocker locker(&m_LinkLock);
        m_Link->ModemOperation(which, argument);
    }
}

void TStevraAPI::ModemOperationA()
{
    // Operations A to E pass true and so run under the write lock, while F and G pass false. The
    // letter picks the operation in the link, and those without a value send 0.
    ModemOperation('A', 0, true);
}

void TStevraAPI::ModemOperationB()
{
    ModemOperation('B', 0, true);
}

void TStevraAPI::ModemOperationC(int value)
{
    ModemOperation('C', value, true);
}

void TStevraAPI::ModemOperationD()
{
    ModemOperation('D', 0, true);
}

void TStevraAPI::ModemOperationE(bool value)
{
    // The bool travels as an int, so true is sent as 1 and false as 0.
    ModemOperation('E', value, true);
}

void TStevraAPI::ModemOperationF(int value)
{
    // Passing false selects the read lock, so other readers of the link can go on during the call.
    ModemOperation('F', value, false);
}

void TStevraAPI::ModemOperationG(int value)
{
    ModemOperation('G', value, false);
}

int TStevraAPI::ModemQueryA()
{
    QWriteLocker locker(&m_LinkLock);
    // Without a link the answer is 1, whereas GetReceiverIntG and its like answer 0 in that case.
    // ModemQueryB follows the same rule.
    return m_Link ? m_Link->ModemQuery(0) : 1;
}

int TStevraAPI::ModemQueryB()
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->ModemQuery(1) : 1;
}

void TStevraAPI::ResetModemState()
{
    // The link is tested before WriteLink here and in the setters that follow, so without a link
    // these calls do nothing and report nothing.
    if (m_Link)
        WriteLink([](TStevraLink &link) { link.ResetModemState(); });
}

void TStevraAPI::SetRadioSettingsReady(bool ready)
{
    if (m_Link)
        WriteLink([ready](TStevraLink &link) { link.SetRadioSettingsReady(ready); });
}

void TStevraAPI::GetGPRSSettings(SRTKGPRSSettings &settings)
{
    // Without a link, settings stays as the caller passed it. Callers get no result that says so
    // and should fill it with defaults beforehand.
    if (m_Link)
        WriteLink([&settings](TStevraLink &link) { link.GetGPRSSettings(settings); });
}

void TStevraAPI::SetGPRSSettings(SRTKGPRSSettings settings)
{
    // The lambda refers to the by-value parameter, so it has to run before this method returns.
    // SetRadioSettings depends on the same.
    if (m_Link)
        WriteLink([&settings](TStevraLink &link) { link.SetGPRSSettings(settings); });
}

void TStevraAPI::GetRadioSettings(SUHFRadioSettings &settings)
{
    // Leaves settings untouched without a link, as GetGPRSSettings does.
    if (m_Link)
        WriteLink([&settings](TStevraLink &link) { link.GetRadioSettings(settings); });
}

void TStevraAPI::SetRadioSettings(SUHFRadioSettings settings)
{
    if (m_Link)
        WriteLink([&settings](TStevraLink &link) { link.SetRadioSettings(settings); });
}

void TStevraAPI::StartModemSync()
{
    if (m_Link)
        WriteLink([](TStevraLink &link) { link.StartModemConfiguration(); });
}

void TStevraAPI::RequestRTKDiagnostics()
{
    // Starts the diagnostics in the link. GetRTKDiagnostics reads their status, and LinkNotifyA
    // stops them again.
    if (m_Link)
        WriteLink([](TStevraLink &link) { link.StartRTKLinkDiagnostics(); });
}

void TStevraAPI::LinkNotifyA()
{
    // The counterpart of RequestRTKDiagnostics, which its name does not show: the call stops the
    // diagnostics.
    if (m_Link)
        WriteLink([](TStevraLink &link) { link.StopRTKLinkDiagnostics(); });
}

bool TStevraAPI::GetRTKDiagnostics(SRTKLinkStatus &status)
{
    // The && skips the link call when there is no link, which gives false and leaves status
    // untouched. With a link, the result is the link's own, so false has two possible causes.
    return m_Link && WriteLink([&status](TStevraLink &link) { return link.GetRTKLinkStatus(&status); });
}

bool TStevraAPI::GetCorrectionInfo(TReceiverCorrectionInfo &info)
{
    // Follows the pattern of GetRTKDiagnostics: without a link the answer is false and info is not
    // written.
    return m_Link && WriteLink([&info](TStevraLink &link) { return link.GetCorrectionInfo(&info); });
}

int TStevraAPI::RequestBasePosition(QByteArray &basePosition)
{
    // Without a link the answer is 0 and basePosition keeps its contents. With one, the link gets
    // the caller's array by reference and its result is returned as it is.
    if (!m_Link)
        return 0;
    return ReadLink([&basePosition](const TStevraLink &link) { return link.RequestBasePosition(basePosition); });
}
