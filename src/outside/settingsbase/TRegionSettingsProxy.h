#ifndef TREGIONSETTINGSPROXY_H
#define TREGIONSETTINGSPROXY_H

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The console's regional settings: clock, time zone and formats.
class TRegionSettingsProxy
{
public:
    // Sets the console clock to the given UTC date and time; only the console's own
    // offset moves, never the system clock. The flag says the moment comes from the
    // GPS receiver: the clock then shows it in the local time the operator set (which
    // the console keeps across a restart), else the moment as it is.
    static void SetUTCTimeAndDate(const QTime &time, const QDate &date, bool fromReceiver);
    // Whether the console clock has been set from the GPS receiver since start-up.
    static bool IsGPSTimeRecieved();

    // The console clock's local date and time of day.
    static QDate GetDate();
    static QTime GetTime();

    // Applies the stored regional settings to the running console: the local time the
    // operator set before the last stop.
    static void Restore();

    // A date in the console's date order (parameter 12826: false day first, true month
    // first); without a date, today's.
    static QString GetDateString();
    static QString GetDateString(const QDate &date);
    // A moment as the date in the console's date order followed by the time of day.
    static QString GetDateTimeString(const QDateTime &moment);
    // The console clock's time of day in the console's time format (parameter 12825:
    // true 24-hour, false 12-hour with am/pm).
    static QString GetTimeString();

    // The suffix of the translation files of a language index (parameter 12823), "_"
    // and the language's code, such as "_de"; without an index, the current
    // language's. An index the console does not know has none.
    static QString GetLanguageExtension();
    static QString GetLanguageExtension(int language);

    // The console clock's time of day, or its date, as the operator enters it; the other
    // part stays. Only the console's own offset moves. An impossible time or date
    // changes nothing.
    static void SetUserTime(int hour, int minute, int second);
    static void SetUserDate(int year, int month, int day);

    // The console clock's local date and time of day in the console's date order, as
    // element names carry them.
    QString GetDateTimeString() const;
    // The console clock's date and time for file names, "yyyyMMdd_HHmmss".
    static QString GetDateTimeString_YYYYMMDD_HHMMSS();
};

#endif
