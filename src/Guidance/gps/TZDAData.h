#ifndef TZDADATA_H
#define TZDADATA_H

#include <QtGlobal>

// A ZDA sentence: UTC time and date.
struct TZDAData
{
    double Time = 0.0; // hhmmss.ss
    qint32 Day = 0;
    qint32 Month = 0;
    qint32 Year = 0;
    qint32 ZoneHours = 0;
    qint32 ZoneMinutes = 0;
};

#endif
