#ifndef LAYOUTCHECK_H
#define LAYOUTCHECK_H

#include "WalkedConsole.h"

#include <QImage>
#include <QRect>
#include <QStringList>

// What an operator would see wrong in the layout of what the console shows, read from
// the widget-tree plug-in's list: one line per fault, empty when there is none.
namespace Layout {

// The texts of labels, buttons and drawn rows that do not fit their rectangle (elided,
// wrapped out of it, or clipped by a parent or the panel's edge).
QStringList CutTexts(const TShownWidgets &widgets, const QRect &panel);
// Two widgets that take a touch lying over one another in the same window, neither
// inside the other; a label's text drawn under a widget that takes a touch; and two
// labels' texts drawn over one another.
QStringList Overlaps(const TShownWidgets &widgets);
// The texts drawn against an edge: a label's at its window's side, a control's at its own
// face's side, with no margin between (or beyond it, into what lies beside).
QStringList EdgeTexts(const TShownWidgets &widgets);
// The buttons and menu elements that show no text, no icon and no picture.
QStringList EmptyFaces(const TShownWidgets &widgets);
// The tabs of a page that show a bare number, which says nothing of what they stand for.
QStringList BareTabs(const TShownWidgets &widgets);
// The texts drawn in a font smaller than the panels let an operator read.
QStringList SmallTexts(const TShownWidgets &widgets);
// The texts whose ink stands out too little from their background (where measured), a
// table's cells as running text.
QStringList FaintTexts(const TShownWidgets &widgets);
// The dashboard strips whose blocks end short of the strip's end: laid out for a
// smaller panel, or leaving an empty stretch.
QStringList UnfilledStrips(const TShownWidgets &widgets);
// The values stated without their unit: a figure with a decimal point and nothing after
// it (a count is a whole number and needs none), and figures of more decimals than any
// of the console's units shows. Not among the Faults: a position's coordinates are
// figures of their own.
QStringList UnitlessValues(const TShownWidgets &widgets);
// Whether the area is the plain black of a window that draws nothing: most of it black,
// and hardly a colour else.
bool PlainBlack(const QImage &picture, const QRect &area);
// All the lists together.
QStringList Faults(const TShownWidgets &widgets, const QRect &panel);

// Whether what the console shows stands still, so that its layout may be measured: every
// widget in the same place in each list read for a third of a second, and in three lists
// at least. Two lists read one after the other can both fall between two frames of a menu
// gliding out, or into a pause a loaded machine makes in its animation: measured then, the
// menu's lower elements lie one over the other where they set out from.
class TSettling
{
public:
    // The list read at that moment, in milliseconds of the walk's own clock; true once the
    // lists have stood still long enough.
    bool Holds(const TShownWidgets &widgets, qint64 atMs);

private:
    static constexpr qint64 StillMs = 300;
    static constexpr int StillLists = 3;
    QStringList m_Places;
    qint64 m_Since = 0;
    int m_Seen = 0;
};

} // namespace Layout

#endif
