#include "TRemoteViewScheme.h"
#include "TVncClientThread.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QUrl>

namespace {

// What a window does with each changed rectangle of the shared display: copy its whole
// area out of the client's frame (the client thread waits meanwhile), then paint the
// changed part of it. Here for the full view, the largest area, and a changed rectangle
// of the given side.
void UpdateFullViewArea(benchmark::State &state)
{
    TVncClientThread client(nullptr, QUrl(QStringLiteral("vnc://127.0.0.1:5901")));
    QImage frame(1368, 753, QImage::Format_RGB32);
    frame.fill(qRgb(40, 120, 60));
    client.SetImage(frame);
    const QRect area = RemoteViewScheme::AreaOf(RemoteViewScheme::FullViewArea, 0);
    QImage window(area.size(), QImage::Format_RGB32);
    const int side = int(state.range(0));
    const QRect changed = RemoteViewScheme::RelativeUpdate(area, 100, 100, side, side);
    for (auto _ : state) {
        const QImage picture = client.GetImage(area.x(), area.y(), area.width(), area.height());
        QPainter painter(&window);
        RemoteViewScheme::PaintPicture(painter, picture, QPoint(0, 0), changed);
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UpdateFullViewArea)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace
