#ifndef TWORKTOZEROBLOCK_H
#define TWORKTOZEROBLOCK_H

#include "TDashboardBlock.h"

// The "Work To Zero" block of the dashboard: for the first product channel, the rate
// requested now, the ideal rate work to zero calculated and the rate requested when it
// was switched on.
class TWorkToZeroBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    enum ESection : int
    {
        RequestedSection = 0,
        IdealSection = 1,
        OriginalSection = 2
    };

    TWorkToZeroBlock();

    void refreshData() override;
};

#endif
