#ifndef TMMIBLOCK_H
#define TMMIBLOCK_H

#include "TDashboardBlock.h"

// The dashboard block that shows which function each hard key runs.
class TMMIBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    TMMIBlock();
};

#endif
