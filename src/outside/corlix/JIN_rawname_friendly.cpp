#include "JIN_rawname_friendly.h"

#include <QCoreApplication>

namespace {

// Position and width of each field in the NAME read as one big-endian number: the bus
// sends the NAME least significant byte first, so the identity number sits in the last
// bytes read.
struct SFieldBits
{
    int shift;
    int bits;
    const char *label;
};

const SFieldBits FieldBits[] = {
    {0, 21, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Identity number")},
    {21, 11, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Manufacturer")},
    {32, 3, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "ECU instance")},
    {35, 5, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Function instance")},
    {40, 8, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Function")},
    {49, 7, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Device class")},
    {56, 4, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Device class instance")},
    {60, 3, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Industry group")},
    {63, 1, QT_TRANSLATE_NOOP("JIN_rawname_friendly", "Self-configurable")},
};

// Bytes as the bus carries them, LSB first, read big-endian: byte i of the raw NAME is
// bits 56 - 8 i ... of the number. Convert to the standard's little-endian value.
quint64 StandardValue(quint64 name)
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value |= ((name >> (56 - 8 * i)) & 0xff) << (8 * i);
    return value;
}

} // namespace

quint64 JIN_rawname_friendly::field_value(quint64 name, Field field)
{
    const SFieldBits &bits = FieldBits[field];
    return (StandardValue(name) >> bits.shift) & ((quint64(1) << bits.bits) - 1);
}

QString JIN_rawname_friendly::translate_context(quint64 name, Field field, bool withLabel, bool hexadecimal,
                                                const QString &prefix, bool withCode)
{
    const quint64 value = field_value(name, field);
    QString text = hexadecimal ? QString::number(value, 16).toUpper() : QString::number(value);
    if (withLabel)
        text = QCoreApplication::translate("JIN_rawname_friendly", FieldBits[field].label) + QLatin1Char(' ') + text;
    if (field == Function)
        text = translate_context(name, Function_instance, withLabel, hexadecimal, QString(), false) + QLatin1Char(' ')
               + text;
    if (withCode)
        text += QStringLiteral(" (%1)").arg(value);
    return prefix + text;
}
