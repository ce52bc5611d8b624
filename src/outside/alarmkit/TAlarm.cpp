#include "TAlarm.h"

TAlarm::TAlarm(int paramId, const QString &name, int priority, int audioType, int displayTime,
               EDiagnosticComponent component, int troubleCodeNumber, EDTCSeverity severity,
               const QString &troubleCodeText)
    : m_DiagnosticComponent(component), m_TroubleCodeNumber(troubleCodeNumber), m_Severity(severity),
      m_LongText(troubleCodeText), m_DisplayName(name), m_ParamId(EParamID(paramId)), m_Priority(priority),
      m_AudioType(audioType), m_DisplayTime(displayTime)
{
}

bool TAlarm::GetEnabled() const
{
    return ConfigManager != nullptr && ConfigManager->GetParam(m_ParamId).toBool();
}

QString TAlarm::GetAlarmDisplayString() const
{
    return m_DisplayName;
}

void TAlarm::SetAlarmTriggered(bool triggered)
{
    m_Triggered = triggered;
}

QString TAlarm::GetTroubleCodeText() const
{
    return m_LongText.isEmpty() ? m_DisplayName : m_LongText;
}
