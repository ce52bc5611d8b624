#ifndef DIAGRAMBUTTONS_H
#define DIAGRAMBUTTONS_H

#include <QtGlobal>

class QSize;
class TEditButton;

// The value buttons drawn over a picture of a vehicle or implement.

// Places the button at (x, y), the window point of the picture point it names, with its
// style: on a picture drawn smaller than full size the button moves by the scale, and a
// button that would leave the window of that size stands on the other side of its point.
void PlaceDiagramButton(TEditButton *button, int x, int y, int style, double scale, const QSize &window);

// Whole millimetres for the task data, an exact half rounded upward whatever the sign.
qint32 TaskDataMillimetres(double metres);

#endif
