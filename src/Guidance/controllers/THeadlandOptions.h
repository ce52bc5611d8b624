#ifndef THEADLANDOPTIONS_H
#define THEADLANDOPTIONS_H

#include "TWindow.h"

// The headland options window.
class THeadlandOptions : public TWindow
{
    Q_OBJECT

public:
    explicit THeadlandOptions(QWidget *parent);
};

#endif
