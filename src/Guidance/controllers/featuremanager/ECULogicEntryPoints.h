#ifndef ECULOGICENTRYPOINTS_H
#define ECULOGICENTRYPOINTS_H

// The entries of the seeder and drill-fold plug-ins that end their communication, once
// the plug-ins were loaded; null before. One per process, like the plug-ins themselves.
namespace ECULogicEntryPoints {

using TStopComms = void (*)();
extern TStopComms SeederStopComms;
extern TStopComms DrillFoldStopComms;

} // namespace ECULogicEntryPoints

#endif
