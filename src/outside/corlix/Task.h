#ifndef TASK_H
#define TASK_H

#include "Device.h"
#include "Device_allocation.h"
#include "Element.h"
#include "Treatment_zone.h"

#include <QList>
#include <QtGlobal>

namespace TC::Task_data::Elements::Client {

class Customer : public Element
{
    TASKDATA_ELEMENT(Customer)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
};

class Farm : public Element
{
    TASKDATA_ELEMENT(Farm)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::LinkedID customer_id() const { return link("I", Customer::Kind); }
};

// The partfield (field) a task is carried out on.
class Partfield : public Element
{
    TASKDATA_ELEMENT(Partfield)
    // A new partfield, not yet part of a task data.
    explicit Partfield(const QString &designator) : Element(Kind, designator) {}

    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String code() const { return attribute<QString>("B"); }
    Attributes::Client::String designator() const { return attribute<QString>("C"); }
    Attributes::Client::UInt32 area() const { return attribute<quint32>("D"); }
    Attributes::Client::LinkedID customer_id() const { return link("E", Customer::Kind); }
    Attributes::Client::LinkedID farm_id() const { return link("F", Farm::Kind); }
    Attributes::Client::LinkedID crop_type_id() const { return link("G", Crop_type::Kind); }

    // The partfield's points in document order.
    int num_points() const { return count_of<Point>(); }
    Point get_point(int index) const { return child_of<Point>(index); }
    // A new point; with include true it joins the partfield's points.
    Point create_point(bool include) { return create_of<Point>(include); }
    void remove_point(const Point &point) { remove_child(point); }
    TASKDATA_CHILDREN(Polygon, polygons)
    TASKDATA_CHILDREN(Linestring, linestrings)
    TASKDATA_CHILDREN(Guidance_group, guidance_paths)
    // The crop type reference as written ("CTP3"); empty when the partfield has none.
    QString get_crop_type_as_string() const
    {
        return crop_type_id().is_flag_set_included() ? get_attribute(QStringLiteral("G")) : QString();
    }
};

// A time log of a task: the binary log "TLG%05d" and its description.
class Time_log : public Element
{
    TASKDATA_ELEMENT(Time_log)
    // A new time log of that number.
    explicit Time_log(quint32 fileName);
    Attributes::Client::String file_name_attribute() const { return attribute<QString>("A"); }
    Attributes::Client::UInt32 file_length() const { return attribute<quint32>("B"); }
    Attributes::Client::UInt8 type() const { return attribute<quint8>("C"); }
    // The log's number, "TLG00003" read as 3; 0 without one.
    quint32 file_name() const;
};

// A connection of a task (CNN): which element of which device is hitched to which.
class Connection : public Element
{
    TASKDATA_ELEMENT(Connection)
    Attributes::Client::LinkedID device_id_0() const { return link("A", Device::Kind); }
    Attributes::Client::LinkedID device_element_id_0() const { return link("B", Device_element::Kind); }
    Attributes::Client::LinkedID device_id_1() const { return link("C", Device::Kind); }
    Attributes::Client::LinkedID device_element_id_1() const { return link("D", Device_element::Kind); }
};

// A comment made on a task (CAN): a coded comment with one of its answers, or a free
// text; the allocation stamps say when.
class Comment_allocation : public Element
{
    TASKDATA_ELEMENT(Comment_allocation)
    Attributes::Client::LinkedID coded_comment_id() const { return link("A", Coded_comment::Kind); }
    Attributes::Client::LinkedID coded_comment_list_value_id() const
    {
        return link("B", Coded_comment_list_value::Kind);
    }
    Attributes::Client::String free_comment_text() const { return attribute<QString>("C"); }
    TASKDATA_CHILDREN(Allocation_stamp, allocation_stamps)
};

// A worker a task allocates (WAN).
class Worker_allocation : public Element
{
    TASKDATA_ELEMENT(Worker_allocation)
    Attributes::Client::LinkedID worker_id() const { return link("A", Worker::Kind); }
    TASKDATA_CHILDREN(Allocation_stamp, allocation_stamp)
};

// A task of the task data.
class Task : public Element
{
    TASKDATA_ELEMENT(Task)
    // ISO 11783-10 task status values.
    enum Status : quint8 { Planned = 1, Running = 2, Paused = 3, Completed = 4, Template = 5, Canceled = 6 };

    // A new planned task, not yet part of a task data, on that partfield (which may be
    // invalid: a task without field).
    explicit Task(const QString &designator, const Partfield &partfield = Partfield());

    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::LinkedID customer() const { return link("C", Customer::Kind); }
    Attributes::Client::LinkedID farm() const { return link("D", Farm::Kind); }
    Attributes::Client::LinkedID partfield() const { return link("E", Partfield::Kind); }
    Attributes::Client::LinkedID worker() const { return link("F", Worker::Kind); }
    Attributes::Client::UInt8 status() const { return attribute<quint8>("G"); }
    // The treatment-zone codes the task applies by default, after the position is lost
    // and outside the field.
    Attributes::Client::UInt8 default_treatment_zone_code() const { return attribute<quint8>("H"); }
    Attributes::Client::UInt8 position_lost_treatment_zone_code() const { return attribute<quint8>("I"); }
    Attributes::Client::UInt8 out_of_field_treatment_zone_code() const { return attribute<quint8>("J"); }

    void set_customer(const Element &customer) { this->customer().set_target(customer); }
    void set_farm(const Element &farm) { this->farm().set_target(farm); }
    void set_partfield(const Partfield &partfield) { this->partfield().set_target(partfield); }
    // The task's partfield itself; invalid without one.
    Partfield get_partfield() const { return Partfield(partfield().target()); }

    TASKDATA_CHILDREN(Treatment_zone, treatment_zones)
    TASKDATA_CHILDREN(Device_allocation, device_allocation)
    TASKDATA_CHILDREN(Connection, connection)
    TASKDATA_CHILDREN(Product_allocation, product_allocation)
    TASKDATA_CHILDREN(Data_log_trigger, data_log_triggers)
    TASKDATA_CHILDREN(Time_log, timelog)
    TASKDATA_CHILDREN(Comment_allocation, comment_allocations)
    TASKDATA_CHILDREN(Grid, grid)
    TASKDATA_CHILDREN(Worker_allocation, worker_allocation)

    // The task's device allocations and connections, in document order.
    QList<Device_allocation> device_allocations() const;
    QList<Connection> connections() const;

    // The task's times and time logs by index; add makes the element the task's.
    int num_times() const { return count_of<Time>(); }
    Element get_time(int index) const { return get_time_(index); }
    void add_time(const Element &time);
    Time create_time(bool append) { return create_of<Time>(append); }
    void remove_time(int index) { remove_child(get_time_(index)); }
    int num_time_logs() const { return count_of<Time_log>(); }
    Time_log get_time_log(int index) const { return child_of<Time_log>(index); }
    void add_time_log(const Time_log &log);
    void remove_time_log(int index) { remove_child(get_time_log(index)); }

    // The folder of the task data's external and binary files.
    QString get_taskdata_save_path() const;
    void set_taskdata_save_path(const QString &folder);

private:
    Element get_time_(int index) const { return get_child(Time::Kind, index); }
};

// The root of a task-data document: the software that wrote it and the root lists.
class Task_data : public Element
{
    TASKDATA_ELEMENT(Task_data)
    // The customer and farm element codes.
    static const QString CustomerKind;
    static const QString FarmKind;

    // A new task data of its own manager, written by that software.
    explicit Task_data(const QString &managementSoftwareManufacturer);

    Attributes::Client::UInt8 ver_major() const { return root_attribute<quint8>("VersionMajor"); }
    Attributes::Client::UInt8 ver_minor() const { return root_attribute<quint8>("VersionMinor"); }
    Attributes::Client::String mngt_sw_manufacturer() const
    {
        return root_attribute<QString>("ManagementSoftwareManufacturer");
    }
    Attributes::Client::String mngt_sw_ver() const { return root_attribute<QString>("ManagementSoftwareVersion"); }
    Attributes::Client::String tc_manufacturer() const { return root_attribute<QString>("TaskControllerManufacturer"); }
    Attributes::Client::String tc_ver() const { return root_attribute<QString>("TaskControllerVersion"); }
    Attributes::Client::UInt8 data_xfer_origin() const { return root_attribute<quint8>("DataTransferOrigin"); }
    QString management_software_manufacturer() const { return mngt_sw_manufacturer().get(); }

    TASKDATA_CHILDREN(Coded_comment, comments)
    TASKDATA_CHILDREN(Coded_comment_group, comment_groups)
    TASKDATA_CHILDREN(Colour_legend, colour_legends)
    TASKDATA_CHILDREN(Crop_type, crop_types)
    TASKDATA_CHILDREN(Cultural_practice, cultural_practises)
    TASKDATA_CHILDREN(Customer, customers)
    TASKDATA_CHILDREN(Device, devices)
    TASKDATA_CHILDREN(Farm, farms)
    TASKDATA_CHILDREN(Operation_technique, operational_techniques)
    TASKDATA_CHILDREN(Partfield, partfields)
    TASKDATA_CHILDREN(Product, products)
    TASKDATA_CHILDREN(Product_group, product_groups)
    TASKDATA_CHILDREN(Task, tasks)
    TASKDATA_CHILDREN(Value_presentation, value_presentations)
    TASKDATA_CHILDREN(Worker, workers)
    TASKDATA_CHILDREN(External_file_reference, external_file_references)

    // Makes the element the root's, with a new identifier when it has none; the elements
    // a task was linked to outside any task data come with it.
    void add_task(const Task &task);
    void add_device(const Device &device);
    Device get_device(int index) const { return get_devices(index); }

    QString get_taskdata_save_path() const;
    void set_taskdata_save_path(const QString &folder);
    // Takes the task, with everything in it, out of the task data.
    void remove_tasks(const Task &task) { remove_child(task); }
    // The ids of the root lists an editor shows an element in.
    static constexpr int partfields_LIST_ID = 9;
    static constexpr int tasks_LIST_ID = 12;

private:
    template <typename T>
    Attributes::Client::Value<T> root_attribute(const char *name) const
    {
        return Attributes::Client::Value<T>(m_Node, QLatin1String(name));
    }
    void Take(const Element &element);
};

} // namespace TC::Task_data::Elements::Client

#endif
