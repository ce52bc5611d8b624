#include "TRegionSettingsProxy.h"

#include "TLocalTime.h"

void TRegionSettingsProxy::SetUTCTimeAndDate(const QTime &time, const QDate &date, bool fromReceiver)
{
    Q_UNUSED(fromReceiver)
    if (!time.isValid() || !date.isValid())
        return;
    TLocalTime::SetDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}
