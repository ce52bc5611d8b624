/*
 * Keeps an alarm and its trouble code in step. AddAlarm takes ownership and registers the code;
 * ActivateAlarm and DeactivateAlarm then change the code, log that change and set the alarm's own
 * triggered state. The trouble-code manager and the user log are both optional, and an alarm still
 * triggers and clears without them.
 */
#include "TAlarmManager.h"

#include "TAlarm.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QMutexLocker>

namespace {

// The trouble-code kind of every alarm.
const QString AlarmCodeKind = QStringLiteral("A");
// The user-log flag of an alarm's trouble-code change.
constexpr int AlarmCodeLogFlag = 2;

} // namespace

TAlarmManager::TAlarmManager()
{
    // Room set aside in advance, not a limit: the list grows beyond it.
    m_RegisteredAlarms.reserve(100);
}

void TAlarmManager::AddAlarm(TAlarm *alarm)
{
    if (alarm == nullptr)
        return;
    QMutexLocker lock(&m_Mutex);
    // Qt refuses a parent that lives in another thread, so the alarm must live in the manager's
    // thread.
    alarm->setParent(this);
    RegisterAlarm(alarm);
}

void TAlarmManager::RegisterAlarm(TAlarm *alarm)
{
    m_RegisteredAlarms.append(alarm);
    // The code is registered only at this moment, so the trouble-code manager must exist before
    // the alarms are added.
    if (TroubleCodeManager != nullptr)
        TroubleCodeManager->RegisterTroubleCode(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber,
                                                alarm->m_Severity, AlarmCodeKind, alarm->GetTroubleCodeText(), 0, 0);
}

void TAlarmManager::ActivateAlarm(TAlarm *alarm)
{
    if (alarm == nullptr)
        return;
    // Raising an alarm whose code is already active writes no second log entry.
    if (TroubleCodeManager != nullptr
        && !TroubleCodeManager->IsTroubleCodeActive(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber)) {
        // The text is fetched again because the one given at registration may no longer fit the
        // alarm.
        if (TroubleCodeManager->GetDescriptionType(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber) == 1)
            TroubleCodeManager->SetDescription(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber,
                                               alarm->GetTroubleCodeText());
        LogTroubleCodeChange(alarm, QStringLiteral("Alarm DTC activated"));
        TroubleCodeManager->ActivateTroubleCode(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber);
    }
    // Outside the test above, so the alarm triggers even when its code was active already or there
    // is no trouble-code manager.
    alarm->SetAlarmTriggered(true);
}

void TAlarmManager::DeactivateAlarm(TAlarm *alarm)
{
    if (alarm == nullptr)
        return;
    if (TroubleCodeManager != nullptr
        && TroubleCodeManager->IsTroubleCodeActive(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber)) {
        LogTroubleCodeChange(alarm, QStringLiteral("Alarm DTC deactivated"));
        TroubleCodeManager->DeactivateTroubleCode(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber);
    }
    alarm->SetAlarmTriggered(false);
}

void TAlarmManager::LogTroubleCodeChange(const TAlarm *alarm, const QString &change) const
{
    if (UserLogAccessorPtr != nullptr)
        UserLogAccessorPtr->Log(alarm->m_DiagnosticComponent, AlarmCodeLogFlag, alarm->m_TroubleCodeNumber,
                                alarm->GetAlarmDisplayString(), change);
}
