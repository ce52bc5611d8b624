/*
 * Draws flag points as icons with their names and finds the flag nearest to a touch. Setting the
 * flags fills parallel lists of flags, world positions and screen positions, in which one index
 * means the same flag throughout. Rendering projects the world positions into the screen list, and
 * picking measures against that list, so a touch is matched to the last drawn frame. The picked
 * index also selects which flag gets the halo.
 */
#include "TFlagPointLayer.h"

#include "MapImages.h"
#include "TMapLayerServices.h"
#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QMutexLocker>
#include <QRect>

#include <climits>
#include <cstdlib>

namespace {

// Where the view puts a point it cannot place, behind the camera.
bool IsOffView(const QPoint &point)
{
    // Such points must be skipped before any arithmetic, as adding even half an icon's width to
    // INT_MAX overflows.
    return point.x() == INT_MAX && point.y() == INT_MAX;
}

} // namespace

TFlagPointLayer::TFlagPointLayer(TScene *scene)
    : TLayer(scene)
{
    const QList<QImage> icons = MapLayerServicesPtr ? MapLayerServicesPtr->GetFlagPointIcons() : QList<QImage>();
    for (const QImage &icon : icons)
        m_Icons.append(icon.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_Halo = LoadMapImage(QStringLiteral(":/Images/Resources/Halo.png"))
                 .scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void TFlagPointLayer::SetFlagPoints(const QList<TFlagPoint> &flagPoints)
{
    QMutexLocker locker(&m_Mutex);
    m_FlagPoints = flagPoints;
    m_WorldPositions.clear();
    for (const TFlagPoint &flag : flagPoints)
        m_WorldPositions.push_back(flag.m_LocalPosition);
    // Sized here so that rendering can write one screen position per flag without allocating.
    m_ScreenPositions.assign(m_WorldPositions.size(), QPoint());
}

void TFlagPointLayer::Render()
{
    QMutexLocker locker(&m_Mutex);
    const int count = int(m_WorldPositions.size());
    if (count == 0)
        return;
    m_View->MapToScreen(m_WorldPositions.data(), m_ScreenPositions.data(), count, count);
    for (int i = 0; i < count; ++i) {
        const QPoint &screen = m_ScreenPositions[size_t(i)];
        if (IsOffView(screen))
            continue;
        const TFlagPoint &flag = m_FlagPoints.at(i);
        // A type the icon set lacks draws its name only.
        const QImage icon = flag.m_Type >= 0 && flag.m_Type < m_Icons.size() ? m_Icons.at(flag.m_Type) : QImage();
        // A missing icon still reserves a full-size frame, which keeps the name where it would
        // stand beside an icon.
        const QRect frame = icon.isNull() ? QRect(0, 0, IconSize, IconSize) : icon.rect();
        const QPoint centre = frame.center();
        const int left = screen.x() - centre.x();
        const int top = screen.y() - centre.y();
        if (!icon.isNull())
            m_Surface->DrawImagePart(icon, icon.rect(), left, top);
        if (i == m_HighlightedIndex) {
            m_Surface->SetOpacity(0.5f);
            m_Surface->DrawImagePart(m_Halo, m_Halo.rect(), left, top);
            // Opacity stays set on the surface, so without this the name and the following flags
            // would be drawn half transparent.
            m_Surface->SetOpacity(1.0f);
        }
        if (flag.m_Name.isEmpty())
            continue;
        // White with a black shadow to its lower right, from the icon's right edge.
        const QPoint origin(screen.x() + frame.width() / 2, screen.y() + frame.height() / -4);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        m_Surface->SetColor(Qt::black);
        m_Surface->DrawText(QRect(origin + QPoint(1, 1), QSize(120, 45)), flags, flag.m_Name);
        m_Surface->SetColor(Qt::white);
        m_Surface->DrawText(QRect(origin, QSize(120, 45)), flags, flag.m_Name);
    }
}

bool TFlagPointLayer::Pick(int x, int y, float radius, TPickResult &result)
{
    result.distance = radius;
    for (int i = 0; i < int(m_ScreenPositions.size()); ++i) {
        const QPoint &screen = m_ScreenPositions[size_t(i)];
        if (IsOffView(screen))
            continue;
        // Distance is the sum of the horizontal and vertical offsets: a touch at (100, 100) is 7
        // from a flag at (103, 104). Only a strictly smaller distance replaces the best so far, so
        // the earlier flag wins a tie.
        const int distance = std::abs(x - screen.x()) + std::abs(y - screen.y());
        if (result.distance > distance) {
            result.itemId = i;
            result.distance = float(distance);
            result.x = screen.x();
            result.y = screen.y();
        }
    }
    // Still equal to the radius when no flag came closer, in which case the item id was not set
    // here.
    if (!(radius > result.distance))
        return false;
    // Scaled only after the radius test; 7 pixels are reported as 0.7.
    result.distance *= 0.1f;
    result.texts = {m_FlagPoints.at(result.itemId).m_Name};
    return true;
}

void TFlagPointLayer::Highlight(const TPickResult &result)
{
    m_HighlightedIndex = result.itemId;
}

void TFlagPointLayer::ClearHighlight()
{
    m_HighlightedIndex = -1;
}
