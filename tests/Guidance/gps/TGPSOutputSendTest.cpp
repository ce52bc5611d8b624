/*
 * Exercises the GPS output sender at two levels: its static helpers for checksums and GGA
 * formatting, and the live object that writes to a serial port on a timer. Decimal counts and the
 * rate come from numbered configuration parameters, so tests set these before formatting or
 * building a sender. The port tests hand the controller a connection on a pseudo-terminal, then
 * read back what was sent from the other end. In the threaded test the order matters: connection,
 * sender, move to the thread, sentences, start, stop, deletion.
 */
#include "PseudoTerminal.h"
#include "GPSTestSupport.h"
#include "NMEATestSupport.h"
#include "TConnection.h"
#include "TGPSOutPutThread.h"
#include "TGPSOutputSend.h"
#include "TSerialPort.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>


namespace {

// Its *47 is the correct checksum. Variants further down often keep the 47 after a field was
// changed, so there it no longer has to match.
const QByteArray StandardGGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

void SetParam(int id, const QVariant &value)
{
    ConfigManager->SetParam(EParamID(id), value, false);
}

void SetDecimals(int time, int position, int altitude)
{
    SetParam(12620, time);
    SetParam(12621, position);
    SetParam(12619, altitude);
}

// Lines the sender wrote, until count lines came or timeoutMs passed.
QList<QByteArray> ReadLines(PseudoTerminal &terminal, int count, int timeoutMs = 3000)
{
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    // The clock is only checked between reads, so the wait can run past timeoutMs by one read.
    while (bytes.count("\r\n") < count && clock.elapsed() < timeoutMs)
        bytes += terminal.ReadAvailable(50);
    QList<QByteArray> lines;
    // Splitting "a\r\n" gives "a\r" and an empty tail, which is dropped before the newline is put
    // back. A line cut off by the timeout also gets a newline but lacks the carriage return, so it
    // won't equal a complete sentence.
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.isEmpty())
            lines << line + '\n';
    }
    return lines;
}

class TGPSOutputSendTest : public ::testing::Test
{
protected:
    ScopedConfigManager m_Config;
};

// The GPS output port on a pseudo-terminal, wired the way the central controller does.
class TGPSOutputPortTest : public TGPSOutputSendTest
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with an unopened
    // port.
    void SetUp() override
    {
        ASSERT_TRUE(m_Terminal.IsValid());
        m_Port.open(m_Terminal.SlavePath(), 19200);
        ASSERT_TRUE(m_Port.IsOpen());
    }

    // Members are built in this order and destroyed in reverse: the connection needs the port's
    // address, and the controller goes first, while the connection it points to still exists.
    TestSupport::SystemRootGuard m_NoRoot {QString()};
    PseudoTerminal m_Terminal;
    TSerialPort m_Port {false, false};
    TConnection m_Connection {nullptr, &m_Port};
    TVerdaController m_Controller;
};

} // namespace

TEST_F(TGPSOutputSendTest, ChecksumIsTheXorOfAllButTheFirstCharacter)
{
    // With nothing left after the skipped first character the result is 0. The first character is
    // skipped whatever it is: "AAB" gives 0x41 ^ 0x42 = 3.
    EXPECT_EQ(TGPSOutputSend::Checksum(QByteArray()), 0);
    EXPECT_EQ(TGPSOutputSend::Checksum("$"), 0);
    EXPECT_EQ(TGPSOutputSend::Checksum("$A"), 'A');
    EXPECT_EQ(TGPSOutputSend::Checksum("AAB"), 'A' ^ 'B');
    EXPECT_EQ(TGPSOutputSend::Checksum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), 0x47);
}

TEST_F(TGPSOutputSendTest, FormatGGARewritesDecimalsAndChecksum)
{
    struct Case
    {
        const char *name;
        int time, position, altitude;
        QByteArray input;
        QString expected;
    };
    // Time, position and altitude follow the three settings, but the geoid separation has one
    // decimal in every case: 46.9 stays 46.9 with altitude set to 3, and -34.04 becomes -34.0.
    // Incoming checksums aren't checked, since *00 is accepted, and a new one is computed. The %1
    // and %2 fields guard against building the result with QString::arg in a way that would
    // replace them.
    const Case cases[] = {
        {"eight position decimals, leading zero of the longitude kept", 2, 8, 3, StandardGGA,
         "$GPGGA,123519.00,4807.03800000,N,01131.00000000,E,1,08,0.9,545.400,M,46.9,M,,*69\r\n"},
        {"three-digit degrees need no padding", 2, 8, 3,
         "$GPGGA,123519,4807.038,N,11131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
         "$GPGGA,123519.00,4807.03800000,N,11131.00000000,E,1,08,0.9,545.400,M,46.9,M,,*68\r\n"},
        {"fewer decimals round, small values are zero-padded, signs kept", 1, 4, 1,
         "  $GNGGA,001519.27,0107.50000,S,00012.3,W,4,12,0.7,-12.34,M,-34.04,M,1.0,0000*5C\r\n",
         "$GNGGA,001519.3,0107.5000,S,00012.3000,W,4,12,0.7,-12.3,M,-34.0,M,1.0,0000*58\r\n"},
        {"other fields are copied as they are", 1, 4, 1,
         "$GPGGA,123519,4807.038,N,01131.000,E,1,%2,0.9,545.4,M,46.9,M,%1,*00",
         "$GPGGA,123519.0,4807.0380,N,01131.0000,E,1,%2,0.9,545.4,M,46.9,M,%1,*52\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetDecimals(c.time, c.position, c.altitude);
        const QString formatted = TGPSOutputSend::FormatGGA(c.input);
        EXPECT_EQ(formatted, c.expected);
        EXPECT_TRUE(HasValidChecksum(formatted.toLatin1()));
    }
}

TEST_F(TGPSOutputSendTest, FormatGGASendsAnythingElseAsReceived)
{
    // A GGA splits into 15 comma-separated fields. The first two cases have 13 and 16, the next
    // five each leave one number empty, and the last two lack the asterisk or have a letter in the
    // time.
    const QByteArray cases[] = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M*47",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,*47",
        "$GPGGA,,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "$GPGGA,123519,,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "$GPGGA,123519,4807.038,N,,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,M,46.9,M,,*47",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,*47",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,0000",
        "$GPGGA,12h519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
    };
    SetDecimals(2, 8, 3);
    for (const QByteArray &sentence : cases) {
        SCOPED_TRACE(sentence.constData());
        // Surrounding whitespace is trimmed and one CRLF added, but the checksum is left alone,
        // even for 12h519, where *47 no longer fits.
        EXPECT_EQ(TGPSOutputSend::FormatGGA(" " + sentence + "\r\n"), QString::fromLatin1(sentence + "\r\n"));
    }
}

TEST_F(TGPSOutputSendTest, TheTimerRunsEveryRatePlusTenMilliseconds)
{
    struct Case
    {
        int parameter;
        int rate;
    };
    // A parameter of 143 yields a rate of 100 and so an interval of 110 ms.
    const Case cases[] = {{143, 100}, {100, 100}, {200, 200}, {1000, 1000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter);
        SetParam(12610, c.parameter);
        TGPSOutputSend sender;
        // Found as a child of the sender. That parentage also lets moveToThread take the timer
        // along in the threaded test.
        auto *timer = sender.findChild<QTimer *>();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(sender.GetRate(), c.rate);
        EXPECT_FALSE(sender.IsRunning());

        sender.Start();
        EXPECT_TRUE(sender.IsRunning());
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), c.rate + 10);

        sender.Stop();
        EXPECT_FALSE(sender.IsRunning());
        EXPECT_FALSE(timer->isActive());

        // Setting a rate starts a stopped sender again, here with an interval of 500 + 10.
        sender.SetRate(500);
        EXPECT_EQ(sender.GetRate(), 500);
        EXPECT_TRUE(sender.IsRunning());
        EXPECT_EQ(timer->interval(), 510);
    }
}

TEST_F(TGPSOutputPortTest, SendsEachNewSentenceOnceFromItsOwnThread)
{
    SetParam(12610, 143);
    SetDecimals(2, 8, 3);
    m_Controller.m_gpsOutputConnection = &m_Connection;

    TGPSOutPutThread thread;
    thread.start();
    // Has no parent, because Qt refuses to move an object with one to another thread.
    auto *sender = new TGPSOutputSend;
    sender->moveToThread(&thread);
    // The signal is emitted in the worker thread, while the QThread object belongs to the test
    // thread. A queued quit would wait for an event loop that isn't running during thread.wait(),
    // so the call has to be direct.
    QObject::connect(sender, &QObject::destroyed, &thread, &QThread::quit, Qt::DirectConnection);

    QByteArray threadName;
    // Blocks until the lambda has run on the sender's thread, which keeps the captured reference
    // valid. It would deadlock if the sender still lived in the calling thread.
    QMetaObject::invokeMethod(sender, [&] { threadName = TestSupport::OwnThreadName(); }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(threadName, QByteArray("GPSOutputThread"));

    // Three GGA sentences are set before the start, and just the last one goes out.
    sender->SetGGA("$GPGGA,123517,4807.036,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*41");
    sender->SetGGA("$GPGGA,123518,4807.037,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4E");
    sender->SetGGA(StandardGGA);
    sender->SetVTG(" $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48");
    sender->Start();
    const QList<QByteArray> first = ReadLines(m_Terminal, 2);
    EXPECT_EQ(first, (QList<QByteArray> {
                         "$GPGGA,123519.00,4807.03800000,N,01131.00000000,E,1,08,0.9,545.400,M,46.9,M,,*69\r\n",
                         "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n"}));

    // Passed on unchanged, without a second CRLF.
    sender->EmitReceiveNMEA("$GPZDA,201530.00,04,07,2002,00,00*60\r\n");
    EXPECT_EQ(ReadLines(m_Terminal, 1), QList<QByteArray> {"$GPZDA,201530.00,04,07,2002,00,00*60\r\n"});

    // 400 ms covers three timer periods of 110 ms, so a resent sentence would show up.
    EXPECT_EQ(ReadLines(m_Terminal, 1, 400), QList<QByteArray>()) << "nothing new, nothing sent";

    sender->SetGSA("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39");
    const QList<QByteArray> gsa = ReadLines(m_Terminal, 1);
    EXPECT_EQ(gsa, QList<QByteArray> {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n"});
    for (const QByteArray &line : first + gsa)
        EXPECT_TRUE(HasValidChecksum(line)) << line.constData();

    // Deletion happens in the sender's own thread and triggers the quit that lets wait() return.
    sender->Stop();
    sender->deleteLater();
    ASSERT_TRUE(thread.wait(5000));
}

// The connection is the one the controller had when the sender was made.
TEST_F(TGPSOutputPortTest, WithoutAConnectionAtConstructionNothingIsWritten)
{
    SetParam(12610, 100);
    TGPSOutputSend sender;
    m_Controller.m_gpsOutputConnection = &m_Connection;

    sender.SetGGA(StandardGGA);
    sender.Start();
    sender.EmitReceiveNMEA("$GPZDA,201530.00,04,07,2002,00,00*60");
    // The condition never holds, so the full 350 ms pass, enough for three periods of 110 ms.
    TestSupport::WaitUntil([] { return false; }, 350);
    sender.Stop();
    EXPECT_EQ(m_Terminal.ReadAvailable(0), QByteArray());
}
