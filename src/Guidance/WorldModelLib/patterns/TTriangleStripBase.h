#ifndef TTRIANGLESTRIPBASE_H
#define TTRIANGLESTRIPBASE_H

#include "TWorldPoint.h"

#include <QColor>
#include <QPoint>
#include <QPointF>

class TSegment;

// A run of world points that a pattern hands to the map renderer, which projects them
// into screen points kept in the same object. Built on the caller's stack for one
// drawing pass; never shared between threads.
class TTriangleStripBase
{
public:
    static constexpr int MaxPoints = 999;
    static constexpr int ScreenCapacity = 2000;

    TTriangleStripBase() = default;
    virtual ~TTriangleStripBase() = default;

    // False when the strip is full.
    bool AddPoint(const TWorldPoint &point);
    // Appends end, then start; false when fewer than two places are left.
    bool AddSegment(const TSegment &segment);
    // Continues the next run from the last two points the renderer drew. Called right
    // after the strip was handed to the renderer.
    void Restart();
    void Clear();

    int GetPointCount() const { return m_Count; }
    int GetRenderedCount() const { return m_RenderedCount; }

    TWorldPoint m_Points[MaxPoints + 1];
    int m_RenderedCount = 0;
    int m_Count = 0;
    QColor m_Color = QColor(0, 0, 0, 255);
};

// Screen points in whole pixels.
class TTriangleStrip : public TTriangleStripBase
{
public:
    QPoint m_ScreenPoints[ScreenCapacity];
};

// Screen points in fractions of a pixel.
class TTriangleStripF : public TTriangleStripBase
{
public:
    QPointF m_ScreenPoints[ScreenCapacity];
};

#endif
