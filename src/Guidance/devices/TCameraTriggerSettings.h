#ifndef TCAMERATRIGGERSETTINGS_H
#define TCAMERATRIGGERSETTINGS_H

#include "TWindow.h"

// The setup page of what switches a camera on.
class TCameraTriggerSettings : public TWindow
{
    Q_OBJECT

public:
    explicit TCameraTriggerSettings(QWidget *parent);
};

#endif
