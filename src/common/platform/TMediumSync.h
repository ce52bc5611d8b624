#ifndef TMEDIUMSYNC_H
#define TMEDIUMSYNC_H

#include "PlatformExport.h"

class QFile;
class QString;

// What a flush hands to the kernel waits in the page cache, and a power cut loses it or
// leaves the file's tail torn or zero-filled. Records the console reports as written go
// through here.
class PLATSHIM_EXPORT TMediumSync
{
public:
    TMediumSync() = delete;

    // Flushes the file's buffer and returns once its data is on the medium; false when
    // the file is not open or either step fails (some media report a write they could
    // not take only here). A device that cannot be synchronised at all (EINVAL, such as
    // a pipe) has taken the bytes as they came.
    static bool Flush(QFile &file);
    // The same for a descriptor of the caller's.
    static bool Sync(int descriptor);
    // Puts the folder's entries on the medium: a file created or renamed in it is found
    // after a power cut only once this has returned true.
    static bool SyncFolder(const QString &folder);
    // Puts a file written beside its name and renamed over it on the medium: its data and
    // the folder's entry that names it. Until then a power cut may find the old file.
    static bool SyncFile(const QString &path);
};

#endif
