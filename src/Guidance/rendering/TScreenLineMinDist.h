#ifndef TSCREENLINEMINDIST_H
#define TSCREENLINEMINDIST_H

#include "TScreenLineHandler.h"

#include <QPoint>

// Finds the point of the walked segments nearest to a target pixel, within a radius:
// what a touch picks.
class TScreenLineMinDist : public TScreenLineHandler
{
public:
    // Only segments closer than the radius count.
    TScreenLineMinDist(const QPoint &target, float radius) : m_ShortestDistance(radius), m_Target(target) {}

    void HandleLine(const QPointF &a, const QPointF &b) override;

    float GetShortestDistance() const { return m_ShortestDistance; }
    // (0, 0) until a segment came closer than the radius.
    QPoint GetNearestPixel() const { return m_Nearest; }

private:
    float m_ShortestDistance;
    QPoint m_Target;
    QPoint m_Nearest;
};

#endif
