#include "LayoutCheck.h"

#include <QSet>

namespace Layout {

namespace {

QString Named(const SShownWidget &widget)
{
    QString named = widget.type;
    if (!widget.name.isEmpty())
        named += QLatin1Char(' ') + widget.name;
    if (!widget.text.isEmpty())
        named += QStringLiteral(" \"") + widget.text.left(60) + QLatin1Char('"');
    return named + QStringLiteral(" at %1,%2 %3x%4")
                       .arg(widget.area.x())
                       .arg(widget.area.y())
                       .arg(widget.area.width())
                       .arg(widget.area.height());
}

bool IsAncestor(const QVector<SShownWidget> &all, int ancestor, int widget)
{
    for (int at = all[widget].parent; at >= 0; at = all[at].parent) {
        if (at == ancestor)
            return true;
    }
    return false;
}

int Window(const QVector<SShownWidget> &all, int widget)
{
    int at = widget;
    while (all[at].parent >= 0)
        at = all[at].parent;
    return at;
}

// Whether two areas share more than a sliver: a pixel's touch of neighbours is no overlap.
bool Overlap(const QRect &one, const QRect &other)
{
    const QRect common = one.intersected(other);
    return common.width() > 2 && common.height() > 2;
}

bool Shown(const SShownWidget &widget)
{
    return widget.shownArea.width() > 0 && widget.shownArea.height() > 0;
}

// What takes a touch: the controls, the rows a page draws, and the dashboard's blocks,
// which open their lists.
bool Touched(const SShownWidget &widget)
{
    return widget.interactive || widget.type.endsWith(QLatin1String("Block"));
}

} // namespace

QStringList CutTexts(const TShownWidgets &widgets, const QRect &panel)
{
    QStringList faults;
    for (const SShownWidget &widget : widgets.All()) {
        if (!Shown(widget) || widget.textArea.isEmpty())
            continue;
        if (widget.cut)
            faults << QStringLiteral("cut: ") + Named(widget)
                    + QStringLiteral(" (its text takes %1x%2)").arg(widget.textArea.width()).arg(widget.textArea.height());
        else if (!panel.adjusted(-1, -1, 1, 1).contains(widget.textArea))
            faults << QStringLiteral("off the panel: ") + Named(widget);
    }
    return faults;
}

QStringList Overlaps(const TShownWidgets &widgets)
{
    QStringList faults;
    const QVector<SShownWidget> &all = widgets.All();
    for (int one = 0; one < all.size(); ++one) {
        if (!Shown(all[one]))
            continue;
        const bool label = !Touched(all[one]) && !all[one].textArea.isEmpty();
        if (!Touched(all[one]) && !label)
            continue;
        for (int other = one + 1; other < all.size(); ++other) {
            if (!Touched(all[other]) || !Shown(all[other]) || IsAncestor(all, one, other)
                || IsAncestor(all, other, one) || Window(all, one) != Window(all, other))
                continue;
            if (Touched(all[one]) && Overlap(all[one].shownArea, all[other].shownArea))
                faults << QStringLiteral("overlap: ") + Named(all[one]) + QStringLiteral(" and ") + Named(all[other]);
            // A label's text drawn first, and a control drawn over it later.
            else if (label && Overlap(all[one].textArea.intersected(all[one].shownArea), all[other].shownArea))
                faults << QStringLiteral("under: ") + Named(all[one]) + QStringLiteral(" lies under ")
                        + Named(all[other]);
        }
    }
    return faults;
}

QStringList EmptyFaces(const TShownWidgets &widgets)
{
    QStringList faults;
    for (const SShownWidget &widget : widgets.All()) {
        // A table's corner button is drawn as its header's corner, never with a face.
        if (widget.interactive && !widget.face && Shown(widget) && widget.type != QLatin1String("QTableCornerButton"))
            faults << QStringLiteral("empty face: ") + Named(widget);
    }
    return faults;
}

bool PlainBlack(const QImage &picture, const QRect &area)
{
    return Walking::ShareDarker(picture, area, 20) > 0.9 || Walking::Colours(picture, area) <= 2;
}

QStringList Faults(const TShownWidgets &widgets, const QRect &panel)
{
    return CutTexts(widgets, panel) + Overlaps(widgets) + EmptyFaces(widgets);
}

} // namespace Layout
