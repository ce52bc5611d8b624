#ifndef JIN_RAWNAME_FRIENDLY_H
#define JIN_RAWNAME_FRIENDLY_H

#include <QString>
#include <QtGlobal>

// Operator texts for the fields of an ISO 11783-5 NAME.
class JIN_rawname_friendly
{
public:
    // The NAME's fields, in the order the standard lists them.
    enum Field
    {
        Identity_number = 0,
        Manufacturer_code = 1,
        Ecu_instance = 2,
        Function_instance = 3,
        Function = 4,
        Device_class = 5,
        Device_class_instance = 6,
        Industry_group = 7,
        Self_configurable = 8,
    };

    // The text of one field of the NAME (as one number, most significant byte first).
    // withLabel puts the field's name before the value; hexadecimal shows the value in
    // hexadecimal; prefix comes before it all; withCode adds the number in brackets after
    // a known name. The function text begins with the function instance and a blank.
    static QString translate_context(quint64 name, Field field, bool withLabel, bool hexadecimal,
                                     const QString &prefix, bool withCode);

    // The number in that field.
    static quint64 field_value(quint64 name, Field field);
};

#endif
