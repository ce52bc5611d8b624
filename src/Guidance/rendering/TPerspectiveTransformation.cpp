#include "TPerspectiveTransformation.h"

#include "TTroubleCodeManager.h"

#include <climits>
#include <cmath>

void TPerspectiveTransformation::Setup(const TWorldPoint &camera, float zoom, int width, int height, float heading,
                                       int offsetX)
{
    m_Width = width;
    m_SkyHeight = int(0.25 * height);
    const int ground = height - m_SkyHeight;
    m_Height = ground;
    m_GroundHeight = float(ground);

    const int centreColumn = width / 2 + offsetX;
    // The vanishing row lies a little above the top of the ground area.
    const int quarter = ground / 4;
    const int vanishingRow = m_SkyHeight + int(2.5 * quarter + (-1.4) * (2 * quarter) + 0.5);
    const float depth = float(ground * (0.5 * ground / zoom));

    // The eye stands back from the camera point so that the camera point is drawn at
    // 0.7 of the ground height below the vanishing row whatever the zoom.
    const TWorldPoint direction(std::sin(heading), std::cos(heading));
    const TWorldPoint eye = camera - ((direction * float(ground)) / zoom) / 1.4f;

    m_Transform = QTransform::fromTranslate(-eye.x, -eye.y) * QTransform().rotateRadians(heading) *
                  QTransform(-ground, 0.0, 0.0, centreColumn, vanishingRow, 1.0, 0.0, depth, 0.0);
    // Leaves the screen positions as they are and makes the weight the distance ahead
    // of the eye in ground heights.
    if (ground != 0)
        m_Transform *= 1.0 / ground;
}

bool TPerspectiveTransformation::Project(const TWorldPoint &point, QPointF &screen) const
{
    const QTransform &t = m_Transform;
    const double w = t.m13() * point.x + t.m23() * point.y + t.m33();
    if (w <= 0.0)
        return false;
    screen = QPointF((t.m11() * point.x + t.m21() * point.y + t.m31()) / w,
                     (t.m12() * point.x + t.m22() * point.y + t.m32()) / w);
    return true;
}

QPoint TPerspectiveTransformation::MapToScreen(const TWorldPoint &point) const
{
    QPointF screen;
    if (!Project(point, screen))
        return QPoint(INT_MAX, INT_MAX);
    return ToPixel(screen);
}

QPointF TPerspectiveTransformation::MapToScreenF(const TWorldPoint &point) const
{
    QPointF screen;
    if (!Project(point, screen))
        return QPointF(INT_MAX, INT_MAX);
    return screen;
}

void TPerspectiveTransformation::GetFrustum(TFrustum &frustum) const
{
    // Only the ground area: the sky shows nothing of the plane.
    if (!UpdateFrustum(frustum, m_SkyHeight, m_SkyHeight + m_Height) && TroubleCodeManager)
        TroubleCodeManager->ReportTroubleCode(20001, 0, "E", "TPerspectiveTransformation::GetFrustum failed");
}
