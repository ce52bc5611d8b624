#include "WirelessScanEvents.h"

#include <iwlib.h>

namespace {

void Append16(QByteArray &bytes, int value)
{
    const quint16 v = quint16(value);
    bytes.append(reinterpret_cast<const char *>(&v), 2);
}

} // namespace

void TWirelessScanEvents::Event(int command, const QByteArray &value)
{
    Append16(bytes, IW_EV_LCP_PK_LEN + value.size());
    Append16(bytes, command);
    bytes += value;
}

void TWirelessScanEvents::Point(int command, int flags, const QByteArray &data)
{
    QByteArray value;
    Append16(value, data.size());
    Append16(value, flags);
    Event(command, value + data);
}

TWirelessScanEvents &TWirelessScanEvents::Cell()
{
    QByteArray address(int(sizeof(sockaddr)), '\0');
    address[0] = char(ARPHRD_ETHER);
    for (int i = 0; i < 6; ++i)
        address[2 + i] = char(0x10 + i);
    Event(SIOCGIWAP, address);
    return *this;
}

TWirelessScanEvents &TWirelessScanEvents::Name(const QByteArray &name, int flags)
{
    Point(SIOCGIWESSID, flags, name);
    return *this;
}

TWirelessScanEvents &TWirelessScanEvents::Quality(int quality, int level, int updated)
{
    QByteArray value(4, '\0');
    value[0] = char(quality);
    value[1] = char(level);
    value[3] = char(updated);
    Event(IWEVQUAL, value);
    return *this;
}

TWirelessScanEvents &TWirelessScanEvents::Encoding(int flags)
{
    Point(SIOCGIWENCODE, flags, QByteArray());
    return *this;
}

TWirelessScanEvents &TWirelessScanEvents::Elements(const QByteArray &elements)
{
    Point(IWEVGENIE, 0, elements);
    return *this;
}

TWirelessScanEvents &TWirelessScanEvents::Raw(const QByteArray &raw)
{
    bytes += raw;
    return *this;
}

QByteArray RSNElement()
{
    return QByteArray::fromHex("30140100000fac040100000fac040100000fac020000");
}

QByteArray WPAElement()
{
    return QByteArray::fromHex("dd160050f20101000050f20201000050f20201000050f202");
}
