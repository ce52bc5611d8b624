#ifndef JIN_NAME_H
#define JIN_NAME_H

#include <QByteArray>
#include <QtGlobal>

namespace JIN_name {

// An ISO 11783-5 NAME whose fields may each be left open ("don't care"), so that one
// NAME serves as a pattern for a family of control functions. value() is the NAME as
// the standard numbers its 64 bits (identity number in bits 0-20), which is also the
// NAME's eight bytes read least significant byte first.
class NAME
{
public:
    // Every field open and zero.
    NAME() = default;
    // Every field set and counting.
    NAME(quint8 industryGroup, quint8 deviceClassInstance, quint8 deviceClass, quint8 function,
         quint8 functionInstance, quint8 ecuInstance, quint16 manufacturerCode, quint32 identityNumber,
         bool selfConfigurable);
    // The NAME of that 64-bit value, every field counting.
    static NAME from_value(quint64 value);

    void set_self_configurable(bool value, bool dontCare);
    void set_industry_group(quint8 value, bool dontCare);
    void set_device_class_instance(quint8 value, bool dontCare);
    void set_device_class(quint8 value, bool dontCare);
    void set_function(quint8 value, bool dontCare);
    // Five bits; higher bits are dropped.
    void set_function_instance(quint8 value, bool dontCare);
    void set_ecu_instance(quint8 value, bool dontCare);
    void set_manufacturer_code(quint16 value, bool dontCare);
    void set_identity_number(quint32 value, bool dontCare);

    bool self_configurable() const { return m_selfConfigurable; }
    quint8 industry_group() const { return m_industryGroup; }
    quint8 device_class_instance() const { return m_deviceClassInstance; }
    quint8 device_class() const { return m_deviceClass; }
    quint8 function() const { return m_function; }
    quint8 function_instance() const { return m_functionInstance; }
    quint8 ecu_instance() const { return m_ecuInstance; }
    quint16 manufacturer_code() const { return m_manufacturerCode; }
    quint32 identity_number() const { return m_identityNumber; }

    // Whether a NAME of that value agrees with every field of this one that counts.
    bool match(quint64 value) const;
    quint64 value() const;
    // The eight bytes in the order they travel, least significant first.
    QByteArray bytes() const;

private:
    enum Field
    {
        SelfConfigurable,
        IndustryGroup,
        DeviceClassInstance,
        DeviceClass,
        Function,
        FunctionInstance,
        EcuInstance,
        ManufacturerCode,
        IdentityNumber,
        FieldCount
    };
    bool m_selfConfigurable = false;
    quint8 m_industryGroup = 0;
    quint8 m_deviceClassInstance = 0;
    quint8 m_deviceClass = 0;
    quint8 m_function = 0;
    quint8 m_functionInstance = 0;
    quint8 m_ecuInstance = 0;
    quint16 m_manufacturerCode = 0;
    quint32 m_identityNumber = 0;
    bool m_dontCare[FieldCount] = {true, true, true, true, true, true, true, true, true};
};

// A NAME's eight bytes as they travel on the bus.
class RAWNAME
{
public:
    RAWNAME() = default;
    // From the integer form: the most significant byte is the first transmitted byte.
    explicit RAWNAME(quint64 rawname);
    explicit RAWNAME(const QByteArray &bytes);

    const quint8 *data() const { return m_bytes; }
    // Most significant byte first: the integer form again.
    quint64 get_uint64_be() const;
    // Least significant byte first: the NAME's value.
    quint64 get_uint64_le() const;

private:
    quint8 m_bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

} // namespace JIN_name

#endif
