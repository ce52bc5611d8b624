/*
 * Takes the stack pointer from the manager once, at construction, leaving it null for a null
 * manager.
 */
#include "TISO_Manager_client.h"

#include "TISO_Manager.h"

TISO_Manager_client::TISO_Manager_client(TISO_Manager *manager)
    : m_isoManager(manager ? manager->m_isoManager : nullptr)
{
}

TISO_Manager_client::~TISO_Manager_client() = default;
