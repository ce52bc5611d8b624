#include "TMMIBlock.h"

TMMIBlock::TMMIBlock() = default;
