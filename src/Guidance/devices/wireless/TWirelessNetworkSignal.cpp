#include "TWirelessNetworkSignal.h"

#include "TSystemRoot.h"
#include "TWirelessNetworkTools.h"

#include <QFile>

#include <algorithm>
#include <cmath>

TWirelessNetworkSignal::TWirelessNetworkSignal(TWirelessNetworkTools *tools)
    : m_tools(tools)
{
}

void TWirelessNetworkSignal::Start()
{
}

void TWirelessNetworkSignal::Stop()
{
}

bool TWirelessNetworkSignal::ReadSignal(float *quality, float *level, float *noise)
{
    QFile file(TSystemRoot::Resolve(QStringLiteral("/proc/net/wireless")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The file is a few lines long; a larger one is not the kernel's.
    constexpr qint64 MaxSize = 64 * 1024;
    return ParseSignal(file.read(MaxSize), m_tools->GetInterfaceName(), m_tools->GetDriverType(), quality, level,
                       noise);
}

bool TWirelessNetworkSignal::ParseSignal(const QByteArray &content, const QString &interfaceName, int driverType,
                                         float *quality, float *level, float *noise)
{
    for (const QByteArray &raw : content.split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (!line.contains(interfaceName))
            continue;
        // "  wlan0: 0000   54.  -56.  -256        0      0      0      0      0        0"
        const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (pieces.size() < 5)
            return false;
        bool qualityRead = false;
        bool levelRead = false;
        bool noiseRead = false;
        float q = pieces.at(2).toFloat(&qualityRead);
        float l = pieces.at(3).toFloat(&levelRead);
        const float n = pieces.at(4).toFloat(&noiseRead);
        // "nan" would survive the limits below and no integer could hold it.
        if (!qualityRead || !levelRead || !noiseRead || std::isnan(q) || std::isnan(l))
            return false;
        if (driverType == 1) {
            // Atheros drivers give the quality out of 70 and the level in dBm.
            q = q * 100.0f / 70.0f;
            const float aboveFloor = l + 90.0f;
            l = aboveFloor > 60.0f ? 100.0f : aboveFloor > 0.0f ? aboveFloor * 100.0f / 60.0f : 0.0f;
        }
        *quality = std::clamp(q, 0.0f, 100.0f);
        *level = std::clamp(l, 0.0f, 100.0f);
        *noise = n;
        return true;
    }
    return false;
}
