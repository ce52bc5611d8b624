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

    // Under a root of its own (a test's or a development run's console), the environment
    // variable AGTERM_DRIVE_SPACE ("TOTAL FREE", in blocks of the drive's file system)
    // stands for the internal drive's file system, so that the disk of the machine the
    // console runs on decides nothing of its warnings, its recording and its copies.
    // Given: whether it stands in; valid: whether it is two counts, free at most total.
    // A real console (no root) never looks at it.
    struct SDriveSpace
    {
        bool given = false;
        bool valid = false;
        quint64 total = 0;
        quint64 free = 0;
    };
    static SDriveSpace GivenDriveSpace();
};

#endif
