#ifndef TALARMMANAGER_H
#define TALARMMANAGER_H

#include "TConfigManager.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

#include <array>
#include <atomic>

class TAlarm;
class TControllerAlarm;
class TSoundOutput;

// The console's one alarm manager: it owns every alarm added to it, keeps a trouble
// code for each, queues the raised alarms by priority and chooses, once a tick, the
// alarm the operator sees and hears. Alarms are raised and cleared from any thread.
class TAlarmManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int PriorityCount = 5;
    // What GetHighestActivePriority answers when none of the urgent queues holds an alarm.
    static constexpr int NoActivePriority = 4;

    TAlarmManager();

    // Whether any queue holds a raised alarm.
    virtual bool HasActiveAlarms();
    // The manager becomes the alarm's parent; a null alarm is ignored.
    virtual void AddAlarm(TAlarm *alarm);
    virtual void AddControllerAlarm(TControllerAlarm *alarm);
    // Raising an alarm raises its trouble code and logs that; an enabled alarm not yet
    // raised is also queued for the operator. Clearing undoes both; clearing an alarm
    // that is not raised is harmless. A null alarm is ignored.
    virtual void ActivateAlarm(TAlarm *alarm);
    virtual void DeactivateAlarm(TAlarm *alarm);
    // Channel number to channel name of the implement in use; an empty map changes
    // nothing, a channel missing from it gets an empty name.
    virtual void SetChannelNames(const QMap<int, QString> &names);
    // Plays the sound of the alarm last chosen for display, if it should sound.
    virtual void PlayAlarmSound(TSoundOutput *output);
    // The alarm to show on this tick, or null; advances the rotation among the raised
    // alarms of the most urgent queue and retires alarms whose display time ran out.
    virtual TAlarm *GetNextAlarm();
    virtual void RegisterAlarm(TAlarm *alarm);

    // The first of the queues 0 to 3 holding an alarm; NoActivePriority when none does.
    int GetHighestActivePriority();
    // Every alarm added, in the order it was added: what the alarm setup lists.
    QVector<TAlarm *> GetRegisteredAlarms();

signals:
    // Whether the alarm widget has something to show.
    void NotifyAlarmDisplayed(bool displayed);

public slots:
    void OnAlarmMute();
    void OnAlarmHide();
    void OnAlarmChangeEnabled(EParamID id);
    // On the road the operator is shown no alarms.
    void OnRoad(bool onRoad);

private:
    QVector<TAlarm *> &QueueOf(const TAlarm *alarm);
    // Takes the alarm out of its queue, its shown count back to 0.
    void Unqueue(TAlarm *alarm);
    bool AnyQueued() const;
    // Keeps the lock-free count of queued alarms; run under the lock after each change.
    void Recount();
    bool DisplayState() const;
    void LogTroubleCodeChange(const TAlarm *alarm, const QString &change) const;

    TAlarm *m_CurrentAlarm = nullptr;
    // Ticks the front alarm of the served queue has been shown in this turn.
    int m_RotationCount = 0;
    QVector<TControllerAlarm *> m_ControllerAlarms;
    QVector<TAlarm *> m_RegisteredAlarms;
    // One queue per priority, the newest alarm at the front.
    std::array<QVector<TAlarm *>, PriorityCount> m_Queues;
    std::atomic<bool> m_OnRoad {false};
    std::atomic<int> m_QueuedCount {0};
    // Recursive: hiding an alarm that clears on hide clears it under the lock.
    QRecursiveMutex m_Mutex;
};

#endif
