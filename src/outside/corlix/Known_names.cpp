#include "Known_names.h"

#include <QtGlobal>

namespace {

constexpr quint64 ManufacturerCode = 231;
constexpr quint64 Function = 130;
constexpr quint64 DeviceClass = 0;
constexpr quint64 IndustryGroup = 2;

// The NAME's 64 bits as the standard numbers them, bit 0 the identity number's lowest.
QByteArray TransmissionBytes(quint64 name)
{
    QByteArray bytes(8, '\0');
    for (int byte = 0; byte < 8; ++byte)
        bytes[byte] = char((name >> (8 * byte)) & 0xFF);
    return bytes;
}

} // namespace

QByteArray Known_names::get_nitrova_ecu(int)
{
    const quint64 name = (ManufacturerCode << 21) | (Function << 40) | (DeviceClass << 49) | (IndustryGroup << 60)
                         | (quint64(1) << 63);
    return TransmissionBytes(name);
}
