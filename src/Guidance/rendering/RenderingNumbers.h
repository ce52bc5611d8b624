#ifndef RENDERINGNUMBERS_H
#define RENDERINGNUMBERS_H

// Configuration parameters, features and modes that more than one source of this folder
// reads, each defined once.

#include "TConfigManager.h"

#include <QPoint>

#include <climits>

constexpr int AreaUnits = 8;
constexpr int BoomCountParam = 6572;
constexpr int ImplementKindParam = 6564;
constexpr int GuidanceModeParam = 12730;

// Guidance modes.
constexpr int OptimalLinesMode = 4;
constexpr int ProjectLinesMode = 5;

// The view's perspective mode.
constexpr int PerspectiveMode = 2;

// Vehicle profile.
constexpr int WheelbaseParam = 12918;
constexpr int FrontHitchParam = 12920;
constexpr int RearHitchParam = 12923;

// The levelling layers' labels: left, top, word wrap; and where a label not drawn stands.
constexpr int LabelFlags = 4129;
const QPoint Unshown(INT_MAX, INT_MAX);

#endif
