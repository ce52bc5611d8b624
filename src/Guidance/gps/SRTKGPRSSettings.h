#ifndef SRTKGPRSSETTINGS_H
#define SRTKGPRSSETTINGS_H

#include <QByteArray>

// The cellular modem's GSM and NTRIP caster settings as the receiver hands them over and
// takes them back. It carries two passwords: nothing prints or logs this record.
struct SRTKGPRSSettings
{
    QByteArray gsmPin;
    QByteArray gsmUsername;
    QByteArray gsmPassword;
    QByteArray gsmApn;
    // Decimal text.
    QByteArray gsmMtu;
    bool cellRoaming = false;
    QByteArray ntripAddress;
    // Decimal text.
    QByteArray ntripPort;
    QByteArray ntripMountPoint;
    QByteArray ntripUsername;
    QByteArray ntripPassword;
};

#endif
