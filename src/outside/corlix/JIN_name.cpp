#include "JIN_name.h"

namespace JIN_name {

namespace {

// Bit positions and widths of the fields in the NAME's 64-bit value.
struct FieldLayout
{
    int shift;
    int width;
};

constexpr FieldLayout Layout[] = {
    {63, 1},  // self-configurable
    {60, 3},  // industry group
    {56, 4},  // device class instance
    {49, 7},  // device class
    {40, 8},  // function
    {35, 5},  // function instance
    {32, 3},  // ECU instance
    {21, 11}, // manufacturer code
    {0, 21},  // identity number
};

quint64 Mask(const FieldLayout &field)
{
    return ((quint64(1) << field.width) - 1) << field.shift;
}

quint64 Place(const FieldLayout &field, quint64 value)
{
    return (value << field.shift) & Mask(field);
}

quint64 Take(quint64 name, const FieldLayout &field)
{
    return (name & Mask(field)) >> field.shift;
}

} // namespace

NAME::NAME(quint8 industryGroup, quint8 deviceClassInstance, quint8 deviceClass, quint8 function,
           quint8 functionInstance, quint8 ecuInstance, quint16 manufacturerCode, quint32 identityNumber,
           bool selfConfigurable)
{
    set_industry_group(industryGroup, false);
    set_device_class_instance(deviceClassInstance, false);
    set_device_class(deviceClass, false);
    set_function(function, false);
    set_function_instance(functionInstance, false);
    set_ecu_instance(ecuInstance, false);
    set_manufacturer_code(manufacturerCode, false);
    set_identity_number(identityNumber, false);
    set_self_configurable(selfConfigurable, false);
}

NAME NAME::from_value(quint64 value)
{
    return NAME(quint8(Take(value, Layout[IndustryGroup])), quint8(Take(value, Layout[DeviceClassInstance])),
                quint8(Take(value, Layout[DeviceClass])), quint8(Take(value, Layout[Function])),
                quint8(Take(value, Layout[FunctionInstance])), quint8(Take(value, Layout[EcuInstance])),
                quint16(Take(value, Layout[ManufacturerCode])), quint32(Take(value, Layout[IdentityNumber])),
                Take(value, Layout[SelfConfigurable]) != 0);
}

void NAME::set_self_configurable(bool value, bool dontCare)
{
    m_selfConfigurable = value;
    m_dontCare[SelfConfigurable] = dontCare;
}

void NAME::set_industry_group(quint8 value, bool dontCare)
{
    m_industryGroup = value & 0x7;
    m_dontCare[IndustryGroup] = dontCare;
}

void NAME::set_device_class_instance(quint8 value, bool dontCare)
{
    m_deviceClassInstance = value & 0xF;
    m_dontCare[DeviceClassInstance] = dontCare;
}

void NAME::set_device_class(quint8 value, bool dontCare)
{
    m_deviceClass = value & 0x7F;
    m_dontCare[DeviceClass] = dontCare;
}

void NAME::set_function(quint8 value, bool dontCare)
{
    m_function = value;
    m_dontCare[Function] = dontCare;
}

void NAME::set_function_instance(quint8 value, bool dontCare)
{
    m_functionInstance = value & 0x1F;
    m_dontCare[FunctionInstance] = dontCare;
}

void NAME::set_ecu_instance(quint8 value, bool dontCare)
{
    m_ecuInstance = value & 0x7;
    m_dontCare[EcuInstance] = dontCare;
}

void NAME::set_manufacturer_code(quint16 value, bool dontCare)
{
    m_manufacturerCode = value & 0x7FF;
    m_dontCare[ManufacturerCode] = dontCare;
}

void NAME::set_identity_number(quint32 value, bool dontCare)
{
    m_identityNumber = value & 0x1FFFFF;
    m_dontCare[IdentityNumber] = dontCare;
}

quint64 NAME::value() const
{
    return Place(Layout[SelfConfigurable], m_selfConfigurable ? 1 : 0) | Place(Layout[IndustryGroup], m_industryGroup)
           | Place(Layout[DeviceClassInstance], m_deviceClassInstance) | Place(Layout[DeviceClass], m_deviceClass)
           | Place(Layout[Function], m_function) | Place(Layout[FunctionInstance], m_functionInstance)
           | Place(Layout[EcuInstance], m_ecuInstance) | Place(Layout[ManufacturerCode], m_manufacturerCode)
           | Place(Layout[IdentityNumber], m_identityNumber);
}

bool NAME::match(quint64 other) const
{
    quint64 mask = 0;
    for (int field = 0; field < FieldCount; ++field) {
        if (!m_dontCare[field])
            mask |= Mask(Layout[field]);
    }
    return ((value() ^ other) & mask) == 0;
}

QByteArray NAME::bytes() const
{
    QByteArray out(8, '\0');
    const quint64 v = value();
    for (int i = 0; i < 8; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

RAWNAME::RAWNAME(quint64 rawname)
{
    for (int i = 0; i < 8; ++i)
        m_bytes[i] = quint8(rawname >> (8 * (7 - i)));
}

RAWNAME::RAWNAME(const QByteArray &bytes)
{
    for (int i = 0; i < 8 && i < bytes.size(); ++i)
        m_bytes[i] = quint8(bytes.at(i));
}

quint64 RAWNAME::get_uint64_be() const
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | m_bytes[i];
    return value;
}

quint64 RAWNAME::get_uint64_le() const
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | m_bytes[i];
    return value;
}

} // namespace JIN_name
