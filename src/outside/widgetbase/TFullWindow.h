#ifndef TFULLWINDOW_H
#define TFULLWINDOW_H

#include "TWindow.h"

// A window that covers the whole panel.
class TFullWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TFullWindow(QWidget *parent);
};

#endif
