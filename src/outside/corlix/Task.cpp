#include "Task.h"

namespace TC::Task_data::Elements::Client {

// ISO 11783-10 element codes.
const QString Customer::Kind = QStringLiteral("CTR");
const QString Farm::Kind = QStringLiteral("FRM");
const QString Partfield::Kind = QStringLiteral("PFD");
const QString Task::Kind = QStringLiteral("TSK");
const QString Time_log::Kind = QStringLiteral("TLG");
const QString Connection_element::Kind = QStringLiteral("CNN");
const QString Device_allocation_element::Kind = QStringLiteral("DAN");
const QString Task_data::Kind = QStringLiteral("ISO11783_TaskData");
const QString Task_data::CustomerKind = Customer::Kind;
const QString Task_data::FarmKind = Farm::Kind;
const QString Product_group::Kind = QStringLiteral("PGP");
const QString Product::Kind = QStringLiteral("PDT");
const QString Value_presentation::Kind = QStringLiteral("VPN");
const QString Crop_type::Kind = QStringLiteral("CTP");
const QString Coded_comment::Kind = QStringLiteral("CCT");
const QString Coded_comment_group::Kind = QStringLiteral("CCG");
const QString Cultural_practice::Kind = QStringLiteral("CPC");
const QString Operation_technique::Kind = QStringLiteral("OTQ");
const QString Worker::Kind = QStringLiteral("WKR");
const QString Colour_legend::Kind = QStringLiteral("CLD");
const QString External_file_reference::Kind = QStringLiteral("XFR");
const QString Point::Kind = QStringLiteral("PNT");
const QString Linestring::Kind = QStringLiteral("LSG");
const QString Polygon::Kind = QStringLiteral("PLN");
const QString Process_data_variable::Kind = QStringLiteral("PDV");
const QString Treatment_zone::Kind = QStringLiteral("TZN");
const QString Grid::Kind = QStringLiteral("GRD");
const QString Data_log_trigger::Kind = QStringLiteral("DLT");
const QString Position_element::Kind = QStringLiteral("PTN");
const QString Allocation_stamp_element::Kind = QStringLiteral("ASP");
const QString Data_log_value::Kind = QStringLiteral("DLV");
const QString Time::Kind = QStringLiteral("TIM");
const QString Product_allocation::Kind = QStringLiteral("PAN");
const QString Guidance_pattern::Kind = QStringLiteral("GPN");
const QString Guidance_group::Kind = QStringLiteral("GGP");

void Linestring::get_as_qpoly(QPolygonF &polygon, const QPointF &origin, bool) const
{
    polygon.clear();
    for (int index = 0; index < num_point(); ++index) {
        const Point point = get_point(index);
        double north = 0.0;
        double east = 0.0;
        if (point.north().get(north) && point.east().get(east))
            polygon.append(QPointF(east - origin.x(), north - origin.y()));
    }
}

Time_log::Time_log(quint32 fileName) : Element(Kind, QString())
{
    file_name_attribute().set(QString::asprintf("TLG%05u", fileName), true);
    type().set(1, true);
}

quint32 Time_log::file_name() const
{
    const QString name = file_name_attribute().get();
    bool ok = false;
    const quint32 number = name.startsWith(Kind) ? name.mid(Kind.size()).toUInt(&ok) : 0;
    return ok ? number : 0;
}

Task::Task(const QString &designator, const Partfield &partfield) : Element(Kind, designator)
{
    status().set(Planned, true);
    if (partfield.valid())
        set_partfield(partfield);
}

QList<Device_allocation> Task::device_allocations() const
{
    QList<Device_allocation> copies;
    for (int index = 0; index < num_device_allocation(); ++index) {
        const Device_allocation_element allocation = get_device_allocation(index);
        Device_allocation copy;
        copy.master_name = allocation.master_name().get();
        copy.master_mask = allocation.master_mask().get();
        copy.master_mask_present = allocation.master_mask().is_flag_set_included();
        const Allocation_stamp_element stamp = allocation.get_allocation_stamp(0);
        copy.has_stamp = stamp.valid();
        copy.stamp.start = stamp.start().get();
        copy.stamp.type = stamp.type().get();
        const Position_element position = stamp.get_position(0);
        copy.stamp.has_position = position.valid();
        copy.stamp.position = {position.north().get(), position.east().get(), position.status().get()};
        copies.append(copy);
    }
    return copies;
}

void Task::add_device_allocation(const Device_allocation &copy)
{
    if (!valid())
        return;
    Device_allocation_element allocation = create_device_allocation(true);
    allocation.master_name().set(copy.master_name, true);
    allocation.master_mask().set(copy.master_mask, copy.master_mask_present);
    if (!copy.has_stamp)
        return;
    Allocation_stamp_element stamp = allocation.create_allocation_stamp(true);
    stamp.start().set(copy.stamp.start, copy.stamp.start.isValid());
    stamp.type().set(copy.stamp.type, true);
    if (copy.stamp.has_position) {
        Position_element position = stamp.create_position(true);
        position.north().set(copy.stamp.position.north, true);
        position.east().set(copy.stamp.position.east, true);
        position.status().set(copy.stamp.position.status, true);
    }
}

QList<Connection> Task::connections() const
{
    QList<Connection> copies;
    for (int index = 0; index < num_connection(); ++index) {
        const Connection_element connection = get_connection(index);
        copies.append({Device(connection.device_id_0().target()),
                       Device_element(connection.device_element_id_0().target()),
                       Device(connection.device_id_1().target()),
                       Device_element(connection.device_element_id_1().target())});
    }
    return copies;
}

void Task::add_connection(const Connection &copy)
{
    if (!valid())
        return;
    Connection_element connection = create_connection(true);
    connection.device_id_0().set_target(copy.device0);
    connection.device_element_id_0().set_target(copy.element0);
    connection.device_id_1().set_target(copy.device1);
    connection.device_element_id_1().set_target(copy.element1);
}

void Task::add_time(const Element &time)
{
    if (valid() && time.GetKind() == Time::Kind)
        Detail::Adopt(m_Node, time.node());
}

void Task::add_time_log(const Time_log &log)
{
    if (valid() && log.valid())
        Detail::Adopt(m_Node, log.node());
}

QString Task::get_taskdata_save_path() const
{
    if (!m_Node)
        return QString();
    const Element_man manager = get_element_man();
    return manager.valid() ? manager.get_taskdata_save_path() : m_Node->savePath;
}

void Task::set_taskdata_save_path(const QString &folder)
{
    if (!m_Node)
        return;
    Element_man manager = get_element_man();
    if (manager.valid())
        manager.set_taskdata_save_path(folder);
    else
        m_Node->savePath = folder;
}

Task_data::Task_data(const QString &managementSoftwareManufacturer) : Element(Kind, QString())
{
    auto manager = std::make_shared<Detail::Manager>();
    manager->ownerRoot = m_Node;
    m_Node->manager = manager;
    m_Node->ownManager = manager;
    mngt_sw_manufacturer().set(managementSoftwareManufacturer, true);
}

void Task_data::Take(const Element &element)
{
    if (!valid() || !element.valid() || element.node() == m_Node)
        return;
    Detail::EnsureId(m_Node, element.node());
    Detail::Adopt(m_Node, element.node());
}

void Task_data::add_task(const Task &task)
{
    if (!valid() || !task.valid())
        return;
    // Elements the task was linked to outside any task data join it, so that the links
    // name them by number.
    const Detail::NodePtr node = task.node();
    for (auto link = node->linkTargets.begin(); link != node->linkTargets.end(); ++link) {
        const Detail::NodePtr target = link.value();
        if (!target || target->parent.lock() || target == m_Node)
            continue;
        Take(Element::from_node(target));
        Detail::Attribute &attribute = node->ensure(link.key());
        attribute.text = target->find(QStringLiteral("A"))->text;
        attribute.included = true;
    }
    Take(task);
}

void Task_data::add_device(const Device &device)
{
    Take(device);
    // Its elements' numbers are this task data's.
    for (int index = 0; index < device.num_elements(); ++index)
        Detail::EnsureId(m_Node, device.get_element(index).node());
}

QString Task_data::get_taskdata_save_path() const
{
    return get_element_man().get_taskdata_save_path();
}

void Task_data::set_taskdata_save_path(const QString &folder)
{
    Element_man manager = get_element_man();
    manager.set_taskdata_save_path(folder);
}

} // namespace TC::Task_data::Elements::Client
