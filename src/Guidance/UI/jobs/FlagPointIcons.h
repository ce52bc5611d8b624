#ifndef FLAGPOINTICONS_H
#define FLAGPOINTICONS_H

#include <QImage>
#include <QList>

// The flag point windows show the icons at one size.
namespace FlagPointIcons {

constexpr int IconSize = 32;

// Each icon scaled to the windows' size.
QList<QImage> Scaled(const QList<QImage> &icons);
// The icon of a flag point type; a null image for a type without an icon (a preset or a
// stored flag point may name a type the icons do not reach).
QImage ForType(const QList<QImage> &icons, int type);

} // namespace FlagPointIcons

#endif
