#ifndef THREADNAMING_H
#define THREADNAMING_H

#include "PlatformExport.h"

class QString;

// Names the calling thread, first thing in every worker thread's body: for the operating
// system (ps, top, /proc; the kernel keeps only the first 15 bytes), then, whole, for the
// installed thread-name registry, if any. The name is taken as Latin-1 text.
PLATSHIM_EXPORT void NameCurrentThread(const QString &name);

#endif
