#ifndef TFIXEDTRANSFORMATION_H
#define TFIXEDTRANSFORMATION_H

#include "TTransformation.h"

// Top view, north up: the plane scaled by the zoom in pixels per metre, +x to the
// right and +y downwards, the camera point in the middle of the surface.
class TFixedTransformation : public TTransformation
{
public:
    void Setup(const TWorldPoint &camera, float zoom, int width, int height, float heading, int offsetX) override;
    void GetFrustum(TFrustum &frustum) const override;
};

#endif
