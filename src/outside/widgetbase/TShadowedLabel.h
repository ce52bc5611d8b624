#ifndef TSHADOWEDLABEL_H
#define TSHADOWEDLABEL_H

#include <QLabel>

// A label whose text is drawn over a dark copy of itself, so it reads over pictures.
class TShadowedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TShadowedLabel(QWidget *parent = nullptr);
    TShadowedLabel(const QString &text, QWidget *parent = nullptr);

    // The colour the text is drawn in, in every state of the label.
    void SetTextColor(const QColor &color);
    QColor GetTextColor() const { return palette().color(foregroundRole()); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
