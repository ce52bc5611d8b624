#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkTools.h"
#include "WirelessTestSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

#include <gtest/gtest.h>

// The cases of an adaptor that comes and goes, has no address or a wired neighbour: run
// by the last test below inside a network namespace of the test's own, where links can
// be added and removed and only "lo" (down, without address) exists at first.

namespace {

bool InOwnNetwork()
{
    return qEnvironmentVariableIsSet("AGTERM_WIRELESS_OWN_NETWORK");
}

bool Ip(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(30000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

bool AddAdaptor(const QString &address = QString())
{
    return Ip({"link", "add", "wlan0", "type", "bridge"})
        && (address.isEmpty() || Ip({"addr", "add", address, "dev", "wlan0"}));
}

class TWirelessOwnNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!InOwnNetwork())
            GTEST_SKIP() << "runs inside its own network namespace only";
    }
    void TearDown() override
    {
        if (InOwnNetwork()) {
            Ip({"link", "del", "wlan0"});
            Ip({"link", "del", "eth0"});
        }
    }
};

// The manager's signals of the link, in order.
QStringList *Record(TWirelessNetworkManager &manager, QObject &receiver)
{
    auto *seen = new QStringList;
    QObject::connect(&receiver, &QObject::destroyed, [seen] { delete seen; });
    QObject::connect(&manager, &TWirelessNetworkManager::WirelessDisconnecting, &receiver,
                     [seen](bool on) { *seen << QStringLiteral("disconnecting %1").arg(on); return on; });
    QObject::connect(&manager, &TWirelessNetworkManager::WirelessConnectionLost, &receiver,
                     [seen](bool lost) { *seen << QStringLiteral("lost %1").arg(lost); });
    QObject::connect(&manager, &TWirelessNetworkManager::WirelessAdaptorPresent, &receiver,
                     [seen](bool present) { *seen << QStringLiteral("adaptor %1").arg(present); });
    QObject::connect(&manager, &TWirelessNetworkManager::WirelessConnectionComplete, &receiver,
                     [seen](EWirelessNetworkError e) { *seen << QStringLiteral("connected %1").arg(int(e)); });
    return seen;
}

} // namespace

TEST_F(TWirelessOwnNetworkTest, DeviceIdFromTheWiredAddress)
{
    TWirelessTestSystem system;
    TBrandSpecifics brand(0, TBrandSpecifics::BrandGeneric, 0);
    TWirelessNetworkTools tools(&brand, "wlan0");
    EXPECT_EQ(tools.GetDeviceId(), QStringLiteral("GEN000000000000"));
    const QString withoutWired = tools.GetDefaultWEPKey();
    ASSERT_TRUE(Ip({"link", "add", "eth0", "address", "02:ab:cd:01:23:45", "type", "bridge"}));
    EXPECT_EQ(tools.GetDeviceId(), QStringLiteral("GEN02ABCD012345"));
    EXPECT_NE(tools.GetDefaultWEPKey(), withoutWired);
}

TEST_F(TWirelessOwnNetworkTest, AnAdaptorWithoutAddress)
{
    TWirelessTestSystem system;
    TWirelessNetworkTools tools(nullptr, "wlan0");
    EXPECT_FALSE(tools.IsAdaptorPresent());
    ASSERT_TRUE(AddAdaptor());
    EXPECT_TRUE(tools.IsAdaptorPresent());
    EXPECT_FALSE(tools.HasNetworkAddress());
    ASSERT_TRUE(Ip({"addr", "add", "10.9.0.2/24", "dev", "wlan0"}));
    EXPECT_TRUE(tools.HasNetworkAddress());
}

// A manager joined to a network on an adaptor with an address.
class TWirelessOwnNetworkConnectedTest : public TWirelessOwnNetworkTest
{
protected:
    void SetUp() override
    {
        TWirelessOwnNetworkTest::SetUp();
        if (IsSkipped())
            return;
        system.SetConnectionEvent(true);
        ASSERT_TRUE(AddAdaptor("10.9.0.2/24"));
        manager = std::make_unique<TWirelessNetworkManager>(&features, "wlan0");
        seenList = Record(*manager, receiver);
        manager->Start();
        ASSERT_TRUE(manager->Connect("Yard", 0, QString()));
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return seenList->contains("connected 0"); }));
    }

    TWirelessTestSystem system;
    TAppFeatures features;
    QObject receiver;
    std::unique_ptr<TWirelessNetworkManager> manager;
    QStringList *seenList = nullptr;
};

TEST_F(TWirelessOwnNetworkConnectedTest, UnpluggingAndPluggingTheAdaptor)
{
    QStringList &seen = *seenList;
    seen.clear();

    ASSERT_TRUE(Ip({"link", "del", "wlan0"}));
    manager->OnMonitorConnection();
    EXPECT_EQ(seen.mid(0, 3), (QStringList {"disconnecting 1", "lost 1", "adaptor 0"}));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !manager->IsDisconnecting(); }));
    EXPECT_FALSE(manager->IsClientModeOn());
    seen.clear();

    ASSERT_TRUE(AddAdaptor());
    manager->OnMonitorConnection();
    EXPECT_EQ(seen, (QStringList {"lost 0", "adaptor 1"}));
}

// The interface lost its address while the client mode is on: the next look starts the
// connection again, which joins the network used last and waits for as long as it takes.
TEST_F(TWirelessOwnNetworkConnectedTest, AnAddressLostWhileConnectedIsRecovered)
{
    QStringList &seen = *seenList;
    features.SetEnabled(EFeature(59), true);
    seen.clear();
    system.ClearCalls();

    ASSERT_TRUE(Ip({"addr", "flush", "dev", "wlan0"}));
    manager->OnMonitorConnection();
    EXPECT_TRUE(manager->IsDisconnecting());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return system.Programs().contains("udhcpc"); }));
    EXPECT_EQ(system.Programs().mid(0, 2), (QStringList {"kill", "kill"}));
    EXPECT_TRUE(manager->IsClientModeOn());
    // Longer than the limit of an attempt the operator started.
    QElapsedTimer clock;
    clock.start();
    TestSupport::WaitUntil([&clock] { return clock.elapsed() > 8000; }, 9000);
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_TRUE(Ip({"addr", "add", "10.9.0.2/24", "dev", "wlan0"}));
    EXPECT_TRUE(TestSupport::WaitUntil([&seen] { return seen.contains("connected 0"); }));
}

TEST(TWirelessOwnNetworkRunTest, CasesOfAComingAndGoingAdaptor)
{
    if (InOwnNetwork())
        GTEST_SKIP() << "the cases themselves run here";
    QProcess probe;
    probe.start("unshare", {"-rn", "ip", "link", "add", "probe0", "type", "bridge"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "network namespaces of a user's own are not allowed here";

    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AGTERM_WIRELESS_OWN_NETWORK", "1");
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start("unshare", {"-rn", QCoreApplication::applicationFilePath(), "--gtest_filter=TWirelessOwnNetwork*Test.*"});
    ASSERT_TRUE(inner.waitForFinished(240000));
    const QByteArray output = inner.readAll();
    EXPECT_EQ(inner.exitCode(), 0) << output.data();
    EXPECT_TRUE(output.contains("[  PASSED  ] 4 tests")) << output.data();
}
