#ifndef TCAMERAGENERALSETTINGS_H
#define TCAMERAGENERALSETTINGS_H

#include "TWindow.h"

// The setup page of the cameras' general settings.
class TCameraGeneralSettings : public TWindow
{
    Q_OBJECT

public:
    explicit TCameraGeneralSettings(QWidget *parent);
};

#endif
