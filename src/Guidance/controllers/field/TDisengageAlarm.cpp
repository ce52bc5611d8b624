/*
 * Raises one of two steering notices when the reported engage state moves into or out of
 * EngagedState. The constructor builds both, enables them in the configuration and registers them
 * with the alarm manager. SetState then swaps them, with an atomic flag filtering out repeated
 * reports, and IsEngaged reads that same flag.
 */
#include "TDisengageAlarm.h"

#include "ConsoleObjects.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TVerdaController.h"

namespace {

TAlarm *NewSteeringNotice(int id, const QString &text, int troubleCode, int soundType)
{
    TAlarm *alarm = new TAlarm(id, text, 0, 2, 1, EDiagnosticComponent(2), troubleCode, EDTCSeverity(2), QString(),
                               -999, -1, QString(""), QString(), false, 0);
    alarm->SetAlarmSoundType(ESoundType(soundType));
    return alarm;
}

} // namespace

TDisengageAlarm::TDisengageAlarm()
    : m_disengagedAlarm(NewSteeringNotice(13001, TAlarm::tr("Steering Disengaged"), 40000, 5))
    , m_engagedAlarm(NewSteeringNotice(13005, TAlarm::tr("Steering Engaged"), 40001, 6))
{
    // Both notices are always enabled; whether they are shown on screen is decided
    // by their visual switches in the event manager.
    if (ConfigManager) {
        ConfigManager->SetParam(EParamID(13005), true, true);
        ConfigManager->SetParam(EParamID(13001), true, true);
    }
    if (TAlarmManager *alarms = ConsoleAlarms()) {
        alarms->AddAlarm(m_disengagedAlarm);
        alarms->AddAlarm(m_engagedAlarm);
    }
}

void TDisengageAlarm::SetState(int steeringEngageState)
{
    const bool engaged = steeringEngageState == EngagedState;
    // The exchange stores the new state and returns the old one in a single step, so two threads
    // reporting the same change cannot both go on. The flag starts false, hence a first report of
    // 2 raises nothing.
    if (m_engaged.exchange(engaged) == engaged)
        return;
    TAlarmManager *alarms = ConsoleAlarms();
    if (!alarms)
        return;
    if (engaged) {
        alarms->ActivateAlarm(m_engagedAlarm);
        alarms->DeactivateAlarm(m_disengagedAlarm);
    } else {
        alarms->DeactivateAlarm(m_engagedAlarm);
        alarms->ActivateAlarm(m_disengagedAlarm);
    }
}

bool TDisengageAlarm::IsEngaged() const
{
    return m_engaged;
}
