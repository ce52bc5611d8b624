#ifndef TGPSBLOCK_H
#define TGPSBLOCK_H

#include "TDashboardBlock.h"

// The dashboard block with the GPS position and its quality.
class TGPSBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    TGPSBlock();
};

#endif
