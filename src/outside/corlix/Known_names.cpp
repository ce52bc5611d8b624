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

namespace {

constexpr quint8 SeederDeviceClass = 4;
constexpr quint8 SeederMasterFunction = 132;
constexpr quint8 SeederSlaveFunction = 133;
constexpr quint8 SeederIoFunction = 134;

JIN_name::NAME SeederPattern(quint8 function)
{
    JIN_name::NAME pattern;
    pattern.set_self_configurable(true, false);
    pattern.set_industry_group(quint8(IndustryGroup), false);
    pattern.set_device_class(SeederDeviceClass, false);
    pattern.set_function(function, false);
    pattern.set_manufacturer_code(quint16(ManufacturerCode), false);
    return pattern;
}

} // namespace

JIN_name::NAME Known_names::get_kovrim_master(int)
{
    JIN_name::NAME pattern = SeederPattern(SeederMasterFunction);
    pattern.set_identity_number(0, false);
    return pattern;
}

JIN_name::NAME Known_names::get_kovrim_slave()
{
    return SeederPattern(SeederSlaveFunction);
}

JIN_name::NAME Known_names::get_kovrim_io()
{
    return SeederPattern(SeederIoFunction);
}
