/*
 * Turns what the steering controller and the GPS side report into pending events, user-log entries
 * and the reverse state. Event codes wait in atomic slots until they are taken, and status texts
 * are compared character by character for the log. The software reverse flag is flipped without a
 * lock, while the driver station's direction is kept under a mutex and follows the controller's
 * reports only after repetition or a sharp turn.
 */
#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TReverseSwitchViaConsole.h"
#include "TSteeringAPI.h"
#include "TStevraAPI.h"
#include "TUserLogAccessor.h"

#include <QMutexLocker>

#include <cmath>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID ReverseFromReceiverParam = EParamID(12664);

// The reverse toggle's entries share one filter and carry no source.
constexpr int ReverseLogCategory = 255;
constexpr int ReverseLogKind = 1;
constexpr int ReverseLogFlag = 0;
constexpr int ReverseLogLevel = 9;

// Must hold before LogReverse() is called, which uses the log accessor without a test of its own.
bool IsReverseLogEnabled()
{
    return ConfigManager && UserLogAccessorPtr
        && ConfigManager->IsUserLogEnabled(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel);
}

void LogReverse(const QString &message)
{
    UserLogAccessorPtr->Log(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel, message, QString());
}

// The steering link's status items, one character each, with their user-log entries.
struct SSteeringStatusItem
{
    const char *source;
    int mask;
    int kind;
    int flag;
    int level;
};

// The index is the character's position in the status text: the first is position accuracy, the
// eighth GPS status. An entry moved or inserted shifts the meaning of those after it, and
// characters past the twelfth are not compared.
constexpr SSteeringStatusItem SteeringStatusItems[] = {
    {"Steering status: Position accuracy changed", 255, 2, 0, 13},
    {"Steering status: Differential correction changed", 255, 2, 0, 14},
    {"Steering status: Steering subsystem status changed", 255, 2, 0, 0},
    {"Steering status: Cross track error changed", 255, 2, 0, 17},
    {"Steering status: Heading error changed", 255, 2, 0, 18},
    {"Steering status: Speed status changed", 255, 2, 0, 16},
    {"Steering status: Calibration status changed", 16, 2, 1, 0},
    {"GPS status changed", 255, 1, 0, 0},
    {"Steering status: Engaged status changed", 255, 2, 0, 1},
    {"Steering status: Intervention status changed", 16, 2, 1, 1},
    {"Steering status: Inertials status changed", 16, 2, 1, 2},
    {"Steering status: Operator Presence status changed", 16, 2, 1, 17},
};

QString SteeringStatusName(QChar status)
{
    switch (status.toLatin1()) {
    case 'g':
        return QStringLiteral("Good");
    case 'd':
        return QStringLiteral("Degraded");
    case 'c':
        return QStringLiteral("Caution");
    case 'b':
        return QStringLiteral("Bad");
    default:
        return QStringLiteral("Unknown");
    }
}

// The valve of a Sable-3's steering subsystem needs a power cycle.
constexpr int PowerCycleEvent = 1;

} // namespace

int TVerdaController::TakeDeviceLinkEvent()
{
    // Read and cleared in one atomic step: an event is handed out once, and one set meanwhile
    // stays for the next call. 0 means none is waiting.
    return m_pendingStatusEvent.exchange(0);
}

int TVerdaController::TakeSteeringSubsystemEvent()
{
    return m_pendingSteeringEvent.exchange(0);
}

void TVerdaController::SetSteeringSubsystemEvent(int code)
{
    // There is one slot, so a code not yet taken is overwritten. The power cycle is logged here
    // and not on taking, so its entry does not depend on that.
    m_pendingSteeringEvent = code;
    if (code == PowerCycleEvent)
        LogFiltered(16, 2, 1, 5, QStringLiteral("PVED requires powercycle"),
                    QStringLiteral("Sable-3 steering subsystem event"));
}

// A character missing from either text counts as changed.
void TVerdaController::LogSteeringStatusChanges(const QString &newStatus, const QString &oldStatus)
{
    int position = 0;
    for (const SSteeringStatusItem &item : SteeringStatusItems) {
        // Old "gc" and new "gd" log one entry, "Degraded" for the differential correction. Past
        // the end of both texts the two null characters are equal and nothing is logged.
        const QChar now = position < newStatus.size() ? newStatus.at(position) : QChar();
        const QChar before = position < oldStatus.size() ? oldStatus.at(position) : QChar();
        ++position;
        if (now == before)
            continue;
        LogFiltered(item.mask, item.kind, item.flag, item.level, SteeringStatusName(now),
                    QLatin1String(item.source));
    }
}

// The code arrives as the steering controller's fixed-size key: what follows its first
// zero byte is no part of it.
QString TVerdaController::GetSteeringFaultText() const
{
    QByteArray code;
    if (!m_steeringAPI || !m_steeringAPI->GetFaultCode(code))
        return QString();
    const int end = code.indexOf('\0');
    return TStevraAPI::BrenvikAlarmTexts().value(end < 0 ? code : code.left(end));
}

bool TVerdaController::IsReverseDetected() const
{
    return m_softwareReverse;
}

// Flips the software reverse flag, except for one manual call. A toggle at standstill flips it and
// sets the preempted mark; the first manual toggle once moving just clears that mark. With the
// flag off, manual calls at standstill, moving and moving again leave it on, on and off.
void TVerdaController::IsSoftwareReverseTogglePreempted(bool lock, bool manual)
{
    const bool moving = TGPSInfoProxy().IsMovingWithValidHeading(lock);
    if (moving) {
        if (manual && m_reverseTogglePreempted) {
            m_reverseTogglePreempted = false;
            if (IsReverseLogEnabled())
                LogReverse(QStringLiteral("IsSoftwareReverseTogglePreempted: false"));
            return;
        }
        if (!manual)
            m_reverseTogglePreempted = false;
    } else {
        m_reverseTogglePreempted = true;
        if (IsReverseLogEnabled())
            LogReverse(QStringLiteral("IsSoftwareReverseTogglePreempted: true"));
    }
    // The toolbar and the GPS chain may toggle at the same moment; neither toggle is lost.
    bool previous = m_softwareReverse;
    // A failed exchange reloads the previous value, so the loop needs no body. Two simultaneous
    // toggles from false end at false; a separate read and write could leave true.
    while (!m_softwareReverse.compare_exchange_weak(previous, !previous)) {
    }
    const bool reverse = !previous;
    if (IsReverseLogEnabled())
        LogReverse(QStringLiteral("IsSoftwareReverseDetected: %1").arg(reverse ? "true" : "false"));
}

bool TVerdaController::IsDrivingInReverse(bool toggleAllowed)
{
    if (!IsIntegratedSteeringReceiver(false) && !ConsoleParam(ReverseFromReceiverParam).toBool())
        return m_reverseSwitch && m_reverseSwitch->IsSwitchOn();
    return m_gpsAPI != nullptr && m_gpsAPI->CheckReverse(toggleAllowed);
}

// Returns the kept direction, which can lag behind the controller's report, and false without a
// steering API.
bool TVerdaController::IsReverseStationReady(float heading)
{
    if (m_steeringAPI == nullptr)
        return false;
    const bool reported = m_steeringAPI->IsReverseStationReady();
    QMutexLocker locker(&m_reverseStationMutex);
    if (!m_reverseStationSeen) {
        // The direction kept from the controller's last report holds until a change of it is
        // confirmed, as any other change is.
        m_reverseStationSeen = true;
        m_reverseStation = ConfigManager && ConfigManager->HasParam(DrivingDirectionParam)
            ? ConsoleParam(DrivingDirectionParam).toInt() == 1
            : reported;
        m_reverseStationHeading = heading;
    }
    // Headings are in radians: 3.0 and -3.0 differ by 6.0, which wraps to about -0.28 and counts
    // as 0.28. The kept heading is renewed on each call, so this is the turn since the last one.
    float turn = m_reverseStationHeading - heading;
    if (turn > float(M_PI))
        turn -= float(2.0 * M_PI);
    else if (turn < -float(M_PI))
        turn += float(2.0 * M_PI);
    turn = std::fabs(turn);

    if (reported == m_reverseStation) {
        m_reverseStationCount = 0;
    } else {
        // Raised afresh on every call that sees the difference, so the operator is told
        // again after an adopted change.
        if (m_reverseStationAlarmRaised) {
            m_alarmManager->DeactivateAlarm(m_driverStationDirectionAlarm);
            m_reverseStationAlarmRaised = false;
        }
        m_alarmManager->ActivateAlarm(m_driverStationDirectionAlarm);
    }
    // After an agreeing call without a sharp turn the counter stands at 1, so 20 differing calls
    // in a row keep the old direction and the 21st adopts the new one. A turn of more than a
    // quarter circle since the last call adopts it at once.
    if (turn <= float(M_PI / 2.0) && m_reverseStationCount++ <= 20) {
        m_reverseStationHeading = heading;
        return m_reverseStation;
    }
    if (reported != m_reverseStation) {
        m_reverseStation = reported;
        // Makes the next difference switch the alarm off before activating it again.
        m_reverseStationAlarmRaised = true;
    }
    m_reverseStationHeading = heading;
    return m_reverseStation;
}
