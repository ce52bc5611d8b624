#ifndef TALARM_H
#define TALARM_H

#include "DiagnosticCodeTypes.h"
#include "ESoundType.h"
#include "TConfigManager.h"

#include <QObject>
#include <QReadWriteLock>
#include <QString>

class QWidget;

#include <atomic>

// One alarm the console can raise: what the operator is shown and how it sounds, and
// the diagnostic trouble code that goes with it. The alarm manager owns the alarms it
// is given and switches their triggered state.
class TAlarm : public QObject
{
    Q_OBJECT

public:
    // paramId: the configuration parameter of the alarm's enable switch. name: the
    // alarm's name in the setup pages and in the trouble code. priority: 0 is served
    // first (0 to 4). displayTime: ticks the alarm is shown for, -1 for no limit.
    // displayString: the alarm widget's text, the name when empty. goToScreenId and
    // goToButtonText: the screen the widget's go-to button opens. taskWindowScreenId:
    // the task window the widget opens. longString: the widget's explanation.
    // setupButton: whether the widget offers the alarm's setup page.
    TAlarm(int paramId, const QString &name, int priority, int audioType, int displayTime,
           EDiagnosticComponent component, int troubleCodeNumber, EDTCSeverity severity,
           const QString &displayString, int goToScreenId, int taskWindowScreenId, const QString &goToButtonText,
           const QString &longString, bool setupButton, int descriptionType);

    EParamID GetParamID() const { return m_ParamId; }
    // The alarm's enable switch; off while no configuration store is there. A switch
    // that was never set is on: the console ships with every alarm switched on.
    bool GetEnabled() const;
    int GetPriority() const { return m_Priority; }
    // 1 plays sound type 0, 2 plays the alarm's own sound, anything else is silent.
    int GetAudioType() const { return m_AudioType; }
    ESoundType GetAlarmSoundType() const { return m_SoundType; }
    void SetAlarmSoundType(ESoundType type) { m_SoundType = type; }
    int GetAlarmDisplayTime() const { return m_DisplayTime; }
    // Ticks the alarm has been shown for since it was queued.
    int GetAlarmCount() const { return m_Count; }
    void SetAlarmCount(int count) { m_Count = count; }
    bool IsAlarmTriggered() const { return m_Triggered; }
    int GetDescriptionType() const { return m_DescriptionType; }
    int GetGoToScreenId() const { return m_GoToScreenId; }
    int GetTaskWindowScreenId() const { return m_TaskWindowScreenId; }
    bool HasSetupButton() const { return m_SetupButton; }
    // Set up by the alarm's owner before the alarm is raised.
    void SetAudioType(int audioType) { m_AudioType = audioType; }
    void SetTaskWindowScreenId(int screenId) { m_TaskWindowScreenId = screenId; }
    void SetSetupButton(bool shown) { m_SetupButton = shown; }

    virtual QString GetAlarmDisplayString() const;
    virtual void SetAlarmTriggered(bool triggered);
    // The operator has dealt with the shown alarm.
    virtual void OnAlarmAck();

    // Raisers fill in the texts of the moment from any thread.
    void SetAlarmDisplayString(const QString &text);
    void SetAlarmLongString(const QString &text);
    QString GetAlarmLongString() const;
    // Back to the texts given at construction.
    void RestoreAll();

    // The text of the alarm's trouble code: the long text, else the name.
    QString GetTroubleCodeText() const;

    // What the alarm widget shows besides the texts: a widget of the alarm's own below the
    // explanation (none by default), whether the widget opens expanded on the alarm, and
    // the setup button's tool tip (the go-to button's text).
    virtual QWidget *GetAlarmWidget() const { return nullptr; }
    bool GetAutoExpand() const { return m_AutoExpand; }
    void SetAutoExpand(bool expand) { m_AutoExpand = expand; }
    QString GetSpannerToolTip() const { return m_GoToButtonText; }

    // Ticks the alarm is shown for from its next raising on, -1 for no limit.
    void SetAlarmDisplayTime(int displayTime);

    // Set by the operator's mute button, cleared when the alarm is raised again.
    bool m_Muted = false;
    // Hiding the alarm also clears it.
    bool m_HideClears = false;
    EDiagnosticComponent m_DiagnosticComponent;
    int m_TroubleCodeNumber;
    EDTCSeverity m_Severity;
    QString m_DisplayName;
    // The go-to button's text; the screen is set with it at start-up.
    QString m_GoToButtonText;
    int m_GoToScreenId;

private:
    EParamID m_ParamId;
    int m_Priority;
    int m_AudioType;
    int m_DisplayTime;
    int m_TaskWindowScreenId;
    bool m_SetupButton;
    int m_DescriptionType;
    ESoundType m_SoundType = ESoundType(0);
    bool m_AutoExpand = false;
    int m_Count = 0;
    const QString m_InitialDisplayString;
    const QString m_InitialLongString;
    mutable QReadWriteLock m_TextLock;
    QString m_DisplayString;
    QString m_LongText;
    // Raised and cleared from several threads.
    std::atomic<bool> m_Triggered {false};
};

#endif
