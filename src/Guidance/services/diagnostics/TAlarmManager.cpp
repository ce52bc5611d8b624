/*
 * Queues raised alarms by priority, chooses the one to show and sound, and keeps their trouble
 * codes in step. ActivateAlarm puts an alarm in its queue, repeated calls of GetNextAlarm make one
 * current, and PlayAlarmSound, OnAlarmMute and OnAlarmHide act on that current alarm. The queues
 * are shared between threads under m_Mutex, and a change in their size must be followed by
 * Recount, which feeds the lock-free HasActiveAlarms.
 */
#include "TAlarmManager.h"

#include "ConsoleParams.h"

#include "TAlarm.h"
#include "TControllerAlarm.h"
#include "TSoundOutput.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QMutexLocker>

#include <typeinfo>

namespace {

// The trouble-code kind of every alarm.
const QString AlarmCodeKind = QStringLiteral("A");
// The user-log flag of an alarm's trouble-code change.
constexpr int AlarmCodeLogFlag = 2;
// Ticks one alarm is shown before the next of the same priority takes its turn.
constexpr int RotationTicks = 3;

constexpr EParamID AlarmAudioParam = EParamID(12768);
constexpr EParamID AlarmVolumeParam = EParamID(12764);
// The steering engaged and disengaged notices sound whatever the alarm sound setting.
constexpr int SteeringDisengagedAlarm = 13001;
constexpr int SteeringEngagedAlarm = 13005;
// A floor for the steering notices only: a volume setting of 10 plays them at 30, a setting of 50
// stays 50.
constexpr int SteeringNoticeMinimumVolume = 30;

constexpr int AudioTypeFixedSound = 1;
constexpr int AudioTypeOwnSound = 2;

bool IsSteeringNotice(const TAlarm *alarm)
{
    return alarm->GetParamID() == SteeringDisengagedAlarm || alarm->GetParamID() == SteeringEngagedAlarm;
}

} // namespace

TAlarmManager::TAlarmManager()
{
    m_RegisteredAlarms.reserve(100);
    for (int priority = 1; priority < PriorityCount; ++priority)
        m_Queues[priority].reserve(100);
}

bool TAlarmManager::HasActiveAlarms()
{
    // Lock-free: asked by the remote view's thread while a raise may hold the lock.
    return m_QueuedCount.load() > 0;
}

void TAlarmManager::AddAlarm(TAlarm *alarm)
{
    if (alarm == nullptr)
        return;
    QMutexLocker lock(&m_Mutex);
    // As the QObject parent, the manager deletes the alarm when it is itself destroyed.
    alarm->setParent(this);
    RegisterAlarm(alarm);
    // An exact type match: an alarm of a class derived from TControllerAlarm gets channel names
    // only if added through AddControllerAlarm.
    if (typeid(*alarm) == typeid(TControllerAlarm))
        m_ControllerAlarms.append(static_cast<TControllerAlarm *>(alarm));
}

void TAlarmManager::AddControllerAlarm(TControllerAlarm *alarm)
{
    if (alarm == nullptr)
        return;
    QMutexLocker lock(&m_Mutex);
    alarm->setParent(this);
    m_ControllerAlarms.append(alarm);
    RegisterAlarm(alarm);
}

// Called with the lock held. Without a configuration or trouble-code manager the alarm is still
// listed, but that link is not made.
void TAlarmManager::RegisterAlarm(TAlarm *alarm)
{
    m_RegisteredAlarms.append(alarm);
    if (ConfigManager != nullptr)
        ConfigManager->ConnectParamChanged(alarm->GetParamID(), this, SLOT(OnAlarmChangeEnabled(EParamID)));
    if (TroubleCodeManager != nullptr)
        TroubleCodeManager->RegisterTroubleCode(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber,
                                                alarm->m_Severity, AlarmCodeKind, alarm->GetTroubleCodeText(), 0,
                                                alarm->GetDescriptionType());
}

void TAlarmManager::ActivateAlarm(TAlarm *alarm)
{
    if (alarm == nullptr)
        return;
    // The trouble code is handled before the enabled test, so a disabled alarm still records its
    // fault. Repeated raises log nothing more while the code stays active.
    if (TroubleCodeManager != nullptr
        && !TroubleCodeManager->IsTroubleCodeActive(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber)) {
        // With description type 1 the text is taken anew at each activation, so it can differ from
        // the one registered.
        if (TroubleCodeManager->GetDescriptionType(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber) == 1)
            TroubleCodeManager->SetDescription(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber,
                                               alarm->GetTroubleCodeText());
        LogTroubleCodeChange(alarm, QStringLiteral("Alarm DTC activated"));
        TroubleCodeManager->ActivateTroubleCode(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber);
    }
    if (!alarm->GetEnabled())
        return;
    QMutexLocker lock(&m_Mutex);
    // Asked under the lock: two threads raising one alarm queue it once.
    if (alarm->IsAlarmTriggered())
        return;
    // The flag outlives the queue entry: an alarm that timed out stays triggered, and raising it
    // again has no effect until DeactivateAlarm resets it.
    alarm->SetAlarmTriggered(true);
    alarm->m_Muted = false;
    // The newest alarm goes first within its priority: C raised while A and B wait gives C, A, B.
    QueueOf(alarm).prepend(alarm);
    Recount();
    emit NotifyAlarmDisplayed(DisplayState());
}

void TAlarmManager::DeactivateAlarm(TAlarm *alarm)
{
    if (alarm == nullptr)
        return;
    if (TroubleCodeManager != nullptr
        && TroubleCodeManager->IsTroubleCodeActive(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber)) {
        LogTroubleCodeChange(alarm, QStringLiteral("Alarm DTC deactivated"));
        TroubleCodeManager->DeactivateTroubleCode(alarm->m_DiagnosticComponent, alarm->m_TroubleCodeNumber);
    }
    // The enabled setting is not asked here, so an alarm disabled while raised can still be
    // cleared.
    QMutexLocker lock(&m_Mutex);
    if (!alarm->IsAlarmTriggered())
        return;
    alarm->SetAlarmTriggered(false);
    Unqueue(alarm);
    emit NotifyAlarmDisplayed(DisplayState());
}

void TAlarmManager::SetChannelNames(const QMap<int, QString> &names)
{
    if (names.isEmpty())
        return;
    QMutexLocker lock(&m_Mutex);
    // A channel missing from a non-empty map gets an empty name; an empty map leaves the names as
    // they are.
    for (TControllerAlarm *alarm : qAsConst(m_ControllerAlarms))
        alarm->SetChannelName(names.value(alarm->GetChannel()));
}

void TAlarmManager::PlayAlarmSound(TSoundOutput *output)
{
    QMutexLocker lock(&m_Mutex);
    if (m_CurrentAlarm == nullptr || output == nullptr)
        return;
    const bool steeringNotice = IsSteeringNotice(m_CurrentAlarm);
    // Steering notices pass by both the sound setting and the mute.
    if (!steeringNotice && !(ConsoleParam(AlarmAudioParam).toBool() && !m_CurrentAlarm->m_Muted))
        return;
    int volume = ConsoleParam(AlarmVolumeParam).toInt();
    if (steeringNotice && volume < SteeringNoticeMinimumVolume)
        volume = SteeringNoticeMinimumVolume;
    if (m_CurrentAlarm->GetAudioType() == AudioTypeFixedSound)
        output->Play(true, volume, ESoundType(0));
    else if (m_CurrentAlarm->GetAudioType() == AudioTypeOwnSound)
        output->Play(true, volume, m_CurrentAlarm->GetAlarmSoundType());
}

// Meant to be called once per tick, as each call advances the display count and the rotation. The
// first non-empty queue wins, so later queues wait until it is empty.
TAlarm *TAlarmManager::GetNextAlarm()
{
    QMutexLocker lock(&m_Mutex);
    if (m_OnRoad)
        return nullptr;
    m_CurrentAlarm = nullptr;
    for (QVector<TAlarm *> &queue : m_Queues) {
        if (queue.isEmpty())
            continue;
        m_CurrentAlarm = queue.front();
        m_CurrentAlarm->SetAlarmCount(m_CurrentAlarm->GetAlarmCount() + 1);
        const int displayTime = m_CurrentAlarm->GetAlarmDisplayTime();
        // A display time of -1 never runs out. With 5, the alarm is returned by five calls and
        // leaves the queue during the fifth.
        if (displayTime != -1 && m_CurrentAlarm->GetAlarmCount() >= displayTime) {
            // Shown long enough: it leaves the queue but stays raised until cleared.
            queue.removeFirst();
            Recount();
            m_RotationCount = 0;
            m_CurrentAlarm->SetAlarmCount(0);
        } else if (++m_RotationCount >= RotationTicks) {
            // With A and B queued and no time limit, three calls return A, the third moving it
            // behind B, and the next three return B.
            queue.append(queue.takeFirst());
            m_RotationCount = 0;
        }
        emit NotifyAlarmDisplayed(AnyQueued());
        return m_CurrentAlarm;
    }
    return nullptr;
}

// Counts queued alarms only: one that was hidden or timed out no longer matters here, even if
// still triggered.
int TAlarmManager::GetHighestActivePriority()
{
    QMutexLocker lock(&m_Mutex);
    for (int priority = 0; priority < NoActivePriority; ++priority) {
        if (!m_Queues[priority].isEmpty())
            return priority;
    }
    return NoActivePriority;
}

void TAlarmManager::OnAlarmMute()
{
    QMutexLocker lock(&m_Mutex);
    if (m_CurrentAlarm != nullptr)
        m_CurrentAlarm->m_Muted = true;
}

void TAlarmManager::OnAlarmHide()
{
    QMutexLocker lock(&m_Mutex);
    TAlarm *alarm = m_CurrentAlarm;
    if (alarm == nullptr)
        return;
    // Hiding takes the alarm off the queue but leaves it triggered unless m_HideClears is set, so
    // further raises do not bring it straight back.
    Unqueue(alarm);
    emit NotifyAlarmDisplayed(DisplayState());
    alarm->OnAlarmAck();
    // DeactivateAlarm locks m_Mutex again while it is held here, so the mutex has to be recursive.
    if (alarm->m_HideClears)
        DeactivateAlarm(alarm);
}

void TAlarmManager::OnAlarmChangeEnabled(EParamID id)
{
    // Switching an alarm on queues nothing; it appears at its next raise.
    if (ConsoleParam(id).toBool())
        return;
    QMutexLocker lock(&m_Mutex);
    // Every queued alarm disabled by now goes, not only the one of this switch.
    for (QVector<TAlarm *> &queue : m_Queues) {
        // Iterates over a copy, because the loop removes entries from the queue itself.
        const QVector<TAlarm *> queued = queue;
        for (TAlarm *alarm : queued) {
            if (alarm == nullptr || alarm->GetEnabled())
                continue;
            alarm->SetAlarmCount(0);
            queue.removeAll(alarm);
            Recount();
            if (alarm == m_CurrentAlarm)
                emit NotifyAlarmDisplayed(DisplayState());
            alarm->OnAlarmAck();
        }
    }
}

void TAlarmManager::OnRoad(bool onRoad)
{
    // On the road, alarms still queue up but GetNextAlarm returns none; they are shown once this
    // is false again.
    m_OnRoad = onRoad;
    QMutexLocker lock(&m_Mutex);
    emit NotifyAlarmDisplayed(DisplayState());
}

QVector<TAlarm *> &TAlarmManager::QueueOf(const TAlarm *alarm)
{
    // A priority outside the five queues is served with the nearest one.
    return m_Queues[qBound(0, alarm->GetPriority(), PriorityCount - 1)];
}

void TAlarmManager::Unqueue(TAlarm *alarm)
{
    // Searches only the queue of the alarm's present priority, so the priority must not change
    // while the alarm is queued.
    QueueOf(alarm).removeAll(alarm);
    alarm->SetAlarmCount(0);
    Recount();
}

// Call with the lock held, after the queues have changed.
void TAlarmManager::Recount()
{
    int queued = 0;
    for (const QVector<TAlarm *> &queue : m_Queues)
        queued += queue.size();
    m_QueuedCount = queued;
}

bool TAlarmManager::AnyQueued() const
{
    for (const QVector<TAlarm *> &queue : m_Queues) {
        if (!queue.isEmpty())
            return true;
    }
    return false;
}

bool TAlarmManager::DisplayState() const
{
    return AnyQueued() && !m_OnRoad;
}

void TAlarmManager::LogTroubleCodeChange(const TAlarm *alarm, const QString &change) const
{
    if (UserLogAccessorPtr != nullptr)
        UserLogAccessorPtr->Log(alarm->m_DiagnosticComponent, AlarmCodeLogFlag, alarm->m_TroubleCodeNumber,
                                alarm->GetAlarmDisplayString(), change);
}

QVector<TAlarm *> TAlarmManager::GetRegisteredAlarms()
{
    QMutexLocker lock(&m_Mutex);
    // The caller gets its own list, but the alarms in it still belong to the manager.
    return m_RegisteredAlarms;
}
