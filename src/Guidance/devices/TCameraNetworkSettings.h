#ifndef TCAMERANETWORKSETTINGS_H
#define TCAMERANETWORKSETTINGS_H

#include "TWindow.h"

// The setup page of the cameras' network.
class TCameraNetworkSettings : public TWindow
{
    Q_OBJECT

public:
    explicit TCameraNetworkSettings(QWidget *parent);
};

#endif
