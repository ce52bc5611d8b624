/*
 * Turns reported ISOBUS faults into alarms with readable texts, and sets up the console's client
 * on the bus of index 0. A fault report changes a list of names under m_alarmMutex, makes its
 * alarm on first use, then rewrites the text and raises or lowers the alarm to match the list. On
 * the client side, the setters store a value and queue a slot that hands it over if a client
 * exists. OnIsomanInitialized repeats that hand-over once the stack is up, so values stored
 * earlier still arrive.
 */
#include "TISO_Manager_MainThreadAPI.h"

#include "TVirtualTerminalShared.h"

#include "Iso_manager.h"
#include "Isoman_client_api.h"
#include "ParameterRegistry.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TISO_Manager.h"
#include "TMasterSwitchIcon.h"

#include <QMutexLocker>
#include <QStringList>

namespace {

// Asked of the TAppFeatures in OnIsomanInitialized; when it is not available, the client on the
// bus is destroyed instead of started.
constexpr int ConsoleClientFeature = 17;
// Compared with GetBrand() in SendAuxConfig. For another brand, or none, the client gets three
// false values, whatever RequestAuxConfig stored.
constexpr int BrandWithAuxiliaryControls = 3;
// The alarm of a CAN interface that cannot be opened or takes no frames: its own number,
// so that no other alarm's switch silences it.
constexpr int BusLinkAlarmId = ParameterRegistry::BusLinkAlarmNumber;
constexpr int BusLinkTroubleCode = ParameterRegistry::BusLinkTroubleCode;

} // namespace

TISO_Manager_MainThreadAPI::TISO_Manager_MainThreadAPI(QObject *parent, TISO_Manager *manager)
    : QObject(parent)
    , m_manager(manager)
{
}

TISO_Manager *TISO_Manager_MainThreadAPI::GetManager() const
{
    return m_manager;
}

// The slot runs later, from this object's event loop, and reads the member then: true followed by
// false before the loop runs sends false twice. Until OnIsomanInitialized has run nothing is sent,
// and the stored value waits for it.
void TISO_Manager_MainThreadAPI::RequestAuxConfig(bool allowed)
{
    m_auxConfigAllowed = allowed;
    // The slot is found by its name at run time: renaming it without changing this string still
    // compiles, but the call no longer arrives. The two setters below depend on their strings in
    // the same way.
    QMetaObject::invokeMethod(this, "SendAuxConfig", Qt::QueuedConnection);
}

void TISO_Manager_MainThreadAPI::SetPermanentToolBar(TMasterSwitchIcon *toolbar)
{
    m_permanentToolBar = toolbar;
    QMetaObject::invokeMethod(this, "OnSetPermanentToolBar", Qt::QueuedConnection);
}

void TISO_Manager_MainThreadAPI::SetMMIFunctionManager(QObject *manager)
{
    m_mmiFunctionManager = manager;
    QMetaObject::invokeMethod(this, "OnSetMMIFunctionManager", Qt::QueuedConnection);
}

// Looks the client up afresh for each use, because the stack exists only while the manager runs.
// The result is null without a manager, a stack or a bus, so callers test it. The sign of the bus
// number is checked before the cast, which would turn -1 into a huge bus number.
Isoman::CIC::Isoman_client_api *TISO_Manager_MainThreadAPI::ConsoleClient() const
{
    Iso_manager *stack = m_manager ? m_manager->GetIsoManager() : nullptr;
    const int bus = m_manager ? m_manager->GetBusNumber(0) : -1;
    return stack && bus >= 0 ? stack->iso_client(unsigned(bus)) : nullptr;
}

// Qt lets an object be moved only from the thread it lives in, and only while it has no parent. So
// this takes an alarm the calling thread has just made, and the move comes before AddAlarm.
TAlarm *TISO_Manager_MainThreadAPI::Register(TAlarmManager *alarms, TAlarm *alarm)
{
    // Made in whatever thread found the fault: the alarm lives in its manager's thread, as
    // the manager's child.
    if (alarm->thread() != alarms->thread())
        alarm->moveToThread(alarms->thread());
    alarms->AddAlarm(alarm);
    return alarm;
}

// A repeated report for a bus already down replaces its error text without lowering the alarm
// first. Without an alarm manager the failure is not recorded, so the next report of it counts as
// new.
void TISO_Manager_MainThreadAPI::OnBusLinkFailed(const QString &bus, const QString &error)
{
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    if (!alarms)
        return;
    QMutexLocker locker(&m_alarmMutex);
    // Read before the insert, after which the map would contain the bus in either case.
    const bool newlyDown = !m_downBuses.contains(bus);
    m_downBuses.insert(bus, error);
    if (!m_busLinkAlarm)
        m_busLinkAlarm = Register(alarms, new TAlarm(BusLinkAlarmId, QString(), 2, 0, -1, EDiagnosticComponent(0),
                                                     BusLinkTroubleCode, EDTCSeverity(1), QString(), -999, -1,
                                                     QString(), QString(), false, 1));
    // Another bus down is news even while the alarm stands for one already: it is raised
    // again, naming them all.
    if (newlyDown && m_downBuses.size() > 1)
        alarms->DeactivateAlarm(m_busLinkAlarm);
    DescribeBusLinks();
    alarms->ActivateAlarm(m_busLinkAlarm);
}

void TISO_Manager_MainThreadAPI::OnBusLinkRestored(const QString &bus)
{
    QMutexLocker locker(&m_alarmMutex);
    // A bus that was not recorded as down changes nothing. The entry is taken out before the alarm
    // manager is looked at, so the map stays right even when there is no alarm to update.
    if (m_downBuses.remove(bus) == 0)
        return;
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    if (!alarms || !m_busLinkAlarm)
        return;
    // While another is still down the alarm stays, naming what is left.
    if (m_downBuses.isEmpty())
        alarms->DeactivateAlarm(m_busLinkAlarm);
    else
        DescribeBusLinks();
}

void TISO_Manager_MainThreadAPI::OnAddressLost(const QString &function, bool lost)
{
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    QMutexLocker locker(&m_alarmMutex);
    // Both sides are equal when the report repeats what the list already says: lost and listed, or
    // found again and not listed. Only a change goes on, which also keeps a name from being listed
    // twice.
    if (!alarms || lost == m_unaddressed.contains(function))
        return;
    if (!m_addressAlarm)
        m_addressAlarm = Register(alarms, new TAlarm(ParameterRegistry::AddressLostAlarmNumber,
                                                     tr("No ISOBUS Address"), 2, 1, -1, EDiagnosticComponent(0),
                                                     ParameterRegistry::AddressLostTroubleCode, EDTCSeverity(1),
                                                     QString(), -999, -1, QString(), QString(), false, 1));
    // The lambda runs inside ShowNamed, before it returns, and so under the mutex locked above. It
    // should set texts and nothing that comes back for that lock.
    ShowNamed(alarms, m_addressAlarm, m_unaddressed, function, lost, AllNamed, [this](const QString &named, int) {
        m_addressAlarm->SetAlarmDisplayString(tr("No ISOBUS address left for the console's %1").arg(named));
        m_addressAlarm->SetAlarmLongString(
            tr("Every address the console may claim on the ISOBUS is held by a control function of higher priority, "
               "so the implements cannot reach the console's %1. The console keeps trying and claims an address as "
               "soon as one is free.")
                .arg(named));
    });
}

// function is the key, named the text shown for it. A repeated report with away set is let
// through, unlike in OnAddressLost, since the text may name another address: it replaces the old
// one and the alarm is raised again.
void TISO_Manager_MainThreadAPI::OnAddressMoved(const QString &function, const QString &named, bool away)
{
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    QMutexLocker locker(&m_alarmMutex);
    if (!alarms || (!away && !m_moved.contains(function)))
        return;
    if (!m_movedAlarm)
        m_movedAlarm = Register(alarms, new TAlarm(ParameterRegistry::AddressMovedAlarmNumber,
                                                   tr("ISOBUS Address Moved"), 2, 1, -1, EDiagnosticComponent(0),
                                                   ParameterRegistry::AddressMovedTroubleCode, EDTCSeverity(1),
                                                   QString(), -999, -1, QString(), QString(), false, 1));
    if (away)
        m_moved.insert(function, named);
    else
        m_moved.remove(function);
    // Each move is news, even while the alarm stands for another: it is raised anew.
    alarms->DeactivateAlarm(m_movedAlarm);
    // With the last function back, the alarm lowered just above stays down. With two away and one
    // back, it is raised again with the remaining text alone.
    if (m_moved.isEmpty())
        return;
    const QString texts = QStringList(m_moved.values()).join(tr("; "));
    m_movedAlarm->SetAlarmDisplayString(texts);
    m_movedAlarm->SetAlarmLongString(
        tr("%1. A control function of higher priority claimed the console's own address, so the console serves its "
           "implements from the new one. It claims its own address again as soon as that is free.")
            .arg(texts));
    alarms->ActivateAlarm(m_movedAlarm);
}

// The list feeds the signal and GetUnreachedImplements as well as the alarm, so it is kept up even
// without an alarm manager. A report that changes nothing ends early and emits no signal.
void TISO_Manager_MainThreadAPI::OnImplementUnreached(const QString &implement, bool unreached)
{
    QStringList left;
    {
        QMutexLocker locker(&m_alarmMutex);
        if (unreached == m_unreached.contains(implement))
            return;
        TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
        if (!alarms) {
            // The map still shows it.
            if (unreached)
                m_unreached.append(implement);
            else
                m_unreached.removeAll(implement);
        } else {
            // Names may have been listed while there was no alarm manager, so an implement that
            // comes back can be the first to need the alarm. ShowNamed then lowers it or names
            // those still left.
            if (!m_unreachedAlarm)
                m_unreachedAlarm = Register(
                    alarms, new TAlarm(ParameterRegistry::ImplementUnreachedAlarmNumber, tr("Implement Not Controlled"),
                                       2, 0, -1, EDiagnosticComponent(0),
                                       ParameterRegistry::ImplementUnreachedTroubleCode, EDTCSeverity(1), QString(),
                                       -999, -1, QString(), QString(), false, 1));
            ShowNamed(alarms, m_unreachedAlarm, m_unreached, implement, unreached, AllNamed,
                      [this](const QString &named, int) {
                          m_unreachedAlarm->SetAlarmDisplayString(tr("Implement not controlled: %1").arg(named));
                          m_unreachedAlarm->SetAlarmLongString(
                              tr("The task controller no longer hears %1 and has closed its working set: the console "
                                 "cannot command its sections and rate, and the implement may still carry out what "
                                 "it was last told. Check the implement and its connection; the console takes it "
                                 "back as soon as it hears it again.")
                                  .arg(named));
                      });
        }
        left = m_unreached;
    }
    // Outside the lock: a receiver in this thread may ask for them again.
    emit UnreachedImplementsChanged(left);
}

QStringList TISO_Manager_MainThreadAPI::GetUnreachedImplements() const
{
    // The copy is made under the lock, so the caller can walk it while a report from another
    // thread changes the list.
    QMutexLocker locker(&m_alarmMutex);
    return m_unreached;
}

// client must end in a space and its address as 0x with two lower-case hex digits, or
// OnClientClaimed cannot find it again. It stays listed until then, so further refusals of the
// same sender do not raise the alarm again.
void TISO_Manager_MainThreadAPI::OnClientRefused(const QString &client)
{
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    QMutexLocker locker(&m_alarmMutex);
    if (!alarms || m_refused.contains(client))
        return;
    if (!m_refusedAlarm)
        m_refusedAlarm = Register(alarms, new TAlarm(ParameterRegistry::ClientRefusedAlarmNumber,
                                                     tr("ISOBUS Control Function Refused"), 2, 0, -1,
                                                     EDiagnosticComponent(0), ParameterRegistry::ClientRefusedTroubleCode,
                                                     EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false,
                                                     1));
    ShowRefused(alarms, client, true);
}

// Address 145 gives the ending " 0x91", address 5 gives " 0x05". Each listed sender with that
// ending is taken out, whatever text stands before it, so one claim can clear several entries.
void TISO_Manager_MainThreadAPI::OnClientClaimed(quint8 address)
{
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    QMutexLocker locker(&m_alarmMutex);
    if (!alarms || !m_refusedAlarm)
        return;
    // The senders are named by their address, last: "Task controller: client 0x91".
    const QString at = QString::asprintf(" 0x%02x", address);
    // The loop walks a copy because ShowRefused takes names out of m_refused on the way.
    const QStringList refused = m_refused;
    for (const QString &client : refused) {
        if (client.endsWith(at))
            ShowRefused(alarms, client, false);
    }
}

// The caller holds m_alarmMutex and has made m_refusedAlarm. count covers the whole list, also
// those that named merely counts: were RefusedNamed 3, twelve senders would read "12 ISOBUS
// control functions refused: A, B, C and 9 more".
void TISO_Manager_MainThreadAPI::ShowRefused(TAlarmManager *alarms, const QString &client, bool refused)
{
    ShowNamed(alarms, m_refusedAlarm, m_refused, client, refused, RefusedNamed, [this](const QString &named, int count) {
        m_refusedAlarm->SetAlarmDisplayString(count == 1
                                                  ? tr("ISOBUS control function refused: %1").arg(named)
                                                  : tr("%1 ISOBUS control functions refused: %2").arg(count).arg(named));
        m_refusedAlarm->SetAlarmLongString(
            count == 1 ? tr("%1 answers no request for its address claim, so the console cannot tell which implement "
                            "it is and takes none of its messages.")
                             .arg(named)
                       : tr("%1 answer no request for their address claims, so the console cannot tell which "
                            "implements they are and takes none of their messages.")
                             .arg(named));
    });
}

// The caller holds m_alarmMutex and has checked that name is new when on is set, as the append
// does not look for duplicates. With few at 3, the second and third name lower the alarm and raise
// it anew, while the fourth changes the text to "A, B, C and 1 more" and leaves the alarm
// standing.
void TISO_Manager_MainThreadAPI::ShowNamed(TAlarmManager *alarms, TAlarm *alarm, QStringList &names,
                                           const QString &name, bool on, int few,
                                           const std::function<void(const QString &named, int count)> &describe)
{
    if (on)
        names.append(name);
    else
        names.removeAll(name);
    // describe is written for at least one name, so an empty list lowers the alarm and leaves its
    // last text alone.
    if (names.isEmpty()) {
        alarms->DeactivateAlarm(alarm);
        return;
    }
    describe(NameAll(names, few), names.size());
    // Another one named is news even while the alarm stands; one more only counted is not,
    // or a flood of them would raise it, and write its trouble code's lines, for each.
    if (on && names.size() > 1 && names.size() <= few)
        alarms->DeactivateAlarm(alarm);
    alarms->ActivateAlarm(alarm);
}

// Joins at most few names and counts the rest. A, B and C give "A, B and C" with few at 3, and "A,
// B and 1 more" with few at 2.
QString TISO_Manager_MainThreadAPI::NameAll(const QStringList &names, int few)
{
    const int named = qMin(names.size(), few);
    // value(0) yields an empty string for an empty list, where indexing would be out of range.
    QString text = names.value(0);
    if (named < names.size()) {
        for (int i = 1; i < named; ++i)
            text += tr(", ") + names[i];
        return tr("%1 and %2 more").arg(text).arg(names.size() - named);
    }
    for (int i = 1; i < named; ++i)
        text += i + 1 < named ? tr(", ") + names[i] : tr(" and %1").arg(names[i]);
    return text;
}

// Needs m_alarmMutex held, the alarm made and at least one bus in the map; an empty map would fall
// through to the plural text with no name in it. A single bus shows its bare error as the long
// text, several get a line each with the bus in front.
void TISO_Manager_MainThreadAPI::DescribeBusLinks()
{
    const QStringList buses = m_downBuses.keys();
    if (buses.size() == 1) {
        m_busLinkAlarm->SetAlarmDisplayString(tr("CAN bus %1 cannot be opened").arg(buses.first()));
        m_busLinkAlarm->SetAlarmLongString(m_downBuses.first());
        return;
    }
    const QString named = NameAll(buses, AllNamed);
    QStringList why;
    for (auto down = m_downBuses.cbegin(); down != m_downBuses.cend(); ++down)
        why << tr("%1: %2").arg(down.key(), down.value());
    m_busLinkAlarm->SetAlarmDisplayString(tr("CAN buses %1 cannot be opened").arg(named));
    m_busLinkAlarm->SetAlarmLongString(why.join(QLatin1Char('\n')));
}

void TISO_Manager_MainThreadAPI::OnIsomanInitialized()
{
    // Set before SendAuxConfig is called below, which returns at once while the flag is false.
    m_initialised = true;
    Iso_manager *stack = m_manager ? m_manager->GetIsoManager() : nullptr;
    const int bus = m_manager ? m_manager->GetBusNumber(0) : -1;
    if (!stack || bus < 0)
        return;
    const TAppFeatures *features = m_manager->GetFeatures();
    // A missing feature object or ConfigManager counts as not wanted, as does a parameter value
    // other than 0.
    const bool wanted = features && features->IsAvailable(EFeature(ConsoleClientFeature)) && ConfigManager
        && ConfigManager->GetParam(EParamID(VirtualTerminalShared::VtNumberParam)).toInt() == 0;
    if (!wanted) {
        stack->destroy_iso_client(unsigned(bus));
        return;
    }
    if (!stack->iso_client(unsigned(bus)))
        stack->create_iso_client(unsigned(bus));
    // The client gets its configuration before it is started, and the icon and hard-key manager
    // afterwards. A client that already exists is configured and started again without being made
    // anew.
    SendAuxConfig();
    stack->start_iso_client(unsigned(bus));
    OnSetPermanentToolBar();
    OnSetMMIFunctionManager();
}

// Runs both from the setter's queued call and from OnIsomanInitialized. Whichever comes when
// client and tool bar both exist does the hand-over; the other does nothing.
// OnSetMMIFunctionManager works the same way.
void TISO_Manager_MainThreadAPI::OnSetPermanentToolBar()
{
    Isoman::CIC::Isoman_client_api *client = ConsoleClient();
    if (client && m_permanentToolBar)
        client->set_master_switch_icon(m_permanentToolBar->MasterSwitchIconName());
}

void TISO_Manager_MainThreadAPI::OnSetMMIFunctionManager()
{
    Isoman::CIC::Isoman_client_api *client = ConsoleClient();
    if (client && m_mmiFunctionManager)
        client->set_hard_key_manager(m_mmiFunctionManager);
}

void TISO_Manager_MainThreadAPI::SendAuxConfig()
{
    if (!m_initialised)
        return;
    const TAppFeatures *features = m_manager ? m_manager->GetFeatures() : nullptr;
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    const bool auxiliaryBrand = brand && brand->GetBrand() == BrandWithAuxiliaryControls;
    // m_auxConfigAllowed counts only for the brand with auxiliary controls, and there only as the
    // third value; the first two are true whatever was requested.
    const Isoman::CIC::Isoman_client_api::External_config config =
        auxiliaryBrand ? Isoman::CIC::Isoman_client_api::External_config(true, true, m_auxConfigAllowed)
                       : Isoman::CIC::Isoman_client_api::External_config(false, false, false);
    if (Isoman::CIC::Isoman_client_api *client = ConsoleClient())
        client->set_external_config(config);
}
