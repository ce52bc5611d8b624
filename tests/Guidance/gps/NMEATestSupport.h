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

// Checked apart from the sender's own arithmetic: the two hex digits after '*' are the
// XOR of everything between '$' and '*', and the line ends in CR LF.
inline bool HasValidChecksum(const QByteArray &line)
{
    const int star = line.indexOf('*');
    if (!line.startsWith('$') || star < 0 || !line.endsWith("\r\n") || line.size() != star + 5)
        return false;
    unsigned char sum = 0;
    for (int i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line.at(i));
    return line.mid(star + 1, 2) == QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

#endif
