#ifndef NMEATESTSUPPORT_H
#define NMEATESTSUPPORT_H

#include <QByteArray>

// "$body*hh\r\n" with the checksum written in upper-case hexadecimal.
inline QByteArray Sentence(const QByteArray &body)
{
    int checksum = 0;
    for (char c : body)
        checksum ^= static_cast<unsigned char>(c);
    return '$' + body + '*' + QByteArray::number(checksum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

#endif
