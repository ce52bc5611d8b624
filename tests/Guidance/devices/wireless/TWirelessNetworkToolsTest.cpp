#include "TBrandSpecifics.h"
#include "TWirelessNetworkSignal.h"
#include "TWirelessNetworkTools.h"
#include "WirelessTestSystem.h"

#include <QFile>
#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace wireless_network_tools_test {

namespace {

// An interface that every machine has, with an address, and one that none has.
const QString PresentInterface = QStringLiteral("lo");
const QString AbsentInterface = QStringLiteral("wlan-none7");

} // namespace

TEST(TWirelessNetworkToolsTest, KeyRules)
{
    const struct
    {
        const char *key;
        bool wpa, wepAscii, hex, wepHex;
    } cases[] = {
        {"", false, false, false, false},
        {"vwxyz", false, true, false, false},
        {"1234567", false, false, true, false},
        {"12345678", true, false, true, false},
        {"0123456789", true, false, true, true},
        {"012345678g", true, false, false, false},
        {"ABCDEFabcde", true, false, true, false},
        {"abcdefghijklm", true, true, false, false},
        {"0123456789abcdefABCDEF0123", true, false, true, true},
        {"012345678901234567890123456789012345678901234567890123456789012", true, false, true, false},
        {"0123456789012345678901234567890123456789012345678901234567890123", false, false, true, false},
    };
    for (const auto &c : cases) {
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(TWirelessNetworkTools::IsValidWPAPassphrase(key), c.wpa) << c.key;
        EXPECT_EQ(TWirelessNetworkTools::IsValidWEPAsciiKey(key), c.wepAscii) << c.key;
        EXPECT_EQ(TWirelessNetworkTools::IsHexString(key), c.hex) << c.key;
        EXPECT_EQ(TWirelessNetworkTools::IsValidWEPHexKey(key), c.wepHex) << c.key;
    }
    EXPECT_EQ(TWirelessNetworkTools::ToHexString(QStringLiteral("AZ09~")), QStringLiteral("415a30397e"));
}

TEST(TWirelessNetworkToolsTest, RememberedNetworksAreMostRecentFirstAndOnceEach)
{
    TWirelessTestSystem system;
    TWirelessNetworkTools tools(nullptr, PresentInterface);
    const auto store = [&system](const QStringList &names) {
        for (int i = 0; i < 5; ++i) {
            const bool used = i < names.size();
            system.config.SetParam(EParamID(14395 + i), used ? names.at(i) : QString(), false);
            system.config.SetParam(EParamID(14400 + i), used ? QStringLiteral("key ") + names.at(i) : QString(), false);
            system.config.SetParam(EParamID(14405 + i), used ? i : 0, false);
        }
    };
    const auto names = [&system] {
        QStringList stored;
        for (int i = 0; i < 5; ++i)
            stored << system.config.GetParam(EParamID(14395 + i)).toString();
        return stored;
    };
    const struct
    {
        QStringList before;
        QStringList after;
    } cases[] = {
        {{"A", "B", "C", "D", "E"}, {"B", "A", "C", "D", "E"}},
        {{"A", "C", "D", "E", "F"}, {"B", "A", "C", "D", "E"}},
        {{}, {"B", "", "", "", ""}},
        {{"B"}, {"B", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        store(c.before);
        tools.RememberNetwork(QStringLiteral("B"), QStringLiteral("new key"), 3);
        EXPECT_EQ(names(), c.after) << c.before.join(',').toStdString();
        EXPECT_EQ(tools.GetLastNetworkName(), QStringLiteral("B"));
        EXPECT_EQ(tools.GetSavedNetworkKey(QStringLiteral("B")), QStringLiteral("new key"));
        EXPECT_EQ(tools.GetSavedNetworkEncryption(QStringLiteral("B")), 3);
    }
    // A entry keeps its key and type as it moves down; a free one is empty and open.
    store({"A", "C", "D", "E", "F"});
    tools.RememberNetwork(QStringLiteral("B"), QStringLiteral("new key"), 3);
    EXPECT_EQ(tools.GetSavedNetworkKey(QStringLiteral("C")), QStringLiteral("key C"));
    EXPECT_EQ(tools.GetSavedNetworkEncryption(QStringLiteral("C")), 1);
    EXPECT_EQ(tools.GetSavedNetworkKey(QStringLiteral("F")), QString());
    EXPECT_EQ(tools.GetSavedNetworkEncryption(QStringLiteral("F")), 0);
    store({});
    tools.RememberNetwork(QStringLiteral("B"), QStringLiteral("new key"), 3);
    EXPECT_EQ(system.config.GetParam(EParamID(14401)).toString(), QString());
    EXPECT_EQ(system.config.GetParam(EParamID(14406)).toInt(), 0);

    TWirelessNetworkTools absent(nullptr, AbsentInterface);
    EXPECT_EQ(absent.GetLastNetworkName(), QString());
}

TEST(TWirelessNetworkToolsTest, DriverTypeFromTheDriverFolder)
{
    const struct
    {
        QStringList entries;
        int type;
    } cases[] = {
        {{}, 0},
        {{"usb:rtl8192cu"}, 2},
        {{"usb:ath9k_htc"}, 1},
        {{"usb:mt7601u"}, 0},
        {{"usb:mt7601u", "pci:rtl8188ee"}, 2},
    };
    for (const auto &c : cases) {
        TWirelessTestSystem system;
        TWirelessNetworkTools tools(nullptr, AbsentInterface);
        for (const QString &entry : c.entries)
            TestSupport::WriteFile(system.Path("/sys/class/net/wlan0/device/driver/module/drivers/" + entry), "");
        EXPECT_EQ(tools.GetDriverType(), c.type) << c.entries.join(',').toStdString();
    }
    TWirelessTestSystem system;
    for (const char *entry : {"usb:rtl8192cu", "usb:ath9k_htc"})
        TestSupport::WriteFile(system.Path("/sys/class/net/wlan0/device/driver/module/drivers/") + entry, "");
    const int type = TWirelessNetworkTools(nullptr, AbsentInterface).GetDriverType();
    EXPECT_TRUE(type == 1 || type == 2);
}

TEST(TWirelessNetworkToolsTest, SignalLineScaledByDriver)
{
    const QByteArray file = "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
                            " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
                            " wlan0: 0000   54.  -56.  -256        0      0      0      0      0        0\n";
    const struct
    {
        QByteArray content;
        int driver;
        bool read;
        float quality, level, noise;
    } cases[] = {
        {file, 1, true, 54.0f * 100 / 70, 34.0f * 100 / 60, -256},
        {file, 2, true, 54, 0, -256},
        {" wlan0: 0000   54.  -20.  -256\n", 1, true, 77.142857f, 100, -256},
        {" wlan0: 0000   84.  -95.  -256\n", 1, true, 100, 0, -256},
        {" wlan0: 0000   -4.  120.  -256\n", 0, true, 0, 100, -256},
        {" eth0: 0000   54.  -56.  -256\n", 1, false, -1, -1, -1},
        {" wlan0: 0000   54.  -56.\n", 1, false, -1, -1, -1},
        {" wlan0: 0000   nan  -56.  -256\n", 1, false, -1, -1, -1},
        {"", 1, false, -1, -1, -1},
    };
    for (const auto &c : cases) {
        float quality = -1, level = -1, noise = -1;
        EXPECT_EQ(TWirelessNetworkSignal::ParseSignal(c.content, QStringLiteral("wlan0"), c.driver, &quality, &level,
                                                      &noise),
                  c.read)
            << c.content.constData();
        EXPECT_NEAR(quality, c.quality, 0.01) << c.content.constData();
        EXPECT_NEAR(level, c.level, 0.01) << c.content.constData();
        EXPECT_EQ(noise, c.noise) << c.content.constData();
    }
}

TEST(TWirelessNetworkToolsTest, SignalReadFromTheKernelFile)
{
    TWirelessTestSystem system;
    TWirelessNetworkTools tools(nullptr, QStringLiteral("wlan0"));
    TWirelessNetworkSignal signal(&tools);
    float quality = -1, level = -1, noise = -1;
    EXPECT_FALSE(signal.ReadSignal(&quality, &level, &noise));
    EXPECT_EQ(quality, -1);
    TestSupport::WriteFile(system.Path("/proc/net/wireless"), " wlan0: 0000   54.  -56.  -256  0 0 0\n");
    TestSupport::WriteFile(system.Path("/sys/class/net/wlan0/device/driver/module/drivers/usb:ath9k_htc"), "");
    ASSERT_TRUE(signal.ReadSignal(&quality, &level, &noise));
    EXPECT_NEAR(quality, 77.14, 0.01);
    EXPECT_NEAR(level, 56.67, 0.01);
    EXPECT_EQ(noise, -256);
}

TEST(TWirelessNetworkToolsTest, RunningDaemonFoundByItsJoinedCommandLine)
{
    TWirelessTestSystem system;
    TWirelessNetworkTools tools(nullptr, PresentInterface);
    system.AddRunningDaemon("/tmp/hostapd.pid", {"hostapd", "-B", "/tmp/hostapd.conf"}, 4242);
    EXPECT_EQ(tools.FindProcessId("/tmp/hostapd.pid", "hostapd-B"), QStringLiteral("4242"));
    EXPECT_EQ(tools.FindProcessId("/tmp/hostapd.pid", "hostapd -B"), QString());
    EXPECT_EQ(tools.FindProcessId("/tmp/hostapd.pid", "dnsmasq-C"), QString());
    EXPECT_EQ(tools.FindProcessId("/tmp/dnsmasq.pid", "dnsmasq-C"), QString());
    // The process is gone.
    QFile::remove(system.Path("/proc/4242/cmdline"));
    EXPECT_EQ(tools.FindProcessId("/tmp/hostapd.pid", "hostapd-B"), QString());
    // A pid file in the shared folder names a process, not a path.
    TestSupport::WriteFile(system.Path("/tmp/secret/cmdline"), "hostapd-B");
    TestSupport::WriteFile(system.Path("/tmp/hostapd.pid"), "../tmp/secret\n");
    EXPECT_EQ(tools.FindProcessId("/tmp/hostapd.pid", "hostapd-B"), QString());
}

TEST(TWirelessNetworkToolsTest, BringingTheInterfaceUpNeedsTheAdaptor)
{
    TWirelessTestSystem system;
    EXPECT_EQ(TWirelessNetworkTools(nullptr, AbsentInterface).BringInterfaceUp(), 1);
    EXPECT_TRUE(system.Calls().isEmpty());
    EXPECT_EQ(TWirelessNetworkTools(nullptr, PresentInterface).BringInterfaceUp(), 0);
    EXPECT_EQ(system.Calls(), (QList<QStringList> {{"ifconfig", "lo", "up"}}));
}

// The WEP default comes from the identity and a salt this console drew for itself; the
// WPA pass phrase is drawn whole. Both are stable from one start to the next, different
// on another console, and kept with the secrets.
TEST(TWirelessNetworkToolsTest, DefaultCredentialsAreStablePerConsole)
{
    TWirelessTestSystem system;
    TBrandSpecifics brand(0, TBrandSpecifics::BrandGeneric, 0);
    TWirelessNetworkTools tools(&brand, PresentInterface);
    const QString key = tools.GetDefaultWEPKey();
    const QString passphrase = tools.GetDefaultWPAPassphrase();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{10}$").match(key).hasMatch()) << key.toStdString();
    EXPECT_TRUE(QRegularExpression("^[0-9A-Za-z]{20}$").match(passphrase).hasMatch()) << passphrase.toStdString();
    EXPECT_TRUE(TWirelessNetworkTools::IsValidWPAPassphrase(passphrase));
    EXPECT_EQ(TWirelessNetworkTools(&brand, PresentInterface).GetDefaultWEPKey(), key);
    EXPECT_EQ(TWirelessNetworkTools(&brand, PresentInterface).GetDefaultWPAPassphrase(), passphrase);
    EXPECT_TRUE(tools.GetDeviceId().startsWith(brand.GetSerialNumberHeader()));

    const QString wepSalt = system.config.GetParam(EParamID(14443)).toString();
    EXPECT_EQ(wepSalt.size(), 9);
    EXPECT_EQ(system.config.GetParam(EParamID(14444)).toString(), passphrase);

    TWirelessTestSystem otherConsole;
    EXPECT_NE(tools.GetDefaultWEPKey(), key);
    EXPECT_NE(tools.GetDefaultWPAPassphrase(), passphrase);
}

// A pass phrase cut from a digest of the identity had 32 bits; one drawn whole has no
// part that another console, or its label, gives away.
TEST(TWirelessNetworkToolsTest, TheDefaultPassPhraseIsNoDigestOfTheIdentity)
{
    TWirelessTestSystem system;
    TBrandSpecifics brand(0, TBrandSpecifics::BrandGeneric, 0);
    TWirelessNetworkTools tools(&brand, PresentInterface);
    // A console that ran an earlier version keeps a 9-character salt in the setting.
    system.config.SetParam(EParamID(14444), QStringLiteral("abcdefghi"), false);
    const QString passphrase = tools.GetDefaultWPAPassphrase();
    EXPECT_EQ(passphrase.size(), 20);
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(tools.GetDeviceId().toLatin1() + "abcdefghi", QCryptographicHash::Md5).toHex());
    EXPECT_FALSE(digest.contains(passphrase.left(8)));
    EXPECT_EQ(system.config.GetParam(EParamID(14444)).toString(), passphrase);
}

} // namespace wireless_network_tools_test
