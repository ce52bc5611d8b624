/*
 * Holds one alarm's settings, its triggered flag and the two texts shown for it. The texts start
 * as given at construction, may be replaced while the console runs and are put back by RestoreAll.
 * One read-write lock guards both, while the triggered flag is atomic and needs no lock.
 */
#include "TAlarm.h"

#include <QReadLocker>
#include <QWriteLocker>

// Each text is stored twice: a constant initial copy for RestoreAll and a working copy that the
// setters replace.
TAlarm::TAlarm(int paramId, const QString &name, int priority, int audioType, int displayTime,
               EDiagnosticComponent component, int troubleCodeNumber, EDTCSeverity severity,
               const QString &displayString, int goToScreenId, int taskWindowScreenId,
               const QString &goToButtonText, const QString &longString, bool setupButton, int descriptionType)
    : m_DiagnosticComponent(component), m_TroubleCodeNumber(troubleCodeNumber), m_Severity(severity),
      m_DisplayName(name), m_GoToButtonText(goToButtonText), m_GoToScreenId(goToScreenId),
      m_ParamId(EParamID(paramId)), m_Priority(priority), m_AudioType(audioType), m_DisplayTime(displayTime),
      m_TaskWindowScreenId(taskWindowScreenId), m_SetupButton(setupButton), m_DescriptionType(descriptionType),
      m_InitialDisplayString(displayString), m_InitialLongString(longString), m_DisplayString(displayString),
      m_LongText(longString)
{
}

bool TAlarm::GetEnabled() const
{
    if (ConfigManager == nullptr)
        return false;
    const QVariant enabled = ConfigManager->GetParam(m_ParamId);
    // An invalid QVariant converts to false, so a switch never set must be recognised before
    // toBool to count as on.
    return !enabled.isValid() || enabled.toBool();
}

QString TAlarm::GetAlarmDisplayString() const
{
    QReadLocker lock(&m_TextLock);
    return m_DisplayString.isEmpty() ? m_DisplayName : m_DisplayString;
}

void TAlarm::SetAlarmTriggered(bool triggered)
{
    m_Triggered = triggered;
}

// Does nothing here; an alarm that has to react to the acknowledgement overrides it.
void TAlarm::OnAlarmAck()
{
}

void TAlarm::SetAlarmDisplayString(const QString &text)
{
    QWriteLocker lock(&m_TextLock);
    m_DisplayString = text;
}

void TAlarm::SetAlarmLongString(const QString &text)
{
    QWriteLocker lock(&m_TextLock);
    m_LongText = text;
}

QString TAlarm::GetAlarmLongString() const
{
    QReadLocker lock(&m_TextLock);
    return m_LongText;
}

void TAlarm::RestoreAll()
{
    // Both texts go back under a single write lock, so no reader gets in between the two
    // assignments.
    QWriteLocker lock(&m_TextLock);
    m_DisplayString = m_InitialDisplayString;
    m_LongText = m_InitialLongString;
}

QString TAlarm::GetTroubleCodeText() const
{
    QReadLocker lock(&m_TextLock);
    // An empty long text falls back to the name even when a display string is set.
    return m_LongText.isEmpty() ? m_DisplayName : m_LongText;
}

void TAlarm::SetAlarmDisplayTime(int displayTime)
{
    m_DisplayTime = displayTime;
}
