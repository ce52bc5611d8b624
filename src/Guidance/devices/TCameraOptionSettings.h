#ifndef TCAMERAOPTIONSETTINGS_H
#define TCAMERAOPTIONSETTINGS_H

#include "TWindow.h"

// The setup page of the camera options.
class TCameraOptionSettings : public TWindow
{
    Q_OBJECT

public:
    explicit TCameraOptionSettings(QWidget *parent);
};

#endif
