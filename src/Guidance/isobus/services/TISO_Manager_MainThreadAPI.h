#ifndef TISO_MANAGER_MAINTHREADAPI_H
#define TISO_MANAGER_MAINTHREADAPI_H

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TAlarm;
class TAlarmManager;
class TISO_Manager;
namespace Isoman::CIC {
class Isoman_client_api;
}
class TMasterSwitchIcon;

// The ISOBUS manager's part that works in the GUI thread: it drives the console's own
// ISO client there with the permanent toolbar, the hard-key function manager and
// whether the operator may configure auxiliary controls. Every setter stores its value
// and lets the matching slot hand it on by a queued call, so that a caller in the middle
// of a screen update never waits for the stack.
//
// Its alarms (a bus down, an address lost or moved, an implement not controlled, a control
// function refused) are raised and cleared by any thread, the stack's where the fault is found: a
// GUI thread held up must not keep the operator from seeing them.
class TISO_Manager_MainThreadAPI : public QObject
{
    Q_OBJECT

public:
    TISO_Manager_MainThreadAPI(QObject *parent, TISO_Manager *manager);

    // Whether the operator may use auxiliary controls, sent on as the console client's
    // auxiliary configuration.
    void RequestAuxConfig(bool allowed);
    void SetPermanentToolBar(TMasterSwitchIcon *toolbar);
    // The hard keys' function manager, which the console client hands their presses.
    void SetMMIFunctionManager(QObject *manager);

    TISO_Manager *GetManager() const;
    bool IsInitialised() const { return m_initialised; }
    TMasterSwitchIcon *GetPermanentToolBar() const { return m_permanentToolBar; }
    QObject *GetMMIFunctionManager() const { return m_mmiFunctionManager; }
    bool IsAuxConfigAllowed() const { return m_auxConfigAllowed; }

public slots:
    void OnIsomanInitialized();
    void OnSetPermanentToolBar();
    void OnSetMMIFunctionManager();
    void SendAuxConfig();
    // The CAN interface of the bus could not be opened: one alarm tells the operator of
    // every bus whose interface is down, naming each, for as long as any is.
    void OnBusLinkFailed(const QString &bus, const QString &error);
    // The bus's CAN interface, gone or down while the console ran, is back.
    void OnBusLinkRestored(const QString &bus);
    // The alarm of the buses whose interface is down; null until the first failed.
    TAlarm *GetBusLinkAlarm() const
    {
        QMutexLocker locker(&m_alarmMutex);
        return m_busLinkAlarm;
    }
    // A control function of the console's (its task controller, its tractor ECU) has no
    // address left to claim (lost), or holds one again: one alarm names every function
    // without an address for as long as any is.
    void OnAddressLost(const QString &function, bool lost);
    // That alarm; null until the first function was without an address.
    TAlarm *GetAddressAlarm() const
    {
        QMutexLocker locker(&m_alarmMutex);
        return m_addressAlarm;
    }
    // The task controller closed an implement's working set for its silence while the
    // implement may still carry out what it was last told (unreached), or serves it again:
    // one alarm names every implement not controlled for as long as any is.
    void OnImplementUnreached(const QString &implement, bool unreached);
    TAlarm *GetUnreachedAlarm() const
    {
        QMutexLocker locker(&m_alarmMutex);
        return m_unreachedAlarm;
    }
    // The implements not controlled now, in the order they were closed.
    QStringList GetUnreachedImplements() const;
    // A control function's messages are refused, for it answers no request for its
    // address claim ("Task controller: client 0x91", its address last): told once for
    // each. The alarm says how many are refused and names the first few.
    void OnClientRefused(const QString &client);
    // A control function claimed that address: a sender refused there is served now and
    // named no more.
    void OnClientClaimed(quint8 address);
    TAlarm *GetRefusedAlarm() const
    {
        QMutexLocker locker(&m_alarmMutex);
        return m_refusedAlarm;
    }
    // A function of the console's own moved away from its own address, another of higher
    // priority holding it (away; named says where: "Task controller moved to address 0x82"),
    // or is back there: one alarm names every function away for as long as any is.
    void OnAddressMoved(const QString &function, const QString &named, bool away);
    // That alarm; null until the first function moved away.
    TAlarm *GetMovedAlarm() const
    {
        QMutexLocker locker(&m_alarmMutex);
        return m_movedAlarm;
    }

signals:
    // The implements not controlled changed: those left, none when every one is served again.
    void UnreachedImplementsChanged(const QStringList &implements);

private:
    // The console ISO client of the ISO bus; null when there is none.
    Isoman::CIC::Isoman_client_api *ConsoleClient() const;
    // The alarm's texts for the buses down now.
    void DescribeBusLinks();
    // How many of the names an alarm names; the others it counts.
    static constexpr int AllNamed = 1 << 30;
    static constexpr int RefusedNamed = 3;
    // "a", "a and b", "a, b and c"; beyond the few: "a, b, c and 197 more".
    static QString NameAll(const QStringList &names, int few);
    // Adds the name to (on) or takes it from those the alarm names; the alarm shows the
    // first few and the count (its texts from describe), raised anew for each one more
    // named, cleared when none is left. Under the alarm lock.
    static void ShowNamed(TAlarmManager *alarms, TAlarm *alarm, QStringList &names, const QString &name, bool on,
                          int few, const std::function<void(const QString &named, int count)> &describe);
    void ShowRefused(TAlarmManager *alarms, const QString &client, bool refused);
    // Adds the alarm, made in the calling thread, to the manager.
    static TAlarm *Register(TAlarmManager *alarms, TAlarm *alarm);

    // Guarded: queued calls may still arrive after the manager is gone.
    QPointer<TISO_Manager> m_manager;
    bool m_initialised = false;
    TMasterSwitchIcon *m_permanentToolBar = nullptr;
    QObject *m_mmiFunctionManager = nullptr;
    bool m_auxConfigAllowed = false;
    // Guards the alarms and what they name.
    mutable QMutex m_alarmMutex;
    TAlarm *m_busLinkAlarm = nullptr;
    // The buses whose interface is down, each with why.
    QMap<QString, QString> m_downBuses;
    TAlarm *m_addressAlarm = nullptr;
    QStringList m_unaddressed;
    TAlarm *m_unreachedAlarm = nullptr;
    QStringList m_unreached;
    TAlarm *m_refusedAlarm = nullptr;
    QStringList m_refused;
    TAlarm *m_movedAlarm = nullptr;
    // The functions away from their own addresses, each with what the alarm names of it.
    QMap<QString, QString> m_moved;
};

#endif
