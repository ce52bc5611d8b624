#ifndef BINARY_MESSAGE_H
#define BINARY_MESSAGE_H

#include <QByteArray>
#include <QtGlobal>

// Reading numbers out of the bytes of a bus message.
class Binary_message
{
public:
    // count bits (at most 64) starting at bit firstBit of byte, least significant bit
    // first, continuing into the following bytes; bits past the end read as 0.
    static quint64 get_bits_lsb(const QByteArray &data, int byte, int firstBit, int count);
    // Eight bytes from offset, most significant first; bytes past the end read as 0.
    static quint64 get_uint64_be(const QByteArray &data, int offset);
};

#endif
