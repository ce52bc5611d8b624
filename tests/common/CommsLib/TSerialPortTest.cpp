/*
 * Exercises TSerialPort on the slave side of a pseudo-terminal while the test plays the device on
 * the master side, so no serial hardware is needed. The first constructor flag decides whether the
 * port signals arriving bytes and finished writes; without it the test polls Read(). The tests go
 * from opening and line settings, through failed opens and the system root, to data transfer and
 * use across two threads. Since open() does not report a missing device through its result, they
 * ask IsOpen() before relying on the port.
 */
#include "PseudoTerminal.h"
#include "TSerialPort.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::WaitUntil;

// Pseudo-terminals are named under /dev/pts, so no system root may redirect them.
class TSerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Terminal.IsValid()); }

    // Declared before the terminal, so it is in force while the terminal is constructed and is
    // undone after the terminal is gone.
    TestSupport::SystemRootGuard m_NoRoot {QString()};
    PseudoTerminal m_Terminal;
};

struct SpeedCase
{
    int parameter;
    speed_t speed;
};

} // namespace

TEST_F(TSerialPortTest, OpensRawEightNoneOneAtTheSpeedOfTheBaudTable)
{
    // Rates without an entry of their own map to a neighbour or to the default: 128000 gives
    // B115200 and 256000 gives B230400, while 14400, 0 and -9600 all end at B19200. GetParameter()
    // still returns the number asked for, not the speed chosen.
    const SpeedCase cases[] = {
        {110, B110},       {300, B300},       {600, B600},       {1200, B1200},
        {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
        {38400, B38400},   {57600, B57600},   {115200, B115200}, {128000, B115200},
        {230400, B230400}, {256000, B230400}, {14400, B19200},   {0, B19200},
        {-9600, B19200},
    };
    TSerialPort port(false, false);
    for (const SpeedCase &c : cases) {
        SCOPED_TRACE(c.parameter);
        ASSERT_TRUE(port.open(m_Terminal.SlavePath(), c.parameter));
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(port.GetName(), m_Terminal.SlavePath());
        EXPECT_EQ(port.GetParameter(), c.parameter);

        const termios settings = m_Terminal.SlaveSettings();
        EXPECT_EQ(cfgetispeed(&settings), c.speed);
        EXPECT_EQ(cfgetospeed(&settings), c.speed);
        // The mask picks out the bits that matter: CS8 must be the character size, and the absence
        // of CSTOPB and PARENB means one stop bit and no parity. Other control bits are not
        // compared.
        EXPECT_EQ(settings.c_cflag & (CSIZE | CSTOPB | PARENB | CREAD | CLOCAL), tcflag_t(CS8 | CREAD | CLOCAL));
        EXPECT_EQ(settings.c_iflag, tcflag_t(IGNPAR));
        EXPECT_EQ(settings.c_oflag, tcflag_t(0));
        EXPECT_EQ(settings.c_lflag, tcflag_t(0));
        EXPECT_EQ(settings.c_cc[VMIN], 1);
        EXPECT_EQ(settings.c_cc[VTIME], 0);
    }
}

TEST_F(TSerialPortTest, ClosingPutsBackTheSettingsFoundAtTheFirstOpen)
{
    // The device starts with settings that a raw open must change, 4800 baud with line editing and
    // echo, so that putting them back can be told from leaving the raw ones.
    termios original = m_Terminal.SlaveSettings();
    cfsetispeed(&original, B4800);
    cfsetospeed(&original, B4800);
    original.c_lflag |= ICANON | ECHO;
    m_Terminal.SetSlaveSettings(original);

    TSerialPort port(true, false);
    port.open(m_Terminal.SlavePath(), 115200);
    // Opening again closes first, so the settings saved are still the device's own.
    port.open(m_Terminal.SlavePath(), 57600);
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(m_Terminal.SlaveSpeed(), speed_t(B57600));

    EXPECT_TRUE(port.close());
    EXPECT_FALSE(port.IsOpen());
    const termios restored = m_Terminal.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&restored), speed_t(B4800));
    EXPECT_EQ(restored.c_lflag & (ICANON | ECHO), tcflag_t(ICANON | ECHO));

    char byte = 0;
    EXPECT_EQ(port.Read(&byte, 1), -1);
    EXPECT_EQ(port.Write("x", 1), -1);
}

TEST_F(TSerialPortTest, ADeviceThatCannotBeOpenedLeavesThePortClosed)
{
    TSerialPort port(true, false);
    // The result is true although the device does not exist, so a caller learns of the failure
    // from IsOpen() and from the -1 of later calls.
    EXPECT_TRUE(port.open(QStringLiteral("/dev/agterm-no-such-device"), 19200));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.GetName(), QStringLiteral("/dev/agterm-no-such-device"));

    char buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer), -1);
    // With notify on, a failed write is announced as well, carrying the same -1 that Write()
    // returns.
    QSignalSpy written(&port, &TSerialPort::WriteDataCompleted);
    EXPECT_EQ(port.Write("abc", 3), -1);
    ASSERT_EQ(written.count(), 1);
    EXPECT_EQ(written.at(0).at(0).toInt(), -1);
}

TEST_F(TSerialPortTest, DevicePathsAreFoundUnderTheSystemRoot)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dev")));
    ASSERT_TRUE(QFile::link(m_Terminal.SlavePath(), root.filePath(QStringLiteral("dev/ttyS1"))));
    // Replaces the fixture's empty root until the end of this test. Opening /dev/ttyS1 now reaches
    // the link in the temporary folder, while GetName() keeps the path without the root.
    TestSupport::SystemRootGuard guard(root.path());

    TSerialPort port(false, false);
    port.open(QStringLiteral("/dev/ttyS1"), 38400);
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(port.GetName(), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(m_Terminal.SlaveSpeed(), speed_t(B38400));

    port.open(QStringLiteral("/dev/ttyS2"), 38400);
    EXPECT_FALSE(port.IsOpen()) << "a device missing under the root is not looked for elsewhere";
}

TEST_F(TSerialPortTest, ReadsAndWritesTheDeviceWithoutBlocking)
{
    for (const bool notify : {false, true}) {
        SCOPED_TRACE(notify ? "notify" : "silent");
        TSerialPort port(notify, false);
        QSignalSpy written(&port, &TSerialPort::WriteDataCompleted);
        port.open(m_Terminal.SlavePath(), 115200);
        ASSERT_TRUE(port.IsOpen());

        char buffer[64];
        EXPECT_EQ(port.Read(buffer, sizeof buffer), 0) << "nothing waiting is not an error";

        ASSERT_TRUE(m_Terminal.WriteToMaster("$GPGGA,1\r\n"));
        int got = 0;
        // Zero means nothing has arrived yet, so the poll goes on; any other result ends it and
        // stays in got. All 10 bytes are expected from that one read.
        ASSERT_TRUE(WaitUntil([&] { return (got = port.Read(buffer, sizeof buffer)) != 0; }));
        EXPECT_EQ(QByteArray(buffer, got), QByteArray("$GPGGA,1\r\n"));

        EXPECT_EQ(port.Write("$PCMD\r\n", 7), 7);
        EXPECT_EQ(m_Terminal.ReadFromMaster(7), QByteArray("$PCMD\r\n"));
        EXPECT_EQ(written.count(), notify ? 1 : 0);
        if (notify) {
            EXPECT_EQ(written.at(0).at(0).toInt(), 7);
        }
    }
}

TEST_F(TSerialPortTest, AnnouncesArrivingBytesOnlyForItsOwnHandle)
{
    TSerialPort port(true, false);
    QSignalSpy ready(&port, &TSerialPort::ReadDataReady);
    port.open(m_Terminal.SlavePath(), 19200);
    ASSERT_TRUE(port.IsOpen());

    // The slot is called by name with handles that are not the port's: the master side's and -1.
    // The port lives in this thread, so the call is direct and the count can be checked at once.
    QMetaObject::invokeMethod(&port, "readData", Q_ARG(int, m_Terminal.Master()));
    QMetaObject::invokeMethod(&port, "readData", Q_ARG(int, -1));
    EXPECT_EQ(ready.count(), 0);

    ASSERT_TRUE(m_Terminal.WriteToMaster("abc"));
    ASSERT_TRUE(WaitUntil([&] { return ready.count() > 0; }));
    EXPECT_EQ(ready.at(0).at(0).toInt(), 1024) << "the block size to ask for, not the bytes waiting";
}

TEST_F(TSerialPortTest, WithoutNotifyArrivingBytesAreNotAnnounced)
{
    TSerialPort port(false, false);
    QSignalSpy ready(&port, &TSerialPort::ReadDataReady);
    port.open(m_Terminal.SlavePath(), 19200);
    ASSERT_TRUE(m_Terminal.WriteToMaster("abc"));

    char buffer[8];
    int got = 0;
    ASSERT_TRUE(WaitUntil([&] { return (got = port.Read(buffer, sizeof buffer)) != 0; }));
    EXPECT_EQ(got, 3);
    EXPECT_EQ(ready.count(), 0);
}

TEST_F(TSerialPortTest, LivesInItsOwnThreadAndIsReadFromAnother)
{
    QThread worker;
    worker.start();
    auto *port = new TSerialPort(true, false);
    port->moveToThread(&worker);

    // Read in this thread on every announcement, as the GPS coordinator does.
    QByteArray received;
    QThread *announcedIn = nullptr;
    QObject reader;
    // The reader object lives in the test's thread, so the queued lambda runs there and received
    // needs no lock. The size announced is an upper limit for the block; the result of Read() says
    // how much of it is kept, and zero or -1 adds nothing.
    QObject::connect(port, &TSerialPort::ReadDataReady, &reader, [&](int size) {
        announcedIn = QThread::currentThread();
        QByteArray block(size, '\0');
        const int got = port->Read(block.data(), size);
        if (got > 0)
            received += block.left(got);
    }, Qt::QueuedConnection);

    port->open(m_Terminal.SlavePath(), 115200);
    // The port belongs to the worker, so the test waits for the state to change instead of
    // checking it right after the call; close() below is treated the same way.
    ASSERT_TRUE(WaitUntil([&] { return port->IsOpen(); }));
    ASSERT_TRUE(m_Terminal.WriteToMaster("$GPVTG,1\r\n$GPZDA,2\r\n"));
    // The two sentences are 10 bytes each, and may come in over more than one announcement.
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 20; }));
    EXPECT_EQ(received, QByteArray("$GPVTG,1\r\n$GPZDA,2\r\n"));
    EXPECT_EQ(announcedIn, QThread::currentThread());

    port->close();
    ASSERT_TRUE(WaitUntil([&] { return !port->IsOpen(); }));
    // The connection must be direct: the worker object belongs to this thread, which is blocked in
    // wait() below and would not deliver a queued quit. The port is destroyed in the worker, and
    // quit() may be called from there.
    QObject::connect(port, &QObject::destroyed, &worker, &QThread::quit, Qt::DirectConnection);
    port->deleteLater();
    ASSERT_TRUE(worker.wait(5000));
}
