/*
 * Draws the benchmarks of a levelling survey as icons with shadowed labels and finds the one
 * nearest a touch. The slots copy icons and benchmarks from the adapter; Render maps the positions
 * to the screen and keeps the points, which Pick then measures against. Benchmarks, positions and
 * screen points share one index, and a single mutex guards them along with the icons.
 */
#include "TLLBenchmarkLayer.h"

#include "RenderingNumbers.h"

#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QColor>
#include <QMutexLocker>

#include <algorithm>
#include <climits>
#include <cstdlib>


TLLBenchmarkLayer::TLLBenchmarkLayer(TScene *scene)
    : TLayer(scene)
    , m_Adapter(LLLayerSourcePtr)
{
    if (m_Adapter)
        m_Adapter->ConnectLevellingLayer(this);
}

void TLLBenchmarkLayer::InitializeLayersSlot()
{
    QMutexLocker lock(&m_Mutex);
    // Icons are fetched once; while the list is still empty, a further call tries again.
    if (!m_Icons.isEmpty())
        return;
    const std::vector<QImage> icons = m_Adapter ? m_Adapter->GetBenchmarkIcons() : std::vector<QImage>();
    m_Icons = QVector<QImage>(icons.begin(), icons.end());
}

void TLLBenchmarkLayer::BenchmarksChangedSlot()
{
    QMutexLocker lock(&m_Mutex);
    const std::vector<TLLBenchmark> benchmarks = m_Adapter ? m_Adapter->GetBenchmarks() : std::vector<TLLBenchmark>();
    m_Benchmarks = QVector<TLLBenchmark>(benchmarks.begin(), benchmarks.end());
    m_Positions.clear();
    for (const TLLBenchmark &benchmark : benchmarks)
        m_Positions.push_back(benchmark.position);
    // Resized together with the positions, since Render writes through the same index without
    // checking it.
    m_ScreenPoints.assign(m_Positions.size(), QPoint());
}

void TLLBenchmarkLayer::Render()
{
    QMutexLocker lock(&m_Mutex);
    if (m_Icons.isEmpty())
        return;
    for (size_t i = 0; i < m_Positions.size(); ++i)
        m_ScreenPoints[i] = m_View->MapToScreen(m_Positions[i]);
    for (int i = 0; i < m_Benchmarks.size(); ++i) {
        const QPoint point = m_ScreenPoints[size_t(i)];
        // Benchmarks 0 and 1 use icons 0 and 1, and index 5, like every one from 2 on, uses icon
        // 2.
        const int iconIndex = std::min(i, 2);
        // With fewer icons than expected the benchmarks without one are not drawn.
        if (point == Unshown || iconIndex >= m_Icons.size())
            continue;
        const QImage &icon = m_Icons[iconIndex];
        const QRect source = icon.rect();
        // QRect's right and bottom are inclusive, so an icon 32 pixels wide spans 0 to 31 and is
        // shifted left by 15 to centre it on the point.
        m_Surface->DrawImagePart(icon, source, point.x() - (source.left() + source.right()) / 2,
                                 point.y() - (source.top() + source.bottom()) / 2);
        const QString &label = m_Benchmarks[i].name;
        if (label.isEmpty())
            continue;
        // White on a black shadow one pixel to the lower right.
        const int x = point.x() + icon.width() / 2;
        const int y = point.y() - icon.height() / 4;
        m_Surface->SetColor(Qt::black);
        // Both corners are inclusive, which makes the shadow box 120 by 30 pixels, the same size
        // as the white one. The shadow has to be drawn first, or it would cover the text.
        m_Surface->DrawText(QRect(QPoint(x + 1, y + 1), QPoint(x + 120, y + 30)), LabelFlags, label);
        m_Surface->SetColor(Qt::white);
        m_Surface->DrawText(QRect(QPoint(x, y), QPoint(x + 119, y + 29)), LabelFlags, label);
    }
}

bool TLLBenchmarkLayer::Pick(int x, int y, float radius, TPickResult &result)
{
    QMutexLocker lock(&m_Mutex);
    // The radius is the distance to beat, so a benchmark exactly at the radius is not picked, and
    // a radius of 0 finds nothing. On a miss the caller still gets this distance and an empty text
    // list.
    result.distance = radius;
    result.texts.clear();
    int found = -1;
    for (int i = 0; i < m_Benchmarks.size() && size_t(i) < m_ScreenPoints.size(); ++i) {
        const QPoint point = m_ScreenPoints[size_t(i)];
        if (point == Unshown)
            continue;
        // City-block distance: a touch 3 pixels across and 4 down from the point is 7 away, not 5.
        const int distance = std::abs(x - point.x()) + std::abs(y - point.y());
        // The comparison is strict, so of two equally near benchmarks the one with the lower index
        // wins.
        if (result.distance > float(distance)) {
            found = i;
            result.itemId = i;
            result.distance = float(distance);
            result.x = point.x();
            result.y = point.y();
        }
    }
    if (found < 0 || !(radius > result.distance))
        return false;
    // A hit reports a tenth of the radius instead of the measured distance: with a radius of 20 it
    // is 2, however near the touch was.
    result.distance = radius / 10.0f;
    result.texts.clear();
    result.texts.append(m_Benchmarks[found].name);
    result.texts.append(m_Benchmarks[found].description);
    return true;
}
