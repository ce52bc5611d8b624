#ifndef TUNITSSETUP_H
#define TUNITSSETUP_H

#include "TWindow.h"

// The setup page of the regional units.
class TUnitsSetup : public TWindow
{
    Q_OBJECT

public:
    explicit TUnitsSetup(QWidget *parent);
};

#endif
