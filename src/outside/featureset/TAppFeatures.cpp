#include "TAppFeatures.h"

#include <QReadLocker>
#include <QWriteLocker>

bool TAppFeatures::IsEnabled(EFeature feature) const
{
    QReadLocker locker(&m_lock);
    return m_enabled.count(feature) != 0;
}

void TAppFeatures::SetEnabled(EFeature feature, bool on)
{
    QWriteLocker locker(&m_lock);
    if (on)
        m_enabled.insert(feature);
    else
        m_enabled.erase(feature);
}
