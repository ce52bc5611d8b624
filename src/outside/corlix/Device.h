#ifndef DEVICE_H
#define DEVICE_H

#include "Element.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace TC::Task_data::Elements::Client {

class Device;

// A value of a device (DPD): an offset or a width in whole millimetres.
struct Device_property
{
    quint16 object_id = 0;
    quint16 ddi = 0;
    qint32 value = 0;
    QString designator;
};

// One element of a device (DET): the device itself, a connector, a navigation
// reference... Copies are handles of one element; a default-constructed one is invalid.
class Device_element : public Element
{
public:
    static const QString Kind;
    enum Type : quint8 { DeviceType = 1, Function = 2, Bin = 3, Section = 4, Unit = 5, Connector = 6, Navigation = 7 };

    Device_element() = default;
    Device_element(quint16 objectId, quint8 type, const QString &designator, quint16 elementNumber,
                   quint16 parentObjectId);

    // 0 for an invalid element.
    quint16 object_id() const;
    quint8 type() const;
    quint16 element_number() const;
    quint16 parent_object_id() const;
    // The object ids of the device's properties that belong to this element.
    QList<quint16> object_references() const;
    void add_object_reference(quint16 objectId);
    // The device the element was added to; invalid before that.
    Device get_device() const;
    // Whether both handles name the same element (two invalid ones are the same).
    bool same(const Device_element &other) const { return m_Data == other.m_Data; }

private:
    friend class Device;
    struct Data;
    std::shared_ptr<Data> m_Data;
};

// A device of the task data (DVC): an implement or a vehicle, with its client NAME, its
// elements and its properties. Copies are handles of one device.
class Device : public Element
{
public:
    static const QString Kind;

    Device() = default;
    Device(const QString &designator, quint64 masterName);

    quint64 master_name() const;
    int num_elements() const;
    // An invalid element outside the list.
    Device_element get_element(int index) const;
    void add_element(Device_element &element);
    QList<Device_property> properties() const;
    void add_property(const Device_property &property);
    bool same(const Device &other) const { return m_Data == other.m_Data; }

private:
    friend class Device_element;
    struct Data;
    explicit Device(std::shared_ptr<Data> data);
    std::shared_ptr<Data> m_Data;
};

// A connection of a task (CNN): which element of which device is hitched to which.
struct Connection
{
    Device device0;
    Device_element element0;
    Device device1;
    Device_element element1;
};

} // namespace TC::Task_data::Elements::Client

#endif
