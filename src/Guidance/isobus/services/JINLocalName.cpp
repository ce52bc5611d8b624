#include "JINLocalName.h"

#include "Iso_manager.h"

#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

#include <map>

namespace {

QMutex counterMutex;

// One function-instance counter per bus number for the whole process; they never go
// down, so no two links on a bus share an instance.
std::map<unsigned int, quint8> &Counters()
{
    static std::map<unsigned int, quint8> counters;
    return counters;
}

} // namespace

JINLocalName::JINLocalName()
    : m_name(2, 0, 0, 129, 0, 0, 231, 0, true)
{
}

quint8 JINLocalName::NextFunctionInstance(unsigned int busno)
{
    QMutexLocker locker(&counterMutex);
    return Counters()[busno];
}

void JINLocalName::Register(Iso_manager *stack, unsigned int busno, quint8 preferredAddress)
{
    quint8 instance = 0;
    {
        QMutexLocker locker(&counterMutex);
        instance = Counters()[busno]++;
    }
    JIN_name::NAME name;
    {
        QWriteLocker locker(&m_lock);
        m_bus = busno;
        m_name.set_function_instance(instance, false);
        if (stack)
            m_name.set_identity_number(stack->get_isobus_identity_number(), false);
        name = m_name;
    }
    if (!stack)
        return;
    const Iso::name_reg_id_t id = stack->register_local_name(busno, name, preferredAddress);
    QWriteLocker locker(&m_lock);
    m_regId = id;
}

bool JINLocalName::OnClaimed(Iso::name_reg_id_t regId, unsigned int busno, const JIN_name::NAME &name,
                             quint8 address)
{
    QWriteLocker locker(&m_lock);
    if (regId != m_regId || busno != m_bus)
        return false;
    m_addresses.insert(name.value(), address);
    return true;
}

quint8 JINLocalName::GetAddress() const
{
    QReadLocker locker(&m_lock);
    return m_addresses.value(m_name.value(), 0);
}

JIN_name::NAME JINLocalName::GetName() const
{
    QReadLocker locker(&m_lock);
    return m_name;
}

unsigned int JINLocalName::GetBus() const
{
    QReadLocker locker(&m_lock);
    return m_bus;
}
