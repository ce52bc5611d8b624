/*
 * Checks how TWatchdogCoordinator opens the watchdog device, logs the last reset cause, feeds the
 * device from its own thread and closes it on Stop. A recording device replaces the system calls,
 * and a temporary file replaces the device path. OpenDevice runs on the test's thread before the
 * coordinator thread is started. The descriptor and the liveness flags are static, so they outlive
 * a coordinator and the fixture resets them between tests.
 */
#include "TConfigManager.h"
#include "TUserLogAccessor.h"
#include "TWatchdogCoordinator.h"
#include "TestSupport.h"
#include "WatchdogDevice.h"

#include <QElapsedTimer>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr EParamID WatchdogEnabledParam = EParamID(12691);
constexpr int FakeFd = 42;

// Plays the watchdog device: counts feeds and closes, answers a chosen boot status.
class TRecordingWatchdog : public TWatchdogDevice
{
public:
    int Open(const QString &path) override
    {
        // The path is recorded before the outcome is chosen, so a failed open also shows that it
        // was tried.
        openedPath = path;
        return openFails ? -1 : FakeFd;
    }
    int KeepAlive(int fd) override
    {
        EXPECT_EQ(fd, FakeFd);
        ++feeds;
        return 0;
    }
    int GetBootStatus(int, int *status) override
    {
        *status = bootStatus;
        return 0;
    }
    int Close(int fd) override
    {
        EXPECT_EQ(fd, FakeFd);
        ++closes;
        return 0;
    }

    QString openedPath;
    bool openFails = false;
    int bootStatus = 0;
    // The coordinator's thread feeds and closes while the test polls these counts, hence the
    // atomics.
    std::atomic<int> feeds {0};
    std::atomic<int> closes {0};
};

class TWatchdogCoordinatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        SetWatchdogDevice(&m_Device);
        // Never the real device, whatever a test does: a regular file stands for it.
        ASSERT_TRUE(m_Path.open());
        SetWatchdogDevicePath(m_Path.fileName());
        TWatchdogCoordinator::flags = 0;
    }
    void TearDown() override
    {
        // The thread has to be finished before the device, log and configuration are taken away,
        // since it may still use them. For a thread that was never started, wait returns at once.
        m_Watchdog.Stop();
        m_Watchdog.wait();
        SetWatchdogDevice(nullptr);
        SetWatchdogDevicePath(QString());
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        TWatchdogCoordinator::fd = -1;
        TWatchdogCoordinator::flags = 0;
    }

    void Open(bool enabled)
    {
        m_Config.SetParam(WatchdogEnabledParam, enabled, false);
        m_Watchdog.OpenDevice();
    }

    QStringList Log(const char *source) const { return TestSupport::LogMessages(m_Log, QString::fromLatin1(source)); }

    QTemporaryFile m_Path;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TRecordingWatchdog m_Device;
    TWatchdogCoordinator m_Watchdog;
};

} // namespace

TEST_F(TWatchdogCoordinatorTest, LogsTheLastResetCauseFromTheBootStatus)
{
    const struct
    {
        // Only a single known cause bit names a cause: 3 has two of them set and stays
        // undetermined. Bit 0x40 is left out of the decision, so 0x41 reads as 1, a software
        // reset, while 0x80 alone matches nothing.
        int status;
        const char *cause;
    } cases[] = {
        {1, "Software Reset"},       {2, "Watchdog Time-out"}, {4, "Clock Monitor"},         {8, "External Reset"},
        {16, "Power-On Reset"},      {32, "JTAG Reset"},       {0, "Undetermined source"},   {3, "Undetermined source"},
        {0x41, "Software Reset"},    {0x80, "Undetermined source"},
    };
    for (const auto &c : cases) {
        // The log keeps the entries of the earlier cases, so each case checks for exactly one more
        // than before.
        const int logged = Log("Last System Reset was from").size();
        m_Device.bootStatus = c.status;
        Open(true);
        EXPECT_EQ(m_Device.openedPath, m_Path.fileName());
        EXPECT_EQ(Log("Watchdog is").last(), QStringLiteral("Enabled"));
        const QStringList causes = Log("Last System Reset was from");
        ASSERT_EQ(causes.size(), logged + 1);
        EXPECT_EQ(causes.last(), QString::fromLatin1(c.cause)) << c.status;
        EXPECT_TRUE(Log("Watchdog has failed to run").isEmpty());
        EXPECT_EQ(TWatchdogCoordinator::fd, FakeFd);
    }
}

TEST_F(TWatchdogCoordinatorTest, AWatchdogThatDoesNotRunSaysSoAndNeverTouchesTheDevice)
{
    const struct
    {
        bool enabled;
        bool openFails;
        const char *state;
    } cases[] = {{false, false, "Disabled"}, {true, true, "Enabled"}};
    // Both a disabled watchdog and a failed open add one failure entry, so the expected total
    // grows by one per case.
    int failures = 0;
    for (const auto &c : cases) {
        m_Device.openFails = c.openFails;
        Open(c.enabled);
        EXPECT_EQ(Log("Watchdog is").last(), QString::fromLatin1(c.state));
        EXPECT_EQ(Log("Watchdog has failed to run").size(), ++failures);
        EXPECT_TRUE(Log("Last System Reset was from").isEmpty());
        EXPECT_EQ(TWatchdogCoordinator::fd, -1);
    }
    EXPECT_EQ(m_Device.openedPath, m_Path.fileName()) << "only the enabled watchdog opens";

    // The thread is started although no device is open. It has to end on Stop without feeding,
    // closing or logging a close.
    m_Watchdog.start();
    QThread::msleep(100);
    m_Watchdog.Stop();
    ASSERT_TRUE(m_Watchdog.wait(30000));
    EXPECT_EQ(m_Device.feeds, 0);
    EXPECT_EQ(m_Device.closes, 0);
    EXPECT_TRUE(Log("Closing Watchdog. The system MUST be powered off in 60sec!").isEmpty());
}

TEST_F(TWatchdogCoordinatorTest, FeedsOnlyAfterTheConsoleReportsItIsAlive)
{
    Open(true);
    m_Watchdog.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Device.feeds == 1; }));
    // Linux keeps at most 15 characters of a thread name, so the name to look for is
    // WatchdogCoordin.
    EXPECT_TRUE(TestSupport::RunningThreadNames().contains(QStringLiteral("WatchdogCoordinator").left(15)));
    // The first feed needs no report because the flags start at 0. Feeding sets flag 1, and the
    // next feed waits until ClearFlags(1) has removed it.
    EXPECT_EQ(TWatchdogCoordinator::GetFlags(), 1);

    // Without a liveness report the device starves.
    QThread::msleep(1300);
    EXPECT_EQ(m_Device.feeds, 1);

    TWatchdogCoordinator::ClearFlags(1);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Device.feeds == 2; }));
    EXPECT_EQ(TWatchdogCoordinator::GetFlags(), 1);

    // The wait below would allow 30 s, so the time is measured separately to hold Stop to less
    // than 1.1 s.
    QElapsedTimer clock;
    clock.start();
    m_Watchdog.Stop();
    ASSERT_TRUE(m_Watchdog.wait(30000));
    EXPECT_LT(clock.elapsed(), 1100);
    EXPECT_EQ(m_Device.closes, 1);
    EXPECT_EQ(TWatchdogCoordinator::fd, -1);
    EXPECT_EQ(Log("Closing Watchdog. The system MUST be powered off in 60sec!"), QStringList {QString()});
}

// The system's own calls on a regular file: the open succeeds and every request fails.
TEST_F(TWatchdogCoordinatorTest, FailedRequestsOnTheRealCallsAreSurvived)
{
    // Without a replacement device the real calls are used. The fake is set to status 2, which
    // would log "Watchdog Time-out", so the undetermined cause below shows that it was not asked.
    SetWatchdogDevice(nullptr);
    m_Device.bootStatus = 2;
    Open(true);
    ASSERT_GE(TWatchdogCoordinator::fd, 0);
    EXPECT_EQ(Log("Last System Reset was from"), QStringList {"Undetermined source"});

    m_Watchdog.start();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return TWatchdogCoordinator::GetFlags() == 1; }, 2000))
        << "a failed feed counts all the same";
    // The descriptor is a real one here, and it has to be given up and the close logged even
    // though the feed failed.
    m_Watchdog.Stop();
    ASSERT_TRUE(m_Watchdog.wait(30000));
    EXPECT_EQ(TWatchdogCoordinator::fd, -1);
    EXPECT_EQ(Log("Closing Watchdog. The system MUST be powered off in 60sec!").size(), 1);
}

// On a build machine the console's devices lie under its own system root: the default
// watchdog is never the machine's.
TEST(WatchdogDevicePath, TheDefaultDeviceLiesUnderTheSystemRoot)
{
    // The environment belongs to the whole process, so the earlier value is kept and put back at
    // the end.
    const QByteArray previous = qgetenv("AGTERM_SYSROOT");
    qputenv("AGTERM_SYSROOT", "/tmp/console-root");
    SetWatchdogDevicePath(QString());
    EXPECT_EQ(GetWatchdogDevicePath(), QStringLiteral("/tmp/console-root/dev/watchdog"));
    qunsetenv("AGTERM_SYSROOT");
    // The path was not set again after the variable was removed, so the default is worked out at
    // each call and not stored.
    EXPECT_EQ(GetWatchdogDevicePath(), QStringLiteral("/dev/watchdog"));
    // A null array means the variable was not set, and then it stays removed. A variable that was
    // set but empty is not null and is restored.
    if (!previous.isNull())
        qputenv("AGTERM_SYSROOT", previous);
}
