#ifndef WIRELESSSCANEVENTS_H
#define WIRELESSSCANEVENTS_H

#include <QByteArray>

// Scan results as a driver hands them over: the kernel's stream of wireless events, each
// a 16-bit length and command, then its value (an address, a quality report, or a 16-bit
// data length and flags followed by the data).
class TWirelessScanEvents
{
public:
    TWirelessScanEvents &Cell();
    TWirelessScanEvents &Name(const QByteArray &name, int flags = 1);
    TWirelessScanEvents &Quality(int quality, int level, int updated = 0);
    TWirelessScanEvents &Encoding(int flags);
    TWirelessScanEvents &Elements(const QByteArray &elements);
    // An event whose lengths claim more data than follows it.
    TWirelessScanEvents &Raw(const QByteArray &bytes);

    QByteArray bytes;

private:
    void Event(int command, const QByteArray &value);
    void Point(int command, int flags, const QByteArray &data);
};

// The information elements of a network that announces WPA2 and of one that announces WPA.
QByteArray RSNElement();
QByteArray WPAElement();

#endif
