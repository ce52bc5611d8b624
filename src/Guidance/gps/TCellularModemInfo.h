#ifndef TCELLULARMODEMINFO_H
#define TCELLULARMODEMINFO_H

#include <QByteArray>

// What the receiver reports of its cellular modem.
struct TCellularModemInfo
{
    QByteArray imei;
    QByteArray iccid;
    QByteArray networkOperator;
    QByteArray firmwareVersion;
    int packetDataType = 0;
    int signalStrength = 0;
    // 255 while the status is not known.
    int status = 255;
    // The IMEI, ICCID and firmware version are valid.
    bool identityAvailable = false;
};

#endif
