/*
 * Tests the scanner in two parts: decoding a buffer of wireless events into a table of networks,
 * and running a scan on the scanner's own thread. Decoding is called directly on bytes put
 * together by TWirelessScanEvents. For the scan, TScriptedScan replaces the socket and the driver
 * requests, so a test chooses the errors, the number of polls and the results, then calls Scan and
 * checks the reported number and the table. The script must be set before StartScan, since the
 * scanner's thread reads it during the scan.
 */
#include "TWirelessNetworkScan.h"
#include "TWirelessNetworkTools.h"
#include "WirelessScanEvents.h"
#include "WirelessTestSystem.h"

#include <QVector>

#include <atomic>
#include <cstring>
#include <iwlib.h>

#include <gtest/gtest.h>

namespace {

TWirelessAccessPoints Decode(QByteArray bytes)
{
    // A buffer of exactly the events' size: a read past the last event is past the end.
    std::unique_ptr<char[]> exact(new char[size_t(bytes.size())]);
    std::memcpy(exact.get(), bytes.constData(), size_t(bytes.size()));
    return TWirelessNetworkScan::DecodeScanResults(exact.get(), bytes.size());
}

// The network's name is not part of the record; it is the key in the table.
SWirelessAccessPoint Record(int encryption, int quality, int level)
{
    SWirelessAccessPoint record;
    record.encryption = encryption;
    record.quality = quality;
    record.level = level;
    return record;
}

// A driver as the test scripts it: the trigger's error, how many reads find the results
// not ready, then the read's error or the results.
class TScriptedScan : public TWirelessNetworkScan
{
public:
    using TWirelessNetworkScan::TWirelessNetworkScan;

    // The test and the scanner's thread both use these values, hence the atomics. results is a
    // plain QByteArray and may be changed only while no scan is running.
    std::atomic<int> triggerError {0};
    std::atomic<int> notReadyReads {0};
    std::atomic<int> readError {0};
    QByteArray results;

    std::atomic<bool> socketRefused {false};
    std::atomic<int> socketsOpened {0};
    std::atomic<int> reads {0};

protected:
    int OpenControlSocket() override
    {
        // Counts attempts, refused ones included, so 0 means that the scanner never asked for a
        // socket.
        ++socketsOpened;
        return socketRefused ? -1 : TWirelessNetworkScan::OpenControlSocket();
    }

    // Returns an error number, or 0 for success. A request other than the trigger counts as a read
    // of the results.
    int IssueRequest(unsigned long request, iwreq &data) override
    {
        if (request == SIOCSIWSCAN)
            return triggerError;
        // The counter runs on from scan to scan. With notReadyReads at 20, reads 0 to 19 answer
        // EAGAIN and the 21st goes through; later scans succeed at once unless the test resets
        // reads.
        if (reads++ < notReadyReads)
            return EAGAIN;
        if (readError != 0)
            return readError;
        // On entry length is the room in the caller's buffer, on return the bytes written. Results
        // that do not fit are refused whole, not cut.
        if (results.size() > data.u.data.length)
            return E2BIG;
        std::memcpy(data.u.data.pointer, results.constData(), size_t(results.size()));
        data.u.data.length = quint16(results.size());
        return 0;
    }
};

class TWirelessNetworkScanTest : public ::testing::Test
{
protected:
    TWirelessNetworkScanTest()
        : tools(nullptr, QStringLiteral("lo"))
        , scanner(&tools)
    {
        // Connected before the thread starts, so no outcome is missed. With receiver as context
        // the lambda runs in the test's thread, so outcomes is never touched by two threads.
        QObject::connect(&scanner, &TWirelessNetworkScan::ScanComplete, &receiver,
                         [this](int error) { outcomes << error; });
        scanner.start();
    }
    ~TWirelessNetworkScanTest() override
    {
        // The thread must have ended before the members go: it uses scanner and tools, and
        // destroying a QThread that still runs aborts the program.
        scanner.Stop();
        scanner.wait();
    }

    int Scan()
    {
        outcomes.clear();
        scanner.StartScan();
        // The limit has to cover a scan that polls 21 times before it answers. A timeout gives -1,
        // which no test expects.
        if (!TestSupport::WaitUntil([this] { return !outcomes.isEmpty(); }, 60000))
            return -1;
        return outcomes.first();
    }

    TWirelessTestSystem system;
    TWirelessNetworkTools tools;
    TScriptedScan scanner;
    QObject receiver;
    QVector<int> outcomes;
};

} // namespace

TEST(TWirelessScanDecodingTest, OneRecordPerNamedNetwork)
{
    // Encryption is 0 for none, 1 for encrypted without a known element, 2 for WPA, 3 for RSN and
    // 4 for both in either order. An encoding of 0x8000 means disabled and resets what an earlier
    // element announced.
    const struct
    {
        const char *what;
        TWirelessScanEvents events;
        // A cell without a reading has quality 0 and level -192. Large levels are shifted by 256,
        // so 200 becomes -56, while 40 stays as it is. Within one cell the best of each value is
        // kept separately: 30/200 and 50/170 give 50 and -56. Level 0 counts only with a dBm or
        // RCPI flag; otherwise the whole reading is dropped, its quality too.
        TWirelessAccessPoints table;
    } cases[] = {
        {"last of one name wins",
         TWirelessScanEvents().Cell().Name("Yard").Quality(40, 200).Cell().Name("Yard").Quality(20, 190).Encoding(0),
         {{"Yard", Record(1, 20, -66)}}},
        {"hidden cell left out",
         TWirelessScanEvents().Cell().Name("Hidden", 0).Quality(60, 200).Cell().Name("Barn").Encoding(0x8000),
         {{"Barn", Record(0, 0, -192)}}},
        {"RSN then WPA", TWirelessScanEvents().Cell().Name("A").Encoding(0).Elements(RSNElement() + WPAElement()),
         {{"A", Record(4, 0, -192)}}},
        {"WPA then RSN", TWirelessScanEvents().Cell().Name("A").Elements(WPAElement()).Elements(RSNElement()),
         {{"A", Record(4, 0, -192)}}},
        {"WPA only", TWirelessScanEvents().Cell().Name("A").Encoding(0).Elements(WPAElement()),
         {{"A", Record(2, 0, -192)}}},
        {"RSN only", TWirelessScanEvents().Cell().Name("A").Elements(RSNElement()), {{"A", Record(3, 0, -192)}}},
        {"encryption without element", TWirelessScanEvents().Cell().Name("A").Encoding(0),
         {{"A", Record(1, 0, -192)}}},
        {"disabled after an element", TWirelessScanEvents().Cell().Name("A").Elements(RSNElement()).Encoding(0x8000),
         {{"A", Record(0, 0, -192)}}},
        {"other elements", TWirelessScanEvents().Cell().Name("A").Elements(QByteArray::fromHex("0003010203dd03001122")),
         {{"A", Record(0, 0, -192)}}},
        // WMM shares the WPA element's OUI under another type: it announces no encryption.
        {"open with a WMM element",
         TWirelessScanEvents().Cell().Name("A").Encoding(0x8000).Elements(QByteArray::fromHex("dd070050f202000100")),
         {{"A", Record(0, 0, -192)}}},
        {"WPA with a WMM element",
         TWirelessScanEvents().Cell().Name("A").Encoding(0).Elements(WPAElement() + QByteArray::fromHex("dd070050f202000100")),
         {{"A", Record(2, 0, -192)}}},
        {"best quality and level", TWirelessScanEvents().Cell().Name("A").Quality(30, 200).Quality(50, 170),
         {{"A", Record(0, 50, -56)}}},
        {"level 0 in dBm", TWirelessScanEvents().Cell().Name("A").Quality(30, 0, 0x08), {{"A", Record(0, 30, 0)}}},
        {"level 0 as RCPI", TWirelessScanEvents().Cell().Name("A").Quality(30, 0, 0x80), {{"A", Record(0, 30, 0)}}},
        {"level 0 without unit", TWirelessScanEvents().Cell().Name("A").Quality(30, 0, 0x01),
         {{"A", Record(0, 0, -192)}}},
        {"small level as it is", TWirelessScanEvents().Cell().Name("A").Quality(5, 40), {{"A", Record(0, 5, 40)}}},
        {"name of 32 bytes", TWirelessScanEvents().Cell().Name(QByteArray(32, 'n')),
         {{QString(32, 'n'), Record(0, 0, -192)}}},
        {"no events", TWirelessScanEvents(), {}},
    };
    // Two cells with one name leave a single record, the later one, even when it is the weaker: 20
    // and -66 replace 40 and -56.
    for (const auto &c : cases)
        EXPECT_EQ(Decode(c.events.bytes), c.table) << c.what;
}

// Element lengths come from any radio nearby: one that claims more than its event holds
// is read only up to the end of the buffer, which here is the event's last byte.
TEST(TWirelessScanDecodingTest, ATruncatedElementReadsNothingPastTheEvent)
{
    // A vendor element cut after its OUI, an RSN element claiming 0x40 bytes.
    EXPECT_EQ(Decode(TWirelessScanEvents().Cell().Name("A").Encoding(0).Elements(QByteArray::fromHex("dd200050f2")).bytes),
              (TWirelessAccessPoints {{"A", Record(1, 0, -192)}}));
    // Nothing follows the length byte, so the element announces no encryption and the record stays
    // at 0.
    EXPECT_EQ(Decode(TWirelessScanEvents().Cell().Name("A").Elements(QByteArray::fromHex("3040")).bytes),
              (TWirelessAccessPoints {{"A", Record(0, 0, -192)}}));
    // An element event whose header claims 28 bytes where the buffer ends after 6.
    QByteArray claimed = QByteArray::fromHex("1c00058c14000000") + QByteArray::fromHex("30120100000f");
    // Four bytes do follow the length byte here, and they are enough for the element to count as
    // RSN although it claims 18.
    EXPECT_EQ(Decode(TWirelessScanEvents().Cell().Name("A").Raw(claimed).bytes),
              (TWirelessAccessPoints {{"A", Record(3, 0, -192)}}));
    // An address event cut inside its value: libiw copies the value whole.
    EXPECT_TRUE(Decode(TWirelessScanEvents().Cell().Name("A").bytes + QByteArray::fromHex("1400158b0000")).size() == 1);
    // A name event that claims more than is there.
    QByteArray name = QByteArray::fromHex("26001b8b1e000100") + "Yard";
    // The header claims a name of 30 bytes, but only the four that exist are used.
    EXPECT_EQ(Decode(TWirelessScanEvents().Cell().Raw(name).bytes), (TWirelessAccessPoints {{"Yard", Record(0, 0, -192)}}));
}

TEST_F(TWirelessNetworkScanTest, ResultsReadyOnTheLastPollAreTaken)
{
    // Linux keeps at most 15 characters of a thread's name, so the search is for
    // "WirelessNetwork". The thread may not have set its name yet, hence the wait.
    EXPECT_TRUE(TestSupport::WaitUntil(
        [] { return TestSupport::RunningThreadNames().contains(QStringLiteral("WirelessNetworkScanning").left(15)); }));
    scanner.results = TWirelessScanEvents().Cell().Name("Yard").Quality(40, 200).bytes;
    // Twenty polls find nothing and the 21st, the last one the scanner makes, gets the results.
    scanner.notReadyReads = 20;
    EXPECT_EQ(Scan(), 0);
    EXPECT_EQ(scanner.reads, 21);
    EXPECT_EQ(scanner.GetAccessPoints(), (TWirelessAccessPoints {{"Yard", Record(0, 40, -56)}}));
    EXPECT_TRUE(system.Programs().contains("ifconfig"));

    // Not ready on the last poll either: the table of the earlier scan is gone.
    scanner.reads = 0;
    // One more than before, so all 21 polls fail. Without resetting reads the counter would
    // already stand at 21 and the first poll would succeed.
    scanner.notReadyReads = 21;
    EXPECT_EQ(Scan(), 7);
    EXPECT_EQ(scanner.reads, 21);
    EXPECT_TRUE(scanner.GetAccessPoints().isEmpty());
}

TEST_F(TWirelessNetworkScanTest, DriverFailures)
{
    const struct
    {
        int triggerError, readError;
        int outcome;
    } cases[] = {
        {EPERM, 0, 5},
        {EBUSY, 0, 4},
        {0, E2BIG, 6},
        {0, EIO, 7},
        {0, 0, 0},
    };
    // Each round begins with a good scan that fills the table, so the empty table afterwards shows
    // that the failed scan cleared it. The last case is a scan that succeeds and finds no network,
    // which clears it as well.
    for (const auto &c : cases) {
        scanner.results = TWirelessScanEvents().Cell().Name("Yard").bytes;
        ASSERT_EQ(Scan(), 0);
        scanner.triggerError = c.triggerError;
        scanner.readError = c.readError;
        scanner.results.clear();
        EXPECT_EQ(Scan(), c.outcome) << c.triggerError << " " << c.readError;
        EXPECT_TRUE(scanner.GetAccessPoints().isEmpty());
        // Cleared again because the next round's first scan has to succeed.
        scanner.triggerError = 0;
        scanner.readError = 0;
    }
}

// Without a control socket nothing was asked of the driver: the last scan's networks stay.
TEST_F(TWirelessNetworkScanTest, NoSocketKeepsTheLastNetworks)
{
    scanner.results = TWirelessScanEvents().Cell().Name("Yard").bytes;
    ASSERT_EQ(Scan(), 0);
    scanner.socketRefused = true;
    // The good scan has already counted a read, so the counter starts over to show that the
    // refused one made none.
    scanner.reads = 0;
    EXPECT_EQ(Scan(), 3);
    EXPECT_EQ(scanner.reads, 0);
    EXPECT_EQ(scanner.GetAccessPoints().keys(), QList<QString> {"Yard"});
}

TEST(TWirelessNetworkScanNoAdaptorTest, NoAdaptorEndsWithOneWithoutASocket)
{
    TWirelessTestSystem system;
    TWirelessNetworkTools tools(nullptr, QStringLiteral("wlan-none7"));
    TScriptedScan scanner(&tools);
    QObject receiver;
    QVector<int> outcomes;
    QObject::connect(&scanner, &TWirelessNetworkScan::ScanComplete, &receiver, [&outcomes](int e) { outcomes << e; });
    scanner.start();
    scanner.StartScan();
    // EXPECT and not ASSERT: after a timeout the test must still reach Stop and wait, or the
    // scanner would be destroyed with its thread running.
    EXPECT_TRUE(TestSupport::WaitUntil([&outcomes] { return !outcomes.isEmpty(); }));
    scanner.Stop();
    scanner.wait();
    // Checked after the thread has ended, when the counters can no longer change.
    EXPECT_EQ(outcomes, QVector<int> {1});
    EXPECT_EQ(scanner.socketsOpened, 0);
    EXPECT_EQ(scanner.reads, 0);
    EXPECT_TRUE(system.Calls().isEmpty());
}
