#ifndef TCAMERACOLOURSETTINGS_H
#define TCAMERACOLOURSETTINGS_H

#include "TWindow.h"

// The setup page of the cameras' colours.
class TCameraColourSettings : public TWindow
{
    Q_OBJECT

public:
    explicit TCameraColourSettings(QWidget *parent);
};

#endif
