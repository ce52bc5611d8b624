/*
 * Builds, finds and updates the device descriptions of the active vehicle and implement in the
 * task data, and ties products to device elements. A device made here is recognised by its profile
 * designator together with a master NAME of 0, so creation and lookup have to agree on both.
 * Geometry is stored as device properties under fixed object ids, and the update methods use the
 * same ids to reach those properties again. Product allocations start from a master NAME and an
 * element designator and store the id of the element found.
 */
#include "TTaskDataHelper.h"

#include "IsobusNumbers.h"

#include "IsoLocale.h"
#include "TRegionSettingsProxy.h"
#include "TSystemSettingsProxy.h"
#include "Treatment_helper.h"

#include <cmath>

using namespace TC::Task_data::Elements::Client;

namespace {

// The same x and y DDIs serve the connectors and the GPS alike, so it is the element's references
// that tell whose offset a property holds.
constexpr quint16 XOffsetDDI = 134;
constexpr quint16 YOffsetDDI = 135;
constexpr quint16 WorkingWidthDDI = 67;
const QString NoStructureLabel = QStringLiteral("0000000000000000");

struct SProperty
{
    // Has a meaning within one device only: 100 is the rear connector's x offset in the vehicle,
    // but the working width in the implement.
    quint16 objectId;
    quint16 ddi;
    qint32 value;
    const char *designator;
};

struct SElement
{
    quint16 objectId;
    quint8 type;
    // Null: the profile's name.
    const char *designator;
    quint16 number;
    // Object id of the element above; 0 for the top element, whose own object id 1 is the parent
    // of the others in both devices.
    quint16 parent;
    // Object ids of the properties belonging to the element. Nothing checks that a listed id was
    // also written as a property, so the two tables must agree.
    QList<quint16> references;
};

// The device's properties, then its elements each with its object references, in order.
void WriteDevice(Task_data &root, const QString &profile, const QList<SProperty> &properties,
                 const QList<SElement> &elements)
{
    Device device;
    // Creation fails before anything is added, so returning here leaves the task data as it was.
    if (!TTaskDataHelper::CreateDevice(root, profile, device))
        return;
    for (const SProperty &row : properties) {
        Device_property property = device.create_properties(true);
        property.object_id().set(row.objectId, true);
        property.ddi().set(row.ddi, true);
        property.value().set(row.value, true);
        property.designator().set(QString::fromLatin1(row.designator), true);
    }
    for (const SElement &row : elements) {
        Device_element element = device.create_elements(true);
        // This id comes from the root's element manager and is what a product allocation refers
        // to; the object id set next is the table's own number and links objects inside the
        // device.
        element.id().set(root.get_element_man().get_free_uid(Device_element::Kind, false), true);
        element.object_id_attribute().set(row.objectId, true);
        element.type_attribute().set(row.type, true);
        element.designator().set(row.designator ? QString::fromLatin1(row.designator) : profile, true);
        element.element_number_attribute().set(row.number, true);
        element.parent_object_id_attribute().set(row.parent, true);
        for (quint16 reference : row.references)
            element.create_child_objects(true).object_id().set(reference, true);
    }
}

// Gives each property of the device that carries one of the object ids its value.
void UpdateProperties(const Device &device, const QHash<quint16, qint32> &values)
{
    // The active-device lookups give an invalid device when nothing matches, so an update for a
    // profile without a device changes nothing and adds nothing.
    if (!device.valid())
        return;
    for (const Device_property &property : device.properties()) {
        quint16 objectId = 0;
        // A property without an object id, or with one outside the table, keeps its value.
        if (property.object_id().get(objectId) && values.contains(objectId))
            property.value().set(values.value(objectId), true);
    }
}

} // namespace

qint32 TTaskDataHelper::ToMillimetres(double metres)
{
    // Rounds to the nearest millimetre, with halves going up for either sign: 2.0625 m is 2062.5
    // and gives 2063, while -2.0625 m gives -2062. A plain cast would cut towards zero instead.
    return qint32(std::floor(metres * 1000.0 + 0.5));
}

Device TTaskDataHelper::FindDevice(const Task_data &root, const QString &designator, quint64 name)
{
    for (int index = 0; index < root.num_devices(); ++index) {
        const Device device = root.get_devices(index);
        quint64 own = 0;
        QString ownDesignator;
        // Both keys must be present and equal. The NAME alone would not do, as the vehicle and
        // implement devices both carry 0.
        if (device.master_name_attribute().get(own) && own == name && device.designator().get(ownDesignator)
            && ownDesignator == designator)
            return device;
    }
    return Device();
}

Device TTaskDataHelper::GetActiveVehicleDevice(const Task_data &root)
{
    const QString vehicle = TSystemSettingsProxy().GetActiveVehicle();
    // Devices written from a profile have master NAME 0, so one with the same designator but
    // another NAME is passed over.
    return vehicle.isEmpty() ? Device() : FindDevice(root, vehicle, 0);
}

Device TTaskDataHelper::GetActiveImplementDevice(const Task_data &root)
{
    const QString implement = TSystemSettingsProxy().GetActiveImplement();
    return implement.isEmpty() ? Device() : FindDevice(root, implement, 0);
}

bool TTaskDataHelper::HasActiveVehicleDevice(const Task_data &root)
{
    return GetActiveVehicleDevice(root).valid();
}

bool TTaskDataHelper::HasActiveImplementDevice(const Task_data &root)
{
    return GetActiveImplementDevice(root).valid();
}

bool TTaskDataHelper::CreateDevice(Task_data &root, const QString &designator, Device &device)
{
    if (!root.valid())
        return false;
    device = root.create_devices(true);
    device.id().set(root.get_element_man().get_free_uid(Device::Kind, false), true);
    device.designator().set(designator, true);
    // Half of the key that FindDevice compares; with another value here the active-device lookups
    // would miss the new device.
    device.master_name_attribute().set(0, true);
    device.structure_label().set(NoStructureLabel, true);
    // Seven bytes make 14 hex digits, as leading zeros are kept: a last byte of 0x0A starts the
    // text with 0A.
    quint8 label[7] = {};
    IsoLocaleToLabel(GetIsoLocale(), label);
    QString text;
    // The label is written from its last byte down to its first.
    for (int byte = 6; byte >= 0; --byte)
        text += QString::asprintf("%02X", label[byte]);
    device.localization_label().set(text, true);
    return true;
}

void TTaskDataHelper::AddVehicleDevice(Task_data &root, qint32 rearX, qint32 frontX, qint32 gpsX, qint32 gpsY)
{
    const QString vehicle = TSystemSettingsProxy().GetActiveVehicle();
    // An existing device is not looked for: a second call adds another with the same designator,
    // and FindDevice keeps returning the first. HasActiveVehicleDevice tells beforehand.
    if (!root.valid() || vehicle.isEmpty())
        return;
    // The values are stored as passed, without scaling. Each child element reaches its offsets
    // through its references: gps lists 300 and 301, which hold gpsX and gpsY.
    // UpdateVehicleGeometry repeats these property ids, so a change to one belongs in both.
    WriteDevice(root, vehicle,
                {{100, XOffsetDDI, rearX, "rear connector x offset"},
                 {101, YOffsetDDI, 0, "rear connector y offset"},
                 {200, XOffsetDDI, frontX, "front connector x offset"},
                 {201, YOffsetDDI, 0, "front connector y offset"},
                 {300, XOffsetDDI, gpsX, "gps x offset"},
                 {301, YOffsetDDI, gpsY, "gps y offset"}},
                {{1, Device_element::DeviceType, nullptr, 0, 0, {}},
                 {quint16(PellmarRearConnectorObjectId), Device_element::Connector, "rear connector", 1, 1,
                  {100, 101}},
                 {quint16(PellmarFrontConnectorObjectId), Device_element::Connector, "front connector", 2, 1,
                  {200, 201}},
                 {4, Device_element::Navigation, "gps", 3, 1, {300, 301}}});
}

void TTaskDataHelper::AddImplementDevice(Task_data &root, qint32 connectorX, qint32 width)
{
    const QString implement = TSystemSettingsProxy().GetActiveImplement();
    if (!root.valid() || implement.isEmpty())
        return;
    // Here the top element has a property of its own, the working width under 100, while the
    // connector refers to 201 and 202. UpdateImplementGeometry depends on the same three ids.
    WriteDevice(root, implement,
                {{201, XOffsetDDI, connectorX, "connector x offset"},
                 {202, YOffsetDDI, 0, "connector y offset"},
                 {100, WorkingWidthDDI, width, "working width"}},
                {{1, Device_element::DeviceType, nullptr, 0, 0, {100}},
                 {2, Device_element::Connector, "connector", 1, 1, {201, 202}}});
}

void TTaskDataHelper::UpdateVehicleGeometry(Task_data &root, qint32 rearX, qint32 frontX, qint32 gpsX, qint32 gpsY)
{
    if (root.valid())
        UpdateProperties(GetActiveVehicleDevice(root),
                         {{100, rearX}, {101, 0}, {200, frontX}, {201, 0}, {300, gpsX}, {301, gpsY}});
}

void TTaskDataHelper::UpdateImplementGeometry(Task_data &root, qint32 connectorX, qint32 width)
{
    if (root.valid())
        UpdateProperties(GetActiveImplementDevice(root), {{201, connectorX}, {202, 0}, {100, width}});
}

Device_element TTaskDataHelper::FindDeviceElementByDesignator(const Device &device, const QString &designator)
{
    if (!device.valid() || designator.isEmpty())
        return Device_element();
    for (int index = 0; index < device.num_elements(); ++index) {
        const Device_element element = device.get_element(index);
        QString own;
        // The comparison is case-sensitive and the first match wins; elements without a designator
        // are passed over.
        if (element.designator().get(own) && own == designator)
            return element;
    }
    return Device_element();
}

Device_element TTaskDataHelper::FindDeviceElementByName(const Task_data &root, quint64 name, const QString &designator)
{
    if (!root.valid() || designator.isEmpty())
        return Device_element();
    for (int index = 0; index < root.num_devices(); ++index) {
        const Device device = root.get_devices(index);
        quint64 own = 0;
        // The first device with this NAME decides the result: if it has no such element, later
        // devices are not searched.
        if (device.master_name_attribute().get(own) && own == name)
            return FindDeviceElementByDesignator(device, designator);
    }
    return Device_element();
}

void TTaskDataHelper::AddProductAllocation(Task task, qint32 product, quint64 name, const QString &designator)
{
    if (!task.valid() || designator.isEmpty())
        return;
    qint32 productId = 0;
    {
        const TC::Task_data::Elements::Enhanced::Treatment_helper helper(task);
        // The index counts as in GetGeoProducts, so the Index of an SGeoProduct can be passed as
        // product.
        helper.product(product).product.id().get(productId);
    }
    // The element is resolved before the allocation is created, so an unknown NAME or designator
    // leaves the task without a half-filled allocation.
    const Device_element element = FindDeviceElementByName(task.get_root(), name, designator);
    qint32 elementId = 0;
    if (!element.valid() || !element.id().get(elementId))
        return;
    Product_allocation allocation = task.create_product_allocation(true);
    allocation.product_id().set(productId, true);
    allocation.amount_ddi().set_flag_included(false);
    allocation.amount_value().set_flag_included(false);
    allocation.transfer_mode().set_flag_included(false);
    allocation.device_element_id().set(elementId, true);
    allocation.value_presentation_id().set_flag_included(false);
    Allocation_stamp stamp = allocation.create_allocation_stamp(true);
    stamp.start().set(QDateTime(TRegionSettingsProxy::GetDate(), TRegionSettingsProxy::GetTime(), Qt::LocalTime), true);
    // With neither stop nor duration, the stamp gives only the moment from which the allocation
    // holds.
    stamp.stop().set_flag_included(false);
    stamp.duration().set_flag_included(false);
    stamp.type().set(EffectiveStampType, true);
}
