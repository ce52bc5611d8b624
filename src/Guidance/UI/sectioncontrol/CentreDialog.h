#ifndef CENTREDIALOG_H
#define CENTREDIALOG_H

class QWidget;

// Gives a start-up dialog its fixed 500-pixel width and centres it on the screen.
void CentreDialog(QWidget *dialog);
// The same with a width of its own.
void CentreDialog(QWidget *dialog, int width);

#endif
