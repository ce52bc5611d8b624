/*
 * Holds the object pool of an implement and translates between its values and eight-byte
 * process-data messages. The add methods fill an ordered object list, an id index and one map per
 * kind; elements must come before the process data and properties that join them. Outgoing
 * requests and values are packed by process_data_message and pass through send, which needs a
 * valid ECU and a transport. Incoming values are unpacked, matched to a pool object and announced,
 * and those of a crop sensor are also gathered into complete readings.
 */
#include "ECU.h"

#include "Iso_protocol.h"

#include "Binary_message.h"
#include "Known_names.h"
#include "Nitrova.h"

#include <algorithm>
#include <iterator>

namespace Implement_control {

namespace {

constexpr int ProcessDataLength = 8;
// Element numbers have twelve bits.
constexpr int ElementMask = 0xFFF;
// The object id of a value that no process-data object of the pool describes.

} // namespace

ECU::ECU(QObject *parent)
    : QObject(parent)
{
}

ECU::ECU(const QByteArray &rawName, QObject *parent)
    : QObject(parent)
    , m_rawName(rawName)
{
}

ECU::~ECU() = default;

const TC_obj_info *ECU::get_tc_info(int objectId) const
{
    // The index maps an object id to a position in m_objects. The returned pointer refers into
    // that vector, so it must not be kept while objects are still being added.
    auto it = m_objectIndex.constFind(objectId);
    return it == m_objectIndex.constEnd() ? nullptr : &m_objects.at(it.value());
}

// Object ids are unique within a pool: a second object of the same id is not taken.
void ECU::add_object(int objectId, int type)
{
    // The size before the append is the position the new object gets, so the index is written
    // first. The callers check for a duplicate id before coming here.
    m_objectIndex.insert(objectId, m_objects.size());
    m_objects.append(TC_obj_info {objectId, type});
}

void ECU::add_device(int objectId, const QString &designator)
{
    if (m_objectIndex.contains(objectId))
        return;
    add_object(objectId, Device_object);
    m_devices.insert(objectId, Device {objectId, designator});
}

void ECU::add_element(int objectId, int type, const QString &designator, int elementNumber, int parentObjectId)
{
    if (m_objectIndex.contains(objectId))
        return;
    add_object(objectId, Device_element_object);
    // Only the low twelve bits are kept, as in a message, so that received element numbers compare
    // equal: 0x1005 is stored as 5.
    m_elements.insert(objectId, Device_element {objectId, type, designator, elementNumber & ElementMask,
                                                parentObjectId, {}});
}

void ECU::add_process_data(int objectId, int elementObjectId, quint16 ddi, quint8 triggerMethods,
                           const QString &designator)
{
    // An object whose element is unknown is dropped whole, leaving no entry in the list or index.
    // The iterator stays good below because add_object does not touch m_elements.
    auto element = m_elements.find(elementObjectId);
    if (m_objectIndex.contains(objectId) || element == m_elements.end())
        return;
    add_object(objectId, Process_data_object);
    m_processData.insert(objectId, Process_data {objectId, ddi, triggerMethods, designator});
    element->child_object_ids.append(objectId);
}

void ECU::add_property(int objectId, int elementObjectId, quint16 ddi, qint32 value, const QString &designator)
{
    auto element = m_elements.find(elementObjectId);
    if (m_objectIndex.contains(objectId) || element == m_elements.end())
        return;
    add_object(objectId, Device_property_object);
    m_properties.insert(objectId, Property {objectId, ddi, value, designator});
    element->child_object_ids.append(objectId);
    // These two properties are picked out whichever element they belong to; if one occurs twice,
    // the later value stands.
    if (ddi == Nitrova::SensorCountDDI)
        m_nitrovaSensorCount = value;
    else if (ddi == Nitrova::RateUnitDDI)
        nitrova_rate_unit = quint16(value);
}

bool ECU::is_nitrova_ecu() const
{
    // The 64-bit read needs all eight bytes, so an ECU made without a NAME is never a crop sensor.
    if (m_rawName.size() != 8)
        return false;
    static const quint64 pattern = Binary_message::get_uint64_be(Known_names::get_nitrova_ecu(0), 0);
    return (Binary_message::get_uint64_be(m_rawName, 0) & Nitrova::NameMask) == (pattern & Nitrova::NameMask);
}

int ECU::get_nitrova_sensor_count() const
{
    return qMax(0, m_nitrovaSensorCount);
}

// Collects values that arrive one message at a time and emits a signal when the closing value of a
// group comes. The N rate is kept once for the whole ECU, the head readings per element number.
void ECU::take_nitrova_value(unsigned int element, unsigned int ddi, qint32 value)
{
    using namespace Nitrova;
    if (ddi == NRateDDI) {
        m_nitrovaNRate = value;
        return;
    }
    if (ddi == ActualNRateDDI) {
        emit nitrova_rate_update(m_nitrovaNRate, value);
        return;
    }
    // The position in this list is the slot in the reading and matches the argument order of
    // nitrova_sensor_update.
    static const quint16 order[] = {S1DDI, GainNoDDI, R1DDI, R2DDI, T0DDI, T1DDI, T2DDI};
    const auto slot = std::find(std::begin(order), std::end(order), ddi);
    if (slot == std::end(order))
        return;
    QVector<qint32> &reading = m_nitrovaReadings[element];
    // A new reading starts as seven zeros. It is not cleared after the signal, so a value missing
    // from the next round keeps its previous number.
    reading.resize(7);
    reading[int(slot - std::begin(order))] = value;
    if (ddi == T2DDI)
        emit nitrova_sensor_update(int(element), reading[0], reading[1], reading[2], reading[3], reading[4],
                                   reading[5], reading[6]);
}

// The element number is split over two bytes and the rest is little-endian. Command 3, element
// 0x123, DDI 0x0086 and value -2 give 33 12 86 00 FE FF FF FF.
QByteArray ECU::process_data_message(quint8 command, int element, int ddi, qint32 value)
{
    const quint32 number = quint32(element) & ElementMask;
    const quint32 raw = quint32(value);
    QByteArray data(ProcessDataLength, '\0');
    data[0] = char((command & 0x0F) | ((number & 0x0F) << 4));
    data[1] = char(number >> 4);
    data[2] = char(ddi & 0xFF);
    data[3] = char((ddi >> 8) & 0xFF);
    for (int byte = 0; byte < 4; ++byte)
        data[4 + byte] = char((raw >> (8 * byte)) & 0xFF);
    return data;
}

bool ECU::send(const QByteArray &data)
{
    // False when the ECU is no longer valid, has no transport, or the transport itself reports
    // failure.
    return m_valid && m_transport && m_transport(data);
}

void ECU::request_value(int element, int ddi)
{
    send(process_data_message(Request_value, element, ddi, 0));
}

void ECU::set_value(int element, int ddi, int value)
{
    send(process_data_message(Value, element, ddi, value));
}

void ECU::set_measurement(Command command, int element, int ddi, qint32 value)
{
    // Other commands are dropped, so this cannot send a request or a plain value.
    if (command >= Measurement_time_interval && command <= Measurement_change_threshold)
        send(process_data_message(command, element, ddi, value));
}

void ECU::set_transport(std::function<bool(const QByteArray &)> transport)
{
    m_transport = std::move(transport);
}

void ECU::handle_process_data(const QByteArray &data)
{
    if (data.size() < ProcessDataLength || !m_valid)
        return;
    const auto byte = [&data](int index) { return quint32(quint8(data.at(index))); };
    if ((byte(0) & 0x0F) != Value)
        return;
    // Reverses the packing: bytes 33 12 give 3 | 0x120, which is 0x123.
    const unsigned int element = (byte(0) >> 4) | (byte(1) << 4);
    const unsigned int ddi = byte(2) | (byte(3) << 8);
    const qint32 value = qint32(byte(4) | (byte(5) << 8) | (byte(6) << 16) | (byte(7) << 24));
    unsigned int objectId = Iso::NoObject;
    // Elements are tried in order of object id, and the search goes on to a further element of the
    // same number when the first lists no process data of this DDI.
    for (const Device_element &candidate : m_elements) {
        if (candidate.element_number != int(element))
            continue;
        for (int child : candidate.child_object_ids) {
            const Process_data *data = get_process_data(child);
            if (data && data->ddi == ddi) {
                objectId = unsigned(child);
                break;
            }
        }
        if (objectId != Iso::NoObject)
            break;
    }
    // The value is announced even when the pool describes no such object; objectId is then
    // Iso::NoObject. This signal goes out before the crop-sensor ones.
    emit process_data_value(element, ddi, value, objectId);
    if (is_nitrova_ecu())
        take_nitrova_value(element, ddi, value);
}

} // namespace Implement_control
