#ifndef TRESTORECOVERAGEPROGRESS_H
#define TRESTORECOVERAGEPROGRESS_H

#include "TWindow.h"

// Shows how far the restore of the coverage has come.
class TRestoreCoverageProgress : public TWindow
{
    Q_OBJECT

public:
    explicit TRestoreCoverageProgress(QWidget *parent);
};

#endif
