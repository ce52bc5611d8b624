#include "TTimeBlock.h"

TTimeBlock::TTimeBlock() = default;
