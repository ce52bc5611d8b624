#include "TTaskDataHelper.h"

#include "TSystemSettingsProxy.h"

using namespace TC::Task_data::Elements::Client;

namespace {

constexpr quint16 XOffsetDDI = 134;
constexpr quint16 YOffsetDDI = 135;

} // namespace

Device TTaskDataHelper::FindDevice(const Task_data &root, const QString &designator, quint64 name)
{
    if (!root.valid())
        return Device();
    for (int index = 0; index < root.num_devices(); ++index) {
        const Device device = root.get_device(index);
        if (device.master_name() == name && device.GetDesignator() == designator)
            return device;
    }
    return Device();
}

Device TTaskDataHelper::GetActiveVehicleDevice(const Task_data &root)
{
    const QString vehicle = TSystemSettingsProxy().GetActiveVehicle();
    return vehicle.isEmpty() ? Device() : FindDevice(root, vehicle, 0);
}

void TTaskDataHelper::AddVehicleDevice(Task_data &root, qint32 rearX, qint32 frontX, qint32 gpsX, qint32 gpsY)
{
    const QString vehicle = TSystemSettingsProxy().GetActiveVehicle();
    if (!root.valid() || vehicle.isEmpty())
        return;
    Device device(vehicle, 0);
    device.add_property({100, XOffsetDDI, rearX, QStringLiteral("rear connector x offset")});
    device.add_property({101, YOffsetDDI, 0, QStringLiteral("rear connector y offset")});
    device.add_property({200, XOffsetDDI, frontX, QStringLiteral("front connector x offset")});
    device.add_property({201, YOffsetDDI, 0, QStringLiteral("front connector y offset")});
    device.add_property({300, XOffsetDDI, gpsX, QStringLiteral("gps x offset")});
    device.add_property({301, YOffsetDDI, gpsY, QStringLiteral("gps y offset")});

    Device_element self(1, Device_element::DeviceType, vehicle, 0, 0);
    Device_element rear(quint16(PellmarRearConnectorObjectId), Device_element::Connector, QStringLiteral("rear connector"), 1, 1);
    rear.add_object_reference(100);
    rear.add_object_reference(101);
    Device_element front(quint16(PellmarFrontConnectorObjectId), Device_element::Connector,
                         QStringLiteral("front connector"), 2, 1);
    front.add_object_reference(200);
    front.add_object_reference(201);
    Device_element gps(4, Device_element::Navigation, QStringLiteral("gps"), 3, 1);
    gps.add_object_reference(300);
    gps.add_object_reference(301);
    for (Device_element *element : {&self, &rear, &front, &gps})
        device.add_element(*element);
    root.add_device(device);
}

Device_element TTaskDataHelper::FindDeviceElement(const Device &device, quint32 objectId)
{
    for (int index = 0; index < device.num_elements(); ++index) {
        const Device_element element = device.get_element(index);
        if (element.valid() && element.object_id() == objectId)
            return element;
    }
    return Device_element();
}

void TTaskDataHelper::CreateConnection(Task task, const Device_element &first, const Device_element &second)
{
    if (!task.valid() || !first.valid() || !second.valid() || first.type() != Device_element::Connector
        || second.type() != Device_element::Connector)
        return;
    const Device firstDevice = first.get_device();
    const Device secondDevice = second.get_device();
    if (!firstDevice.valid() || !secondDevice.valid() || firstDevice.same(secondDevice))
        return;
    task.add_connection({firstDevice, first, secondDevice, second});
}
