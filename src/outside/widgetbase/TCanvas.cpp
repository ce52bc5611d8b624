#include "TCanvas.h"

#include <QPainter>

TCanvas::TCanvas(QWidget *parent)
    : QWidget(parent)
{
}

void TCanvas::SetBackground(int picture, int x, int y)
{
    m_BackgroundPicture = picture;
    move(x, y);
    update();
}

void TCanvas::SetBackgroundColor(const QColor &color)
{
    m_BackgroundColor = color;
    update();
}

void TCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_BackgroundColor);
}
