#ifndef TMAXCAMERASEXCEEDEDDIALOG_H
#define TMAXCAMERASEXCEEDEDDIALOG_H

#include "TWindow.h"

// Tells the operator that more cameras are connected than the console shows.
class TMaxCamerasExceededDialog : public TWindow
{
    Q_OBJECT

public:
    explicit TMaxCamerasExceededDialog(QWidget *parent);
};

#endif
