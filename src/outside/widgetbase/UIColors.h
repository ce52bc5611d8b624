#ifndef UICOLORS_H
#define UICOLORS_H

#include <QColor>

// Colours the UI base library's widgets share: the transparent fill of drawn pictures
// and the colour of ordinary text.
extern const QColor clearColor;
extern const QColor regularTextColor;

#endif
