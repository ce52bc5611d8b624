#ifndef ECU_H
#define ECU_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

namespace Implement_control {

// One task-controller information entry of an ECU: the object id of the device object
// it describes.
struct TC_info
{
    int object_id = -1;
};

// A device object of an ECU's task-controller object pool.
struct Device
{
    int object_id = -1;
    QString designator;
};

// A control function on the implement bus, as the ISOBUS stack hands it to the
// console's ECU prompts.
class ECU
{
public:
    ECU() = default;
    explicit ECU(const QByteArray &rawName)
        : m_rawName(rawName)
    {
    }
    ECU(const ECU &) = delete;
    ECU &operator=(const ECU &) = delete;
    virtual ~ECU() = default;

    // The ECU's ISO 11783-5 NAME, the eight bytes as they travel on the bus.
    QByteArray get_iso_rawname() const { return m_rawName; }

    // The pool's task-controller information entries, in the order the pool holds
    // them; null past the last one.
    const TC_info *tc_info_by_index(int index) const
    {
        return index >= 0 && index < m_tcInfos.size() ? &m_tcInfos.at(index) : nullptr;
    }
    // The device object of that object id; null when the pool has none.
    const Device *get_device(int objectId) const
    {
        auto it = m_devices.constFind(objectId);
        return it == m_devices.constEnd() ? nullptr : &it.value();
    }

    // The stack fills these in as the pool is read.
    void add_device(int objectId, const QString &designator)
    {
        m_tcInfos.append(TC_info {objectId});
        m_devices.insert(objectId, Device {objectId, designator});
    }

private:
    QByteArray m_rawName;
    QVector<TC_info> m_tcInfos;
    QMap<int, Device> m_devices;
};

} // namespace Implement_control

#endif
