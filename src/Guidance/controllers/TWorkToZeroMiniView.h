#ifndef TWORKTOZEROMINIVIEW_H
#define TWORKTOZEROMINIVIEW_H

#include "TWindow.h"

class TAppUserLevels;

// The work-to-zero mini view.
class TWorkToZeroMiniView : public TWindow
{
    Q_OBJECT

public:
    TWorkToZeroMiniView(QWidget *parent, TAppUserLevels *userLevels);
};

#endif
