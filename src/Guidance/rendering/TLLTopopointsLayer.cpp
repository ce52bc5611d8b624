/*
 * Keeps two lists of survey points, interior and perimeter, and draws each with its own icon.
 * Slots replace one list from the layer source or append a single point, and all access is under
 * m_Mutex. Nothing shows until InitializeLayersSlot has fetched the icons.
 */
#include "TLLTopopointsLayer.h"

#include "TLLLayerSource.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QMutexLocker>

#include <climits>

TLLTopopointsLayer::TLLTopopointsLayer(TScene *scene)
    : TLayer(scene)
    , m_Adapter(LLLayerSourcePtr)
{
    if (m_Adapter)
        m_Adapter->ConnectLevellingLayer(this);
}

QVector<TWorldPoint> TLLTopopointsLayer::GetTopopoints(bool perimeterPoints) const
{
    QMutexLocker lock(&m_Mutex);
    return perimeterPoints ? m_PerimeterPoints : m_Topopoints;
}

void TLLTopopointsLayer::InitializeLayersSlot()
{
    QMutexLocker lock(&m_Mutex);
    // Icons already fetched are kept; a fetch that gave none is tried again on the next call.
    if (!m_Icons.isEmpty())
        return;
    const std::vector<QImage> icons = m_Adapter ? m_Adapter->GetTopopointIcons() : std::vector<QImage>();
    m_Icons = QVector<QImage>(icons.begin(), icons.end());
}

void TLLTopopointsLayer::TopopointsChangedSlot(bool arePerimeterPoints)
{
    QMutexLocker lock(&m_Mutex);
    // The flag selects both the list fetched and the list replaced. Without an adapter that list
    // becomes empty.
    const std::vector<TWorldPoint> points =
        m_Adapter ? m_Adapter->GetTopopoints(arePerimeterPoints) : std::vector<TWorldPoint>();
    (arePerimeterPoints ? m_PerimeterPoints : m_Topopoints) = QVector<TWorldPoint>(points.begin(), points.end());
}

void TLLTopopointsLayer::TopopointAddedSlot(TWorldPoint wp, bool isPerimeterPoint)
{
    QMutexLocker lock(&m_Mutex);
    (isPerimeterPoint ? m_PerimeterPoints : m_Topopoints).append(wp);
}

void TLLTopopointsLayer::Render()
{
    QMutexLocker lock(&m_Mutex);
    // A list whose icon is missing is not drawn.
    if (m_Icons.size() > 0)
        DrawPoints(m_Topopoints, m_Icons[0]);
    if (m_Icons.size() > 1)
        DrawPoints(m_PerimeterPoints, m_Icons[1]);
}

void TLLTopopointsLayer::DrawPoints(const QVector<TWorldPoint> &points, const QImage &icon)
{
    // Both lists share this buffer and it only grows, so entries past the current list's size are
    // left from earlier draws.
    if (m_ScreenPoints.size() < points.size())
        m_ScreenPoints.resize(points.size());
    const QRect source = icon.rect();
    for (int i = 0; i < points.size(); ++i) {
        const QPoint point = m_View->MapToScreen(points[i]);
        m_ScreenPoints[i] = point;
        // A coordinate of INT_MAX is no usable screen position, so the point is skipped.
        if (point.x() == INT_MAX || point.y() == INT_MAX)
            continue;
        // Centres the icon on the point. QRect's right() is left + width - 1, so a 33 pixel icon
        // is shifted by (0 + 32) / 2 = 16.
        m_Surface->DrawImagePart(icon, source, point.x() - (source.left() + source.right()) / 2,
                                 point.y() - (source.top() + source.bottom()) / 2);
    }
}
