#ifndef TSYSTEMROOT_H
#define TSYSTEMROOT_H

#include "PlatformExport.h"

#include <QString>

// Every absolute path of the console outside the internal drive (devices, /proc, /sys,
// /tmp, the brand folders, the USB mount) goes through Resolve, so that a test or a
// development run can lay the whole system tree under a folder of its own. The folder
// comes from the environment variable AGTERM_SYSROOT, unset on a real console.
class PLATSHIM_EXPORT TSystemRoot
{
public:
    // The folder everything is resolved under; empty on a real console.
    static QString Root();

    // absolutePath under the root, or unchanged when no root is set. A relative path is
    // returned unchanged: it names nothing of the system tree.
    static QString Resolve(const QString &absolutePath);
};

#endif
