#ifndef TALARMMANAGER_H
#define TALARMMANAGER_H

#include <QObject>
#include <QRecursiveMutex>
#include <QVector>

class TAlarm;

// The console's one alarm manager: it owns every alarm added to it, keeps a trouble
// code for each, and raises and clears alarms for any thread.
class TAlarmManager : public QObject
{
    Q_OBJECT

public:
    TAlarmManager();

    // The manager becomes the alarm's parent; a null alarm is ignored.
    virtual void AddAlarm(TAlarm *alarm);
    // Raising or clearing an alarm also raises or clears its trouble code and writes
    // that change to the user log. A null alarm is ignored.
    virtual void ActivateAlarm(TAlarm *alarm);
    virtual void DeactivateAlarm(TAlarm *alarm);
    virtual void RegisterAlarm(TAlarm *alarm);

private:
    void LogTroubleCodeChange(const TAlarm *alarm, const QString &change) const;

    // Recursive: the operator's hide button clears the shown alarm while the lock is held.
    QRecursiveMutex m_Mutex;
    QVector<TAlarm *> m_RegisteredAlarms;
};

#endif
