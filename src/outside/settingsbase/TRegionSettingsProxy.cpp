#include "TRegionSettingsProxy.h"

#include "TConfigManager.h"
#include "TLocalTime.h"

#include <atomic>

namespace {

std::atomic<bool> GPSTimeReceived {false};

} // namespace

void TRegionSettingsProxy::Restore()
{
    // No regional setting is stored here yet: the console clock's offset, the only one
    // kept, lives in the running process.
}

void TRegionSettingsProxy::SetUTCTimeAndDate(const QTime &time, const QDate &date, bool fromReceiver)
{
    if (!time.isValid() || !date.isValid())
        return;
    TLocalTime::SetDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    if (fromReceiver)
        GPSTimeReceived = true;
}

bool TRegionSettingsProxy::IsGPSTimeRecieved()
{
    return GPSTimeReceived;
}

QDate TRegionSettingsProxy::GetDate()
{
    return TLocalTime::currentDate();
}

QTime TRegionSettingsProxy::GetTime()
{
    return TLocalTime::currentTime();
}

QString TRegionSettingsProxy::GetDateString()
{
    return GetDateString(TLocalTime::currentDate());
}

QString TRegionSettingsProxy::GetDateString(const QDate &date)
{
    const bool monthFirst = ConfigManager && ConfigManager->GetParam(EParamID(12826)).toBool();
    return date.toString(monthFirst ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
}

QString TRegionSettingsProxy::GetDateTimeString(const QDateTime &moment)
{
    return GetDateString(moment.date()) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString TRegionSettingsProxy::GetTimeString()
{
    const bool twentyFour = !ConfigManager || ConfigManager->GetParam(EParamID(12825)).toBool();
    return TLocalTime::currentTime().toString(twentyFour ? QStringLiteral("HH:mm:ss") : QStringLiteral("h:mm:ss ap"));
}

QString TRegionSettingsProxy::GetLanguageExtension()
{
    return GetLanguageExtension(ConfigManager ? ConfigManager->GetParam(EParamID(12823)).toInt() : 0);
}

QString TRegionSettingsProxy::GetLanguageExtension(int language)
{
    // The language indexes as the console numbers them; the first ten in the order of
    // TRegionSettings' names.
    static const char *const codes[] = {"en", "de", "fr", "es", "it", "nl", "da", "sv", "pl", "pt",
                                        "fi", "nb", "cs", "hu", "ru", "tr", "ja", "zh", "ko", "el",
                                        "ro", "sk", "sl", "bg", "lt", "lv", "et", "uk"};
    if (language < 0 || language >= int(sizeof codes / sizeof *codes))
        return QString();
    return QLatin1Char('_') + QLatin1String(codes[language]);
}

void TRegionSettingsProxy::SetUserTime(int hour, int minute, int second)
{
    if (!QTime::isValid(hour, minute, second))
        return;
    const QDate today = TLocalTime::currentDate();
    TLocalTime::SetDateTime(today.year(), today.month(), today.day(), hour, minute, second);
}

void TRegionSettingsProxy::SetUserDate(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        return;
    const QTime now = TLocalTime::currentTime();
    TLocalTime::SetDateTime(year, month, day, now.hour(), now.minute(), now.second());
}

QString TRegionSettingsProxy::GetDateTimeString() const
{
    return GetDateString(GetDate()) + QLatin1Char(' ') + GetTime().toString(QStringLiteral("HH:mm:ss"));
}

QString TRegionSettingsProxy::GetDateTimeString_YYYYMMDD_HHMMSS()
{
    return TLocalTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}
