#ifndef TPERSPECTIVETRANSFORMATION_H
#define TPERSPECTIVETRANSFORMATION_H

#include "TTransformation.h"

// View from behind and above the camera point, looking along the heading. The top
// quarter of the surface is sky; the plane is drawn below it.
class TPerspectiveTransformation : public TTransformation
{
public:
    using TTransformation::MapToScreen;
    using TTransformation::MapToScreenF;

    void Setup(const TWorldPoint &camera, float zoom, int width, int height, float heading, int offsetX) override;
    // A point level with the eye or behind it maps to (2147483647, 2147483647).
    QPoint MapToScreen(const TWorldPoint &point) const override;
    QPointF MapToScreenF(const TWorldPoint &point) const override;
    void GetFrustum(TFrustum &frustum) const override;

    int GetGroundHeight() const { return int(m_GroundHeight); }
    int GetSkyHeight() const { return m_SkyHeight; }

private:
    // False when the point is level with the eye or behind it.
    bool Project(const TWorldPoint &point, QPointF &screen) const;

    float m_GroundHeight = 0.0f;
    int m_SkyHeight = 0;
};

#endif
