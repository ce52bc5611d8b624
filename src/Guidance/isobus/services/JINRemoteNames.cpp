#include "JINRemoteNames.h"

#include "Iso_manager.h"
#include "JINLocalName.h"

#include <QReadLocker>
#include <QWriteLocker>

JINRemoteNames::JINRemoteNames(const JIN_name::NAME &pattern)
    : m_pattern(pattern)
{
}

void JINRemoteNames::RegisterOnBus(Iso_manager *stack, unsigned int busno)
{
    QWriteLocker locker(&m_lock);
    if (m_buses.contains(busno))
        return;
    m_names.clear();
    if (stack)
        m_regId = stack->register_remote_name(busno, m_pattern);
    m_buses.insert(busno);
}

void JINRemoteNames::OnRemoteName(Iso::name_reg_id_t regId, unsigned int, const JIN_name::NAME &name,
                                  quint8 address)
{
    QWriteLocker locker(&m_lock);
    if (regId != m_regId)
        return;
    const quint64 value = name.value();
    for (auto entry = m_names.begin(); entry != m_names.end();) {
        if (entry.value().get_uint64_le() == value)
            entry = m_names.erase(entry);
        else
            ++entry;
    }
    m_names.insert(address, JIN_name::RAWNAME(name.bytes()));
}

bool JINRemoteNames::FindName(quint8 address, JIN_name::RAWNAME &name) const
{
    QReadLocker locker(&m_lock);
    const auto entry = m_names.constFind(address);
    if (entry == m_names.constEnd())
        return false;
    name = entry.value();
    return true;
}

bool JINRemoteNames::FindAddress(const JIN_name::RAWNAME &name, quint8 &address) const
{
    QReadLocker locker(&m_lock);
    const quint64 value = name.get_uint64_le();
    for (auto entry = m_names.constBegin(); entry != m_names.constEnd(); ++entry) {
        if (entry.value().get_uint64_le() == value) {
            address = entry.key();
            return true;
        }
    }
    return false;
}

bool JINRemoteNames::IsRegistration(Iso::name_reg_id_t regId) const
{
    QReadLocker locker(&m_lock);
    return regId == m_regId;
}

bool JINRemoteNames::AcceptLocalClaim(JINLocalName &local, JINRemoteNames &remotes, Iso_manager *stack,
                                      Iso::name_reg_id_t regId, unsigned int busno, const JIN_name::NAME &name,
                                      quint8 address)
{
    if (!local.OnClaimed(regId, busno, name, address))
        return false;
    remotes.RegisterOnBus(stack, busno);
    return true;
}
