#ifndef TESTSUPPORT_ISONAMES_H
#define TESTSUPPORT_ISONAMES_H

#include <QByteArray>
#include <QtGlobal>

namespace TestSupport {

// An ECU's 64-bit NAME from the fields the tests vary.
inline quint64 IsoName(quint64 deviceClass, quint64 maker, quint64 industryGroup, quint64 identity)
{
    return identity | maker << 21 | deviceClass << 49 | industryGroup << 60;
}

// The NAME as the bus carries it: least significant byte first.
inline QByteArray NameOnTheBus(quint64 name)
{
    QByteArray raw;
    for (int i = 0; i < 8; ++i)
        raw.append(char((name >> (8 * i)) & 0xff));
    return raw;
}

// The NAME as the console stores it: the bus bytes read most significant first.
inline quint64 StoredName(const QByteArray &raw)
{
    quint64 value = 0;
    for (char byte : raw)
        value = value << 8 | quint8(byte);
    return value;
}

} // namespace TestSupport

#endif
