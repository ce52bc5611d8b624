#ifndef ECU_H
#define ECU_H

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

namespace Implement_control {

// The kinds of object of an ISO 11783-10 device description object pool.
enum TC_object_type
{
    Device_object,           // DVC
    Device_element_object,   // DET
    Process_data_object,     // DPD
    Device_property_object,  // DPT
    Value_presentation_object // DVP
};

// ISO 11783-10 device element types.
enum Element_type
{
    Element_device = 1,
    Element_function = 2,
    Element_bin = 3,
    Element_section = 4,
    Element_unit = 5,
    Element_connector = 6,
    Element_navigation_reference = 7
};

// One object of an ECU's task-controller object pool: its object id and kind.
struct TC_obj_info
{
    int object_id = -1;
    int object_type = Device_object;

    bool is_device_element() const { return object_type == Device_element_object; }
};
// The name the ECU prompts know the entry by.
using TC_info = TC_obj_info;

// The device object of a pool.
struct Device
{
    int object_id = -1;
    QString designator;
};

// A device element: its type, its number in the pool and its parent object; the
// process-data and property objects it lists, in its order.
struct Device_element
{
    int object_id = -1;
    int type = Element_device;
    QString designator;
    int element_number = 0;
    int parent_object_id = -1;
    QVector<int> child_object_ids;
};

struct Process_data
{
    int object_id = -1;
    quint16 ddi = 0;
    quint8 trigger_methods = 0;
    QString designator;
};

struct Property
{
    int object_id = -1;
    quint16 ddi = 0;
    qint32 value = 0;
    QString designator;
};

// The working set of an implement whose object pool the task controller holds, as the
// stack hands it to the console. The pool is filled in before the working set is
// announced and does not change afterwards, so it may be read from any thread.
//
// Process data travels as ISO 11783-10 process-data messages (PGN 0xCB00, eight bytes):
// requests and set values go out through the transport the stack gives the ECU, the
// client's value messages come in through handle_process_data and are announced as
// process_data_value in the ECU's thread.
class ECU : public QObject
{
    Q_OBJECT

public:
    // ISO 11783-10 process-data commands.
    enum Command : quint8
    {
        Request_value = 2,
        Value = 3,
        Measurement_time_interval = 4,
        Measurement_distance_interval = 5,
        Measurement_minimum_threshold = 6,
        Measurement_maximum_threshold = 7,
        Measurement_change_threshold = 8
    };
    // ISO 11783-10 trigger methods a process-data object offers (its trigger bits).
    enum Trigger : quint8
    {
        Trigger_time_interval = 0x01,
        Trigger_distance_interval = 0x02,
        Trigger_threshold_limits = 0x04,
        Trigger_on_change = 0x08,
        Trigger_total = 0x10
    };

    explicit ECU(QObject *parent = nullptr);
    explicit ECU(const QByteArray &rawName, QObject *parent = nullptr);
    ~ECU() override;

    // The ECU's ISO 11783-5 NAME, the eight bytes as they travel on the bus.
    QByteArray get_iso_name() const { return m_rawName; }
    QByteArray get_iso_rawname() const { return m_rawName; }
    // False once the working set is gone. Any thread.
    bool valid() const { return m_valid; }
    void invalidate() { m_valid = false; }

    // The pool's objects in the order the pool holds them; null past the last one.
    int get_num_tc_objects() const { return m_objects.size(); }
    const TC_obj_info *tc_info_by_index(int index) const
    {
        return index >= 0 && index < m_objects.size() ? &m_objects.at(index) : nullptr;
    }
    // The object of that id, of the kind asked for; null when the pool has none.
    const TC_obj_info *get_tc_info(int objectId) const;
    // Inline, so that the implement-logic plug-ins read the pools the stack hands them.
    const Device *get_device(int objectId) const { return find(m_devices, objectId); }
    const Device_element *get_element(int objectId) const { return find(m_elements, objectId); }
    const Process_data *get_process_data(int objectId) const { return find(m_processData, objectId); }
    const Property *get_property(int objectId) const { return find(m_properties, objectId); }
    // The first device element of that number, and its process data of that DDI; null
    // when the pool has none.
    const Device_element *get_element_by_number(int elementNumber) const
    {
        for (const TC_obj_info &object : m_objects) {
            const Device_element *element = get_element(object.object_id);
            if (element && element->element_number == elementNumber)
                return element;
        }
        return nullptr;
    }
    const Process_data *find_process_data(int elementNumber, int ddi) const
    {
        const Device_element *element = get_element_by_number(elementNumber);
        for (int child : element ? element->child_object_ids : QVector<int>()) {
            const Process_data *data = get_process_data(child);
            if (data && data->ddi == ddi)
                return data;
        }
        return nullptr;
    }

    // The stack fills these in as the pool is read. A process-data or property object
    // joins the element of elementObjectId, which must be in the pool already.
    void add_device(int objectId, const QString &designator);
    void add_element(int objectId, int type, const QString &designator, int elementNumber, int parentObjectId);
    void add_process_data(int objectId, int elementObjectId, quint16 ddi, quint8 triggerMethods = 0,
                          const QString &designator = QString());
    void add_property(int objectId, int elementObjectId, quint16 ddi, qint32 value,
                      const QString &designator = QString());

    // Asks the implement for the value of (element, DDI); the answer comes as
    // process_data_value. Sets a value of the implement. Both are only sent while the
    // ECU is valid and has a transport.
    void request_value(int element, int ddi);
    void set_value(int element, int ddi, int value);
    // Sets up a measurement of the implement's value: command 4 to 8 with its interval or
    // threshold (0 ends a time or distance measurement).
    void set_measurement(Command command, int element, int ddi, qint32 value);
    // What sends the ECU's process-data messages to its working set; any thread.
    void set_transport(std::function<bool(const QByteArray &data)> transport);
    // A process-data message from the working set (eight bytes). Values are announced;
    // other commands and short messages are left alone.
    void handle_process_data(const QByteArray &data);

    // The eight bytes of a process-data message.
    static QByteArray process_data_message(quint8 command, int element, int ddi, qint32 value);

    // The maker's crop sensor: its NAME matches the known crop-sensor NAME in the bits
    // of the crop-sensor mask. The head count and the rate unit are properties of its
    // device description (0 when the pool has none).
    bool is_nitrova_ecu() const;
    int get_nitrova_sensor_count() const;
    // The unit code of the actual N rate, as the pool gives it.
    quint16 nitrova_rate_unit = 0;

signals:
    void process_data_value(unsigned int element, unsigned int ddi, int value, unsigned int objectId);
    // A crop sensor's rate pair, once its actual N rate arrived, and the reading of one
    // head (sensorId: the head's element number), once its last value (T2) arrived.
    void nitrova_rate_update(int n_rate, int actual_n_rate);
    void nitrova_sensor_update(int sensorId, int s1, int gainNo, int r1, int r2, int t0, int t1, int t2);

private:
    template <typename T>
    static const T *find(const QMap<int, T> &objects, int objectId)
    {
        auto it = objects.constFind(objectId);
        return it == objects.constEnd() ? nullptr : &it.value();
    }
    void add_object(int objectId, int type);
    bool send(const QByteArray &data);

    QByteArray m_rawName;
    std::atomic<bool> m_valid {true};
    QVector<TC_obj_info> m_objects;
    QMap<int, int> m_objectIndex;
    QMap<int, Device> m_devices;
    QMap<int, Device_element> m_elements;
    QMap<int, Process_data> m_processData;
    QMap<int, Property> m_properties;
    std::function<bool(const QByteArray &)> m_transport;
    // The crop sensor's readings as they arrive, by element: the rate pair's N rate, and
    // per head S1, gain number, R1, R2, T0, T1 (T2 completes a reading).
    void take_nitrova_value(unsigned int element, unsigned int ddi, qint32 value);
    int m_nitrovaSensorCount = 0;
    qint32 m_nitrovaNRate = 0;
    QMap<unsigned int, QVector<qint32>> m_nitrovaReadings;
};

} // namespace Implement_control

#endif
