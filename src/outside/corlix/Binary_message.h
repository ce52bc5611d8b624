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
    // Eight bytes from offset, least significant first; bytes past the end read as 0.
    static quint64 get_uint64_le(const QByteArray &data, int offset);
    // The byte at offset; 0 past the end.
    static quint8 get_uint8(const QByteArray &data, int offset);
    // Writes the count lowest bytes of value from offset on, least significant first,
    // growing data as needed.
    static void set_bytes(QByteArray &data, int offset, quint64 value, int count);
};

#endif
