#include "TRegionSettingsProxy.h"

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
