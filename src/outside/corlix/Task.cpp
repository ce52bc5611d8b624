#include "Task.h"

namespace TC::Task_data::Elements::Client {

// ISO 11783-10 element codes.
const QString Customer::Kind = QStringLiteral("CTR");
const QString Farm::Kind = QStringLiteral("FRM");
const QString Partfield::Kind = QStringLiteral("PFD");
const QString Task::Kind = QStringLiteral("TSK");
const QString Time_log::Kind = QStringLiteral("TLG");
const QString Connection::Kind = QStringLiteral("CNN");
const QString Device_allocation::Kind = QStringLiteral("DAN");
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
const QString Coded_comment_list_value::Kind = QStringLiteral("CCL");
const QString Comment_allocation::Kind = QStringLiteral("CAN");
const QString Colour_legend::Kind = QStringLiteral("CLD");
const QString External_file_reference::Kind = QStringLiteral("XFR");
const QString Point::Kind = QStringLiteral("PNT");
const QString Linestring::Kind = QStringLiteral("LSG");
const QString Polygon::Kind = QStringLiteral("PLN");
const QString Process_data_variable::Kind = QStringLiteral("PDV");
const QString Treatment_zone::Kind = QStringLiteral("TZN");
const QString Grid::Kind = QStringLiteral("GRD");
const QString Data_log_trigger::Kind = QStringLiteral("DLT");
const QString Position::Kind = QStringLiteral("PTN");
const QString Allocation_stamp::Kind = QStringLiteral("ASP");
const QString Worker_allocation::Kind = QStringLiteral("WAN");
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

bool Treatment_zone::outline_damaged() const
{
    for (int polygon = 0; polygon < num_polygon(); ++polygon) {
        const Polygon outline = get_polygon(polygon);
        for (int ring = 0; ring < outline.num_linestring(); ++ring) {
            const Linestring line = outline.get_linestring(ring);
            for (int point = 0; point < line.num_point(); ++point) {
                if (line.get_point(point).position_damaged())
                    return true;
            }
        }
    }
    return false;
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
    QList<Device_allocation> allocations;
    for (int index = 0; index < num_device_allocation(); ++index)
        allocations.append(get_device_allocation(index));
    return allocations;
}

QList<Connection> Task::connections() const
{
    QList<Connection> connections;
    for (int index = 0; index < num_connection(); ++index)
        connections.append(get_connection(index));
    return connections;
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
