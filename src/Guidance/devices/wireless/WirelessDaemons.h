#ifndef WIRELESSDAEMONS_H
#define WIRELESSDAEMONS_H

#include <QProcess>
#include <QString>

class TAppFeatures;
class TWirelessNetworkTools;

// What the client connection and the hot spot share in driving their programs.
namespace WirelessDaemons {

// The hot-spot and client-mode feature switches.
constexpr int HotSpotFeature = 58;
constexpr int ClientFeature = 59;
bool IsFeatureOn(const TAppFeatures *features, int feature);

// Starts kill on process for the daemon named by pidFile when it runs and its command
// line holds processText; false when no daemon runs, so the sequence goes on at once.
bool StartKill(QProcess &process, const TWirelessNetworkTools &tools, const QString &pidFile,
               const QString &processText);

// Whether a process error ends a step: a program that could not be started ends it as
// one that finished. Any other error is followed by the program's end (a crash) or is no
// end at all, and moving on for it too would skip a step.
bool EndsTheStep(QProcess::ProcessError error);

} // namespace WirelessDaemons

#endif
