/*
 * Runs the hot spot on a scripted test system and compares the completion and disconnect signals,
 * the programs called with their arguments, and the files written under the test root. The order
 * of calls matters: StartHotSpot is refused until Start has run, and Stop calls for another Start.
 * StartHotSpot returns true once an attempt is under way and the configuration is written; the
 * result comes later as a signal, which Outcome waits for. Results are plain numbers, 0 for
 * success and another for each kind of failure.
 */
#include "TAppFeatures.h"
#include "TWirelessNetworkHotSpot.h"
#include "TWirelessNetworkTools.h"
#include "WirelessTestSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The members are built in the order they are declared, and the initialisers depend on it: hotSpot
// takes the addresses of tools and features, and the spies connect to hotSpot. system stands
// first, so the scripted environment exists before the others and outlives them.
class TWirelessNetworkHotSpotTest : public ::testing::Test
{
protected:
    // The loopback interface serves as the adaptor, so the tests need no wireless hardware.
    explicit TWirelessNetworkHotSpotTest(const QString &interfaceName = QStringLiteral("lo"))
        : tools(nullptr, interfaceName)
        , hotSpot(&tools, &features)
        , completions(&hotSpot, &TWirelessNetworkHotSpot::WirelessConnectionComplete)
        , disconnects(&hotSpot, &TWirelessNetworkHotSpot::WirelessDisconnectComplete)
    {
    }

    QString Sys(const QString &path) const { return system.Path(path); }

    // Takes the oldest completion off the spy, so a later call waits for a new one and an empty
    // spy means that nothing is left unexplained. Returns -1 when no completion comes in time.
    int Outcome()
    {
        if (!TestSupport::WaitUntil([this] { return !completions.isEmpty(); }))
            return -1;
        return completions.takeFirst().at(0).toInt();
    }

    bool StartCab(int encryption = 2, const QString &key = QStringLiteral("green tractor 7"))
    {
        return hotSpot.StartHotSpot("Cab", "192.168.1.1", 10, 50, 6, encryption, key);
    }

    // The order is part of the expectation: the address is set before dnsmasq starts, hostapd
    // follows, and the route comes last.
    QList<QStringList> StartCalls() const
    {
        return {{"ifconfig", "lo", "192.168.1.1"},
                {"dnsmasq", "-C", Sys("/tmp/dnsmasq.conf"), "-x", Sys("/tmp/dnsmasq.pid")},
                {"hostapd", "-B", Sys("/tmp/hostapd.conf"), "-P", Sys("/tmp/hostapd.pid")},
                {"route", "add", "224.255.255.33", "dev", "lo"}};
    }

    TWirelessTestSystem system;
    TAppFeatures features;
    TWirelessNetworkTools tools;
    TWirelessNetworkHotSpot hotSpot;
    QSignalSpy completions;
    QSignalSpy disconnects;
};

class THotSpotWithoutAdaptorTest : public TWirelessNetworkHotSpotTest
{
protected:
    THotSpotWithoutAdaptorTest()
        : TWirelessNetworkHotSpotTest(QStringLiteral("wlan-none7"))
    {
    }
};

// Shared by encryptions 2, 3 and 4. They differ only in the line before it, wpa=1, wpa=2 or wpa=3,
// which each test adds itself.
const QByteArray WPALines = "wpa_passphrase=green tractor 7\nieee80211n=1\n"
                            "wpa_key_mgmt=WPA-PSK\nwpa_pairwise=CCMP\nwpa_group_rekey=86400\n";
const QByteArray CommonEnd = "beacon_int=100\nhw_mode=g\nwme_enabled=1\nmax_num_sta=8\n";

} // namespace

TEST_F(TWirelessNetworkHotSpotTest, ComesUpAndGoesDown)
{
    // Before Start the refusal is silent: it returns false and sends no completion, unlike the
    // refusals further down, which report a number.
    EXPECT_FALSE(StartCab());
    EXPECT_TRUE(completions.isEmpty());

    hotSpot.Start();
    ASSERT_TRUE(StartCab());
    EXPECT_TRUE(hotSpot.IsStarting());
    EXPECT_EQ(Outcome(), 0);
    EXPECT_TRUE(hotSpot.IsActive());
    EXPECT_FALSE(hotSpot.IsStarting());
    EXPECT_EQ(system.Calls(), StartCalls());
    EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/dnsmasq.conf")),
              "domain-needed\nbogus-priv\nno-resolv\nserver=/localnet/192.168.1.1\ninterface=lo\n"
              "dhcp-range=192.168.1.10,192.168.1.50,12h\nlog-queries\n");
    EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/hostapd.conf")),
              "interface=lo\nssid=Cab\nchannel=6\nwpa=1\n" + WPALines + "driver=nl80211\n" + CommonEnd);
    // Qt's User bits describe whoever runs the test and vary with it, so they are masked out. What
    // remains must be the owner's read and write alone, because the file holds the passphrase.
    EXPECT_EQ(QFileInfo(Sys("/tmp/hostapd.conf")).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    // A second start while the hot spot is up is refused with 2.
    EXPECT_FALSE(StartCab());
    EXPECT_EQ(Outcome(), 2);

    // The process numbers are read now because taking the hot spot down deletes both pid files,
    // and the kill calls are checked against them.
    const QString hostapd = TestSupport::ReadFile(Sys("/tmp/hostapd.pid")).trimmed();
    const QString dnsmasq = TestSupport::ReadFile(Sys("/tmp/dnsmasq.pid")).trimmed();
    system.ClearCalls();
    hotSpot.Disconnect();
    // The hot spot stops counting as active as soon as Disconnect returns, before the daemons are
    // reported gone.
    EXPECT_FALSE(hotSpot.IsActive());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !disconnects.isEmpty(); }));
    EXPECT_EQ(system.Calls(),
              (QList<QStringList> {{"kill", hostapd}, {"kill", dnsmasq}, {"ifconfig", "lo", "0.0.0.0"}}));
    for (const char *file : {"/tmp/hostapd.conf", "/tmp/dnsmasq.conf", "/tmp/hostapd.pid", "/tmp/dnsmasq.pid"})
        EXPECT_FALSE(QFile::exists(Sys(file))) << file;
    EXPECT_FALSE(hotSpot.IsDisconnecting());
    EXPECT_TRUE(completions.isEmpty());
}

TEST_F(TWirelessNetworkHotSpotTest, HostapdLinesByEncryptionAndDriver)
{
    // A WEP key of five characters is written as hex, so "vwxyz" becomes 767778797a, while ten hex
    // digits are taken as the key itself and only put in lower case. The driver entry selects the
    // driver line; with no entry it is nl80211.
    const struct
    {
        int encryption;
        const char *key;
        const char *driverEntry;
        QByteArray middle;
        QByteArray driver;
    } cases[] = {
        {0, "", "usb:rtl8192cu", "auth_algs=1\nieee80211n=1\n",
         "driver=rtl871xdrv\nht_capab=[SHORT-GI-20][SHORT-GI-40][HT40+]\n"},
        {1, "vwxyz", "usb:ath9k_htc", "auth_algs=2\nwep_default_key=0\nwep_key0=767778797a\n", "driver=nl80211\n"},
        {1, "ABCDEF0123", nullptr, "auth_algs=2\nwep_default_key=0\nwep_key0=abcdef0123\n", "driver=nl80211\n"},
        {3, "green tractor 7", nullptr, "wpa=2\n" + WPALines, "driver=nl80211\n"},
        {4, "green tractor 7", nullptr, "wpa=3\n" + WPALines, "driver=nl80211\n"},
    };
    // The driver is looked up under wlan0 even though the fixture's interface is lo, so the entry
    // has to be placed there.
    const QString drivers = Sys("/sys/class/net/wlan0/device/driver/module/drivers");
    hotSpot.Start();
    for (const auto &c : cases) {
        // Without this the rtl8192cu entry of the first case would still be there for the second.
        QDir(drivers).removeRecursively();
        if (c.driverEntry)
            TestSupport::WriteFile(drivers + "/" + c.driverEntry, "");
        // The file is complete when StartHotSpot returns, so it is read without waiting for the
        // outcome. Stop then ends the attempt, which would otherwise get in the way of the next
        // case.
        ASSERT_TRUE(StartCab(c.encryption, c.key));
        EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/hostapd.conf")),
                  "interface=lo\nssid=Cab\nchannel=6\n" + c.middle + c.driver + CommonEnd)
            << c.encryption;
        hotSpot.Stop();
        hotSpot.Start();
    }
}

TEST_F(THotSpotWithoutAdaptorTest, NoAdaptorEndsWithOne)
{
    features.SetEnabled(EFeature(58), true);
    hotSpot.Start();
    // With 58 on and 59 off Start would bring the hot spot up; with no adaptor it runs nothing.
    EXPECT_TRUE(system.Calls().isEmpty());
    EXPECT_FALSE(StartCab());
    EXPECT_EQ(Outcome(), 1);
    EXPECT_FALSE(hotSpot.IsStarting());
    EXPECT_FALSE(QFile::exists(Sys("/tmp/hostapd.conf")));
}

// Settings restored from a backup or typed in: a value that would add lines to a
// daemon's configuration (dnsmasq's "dhcp-script" runs a program) writes nothing and
// starts nothing; so does a configuration that cannot be written.
TEST_F(TWirelessNetworkHotSpotTest, AValueThatWouldAddLinesOrAFileThatCannotBeWrittenEndsWithEight)
{
    // The first three cases carry a line break in the name, the key and the address. The others
    // are an address of three parts, a part above 255, and an encryption beyond the highest known
    // one, 4.
    const struct
    {
        const char *ssid;
        const char *address;
        int encryption;
        const char *key;
    } cases[] = {
        {"Cab\nctrl_interface=/tmp", "192.168.1.1", 0, ""},
        {"Cab", "192.168.1.1", 2, "green tractor 7\nwpa=0"},
        {"Cab", "192.168.1.1\ndhcp-script=/bin/sh", 0, ""},
        {"Cab", "192.168.1", 0, ""},
        {"Cab", "192.168.1.300", 0, ""},
        {"Cab", "192.168.1.1", 5, "green tractor 7"},
    };
    hotSpot.Start();
    for (const auto &c : cases) {
        EXPECT_FALSE(hotSpot.StartHotSpot(c.ssid, c.address, 10, 50, 6, c.encryption, c.key)) << c.ssid << c.address;
        EXPECT_EQ(Outcome(), 8) << c.ssid << c.address;
        EXPECT_FALSE(QFile::exists(Sys("/tmp/dnsmasq.conf")));
        EXPECT_FALSE(QFile::exists(Sys("/tmp/hostapd.conf")));
        EXPECT_FALSE(hotSpot.IsStarting());
    }
    // A directory with something in it cannot be opened for writing or replaced by a file, so
    // writing hostapd.conf fails even when the test runs as root.
    ASSERT_TRUE(QDir().mkpath(Sys("/tmp/hostapd.conf/in-the-way")));
    EXPECT_FALSE(StartCab());
    EXPECT_EQ(Outcome(), 8);
    EXPECT_TRUE(system.Calls().isEmpty());
}

TEST_F(TWirelessNetworkHotSpotTest, ARunningAccessPointIsAdoptedAtStart)
{
    // Both daemons must be running for this. With only one left, Start takes it down and begins
    // again, as the power-up test shows.
    features.SetEnabled(EFeature(58), true);
    system.AddRunningDaemon("/tmp/hostapd.pid", {"hostapd", "-B", "/tmp/hostapd.conf"}, 6001);
    system.AddRunningDaemon("/tmp/dnsmasq.pid", {"dnsmasq", "-C", "/tmp/dnsmasq.conf"}, 6002);
    hotSpot.Start();
    EXPECT_TRUE(hotSpot.IsActive());
    EXPECT_TRUE(system.Calls().isEmpty());
    EXPECT_TRUE(completions.isEmpty());
}

TEST_F(TWirelessNetworkHotSpotTest, StartOnlyMarksStartedWithoutTheHotSpotMode)
{
    for (const std::set<int> &enabled : {std::set<int> {}, std::set<int> {58, 59}}) {
        // Both features are set in each round, since features outlives the loop. The hot spot is
        // the chosen mode only with 58 on and 59 off, so neither round starts it.
        for (const int feature : {58, 59})
            features.SetEnabled(EFeature(feature), enabled.count(feature) != 0);
        // The round before may have run its first step before its Stop ended it.
        system.ClearCalls();
        hotSpot.Start();
        EXPECT_TRUE(system.Calls().isEmpty());
        EXPECT_FALSE(hotSpot.IsDisconnecting());
        EXPECT_TRUE(StartCab());
        hotSpot.Stop();
    }
}

// After power-up, with one daemon left or none: what runs is taken down, then the hot
// spot comes up from its settings.
TEST_F(TWirelessNetworkHotSpotTest, PowerUpBringsItUpFromTheSettings)
{
    features.SetEnabled(EFeature(58), true);
    const std::pair<int, QVariant> settings[] = {
        {14412, "Cab"}, {14413, "vwxyz"}, {14415, 11}, {14416, 1}, {14417, "10.1.2.3"}, {14418, 20}, {14419, 30},
    };
    for (const auto &setting : settings)
        system.config.SetParam(EParamID(setting.first), setting.second, false);
    system.AddRunningDaemon("/tmp/dnsmasq.pid", {"dnsmasq", "-C", "/tmp/dnsmasq.conf"}, 6002);
    hotSpot.Start();
    EXPECT_EQ(Outcome(), 0);
    EXPECT_TRUE(hotSpot.IsActive());
    // Clearing away the leftover daemon is part of starting and is not announced as a disconnect.
    EXPECT_TRUE(disconnects.isEmpty());
    EXPECT_FALSE(system.IsRunning(6002));
    // The first kill and ifconfig belong to the takedown, so the call that sets the new address is
    // at index 2.
    EXPECT_EQ(system.Programs(), (QStringList {"kill", "ifconfig", "ifconfig", "dnsmasq", "hostapd", "route"}));
    EXPECT_EQ(system.Calls().value(2), (QStringList {"ifconfig", "lo", "10.1.2.3"}));
    EXPECT_TRUE(TestSupport::ReadFile(Sys("/tmp/dnsmasq.conf")).contains("dhcp-range=10.1.2.20,10.1.2.30,12h\n"));
    EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/hostapd.conf")),
              "interface=lo\nssid=Cab\nchannel=11\nauth_algs=2\nwep_default_key=0\nwep_key0=767778797a\n"
              "driver=nl80211\n" + CommonEnd);
}

// hostapd puts itself in the background and may die there: the access point counts as
// up only when both daemons run after the route step.
TEST_F(TWirelessNetworkHotSpotTest, ADaemonThatDidNotStayUpEndsWithNine)
{
    system.SetDaemonMissing("hostapd", true);
    hotSpot.Start();
    ASSERT_TRUE(StartCab());
    EXPECT_EQ(Outcome(), 9);
    EXPECT_FALSE(hotSpot.IsActive());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !disconnects.isEmpty(); }));
    const QStringList programs = system.Programs();
    // Only dnsmasq is left to kill. Had route never run, indexOf would give -1 and mid(0) the
    // whole list, which fails the comparison too.
    EXPECT_EQ(programs.mid(programs.indexOf("route") + 1), (QStringList {"kill", "ifconfig"}));
    EXPECT_FALSE(QFile::exists(Sys("/tmp/dnsmasq.pid")));
}
