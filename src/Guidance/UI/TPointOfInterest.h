#ifndef TPOINTOFINTEREST_H
#define TPOINTOFINTEREST_H

#include "TWindow.h"

// The setup page that edits points of interest.
class TPointOfInterest : public TWindow
{
    Q_OBJECT

public:
    explicit TPointOfInterest(QWidget *parent);
};

#endif
