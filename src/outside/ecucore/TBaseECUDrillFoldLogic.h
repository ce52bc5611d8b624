#ifndef TBASEECUDRILLFOLDLOGIC_H
#define TBASEECUDRILLFOLDLOGIC_H

#include "TECUFirmwareUpgrade.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QtGlobal>

#include <atomic>

// The logic of a seeder's drill-fold ECU, which folds the drill's wings. The drill-fold
// plug-in derives its own and hands it to the console; the console only passes it on to
// the seeder's device logic. Its firmware upgrade is the drill-fold master CPU's.
class TBaseECUDrillFoldLogic : public TECUFirmwareUpgrade
{
public:
    TBaseECUDrillFoldLogic() = default;
    virtual ~TBaseECUDrillFoldLogic() = default;
    TBaseECUDrillFoldLogic(const TBaseECUDrillFoldLogic &) = delete;
    TBaseECUDrillFoldLogic &operator=(const TBaseECUDrillFoldLogic &) = delete;

    virtual void SetActive(bool active) { m_active = active; }

    bool IsActive() const { return m_active; }

    // The ISO NAME of the drill fold's slave CPU; 0 while it has none.
    virtual quint64 GetSlaveISOName() const { return m_slaveISOName; }
    void SetSlaveISOName(quint64 name) { m_slaveISOName = name; }
    // The version of the firmware the ECU runs, as it reports it; empty while unknown.
    virtual QString GetFirmwareVersionText() const { return QString(); }

    // What is wrong with the fold, as its ECU reports it; empty while nothing is.
    virtual QString GetFaultText() const
    {
        QMutexLocker locker(&m_faultMutex);
        return m_faultText;
    }
    void SetFaultText(const QString &text)
    {
        QMutexLocker locker(&m_faultMutex);
        m_faultText = text;
    }

private:
    mutable QMutex m_faultMutex;
    QString m_faultText;
    std::atomic<bool> m_active {false};
    std::atomic<quint64> m_slaveISOName {0};
};

#endif
