/*
 * Positions value buttons on a scaled picture, flipping a side-anchored button to the other side
 * when it would cross the window's left or right edge, and rounds metres to whole millimetres.
 */
#include "DiagramButtons.h"

#include "TEditButton.h"

#include <QSize>

#include <cmath>

void PlaceDiagramButton(TEditButton *button, int x, int y, int style, double scale, const QSize &window)
{
    const double s = scale;
    const int bw = button->width();
    const int bh = button->height();
    double left = x;
    if (style == EditButtonCentred) {
        left += (s - 1) * (bw / 2);
    } else if (style == EditButtonRightOfPoint) {
        if (left + bw > window.width()) {
            // At scale 1, x 700, width 100 and window width 750 give 800, so left becomes 584.
            left -= 16 * s + bw;
            style = EditButtonLeftOfPoint;
        }
    } else if (style == EditButtonLeftOfPoint) {
        left += (s - 1) * bw;
        if (left < 0) {
            left += bw + 16 * s;
            style = EditButtonRightOfPoint;
        }
    }
    double top = y + (s - 1) * (bh / 2);
    if (top + bh > window.height())
        top = window.height() - bh;
    button->SetButtonStyle(style);
    button->move(int(left), int(top));
}

qint32 TaskDataMillimetres(double metres)
{
    return qint32(std::floor(metres * 1000.0 + 0.5));
}
