#ifndef TREGIONSETTINGSPROXY_H
#define TREGIONSETTINGSPROXY_H

#include <QDate>
#include <QTime>

// The console's regional settings: clock, time zone and formats.
class TRegionSettingsProxy
{
public:
    // Sets the console clock to the given UTC date and time; only the console's own
    // offset moves, never the system clock. The flag says the moment comes from the
    // GPS receiver.
    static void SetUTCTimeAndDate(const QTime &time, const QDate &date, bool fromReceiver);
    // Whether the console clock has been set from the GPS receiver since start-up.
    static bool IsGPSTimeRecieved();

    // The console clock's local date and time of day.
    static QDate GetDate();
    static QTime GetTime();

    // Applies the stored regional settings to the running console.
    static void Restore();
};

#endif
