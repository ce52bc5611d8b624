#ifndef TTRANSFORMATION_H
#define TTRANSFORMATION_H

#include "TWorldPoint.h"

#include <QPoint>
#include <QPointF>
#include <QTransform>

class TFrustum;
class TSegmentStrip;
class TSegmentStripF;

// The mapping between the field plane and the pixels of a render surface for one view
// mode, kept as one projective matrix that the mode's Setup rebuilds every frame.
class TTransformation
{
public:
    TTransformation() = default;
    virtual ~TTransformation() = default;

    // heading is measured from +y towards +x, in radians; offsetX moves the camera point
    // sideways on the screen.
    virtual void Setup(const TWorldPoint &camera, float zoom, int width, int height, float heading,
                       int offsetX) = 0;
    // −1, nothing written, when the output holds fewer than count points.
    virtual int MapToScreen(const TWorldPoint *points, QPoint *out, int count, int capacity) const;
    virtual int MapToScreenF(const TWorldPoint *points, QPointF *out, int count, int capacity) const;
    virtual void MapSegmentStrip(TSegmentStrip &strip) const;
    virtual void MapSegmentStrip(TSegmentStripF &strip) const;
    virtual QPoint MapToScreen(const TWorldPoint &point) const;
    virtual QPointF MapToScreenF(const TWorldPoint &point) const;
    virtual TWorldPoint MapToWorld(const QPoint &pixel) const;
    // The part of the plane the surface shows.
    virtual void GetFrustum(TFrustum &frustum) const = 0;
    virtual QTransform GetTransform() const { return m_Transform; }

protected:
    // Hands the quad of the four screen corners to the frustum; false when not all
    // visible cells fit into it.
    bool UpdateFrustum(TFrustum &frustum, int top, int bottom) const;
    // The scaling of both top views as a projective matrix. The tiny m13 term keeps the
    // matrix projective, so that every view goes through the same homogeneous path; it
    // moves points by far less than a pixel.
    static QTransform TopViewScale(float zoom);
    // Truncated towards zero; points far off the screen are held to the int range.
    static QPoint ToPixel(const QPointF &screen);

    int m_Width = 0;
    int m_Height = 0;
    QTransform m_Transform;
};

#endif
