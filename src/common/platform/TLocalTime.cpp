#include "TLocalTime.h"

#include <cstdlib>
#include <ctime>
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

void TLocalTime::setFileTime(const QString &path)
{
    const QDate date = currentDate();
    const QTime time = currentTime();

    std::tm broken{};
    broken.tm_year = date.year() - 1900;
    broken.tm_mon = date.month() - 1;
    broken.tm_mday = date.day();
    broken.tm_hour = time.hour();
    broken.tm_min = time.minute();
    broken.tm_sec = 0;
    broken.tm_isdst = -1;

    utimbuf times{};
    times.actime = std::mktime(&broken);
    times.modtime = times.actime;
    utime(path.toUtf8().constData(), &times);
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
