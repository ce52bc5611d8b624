#include "TGuidanceBlock.h"

TGuidanceBlock::TGuidanceBlock(int index, int paramId)
    : m_Index(index)
    , m_ParamId(paramId)
{
}
