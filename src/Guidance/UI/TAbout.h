#ifndef TABOUT_H
#define TABOUT_H

#include "TWindow.h"

class TAppUserLevels;

// The about window: software version, date and time.
class TAbout : public TWindow
{
    Q_OBJECT

public:
    TAbout(QWidget *parent, TAppUserLevels *userLevels);
};

#endif
