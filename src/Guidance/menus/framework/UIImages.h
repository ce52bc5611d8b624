#ifndef UIIMAGES_H
#define UIIMAGES_H

#include <QPixmap>

class QString;

// A picture of the map screen's own resources (":/Images/Resources/..."); null when
// there is none.
QPixmap LoadUIImage(const QString &path);

#endif
