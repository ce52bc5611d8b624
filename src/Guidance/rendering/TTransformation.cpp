/*
 * Maps points between the field plane and the screen through the one matrix m_Transform. The
 * forward mappings all end in the virtual single-point MapToScreenF, so overriding that changes
 * the batch, strip and pixel versions as well.
 */
#include "TTransformation.h"

#include "TFrustum.h"
#include "TQuad.h"
#include "TSegmentStrip.h"

#include <algorithm>
#include <limits>

int TTransformation::MapToScreen(const TWorldPoint *points, QPoint *out, int count, int capacity) const
{
    if (count > capacity)
        return -1;
    for (int i = 0; i < count; ++i)
        out[i] = MapToScreen(points[i]);
    return 0;
}

int TTransformation::MapToScreenF(const TWorldPoint *points, QPointF *out, int count, int capacity) const
{
    if (count > capacity)
        return -1;
    for (int i = 0; i < count; ++i)
        out[i] = MapToScreenF(points[i]);
    return 0;
}

void TTransformation::MapSegmentStrip(TSegmentStrip &strip) const
{
    strip.m_RenderedCount = strip.m_Count;
    for (int i = 0; i < strip.m_Count; ++i)
        strip.m_ScreenPoints[i] = ToPixel(MapToScreenF(strip.m_Points[i]));
}

void TTransformation::MapSegmentStrip(TSegmentStripF &strip) const
{
    strip.m_RenderedCount = strip.m_Count;
    for (int i = 0; i < strip.m_Count; ++i)
        strip.m_ScreenPoints[i] = MapToScreenF(strip.m_Points[i]);
}

QPoint TTransformation::MapToScreen(const TWorldPoint &point) const
{
    return ToPixel(MapToScreenF(point));
}

QPointF TTransformation::MapToScreenF(const TWorldPoint &point) const
{
    return m_Transform.map(QPointF(point.x, point.y));
}

TWorldPoint TTransformation::MapToWorld(const QPoint &pixel) const
{
    // Inverts the matrix on each call. QTransform answers the identity for a singular matrix, so
    // the result is then the pixel's own coordinates.
    const QPointF p = m_Transform.inverted().map(QPointF(pixel));
    return TWorldPoint(float(p.x()), float(p.y()));
}

QPoint TTransformation::ToPixel(const QPointF &screen)
{
    // Converting a double outside the int range is undefined, hence the clamp before the cast.
    auto truncate = [](double value) {
        return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    };
    return QPoint(truncate(screen.x()), truncate(screen.y()));
}

QTransform TTransformation::TopViewScale(float zoom)
{
    // The scale sits in the homogeneous term: at zoom 4 it is 0.25, and dividing x = 10 by it
    // gives 40. The zoom must not be zero.
    return QTransform(1.0, 0.0, 2e-12, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0 / zoom);
}

bool TTransformation::UpdateFrustum(TFrustum &frustum, int top, int bottom) const
{
    // Corners go in as top left, top right, bottom left, bottom right.
    const TQuad quad(MapToWorld(QPoint(0, top)), MapToWorld(QPoint(m_Width, top)), MapToWorld(QPoint(0, bottom)),
                     MapToWorld(QPoint(m_Width, bottom)));
    return frustum.Update(quad);
}
