#pragma once

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"
#include "EFeature.h"
#include "TConfigManager.h"

#include <QVariant>

// What the steering link's source files share: the parameter, feature and code numbers that more
// than one of them reads, and the small helpers they use. Internal to the link; no other class
// includes it.
namespace StevraAPIShared {

// A setting of the GPS output; the link is asked for its second sentence with it negated.
constexpr EParamID SecondSentenceParam = EParamID(12617);

constexpr int StraightKind = 1;
constexpr int CurveKind = 3;
constexpr int PivotKind = 4;

constexpr int NoSwath = -9999;
// A shift beyond this is the guidance information's "no swath" (999) or worse.
constexpr int MaxSwathShift = 998;
// A pivot radius from here on is no circle to steer along.
constexpr double MaxPivotRadius = 10000.0;
// A curve keeps its lead-in and run-out only when less than this lies between them.
constexpr int MinTrimmedPoints = 10;
// The spacing the engine gets in project-lines mode, where every line is its own swath.
constexpr double ProjectLinesSpacing = 99.9;
// Engine recording distances: below the first the recording has closed on itself; the
// second is the engine's answer while it has no figure.
constexpr double ClosedDistance = 0.3;
constexpr double NoDistance = 10.0;

// The engine's path lacks support from the satellites while this trouble code is active.
constexpr int PathTroubleSource = 2;
constexpr int PathTroubleCode = 8506;

inline QVariant ParamValue(int parameter)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(parameter)) : QVariant();
}

// The GPS output options; with it, an output that needs the satellites keeps them on.
constexpr EFeature GpsOutputFeature = EFeature(19);
// Standing simulations move only once asked to, while this feature is enabled.
constexpr EFeature SimulationStartFeature = EFeature(103);
constexpr int TerraStarSource = 22;
constexpr int TerraStarDFix = 1001;

inline QString UpToNul(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace StevraAPIShared
