#ifndef TCAMERAENHANCESETTINGS_H
#define TCAMERAENHANCESETTINGS_H

#include "TWindow.h"

// The setup page of the cameras' picture enhancement.
class TCameraEnhanceSettings : public TWindow
{
    Q_OBJECT

public:
    explicit TCameraEnhanceSettings(QWidget *parent);
};

#endif
