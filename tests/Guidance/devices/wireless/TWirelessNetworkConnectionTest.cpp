/*
 * Drives a TWirelessNetworkConnection through starting, connecting and disconnecting, and checks
 * the files it writes, the programs it runs and the signals it emits. The fixture joins one test
 * system, one feature set, one tools object and one connection; a test prepares the system, acts
 * on the connection, then compares recorded calls, files and signal spies. Connect is refused
 * until Start has run, and outcomes arrive later as signals, so the tests wait on a spy or on the
 * call list. Loops over several cases end each pass with Stop, so that the next Start begins from
 * an idle connection.
 */
#include "TAppFeatures.h"
#include "TWirelessNetworkConnection.h"
#include "TWirelessNetworkTools.h"
#include "WirelessTestSystem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace wireless_network_connection_test {

namespace {

// "lo" is there with an address on every machine; the other name is on none.
const QString PresentInterface = QStringLiteral("lo");
const QString AbsentInterface = QStringLiteral("wlan-none7");

// The interface name is a constructor parameter so that a derived fixture can reuse the whole
// set-up on another interface. Its default is needed because TEST_F builds the fixture without
// arguments.
class TWirelessNetworkConnectionTest : public ::testing::Test
{
protected:
    explicit TWirelessNetworkConnectionTest(const QString &interfaceName = PresentInterface)
        : tools(nullptr, interfaceName)
        , connection(&tools, &features)
    {
        // QSignalSpy finds argument types by name at run time and stores them as QVariant, so the
        // enum has to be registered before a spy is made.
        qRegisterMetaType<EWirelessNetworkError>("EWirelessNetworkError");
    }

    // Puts a network into the configuration as the one used last, without connecting. Call it
    // before Start, which decides from these values whether there is something to join.
    void Remember(const QString &ssid, int encryption, const QString &key)
    {
        system.config.SetParam(EParamID(14395), ssid, false);
        system.config.SetParam(EParamID(14400), key, false);
        system.config.SetParam(EParamID(14405), encryption, false);
    }

    // Expected command arguments go through this mapping too, because the recorded calls carry the
    // mapped paths.
    QString Sys(const QString &path) const { return system.Path(path); }

    // The outcome of the attempt under way; -1 when none came in time.
    int Outcome(QSignalSpy &completions, int timeoutMs = 60000)
    {
        if (!TestSupport::WaitUntil([&completions] { return !completions.isEmpty(); }, timeoutMs))
            return -1;
        // Taking the entry out lets a later completions.isEmpty() prove that no second completion
        // came.
        return completions.takeFirst().at(0).toInt();
    }

    // Calls are compared as whole lists, so the order of the arguments counts as much as their
    // values. The -f log is kept apart from the -P pid file: the pid file goes at disconnect, the
    // log stays.
    QStringList SupplicantCall(const QString &file) const
    {
        return {"wpa_supplicant", "-Dwext", "-i", tools.GetInterfaceName(), "-c", Sys(file), "-f",
                Sys("/tmp/wpa_supplicant.log"), "-B", "-P", Sys("/tmp/wpa_supplicant.pid")};
    }
    // With -t 25 and -T 1 udhcpc sends up to 25 requests one second apart, and -b moves it to the
    // background when no lease has come by then.
    QStringList DhcpCall() const
    {
        return {"udhcpc", "-i", tools.GetInterfaceName(), "-t", "25", "-T", "1", "-b", "-S", "-p",
                Sys("/tmp/udhcpc.pid")};
    }

    // Declaration order matters: members are destroyed in reverse, so connection, which is given
    // pointers to tools and features, goes before both of them, and system outlives them all.
    TWirelessTestSystem system;
    TAppFeatures features;
    TWirelessNetworkTools tools;
    TWirelessNetworkConnection connection;
};

// An interface that does not exist never gets an address, so an attempt here passes the supplicant
// stage and then runs out of address polls.
class TWirelessConnectionWithoutAdaptorTest : public TWirelessNetworkConnectionTest
{
protected:
    TWirelessConnectionWithoutAdaptorTest()
        : TWirelessNetworkConnectionTest(AbsentInterface)
    {
    }
};

// Compares for equality, so one extra bit for group or others fails, as does a missing file. Qt
// reports the owner's rights a second time as the current user's, hence four flags for mode 0600.
bool OwnerOnly(const QString &path)
{
    return QFileInfo(path).permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

} // namespace

TEST_F(TWirelessNetworkConnectionTest, JoinsAnOpenNetworkAndLeavesItAgain)
{
    // Without this event the attempt would stay waiting for the supplicant and never reach udhcpc.
    system.SetConnectionEvent(true);
    connection.Start();
    QSignalSpy completions(&connection, &TWirelessNetworkConnection::WirelessConnectionComplete);
    QSignalSpy disconnects(&connection, &TWirelessNetworkConnection::WirelessDisconnectComplete);
    ASSERT_TRUE(connection.Connect("Field Net", 0, QString()));
    EXPECT_TRUE(connection.IsConnecting());
    EXPECT_EQ(Outcome(completions), 0);
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_FALSE(connection.IsConnecting());
    EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/open.conf")),
              "network={\n        ssid=\"Field Net\"\n        key_mgmt=NONE\n}\n");
    EXPECT_TRUE(OwnerOnly(Sys("/tmp/open.conf")));
    // The order is part of the check: the interface is brought up, the supplicant started, and
    // udhcpc comes last, once the connection event has been seen.
    EXPECT_EQ(system.Calls(),
              (QList<QStringList> {{"ifconfig", "lo", "up"}, SupplicantCall("/tmp/open.conf"), DhcpCall()}));
    EXPECT_EQ(tools.GetLastNetworkName(), QStringLiteral("Field Net"));

    // The process numbers must be read now, because the disconnect removes both pid files.
    // Trimming drops a line end that would not match the argument of kill.
    const QString supplicant = TestSupport::ReadFile(Sys("/tmp/wpa_supplicant.pid")).trimmed();
    const QString dhcp = TestSupport::ReadFile(Sys("/tmp/udhcpc.pid")).trimmed();
    system.ClearCalls();
    connection.Disconnect();
    EXPECT_TRUE(connection.IsDisconnecting());
    ASSERT_TRUE(TestSupport::WaitUntil([&disconnects] { return !disconnects.isEmpty(); }));
    // Teardown runs against the order of the start: udhcpc first, then the supplicant, and the
    // address is cleared last.
    EXPECT_EQ(system.Calls(), (QList<QStringList> {{"kill", dhcp}, {"kill", supplicant}, {"ifconfig", "lo", "0.0.0.0"}}));
    for (const char *file : {"/tmp/open.conf", "/tmp/udhcpc.pid", "/tmp/wpa_supplicant.pid"})
        EXPECT_FALSE(QFile::exists(Sys(file))) << file;
    EXPECT_TRUE(QFile::exists(Sys("/tmp/wpa_supplicant.log")));
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_FALSE(connection.IsDisconnecting());
    // The one completion was taken by Outcome, so this shows that a disconnect reports only
    // through its own signal.
    EXPECT_TRUE(completions.isEmpty());
}

TEST_F(TWirelessNetworkConnectionTest, WEPKeyForms)
{
    // Keys of 5 or 13 characters are written as the hex of their bytes: 'a' is 0x61, so "abcde"
    // becomes 6162636465. Keys of 10 or 26 hex digits are kept as digits in lower case. "Seven77"
    // has 7 characters, fits neither form and is only put in lower case.
    const struct
    {
        const char *key;
        const char *written;
    } cases[] = {
        {"abcde", "6162636465"},
        {"Field-Key-13c", "4669656c642d4b65792d313363"},
        {"ABCDEF0123", "abcdef0123"},
        {"0123456789ABCDEF0123456789", "0123456789abcdef0123456789"},
        {"Seven77", "seven77"},
    };
    for (const auto &c : cases) {
        connection.Start();
        ASSERT_TRUE(connection.Connect("Yard", 1, c.key));
        // Read without waiting, so the file has to be complete when Connect returns.
        EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/wep.conf")),
                  QByteArray("network={\n        ssid=\"Yard\"\n        key_mgmt=NONE\n        wep_key0=") + c.written
                      + "\n}\n")
            << c.key;
        EXPECT_TRUE(OwnerOnly(Sys("/tmp/wep.conf")));
        connection.Stop();
    }
}

// The pass phrase reaches wpa_passphrase on its standard input, never as an argument
// that every local user could read; WPA2 takes wpa_passphrase's block with the protocol.
TEST_F(TWirelessNetworkConnectionTest, WPAFilesComeFromThePassPhraseProgram)
{
    // The closing brace is left off because the protocol line for type 3 has to land inside the
    // block, before the brace.
    const QByteArray block = "network={\n\tssid=\"Yard\"\n\t#psk=\"green tractor 7\"\n"
                             "\tpsk=5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8\n";
    for (const int encryption : {2, 3, 4}) {
        connection.Start();
        system.ClearCalls();
        ASSERT_TRUE(connection.Connect("Yard", encryption, "green tractor 7"));
        // value(0) gives an empty list when nothing was called, so the comparison fails instead of
        // reading past the end.
        EXPECT_EQ(system.Calls().value(0), (QStringList {"wpa_passphrase", "Yard"})) << encryption;
        EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/wpa.conf")), block + "}\n") << encryption;
        EXPECT_TRUE(OwnerOnly(Sys("/tmp/wpa.conf")));
        // Type 3 writes wpa.conf like types 2 and 4, then derives wpa2.conf from it and hands that
        // one to the supplicant.
        if (encryption == 3) {
            EXPECT_EQ(TestSupport::ReadFile(Sys("/tmp/wpa2.conf")), block + "        proto=RSN\n}\n");
            EXPECT_TRUE(OwnerOnly(Sys("/tmp/wpa2.conf")));
        }
        // The supplicant is the third program and starts after Connect has returned, so index 2 is
        // valid only after this wait.
        EXPECT_TRUE(TestSupport::WaitUntil([this] { return system.Programs().size() >= 3; }));
        EXPECT_EQ(system.Calls().value(2), SupplicantCall(encryption == 3 ? "/tmp/wpa2.conf" : "/tmp/wpa.conf"));
        connection.Stop();
    }
}

// A file left under the fixed name by another user, as a link to a file of ours, is
// replaced, not written through.
TEST_F(TWirelessNetworkConnectionTest, ALinkUnderTheFileNameIsNotFollowed)
{
    ASSERT_TRUE(TestSupport::WriteFile(Sys("/victim"), "mine\n"));
    ASSERT_TRUE(QFile::link(Sys("/victim"), Sys("/tmp/wep.conf")));
    connection.Start();
    ASSERT_TRUE(connection.Connect("Yard", 1, "abcde"));
    EXPECT_EQ(TestSupport::ReadFile(Sys("/victim")), "mine\n");
    // Reading the file would follow a link and show the right content, so the name itself is
    // checked as well.
    EXPECT_FALSE(QFileInfo(Sys("/tmp/wep.conf")).isSymLink());
    EXPECT_TRUE(TestSupport::ReadFile(Sys("/tmp/wep.conf")).contains("wep_key0=6162636465"));
}

// A name heard on the air with a line break, a key restored from a backup with one, or a
// type that names no file: nothing is written or started, and the attempt ends with 8.
TEST_F(TWirelessNetworkConnectionTest, AValueThatWouldAddLinesEndsTheAttempt)
{
    // The first name closes its quote and block and opens a second network; the second key adds a
    // line of its own. The next two carry a DEL character and a carriage return, and type 7 lies
    // outside the types 0 to 4 used elsewhere.
    const struct
    {
        const char *ssid;
        int encryption;
        const char *key;
    } cases[] = {
        {"Yard\"\n}\nnetwork={\n ssid=\"Evil", 0, ""},
        {"Yard", 1, "abcde\nwep_key1=00"},
        {"Yard\x7f", 2, "green tractor 7"},
        {"Yard", 3, "green\rtractor"},
        {"Yard", 7, "green tractor 7"},
    };
    for (const auto &c : cases) {
        connection.Start();
        system.ClearCalls();
        QSignalSpy completions(&connection, &TWirelessNetworkConnection::WirelessConnectionComplete);
        // Connect still returns true: a bad value is reported through the completion signal,
        // unlike a refused call, which returns false and emits nothing.
        EXPECT_TRUE(connection.Connect(QString::fromLatin1(c.ssid), c.encryption, QString::fromLatin1(c.key)));
        EXPECT_EQ(Outcome(completions), 8) << c.ssid;
        for (const char *file : {"/tmp/open.conf", "/tmp/wep.conf", "/tmp/wpa.conf", "/tmp/wpa2.conf"})
            EXPECT_FALSE(QFile::exists(Sys(file))) << file;
        EXPECT_FALSE(system.Programs().contains("wpa_passphrase"));
        EXPECT_FALSE(system.Programs().contains("wpa_supplicant"));
        EXPECT_FALSE(connection.IsConnecting());
        connection.Stop();
    }
}

TEST_F(TWirelessNetworkConnectionTest, RefusedConnectsEmitNothing)
{
    QSignalSpy completions(&connection, &TWirelessNetworkConnection::WirelessConnectionComplete);
    QSignalSpy disconnects(&connection, &TWirelessNetworkConnection::WirelessDisconnectComplete);
    EXPECT_FALSE(connection.Connect("Yard", 0, QString()));

    connection.Start();
    ASSERT_TRUE(connection.Connect("Yard", 0, QString()));
    // One attempt at a time: the second call is refused and leaves the first one under way.
    EXPECT_FALSE(connection.Connect("Other", 0, QString()));
    connection.Stop();

    // A disconnect waits for the kill of a running udhcpc.
    connection.Start();
    // Gives the disconnect something to wait for, so that it is still in progress when the next
    // Connect is tried.
    system.AddRunningDaemon("/tmp/udhcpc.pid", {"udhcpc", "-i", "lo"}, 4711);
    connection.Disconnect();
    ASSERT_TRUE(connection.IsDisconnecting());
    EXPECT_FALSE(connection.Connect("Other", 0, QString()));
    ASSERT_TRUE(TestSupport::WaitUntil([&disconnects] { return !disconnects.isEmpty(); }));
    EXPECT_TRUE(completions.isEmpty());
    EXPECT_FALSE(system.IsRunning(4711));
    // The refused calls for "Other" must not replace the remembered name.
    EXPECT_EQ(tools.GetLastNetworkName(), QStringLiteral("Yard"));
}

TEST_F(TWirelessNetworkConnectionTest, StartOnlyMarksStartedWhenThereIsNothingToJoin)
{
    // Joining at start needs feature 59 on, feature 58 off and a remembered name. Each case breaks
    // one of these: 58 is on, 59 is off, the name is empty.
    const struct
    {
        std::set<int> features;
        const char *remembered;
    } cases[] = {
        {{59, 58}, "Yard"},
        {{}, "Yard"},
        {{59}, ""},
    };
    for (const auto &c : cases) {
        // Both features are set in each pass, since the feature set keeps its state from the case
        // before.
        for (const int feature : {58, 59})
            features.SetEnabled(EFeature(feature), c.features.count(feature) != 0);
        Remember(c.remembered, 0, QString());
        system.ClearCalls();
        connection.Start();
        EXPECT_TRUE(system.Calls().isEmpty());
        EXPECT_FALSE(connection.IsConnecting());
        EXPECT_FALSE(connection.IsDisconnecting());
        // An accepted Connect is the proof that Start marked the connection as started.
        EXPECT_TRUE(connection.Connect("Other", 0, QString())) << c.remembered;
        connection.Stop();
    }
}

// The connection of an earlier run of the console software is taken over as it is.
TEST_F(TWirelessNetworkConnectionTest, ARunningConnectionIsAdoptedAtStart)
{
    features.SetEnabled(EFeature(59), true);
    Remember("Yard", 3, "green tractor 7");
    system.AddRunningDaemon("/tmp/wpa_supplicant.pid", {"wpa_supplicant", "-Dwext", "-i", "lo"}, 5001);
    system.AddRunningDaemon("/tmp/udhcpc.pid", {"udhcpc", "-i", "lo", "-t", "25"}, 5002);
    QSignalSpy completions(&connection, &TWirelessNetworkConnection::WirelessConnectionComplete);
    connection.Start();
    // Checked without waiting: with both daemons running, Start itself settles the state and runs
    // no program.
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_TRUE(system.Calls().isEmpty());
    EXPECT_TRUE(completions.isEmpty());
    EXPECT_TRUE(system.IsRunning(5001));
}

// After power-up nothing runs, or only one daemon: what runs is killed, then the network
// used last is joined, reported as a connection and not as a disconnect.
TEST_F(TWirelessNetworkConnectionTest, PowerUpJoinsTheNetworkUsedLast)
{
    features.SetEnabled(EFeature(59), true);
    Remember("Yard", 1, "abcde");
    system.SetConnectionEvent(true);
    // Only the supplicant runs, without udhcpc, so this is not a connection to adopt.
    system.AddRunningDaemon("/tmp/wpa_supplicant.pid", {"wpa_supplicant", "-Dwext", "-i", "lo"}, 5001);
    QSignalSpy completions(&connection, &TWirelessNetworkConnection::WirelessConnectionComplete);
    QSignalSpy disconnects(&connection, &TWirelessNetworkConnection::WirelessDisconnectComplete);
    connection.Start();
    EXPECT_EQ(Outcome(completions), 0);
    EXPECT_TRUE(disconnects.isEmpty());
    EXPECT_FALSE(system.IsRunning(5001));
    // The kill and the first ifconfig clear away the leftover; the second ifconfig brings the
    // interface up for the new attempt.
    EXPECT_EQ(system.Programs(),
              (QStringList {"kill", "ifconfig", "ifconfig", "wpa_supplicant", "udhcpc"}));
    EXPECT_EQ(system.Calls().value(1), (QStringList {"ifconfig", "lo", "0.0.0.0"}));
    EXPECT_TRUE(TestSupport::ReadFile(Sys("/tmp/wep.conf")).contains("wep_key0=6162636465"));
    EXPECT_TRUE(connection.IsConnected());
    // Started by the reconnect: the next connect is accepted.
    connection.Disconnect();
    ASSERT_TRUE(TestSupport::WaitUntil([&disconnects] { return !disconnects.isEmpty(); }));
    EXPECT_TRUE(connection.Connect("Other", 0, QString()));
}

// wpa_supplicant never logs the connection: after 100 polls, some 25 s, the attempt ends
// with 9, its daemons are killed and its files removed; the network stays remembered.
TEST_F(TWirelessNetworkConnectionTest, NoConnectionEventEndsWithNineAfterAHundredPolls)
{
    connection.Start();
    QSignalSpy completions(&connection, &TWirelessNetworkConnection::WirelessConnectionComplete);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(connection.Connect("Yard", 0, QString()));
    EXPECT_EQ(Outcome(completions, 240000), 9);
    // 100 polls of 250 ms make 25000 ms, less 1000 ms of tolerance. There is only a lower bound,
    // so a slow machine does not fail the test.
    EXPECT_GE(clock.elapsed(), 100 * 250 - 1000);
    EXPECT_FALSE(connection.IsConnecting());
    EXPECT_FALSE(system.Programs().contains("udhcpc"));
    // The completion comes before the cleanup has finished, so kills and removed files can be
    // checked only after this wait.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !connection.IsDisconnecting(); }));
    EXPECT_TRUE(system.Programs().contains("kill"));
    for (const char *file : {"/tmp/open.conf", "/tmp/wpa_supplicant.pid"})
        EXPECT_FALSE(QFile::exists(Sys(file))) << file;
    EXPECT_EQ(tools.GetLastNetworkName(), QStringLiteral("Yard"));
}

// Without an address after 30 polls, some 7.5 s, the attempt ends with 9; a disconnect
// while the interface has no address leaves ifconfig out.
TEST_F(TWirelessConnectionWithoutAdaptorTest, NoAddressEndsWithNineAfterThirtyPolls)
{
    system.SetConnectionEvent(true);
    connection.Start();
    QSignalSpy completions(&connection, &TWirelessNetworkConnection::WirelessConnectionComplete);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(connection.Connect("Yard", 0, QString()));
    // Seeing udhcpc shows that the attempt got past the supplicant, so the 9 below comes from the
    // missing address.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return system.Programs().contains("udhcpc"); }));
    EXPECT_EQ(Outcome(completions, 120000), 9);
    EXPECT_GE(clock.elapsed(), 30 * 250 - 1000);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !connection.IsDisconnecting(); }));
    const QStringList programs = system.Programs();
    // The two kills are for udhcpc and the supplicant; the ifconfig call that ends a normal
    // disconnect must not follow them.
    EXPECT_EQ(programs.mid(programs.indexOf("udhcpc") + 1), (QStringList {"kill", "kill"}));
    for (const char *file : {"/tmp/open.conf", "/tmp/udhcpc.pid", "/tmp/wpa_supplicant.pid"})
        EXPECT_FALSE(QFile::exists(Sys(file))) << file;
}

} // namespace wireless_network_connection_test
