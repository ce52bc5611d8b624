#include "TTouchScreenDevice.h"

#include "DriveWalkCases.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QDir>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// The driver's two character devices as FIFOs under a system root of the test's own.
// The test holds the far end of each: it reads the commands and writes the reports.
class TTouchScreenDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        ASSERT_TRUE(QDir(m_Root.path()).mkpath(QStringLiteral("dev")));
    }

    void TearDown() override
    {
        for (int fd : {m_Commands, m_Reports}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    QString DevicePath(const char *name) const { return m_Root.filePath(QStringLiteral("dev/") + QLatin1String(name)); }

    void MakeFifo(const char *name) { ASSERT_EQ(::mkfifo(DevicePath(name).toLocal8Bit().constData(), 0600), 0); }

    // Both devices exist and the device is open: the test reads its commands and writes
    // its reports.
    void OpenDriver()
    {
        MakeFifo("tsdriver-in");
        MakeFifo("tsdriver-out");
        m_Commands = ::open(DevicePath("tsdriver-in").toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(m_Commands, 0);
        // A device that waits on a pipe's other end fails instead of holding the program up.
        DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe(
            {DevicePath("tsdriver-in"), DevicePath("tsdriver-out")}, [this] {
                return QMetaObject::invokeMethod(&m_Device, "open_private");
            });
        m_Reports = ::open(DevicePath("tsdriver-out").toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(m_Reports, 0) << "the device holds the report end open";
    }

    void Report(const QByteArray &frame) { ASSERT_EQ(::write(m_Reports, frame.constData(), frame.size()), frame.size()); }

    // The bytes the device wrote to the command end so far.
    QByteArray Commands()
    {
        QByteArray all;
        char chunk[64];
        ssize_t n = 0;
        while ((n = ::read(m_Commands, chunk, sizeof chunk)) > 0)
            all.append(chunk, int(n));
        return all;
    }

    struct Sensitivity {
        bool valid;
        int selection, glass, lower, upper;
    };
    Sensitivity Read() const
    {
        Sensitivity s {};
        s.valid = m_Device.GetSensitivity(s.selection, s.glass, s.lower, s.upper);
        return s;
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_RootGuard {m_Root.path()};
    TTouchScreenDevice m_Device;
    int m_Commands = -1;
    int m_Reports = -1;
};

const QByteArray ValidReport = QByteArray::fromHex("0743" "02050a14" "01");

TEST_F(TTouchScreenDeviceTest, PublishesEachSensitivityReportAndZeroesAnInvalidOne)
{
    OpenDriver();
    QSignalSpy changes(&m_Device, &TTouchScreenDevice::SensitivityChange);
    const struct
    {
        const char *name;
        QByteArray frame;
        QList<QVariant> emitted;
    } cases[] = {
        {"valid", ValidReport, {true, 2, 5, 10, 20}},
        {"not valid", QByteArray::fromHex("0743" "02050a14" "00"), {false, 0, 0, 0, 0}},
        {"valid again", ValidReport, {true, 2, 5, 10, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        Report(c.frame);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return changes.count() == 1; }));
        EXPECT_EQ(changes.first(), c.emitted);
        // The poll that may follow marks the record not valid until the next report;
        // the values the signal carried are what the record held.
        int selection = -1, glass = -1, lower = -1, upper = -1;
        if (m_Device.GetSensitivity(selection, glass, lower, upper))
            EXPECT_EQ((QList<QVariant> {true, selection, glass, lower, upper}), c.emitted);
        else
            EXPECT_EQ((QList<int> {selection, glass, lower, upper}), (QList<int> {0, 0, 0, 0}));
    }
}

TEST_F(TTouchScreenDeviceTest, PollsEvery200MsAndIsNotValidUntilTheAnswer)
{
    OpenDriver();
    QByteArray written;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { written += Commands(); return written.size() >= 4; }));
    EXPECT_TRUE(written.startsWith(QByteArray::fromHex("02230223")));

    QSignalSpy changes(&m_Device, &TTouchScreenDevice::SensitivityChange);
    Report(ValidReport);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changes.count() == 1; }));
    Commands();
    // The next poll takes the validity away until the driver answers again.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Commands().isEmpty(); }));
    EXPECT_FALSE(Read().valid);
    EXPECT_EQ(Read().selection, 0);
}

TEST_F(TTouchScreenDeviceTest, KeepsChannelReportsOfChannelsZeroToEightAndIgnoresOtherKinds)
{
    OpenDriver();
    QSignalSpy changes(&m_Device, &TTouchScreenDevice::SensitivityChange);
    Report(QByteArray::fromHex("0940" "00" "03" "3412" "7856" "01"));
    Report(QByteArray::fromHex("0940" "00" "09" "ffff" "ffff" "01"));
    Report(QByteArray::fromHex("0842" "01" "07" "0201" "0403"));
    Report(QByteArray::fromHex("0455" "abcd"));
    // The report that follows shows that every frame before it was consumed whole.
    Report(ValidReport);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(changes.first().at(1).toInt(), 2);

    int first = 0, second = 0;
    bool flag = false;
    ASSERT_TRUE(m_Device.GetChannelReport(3, first, second, flag));
    EXPECT_EQ(first, 0x1234);
    EXPECT_EQ(second, 0x5678);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(m_Device.GetChannelFlag(3));
    for (int channel : {0, 8}) {
        ASSERT_TRUE(m_Device.GetChannelReport(channel, first, second, flag));
        EXPECT_EQ(first, 0);
        EXPECT_FALSE(flag);
    }
    first = 77;
    EXPECT_FALSE(m_Device.GetChannelReport(9, first, second, flag));
    EXPECT_EQ(first, 77) << "outputs stay untouched for a channel that does not exist";
    EXPECT_FALSE(m_Device.GetChannelFlag(9));
    EXPECT_FALSE(m_Device.GetChannelFlag(-1));

    bool a = false;
    int b = 0, c = 0, d = 0;
    EXPECT_TRUE(m_Device.GetDeviceInfo(a, b, c, d));
    EXPECT_TRUE(a);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 0x0102);
    EXPECT_EQ(d, 0x0304);
}

TEST_F(TTouchScreenDeviceTest, DropsAReportTooShortForItsKindAndStillTakesTheValidityAway)
{
    OpenDriver();
    QSignalSpy changes(&m_Device, &TTouchScreenDevice::SensitivityChange);
    Report(ValidReport);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changes.count() == 1; }));
    // A 4-byte sensitivity report would otherwise be read with the previous report's
    // thresholds and validity byte still in the buffer.
    Report(QByteArray::fromHex("0443" "0102"));
    Report(QByteArray::fromHex("0940" "00" "01" "0100" "0200" "01"));
    int first = 0, second = 0;
    bool flag = false;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Device.GetChannelFlag(1); }));
    EXPECT_EQ(changes.count(), 1);
    const Sensitivity now = Read();
    EXPECT_FALSE(now.valid);
    EXPECT_EQ(now.selection, 0);
    ASSERT_TRUE(m_Device.GetChannelReport(1, first, second, flag));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(TTouchScreenDeviceTest, WithoutTheReportDeviceItNeitherWatchesNorPolls)
{
    MakeFifo("tsdriver-in");
    m_Commands = ::open(DevicePath("tsdriver-in").toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(m_Commands, 0);
    QMetaObject::invokeMethod(&m_Device, "open_private");
    EXPECT_TRUE(m_Device.findChildren<QSocketNotifier *>().isEmpty());
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&m_Device).isEmpty());
    EXPECT_FALSE(Read().valid);
    // The command end that did open is held until the device is closed.
    char byte = 0;
    EXPECT_EQ(::read(m_Commands, &byte, 1), -1) << "a writer holds the command end";
    QMetaObject::invokeMethod(&m_Device, "close_private");
    EXPECT_EQ(::read(m_Commands, &byte, 1), 0) << "no writer is left once the device closed";
}

TEST_F(TTouchScreenDeviceTest, ClosingStopsWatchingAndPolling)
{
    OpenDriver();
    ASSERT_FALSE(m_Device.findChildren<QSocketNotifier *>().isEmpty());
    ASSERT_FALSE(QAbstractEventDispatcher::instance()->registeredTimers(&m_Device).isEmpty());
    QMetaObject::invokeMethod(&m_Device, "close_private");
    EXPECT_TRUE(m_Device.findChildren<QSocketNotifier *>().isEmpty());
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&m_Device).isEmpty());
    Commands();
    char byte = 0;
    EXPECT_EQ(::read(m_Commands, &byte, 1), 0) << "the command end is closed";
}

} // namespace
