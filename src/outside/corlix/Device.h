#ifndef DEVICE_H
#define DEVICE_H

#include "Element.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace TC::Task_data::Elements::Client {

class Device;

// A value of a device (DPT): an offset or a width in whole millimetres.
class Device_property : public Element
{
public:
    static const QString Kind;
    Device_property() = default;
    explicit Device_property(const Element &element) : Element(OfCode(element, Kind)) {}
    Attributes::Client::UInt16 object_id() const { return attribute<quint16>("A"); }
    Attributes::Client::UInt16 ddi() const { return ddi_attribute("B"); }
    Attributes::Client::Int32 value() const { return attribute<qint32>("C"); }
    Attributes::Client::String designator() const { return attribute<QString>("D"); }
    Attributes::Client::UInt16 value_presentation_object_id() const { return attribute<quint16>("E"); }
};

// A reference of a device element to a property or process data of its device (DOR).
class Device_object_reference : public Element
{
public:
    static const QString Kind;
    Device_object_reference() = default;
    explicit Device_object_reference(const Element &element) : Element(OfCode(element, Kind)) {}
    Attributes::Client::UInt16 object_id() const { return attribute<quint16>("A"); }
};

// A process data variable a device offers (DPD).
class Device_process_data : public Element
{
public:
    static const QString Kind;
    Device_process_data() = default;
    explicit Device_process_data(const Element &element) : Element(OfCode(element, Kind)) {}
    Attributes::Client::UInt16 object_id() const { return attribute<quint16>("A"); }
    Attributes::Client::UInt16 ddi() const { return ddi_attribute("B"); }
    Attributes::Client::UInt8 property() const { return attribute<quint8>("C"); }
    Attributes::Client::UInt8 trigger_methods() const { return attribute<quint8>("D"); }
    Attributes::Client::String designator() const { return attribute<QString>("E"); }
    Attributes::Client::UInt16 value_presentation_object_id() const { return attribute<quint16>("F"); }
};

// How a device shows a value (DVP).
class Device_value_presentation : public Element
{
public:
    static const QString Kind;
    Device_value_presentation() = default;
    explicit Device_value_presentation(const Element &element) : Element(OfCode(element, Kind)) {}
    Attributes::Client::UInt16 object_id() const { return attribute<quint16>("A"); }
    Attributes::Client::Int32 offset() const { return attribute<qint32>("B"); }
    Attributes::Client::Float scale() const { return attribute<double>("C", Attributes::Client::Scale()); }
    Attributes::Client::UInt8 number_of_decimals() const { return attribute<quint8>("D"); }
    Attributes::Client::String unit_designator() const { return attribute<QString>("E"); }
};

// One element of a device (DET): the device itself, a connector, a navigation
// reference...
class Device_element : public Element
{
public:
    static const QString Kind;
    enum Type : quint8 { DeviceType = 1, Function = 2, Bin = 3, Section = 4, Unit = 5, Connector = 6, Navigation = 7 };

    Device_element() = default;
    explicit Device_element(const Element &element) : Element(OfCode(element, Kind)) {}
    // A new element, not yet part of a device.
    Device_element(quint16 objectId, quint8 type, const QString &designator, quint16 elementNumber,
                   quint16 parentObjectId);

    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::UInt16 object_id_attribute() const { return attribute<quint16>("B"); }
    Attributes::Client::UInt8 type_attribute() const { return attribute<quint8>("C"); }
    Attributes::Client::String designator() const { return attribute<QString>("D"); }
    Attributes::Client::UInt16 element_number_attribute() const { return attribute<quint16>("E"); }
    Attributes::Client::UInt16 parent_object_id_attribute() const { return attribute<quint16>("F"); }

    // Each 0 when absent.
    quint16 object_id() const { return object_id_attribute().get(); }
    quint8 type() const { return type_attribute().get(); }
    quint16 element_number() const { return element_number_attribute().get(); }
    quint16 parent_object_id() const { return parent_object_id_attribute().get(); }

    int num_child_objects() const { return count_of<Device_object_reference>(); }
    Device_object_reference get_child_objects(int index) const { return child_of<Device_object_reference>(index); }
    Device_object_reference create_child_objects(bool append) { return create_of<Device_object_reference>(append); }
    // The object ids of the device's properties that belong to this element.
    QList<quint16> object_references() const;
    void add_object_reference(quint16 objectId);
    // The device the element belongs to; invalid before that.
    Device get_device() const;
};

// A device of the task data (DVC): an implement or a vehicle, with its client NAME, its
// elements and its properties.
class Device : public Element
{
public:
    static const QString Kind;

    Device() = default;
    explicit Device(const Element &element) : Element(OfCode(element, Kind)) {}
    // A new device, not yet part of a task data.
    Device(const QString &designator, quint64 masterName);

    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::String software_version() const { return attribute<QString>("C"); }
    // The client NAME, 16 hexadecimal digits.
    Attributes::Client::UInt64 master_name_attribute() const
    {
        return attribute<quint64>("D", {Attributes::Client::Format::Hex, 16, QString()});
    }
    Attributes::Client::String serial_number() const { return attribute<QString>("E"); }
    Attributes::Client::String structure_label() const { return attribute<QString>("F"); }
    Attributes::Client::String localization_label() const { return attribute<QString>("G"); }
    // 0 when absent.
    quint64 master_name() const { return master_name_attribute().get(); }

    int num_elements() const { return count_of<Device_element>(); }
    Device_element get_element(int index) const { return child_of<Device_element>(index); }
    Device_element create_elements(bool append) { return create_of<Device_element>(append); }
    // Makes the element one of the device's, with a new identifier when it has none.
    void add_element(Device_element &element);
    int num_process_data() const { return count_of<Device_process_data>(); }
    Device_process_data get_process_data(int index) const { return child_of<Device_process_data>(index); }
    Device_process_data create_process_data(bool append) { return create_of<Device_process_data>(append); }
    int num_value_presentations() const { return count_of<Device_value_presentation>(); }
    Device_value_presentation get_value_presentations(int index) const
    {
        return child_of<Device_value_presentation>(index);
    }
    Device_value_presentation create_value_presentations(bool append)
    {
        return create_of<Device_value_presentation>(append);
    }

    int num_properties() const { return count_of<Device_property>(); }
    Device_property get_properties(int index) const { return child_of<Device_property>(index); }
    Device_property create_properties(bool append) { return create_of<Device_property>(append); }
    QList<Device_property> properties() const;
};

} // namespace TC::Task_data::Elements::Client

#endif
