#ifndef JINLOCALNAME_H
#define JINLOCALNAME_H

#include "Iso_message.h"
#include "JIN_name.h"

#include <QHash>
#include <QReadWriteLock>

class Iso_manager;

// The console's own NAME of one single-frame link and the address the stack claimed
// for it. Every link uses the same NAME but for the function instance, which counts
// the links started on each bus.
class JINLocalName
{
public:
    JINLocalName();

    // Registers the NAME on the bus with the next function instance of that bus and the
    // stack's identity number.
    void Register(Iso_manager *stack, unsigned int busno, quint8 preferredAddress);
    // True, storing the address, when the claim is of this registration and bus.
    bool OnClaimed(Iso::name_reg_id_t regId, unsigned int busno, const JIN_name::NAME &name, quint8 address);
    // The claimed source address; 0 while none is claimed.
    quint8 GetAddress() const;
    JIN_name::NAME GetName() const;
    unsigned int GetBus() const;

    // The function instance the next registration on that bus takes.
    static quint8 NextFunctionInstance(unsigned int busno);

private:
    QHash<quint64, quint8> m_addresses;
    JIN_name::NAME m_name;
    Iso::name_reg_id_t m_regId = -1;
    mutable QReadWriteLock m_lock;
    unsigned int m_bus = 0;
};

#endif
