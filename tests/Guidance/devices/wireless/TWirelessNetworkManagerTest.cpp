/*
 * Drives the manager through scanning, hot-spot mode and client mode, and checks which signals it
 * sends and in what order. TSignalLog turns each signal into a short text, so a test compares one
 * list instead of many spies. Signal readings come from a file in the test root: SetSignal
 * rewrites it, and OnMonitorConnection, called by hand here, makes the manager look at it.
 * Connecting, disconnecting and scanning finish later, so those tests wait for the closing entry
 * before they take the log.
 */
#include "TAppFeatures.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkTools.h"
#include "WirelessTestSystem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The manager's signals in the order they came: "disconnecting 1", "lost 0", ...
class TSignalLog
{
public:
    explicit TSignalLog(TWirelessNetworkManager &manager)
    {
        // The receiver ties the connections to the log's lifetime. It is declared after seen and
        // so destroyed before it, which ends the connections while the list they write to still
        // exists.
        QObject *r = &m_receiver;
        QObject::connect(&manager, &TWirelessNetworkManager::WirelessDisconnectComplete, r,
                         [this] { seen << "disconnected"; });
        QObject::connect(&manager, &TWirelessNetworkManager::WirelessDisconnecting, r,
                         [this](bool on) { seen << QStringLiteral("disconnecting %1").arg(on); return on; });
        QObject::connect(&manager, &TWirelessNetworkManager::WirelessConnectionLost, r,
                         [this](bool lost) { seen << QStringLiteral("lost %1").arg(lost); });
        QObject::connect(&manager, &TWirelessNetworkManager::WirelessAdaptorPresent, r,
                         [this](bool present) { seen << QStringLiteral("adaptor %1").arg(present); });
        QObject::connect(&manager, &TWirelessNetworkManager::SignalQualityChanged, r,
                         [this](int quality) { seen << QStringLiteral("quality %1").arg(quality); });
        QObject::connect(&manager, &TWirelessNetworkManager::SignalLevelChanged, r,
                         [this](int level) { seen << QStringLiteral("level %1").arg(level); });
        QObject::connect(&manager, &TWirelessNetworkManager::WirelessConnectionComplete, r,
                         [this](EWirelessNetworkError e) { seen << QStringLiteral("connected %1").arg(int(e)); });
        QObject::connect(&manager, &TWirelessNetworkManager::WirelessHotSpotComplete, r,
                         [this](EWirelessNetworkError e) { seen << QStringLiteral("hot spot %1").arg(int(e)); });
        QObject::connect(&manager, &TWirelessNetworkManager::ScanComplete, r,
                         [this](EWirelessNetworkError e) { seen << QStringLiteral("scan %1").arg(int(e)); });
    }

    // Empties the log, so each comparison covers just the signals since the previous Take.
    QStringList Take()
    {
        const QStringList taken = seen;
        seen.clear();
        return taken;
    }
    // Leaves the entry in the log and is satisfied by one that is already there. Before waiting
    // for the same text a second time the log must be taken, or the wait ends at once.
    bool WaitFor(const QString &entry) const
    {
        return TestSupport::WaitUntil([this, entry] { return seen.contains(entry); });
    }

    QStringList seen;

private:
    QObject m_receiver;
};

// Replaces the whole file with this one line. After the interface name come the status, the link
// quality, the level and the noise.
void SetSignal(TWirelessTestSystem &system, const char *line)
{
    TestSupport::WriteFile(system.Path("/proc/net/wireless"), QByteArray(line) + "\n");
}

} // namespace

TEST(TWirelessNetworkManagerTest, OneScanAtATime)
{
    TWirelessTestSystem system;
    TAppFeatures features;
    // With no such adaptor the scan still runs its course and ends with 1, which is enough to test
    // the busy state without a driver.
    TWirelessNetworkManager manager(&features, "wlan-none7");
    TSignalLog log(manager);
    manager.Start();
    ASSERT_TRUE(manager.StartScan());
    EXPECT_TRUE(manager.IsScanning());
    // A request during a scan is refused and not queued: the log below holds one result, not two.
    EXPECT_FALSE(manager.StartScan());
    ASSERT_TRUE(log.WaitFor("scan 1"));
    EXPECT_FALSE(manager.IsScanning());
    EXPECT_EQ(log.Take(), QStringList {"scan 1"});
    EXPECT_TRUE(manager.GetAccessPoints().isEmpty());
    EXPECT_TRUE(manager.StartScan());
    EXPECT_TRUE(log.WaitFor("scan 1"));
}

TEST(TWirelessNetworkManagerTest, DisconnectWithNoModeOnAnswersAtOnce)
{
    TWirelessTestSystem system;
    TAppFeatures features;
    TWirelessNetworkManager manager(&features, "lo");
    TSignalLog log(manager);
    manager.Start();
    manager.Disconnect();
    // The answer is sent inside Disconnect itself, so the log is read without waiting, and no
    // "disconnecting" entries surround it.
    EXPECT_EQ(log.Take(), QStringList {"disconnected"});
    EXPECT_TRUE(system.Calls().isEmpty());
}

// Without an adaptor the hot-spot and client modes are switched off and the mode that
// was on is taken down.
TEST(TWirelessNetworkManagerTest, StartWithoutAdaptorSwitchesTheModesOff)
{
    // Both cases send the same signals; only the programs differ. With 58 and 59 on, ifconfig is
    // run, while with 59 alone nothing is.
    const struct
    {
        std::set<int> enabled;
        QStringList programs;
    } cases[] = {
        {{58, 59}, {"ifconfig"}},
        {{59}, {}},
    };
    for (const auto &c : cases) {
        TWirelessTestSystem system;
        TAppFeatures features;
        for (const int feature : c.enabled)
            features.SetEnabled(EFeature(feature), true);
        TWirelessNetworkManager manager(&features, "wlan-none7");
        TSignalLog log(manager);
        manager.Start();
        // The features are already off when Start returns, although the takedown may still be
        // going on.
        EXPECT_FALSE(features.IsEnabled(EFeature(58)));
        EXPECT_FALSE(features.IsEnabled(EFeature(59)));
        // This entry is the last of the three, so waiting for it means that the list compared next
        // is complete.
        EXPECT_TRUE(log.WaitFor("disconnecting 0"));
        EXPECT_EQ(log.Take(), (QStringList {"disconnecting 1", "disconnected", "disconnecting 0"}));
        EXPECT_EQ(system.Programs(), c.programs);
        EXPECT_FALSE(manager.IsAdaptorPresent());
        // The modes are off by now, so a second Start finds nothing to take down and stays silent.
        manager.Start();
        EXPECT_TRUE(log.Take().isEmpty());
    }
}

TEST(TWirelessNetworkManagerTest, AHotSpotReadsFullOrNothing)
{
    TWirelessTestSystem system;
    TAppFeatures features;
    TWirelessNetworkManager manager(&features, "lo");
    TSignalLog log(manager);
    manager.Start();
    ASSERT_TRUE(manager.StartHotSpot("Cab", "192.168.1.1", 10, 50, 6, 0, QString()));
    // Busy lasts from the accepted start to its completion, while the mode counts as on from the
    // beginning.
    EXPECT_TRUE(manager.IsBusy());
    EXPECT_TRUE(manager.IsHotSpotModeOn());
    ASSERT_TRUE(log.WaitFor("hot spot 0"));
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FALSE(manager.IsClientModeOn());
    log.Take();

    // For a hot spot the quality field decides and is turned into all or nothing: 3 with level 0
    // reads as 100 for both values, while 2 with level 2 reads as 0 for both.
    SetSignal(system, " lo: 0000   3.  0.  -256");
    manager.OnMonitorConnection();
    EXPECT_EQ(log.Take(), (QStringList {"quality 100", "level 100"}));
    EXPECT_EQ(manager.GetSignalStrength(), 100);
    SetSignal(system, " lo: 0000   2.  2.  -256");
    manager.OnMonitorConnection();
    EXPECT_EQ(log.Take(), (QStringList {"quality 0", "level 0"}));

    manager.Disconnect();
    EXPECT_TRUE(manager.IsDisconnecting());
    ASSERT_TRUE(log.WaitFor("disconnecting 0"));
    EXPECT_EQ(log.Take(), (QStringList {"disconnecting 1", "disconnected", "disconnecting 0"}));
}

// A client link that reads nothing is lost once, not at every look, and restored once.
TEST(TWirelessNetworkManagerTest, TheClientLinkIsLostAndRestoredOncePerChange)
{
    TWirelessTestSystem system;
    system.SetConnectionEvent(true);
    TAppFeatures features;
    TWirelessNetworkManager manager(&features, "lo");
    TSignalLog log(manager);
    manager.Start();
    ASSERT_TRUE(manager.Connect("Yard", 0, QString()));
    ASSERT_TRUE(log.WaitFor("connected 0"));
    EXPECT_TRUE(manager.IsClientModeOn());
    log.Take();

    // Each look is compared with the one before. The first reports everything, including "lost 0",
    // and the same line again reports nothing. The link is lost only when quality and level are
    // both 0: the last line has quality 0 but level 30, so the link is back, and the unchanged
    // quality is not sent again.
    const struct
    {
        const char *line;
        // The trailing underscore is needed because Qt defines signals as a macro.
        QStringList signals_;
    } ticks[] = {
        {" lo: 0000   40.  70.  -256", {"quality 40", "level 70", "lost 0"}},
        {" lo: 0000   40.  70.  -256", {}},
        {" lo: 0000   0.  0.  -256", {"quality 0", "level 0", "lost 1"}},
        {" lo: 0000   0.  0.  -256", {}},
        {" lo: 0000   0.  30.  -256", {"level 30", "lost 0"}},
    };
    for (const auto &tick : ticks) {
        SetSignal(system, tick.line);
        manager.OnMonitorConnection();
        EXPECT_EQ(log.Take(), tick.signals_) << tick.line;
    }
    SetSignal(system, " lo: 0000   40.  70.  -256");
    manager.OnMonitorConnection();
    EXPECT_EQ(manager.GetSignalQuality(), 40);
    EXPECT_EQ(manager.GetSignalLevel(), 70);
    // In client mode the strength equals the quality, 40, and not the level, 70.
    EXPECT_EQ(manager.GetSignalStrength(), 40);

    // Leaving the network clears the readings at the next look.
    manager.Disconnect();
    ASSERT_TRUE(log.WaitFor("disconnecting 0"));
    log.Take();
    // The file still says 40 and 70, so the zeros come from client mode being off. Leaving on
    // purpose is not a lost link, hence no "lost 1".
    manager.OnMonitorConnection();
    EXPECT_EQ(log.Take(), (QStringList {"quality 0", "level 0"}));

    SetSignal(system, " lo: 0000   40.  70.  -256");
    ASSERT_TRUE(manager.Connect("Yard", 0, QString()));
    ASSERT_TRUE(log.WaitFor("connected 0"));
    // Gives the manager readings other than 0 first, so the zeros below show that Stop clears them
    // by itself, without another look.
    manager.OnMonitorConnection();
    manager.Stop();
    EXPECT_EQ(manager.GetSignalQuality(), 0);
    EXPECT_EQ(manager.GetSignalLevel(), 0);
    EXPECT_FALSE(manager.IsScanning());
    EXPECT_FALSE(manager.IsClientModeOn());
}
