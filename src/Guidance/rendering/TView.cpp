/*
 * Selects one of three transformations by view mode and forwards the mapping calls to it through
 * m_Current. Update must run before mapping, and again whenever the camera or surface changes;
 * until then calls reach the fixed transformation without a setup from here. ProjectPoints and
 * ProjectSegment do their own arithmetic on the current matrix, so that segments can be cut before
 * the perspective divide.
 */
#include "TView.h"

#include "RenderingNumbers.h"

namespace {

constexpr double NearWeight = 0.01;

} // namespace

void TView::Update(int mode, const TWorldPoint &camera, float zoom, int width, int height, float heading,
                   int offsetX)
{
    m_ViewMode = mode;
    switch (mode) {
    case 1:
        m_Current = &m_Rotation;
        break;
    case PerspectiveMode:
        m_Current = &m_Perspective;
        break;
    default:
        m_Current = &m_Fixed;
        break;
    }
    // Only the selected transformation is set up; the other two keep the values of their last use.
    m_Current->Setup(camera, zoom, width, height, heading, offsetX);
}

int TView::MapToScreen(const TWorldPoint *points, QPoint *out, int count, int capacity) const
{
    return m_Current->MapToScreen(points, out, count, capacity);
}

int TView::MapToScreenF(const TWorldPoint *points, QPointF *out, int count, int capacity) const
{
    return m_Current->MapToScreenF(points, out, count, capacity);
}

void TView::MapSegmentStrip(TSegmentStrip &strip) const
{
    m_Current->MapSegmentStrip(strip);
}

void TView::MapSegmentStrip(TSegmentStripF &strip) const
{
    m_Current->MapSegmentStrip(strip);
}

QPoint TView::MapToScreen(const TWorldPoint &point) const
{
    return m_Current->MapToScreen(point);
}

QPointF TView::MapToScreenF(const TWorldPoint &point) const
{
    return m_Current->MapToScreenF(point);
}

void TView::ProjectPoints(const TWorldPoint *points, QPointF *out, double *weights, int count) const
{
    const QTransform t = m_Current->GetTransform();
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x;
        const double y = points[i].y;
        // QTransform multiplies row vectors, hence m21 and m31 in the x term. In a view without
        // perspective the weight is 1.
        out[i] = QPointF(t.m11() * x + t.m21() * y + t.m31(), t.m12() * x + t.m22() * y + t.m32());
        weights[i] = t.m13() * x + t.m23() * y + t.m33();
    }
}

bool TView::ProjectSegment(const TWorldPoint &a, const TWorldPoint &b, QPointF &outA, QPointF &outB, int width,
                           int height) const
{
    const TWorldPoint points[2] = {a, b};
    QPointF projected[2];
    double weights[2];
    ProjectPoints(points, projected, weights, 2);

    if (weights[0] < NearWeight && weights[1] < NearWeight)
        return false;
    // Move the end behind the near weight along the segment up to it.
    for (int near = 0; near < 2; ++near) {
        const int far = 1 - near;
        if (weights[near] >= NearWeight)
            continue;
        // The far weight is at least NearWeight and the near one below it, so the divisor is
        // positive. Weights of -0.99 and 1.01 give t = 0.5, the midpoint. Interpolating before the
        // divide keeps the cut on the projected line.
        const double t = (NearWeight - weights[near]) / (weights[far] - weights[near]);
        projected[near] += t * (projected[far] - projected[near]);
        weights[near] = NearWeight;
    }

    const QPointF p = projected[0] / weights[0];
    const QPointF q = projected[1] / weights[1];
    // Rejects only when both ends lie beyond the same side. On an 800 by 600 screen a segment from
    // (-100, 10) to (10, -100) passes outside the corner and is still accepted. On rejection outA
    // and outB stay untouched.
    if ((p.x() < 0 && q.x() < 0) || (p.x() >= width && q.x() >= width) || (p.y() < 0 && q.y() < 0) ||
        (p.y() >= height && q.y() >= height))
        return false;
    outA = p;
    outB = q;
    return true;
}

TWorldPoint TView::MapToWorld(const QPoint &pixel) const
{
    return m_Current->MapToWorld(pixel);
}

void TView::GetFrustum(TFrustum &frustum) const
{
    m_Current->GetFrustum(frustum);
}

int TView::GetSkyHeight() const
{
    // Tests the mode as stored, so an unknown mode, shown by the fixed view, gives 0.
    return m_ViewMode == PerspectiveMode ? m_Perspective.GetSkyHeight() : 0;
}

int TView::GetGroundHeight() const
{
    return m_ViewMode == PerspectiveMode ? m_Perspective.GetGroundHeight() : 0;
}

QTransform TView::GetTransform() const
{
    return m_Current->GetTransform();
}
