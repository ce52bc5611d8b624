#include "TTaskDataHelper.h"

#include <QHash>

#include <algorithm>

using namespace TC::Task_data::Elements::Client;

namespace {

// Per element of one device, per DDI the designator of the device's process data.
using TTitleTable = QMap<TTaskDataHelper::SDeviceElementKey, QHash<quint16, QString>>;

template <typename T>
QString TotalsDisplayName(const T &element)
{
    const QString designator = element.designator().get();
    return designator.isEmpty() ? element.get_id_as_string() : designator;
}

TTaskDataHelper::SDeviceElementKey ElementKey(const Device_element &element)
{
    return {element.id().get(), TotalsDisplayName(element)};
}

// Which element owns each process data object: the element whose object references name
// it, else the element of object id 0, else the first element.
TTitleTable BuildTitleTable(const Device &device)
{
    QHash<quint16, int> elementIndex;
    QHash<quint16, quint16> owner;
    for (int index = 0; index < device.num_elements(); ++index) {
        const Device_element element = device.get_element(index);
        elementIndex.insert(element.object_id(), index);
        for (int reference = 0; reference < element.num_child_objects(); ++reference)
            owner.insert(element.get_child_objects(reference).object_id().get(), element.object_id());
    }
    TTitleTable table;
    QHash<quint16, TTaskDataHelper::SDeviceElementKey> keys;
    for (int index = 0; index < device.num_process_data(); ++index) {
        const Device_process_data data = device.get_process_data(index);
        const QString designator = data.designator().get();
        if (designator.isEmpty())
            continue;
        const quint16 ownerId = owner.value(data.object_id().get(), 0);
        auto key = keys.find(ownerId);
        if (key == keys.end())
            key = keys.insert(ownerId, ElementKey(device.get_element(elementIndex.value(ownerId, 0))));
        table[*key].insert(data.ddi().get(), designator);
    }
    return table;
}

// The children of that kind, in one pass over the parent's children.
template <typename T>
QList<T> ChildrenOf(const Element &parent)
{
    QList<T> children;
    for (int index = 0; index < parent.num_children(); ++index) {
        const Element child = parent.get_child(index);
        if (child.GetKind() == T::Kind)
            children.append(T(child));
    }
    return children;
}

// The device elements of the task data's devices by identifier number, the first of a
// number winning as a link's target would: a log of many values resolves each link by
// one look-up instead of a walk through the whole document.
QHash<qint32, Device_element> DeviceElementsById(const Task_data &root)
{
    QHash<qint32, Device_element> elements;
    for (const Device &device : ChildrenOf<Device>(root)) {
        for (const Device_element &element : ChildrenOf<Device_element>(device)) {
            qint32 id = 0;
            if (element.id().get(id) && !elements.contains(id))
                elements.insert(id, element);
        }
    }
    return elements;
}

Device_element LinkedElement(const Data_log_value &value, const QHash<qint32, Device_element> &elements)
{
    qint32 id = 0;
    if (value.device_element_id().get(id)) {
        const auto found = elements.constFind(id);
        if (found != elements.cend())
            return *found;
    }
    return Device_element(value.device_element_id().target());
}

} // namespace

TTaskDataHelper::TDeviceTotalsMap TTaskDataHelper::GetDeviceTotals(const Task &task,
                                                                   const std::vector<quint64> &deviceNames)
{
    TDeviceTotalsMap totals;
    if (!task.valid() || task.num_times() == 0)
        return totals;
    const DDI_list ddis = task.get_element_man().get_ddi_list();
    const Time time(task.get_time(task.num_times() - 1));
    const QHash<qint32, Device_element> elements = DeviceElementsById(task.get_root());
    QMap<SDeviceKey, TTitleTable> titles;
    for (const Data_log_value &value : ChildrenOf<Data_log_value>(time)) {
        const Device_element element = LinkedElement(value, elements);
        if (!element.valid())
            continue;
        const Device device(element.get_parent());
        if (!device.valid())
            continue;
        if (!deviceNames.empty()
            && std::find(deviceNames.begin(), deviceNames.end(), device.master_name()) == deviceNames.end())
            continue;
        const SDeviceKey key {device.id().get(), TotalsDisplayName(device)};
        auto table = titles.find(key);
        if (table == titles.end())
            table = titles.insert(key, BuildTitleTable(device));
        const SDeviceElementKey elementKey = ElementKey(element);
        const quint16 ddi = value.ddi().get();
        QString title = table->value(elementKey).value(ddi);
        if (title.isEmpty())
            title = ddis.get_title(ddi);
        if (title.isEmpty())
            title = QString::number(ddi);
        // operator[] keeps the key first met, with its Id.
        totals[key].insert(elementKey, SDeviceTotal {ddi, title, value.value().get()});
    }
    return totals;
}

QList<TTaskDataHelper::SDeviceTotal> TTaskDataHelper::GetDeviceTotalsForDevice(const Task &task, quint64 deviceName)
{
    const TDeviceTotalsMap totals = GetDeviceTotals(task, {deviceName});
    return totals.isEmpty() ? QList<SDeviceTotal>() : totals.first().values();
}

void TTaskDataHelper::SortDeviceTotals(QList<SDeviceTotal> &totals)
{
    std::sort(totals.begin(), totals.end(), [](const SDeviceTotal &first, const SDeviceTotal &second) {
        return QString::localeAwareCompare(first.Title, second.Title) < 0;
    });
}
