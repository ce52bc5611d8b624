#ifndef TVNCBLOCK_H
#define TVNCBLOCK_H

#include "TDashboardBlock.h"

// The dashboard block of one remote view.
class TVncBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    // The number no remote view has.
    static constexpr int NoNumber = 0xFFFFFF;

    TVncBlock();

    // The remote view (0 or 1) the block shows.
    void SetNumber(int number) { m_Number = number; }
    int GetNumber() const { return m_Number; }

private:
    int m_Number = NoNumber;
};

#endif
