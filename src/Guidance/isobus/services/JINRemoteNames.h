#ifndef JINREMOTENAMES_H
#define JINREMOTENAMES_H

#include "Iso_message.h"
#include "JIN_name.h"

#include <QHash>
#include <QReadWriteLock>
#include <QSet>

class Iso_manager;
class JINLocalName;

// The makers' ECUs of one family on the bus, by their source address: at most one NAME
// per address and one address per NAME. An ECU that leaves the bus stays in the table
// until its address or its NAME is claimed anew.
class JINRemoteNames
{
public:
    explicit JINRemoteNames(const JIN_name::NAME &pattern);

    // Registers the pattern on the bus, once per bus; the table starts empty.
    void RegisterOnBus(Iso_manager *stack, unsigned int busno);
    // An ECU matching the pattern holds that address now; the bus is not compared.
    void OnRemoteName(Iso::name_reg_id_t regId, unsigned int busno, const JIN_name::NAME &name, quint8 address);
    bool FindName(quint8 address, JIN_name::RAWNAME &name) const;
    bool FindAddress(const JIN_name::RAWNAME &name, quint8 &address) const;
    bool IsRegistration(Iso::name_reg_id_t regId) const;

    // What every link does when the stack reports an address for its local NAME: true
    // when the claim is the link's own, after the pattern was registered on the bus.
    static bool AcceptLocalClaim(JINLocalName &local, JINRemoteNames &remotes, Iso_manager *stack,
                                 Iso::name_reg_id_t regId, unsigned int busno, const JIN_name::NAME &name,
                                 quint8 address);

private:
    QHash<quint8, JIN_name::RAWNAME> m_names;
    QSet<unsigned int> m_buses;
    const JIN_name::NAME m_pattern;
    Iso::name_reg_id_t m_regId = -1;
    mutable QReadWriteLock m_lock;
};

#endif
