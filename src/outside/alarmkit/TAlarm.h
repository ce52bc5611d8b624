#ifndef TALARM_H
#define TALARM_H

#include "DiagnosticCodeTypes.h"
#include "TConfigManager.h"

#include <QObject>
#include <QString>

#include <atomic>

// One alarm the console can raise: what the operator is shown and how it sounds, and
// the diagnostic trouble code that goes with it. The alarm manager owns the alarms it
// is given and switches their triggered state.
class TAlarm : public QObject
{
    Q_OBJECT

public:
    // paramId is the configuration parameter of the alarm's enable switch; the name is
    // what the operator is shown; priority 0 is served first (0 to 4).
    TAlarm(int paramId, const QString &name, int priority, int audioType, int displayTime,
           EDiagnosticComponent component, int troubleCodeNumber, EDTCSeverity severity,
           const QString &troubleCodeText = QString());

    EParamID GetParamID() const { return m_ParamId; }
    // The alarm's enable switch; off while no configuration store is there.
    bool GetEnabled() const;
    int GetPriority() const { return m_Priority; }
    // 1 plays sound type 0, 2 plays the alarm's own sound, anything else is silent.
    int GetAudioType() const { return m_AudioType; }
    // Ticks the alarm is shown for; -1 for no limit.
    int GetAlarmDisplayTime() const { return m_DisplayTime; }
    bool IsAlarmTriggered() const { return m_Triggered; }

    virtual QString GetAlarmDisplayString() const;
    virtual void SetAlarmTriggered(bool triggered);

    // The text of the alarm's trouble code: the long text, else the display name.
    QString GetTroubleCodeText() const;

    EDiagnosticComponent m_DiagnosticComponent;
    int m_TroubleCodeNumber;
    EDTCSeverity m_Severity;
    QString m_LongText;
    QString m_DisplayName;
    // The screen the alarm's go-to button opens, with the button's text; -1 for none.
    int m_GoToScreenId = -1;
    QString m_GoToButtonText;

private:
    EParamID m_ParamId;
    int m_Priority;
    int m_AudioType;
    int m_DisplayTime;
    // Raised and cleared from several threads.
    std::atomic<bool> m_Triggered {false};
};

#endif
