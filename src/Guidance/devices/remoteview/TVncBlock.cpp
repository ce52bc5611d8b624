#include "TVncBlock.h"

TVncBlock::TVncBlock() = default;
