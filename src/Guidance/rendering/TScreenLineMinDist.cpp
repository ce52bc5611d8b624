#include "TScreenLineMinDist.h"

#include "WPVectorHelpers.h"

#include <QPointF>

void TScreenLineMinDist::HandleLine(const QPointF &a, const QPointF &b)
{
    const TWorldPoint target(float(m_Target.x()), float(m_Target.y()));
    const TWorldPoint closest = WPVectorHelpers::ClosestPointOnSegment(
        target, TWorldPoint(float(a.x()), float(a.y())), TWorldPoint(float(b.x()), float(b.y())));
    const float distance = closest.DistanceTo(target);
    // Strictly closer: of two segments at the same distance the first one stays.
    if (m_ShortestDistance > distance) {
        m_ShortestDistance = distance;
        m_Nearest = QPoint(int(closest.x), int(closest.y));
    }
}
