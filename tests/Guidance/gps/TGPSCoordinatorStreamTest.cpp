/*
 * Replays a recorded NMEA drive through a pseudo terminal and checks what the coordinator
 * publishes, logs and re-sends against values worked out here from the same text. A replay thread
 * writes the stream and answers the console's queries; the coordinator reads it in its own thread,
 * where a direct connection takes a snapshot of every epoch message. A second pseudo terminal
 * collects the re-sent sentences in a reader thread. The checks come once the stream is consumed,
 * the coordinator stopped and both helper threads joined, so they read the collected data without
 * locks.
 */
#include "GPSCoordinatorHarness.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TGPSOutPutThread.h"
#include "TGPSOutputSend.h"
#include "TQuillonAPI.h"
#include "TestPaths.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include <poll.h>

namespace {

// Made by tests/tools/NMEATrackGenerator.cpp with its defaults: three legs of 150 m
// joined by U-turns at 3 m/s, 10 epochs a second, 5 s of silence 70 s in.
const QString RecordedStream = TestSupport::TestDataFile(QStringLiteral("field-drive-10hz.nmea"));

// The checksum is cut off first, so the last field is clean. Element 0 is the sentence type, which
// makes index n the nth data field.
QList<QByteArray> Fields(const QByteArray &sentence)
{
    return sentence.left(sentence.indexOf('*')).split(',');
}

// ddmm.mmmm and its hemisphere as degrees, worked out here from the text.
double Degrees(const QByteArray &value, const QByteArray &hemisphere)
{
    // Minutes take the two digits before the point, however many degree digits precede them, so
    // latitude and longitude share this code. "4530.0000" N has its point at 4: 45 + 30/60 = 45.5.
    // "12215.0000" W has it at 5: 122 + 15/60, negated to -122.25. The text must contain a point.
    const int point = value.indexOf('.');
    const double degrees = value.left(point - 2).toDouble() + value.mid(point - 2).toDouble() / 60.0;
    return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
}

// One epoch of the stream: its position and course as sent.
struct TSentEpoch
{
    // hhmmss.ss read as one plain number, 120059.90 for 12:00:59.90. It is the key that pairs a
    // published GGATime with its sent epoch; for differences use SecondsOfDay.
    double time = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
    // Metres above the ellipsoid.
    double height = 0.0;
    double track = 0.0; // degrees
    double kph = 0.0;
};

// What the coordinator published with each epoch message, read in its own thread.
struct TPublished
{
    TGPSDataEx data;
    TGPSUTMPosition position;
};

// Equirectangular offsets on the WGS-84 ellipsoid: plenty for a few hundred metres.
void LocalOffset(const TGPSReferenceData &reference, const TSentEpoch &epoch, double &east, double &south)
{
    // n is the radius of curvature across the meridian and m the one along it, both at the
    // reference latitude. Longitude differences scale with n and the cosine of the latitude,
    // latitude differences with m.
    const double a = 6378137.0;
    const double e2 = 0.00669437999014;
    const double phi = reference.Latitude * M_PI / 180.0;
    const double w = 1.0 - e2 * std::sin(phi) * std::sin(phi);
    const double n = a / std::sqrt(w);
    const double m = a * (1.0 - e2) / (w * std::sqrt(w));
    east = (epoch.longitude - reference.Longitude) * M_PI / 180.0 * (n + reference.Height) * std::cos(phi);
    // Negated because LocalY, which this is compared with, grows to the south.
    south = -(epoch.latitude - reference.Latitude) * M_PI / 180.0 * (m + reference.Height);
}

// hhmmss.ss as seconds of the day.
double SecondsOfDay(const QByteArray &time)
{
    // Makes times subtractable over a minute's end: 120059.90 gives 43259.9 and 120100.00 gives
    // 43260.0, 0.1 s apart, where the raw numbers differ by 40.1.
    return time.left(2).toInt() * 3600 + time.mid(2, 2).toInt() * 60 + time.mid(4).toDouble();
}

// Writes everything, waiting while the terminal's buffer is full.
bool WriteAll(int fd, const QByteArray &bytes)
{
    int written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN)
            return false;
        // Reached when the write took nothing or would block. The poll's result isn't needed:
        // after at most 100 ms the loop tries the write again from where it stopped.
        pollfd watch {fd, POLLOUT, 0};
        poll(&watch, 1, 100);
    }
    return true;
}

// The receiver: replays the recorded stream epoch by epoch, far faster than it was
// recorded but keeping its silence, and answers the console's tagged queries with
// reply lines inside the stream.
class TReplayingReceiver
{
public:
    TReplayingReceiver(PseudoTerminal &terminal, const QByteArray &stream) : m_Terminal(terminal)
    {
        QByteArray epoch;
        for (const QByteArray &line : stream.split('\n')) {
            // A GGA opens an epoch and closes the one before. Run() reads the time from field 1 of
            // the block's first line, so the stream has to begin with a GGA.
            if (line.startsWith("$GPGGA") && !epoch.isEmpty()) {
                m_Epochs << epoch;
                epoch.clear();
            }
            if (!line.isEmpty())
                epoch += line + '\n';
        }
        // No GGA follows the last epoch to close it.
        m_Epochs << epoch;
    }

    void Run()
    {
        double previous = -1.0;
        for (const QByteArray &epoch : m_Epochs) {
            const double time = SecondsOfDay(Fields(epoch)[1]);
            // Neighbouring epochs are 0.1 s apart, so a gap above 1 s is the recorded silence. It
            // shrinks to 800 ms of real time, which must still be long enough for the coordinator
            // to declare the one loss the test expects.
            if (previous >= 0.0 && time - previous > 1.0)
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
            previous = time;
            // Replies go in front of a whole epoch, so they never split a sentence. They count in
            // m_Written too, since the raw-data log is compared with that total.
            const QByteArray bytes = Answers() + epoch;
            m_Ok = m_Ok && WriteAll(m_Terminal.Master(), bytes);
            m_Written += bytes.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Set last: whoever sees it true also sees the final m_Ok and m_Written.
        m_Done = true;
    }

    bool IsDone() const { return m_Done; }
    bool IsOk() const { return m_Ok; }
    qint64 Written() const { return m_Written; }
    QList<QByteArray> Queries() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Queries;
    }

private:
    // Reply lines for the queries that came in since the last epoch.
    QByteArray Answers()
    {
        // Keyed by the tag of the query. The stray spaces are deliberate input: the test expects
        // the values back without them.
        static const QMap<QByteArray, QByteArray> values = {
            {"1", "3.7.2 Oct,21,2025 "}, {"11", " QX-20"}, {"12", "8Q4711"}};
        m_Incoming += m_Terminal.ReadAvailable(0);
        QByteArray replies;
        // A query whose "\r\n" hasn't arrived yet stays in m_Incoming for the next epoch.
        for (int end = m_Incoming.indexOf("\r\n"); end >= 0; end = m_Incoming.indexOf("\r\n")) {
            const QByteArray query = m_Incoming.left(end);
            m_Incoming.remove(0, end + 2);
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Queries << query;
            }
            // "%1%print,/par/rcv/ver/main" splits into "", "1" and the command, so the tag is part
            // 1 and the reply starts with "RE%1%". Queries with another tag are recorded but get
            // no reply.
            const QList<QByteArray> parts = query.split('%');
            if (parts.size() == 3 && values.contains(parts[1]))
                replies += "RE%" + parts[1] + '%' + values[parts[1]] + "\r\n";
        }
        return replies;
    }

    PseudoTerminal &m_Terminal;
    QList<QByteArray> m_Epochs;
    QByteArray m_Incoming;
    // Guards m_Queries, which the replay thread fills and the test thread reads. m_Incoming needs
    // no lock, being used in the replay thread alone.
    mutable std::mutex m_Mutex;
    QList<QByteArray> m_Queries;
    std::atomic<bool> m_Done {false};
    std::atomic<bool> m_Ok {true};
    std::atomic<qint64> m_Written {0};
};

class TGPSCoordinatorStreamTest : public GPSCoordinatorTest
{
protected:
    void SetUp() override
    {
        GPSCoordinatorTest::SetUp();
        QFile file(RecordedStream);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << RecordedStream.toStdString();
        m_Stream = file.readAll();
        ReadSentEpochs();

        for (int id = 12611; id <= 12616; ++id)
            ConfigManager->SetParam(EParamID(id), true, false);
        ConfigManager->SetParam(EParamID(12610), 143, false);
        ConfigManager->SetParam(EParamID(12619), 1, false);
        ConfigManager->SetParam(EParamID(12620), 2, false);
        ConfigManager->SetParam(EParamID(12621), 8, false);
        m_Features.SetEnabled(EFeature(19), true);
        SetAppFeatures(&m_Features);
        ASSERT_TRUE(m_OutputTerminal.IsValid());
        // The console's output port is the slave side; the test reads what was sent from the
        // master side.
        m_OutputPort.open(m_OutputTerminal.SlavePath(), 19200);
        ASSERT_TRUE(m_OutputPort.IsOpen());
        m_Controller.m_gpsOutputConnection = &m_OutputConnection;
    }

    void TearDown() override
    {
        GPSCoordinatorTest::TearDown();
        // m_Features is a member of this fixture, so its pointer is withdrawn before the fixture
        // is destroyed.
        SetAppFeatures(nullptr);
    }

    // The GGA fills time and position, the VTG adds course and speed and completes the epoch;
    // other sentences are passed over. The index in m_SentEpochs is thus the epoch's place in the
    // stream, which the warm-up check relies on.
    void ReadSentEpochs()
    {
        TSentEpoch epoch;
        for (const QByteArray &line : m_Stream.split('\n')) {
            const QList<QByteArray> fields = Fields(line);
            if (line.startsWith("$GPGGA")) {
                epoch.time = fields[1].toDouble();
                epoch.latitude = Degrees(fields[2], fields[3]);
                epoch.longitude = Degrees(fields[4], fields[5]);
                // Altitude above mean sea level plus geoid separation gives the ellipsoidal height
                // that the reference point is compared with.
                epoch.height = fields[9].toDouble() + fields[11].toDouble();
            } else if (line.startsWith("$GPVTG")) {
                epoch.track = fields[1].toDouble();
                epoch.kph = fields[7].toDouble();
                m_SentEpochs << epoch;
            }
        }
    }

    QByteArray m_Stream;
    QList<TSentEpoch> m_SentEpochs;
    TAppFeatures m_Features;
    PseudoTerminal m_OutputTerminal;
    TSerialPort m_OutputPort {false, false};
    TConnection m_OutputConnection {nullptr, &m_OutputPort};
};

} // namespace

TEST_F(TGPSCoordinatorStreamTest, ARecordedDriveThroughPortThreadAndQueues)
{
    ASSERT_GT(m_SentEpochs.size(), 1000);

    TGPSOutPutThread outputThread;
    outputThread.start();
    auto *output = new TGPSOutputSend;
    output->moveToThread(&outputThread);
    m_Controller.m_gpsOutputSend = output;

    TQuillonAPI receiverInterface;
    m_Controller.m_gpsAPI = &receiverInterface;

    std::mutex publishedMutex;
    QList<TPublished> published;
    // Connected before the start so that no epoch is missed, and directly so that the proxy is
    // read while it still holds this epoch; a queued call could find a later one.
    QObject::connect(
        m_Coordinator, &TGPSCoordinator::OnGPSData, m_Coordinator,
        [&] {
            TGPSInfoProxy gpsInfo;
            std::lock_guard<std::mutex> lock(publishedMutex);
            published.append({gpsInfo.GetGPSDataEx(), gpsInfo.GetUTMPosition()});
        },
        Qt::DirectConnection);

    StartCoordinator();
    EXPECT_EQ(CoordinatorThreadName(), QByteArray("GPSCoordinator"));
    const termios settings = m_Receiver.SlaveSettings();
    EXPECT_EQ(settings.c_cflag & (CSIZE | CREAD | CLOCAL), tcflag_t(CS8 | CREAD | CLOCAL));
    EXPECT_EQ(m_Receiver.SlaveSpeed(), speed_t(B115200));

    QByteArray sentOut;
    std::atomic<bool> reading {true};
    std::thread outputReader([&] {
        while (reading)
            sentOut += m_OutputTerminal.ReadAvailable(20);
    });

    TReplayingReceiver receiver(m_Receiver, m_Stream);
    std::thread replay([&] { receiver.Run(); });
    const bool done = TestSupport::WaitUntil([&] { return receiver.IsDone(); }, 60000);
    replay.join();
    ASSERT_TRUE(done);
    ASSERT_TRUE(receiver.IsOk());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return RawLog().size() == receiver.Written(); }))
        << "every block reaches the raw-data log";
    // The log can be complete while the last block is still being worked on. This empty call
    // returns only after the coordinator's thread has got through what was queued before it.
    QMetaObject::invokeMethod(m_Coordinator, [] {}, Qt::BlockingQueuedConnection);
    // Stopped before the end of the stream counts as a loss.
    StopCoordinator();
    // The condition is never true: a plain wait of 300 ms for the last re-sent sentences to reach
    // the reader.
    TestSupport::WaitUntil([] { return false; }, 300);
    reading = false;
    outputReader.join();
    DeliverSignals();

    // The reference point is the position of the first epoch published, the eleventh
    // epoch or later (two epochs in one block count once).
    ASSERT_FALSE(published.isEmpty());
    QMap<double, int> sentIndex;
    for (int i = 0; i < m_SentEpochs.size(); ++i)
        sentIndex.insert(m_SentEpochs[i].time, i);
    ASSERT_TRUE(sentIndex.contains(published.front().data.GGATime));
    const int referenceIndex = sentIndex[published.front().data.GGATime];
    // The index counts from 0, so 10 is the eleventh epoch.
    EXPECT_GE(referenceIndex, TGPSCoordinator::WarmUpEpochs);
    const TSentEpoch &first = m_SentEpochs[referenceIndex];
    const TGPSReferenceData reference = TGPSInfoProxy().GetReferenceData();
    EXPECT_NEAR(reference.Latitude, first.latitude, 1e-10);
    EXPECT_NEAR(reference.Longitude, first.longitude, 1e-10);
    EXPECT_NEAR(reference.Height, first.height, 1e-9);
    EXPECT_EQ(m_ReferenceSignals, 1) << "no second warm-up after the loss";

    // One epoch message per published epoch, the reference message first; every epoch
    // sent after the warm-up is published, also where one read held several, and the
    // loss once more.
    const auto messages = m_Listener.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), std::make_pair(1, 2));
    EXPECT_EQ(m_Listener.Count(1, 2), 1);
    EXPECT_EQ(m_Listener.Count(1, 1), published.size());
    // The loss publishes an epoch of its own with FixQuality 0, hence the added term: 1500 sent,
    // 10 of warm-up and one loss would make 1491.
    EXPECT_EQ(published.size(), m_SentEpochs.size() - TGPSCoordinator::WarmUpEpochs + m_LostSignals);

    // Sampled epochs against the sentences of their own cycle.
    int sampled = 0;
    // A step of 37 moves the sample by 3.7 s, so it falls on differing tenths of a second. More
    // than 30 samples need at least 1111 published epochs.
    for (int i = 0; i < published.size(); i += 37) {
        const TPublished &p = published[i];
        if (p.data.FixQuality == 0)
            continue;
        SCOPED_TRACE(QByteArray::number(p.data.GGATime, 'f', 2).constData());
        ASSERT_TRUE(sentIndex.contains(p.data.GGATime));
        // Looked up by time, as the warm-up and the loss epoch shift the places in the two lists
        // against each other.
        const int index = sentIndex[p.data.GGATime];
        const TSentEpoch &sent = m_SentEpochs[index];
        EXPECT_NEAR(p.data.Latitude, sent.latitude, 1e-10);
        EXPECT_NEAR(p.data.Longitude, sent.longitude, 1e-10);
        // Published speed is in m/s and heading in radians: 10.8 km/h is 3 m/s, 90 degrees about
        // 1.5708.
        EXPECT_NEAR(p.data.Speed, sent.kph / 3.6, 1e-5);
        EXPECT_NEAR(p.data.Heading, sent.track * M_PI / 180.0, 1e-5);
        double east = 0.0;
        double south = 0.0;
        LocalOffset(reference, sent, east, south);
        EXPECT_NEAR(p.position.LocalX, east, 0.05);
        EXPECT_NEAR(p.position.LocalY, south, 0.05);
        ++sampled;
    }
    EXPECT_GT(sampled, 30);

    // The silence is a loss, and the next epoch acquires the GPS again.
    EXPECT_EQ(m_LostSignals, 1);
    QStringList states;
    // Messages are matched letter for letter, so the spelling here has to follow the log's.
    for (const SUserLogEntry &entry : m_Log.GetEntries())
        if (entry.message == "GPS Aquired" || entry.message == "Lost GPS. Timeout!!!!!!")
            states << entry.message;
    EXPECT_EQ(states, (QStringList {"GPS Aquired", "Lost GPS. Timeout!!!!!!", "GPS Aquired"}));
    const auto lost = std::find_if(published.begin(), published.end(),
                                   [](const TPublished &p) { return p.data.FixQuality == 0; });
    ASSERT_NE(lost, published.end());
    EXPECT_EQ(lost->data.GGATime, 120059.90) << "declared after the last position before the silence";
    EXPECT_FALSE(TGPSInfoProxy().IsGPSLost());

    // After the loss the receiver was asked who it is, through the same line.
    EXPECT_TRUE(receiver.Queries().contains("%1%print,/par/rcv/ver/main"));
    EXPECT_EQ(receiverInterface.GetReceiverId(), QStringLiteral("QX-20")) << receiver.Queries().join(' ').constData();
    EXPECT_EQ(receiverInterface.GetFirmwareVersion(), QStringLiteral("3.7.2 Oct,21,2025"));
    EXPECT_EQ(receiverInterface.GetSerialNumber(), QStringLiteral("8Q4711"));

    // Everything re-sent is a whole sentence with a good checksum.
    const QList<QByteArray> lines = sentOut.split('\n');
    int ggas = 0;
    QSet<QByteArray> kinds;
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        // The split took the newline off; it is put back for the checksum test. A sentence cut
        // short at the end would fail here.
        EXPECT_TRUE(HasValidChecksum(line + '\n')) << line.constData();
        kinds << line.mid(1, 5);
        if (line.startsWith("$GPGGA")) {
            ++ggas;
            // ddmm, the point and the decimals: 13 characters, as in "4530.12345678".
            EXPECT_EQ(Fields(line)[2].size(), 4 + 1 + 8) << "eight decimals of minutes";
        }
    }
    EXPECT_GT(ggas, 0);
    // Set equality fails on a kind too many as well as on a missing one.
    EXPECT_EQ(kinds, (QSet<QByteArray> {"GPGGA", "GPVTG", "GPGSA", "GPGSV", "GLGSV", "GPRMC", "GPZDA"}));

    m_Controller.m_gpsAPI = nullptr;
    m_Controller.m_gpsOutputSend = nullptr;
    // Direct, because the thread object belongs to the test's thread, which is about to block in
    // wait() and couldn't deliver a queued quit. The connection must be in place before
    // deleteLater(), which has the object destroyed in the output thread.
    QObject::connect(output, &QObject::destroyed, &outputThread, &QThread::quit, Qt::DirectConnection);
    output->deleteLater();
    ASSERT_TRUE(outputThread.wait(5000));
}
