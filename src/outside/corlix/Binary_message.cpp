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
