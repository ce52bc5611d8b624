#ifndef SOCKETBUSTCFIXTURE_H
#define SOCKETBUSTCFIXTURE_H

#include "IsoBusFixture.h"

#include "FeatureNumbers.h"
#include "TVerdaController.h"
#include "TcPoolListener.h"

#include <QDir>
#include <QTemporaryDir>

// The console's task controller with the console's alarms, as the running console has them,
// on an ISO bus of sockets in a system root of the test's own, where an implement in another
// process reaches it; the pools it activates and closes as the console's parts hear of them.
class SocketBusTcFixture : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        QDir(m_Root.path()).mkpath(QStringLiteral("etc/corlix"));
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                           "[Sockets]\n" + isoBus.toUtf8() + "=/run/can/iso\n"));
        ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
        m_Pools.Listen(m_Manager.get());
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Sysroot {m_Root.path()};
    TVerdaController m_Controller;
    TcPoolListener m_Pools;
};

#endif
