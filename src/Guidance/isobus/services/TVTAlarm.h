#ifndef TVTALARM_H
#define TVTALARM_H

#include "TAlarm.h"

#include <QPointer>

// A console alarm raised for an alarm mask that a working set shows on the virtual
// terminal.
class TVTAlarm : public TAlarm
{
    Q_OBJECT

public:
    TVTAlarm(int alarmId, const QString &text, int priority, int audioType, int displayTime,
             EDiagnosticComponent component, int troubleCode, EDTCSeverity severity, int goToScreenId);
    ~TVTAlarm() override;

    // A cleared alarm acknowledges its panel, so that the alarm display closes it.
    void SetAlarmTriggered(bool triggered) override;
    // The panel the alarm display shows below the texts; the alarm owns it.
    QWidget *GetAlarmWidget() const override { return m_alarmWidget; }
    void SetAlarmWidget(QWidget *widget);

private:
    QPointer<QWidget> m_alarmWidget;
};

#endif
