/*
 * Scales flag point icons to one square size and looks them up by type number.
 */
#include "FlagPointIcons.h"

namespace FlagPointIcons {

QList<QImage> Scaled(const QList<QImage> &icons)
{
    QList<QImage> scaled;
    // The aspect ratio is dropped: 64 x 48 becomes 32 x 32.
    for (const QImage &icon : icons)
        scaled.append(icon.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return scaled;
}

QImage ForType(const QList<QImage> &icons, int type)
{
    return type >= 0 && type < icons.size() ? icons[type] : QImage();
}

} // namespace FlagPointIcons
