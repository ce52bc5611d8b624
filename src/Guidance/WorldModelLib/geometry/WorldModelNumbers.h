#ifndef WORLDMODELNUMBERS_H
#define WORLDMODELNUMBERS_H

// Configuration parameters, features and modes that more than one source of this folder
// reads, each defined once.

#include "GpsNumbers.h"
#include "TConfigManager.h"

constexpr double OneDegree = 0.017453292519943295;
constexpr float TwoPiFloat = 6.2831855f;
constexpr int ChannelBoomParam = 6843;  // by channel: the boom the channel belongs to

// The user-log entry of a stored file read in part or saved with a value left out or
// changed: written whatever the filter says.
constexpr int FileLogKind = 0;
constexpr int FileLogFlag = 0;
constexpr int FileLogLevel = 2;

// The farthest swath a Sable 3 pass-to-pass line is offset to.
constexpr int Sable3MaxSwath = 1000;

#endif
