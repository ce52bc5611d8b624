/*
 * Mirrors the manager's pool events into atomics, from Listen's registration until the destructor
 * withdraws it.
 */
#include "TcPoolListener.h"

#include "TISO_Manager.h"

TcPoolListener::~TcPoolListener()
{
    // The QPointer is null if the manager went first.
    if (m_Manager)
        m_Manager->RemoveTCPoolReceiver(this, 0, 0);
}

void TcPoolListener::Listen(TISO_Manager *manager)
{
    m_Manager = manager;
    manager->AddTCPoolReceiver(this, 0, 0);
}

void TcPoolListener::OnTCPoolActivated(Implement_control::ECU *pool)
{
    ecu = pool;
    ++activated;
}

void TcPoolListener::OnTCPoolDeleted(Implement_control::ECU *)
{
    ecu = nullptr;
    ++closed;
}
