#ifndef TENVIRONMENT_H
#define TENVIRONMENT_H

#include "TWindow.h"

class TAppUserLevels;

// The environment setup page: sound, touch screen, screenshots and home screens.
class TEnvironment : public TWindow
{
    Q_OBJECT

public:
    TEnvironment(QWidget *parent, TAppUserLevels *userLevels);

signals:
    void RecalibrateTouchscreen();
    void TouchscreenSensitivity();
};

#endif
