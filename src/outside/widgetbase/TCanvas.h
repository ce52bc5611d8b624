#ifndef TCANVAS_H
#define TCANVAS_H

#include <QColor>
#include <QWidget>

// One layer of the main screen: a full-size surface with a background picture and a
// background colour drawn under its children.
class TCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit TCanvas(QWidget *parent = nullptr);

    // Background picture by number, with an offset in pixels.
    void SetBackground(int picture, int x, int y);
    void SetBackgroundColor(const QColor &color);

    int GetBackgroundPicture() const { return m_BackgroundPicture; }
    QColor GetBackgroundColor() const { return m_BackgroundColor; }

    // Whether other parts of the console may place their widgets on this canvas.
    bool m_IsPublic = true;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_BackgroundPicture = -1;
    QColor m_BackgroundColor = Qt::black;
};

#endif
