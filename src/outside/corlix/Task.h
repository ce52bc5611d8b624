#ifndef TASK_H
#define TASK_H

#include "Device.h"
#include "Device_allocation.h"
#include "Element.h"
#include "Treatment_zone.h"

#include <QList>
#include <QtGlobal>

#include <memory>

namespace TC::Task_data::Elements::Client {
class Task;
class Task_data;
}

namespace TC::Task_data::Attributes::Client {

// An 8-bit attribute of an element; it may hold no value. Taken from an element it
// refers to that element's attribute, so a change reaches every copy of the element.
class UInt8
{
public:
    // A detached attribute that holds no value.
    UInt8();

    bool valid() const;
    // 0 while the attribute holds no value.
    quint8 get() const;
    // valid false clears the value.
    void set(quint8 value, bool valid);

private:
    struct Value
    {
        bool valid = false;
        quint8 value = 0;
    };
    explicit UInt8(std::shared_ptr<Value> value) : m_Value(std::move(value)) {}

    std::shared_ptr<Value> m_Value;

    friend class Elements::Client::Task;
};

// A reference attribute: an element pointing at another one (a task at its partfield).
class Reference
{
public:
    Reference() = default;
    explicit Reference(const Elements::Client::Element &target) : m_Target(target) {}

    // The element referred to; an invalid element when the reference names none.
    Elements::Client::Element target() const { return m_Target; }

private:
    Elements::Client::Element m_Target;
};

} // namespace TC::Task_data::Attributes::Client

namespace TC::Task_data::Elements::Client {

// The partfield (field) a task is carried out on.
class Partfield : public Element
{
public:
    static const QString Kind;

    // An invalid partfield.
    Partfield() = default;
    // A new partfield; its copies share its points.
    explicit Partfield(const QString &designator);
    // The partfield an element is; invalid when the element is not a partfield. The
    // element carries no points, so this partfield starts without any.
    explicit Partfield(const Element &element);

    // The partfield's points in document order; none of an invalid partfield.
    int num_points() const;
    Point get_point(int index) const;
    // A new point at the end; an invalid point for an invalid partfield. include is the
    // element library's flag for a point that is written out.
    Point create_point(bool include);
    void remove_point(const Point &point);

private:
    std::shared_ptr<QList<Point>> m_Points;
};

// A time log of a task: the binary log "TLG%05d" and its description, named by the
// number of the log's file-name attribute.
class Time_log : public Element
{
public:
    static const QString Kind;

    Time_log() = default;
    explicit Time_log(quint32 fileName) : Element(Kind, QString()), m_FileName(fileName) {}
    quint32 file_name() const { return m_FileName; }

private:
    quint32 m_FileName = 0;
};

// A task of the task data. Copies are handles of one task: a status set through one
// copy is seen by all. A default-constructed task is invalid and names no task.
class Task : public Element
{
public:
    static const QString Kind;
    // ISO 11783-10 task status values.
    enum Status : quint8 { Planned = 1, Running = 2, Paused = 3, Completed = 4, Template = 5, Canceled = 6 };

    Task() = default;
    // A new planned task on that partfield (which may be invalid: a task without field).
    explicit Task(const QString &designator, const Partfield &partfield = Partfield());

    // The task's status; a detached attribute without value for an invalid task.
    Attributes::Client::UInt8 status() const;
    // The task's partfield reference.
    Attributes::Client::Reference partfield() const;

    // Whether both handles name the same task (two invalid tasks are the same).
    bool same(const Task &other) const { return m_Data == other.m_Data; }

    // The task's device allocations in document order; an invalid task has none and
    // takes none.
    QList<Device_allocation> device_allocations() const;
    void add_device_allocation(const Device_allocation &allocation);

    // The customer and farm the task is for, and the partfield it is carried out on.
    Attributes::Client::Reference customer() const;
    Attributes::Client::Reference farm() const;
    void set_customer(const Element &customer);
    void set_farm(const Element &farm);
    void set_partfield(const Partfield &partfield);

    // The task's time elements and time-log references, each by index; nothing of an
    // invalid task.
    int num_times() const;
    Element get_time(int index) const;
    void add_time(const Element &time);
    void remove_time(int index);
    int num_time_logs() const;
    Time_log get_time_log(int index) const;
    void add_time_log(const Time_log &log);
    void remove_time_log(int index);
    // The folder the task data of the task is saved in, with its time logs.
    QString get_taskdata_save_path() const;
    void set_taskdata_save_path(const QString &folder);
    // The treatment-zone codes the task applies by default, after the position is lost
    // and outside the field.
    Attributes::Client::Value<quint8> default_treatment_zone_code() const;
    Attributes::Client::Value<quint8> position_lost_treatment_zone_code() const;
    Attributes::Client::Value<quint8> out_of_field_treatment_zone_code() const;
    // The task's treatment zones and grids, each by index; create with true appends.
    int num_treatment_zones() const;
    Treatment_zone get_treatment_zones(int index) const;
    Treatment_zone create_treatment_zones(bool append);
    int num_grid() const;
    Grid get_grid(int index) const;
    Grid create_grid(bool append);
    // The manager of the task's task data: its save folder is the task's.
    Element_man get_element_man() const;
    // The task's own number, "TSK3" read as 3.
    Attributes::Client::UniqueID id() const;

    // The connections of the task's devices, in document order; none of an invalid task.
    QList<Connection> connections() const;
    void add_connection(const Connection &connection);
    // The task data the task was added to; invalid before that.
    Task_data get_root() const;
    // The task's partfield itself, with its points; invalid without one.
    Partfield get_partfield() const;
    // The task's data-log triggers, by index; create with true appends. An invalid task
    // has and takes none.
    int num_data_log_triggers() const;
    Data_log_trigger get_data_log_triggers(int index) const;
    Data_log_trigger create_data_log_triggers(bool append);

private:
    struct Data
    {
        std::shared_ptr<Attributes::Client::UInt8::Value> status;
        Partfield partfield;
        QList<Device_allocation> allocations;
        Element customer;
        Element farm;
        QList<Element> times;
        QList<Time_log> timeLogs;
        QString savePath;
        QList<Connection> connections;
        // The root holds its tasks; a task only knows its root.
        std::weak_ptr<void> root;
        Attributes::Client::Value<quint8> defaultCode;
        Attributes::Client::Value<quint8> positionLostCode;
        Attributes::Client::Value<quint8> outOfFieldCode;
        Children<Treatment_zone> zones;
        Children<Grid> grids;
        Attributes::Client::UniqueID id;
        Children<Data_log_trigger> dataLogTriggers;
    };
    friend class Task_data;
    std::shared_ptr<Data> m_Data;
};

// The root of a task-data file: the software that wrote it and its tasks. Copies are
// handles of one task data; a default-constructed one is invalid.
class Task_data : public Element
{
public:
    static const QString Kind;
    // The customer and farm element names.
    static const QString CustomerKind;
    static const QString FarmKind;

    Task_data() = default;
    explicit Task_data(const QString &managementSoftwareManufacturer);

    QString management_software_manufacturer() const;
    int num_tasks() const;
    // An invalid task outside the list.
    Task get_tasks(int index) const;
    void add_task(const Task &task);
    // The products and product groups, each by index; create with true appends.
    int num_product_groups() const;
    Product_group get_product_groups(int index) const;
    Product_group create_product_groups(bool append);
    int num_products() const;
    Product get_products(int index) const;
    Product create_products(bool append);
    // The folder the task data's external and binary files are saved in.
    QString get_taskdata_save_path() const;
    void set_taskdata_save_path(const QString &folder);

    // The devices of the task data, in document order.
    int num_devices() const;
    // An invalid device outside the list.
    Device get_device(int index) const;
    void add_device(const Device &device);

private:
    struct Data
    {
        QString manufacturer;
        QList<Task> tasks;
        QList<Device> devices;
        Children<Product_group> productGroups;
        Children<Product> products;
        QString savePath;
    };
    friend class Task;
    explicit Task_data(std::shared_ptr<Data> data);
    std::shared_ptr<Data> m_Data;
};

} // namespace TC::Task_data::Elements::Client

#endif
