/*
 * Warns when the vehicle, projected along its travel, is about to leave the active boundary's work
 * region. Each Update has Evaluate turn position, heading and speed into a warning state, kept in
 * m_State, and touches the alarm when that state changes or is NoWarning. Evaluate needs the
 * previous m_State to tell leaving the region from never having been inside it. The look-ahead
 * distances come from the configuration and are read at construction and on ReloadSettings.
 */
#include "TEndOfRow.h"

#include "ConsoleObjects.h"

#include "TAlarmManager.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TLocalTime.h"
#include "TSteeringAPI.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TWorldPoint.h"

#include <cmath>

namespace {

constexpr int AlarmParam = 12998;
constexpr int FirstDistanceParam = 12989;
constexpr int SecondDistanceParam = 12990;

} // namespace

TEndOfRowAlarm::TEndOfRowAlarm()
    : TAlarm(AlarmParam, TAlarm::tr("End Of Row"), 1, 1, 3, EDiagnosticComponent(0), 20006, EDTCSeverity(2), QString(),
             -999, -1, QStringLiteral(""), QString(), false, 0),
      m_LastAcknowledgeTime(TLocalTime::getCurrentTime())
{
}

void TEndOfRowAlarm::OnAlarmAck()
{
    m_LastAcknowledgeTime = TLocalTime::getCurrentTime();
}

TEndOfRow::TEndOfRow() : m_Alarm(new TEndOfRowAlarm)
{
    if (TAlarmManager *alarms = ConsoleAlarms())
        alarms->AddAlarm(m_Alarm);
    ReadDistances();
}

TEndOfRow::~TEndOfRow()
{
    // An alarm with a parent is left for that QObject parent to delete; deleting it here as well
    // would free it twice.
    if (m_Alarm && !m_Alarm->parent())
        delete m_Alarm;
}

void TEndOfRow::ReadDistances()
{
    if (!ConfigManager)
        return;
    // Kept with the precision the settings store them with.
    m_FirstDistance = double(float(ConfigManager->GetParam(EParamID(FirstDistanceParam)).toDouble()));
    m_SecondDistance = double(float(ConfigManager->GetParam(EParamID(SecondDistanceParam)).toDouble()));
}

int TEndOfRow::Evaluate(const TWorldPoint &position, double heading, double speed, bool reverse)
{
    const TSteeringAPI *steering = VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
    TBoundaryController *boundary = BoundaryControllerPtr;
    // A missing steering API does not suppress the warning; one that is present must be engaged.
    if (!m_Alarm || !m_Alarm->GetEnabled() || (steering && !steering->IsEngaged()) || m_MinimumSpeed > speed || !boundary
        || !boundary->HasActiveBoundary()) {
        m_State = NoWarning;
    } else if (!boundary->IsPointInWorkRegion(position)) {
        // Exceeded follows only from an earlier warning and then holds while the point stays
        // outside; a start outside the region stays at NoWarning.
        m_State = m_State != NoWarning ? Exceeded : NoWarning;
    } else {
        // Heading is in radians: 0 gives (0, -1) and a quarter turn gives (1, 0).
        TWorldPoint direction(float(std::sin(heading)), float(-std::cos(heading)));
        if (reverse)
            direction = -direction;
        const auto outsideAt = [&](double distance) {
            return !boundary->IsPointInWorkRegion(position + direction * float(distance));
        };
        // Tested from the most urgent state down, so the first match wins when several probe
        // points lie outside.
        if (outsideAt(m_FinalDistance))
            m_State = WithinFinalDistance;
        else if (outsideAt(m_SecondDistance))
            m_State = WithinSecondDistance;
        else if (outsideAt(m_FirstDistance))
            m_State = WithinFirstDistance;
        else
            m_State = NoWarning;
    }
    return m_State;
}

void TEndOfRow::Update(const TWorldPoint &position, double heading, double speed, bool reverse)
{
    // Must be read before Evaluate, which overwrites m_State.
    const int previous = m_State;
    const int state = Evaluate(position, heading, speed, reverse);
    TAlarmManager *alarms = ConsoleAlarms();
    if (!alarms || !m_Alarm)
        return;
    if (state == NoWarning) {
        alarms->DeactivateAlarm(m_Alarm);
        return;
    }
    // An unchanged state leaves the alarm alone, so it is not raised again on every call.
    if (state == previous)
        return;
    alarms->DeactivateAlarm(m_Alarm);
    ApplyAlarmDisplayTime();
    m_Alarm->SetAlarmDisplayString(QStringLiteral("End Of Row: %1").arg(GetDistanceText(state)));
    alarms->ActivateAlarm(m_Alarm);
}

QString TEndOfRow::GetDistanceText(int state) const
{
    switch (state) {
    case WithinFirstDistance: return TUnits::GetDistanceString(float(m_FirstDistance), false, 0, nullptr);
    case WithinSecondDistance: return TUnits::GetDistanceString(float(m_SecondDistance), false, 0, nullptr);
    case WithinFinalDistance: return TUnits::GetDistanceString(float(m_FinalDistance), false, 0, nullptr);
    case Exceeded: return tr("Exceeded");
    default: return QString();
    }
}

void TEndOfRow::ApplyAlarmDisplayTime()
{
    if (!m_Alarm)
        return;
    // Relies on Evaluate having already stored the new state.
    switch (m_State) {
    case WithinFirstDistance: m_Alarm->SetAlarmDisplayTime(2); break;
    case WithinSecondDistance: m_Alarm->SetAlarmDisplayTime(5); break;
    default: m_Alarm->SetAlarmDisplayTime(-1); break;
    }
}

void TEndOfRow::ReloadSettings()
{
    if (m_Alarm)
        m_Alarm->RestoreAll();
    ReadDistances();
}
