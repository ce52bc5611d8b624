#include "Binary_message.h"

quint64 Binary_message::get_bits_lsb(const QByteArray &data, int byte, int firstBit, int count)
{
    quint64 value = 0;
    if (byte < 0 || firstBit < 0 || count <= 0)
        return 0;
    count = qMin(count, 64);
    for (int i = 0; i < count; ++i) {
        const qint64 bit = qint64(byte) * 8 + firstBit + i;
        const qint64 index = bit / 8;
        if (index >= data.size())
            break;
        if ((quint8(data.at(int(index))) >> (bit % 8)) & 1)
            value |= quint64(1) << i;
    }
    return value;
}

quint64 Binary_message::get_uint64_be(const QByteArray &data, int offset)
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) {
        const int index = offset + i;
        const quint8 byte = index >= 0 && index < data.size() ? quint8(data.at(index)) : 0;
        value = (value << 8) | byte;
    }
    return value;
}

quint64 Binary_message::get_uint64_le(const QByteArray &data, int offset)
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | get_uint8(data, offset + i);
    return value;
}

quint8 Binary_message::get_uint8(const QByteArray &data, int offset)
{
    return offset >= 0 && offset < data.size() ? quint8(data.at(offset)) : 0;
}

void Binary_message::set_bytes(QByteArray &data, int offset, quint64 value, int count)
{
    if (offset < 0 || count <= 0)
        return;
    count = qMin(count, 8);
    if (data.size() < offset + count)
        data.resize(offset + count);
    for (int i = 0; i < count; ++i)
        data[offset + i] = char((value >> (8 * i)) & 0xFF);
}
