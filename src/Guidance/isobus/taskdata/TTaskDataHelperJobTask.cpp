/*
 * Builds the elements of a job's task data: customer, farm, partfield and task, tied together by
 * their ids, and what the task carries besides. CreateTask runs the steps from the customer down,
 * since each later step needs the ids found before it. Customer, farm and partfield are looked up
 * first and created only when there is no match, so a repeated call with the same names reuses
 * them. Connections and device allocations are added by separate calls to a task that already
 * exists.
 */
#include "TTaskDataHelper.h"

#include "IsobusNumbers.h"

#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TIsobusControllerServices.h"
#include "TLocalTime.h"

using namespace TC::Task_data::Elements::Client;

namespace {

constexpr quint8 InitialTaskStatus = 1;
constexpr quint16 DefaultProcessDataDdi = 0xDFFF;
// Time interval, distance interval, threshold limits, on change and total.
constexpr quint8 EveryTriggerMethod = 31;
constexpr quint8 ConnectorType = 6;

// Whether the attribute is present and holds that value.
template <typename Attribute, typename T>
bool Holds(const Attribute &attribute, const T &value)
{
    // The result of get is tested before the value, so an absent attribute does not match a wanted
    // 0 or empty text.
    typename Attribute::ValueType held {};
    return attribute.get(held) && held == value;
}

template <typename T>
qint32 IdOf(const T &element)
{
    // An id that get does not fill in is handed on as 0.
    qint32 id = 0;
    element.id().get(id);
    return id;
}

} // namespace

// Needs a valid root and all four names. They are checked before the first element is made, so a
// refused call returns an invalid task and leaves the document unchanged.
Task TTaskDataHelper::CreateTask(Task_data &root, const QString &client, const QString &farm, const QString &field,
                                 const QString &job)
{
    if (!root.valid() || client.isEmpty() || farm.isEmpty() || field.isEmpty() || job.isEmpty())
        return Task();
    const qint32 customerId = IdOf(CreateCustomer(root, client));
    const qint32 farmId = IdOf(CreateFarm(root, customerId, farm));
    const qint32 partfieldId = IdOf(CreatePartfield(root, customerId, farmId, field));
    Task task = CreateTaskElement(root, customerId, farmId, partfieldId, job);
    // The trigger goes in before the boundary store starts on its pool thread, which
    // works on the same document.
    if (task.num_data_log_triggers() == 0)
        CreateDataLogTriggers(task);
    // The services object may be absent; the task is then returned without its boundaries being
    // stored.
    if (IsobusControllerServices)
        IsobusControllerServices->SaveBoundaries();
    return task;
}

Customer TTaskDataHelper::CreateCustomer(Task_data &root, const QString &name)
{
    for (int index = 0; index < root.num_customers(); ++index) {
        const Customer customer = root.get_customers(index);
        if (Holds(customer.designator(), name))
            return customer;
    }
    Customer customer = root.create_customers(true);
    if (!customer.valid())
        return customer;
    customer.id().set(root.get_element_man().get_free_uid(Customer::Kind, false), true);
    customer.designator().set(name, true);
    return customer;
}

// A farm matches by name and customer together, so a farm called Home under customer 1 and another
// under customer 2 stay two elements.
Farm TTaskDataHelper::CreateFarm(Task_data &root, qint32 customerId, const QString &name)
{
    for (int index = 0; index < root.num_farms(); ++index) {
        const Farm farm = root.get_farms(index);
        if (Holds(farm.designator(), name) && Holds(farm.customer_id(), customerId))
            return farm;
    }
    Farm farm = root.create_farms(true);
    if (!farm.valid())
        return farm;
    farm.id().set(root.get_element_man().get_free_uid(Farm::Kind, false), true);
    farm.designator().set(name, true);
    farm.customer_id().set(customerId, true);
    farm.customer_id().set_flag_included(true);
    return farm;
}

// Name, customer and farm must all match. A partfield that lacks its customer or farm attribute
// does not count as a match, and a new one is made beside it.
Partfield TTaskDataHelper::CreatePartfield(Task_data &root, qint32 customerId, qint32 farmId, const QString &name)
{
    for (int index = 0; index < root.num_partfields(); ++index) {
        const Partfield partfield = root.get_partfields(index);
        if (Holds(partfield.designator(), name) && Holds(partfield.customer_id(), customerId)
            && Holds(partfield.farm_id(), farmId))
            return partfield;
    }
    Partfield partfield = root.create_partfields(true);
    if (!partfield.valid())
        return partfield;
    partfield.id().set(root.get_element_man().get_free_uid(Partfield::Kind, false), true);
    partfield.designator().set(name, true);
    partfield.customer_id().set(customerId, true);
    partfield.farm_id().set(farmId, true);
    // Readers require an area; the boundary, once stored, gives the real one.
    partfield.area().set(0, true);
    return partfield;
}

// The ids and the name are used for a new task only. A valid first task is returned as it stands,
// whatever name or partfield it has.
Task TTaskDataHelper::CreateTaskElement(Task_data &root, qint32 customerId, qint32 farmId, qint32 partfieldId,
                                        const QString &name)
{
    // A job's document holds the job's task alone.
    if (root.num_tasks() > 0 && root.get_tasks(0).valid())
        return root.get_tasks(0);
    Task task = root.create_tasks(true);
    if (!task.valid())
        return task;
    task.id().set(root.get_element_man().get_free_uid(Task::Kind, false), true);
    task.designator().set(name, true);
    task.customer().set(customerId, true);
    task.farm().set(farmId, true);
    task.partfield().set(partfieldId, true);
    task.status().set(InitialTaskStatus, true);
    return task;
}

// Adds a trigger at each call with a valid task. CreateTask calls it only while the task has none,
// which keeps a reopened job from gathering more of them.
void TTaskDataHelper::CreateDataLogTriggers(Task task)
{
    if (!task.valid())
        return;
    Data_log_trigger trigger = task.create_data_log_triggers(true);
    trigger.ddi().set(DefaultProcessDataDdi, true);
    trigger.method().set(EveryTriggerMethod, true);
}

// Joins two connector elements that belong to different devices. All checks come before the
// connection is created, so a refused pair leaves no half-filled element in the task. Existing
// connections are not searched: each accepted call adds one.
void TTaskDataHelper::CreateConnection(Task task, const Device_element &first, const Device_element &second)
{
    if (!task.valid() || !first.valid() || !second.valid() || !Holds(first.type_attribute(), ConnectorType)
        || !Holds(second.type_attribute(), ConnectorType))
        return;
    const Device firstDevice = first.get_device();
    const Device secondDevice = second.get_device();
    if (!firstDevice.valid() || !secondDevice.valid() || firstDevice == secondDevice)
        return;
    Connection connection = task.create_connection(true);
    connection.device_id_0().set(IdOf(firstDevice), true);
    connection.device_element_id_0().set(IdOf(first), true);
    connection.device_id_1().set(IdOf(secondDevice), true);
    connection.device_element_id_1().set(IdOf(second), true);
}

// The attribute is 16 bits wide and the argument 32, so an objectId above 65535 matches no
// element. An invalid element tells that nothing was found.
Device_element TTaskDataHelper::FindDeviceElement(const Device &device, quint32 objectId)
{
    for (int index = 0; index < device.num_elements(); ++index) {
        const Device_element element = device.get_element(index);
        quint16 own = 0;
        if (element.object_id_attribute().get(own) && own == objectId)
            return element;
    }
    return Device_element();
}

// The master name is the key: a second call with the same name changes nothing, even with another
// mask, so the first stamp keeps its start time and position.
void TTaskDataHelper::AddDeviceAllocation(Task task, quint64 name, quint64 mask)
{
    if (!task.valid())
        return;
    for (int index = 0; index < task.num_device_allocation(); ++index) {
        if (Holds(task.get_device_allocation(index).master_name(), name))
            return;
    }
    Device_allocation allocation = task.create_device_allocation(true);
    allocation.master_name().set(name, true);
    allocation.master_mask().set(mask, true);
    allocation.master_mask().set_flag_included(true);
    Allocation_stamp stamp = allocation.create_allocation_stamp(true);
    // The console's own day, written without a zone like every other stamp of the task.
    const QDateTime now = TLocalTime::currentDateTime();
    // Building the value anew from date and time keeps the clock reading and drops any zone or
    // offset that came with it: 14:30 stays 14:30.
    stamp.start().set(QDateTime(now.date(), now.time(), Qt::LocalTime), true);
    stamp.type().set(EffectiveStampType, true);
    const TGPSInfoProxy gps;
    const int fix = gps.GetFixQuality();
    // Without a fix the stamp keeps its start and type but gets no position, rather than one with
    // coordinates that mean nothing.
    if (fix == 0)
        return;
    const TGPSDataEx data = gps.GetGPSDataEx();
    Position position = stamp.create_position(true);
    position.north().set(data.Latitude, true);
    position.east().set(data.Longitude, true);
    position.status().set(quint8(fix), true);
}
