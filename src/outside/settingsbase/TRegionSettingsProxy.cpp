#include "TRegionSettingsProxy.h"

#include "TCheckedSettings.h"
#include "TConfigManager.h"
#include "TLocalTime.h"
#include "TSystemRoot.h"

#include <QFileInfo>
#include <QSettings>

#include <atomic>

namespace {

std::atomic<bool> GPSTimeReceived {false};
// The console clock is the system clock moved twice: to UTC, as the receiver last gave it,
// and from UTC to the local time the operator set (in seconds each).
std::atomic<int> UTCShift {0};
std::atomic<int> LocalShift {0};

// Where the console keeps its clock across a power-off, as its hardware clock would: in
// the system's own folder for it. A system without that folder keeps the clock only while
// the console runs.
QString ClockFile()
{
    return TSystemRoot::Resolve(QStringLiteral("/var/lib/agterm/clock.ini"));
}

const QString LocalShiftKey = QStringLiteral("Clock/LocalShift");

void ApplyShifts()
{
    TLocalTime::SetOffset(UTCShift + LocalShift);
}

// The operator's clock set to the moment: the local shift from UTC it makes is kept.
void SetLocalMoment(const QDate &date, const QTime &time)
{
    const QDateTime target(date, time, Qt::UTC);
    LocalShift = int(TLocalTime::systemDateTime().addSecs(UTCShift).secsTo(target));
    ApplyShifts();
    const QString file = ClockFile();
    if (!QFileInfo(QFileInfo(file).path()).isDir())
        return;
    // Set at a touch; a power cut soon after must not take the operator's time back.
    TCheckedSettings kept(file);
    kept.setValue(LocalShiftKey, int(LocalShift));
    kept.sync();
}

} // namespace

void TRegionSettingsProxy::Restore()
{
    // The local time the operator set before the last power-off: the receiver's UTC
    // moves it on from there.
    const QSettings kept(ClockFile(), QSettings::IniFormat);
    bool number = false;
    const int shift = kept.value(LocalShiftKey).toInt(&number);
    if (!number)
        return;
    LocalShift = shift;
    ApplyShifts();
}

void TRegionSettingsProxy::SetUTCTimeAndDate(const QTime &time, const QDate &date, bool fromReceiver)
{
    if (!time.isValid() || !date.isValid())
        return;
    UTCShift = int(TLocalTime::systemDateTime().secsTo(QDateTime(date, time, Qt::UTC)));
    // The receiver's moment is UTC, which the operator's local time stands apart from;
    // any other moment is the console's own time.
    if (!fromReceiver)
        LocalShift = 0;
    ApplyShifts();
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
    SetLocalMoment(TLocalTime::currentDate(), QTime(hour, minute, second));
}

void TRegionSettingsProxy::SetUserDate(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        return;
    const QTime now = TLocalTime::currentTime();
    SetLocalMoment(QDate(year, month, day), QTime(now.hour(), now.minute(), now.second()));
}

QString TRegionSettingsProxy::GetDateTimeString() const
{
    return GetDateString(GetDate()) + QLatin1Char(' ') + GetTime().toString(QStringLiteral("HH:mm:ss"));
}

QString TRegionSettingsProxy::GetDateTimeString_YYYYMMDD_HHMMSS()
{
    return TLocalTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}
