/*
 * Keeps the latest crop nitrogen readings in two parallel tables, raw and scaled: slots 0 and 1
 * hold the rates, then seven slots follow for each head. SetEnabled registers for the sensor's
 * pools; an activated pool fixes the rate unit and the counts and connects the ECU's update
 * signals, whose slots fill the tables through Store. One lock guards this state. It is not
 * recursive, so IsOnline is called, and signals are emitted, only while the write lock is not
 * held.
 */
#include "TNitrovaManager.h"

#include "Binary_message.h"
#include "ECU.h"
#include "Known_names.h"
#include "TISO_Manager.h"
#include "TIsobusControllerServices.h"

#include <QReadLocker>
#include <QWriteLocker>

const quint64 TNitrovaManager::NitrovaISOName = Binary_message::get_uint64_be(Known_names::get_nitrova_ecu(0), 0);
const quint64 TNitrovaManager::NitrovaISONameMask = Q_UINT64_C(0x0000E0FF00FFFEF0);

namespace {

// Two rates and 7 values for each of 2 heads fill the tables exactly: 2 + 7 * 2 = 16, which is
// MaxValues.
constexpr int ValuesPerSensor = 7;
constexpr int MaxSensors = 2;
constexpr int LastUnitIndex = 11;
// Units library codes.
constexpr quint8 TemperatureUnit = 135;

// The order must match the slots that OnRateUpdated and OnSensorUpdated write: entry 9, the second
// head's t0, is 2 + 7 * 1.
const char *const ValueKeys[TNitrovaManager::MaxValues] = {
    "nitrova_actual_n_rate",   "nitrova_n_rate",          "nitrova_sensor_1_t0",    "nitrova_sensor_1_t1",
    "nitrova_sensor_1_t2",     "nitrova_sensor_1_s1",     "nitrova_sensor_1_r1",    "nitrova_sensor_1_r2",
    "nitrova_sensor_1_gainno", "nitrova_sensor_2_t0",     "nitrova_sensor_2_t1",    "nitrova_sensor_2_t2",
    "nitrova_sensor_2_s1",     "nitrova_sensor_2_r1",     "nitrova_sensor_2_r2",    "nitrova_sensor_2_gainno",
};

} // namespace

TNitrovaManager::TNitrovaManager(QObject *parent)
    : m_raw(new int[MaxValues]())
    , m_values(new float[MaxValues]())
{
    setParent(parent);
}

TNitrovaManager::~TNitrovaManager() = default;

int TNitrovaManager::GetSensorKind() const
{
    return 0;
}

QString TNitrovaManager::GetName() const
{
    return QStringLiteral("Nitrova");
}

bool TNitrovaManager::IsOnline() const
{
    QReadLocker locker(&m_lock);
    return m_enabled && m_ecu && m_ecu->valid() && m_sensorCount > 0 && m_sensorIds.size() >= m_sensorCount
           && m_rateUpdates > 1;
}

int TNitrovaManager::GetValueCount() const
{
    QReadLocker locker(&m_lock);
    return m_valueCount;
}

QString TNitrovaManager::GetValueNames(int index) const
{
    QReadLocker locker(&m_lock);
    // The bound is the count in use, not the table size: with one head it is 9, so index 9 gives
    // an empty name.
    return index >= 0 && index < m_valueCount ? QString::fromLatin1(ValueKeys[index]) : QString();
}

float TNitrovaManager::GetValue(int index) const
{
    QReadLocker locker(&m_lock);
    return index >= 0 && index < m_valueCount ? m_values[index] : 0.0f;
}

int TNitrovaManager::GetValueLabel(int index) const
{
    QReadLocker locker(&m_lock);
    return index >= 0 && index < m_valueCount ? m_raw[index] : 0;
}

quint8 TNitrovaManager::GetValueUnitCode(int index) const
{
    QReadLocker locker(&m_lock);
    if (index < 0 || index >= m_valueCount || index > LastUnitIndex)
        return 0;
    if (index == 0) {
        // The ECU's rate unit code is translated to a Units library code; an unlisted one gives 0.
        switch (m_rateUnitCode) {
        case 6:
            return 44;
        case 11:
            return 126;
        case 1:
            return 30;
        default:
            return 0;
        }
    }
    // The three temperatures of each head.
    const int row = (index - 2) % ValuesPerSensor;
    // Index 9 gives row (9 - 2) % 7 = 0, a temperature; index 5 gives row 3, which is none. The
    // test for 2 and up keeps out index 1, whose row of -1 would pass as below 3.
    return index >= 2 && row < 3 ? TemperatureUnit : 0;
}

float TNitrovaManager::GetScaleFactor(int index) const
{
    QReadLocker locker(&m_lock);
    return ScaleFactor(index);
}

// Takes no lock, so that Store can call it under the write lock; GetScaleFactor is the locking way
// in.
float TNitrovaManager::ScaleFactor(int index) const
{
    if (index < 0 || index >= MaxValues)
        return 1.0f;
    if (index > 0)
        return 0.001f;
    switch (m_rateUnitCode) {
    case 1:
        return 0.0001f;
    case 6:
    case 11:
        return 0.01f;
    default:
        return 1.0f;
    }
}

bool TNitrovaManager::IsEnabled() const
{
    QReadLocker locker(&m_lock);
    return m_enabled;
}

void TNitrovaManager::ConnectECU(Implement_control::ECU *ecu, bool connect)
{
    using Implement_control::ECU;
    if (!ecu || !ecu->valid() || !ecu->is_nitrova_ecu())
        return;
    // Disconnecting first keeps a repeated activation from connecting twice, which would count
    // every rate update double.
    disconnect(ecu, &ECU::nitrova_rate_update, this, &TNitrovaManager::OnRateUpdated);
    disconnect(ecu, &ECU::nitrova_sensor_update, this, &TNitrovaManager::OnSensorUpdated);
    if (connect) {
        QObject::connect(ecu, &ECU::nitrova_rate_update, this, &TNitrovaManager::OnRateUpdated);
        QObject::connect(ecu, &ECU::nitrova_sensor_update, this, &TNitrovaManager::OnSensorUpdated);
    }
}

void TNitrovaManager::SetEnabled(bool enabled)
{
    TISO_Manager *iso = IsobusControllerServices ? IsobusControllerServices->GetISOManager() : nullptr;
    if (!iso)
        return;
    {
        QWriteLocker locker(&m_lock);
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        // Let go while it is surely alive: the task controller tells of a pool's deletion,
        // under this lock, before it deletes the ECU, but once unregistered nothing here
        // hears of it any more. Enabled again, the active pools are told anew.
        if (!enabled && m_ecu) {
            ConnectECU(m_ecu, false);
            m_ecu = nullptr;
        }
    }
    // Registered without the lock: the ISO manager tells its receivers of pools while it
    // holds its own pool lock, and the pool slots here take this lock.
    if (enabled)
        iso->AddTCPoolReceiver(this, NitrovaISOName, NitrovaISONameMask);
    else
        iso->RemoveTCPoolReceiver(this, NitrovaISOName, NitrovaISONameMask);
}

void TNitrovaManager::OnTCPoolActivated(Implement_control::ECU *ecu)
{
    if (!ecu || !ecu->valid() || !ecu->is_nitrova_ecu())
        return;
    QWriteLocker locker(&m_lock);
    // Told while being let go: not followed, since its deletion would not be heard of.
    if (!m_enabled)
        return;
    // A newly activated pool has to deliver two rate updates of its own before the sensor counts
    // as online.
    m_rateUpdates = 0;
    m_ecu = ecu;
    m_rateUnitCode = ecu->nitrova_rate_unit;
    // The cap keeps the value count within the tables: one head gives 9 values, two give 16.
    m_sensorCount = qMin(ecu->get_nitrova_sensor_count(), MaxSensors);
    m_valueCount = ValuesPerSensor * m_sensorCount + 2;
    ConnectECU(ecu, true);
}

void TNitrovaManager::OnTCPoolDeleted(Implement_control::ECU *ecu)
{
    {
        QWriteLocker locker(&m_lock);
        if (!ecu || ecu != m_ecu)
            return;
        ConnectECU(ecu, false);
        m_ecu = nullptr;
    }
    // Emitted after the lock is released, so a directly connected slot may call the getters.
    emit IsOnlineChanged(false);
}

// The caller holds the write lock and keeps the index below MaxValues. With rate unit 6, a raw
// 12345 in slot 0 becomes 0.01 * 12345 = 123.45.
void TNitrovaManager::Store(int index, int raw)
{
    m_raw[index] = raw;
    m_values[index] = ScaleFactor(index) * float(raw);
}

void TNitrovaManager::OnRateUpdated(int n_rate, int actual_n_rate)
{
    // Remembered so that only the step from offline to online is announced, not every update.
    const bool wasOnline = IsOnline();
    {
        QWriteLocker locker(&m_lock);
        Store(1, n_rate);
        Store(0, actual_n_rate);
        ++m_rateUpdates;
    }
    if (!wasOnline && IsOnline())
        emit IsOnlineChanged(true);
}

void TNitrovaManager::OnSensorUpdated(int sensorId, int s1, int gainNo, int r1, int r2, int t0, int t1, int t2)
{
    const bool wasOnline = IsOnline();
    {
        QWriteLocker locker(&m_lock);
        if (!m_sensorIds.contains(sensorId))
            m_sensorIds.append(sensorId);
        const int sensor = m_sensorIds.indexOf(sensorId);
        if (sensor < MaxSensors) {
            // Heads take their slots in the order they are first heard, whatever their ids: if id
            // 5 comes before id 3, 5 fills slots 2 to 8 and 3 fills 9 to 15.
            const int first = 2 + ValuesPerSensor * sensor;
            const int readings[ValuesPerSensor] = {t0, t1, t2, s1, r1, r2, gainNo};
            for (int row = 0; row < ValuesPerSensor; ++row)
                Store(first + row, readings[row]);
        }
    }
    if (!wasOnline && IsOnline())
        emit IsOnlineChanged(true);
}
