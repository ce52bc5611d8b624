/*
 * Turns changes of the implement's switches, drill and sections into sounds. Update reads the
 * present states, compares them with the remembered copies and posts a row of m_table for a change
 * whose audio parameter is on; then it takes one event from the priority queues, plays it and
 * purges the rest. TakeSnapshot fills the same copies, so calling it before the first Update keeps
 * states that were already on from being announced as changes. The queue methods lock the mutex
 * themselves, and a default-constructed QMutex is not recursive, so Update calls them without
 * holding it.
 */
#include "TImplementSoundEventManager.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "EImplementBoomType.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TLocalTime.h"
#include "TScreen.h"
#include "TSoundOutput.h"
#include "TVerdaController.h"

#include <QMutexLocker>

namespace {

constexpr EParamID AuxiliaryChannelsParam = EParamID(9580);
constexpr EParamID VolumeParam = EParamID(12764);
constexpr EParamID MasterSwitchAudioParam = EParamID(12772);
constexpr EParamID TankSwitchAudioParam = EParamID(12773);
constexpr EParamID DrillAudioParam = EParamID(12774);
constexpr EParamID SectionAudioParam = EParamID(12775);
constexpr int Seeder = 4;
constexpr int PriorityCount = 4;
// An event waits at most this long to be played.
constexpr qint64 FreshFor = 1000;
// Events of the type just played, posted this soon after it, are repeats.
constexpr qint32 RepeatWindow = 1000;

// Row numbers into m_table. Update picks rows by these alone, so their order has to match the
// constructor's list.
enum ETableRow
{
    MasterOnRow,
    MasterOffRow,
    TankOnRow,
    TankOffRow,
    DrillLiftRow,
    DrillLowerRow,
    SectionRow,
};

// The booms whose sections are announced.
int AnnouncedBoomCount(TFeatureManager *features)
{
    return features ? features->GetBoomsOfTypes({GenericBoom, GranularBoom, LiquidBoom}).size() : 0;
}

// Millisecond differences on the low 32 bits, as the clock's users always took them.
qint32 Difference32(qint64 later, qint64 earlier)
{
    // Unsigned subtraction wraps, so the result stays right when the low half overflows between
    // the two times: 0x100000005 less 0xFFFFFFFB gives 5 - 0xFFFFFFFB, which wraps to 10.
    return qint32(quint32(quint64(later)) - quint32(quint64(earlier)));
}

} // namespace

// Queued events hold pointers to the rows of m_table, so the vector must not be resized or
// replaced after construction. m_queues is indexed by priority, which makes a walk from its front
// a walk from the most urgent.
TImplementSoundEventManager::TImplementSoundEventManager()
    : m_table {{URGENT_PRIORITY, 9, ET_MASTER_SWITCH_ON}, {URGENT_PRIORITY, 10, ET_MASTER_SWITCH_OFF},
               {HIGH_PRIORITY, 11, ET_TANK_ON},           {HIGH_PRIORITY, 12, ET_TANK_OFF},
               {MEDIUM_PRIORITY, 13, ET_DRILL_LIFT},      {MEDIUM_PRIORITY, 14, ET_DRILL_LOWER},
               {LOW_PRIORITY, 15, ET_SECTION_ON_OFF}},
      m_queues(PriorityCount)
{
}

TImplementSoundEventManager::~TImplementSoundEventManager() = default;

QString TImplementSoundEventManager::PriorityName(int priority)
{
    switch (priority) {
    case URGENT_PRIORITY: return QStringLiteral("Urgent Priority");
    case HIGH_PRIORITY: return QStringLiteral("High Priority");
    case MEDIUM_PRIORITY: return QStringLiteral("Medium Priority");
    case LOW_PRIORITY: return QStringLiteral("Low Priority");
    default: return QStringLiteral("Unknown Priority level");
    }
}

QString TImplementSoundEventManager::EventTypeName(unsigned int type)
{
    switch (type) {
    case ET_MASTER_SWITCH_ON: return QStringLiteral("ET_MASTER_SWITCH_ON");
    case ET_MASTER_SWITCH_OFF: return QStringLiteral("ET_MASTER_SWITCH_OFF");
    case ET_TANK_ON: return QStringLiteral("ET_TANK_ON");
    case ET_TANK_OFF: return QStringLiteral("ET_TANK_OFF");
    case ET_DRILL_LIFT: return QStringLiteral("ET_DRILL_LIFT");
    case ET_DRILL_LOWER: return QStringLiteral("ET_DRILL_LOWER");
    case ET_SECTION_ON_OFF: return QStringLiteral("ET_SECTION_ON_OFF");
    default: return QStringLiteral("Uknown Event Type");
    }
}

bool TImplementSoundEventManager::IsMasterSwitchOn()
{
    TFeatureManager *features = ConsoleFeatures();
    const TBaseECUDeviceLogic *device = features ? features->GetDeviceLogic() : nullptr;
    // A missing feature manager or device logic reads as off, so losing one while the switch was
    // on looks to Update like switching off.
    return device && device->IsMasterSwitchOn();
}

int TImplementSoundEventManager::GetSeederDeviceState()
{
    TFeatureManager *features = ConsoleFeatures();
    const TBaseECUSeederDeviceLogic *seeder = features ? features->GetSeederDeviceLogic() : nullptr;
    if (!seeder)
        return 0;
    bool lowered = false;
    seeder->QueryMasterSwitchGating(&lowered);
    return lowered ? 1 : 0;
}

std::vector<bool> TImplementSoundEventManager::GetTankSwitchStates()
{
    // The size is the same with or without rate channels, so Update can compare two results
    // position by position; places beyond the channel list stay false.
    std::vector<bool> states(TankCount, false);
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return states;
    const QList<int> channels = features->GetRateChannels(false);
    // The vector holds nine tanks; a longer list must not run past it.
    for (int k = 0; k < channels.size() && k < TankCount; ++k) {
        const TBaseECURateLogic *rate = features->GetRateLogic(channels.at(k));
        states[std::size_t(k)] = rate && rate->IsTankSwitchOn(0);
    }
    return states;
}

std::vector<TBoomSectionState> TImplementSoundEventManager::GetBoomSectionStates()
{
    TFeatureManager *features = ConsoleFeatures();
    const int booms = AnnouncedBoomCount(features);
    std::vector<TBoomSectionState> states(static_cast<std::size_t>(booms));
    for (int i = 0; i < booms; ++i) {
        if (const TBaseECULogic *logic = features->GetECULogic(i))
            states[std::size_t(i)] = logic->GetSectionStates();
    }
    return states;
}

void TImplementSoundEventManager::TakeSnapshot()
{
    m_lastMasterSwitch = IsMasterSwitchOn();
    m_tankSwitches = GetTankSwitchStates();
    m_boomStates = GetBoomSectionStates();
    m_lastDrillState = GetSeederDeviceState() != 0;
}

void TImplementSoundEventManager::Update()
{
    const bool master = IsMasterSwitchOn();
    if (ConsoleParam(MasterSwitchAudioParam).toBool() && master != m_lastMasterSwitch)
        PostEvent(&m_table[master ? MasterOnRow : MasterOffRow]);
    // Stored even with the sound disabled, so enabling it later does not announce an old change.
    m_lastMasterSwitch = master;

    const std::vector<bool> tanks = GetTankSwitchStates();
    // The sizes differ while m_tankSwitches is still empty, before the first snapshot or Update;
    // that cycle just stores the states.
    if (ConsoleParam(TankSwitchAudioParam).toBool() && m_tankSwitches.size() == tanks.size()) {
        for (std::size_t i = 0; i < tanks.size(); ++i) {
            if (tanks[i] != m_tankSwitches[i]) {
                PostEvent(&m_table[tanks[i] ? TankOnRow : TankOffRow]);
                // One tank event per cycle: if tank 2 goes on and tank 5 off together, the lower
                // index decides and the on sound is posted.
                break;
            }
        }
    }
    m_tankSwitches = tanks;

    if (ConsoleParam(ImplementTypeParam).toInt() == Seeder && ConsoleParam(AuxiliaryChannelsParam).toBool()) {
        const bool lowered = GetSeederDeviceState() != 0;
        if (ConsoleParam(DrillAudioParam).toBool() && lowered != m_lastDrillState)
            PostEvent(&m_table[lowered ? DrillLowerRow : DrillLiftRow]);
        m_lastDrillState = lowered;
    }

    TFeatureManager *features = ConsoleFeatures();
    const int booms = AnnouncedBoomCount(features);
    m_boomStates.resize(std::size_t(booms));
    const bool sectionAudio = ConsoleParam(SectionAudioParam).toBool();
    for (int i = 0; i < booms; ++i) {
        const TBaseECULogic *logic = features->GetECULogic(i);
        if (!logic) {
            m_boomStates[std::size_t(i)] = TBoomSectionState();
            continue;
        }
        const TBoomSectionState states = logic->GetSectionStates();
        if (sectionAudio && states != m_boomStates[std::size_t(i)])
            PostEvent(&m_table[SectionRow]);
        m_boomStates[std::size_t(i)] = states;
    }

    // Replaced in each cycle, by an empty entry when nothing is due, so the PurgeEvents call below
    // compares repeats with the event taken in this cycle. Several booms changing together post
    // several section events; one is played and the purge removes the others.
    m_lastPlayed = TakeNextEvent();
    if (m_lastPlayed.entry && MainScreen) {
        if (TSoundOutput *player = MainScreen->GetSoundOutput())
            player->Play(false, ConsoleParam(VolumeParam).toInt(), ESoundType(m_lastPlayed.entry->soundId));
    }
    PurgeEvents();
}

void TImplementSoundEventManager::PostEvent(const TSoundEventEntry *entry)
{
    if (!entry || entry->priority < 0 || entry->priority >= PriorityCount)
        return;
    QMutexLocker locker(&m_mutex);
    m_queues[std::size_t(entry->priority)].append({entry, TLocalTime::getCurrentTime()});
}

TImplementSoundEventManager::TQueuedEvent TImplementSoundEventManager::TakeNextEvent()
{
    QMutexLocker locker(&m_mutex);
    const qint64 now = TLocalTime::getCurrentTime();
    for (QList<TQueuedEvent> &queue : m_queues) {
        if (queue.isEmpty())
            continue;
        // At most one head leaves a queue per call. A head 1500 ms old is discarded and the search
        // goes on with the next priority, not with the event behind it.
        const TQueuedEvent head = queue.takeFirst();
        if (now - head.time <= FreshFor)
            return head;
    }
    return {nullptr, now};
}

void TImplementSoundEventManager::PurgeEvents()
{
    const qint64 now = TLocalTime::getCurrentTime();
    for (QList<TQueuedEvent> &queue : m_queues) {
        QMutexLocker locker(&m_mutex);
        QList<TQueuedEvent> kept;
        for (const TQueuedEvent &event : queue) {
            if (Difference32(now, event.time) > FreshFor - 1)
                continue;
            // The time of m_lastPlayed is when the event was posted, not when it sounded. A repeat
            // posted 400 ms after it goes, one posted 1000 ms after it stays if still fresh.
            if (m_lastPlayed.entry && event.entry->eventType == m_lastPlayed.entry->eventType
                && Difference32(event.time, m_lastPlayed.time) < RepeatWindow)
                continue;
            kept.append(event);
        }
        queue = kept;
    }
}

int TImplementSoundEventManager::QueuedEventCount() const
{
    QMutexLocker locker(&m_mutex);
    int count = 0;
    for (const QList<TQueuedEvent> &queue : m_queues)
        count += queue.size();
    return count;
}
