#include "TLocalTime.h"

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <utime.h>

std::atomic<int> TLocalTime::Offset{0};

int TLocalTime::GetOffset()
{
    return Offset.load(std::memory_order_relaxed);
}

void TLocalTime::SetOffset(int seconds)
{
    Offset.store(seconds, std::memory_order_relaxed);
}

qint64 TLocalTime::getCurrentTime()
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 0;
    return qint64(now.tv_sec) * 1000 + qint64(now.tv_nsec) / 1000000;
}

QDateTime TLocalTime::systemDateTime()
{
    return QDateTime::currentDateTimeUtc();
}

QDateTime TLocalTime::currentDateTime()
{
    return systemDateTime().addSecs(GetOffset());
}

QTime TLocalTime::currentTime()
{
    return currentDateTime().time();
}

QDate TLocalTime::currentDate()
{
    return currentDateTime().date();
}

namespace {

// The console time now, to the minute, as the system counts file times.
std::time_t ConsoleFileTime()
{
    const QDate date = TLocalTime::currentDate();
    const QTime time = TLocalTime::currentTime();

    std::tm broken{};
    broken.tm_year = date.year() - 1900;
    broken.tm_mon = date.month() - 1;
    broken.tm_mday = date.day();
    broken.tm_hour = time.hour();
    broken.tm_min = time.minute();
    broken.tm_sec = 0;
    broken.tm_isdst = -1;
    return std::mktime(&broken);
}

} // namespace

void TLocalTime::setFileTime(const QString &path)
{
    utimbuf times{};
    times.actime = ConsoleFileTime();
    times.modtime = times.actime;
    utime(path.toUtf8().constData(), &times);
}

void TLocalTime::setFileTime(int fd)
{
    struct timespec times[2] {};
    times[0].tv_sec = ConsoleFileTime();
    times[1].tv_sec = times[0].tv_sec;
    futimens(fd, times);
}

int TLocalTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDateTime target(QDate(year, month, day), QTime(hour, minute, second, 0), Qt::UTC);
    const int offset = int(systemDateTime().secsTo(target));
    SetOffset(offset);
    return offset;
}

void AlignedFree(void *pointer)
{
    std::free(pointer);
}
