#ifndef TVIEW_H
#define TVIEW_H

#include "TFixedTransformation.h"
#include "TPerspectiveTransformation.h"
#include "TRotationTransformation.h"

// The camera of one scene: maps the field plane to the pixels of the scene's render
// surface and back through the transformation of the current view mode (0 fixed top
// view, 1 rotating top view, 2 perspective). Used by one rendering thread only.
class TView
{
public:
    TView() = default;
    virtual ~TView() = default;

    TView(const TView &) = delete;
    TView &operator=(const TView &) = delete;

    // Width and height are the surface's size, zoom pixels per metre in the top views.
    // A mode other than 1 or 2 selects the fixed view but is stored as given.
    void Update(int mode, const TWorldPoint &camera, float zoom, int width, int height, float heading, int offsetX);

    virtual int MapToScreen(const TWorldPoint *points, QPoint *out, int count, int capacity) const;
    virtual int MapToScreenF(const TWorldPoint *points, QPointF *out, int count, int capacity) const;
    virtual void MapSegmentStrip(TSegmentStrip &strip) const;
    virtual void MapSegmentStrip(TSegmentStripF &strip) const;
    virtual QPoint MapToScreen(const TWorldPoint &point) const;
    virtual QPointF MapToScreenF(const TWorldPoint &point) const;
    // Whether an image may be placed around the pixel with int arithmetic: false for a
    // point behind the eye or mapped so far off the screen that it was held to the int
    // range, where the image's corners would overflow (and nothing of it would show).
    static bool IsPlaceable(const QPoint &pixel)
    {
        constexpr int Reach = 1 << 24;
        return pixel.x() > -Reach && pixel.x() < Reach && pixel.y() > -Reach && pixel.y() < Reach;
    }
    // Homogeneous projection without the divide: out holds x·w and y·w, weights the w.
    virtual void ProjectPoints(const TWorldPoint *points, QPointF *out, double *weights, int count) const;
    // Projects a segment, cutting it where it comes closer to the eye than the weight
    // 0.01; false when it lies wholly behind that or wholly beyond one side of the
    // width × height screen.
    virtual bool ProjectSegment(const TWorldPoint &a, const TWorldPoint &b, QPointF &outA, QPointF &outB, int width,
                                int height) const;
    virtual TWorldPoint MapToWorld(const QPoint &pixel) const;
    virtual void GetFrustum(TFrustum &frustum) const;
    // Rows of sky and of ground in the perspective view; 0 in the top views.
    virtual int GetSkyHeight() const;
    virtual int GetGroundHeight() const;
    virtual QTransform GetTransform() const;

private:
    int m_ViewMode = 0;
    TFixedTransformation m_Fixed;
    TRotationTransformation m_Rotation;
    TPerspectiveTransformation m_Perspective;
    TTransformation *m_Current = &m_Fixed;
};

#endif
