#include "Task.h"

namespace TC::Task_data::Attributes::Client {

UInt8::UInt8() : m_Value(std::make_shared<Value>())
{
}

bool UInt8::valid() const
{
    return m_Value->valid;
}

quint8 UInt8::get() const
{
    return m_Value->valid ? m_Value->value : 0;
}

void UInt8::set(quint8 value, bool valid)
{
    m_Value->valid = valid;
    m_Value->value = valid ? value : 0;
}

} // namespace TC::Task_data::Attributes::Client

namespace TC::Task_data::Elements::Client {

// ISO 11783-10 element names.
const QString Partfield::Kind = QStringLiteral("PFD");
const QString Task::Kind = QStringLiteral("TSK");
const QString Time_log::Kind = QStringLiteral("TLG");
const QString Task_data::Kind = QStringLiteral("ISO11783_TaskData");
const QString Task_data::CustomerKind = QStringLiteral("CTR");
const QString Task_data::FarmKind = QStringLiteral("FRM");

struct Point::Data
{
    qint8 type = 0;
    QString designator;
    double north = 0.0;
    double east = 0.0;
    quint8 colour = 0;
    bool hasIcon = false;
    quint8 icon = 0;
};

Partfield::Partfield(const QString &designator)
    : Element(Kind, designator), m_Points(std::make_shared<QList<Point>>())
{
}

Partfield::Partfield(const Element &element)
    : Element(element.GetKind() == Kind ? element : Element())
    , m_Points(element.GetKind() == Kind ? std::make_shared<QList<Point>>() : nullptr)
{
}

int Partfield::num_points() const
{
    return m_Points ? m_Points->size() : 0;
}

Point Partfield::get_point(int index) const
{
    return m_Points && index >= 0 && index < m_Points->size() ? m_Points->at(index) : Point();
}

Point Partfield::create_point(bool include)
{
    if (!m_Points || !include)
        return Point();
    const Point point(std::make_shared<Point::Data>());
    m_Points->append(point);
    return point;
}

void Partfield::remove_point(const Point &point)
{
    if (!m_Points)
        return;
    for (int index = 0; index < m_Points->size(); ++index) {
        if (m_Points->at(index).same(point)) {
            m_Points->removeAt(index);
            return;
        }
    }
}

const QString Point::Kind = QStringLiteral("PNT");

Point::Point(std::shared_ptr<Data> data)
    : Element(Kind, QString()), m_Data(std::move(data))
{
}

qint8 Point::type() const
{
    return m_Data ? m_Data->type : 0;
}

void Point::set_type(qint8 type, bool include)
{
    if (m_Data)
        m_Data->type = include ? type : 0;
}

QString Point::designator() const
{
    return m_Data ? m_Data->designator : QString();
}

void Point::set_designator(const QString &designator, bool include)
{
    if (m_Data)
        m_Data->designator = include ? designator : QString();
}

double Point::north() const
{
    return m_Data ? m_Data->north : 0.0;
}

void Point::set_north(double north, bool include)
{
    if (m_Data)
        m_Data->north = include ? north : 0.0;
}

double Point::east() const
{
    return m_Data ? m_Data->east : 0.0;
}

void Point::set_east(double east, bool include)
{
    if (m_Data)
        m_Data->east = include ? east : 0.0;
}

quint8 Point::colour() const
{
    return m_Data ? m_Data->colour : 0;
}

void Point::set_colour(quint8 colour, bool include)
{
    if (m_Data)
        m_Data->colour = include ? colour : 0;
}

bool Point::has_icon_id() const
{
    return m_Data && m_Data->hasIcon;
}

quint8 Point::icon_id() const
{
    return m_Data && m_Data->hasIcon ? m_Data->icon : 0;
}

void Point::set_icon_id(quint8 icon, bool include)
{
    if (!m_Data)
        return;
    m_Data->hasIcon = include;
    m_Data->icon = include ? icon : 0;
}

Task::Task(const QString &designator, const Partfield &partfield)
    : Element(Kind, designator), m_Data(std::make_shared<Data>())
{
    m_Data->status = std::make_shared<Attributes::Client::UInt8::Value>();
    m_Data->status->valid = true;
    m_Data->status->value = Planned;
    m_Data->partfield = partfield;
}

Attributes::Client::UInt8 Task::status() const
{
    if (!m_Data)
        return Attributes::Client::UInt8();
    return Attributes::Client::UInt8(m_Data->status);
}

Attributes::Client::Reference Task::partfield() const
{
    return Attributes::Client::Reference(m_Data ? Element(m_Data->partfield) : Element());
}

QList<Device_allocation> Task::device_allocations() const
{
    return m_Data ? m_Data->allocations : QList<Device_allocation>();
}

void Task::add_device_allocation(const Device_allocation &allocation)
{
    if (m_Data)
        m_Data->allocations.append(allocation);
}

int Task::num_times() const
{
    return m_Data ? m_Data->times.size() : 0;
}

Element Task::get_time(int index) const
{
    return m_Data && index >= 0 && index < m_Data->times.size() ? m_Data->times.at(index) : Element();
}

void Task::add_time(const Element &time)
{
    if (m_Data)
        m_Data->times.append(time);
}

void Task::remove_time(int index)
{
    if (m_Data && index >= 0 && index < m_Data->times.size())
        m_Data->times.removeAt(index);
}

int Task::num_time_logs() const
{
    return m_Data ? m_Data->timeLogs.size() : 0;
}

Time_log Task::get_time_log(int index) const
{
    return m_Data && index >= 0 && index < m_Data->timeLogs.size() ? m_Data->timeLogs.at(index) : Time_log();
}

void Task::add_time_log(const Time_log &log)
{
    if (m_Data)
        m_Data->timeLogs.append(log);
}

void Task::remove_time_log(int index)
{
    if (m_Data && index >= 0 && index < m_Data->timeLogs.size())
        m_Data->timeLogs.removeAt(index);
}

QString Task::get_taskdata_save_path() const
{
    return m_Data ? m_Data->savePath : QString();
}

void Task::set_taskdata_save_path(const QString &folder)
{
    if (m_Data)
        m_Data->savePath = folder;
}

Attributes::Client::Reference Task::customer() const
{
    return Attributes::Client::Reference(m_Data ? m_Data->customer : Element());
}

Attributes::Client::Reference Task::farm() const
{
    return Attributes::Client::Reference(m_Data ? m_Data->farm : Element());
}

void Task::set_customer(const Element &customer)
{
    if (m_Data)
        m_Data->customer = customer;
}

void Task::set_farm(const Element &farm)
{
    if (m_Data)
        m_Data->farm = farm;
}

void Task::set_partfield(const Partfield &partfield)
{
    if (m_Data)
        m_Data->partfield = partfield;
}

Task_data::Task_data(const QString &managementSoftwareManufacturer)
    : Element(Kind, QString()), m_Data(std::make_shared<Data>())
{
    m_Data->manufacturer = managementSoftwareManufacturer;
}

QString Task_data::management_software_manufacturer() const
{
    return m_Data ? m_Data->manufacturer : QString();
}

int Task_data::num_tasks() const
{
    return m_Data ? m_Data->tasks.size() : 0;
}

Task Task_data::get_tasks(int index) const
{
    return m_Data && index >= 0 && index < m_Data->tasks.size() ? m_Data->tasks.at(index) : Task();
}

void Task_data::add_task(const Task &task)
{
    if (m_Data && task.valid()) {
        task.m_Data->root = m_Data;
        m_Data->tasks.append(task);
    }
}

Task_data::Task_data(std::shared_ptr<Data> data)
    : Element(data ? Element(Kind, QString()) : Element()), m_Data(std::move(data))
{
}

int Task_data::num_devices() const
{
    return m_Data ? m_Data->devices.size() : 0;
}

Device Task_data::get_device(int index) const
{
    return m_Data && index >= 0 && index < m_Data->devices.size() ? m_Data->devices.at(index) : Device();
}

void Task_data::add_device(const Device &device)
{
    if (m_Data && device.valid())
        m_Data->devices.append(device);
}

QList<Connection> Task::connections() const
{
    return m_Data ? m_Data->connections : QList<Connection>();
}

void Task::add_connection(const Connection &connection)
{
    if (m_Data)
        m_Data->connections.append(connection);
}

Partfield Task::get_partfield() const
{
    return m_Data ? m_Data->partfield : Partfield();
}

Task_data Task::get_root() const
{
    return Task_data(m_Data ? std::static_pointer_cast<Task_data::Data>(m_Data->root.lock())
                            : std::shared_ptr<Task_data::Data>());
}

} // namespace TC::Task_data::Elements::Client
