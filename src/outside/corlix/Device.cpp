#include "Device.h"

namespace TC::Task_data::Elements::Client {

const QString Device_element::Kind = QStringLiteral("DET");
const QString Device::Kind = QStringLiteral("DVC");

struct Device::Data
{
    QString designator;
    quint64 masterName = 0;
    QList<Device_element> elements;
    QList<Device_property> properties;
};

struct Device_element::Data
{
    quint16 objectId = 0;
    quint8 type = 0;
    quint16 elementNumber = 0;
    quint16 parentObjectId = 0;
    QList<quint16> references;
    // The device holds its elements; an element only knows its device.
    std::weak_ptr<Device::Data> device;
};

Device_element::Device_element(quint16 objectId, quint8 type, const QString &designator, quint16 elementNumber,
                               quint16 parentObjectId)
    : Element(Kind, designator), m_Data(std::make_shared<Data>())
{
    m_Data->objectId = objectId;
    m_Data->type = type;
    m_Data->elementNumber = elementNumber;
    m_Data->parentObjectId = parentObjectId;
}

quint16 Device_element::object_id() const
{
    return m_Data ? m_Data->objectId : 0;
}

quint8 Device_element::type() const
{
    return m_Data ? m_Data->type : 0;
}

quint16 Device_element::element_number() const
{
    return m_Data ? m_Data->elementNumber : 0;
}

quint16 Device_element::parent_object_id() const
{
    return m_Data ? m_Data->parentObjectId : 0;
}

QList<quint16> Device_element::object_references() const
{
    return m_Data ? m_Data->references : QList<quint16>();
}

void Device_element::add_object_reference(quint16 objectId)
{
    if (m_Data)
        m_Data->references.append(objectId);
}

Device Device_element::get_device() const
{
    return m_Data ? Device(m_Data->device.lock()) : Device();
}

Device::Device(const QString &designator, quint64 masterName)
    : Element(Kind, designator), m_Data(std::make_shared<Data>())
{
    m_Data->designator = designator;
    m_Data->masterName = masterName;
}

Device::Device(std::shared_ptr<Data> data)
    : Element(data ? Element(Kind, data->designator) : Element()), m_Data(std::move(data))
{
}

quint64 Device::master_name() const
{
    return m_Data ? m_Data->masterName : 0;
}

int Device::num_elements() const
{
    return m_Data ? m_Data->elements.size() : 0;
}

Device_element Device::get_element(int index) const
{
    return m_Data && index >= 0 && index < m_Data->elements.size() ? m_Data->elements.at(index) : Device_element();
}

void Device::add_element(Device_element &element)
{
    if (!m_Data || !element.m_Data)
        return;
    element.m_Data->device = m_Data;
    m_Data->elements.append(element);
}

QList<Device_property> Device::properties() const
{
    return m_Data ? m_Data->properties : QList<Device_property>();
}

void Device::add_property(const Device_property &property)
{
    if (m_Data)
        m_Data->properties.append(property);
}

} // namespace TC::Task_data::Elements::Client
