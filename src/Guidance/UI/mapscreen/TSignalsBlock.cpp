#include "TSignalsBlock.h"

TSignalsBlock::TSignalsBlock() = default;
