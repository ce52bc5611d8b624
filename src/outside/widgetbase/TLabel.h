#ifndef TLABEL_H
#define TLABEL_H

#include <QLabel>

// The console's plain label: a text colour of its own, a left margin, and an optional
// dark shadow under the text for labels laid over pictures or the map.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);
    TLabel(const QString &text, QWidget *parent = nullptr);

    void SetTextColor(const QColor &color);
    void SetLeftMargin(int pixels);
    void SetShadow(bool shadow);
    bool HasShadow() const { return m_Shadow; }
    // The text breaks at any character when a line is full, not only between words, so
    // that a long word never runs out of the label.
    void SetWrapAnywhere(bool anywhere);
    bool IsWrapAnywhere() const { return m_WrapAnywhere; }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_Shadow = false;
    bool m_WrapAnywhere = false;
};

#endif
