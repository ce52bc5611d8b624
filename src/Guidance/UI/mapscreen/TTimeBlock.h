#ifndef TTIMEBLOCK_H
#define TTIMEBLOCK_H

#include "TDashboardBlock.h"

// The dashboard block with the console clock.
class TTimeBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    TTimeBlock();
};

#endif
