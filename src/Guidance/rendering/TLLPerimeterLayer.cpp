/*
 * Keeps closed copies of the survey perimeters and draws them as thick white lines.
 * PerimetersChangedSlot fetches them and sizes the projection buffers that Render fills, so both
 * hold m_Mutex throughout. Render cuts each edge at the nearest weight, divides by the weight, and
 * drops edges wholly beyond one side of the surface.
 */
#include "TLLPerimeterLayer.h"

#include "TLLLayerSource.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QColor>
#include <QMutexLocker>

namespace {

// Nearer to the eye than this, a point is cut off.
constexpr double NearestWeight = 0.01;

// True only if both ends lie beyond the same side. An edge that passes a corner diagonally outside
// the surface still returns false and is drawn.
bool IsOutside(const QPointF &a, const QPointF &b, int width, int height)
{
    return (a.x() < 0 && b.x() < 0) || (a.x() >= width && b.x() >= width) || (a.y() < 0 && b.y() < 0)
        || (a.y() >= height && b.y() >= height);
}

} // namespace

TLLPerimeterLayer::TLLPerimeterLayer(TScene *scene)
    : TLayer(scene)
    , m_Adapter(LLLayerSourcePtr)
{
    if (m_Adapter)
        m_Adapter->ConnectLevellingLayer(this);
}

QVector<QVector<TWorldPoint>> TLLPerimeterLayer::GetPerimeters() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Perimeters;
}

void TLLPerimeterLayer::PerimetersChangedSlot()
{
    QMutexLocker lock(&m_Mutex);
    const std::vector<std::vector<TWorldPoint>> perimeters =
        m_Adapter ? m_Adapter->GetPerimeters() : std::vector<std::vector<TWorldPoint>>();
    m_Perimeters.clear();
    int longest = 0;
    for (const std::vector<TWorldPoint> &perimeter : perimeters) {
        QVector<TWorldPoint> closed(perimeter.begin(), perimeter.end());
        // Three points become four, so the drawing loop needs no special closing edge. An empty
        // perimeter stays empty and Render skips it.
        if (!closed.isEmpty())
            closed.append(closed.first());
        longest = std::max(longest, int(closed.size()));
        m_Perimeters.append(closed);
    }
    // Render hands raw buffer pointers to ProjectPoints, so the capacity must cover the longest
    // closed perimeter. It never shrinks.
    if (longest > m_Capacity) {
        m_Projected.assign(size_t(longest), QPointF());
        m_Weights.assign(size_t(longest), 0.0);
        m_Capacity = longest;
    }
}

void TLLPerimeterLayer::Render()
{
    QMutexLocker lock(&m_Mutex);
    if (m_Perimeters.isEmpty())
        return;
    m_Surface->SetColor(Qt::white);
    const int width = m_Surface->GetWidth();
    const int height = m_Surface->GetHeight();
    for (const QVector<TWorldPoint> &perimeter : m_Perimeters) {
        const int count = perimeter.size();
        if (count < 2)
            continue;
        m_View->ProjectPoints(perimeter.constData(), m_Projected.data(), m_Weights.data(), count);
        for (int i = 1; i < count; ++i) {
            QPointF a = m_Projected[size_t(i - 1)];
            QPointF b = m_Projected[size_t(i)];
            double wa = m_Weights[size_t(i - 1)];
            double wb = m_Weights[size_t(i)];
            if (wa < NearestWeight && wb < NearestWeight)
                continue;
            if (wa < NearestWeight) {
                // The cut is made before the divide, while the coordinates are still linear along
                // the edge. With wa = -0.99 and wb = 1.01 the factor is 1.0 / 2.0, the middle of
                // the edge.
                a += (b - a) * ((NearestWeight - wa) / (wb - wa));
                wa = NearestWeight;
            } else if (wb < NearestWeight) {
                b += (a - b) * ((NearestWeight - wb) / (wa - wb));
                wb = NearestWeight;
            }
            a /= wa;
            b /= wb;
            if (IsOutside(a, b, width, height))
                continue;
            m_Surface->DrawThickLine(a, b, false, 3.0);
        }
    }
}
