#ifndef YIELDPANEGLOBALS_H
#define YIELDPANEGLOBALS_H

class TAppUserLevels;
class YieldMonitorGUIMainDLL;

// The plug-in's own globals; the program's (ConfigManager, MainScreen, Settings, ...) are
// shared with it.
extern TAppUserLevels *UserLevels;
// The one main object: created by the first Initialise, never deleted.
extern YieldMonitorGUIMainDLL *dll;

#endif
