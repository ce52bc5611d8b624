#ifndef TSIGNALSBLOCK_H
#define TSIGNALSBLOCK_H

#include "TDashboardBlock.h"

// The dashboard block of the console's signals: GPS, correction and the implement link.
class TSignalsBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    TSignalsBlock();
};

#endif
