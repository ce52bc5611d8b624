/*
 * Creates device elements and devices and edits and reads their place in the task data tree. The
 * constructors start a detached element of their Kind and write its attributes, and add_element
 * later ties such an element to a device's node. References and properties are read from the child
 * elements into new lists on each call, so changing a returned list leaves the set of children as
 * it was.
 */
#include "Device.h"

namespace TC::Task_data::Elements::Client {

const QString Device_element::Kind = QStringLiteral("DET");
const QString Device::Kind = QStringLiteral("DVC");
const QString Device_object_reference::Kind = QStringLiteral("DOR");
const QString Device_process_data::Kind = QStringLiteral("DPD");
const QString Device_value_presentation::Kind = QStringLiteral("DVP");
const QString Device_property::Kind = QStringLiteral("DPT");

Device_element::Device_element(quint16 objectId, quint8 type, const QString &designator, quint16 elementNumber,
                               quint16 parentObjectId)
    : Element(Kind, QString())
{
    object_id_attribute().set(objectId, true);
    type_attribute().set(type, true);
    this->designator().set(designator, true);
    element_number_attribute().set(elementNumber, true);
    parent_object_id_attribute().set(parentObjectId, true);
}

QList<quint16> Device_element::object_references() const
{
    QList<quint16> references;
    for (int index = 0; index < num_child_objects(); ++index) {
        quint16 objectId = 0;
        // A reference whose object id cannot be read is skipped, so the list can be shorter than
        // num_child_objects and its positions need not match child indexes.
        if (get_child_objects(index).object_id().get(objectId))
            references.append(objectId);
    }
    return references;
}

void Device_element::add_object_reference(quint16 objectId)
{
    if (valid())
        create_child_objects(true).object_id().set(objectId, true);
}

Device Device_element::get_device() const
{
    return Device(get_parent());
}

Device::Device(const QString &designator, quint64 masterName) : Element(Kind, QString())
{
    this->designator().set(designator, true);
    master_name_attribute().set(masterName, true);
}

void Device::add_element(Device_element &element)
{
    // Nothing changes unless both handles are valid, and the caller is not told.
    if (!valid() || !element.valid())
        return;
    // The identifier is settled before the element joins the device, against the root of the
    // device's tree, or against the device's own node when root() gives none.
    const Detail::NodePtr root = m_Node->root();
    Detail::EnsureId(root ? root : m_Node, element.node());
    Detail::Adopt(m_Node, element.node());
}

QList<Device_property> Device::properties() const
{
    QList<Device_property> properties;
    for (int index = 0; index < num_properties(); ++index)
        properties.append(get_properties(index));
    return properties;
}

} // namespace TC::Task_data::Elements::Client
