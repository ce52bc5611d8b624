#ifndef TLOCALTIME_H
#define TLOCALTIME_H

#include "PlatformExport.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <atomic>

// The console's own clock: the system time in UTC plus a settable offset in seconds.
// Setting the console's date and time moves only the offset; the system clock, which
// other programs on the console rely on, is never touched.
class PLATSHIM_EXPORT TLocalTime
{
public:
    TLocalTime() = delete;

    // Console time minus system time, in seconds. Written and read from any thread
    // without a lock: a reader sees either the old or the new value.
    static std::atomic<int> Offset;

    static int GetOffset();
    static void SetOffset(int seconds);

    // Milliseconds of the monotonic clock, for measuring intervals; 0 when the clock
    // cannot be read.
    static qint64 getCurrentTime();

    static QDateTime systemDateTime();
    static QDateTime currentDateTime();
    static QTime currentTime();
    static QDate currentDate();

    // Stamps the access and modification times of path with the console time, to the
    // minute. A failure is ignored: the file itself is what matters.
    static void setFileTime(const QString &path);
    // The same for the open file fd, whatever its name is meanwhile.
    static void setFileTime(int fd);

    // Sets the offset so that the console time now reads the given moment; returns it.
    static int SetDateTime(int year, int month, int day, int hour, int minute, int second);
};

// Releases a block obtained from the 16-byte-aligned allocator (posix_memalign).
PLATSHIM_EXPORT void AlignedFree(void *pointer);

#endif
