#ifndef TIMPLEMENTSOUNDEVENTMANAGER_H
#define TIMPLEMENTSOUNDEVENTMANAGER_H

#include "TBoomSectionState.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <vector>

// Sound priorities; lower is more urgent.
enum ESoundEventPriority : int
{
    URGENT_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
};

enum EImplementSoundEventType : int
{
    ET_MASTER_SWITCH_ON = 0,
    ET_MASTER_SWITCH_OFF = 1,
    ET_TANK_ON = 2,
    ET_TANK_OFF = 3,
    ET_DRILL_LIFT = 4,
    ET_DRILL_LOWER = 5,
    ET_SECTION_ON_OFF = 6,
};

// One kind of implement event: how urgent it is and the sound that announces it.
struct TSoundEventEntry
{
    int priority;
    int soundId;
    int eventType;
};

// Audible cues of implement changes: the master switch, a tank switch, the seeder lifted
// or lowered, the sections of a boom. Each check compares the implement's states with
// the remembered ones, queues one event per change by priority and plays at most one
// sound, the most urgent fresh one. Events older than a second and repeats of the
// event just played are dropped, so bursts of changes do not pile up sounds.
// GUI thread; the mutex guards only the queues.
class TImplementSoundEventManager
{
public:
    static constexpr int TankCount = 9;

    struct TQueuedEvent
    {
        const TSoundEventEntry *entry = nullptr;
        qint64 time = 0;
    };

    TImplementSoundEventManager();
    virtual ~TImplementSoundEventManager();
    TImplementSoundEventManager(const TImplementSoundEventManager &) = delete;
    TImplementSoundEventManager &operator=(const TImplementSoundEventManager &) = delete;

    // Remembers the current states without posting anything.
    void TakeSnapshot();
    // One check cycle.
    void Update();

    void PostEvent(const TSoundEventEntry *entry);
    // The next event to play, dropping stale heads of the queues on the way; no entry
    // when there is none.
    TQueuedEvent TakeNextEvent();
    // Drops the stale events and the repeats of the event last played.
    void PurgeEvents();

    static QString PriorityName(int priority);
    static QString EventTypeName(unsigned int type);

    // Per rate channel in channel-list order, whether its tank switch is on.
    static std::vector<bool> GetTankSwitchStates();
    // The current section states of the booms of the generic, granular and liquid kinds.
    static std::vector<TBoomSectionState> GetBoomSectionStates();
    static bool IsMasterSwitchOn();
    // Nonzero while the seeder is lowered.
    static int GetSeederDeviceState();

    const std::vector<TSoundEventEntry> &GetTable() const { return m_table; }
    int QueuedEventCount() const;
    TQueuedEvent GetLastPlayed() const { return m_lastPlayed; }

private:
    mutable QMutex m_mutex;
    bool m_lastMasterSwitch = false;
    bool m_lastDrillState = false;
    TQueuedEvent m_lastPlayed;
    std::vector<bool> m_tankSwitches;
    std::vector<TSoundEventEntry> m_table;
    std::vector<TBoomSectionState> m_boomStates;
    std::vector<QList<TQueuedEvent>> m_queues;
};

#endif
