#include "TConfigManager.h"
#include "TConnection.h"
#include "TGPSCoordinator.h"
#include "TNMEAParser.h"
#include "TPort.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestPaths.h"

#include <QCoreApplication>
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
// sentence on it. Answers the sentences with a good checksum.
int ChecksumPass(const QByteArray &stream)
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
    const QByteArray stream = RecordedStream();
    double parsing = 0.0;
    double checking = 0.0;
    int results = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        results += ParseStream(stream);
        const double parsed = ThreadSeconds();
        results += ChecksumPass(stream);
        checking += ThreadSeconds() - parsed;
        parsing += parsed - start;
    }
    benchmark::DoNotOptimize(results);
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size() * 2);
    state.counters["parser_share"] = parsing > 0.0 ? checking / parsing : 0.0;
    state.counters["parser_bytes_per_second"] =
        parsing > 0.0 ? double(state.iterations()) * double(stream.size()) / parsing : 0.0;
}
BENCHMARK(BM_ParserShareOfChecksumPass)->Unit(benchmark::kMillisecond);

// The coordinator in its own thread reading the recorded stream in blocks of 4096 bytes:
// parsing, publishing after every block and completing the epochs.
void BM_ProcessGPSDataPerBlock(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_gps";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);

    TConfigManager config;
    ConfigManager = &config;
    // The GPS information logs what it decides, as in the console.
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    const QByteArray stream = RecordedStream();
    TReplayPort port(stream);
    TConnection connection(&port, &port);
    TVerdaController controller;
    controller.m_receiverConnection = &connection;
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
    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
}
// The work is done in the coordinator's thread, so the wall clock counts.
BENCHMARK(BM_ProcessGPSDataPerBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
