#include "TConfigManager.h"
#include "TConnection.h"
#include "TGPSCoordinator.h"
#include "TNMEAParser.h"
#include "TPort.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QByteArrayList>
#include <QFile>
#include <QMetaObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// The recorded field drive the GPS tests replay: about three minutes at 10 Hz.
QByteArray RecordedStream()
{
    QFile file(TestSupport::TestDataFile(QStringLiteral("field-drive-10hz.nmea")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sentence with its checksum and line end.
QByteArray Sentence(const QByteArray &body)
{
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// Ten minutes of a receiver at 10 Hz that sends GGA, VTG, RMC, GSA, three GSV and ZDA
// every epoch, driving north at 3 m/s.
QByteArray GeneratedStream()
{
    QByteArray stream;
    for (int epoch = 0; epoch < 6000; ++epoch) {
        const int tenths = 120000 * 10 + epoch;
        const QByteArray time = QByteArray::number(tenths / 36000 % 24).rightJustified(2, '0') +
                                QByteArray::number(tenths / 600 % 60).rightJustified(2, '0') +
                                QByteArray::number(tenths / 10 % 60).rightJustified(2, '0') + '.' +
                                QByteArray::number(tenths % 10) + '0';
        const QByteArray latitude = "52" + QByteArray::number(12.0 + 0.3 * epoch / 1852.0, 'f', 7).rightJustified(10, '0');
        stream += Sentence("GPGGA," + time + "," + latitude + ",N,00057.0000000,W,4,12,0.8,80.00,M,47.3,M,1.0,0131");
        stream += Sentence("GPVTG,0.00,T,358.40,M,5.832,N,10.800,K,D");
        stream += Sentence("GPRMC," + time + ",A," + latitude + ",N,00057.0000000,W,5.832,0.00,150626,1.6,W,D");
        stream += Sentence("GPGSA,A,3,01,03,05,07,09,11,13,15,17,19,21,23,1.5,0.8,1.3");
        stream += Sentence("GPGSV,3,1,12,01,10,000,32,03,47,083,41,05,84,166,51,07,46,249,41");
        stream += Sentence("GPGSV,3,2,12,09,83,332,50,11,45,055,41,13,82,138,50,15,44,221,41");
        stream += Sentence("GPGSV,3,3,12,17,81,304,50,19,20,120,38,21,33,200,44,23,60,310,47");
        stream += Sentence("GPZDA," + time + ",15,06,2026,00,00");
    }
    return stream;
}

// Arg 0: the recorded drive, 1: the generated stream.
QByteArray Stream(const benchmark::State &state)
{
    return state.range(0) == 0 ? RecordedStream() : GeneratedStream();
}

// A receiver port that serves the recorded stream from memory, from the start again
// after each Rewind.
class TReplayPort : public TPort
{
public:
    explicit TReplayPort(const QByteArray &stream) : m_Stream(stream) { m_isOpen = true; }

    bool open(const QString &, int) override { return true; }
    int Read(char *buffer, int size) override
    {
        const int count = std::min(size, int(m_Stream.size()) - m_Position);
        std::memcpy(buffer, m_Stream.constData() + m_Position, size_t(count));
        m_Position += count;
        return count;
    }
    int Write(const char *, int length) override { return length; }

    void Rewind() { m_Position = 0; }

private:
    const QByteArray m_Stream;
    int m_Position = 0;
};

// The stream through the parser, every record taken as the coordinator takes them;
// answers the epochs (a GGA followed by its VTG).
int ParseStream(const QByteArray &stream)
{
    TNMEAParser parser;
    int epochs = 0;
    bool position = false;
    for (int index = 0; index < stream.size();) {
        index = parser.Parse(stream.constData(), index, stream.size());
        position |= parser.TakeGGA() != nullptr;
        if (parser.TakeVTG() != nullptr && position) {
            ++epochs;
            position = false;
        }
        parser.TakeGSA();
        parser.TakeZDA();
        parser.TakeGPSSatellites();
        parser.TakeGlonassSatellites();
        parser.TakeRMC();
        parser.TakeFixTime();
    }
    return epochs;
}

int HexValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The least any NMEA reader does: finds each line's end and checks the checksum of the
// sentence on it. Answers the sentences with a good checksum. Kept out of line, so that
// the yardstick is compiled alike wherever it is called.
__attribute__((noinline)) int ChecksumPass(const QByteArray &stream)
{
    const char *p = stream.constData();
    const char *const end = p + stream.size();
    int good = 0;
    while (p < end) {
        const char *line = p;
        const char *newline = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        p = newline ? newline + 1 : end;
        if (*line != '$')
            continue;
        unsigned sum = 0;
        const char *c = line + 1;
        for (; c < p && *c != '*'; ++c)
            sum ^= static_cast<unsigned char>(*c);
        if (p - c >= 3 && HexValue(c[1]) * 16 + HexValue(c[2]) == int(sum))
            ++good;
    }
    return good;
}

double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

void BM_ParseRecordedStream(benchmark::State &state)
{
    const QByteArray stream = RecordedStream();
    int epochs = 0;
    for (auto _ : state)
        epochs += ParseStream(stream);
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
    state.counters["epochs"] = benchmark::Counter(epochs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseRecordedStream)->Unit(benchmark::kMillisecond);

void BM_ChecksumPassRecordedStream(benchmark::State &state)
{
    const QByteArray stream = RecordedStream();
    for (auto _ : state) {
        // The same bytes every time: the pass may not be worked out once for all.
        benchmark::DoNotOptimize(stream.constData());
        benchmark::DoNotOptimize(ChecksumPass(stream));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
}
BENCHMARK(BM_ChecksumPassRecordedStream)->Unit(benchmark::kMillisecond);

// The parser and the checksum pass over the same bytes in turn, each timed on the
// thread's own CPU clock, so that a loaded machine slows both alike. parser_share: the
// parser's speed as a share of the pass's (the goal: at least 0.12).
void BM_ParserShareOfChecksumPass(benchmark::State &state)
{
    const QByteArray stream = Stream(state);
    double parsing = 0.0;
    double checking = 0.0;
    int epochs = 0;
    int sentences = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        epochs = ParseStream(stream);
        const double parsed = ThreadSeconds();
        sentences = ChecksumPass(stream);
        checking += ThreadSeconds() - parsed;
        parsing += parsed - start;
        benchmark::DoNotOptimize(epochs);
        benchmark::DoNotOptimize(sentences);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size() * 2);
    state.counters["parser_share"] = parsing > 0.0 ? checking / parsing : 0.0;
    // What each side found in the stream.
    state.counters["epochs"] = epochs;
    state.counters["sentences"] = sentences;
    state.counters["parser_bytes_per_second"] =
        parsing > 0.0 ? double(state.iterations()) * double(stream.size()) / parsing : 0.0;
}
BENCHMARK(BM_ParserShareOfChecksumPass)->ArgName("generated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a coordinator needs around it: an application, the configuration and the user log
// (the GPS information logs what it decides, as in the console), and the receiver's
// connection serving the stream from memory.
struct SCoordinatorRoad
{
    explicit SCoordinatorRoad(const QByteArray &stream) : port(stream)
    {
        static int argc = 1;
        static char name[] = "bench_gps";
        static char *argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        ConfigManager = &config;
        UserLogAccessorPtr = &log;
        controller.m_receiverConnection = &connection;
    }
    ~SCoordinatorRoad()
    {
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    TConfigManager config;
    TUserLogAccessor log;
    TReplayPort port;
    TConnection connection {&port, &port};
    TVerdaController controller;
};

// The coordinator in its own thread reading the recorded stream in blocks of 4096 bytes:
// parsing, publishing after every block and completing the epochs.
void BM_ProcessGPSDataPerBlock(benchmark::State &state)
{
    const QByteArray stream = RecordedStream();
    SCoordinatorRoad road(stream);
    TReplayPort &port = road.port;
    auto *coordinator = new TGPSCoordinator;
    coordinator->start(QThread::HighPriority);

    for (auto _ : state) {
        port.Rewind();
        QMetaObject::invokeMethod(
            coordinator, [&] { coordinator->OnGPSDataAvailable(stream.size()); }, Qt::BlockingQueuedConnection);
    }
    const int blocks = (stream.size() + TGPSCoordinator::BlockSize - 1) / TGPSCoordinator::BlockSize;
    state.SetItemsProcessed(int64_t(state.iterations()) * blocks);
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());

    coordinator->Stop();
    coordinator->wait();
    delete coordinator;
}
// The work is done in the coordinator's thread, so the wall clock counts.
BENCHMARK(BM_ProcessGPSDataPerBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recorded drive as its receiver sent it, one cycle (from a GGA to the next) a read,
// up to its silence of five seconds: read in one go, the cycles after it would come with
// the vehicle 15 m on in no time of the console's.
QByteArrayList RecordedCycles()
{
    QByteArrayList cycles;
    const QByteArray stream = RecordedStream();
    const int silence = stream.indexOf("$GPGGA,120105.00");
    const int size = silence < 0 ? int(stream.size()) : silence;
    for (int start = 0; start < size;) {
        const int next = stream.indexOf("$GPGGA", start + 1);
        const int end = next < 0 || next > size ? size : next;
        cycles << stream.mid(start, end - start);
        start = end;
    }
    return cycles;
}

// The GPS epoch: a fresh coordinator in its own thread reads the recorded drive cycle by
// cycle, as from the receiver, and completes its epochs. The time is the coordinator
// thread's own CPU time for the drive, so that a loaded machine counts only the work;
// us_per_epoch: that time over the epochs it published.
void BM_GPSEpochThreadCPU(benchmark::State &state)
{
    const QByteArrayList cycles = RecordedCycles();
    SCoordinatorRoad road(cycles.join());
    TReplayPort &port = road.port;
    double seconds = 0.0;
    long long epochs = 0;
    for (auto _ : state) {
        auto *coordinator = new TGPSCoordinator;
        int published = 0;
        QObject::connect(coordinator, &TGPSCoordinator::OnGPSData, coordinator, [&published] { ++published; },
                         Qt::DirectConnection);
        coordinator->start(QThread::HighPriority);
        port.Rewind();
        double used = 0.0;
        QMetaObject::invokeMethod(
            coordinator,
            [&] {
                const double start = ThreadSeconds();
                for (const QByteArray &cycle : cycles)
                    coordinator->OnGPSDataAvailable(cycle.size());
                used = ThreadSeconds() - start;
            },
            Qt::BlockingQueuedConnection);
        coordinator->Stop();
        coordinator->wait();
        delete coordinator;
        state.SetIterationTime(used);
        seconds += used;
        epochs += published;
    }
    state.counters["epochs"] = double(epochs) / double(state.iterations());
    state.counters["us_per_epoch"] = epochs > 0 ? seconds * 1e6 / double(epochs) : 0.0;
}
BENCHMARK(BM_GPSEpochThreadCPU)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
