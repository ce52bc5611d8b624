#ifndef TBASEECUDEVICELOGIC_H
#define TBASEECUDEVICELOGIC_H

#include "TECUFirmwareUpgrade.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QtGlobal>

#include <atomic>

class QObject;

// The implement-wide logic of an implement's ECUs, the implement's section-control
// interface: the master switch and whether the task controller's control interfaces
// may be used. The implement-logic plug-ins
// derive their own; the console uses this one while it simulates the implement.
class TBaseECUDeviceLogic : public TECUFirmwareUpgrade
{
public:
    TBaseECUDeviceLogic() = default;
    virtual ~TBaseECUDeviceLogic() = default;
    TBaseECUDeviceLogic(const TBaseECUDeviceLogic &) = delete;
    TBaseECUDeviceLogic &operator=(const TBaseECUDeviceLogic &) = delete;

    virtual void SetActive(bool active) { m_active = active; }
    virtual void SetControlInterfacesValid(bool valid) { m_controlInterfacesValid = valid; }
    // The task controller's device control became invalid (false) or usable again.
    virtual void SetDeviceControlValid(bool valid) { m_deviceControlValid = valid; }
    // While the console reports that it cannot apply, the master switch does not go on;
    // a switch-on refused so asks for the console's master status window.
    virtual void SetMasterSwitchOn(bool on)
    {
        m_masterStatusWanted = on && m_notReady;
        m_masterSwitchOn = on && !m_notReady;
    }
    // The console cannot apply product (true) or can again.
    virtual void SetNotReady(bool notReady) { m_notReady = notReady; }
    // The console's event manager, handed over when the implement has no controller of
    // its own and the logic follows the console's inputs; the base logic needs none.
    virtual void ConnectEventManager(QObject *eventManager) { Q_UNUSED(eventManager); }

    bool IsActive() const { return m_active; }
    bool AreControlInterfacesValid() const { return m_controlInterfacesValid; }
    bool IsDeviceControlValid() const { return m_deviceControlValid; }
    bool IsMasterSwitchOn() const { return m_masterSwitchOn; }
    bool IsNotReady() const { return m_notReady; }
    // The implement itself is ready to apply: active, its control interfaces valid and
    // the task controller's device control usable.
    virtual bool IsReady() const { return m_active && m_controlInterfacesValid && m_deviceControlValid; }
    // Whether the logic asks for the master status window; the request is answered once.
    virtual bool TakeMasterStatusRequest() { return m_masterStatusWanted.exchange(false); }
    // The console object the logic reports its events to; a later one replaces it.
    virtual void RegisterListener(QObject *listener) { m_listener = listener; }
    QObject *GetListener() const { return m_listener; }
    // The master-switch button's blinking: attention (alternate icon) and a countdown
    // with its number. The simulated implement never asks for either.
    virtual bool IsMasterSwitchAttention() const { return false; }
    virtual bool IsMasterSwitchCounted() const { return false; }
    virtual int GetMasterSwitchCount() const { return 0; }
    // Back to the state of a fresh interface: master switch off, no request pending.
    virtual void Reset()
    {
        m_masterSwitchOn = false;
        m_masterStatusWanted = false;
    }

    // The 64-bit ISO NAME of the implement's ECU of that index (0 the implement's own
    // controller); 0 while the logic knows none, as the console's own logic does.
    virtual quint64 GetISOName(int index) const { return index == 0 ? m_isoName.load() : 0; }
    void SetISOName(quint64 name) { m_isoName = name; }
    // The implement still holds a request open that the operator must answer before it
    // applies (the logic's own business what it stands for).
    // A request by its code to the implement's logic, such as 3 before the ECU system's
    // cache is reset; the base keeps the last one (-1 before the first).
    virtual void Request(int code) { m_lastRequest = code; }
    int GetLastRequest() const { return m_lastRequest; }
    virtual bool IsRequestPending() const { return m_requestPending; }
    void SetRequestPending(bool pending) { m_requestPending = pending; }

    // The designator of the implement's device of that index, as its device description
    // names it; empty while the logic knows none.
    virtual QString GetDesignator(int index) const
    {
        QMutexLocker locker(&m_designatorMutex);
        return index == 0 ? m_designator : QString();
    }
    void SetDesignator(const QString &designator)
    {
        QMutexLocker locker(&m_designatorMutex);
        m_designator = designator;
    }

    // One numbered setting of the implement's section control (0 the drill-control
    // relay, 13 the auxiliary relay; -1 switches that function off); 0 for a setting
    // never given. The simulated implement only keeps them.
    virtual void SetSetting(int setting, int value)
    {
        QMutexLocker locker(&m_settingsMutex);
        m_settings.insert(setting, value);
    }
    virtual int GetSetting(int setting) const
    {
        QMutexLocker locker(&m_settingsMutex);
        return m_settings.value(setting, 0);
    }

private:
    std::atomic<bool> m_active {false};
    std::atomic<bool> m_controlInterfacesValid {false};
    std::atomic<bool> m_deviceControlValid {true};
    std::atomic<bool> m_masterSwitchOn {false};
    std::atomic<bool> m_notReady {false};
    std::atomic<bool> m_masterStatusWanted {false};
    std::atomic<QObject *> m_listener {nullptr};
    std::atomic<quint64> m_isoName {0};
    std::atomic<bool> m_requestPending {false};
    std::atomic<int> m_lastRequest {-1};
    mutable QMutex m_designatorMutex;
    QString m_designator;

public:
    // The drive the implement assigns to a function number (1 the down-force drive);
    // negative when none is assigned. The ECU link reports it.
    virtual int GetDriveAssignment(int number) const
    {
        QMutexLocker locker(&m_driveMutex);
        return m_driveAssignments.value(number, -1);
    }
    void SetDriveAssignment(int number, int drive)
    {
        QMutexLocker locker(&m_driveMutex);
        m_driveAssignments.insert(number, drive);
    }

private:
    mutable QMutex m_driveMutex;
    QMap<int, int> m_driveAssignments;
    mutable QMutex m_settingsMutex;
    QHash<int, int> m_settings;

public:
    // Whether the implement is working (harvesting, spreading): the ECU link reports it.
    virtual bool IsWorking() const { return m_working; }
    void SetWorking(bool working) { m_working = working; }

private:
    std::atomic<bool> m_working {false};

public:
    // The values a numbered setting may take, in the order they are offered, and the
    // text shown for one of them. The simulated implement offers what it was given
    // (none until then, and an empty text for a value it has no name for).
    virtual QList<int> GetSettingValues(int setting) const
    {
        QMutexLocker locker(&m_settingsMutex);
        return m_settingValues.value(setting);
    }
    virtual QString GetSettingValueName(int setting, int value) const
    {
        QMutexLocker locker(&m_settingsMutex);
        return m_settingValueNames.value(setting).value(value);
    }
    void SetSettingValues(int setting, const QList<int> &values)
    {
        QMutexLocker locker(&m_settingsMutex);
        m_settingValues.insert(setting, values);
    }
    void SetSettingValueName(int setting, int value, const QString &name)
    {
        QMutexLocker locker(&m_settingsMutex);
        m_settingValueNames[setting].insert(value, name);
    }

private:
    QHash<int, QList<int>> m_settingValues;
    QHash<int, QHash<int, QString>> m_settingValueNames;

public:
    // The information text of the ECU of that index (the master first, then the enabled
    // modules in order): fields separated by "|", the third the firmware version; empty
    // while the logic knows none.
    virtual QString GetECUInfoText(int index) const
    {
        Q_UNUSED(index);
        return QString();
    }
};

#endif
