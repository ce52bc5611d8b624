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
const QString Product_group::Kind = QStringLiteral("PGP");
const QString Product::Kind = QStringLiteral("PDT");
const QString Point::Kind = QStringLiteral("PNT");
const QString Linestring::Kind = QStringLiteral("LSG");
const QString Polygon::Kind = QStringLiteral("PLN");
const QString Process_data_variable::Kind = QStringLiteral("PDV");
const QString Treatment_zone::Kind = QStringLiteral("TZN");
const QString Grid::Kind = QStringLiteral("GRD");
const QString Data_log_trigger::Kind = QStringLiteral("DLT");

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
    const Point point(Point::Kind);
    m_Points->append(point);
    return point;
}

void Partfield::remove_point(const Point &point)
{
    if (!m_Points)
        return;
    for (int index = 0; index < m_Points->size(); ++index) {
        if (m_Points->at(index) == point) {
            m_Points->removeAt(index);
            return;
        }
    }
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

Attributes::Client::Value<quint8> Task::default_treatment_zone_code() const
{
    return m_Data ? m_Data->defaultCode : Attributes::Client::Value<quint8>();
}

Attributes::Client::Value<quint8> Task::position_lost_treatment_zone_code() const
{
    return m_Data ? m_Data->positionLostCode : Attributes::Client::Value<quint8>();
}

Attributes::Client::Value<quint8> Task::out_of_field_treatment_zone_code() const
{
    return m_Data ? m_Data->outOfFieldCode : Attributes::Client::Value<quint8>();
}

int Task::num_treatment_zones() const
{
    return m_Data ? m_Data->zones.num() : 0;
}

Treatment_zone Task::get_treatment_zones(int index) const
{
    return m_Data ? m_Data->zones.get(index) : Treatment_zone();
}

Treatment_zone Task::create_treatment_zones(bool append)
{
    return m_Data ? m_Data->zones.create(append, true) : Treatment_zone();
}

int Task::num_grid() const
{
    return m_Data ? m_Data->grids.num() : 0;
}

Grid Task::get_grid(int index) const
{
    return m_Data ? m_Data->grids.get(index) : Grid();
}

Grid Task::create_grid(bool append)
{
    if (!m_Data)
        return Grid();
    Grid grid = m_Data->grids.create(append, true);
    grid.set_element_man(get_element_man());
    return grid;
}

// The manager does not keep the task alive: the task owns its grids.
Element_man Task::get_element_man() const
{
    if (!m_Data)
        return Element_man();
    const std::weak_ptr<Data> task = m_Data;
    return Element_man([task] {
        const std::shared_ptr<Data> data = task.lock();
        return data ? data->savePath : QString();
    });
}

Attributes::Client::UniqueID Task::id() const
{
    return m_Data ? m_Data->id : Attributes::Client::UniqueID();
}

int Task_data::num_product_groups() const
{
    return m_Data ? m_Data->productGroups.num() : 0;
}

Product_group Task_data::get_product_groups(int index) const
{
    return m_Data ? m_Data->productGroups.get(index) : Product_group();
}

Product_group Task_data::create_product_groups(bool append)
{
    return m_Data ? m_Data->productGroups.create(append, true) : Product_group();
}

int Task_data::num_products() const
{
    return m_Data ? m_Data->products.num() : 0;
}

Product Task_data::get_products(int index) const
{
    return m_Data ? m_Data->products.get(index) : Product();
}

Product Task_data::create_products(bool append)
{
    return m_Data ? m_Data->products.create(append, true) : Product();
}

QString Task_data::get_taskdata_save_path() const
{
    return m_Data ? m_Data->savePath : QString();
}

void Task_data::set_taskdata_save_path(const QString &folder)
{
    if (m_Data)
        m_Data->savePath = folder;
}

int Task::num_data_log_triggers() const
{
    return m_Data ? m_Data->dataLogTriggers.num() : 0;
}

Data_log_trigger Task::get_data_log_triggers(int index) const
{
    return m_Data ? m_Data->dataLogTriggers.get(index) : Data_log_trigger();
}

Data_log_trigger Task::create_data_log_triggers(bool append)
{
    return m_Data ? m_Data->dataLogTriggers.create(append, true) : Data_log_trigger();
}

} // namespace TC::Task_data::Elements::Client
