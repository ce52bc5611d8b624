#ifndef PLATFORMEXPORT_H
#define PLATFORMEXPORT_H

// The library is built with hidden default visibility: what the console and its
// plug-ins use is marked PLATSHIM_EXPORT, everything else stays private to it.
#define PLATSHIM_EXPORT __attribute__((visibility("default")))

#endif
