/*
 * Defines the shared layer source pointer, null until a source is installed.
 */
#include "TLLLayerSource.h"

TLLLayerSource *LLLayerSourcePtr = nullptr;
