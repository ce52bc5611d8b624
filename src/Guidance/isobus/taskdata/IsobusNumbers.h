#ifndef ISOBUSNUMBERS_H
#define ISOBUSNUMBERS_H

// Configuration parameters, features and modes that more than one source of this folder
// reads, each defined once.

#include "TConfigManager.h"

constexpr quint8 EffectiveStampType = 4;

#endif
