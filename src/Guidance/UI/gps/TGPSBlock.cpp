#include "TGPSBlock.h"

TGPSBlock::TGPSBlock() = default;
