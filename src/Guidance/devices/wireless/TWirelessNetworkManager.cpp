#include "TWirelessNetworkManager.h"

#include "TSystemRoot.h"

#include <QFile>
#include <QRegularExpression>

TWirelessNetworkManager::TWirelessNetworkManager(TAppFeatures *, const QString &interfaceName)
    : m_interfaceName(interfaceName)
{
}

// No supplicant is run for the adaptor yet, so there is no connection to watch.
void TWirelessNetworkManager::Start()
{
}

int TWirelessNetworkManager::GetSignalStrength() const
{
    // The kernel's link quality runs from 0 to 70.
    constexpr double MaxLinkQuality = 70.0;
    QFile file(TSystemRoot::Resolve(QStringLiteral("/proc/net/wireless")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QString prefix = m_interfaceName + QLatin1Char(':');
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (!line.startsWith(prefix))
            continue;
        // "wlan0: 0000   54.  -56.  -256  ...": status, then the link quality.
        const QStringList fields = line.mid(prefix.size()).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                 Qt::SkipEmptyParts);
        if (fields.size() < 2)
            return 0;
        QString quality = fields.at(1);
        quality.remove(QLatin1Char('.'));
        bool ok = false;
        const int link = quality.toInt(&ok);
        if (!ok)
            return 0;
        return qBound(0, qRound(link * 100.0 / MaxLinkQuality), 100);
    }
    return 0;
}
