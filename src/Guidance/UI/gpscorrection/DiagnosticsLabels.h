#ifndef DIAGNOSTICSLABELS_H
#define DIAGNOSTICSLABELS_H

#include <QList>
#include <QString>

class QPainter;
class QWidget;
class TShadowedLabel;

// What the correction diagnostics views share: their labels and the bands behind every
// other row.
namespace DiagnosticsLabels {

// A label of the views' bold condensed font, its 14 points taken as 14 pixels.
TShadowedLabel *MakeLabel(QWidget *parent, const QString &objectName, const QString &text);
// The view's text in the regular colour, its captions in the caption colour.
void ColourView(QWidget *view, const QList<TShadowedLabel *> &captions);
// The height the label's text takes, word-wrapped to the label's width.
int WrappedHeight(const TShadowedLabel *label);
// The band colour behind a row, no outline.
void PrepareBands(QPainter &painter);

} // namespace DiagnosticsLabels

#endif
