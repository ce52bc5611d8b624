#ifndef LAYOUTCHECK_H
#define LAYOUTCHECK_H

#include "WalkedConsole.h"

#include <QImage>
#include <QRect>
#include <QStringList>

// What an operator would see wrong in the layout of what the console shows, read from
// the widget-tree plug-in's list: one line per fault, empty when there is none.
namespace Layout {

// The texts of labels and buttons that do not fit their rectangle (elided, wrapped out
// of it, or clipped by a parent or the panel's edge).
QStringList CutTexts(const TShownWidgets &widgets, const QRect &panel);
// Two widgets that take a touch lying over one another in the same window, neither
// inside the other; and a label's text drawn under a widget that takes a touch.
QStringList Overlaps(const TShownWidgets &widgets);
// The buttons and menu elements that show no text, no icon and no picture.
QStringList EmptyFaces(const TShownWidgets &widgets);
// Whether the area is the plain black of a window that draws nothing: most of it black,
// and hardly a colour else.
bool PlainBlack(const QImage &picture, const QRect &area);
// All three lists together.
QStringList Faults(const TShownWidgets &widgets, const QRect &panel);

} // namespace Layout

#endif
