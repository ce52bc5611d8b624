#ifndef GPSSENTENCES_H
#define GPSSENTENCES_H

#include "NMEATestSupport.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

// Receiver sentences for the GPS coordinator's tests, each with its checksum and line end.

// hhmmss.ss of a moment given in seconds of the UTC day.
inline QByteArray TimeOfDay(double seconds)
{
    const int whole = int(seconds);
    return QStringLiteral("%1%2%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds - whole / 60 * 60, 5, 'f', 2, QLatin1Char('0'))
        .toLatin1();
}

inline QByteArray GGA(const QByteArray &time, const QByteArray &latitude = "4807.038",
                      const QByteArray &longitude = "01131.000", int fix = 1, const QByteArray &hdop = "0.9",
                      int satellites = 8)
{
    return Sentence("GPGGA," + time + ',' + latitude + ",N," + longitude + ",E," + QByteArray::number(fix) + ','
                    + QByteArray::number(satellites) + ',' + hdop + ",545.4,M,46.9,M,,");
}

inline QByteArray VTG(const QByteArray &track = "054.7", const QByteArray &kph = "010.2")
{
    return Sentence("GPVTG," + track + ",T,034.4,M,005.5,N," + kph + ",K,A");
}

inline QByteArray ZDA(const QByteArray &time, int day, int month, int year, const QByteArray &zoneHours = "00")
{
    return Sentence("GPZDA," + time + ',' + QByteArray::number(day) + ',' + QByteArray::number(month) + ','
                    + QByteArray::number(year) + ',' + zoneHours + ",00");
}

// A GSV group of count satellites in view (numbered from firstPRN), as many messages as
// the sentence allows.
inline QByteArray GSV(const char *talker, int count, int firstPRN)
{
    const int messages = std::min(11, (count + 3) / 4);
    QByteArray group;
    for (int m = 1; m <= messages; ++m) {
        QByteArray body = QByteArray(talker) + "GSV," + QByteArray::number(messages) + ',' + QByteArray::number(m)
            + ',' + QByteArray::number(count);
        for (int i = 4 * (m - 1); i < std::min(count, 4 * m); ++i)
            body += ',' + QByteArray::number(firstPRN + i) + ",45," + QByteArray::number(i * 8) + ",40";
        group += Sentence(body);
    }
    return group;
}

#endif
