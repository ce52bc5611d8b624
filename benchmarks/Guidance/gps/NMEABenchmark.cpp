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

void BM_ParseRecordedStream(benchmark::State &state)
{
    const QByteArray stream = RecordedStream();
    int epochs = 0;
    for (auto _ : state) {
        TNMEAParser parser;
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
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
    state.counters["epochs"] = benchmark::Counter(epochs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseRecordedStream)->Unit(benchmark::kMillisecond);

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
