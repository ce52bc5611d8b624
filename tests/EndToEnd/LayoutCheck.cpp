#include "LayoutCheck.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdlib>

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

// The smallest font a text may be drawn in. The panels show 800 x 600 on 7 inches and
// 1024 x 768 on 10.4, about 0.18 to 0.21 mm a pixel: a 9 px font draws its capitals some
// 6 px, 1.2 mm, tall, the least that still reads at arm's length in a shaking cab (the
// console's own smallest size is 10 px); at 7 px, where a squeezed caption went, the
// letters run together.
constexpr int SmallestTextPixels = 9;

// The least contrast of a text's ink on its background: 3 to 1, what the web's
// accessibility guidelines ask of large text and of controls. Below it dark grey on
// black, or white on a pale face, fades away in sunlight.
constexpr double LeastContrast = 3.0;
// A table's cells are read as running text, line after line: for text of their size the
// same guidelines ask 4.5 to 1.
constexpr double LeastCellContrast = 4.5;

// The least room between a text and the edge it stands beside: with less the letters touch
// the frame or the next control, and a face's caption seems to run out of it.
constexpr int EdgeMargin = 2;

// The window a widget lies in: its nearest ancestor that has a title or is a view laid
// on a canvas, or its top one.
int TitledWindow(const QVector<SShownWidget> &all, int widget)
{
    for (int at = all[widget].parent; at >= 0; at = all[at].parent) {
        if (!all[at].title.isEmpty() || all[at].parent < 0 || all[all[at].parent].type == QLatin1String("TCanvas"))
            return at;
    }
    return widget;
}

// Whether the text's sides keep the margin inside the area.
bool KeepsMargin(const QRect &text, const QRect &area)
{
    return text.left() >= area.left() + EdgeMargin && text.right() <= area.right() - EdgeMargin;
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
            if (!Shown(all[other]) || IsAncestor(all, one, other) || IsAncestor(all, other, one)
                || Window(all, one) != Window(all, other))
                continue;
            // Two labels' texts drawn over one another.
            if (label && !Touched(all[other])) {
                if (!all[other].textArea.isEmpty()
                    && Overlap(all[one].textArea.intersected(all[one].shownArea),
                               all[other].textArea.intersected(all[other].shownArea)))
                    faults << QStringLiteral("overlap: ") + Named(all[one]) + QStringLiteral(" and ") + Named(all[other]);
                continue;
            }
            if (!Touched(all[other]))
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

QStringList EdgeTexts(const TShownWidgets &widgets)
{
    QStringList faults;
    const QVector<SShownWidget> &all = widgets.All();
    for (int at = 0; at < all.size(); ++at) {
        const SShownWidget &widget = all[at];
        if (!Shown(widget) || widget.textArea.isEmpty() || widget.cut)
            continue;
        const QString where = QStringLiteral(" (its text at %1..%2)").arg(widget.textArea.left()).arg(widget.textArea.right());
        // A table's corner button is drawn as its header's corner.
        if (widget.type == QLatin1String("QTableCornerButton"))
            continue;
        if (Touched(widget)) {
            // A caption put to one side of its face and touching it; a centred one that
            // fills its face from side to side is the cut check's.
            const int left = widget.textArea.left() - widget.area.left();
            const int right = widget.area.right() - widget.textArea.right();
            if (std::min(left, right) < EdgeMargin && std::abs(left - right) > EdgeMargin)
                faults << QStringLiteral("against its face's edge: ") + Named(widget) + where;
            continue;
        }
        const int window = TitledWindow(all, at);
        if (window != at && !KeepsMargin(widget.textArea, all[window].area))
            faults << QStringLiteral("against the window's edge: ") + Named(widget) + where + QStringLiteral(" in ")
                    + Named(all[window]);
    }
    return faults;
}

QStringList BareTabs(const TShownWidgets &widgets)
{
    QStringList faults;
    const QVector<SShownWidget> &all = widgets.All();
    for (const SShownWidget &widget : all) {
        if (!Shown(widget) || !widget.interactive || widget.parent < 0
            || all[widget.parent].type != QLatin1String("TBaseToolBar"))
            continue;
        bool number = !widget.text.trimmed().isEmpty();
        for (const QChar character : widget.text.trimmed())
            number = number && character.isDigit();
        if (number)
            faults << QStringLiteral("bare number: ") + Named(widget);
    }
    return faults;
}

QStringList EmptyFaces(const TShownWidgets &widgets)
{
    QStringList faults;
    const QVector<SShownWidget> &all = widgets.All();
    for (int at = 0; at < all.size(); ++at) {
        const SShownWidget &widget = all[at];
        // A table's corner button is drawn as its header's corner, never with a face.
        if (!widget.interactive || widget.face || !Shown(widget) || widget.type == QLatin1String("QTableCornerButton"))
            continue;
        // A button that draws nothing itself shows the text of a label laid on it.
        bool labelled = false;
        for (const SShownWidget &inside : all)
            labelled = labelled || (inside.parent == at && !inside.textArea.isEmpty() && !inside.text.trimmed().isEmpty());
        if (!labelled)
            faults << QStringLiteral("empty face: ") + Named(widget);
    }
    return faults;
}

QStringList SmallTexts(const TShownWidgets &widgets)
{
    QStringList faults;
    for (const SShownWidget &widget : widgets.All()) {
        if (Shown(widget) && !widget.textArea.isEmpty() && widget.textPixels > 0
            && widget.textPixels < SmallestTextPixels)
            faults << QStringLiteral("small: ") + Named(widget) + QStringLiteral(" (drawn %1 px)").arg(widget.textPixels);
    }
    return faults;
}

QStringList FaintTexts(const TShownWidgets &widgets)
{
    QStringList faults;
    const QVector<SShownWidget> &all = widgets.All();
    for (const SShownWidget &widget : all) {
        const bool cell = widget.type == QLatin1String("ShownRow") && widget.parent >= 0
            && all[widget.parent].type == QLatin1String("TTableWidget");
        if (Shown(widget) && widget.contrast > 0 && widget.contrast < (cell ? LeastCellContrast : LeastContrast))
            faults << QStringLiteral("faint: ") + Named(widget)
                    + QStringLiteral(" (%1 on %2, contrast %3)")
                          .arg(widget.ink, widget.background)
                          .arg(widget.contrast, 0, 'f', 2);
    }
    return faults;
}

QStringList UnfilledStrips(const TShownWidgets &widgets)
{
    // The strip keeps a gap of a few pixels around its blocks.
    constexpr int Slack = 8;
    QStringList faults;
    const QVector<SShownWidget> &all = widgets.All();
    for (int strip = 0; strip < all.size(); ++strip) {
        if (all[strip].type != QLatin1String("TDashboard") || !Shown(all[strip]))
            continue;
        int right = -1;
        for (int block = strip + 1; block < all.size(); ++block) {
            if (all[block].parent == strip && Shown(all[block]))
                right = qMax(right, all[block].area.right());
        }
        if (right >= 0 && all[strip].area.right() - right > Slack)
            faults << QStringLiteral("unfilled: ") + Named(all[strip]) + QStringLiteral(" (its blocks end at x %1)").arg(right + 1);
    }
    return faults;
}

QStringList UnitlessValues(const TShownWidgets &widgets)
{
    static const QRegularExpression bare(QStringLiteral("^[-+]?[0-9]+[.,][0-9]+$"));
    static const QRegularExpression overlong(QStringLiteral("[0-9][.,][0-9]{5,}"));
    QStringList faults;
    for (const SShownWidget &widget : widgets.All()) {
        if (!Shown(widget) || widget.text.isEmpty())
            continue;
        // A drawn row holds its name and its figure a tab apart.
        const QString figure = widget.text.section(QLatin1Char('\t'), -1).trimmed();
        if (bare.match(figure).hasMatch())
            faults << QStringLiteral("no unit: ") + Named(widget);
        else if (overlong.match(figure).hasMatch())
            faults << QStringLiteral("too many decimals: ") + Named(widget);
    }
    return faults;
}

bool PlainBlack(const QImage &picture, const QRect &area)
{
    return Walking::ShareDarker(picture, area, 20) > 0.9 || Walking::Colours(picture, area) <= 2;
}

QStringList Faults(const TShownWidgets &widgets, const QRect &panel)
{
    return CutTexts(widgets, panel) + Overlaps(widgets) + EdgeTexts(widgets) + EmptyFaces(widgets) + SmallTexts(widgets)
        + FaintTexts(widgets) + BareTabs(widgets) + UnfilledStrips(widgets);
}

bool TSettling::Holds(const TShownWidgets &widgets, qint64 atMs)
{
    QStringList places;
    for (const SShownWidget &widget : widgets.All())
        places << QStringLiteral("%1 %2 %3,%4").arg(widget.type, widget.name).arg(widget.area.x()).arg(widget.area.y());
    // An empty list is a console that did not answer: nothing stands still in it.
    if (places.isEmpty() || places != m_Places || m_Seen == 0) {
        m_Places = places;
        m_Since = atMs;
        m_Seen = places.isEmpty() ? 0 : 1;
        return false;
    }
    ++m_Seen;
    return atMs - m_Since >= StillMs && m_Seen >= StillLists;
}

} // namespace Layout
