#ifndef SERVICESNUMBERS_H
#define SERVICESNUMBERS_H

// Configuration parameters, features and modes that more than one source of this folder
// reads, each defined once.

#include "TConfigManager.h"

// The coverage path of each rate channel: the base plus the channel.
constexpr int ChannelPathParam = 6843;

#endif
