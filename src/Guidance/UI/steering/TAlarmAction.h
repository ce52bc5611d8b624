#ifndef TALARMACTION_H
#define TALARMACTION_H

#include "TAction.h"

#include <QString>

class TAlarm;
class TEditProperty;

// "Alarm": raises a console alarm with a configurable text and sound on entering the
// headland and clears it on leaving. The alarm is registered once, with the central
// controller's alarm manager, which owns it.
class TAlarmAction : public TAction
{
    Q_OBJECT

public:
    TAlarmAction();

    void Restore() override;
    void Store() override;
    void Do() override;
    void Undo() override;
    void OnRoad(bool isOnRoad) override;

    // The stored message; the default text when none is stored.
    QString GetMessage() const;
    TAlarm *GetAlarm() const { return m_Alarm; }

private:
    QString MessageText() const;

    const QString m_DefaultText;
    TEditProperty *m_Message;
    TEditProperty *m_AudioType;
    TAlarm *m_Alarm;
};

#endif
