#include "TFixedTransformation.h"

void TFixedTransformation::Setup(const TWorldPoint &camera, float zoom, int width, int height, float, int offsetX)
{
    m_Width = width;
    m_Height = height;
    m_Transform = QTransform::fromTranslate(-camera.x, -camera.y) * TopViewScale(zoom) *
                  QTransform::fromTranslate(width / 2 + offsetX, height / 2);
}

void TFixedTransformation::GetFrustum(TFrustum &frustum) const
{
    // An overflow is not reported here: the frustum keeps the cells that fitted.
    UpdateFrustum(frustum, 0, m_Height);
}
