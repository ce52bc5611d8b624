/*
 * Maps the field to a heading-up top view: Setup builds the matrix and stores the size that
 * GetFrustum then works from, so Setup runs first.
 */
#include "TRotationTransformation.h"

#include "ScreenGlobals.h"
#include "TTroubleCodeManager.h"

#include <cmath>

void TRotationTransformation::Setup(const TWorldPoint &camera, float zoom, int width, int height, float heading,
                                    int offsetX)
{
    m_Width = width;
    m_Height = height;
    // On small panels the camera sits in the lower quarter, so that more lies ahead.
    const float cameraRow = SCREEN_HEIGHT <= 272 ? 0.75f * float(height) : 0.5f * float(height);
    // The left factor applies first: the camera moves to the origin, the field turns about it,
    // then is scaled and placed. Heading pi, north, gives no turn.
    m_Transform = QTransform::fromTranslate(-camera.x, -camera.y) *
                  QTransform().rotateRadians(double(heading) - M_PI) * TopViewScale(zoom) *
                  QTransform::fromTranslate(width / 2 + offsetX, cameraRow);
}

void TRotationTransformation::GetFrustum(TFrustum &frustum) const
{
    if (!UpdateFrustum(frustum, 0, m_Height) && TroubleCodeManager)
        TroubleCodeManager->ReportTroubleCode(20001, 0, "E", "TRotationTransformation::GetFrustum failed");
}
