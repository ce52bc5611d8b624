/*
 * Owns the stack object between Initialise and Finalise and guards its pointer with a read-write
 * lock.
 */
#include "TISO_Manager.h"

#include "Iso_manager.h"

#include <QReadLocker>
#include <QWriteLocker>

TISO_Manager::~TISO_Manager()
{
    delete m_isoManager;
}

void TISO_Manager::Initialise()
{
    QWriteLocker locker(&m_stateLock);
    // A repeated call keeps the existing object, so pointers already handed out stay valid.
    if (!m_isoManager)
        m_isoManager = new Iso_manager;
}

void TISO_Manager::Finalise()
{
    QWriteLocker locker(&m_stateLock);
    delete m_isoManager;
    m_isoManager = nullptr;
}

TJIN_Client *TISO_Manager::GetJINClient(int)
{
    // The links are created when the manager starts on the bus.
    return nullptr;
}

int TISO_Manager::HandleManualPosition(Iso::Position *position)
{
    // Held through the call, so Finalise cannot delete the object meanwhile.
    QReadLocker locker(&m_stateLock);
    return m_isoManager ? m_isoManager->handle_manual_position(position) : 0;
}

Iso_manager *TISO_Manager::GetIsoManager() const
{
    // Guards just the pointer read; the caller must stop using the object before Finalise.
    QReadLocker locker(&m_stateLock);
    return m_isoManager;
}
