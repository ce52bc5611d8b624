#ifndef THREADNAMEPROXY_H
#define THREADNAMEPROXY_H

#include "PlatformExport.h"

// The process-wide registry of thread names, kept by the ISOBUS stack. Every worker
// thread reports its whole name here as soon as it runs.
class PLATSHIM_EXPORT ThreadNameProxy
{
public:
    // Called on the thread being named, with its whole name as 8-bit text.
    virtual void SetThreadName(const char *name) = 0;

    virtual ~ThreadNameProxy();

    // The installed registry, null while there is none. The pointer lives in this
    // library only, so the console, its plug-ins and the library all see the same one.
    // The application installs it once, before any worker thread starts, and it is only
    // read afterwards: thread start orders the write before every read, so no lock.
    static ThreadNameProxy *&proxy();
};

#endif
