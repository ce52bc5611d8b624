#ifndef TROTATIONTRANSFORMATION_H
#define TROTATIONTRANSFORMATION_H

#include "TTransformation.h"

// Top view turned so that the camera heading points up the screen.
class TRotationTransformation : public TTransformation
{
public:
    void Setup(const TWorldPoint &camera, float zoom, int width, int height, float heading, int offsetX) override;
    void GetFrustum(TFrustum &frustum) const override;
};

#endif
