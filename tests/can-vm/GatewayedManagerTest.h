#ifndef GATEWAYEDMANAGERTEST_H
#define GATEWAYEDMANAGERTEST_H

#include "IsoBusFixture.h"

#include "ECU.h"
#include "GatewayedImplement.h"
#include "RawCanSocket.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TVerdaController.h"
#include "TVirtualTerminalShared.h"
#include "TcPoolListener.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The console's ISOBUS manager with its alarms, as the running console has them, its ISO
// bus on the console's side of the gateway and the bus "implement" on the other: a test of it
// skips outside the CAN machine.
class GatewayedManagerTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        QString missing = CanMachineMissing();
        if (missing.isEmpty())
            missing = Gatewayed_implement::Missing(m_Interfaces);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_Root.isValid());
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                           "[Interfaces]\n" + isoBus.toUtf8() + '=' + m_Interfaces.console
                                               + "\nimplement=" + m_Interfaces.implement + '\n'));
        m_Sysroot = std::make_unique<TestSupport::SystemRootGuard>(m_Root.path());
    }

    // Whether the alarm naming an implement not controlled is on the bar now.
    bool Told() const
    {
        TAlarm *alarm = UnreachedAlarm();
        TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
        return alarm && alarm->IsAlarmTriggered() && alarms && alarms->GetRegisteredAlarms().contains(alarm)
            && alarms->HasActiveAlarms();
    }
    QString ToldName() const
    {
        TAlarm *alarm = UnreachedAlarm();
        return alarm ? alarm->GetAlarmDisplayString() : QString();
    }

    // Commands every section of the open working set on, as section control does, at most
    // once a second; false with none open.
    bool Command()
    {
        Implement_control::ECU *ecu = m_Pools.ecu;
        if (!ecu)
            return false;
        if (!m_CommandedAt.isValid() || m_CommandedAt.elapsed() >= 1000) {
            m_Manager->SetValue(ecu, Gatewayed_implement::BoomElement, TcClientSim::SetpointCondensedWorkState,
                                Gatewayed_implement::AllSectionsOn);
            m_CommandedAt.start();
        }
        return true;
    }

    // Which interfaces the gateway joins: a fixture of rows that run beside the others sets
    // its own pair in its constructor.
    Gatewayed_implement::SInterfaces m_Interfaces;
    QTemporaryDir m_Root;
    std::unique_ptr<TestSupport::SystemRootGuard> m_Sysroot;
    // The console's controller, whose alarm bar the manager raises its alarms on.
    TVerdaController m_Controller;
    TcPoolListener m_Pools;

private:
    TAlarm *UnreachedAlarm() const
    {
        TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
        return api ? api->GetUnreachedAlarm() : nullptr;
    }

    QElapsedTimer m_CommandedAt;
};

#endif
