#ifndef TSERIALPORTSETUP_H
#define TSERIALPORTSETUP_H

#include "TWindow.h"

// The setup page of the serial ports.
class TSerialPortSetup : public TWindow
{
    Q_OBJECT

public:
    explicit TSerialPortSetup(QWidget *parent);
};

#endif
