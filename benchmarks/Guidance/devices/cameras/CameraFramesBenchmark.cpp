// What one camera frame costs: its three renders, and its way from the driver's buffer
// to the consumer and back.
#include "FakeV4l2Device.h"
#include "TV4l2CameraInterface.h"
#include "TYUVTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>

namespace {

// The benchmark library may call a benchmark function several times, while a process can have just
// one Qt application. The static is therefore constructed on the first call and shared afterwards.
// argc and argv are static too, as Qt goes on using them.
QCoreApplication &Application()
{
    static int argc = 1;
    static char name[] = "bench_devices";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// Runs the calling thread's event loop until the condition holds, so slots queued to this thread
// can run and make it true. Answers false after 30 seconds without success.
bool WaitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Shared body of the three render benchmarks: the member pointer selects the render, and the
// stored frame is the same for each.
void Render(benchmark::State &state, bool (TYUVTools::*render)(unsigned long, bool))
{
    Application();
    TYUVTools tools;
    tools.start(QThread::LowPriority);
    // An empty call that blocks until the tools' thread has run it, which proves that its event
    // loop is up before any timing starts.
    QMetaObject::invokeMethod(&tools, [] {}, Qt::BlockingQueuedConnection);
    QByteArray frame(640 * 480 * 2, 0);
    // The values wrap at 256: byte 37 gets 259 - 256 = 3. As 7 is odd, all 256 byte values occur,
    // so the picture is not uniform.
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = char(i * 7);
    tools.StoreFrame(100, 0, 1, reinterpret_cast<const unsigned char *>(frame.constData()));
    for (auto _ : state)
        (tools.*render)(100, false);
    // Frames a second, and the camera's bytes a second they stand for.
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * frame.size());
    // The thread has to be finished before the object goes out of scope, since destroying a
    // running QThread aborts the program.
    tools.Stop();
    tools.wait();
}

void BM_RenderFull(benchmark::State &state)
{
    Render(state, &TYUVTools::SoftwareRenderFull);
}
BENCHMARK(BM_RenderFull);

void BM_RenderHalf(benchmark::State &state)
{
    Render(state, &TYUVTools::SoftwareRenderHalf);
}
BENCHMARK(BM_RenderHalf);

void BM_RenderThumbnail(benchmark::State &state)
{
    Render(state, &TYUVTools::SoftwareRenderThumbnail);
}
BENCHMARK(BM_RenderThumbnail);

// A frame dequeued, copied out, delivered to the consumer's thread and put back.
void BM_CaptureFrameRoundTrip(benchmark::State &state)
{
    Application();
    QTemporaryDir root;
    QDir().mkpath(root.path() + QStringLiteral("/dev"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at once; just
    // the name has to exist under the substitute root.
    QFile(root.path() + QStringLiteral("/dev/video0")).open(QIODevice::WriteOnly);
    const QByteArray savedRoot = qgetenv("AGTERM_SYSROOT");
    qputenv("AGTERM_SYSROOT", root.path().toLocal8Bit());
    FakeV4l2Device device;
    {
        // The inner block destroys the camera before the fake device and before the environment is
        // put back.
        TV4l2CameraInterface camera;
        std::atomic<int> delivered {0};
        QObject receiver;
        // The receiver lives in the benchmark's thread, so signals emitted from the camera's
        // thread are queued and handled while WaitFor processes events.
        QObject::connect(&camera, &TCameraInterface::CameraPlugged, &receiver, [&](unsigned long id, unsigned) {
            camera.CameraSetup(id);
            camera.CameraStart(id, 0, 0, 0, 640, 480, 0.0f, ePAL, false);
        });
        QObject::connect(&camera, QOverload<unsigned long, unsigned char *, unsigned long>::of(
                                      &TCameraInterface::CameraFrameReady),
                         &receiver, [&](unsigned long id, unsigned char *, unsigned long number) {
                             ++delivered;
                             camera.CameraPutFrame(id, number);
                         });
        camera.start();
        // Frames are pushed only after streaming has been switched on, and the start-up stays out
        // of the timing.
        if (!WaitFor([&] { return device.Log().contains(QStringLiteral("STREAMON")); })) {
            state.SkipWithError("the camera did not start");
            return;
        }
        const QByteArray frame(640 * 480 * 2, 0x40);
        for (auto _ : state) {
            // The count is read before the push, so a delivery cannot slip in unnoticed between
            // the two.
            const int before = delivered;
            device.PushFrame(frame);
            WaitFor([&] { return delivered > before; });
        }
        state.SetItemsProcessed(int64_t(state.iterations()));
        state.SetBytesProcessed(int64_t(state.iterations()) * frame.size());
        camera.Stop();
        camera.wait();
    }
    qputenv("AGTERM_SYSROOT", savedRoot);
}
BENCHMARK(BM_CaptureFrameRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
