#ifndef TGUIDANCEBLOCK_H
#define TGUIDANCEBLOCK_H

#include "TDashboardBlock.h"

// One of the dashboard's guidance blocks.
class TGuidanceBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    // index: which of the guidance blocks (0 to 3); paramId: the parameter under which
    // the dashboard keeps its settings.
    TGuidanceBlock(int index, int paramId);

    int GetIndex() const { return m_Index; }
    int GetParamId() const { return m_ParamId; }

private:
    int m_Index;
    int m_ParamId;
};

#endif
