#include "TISO_Manager_MainThreadAPI.h"

TISO_Manager_MainThreadAPI::TISO_Manager_MainThreadAPI(QObject *parent, TISO_Manager *manager)
    : QObject(parent)
    , m_manager(manager)
{
}

void TISO_Manager_MainThreadAPI::RequestAuxConfig(bool allowed)
{
    m_auxConfigAllowed = allowed;
    QMetaObject::invokeMethod(this, "SendAuxConfig", Qt::QueuedConnection);
}

void TISO_Manager_MainThreadAPI::SetPermanentToolBar(TPermanentToolBar *toolbar)
{
    m_permanentToolBar = toolbar;
    QMetaObject::invokeMethod(this, "OnSetPermanentToolBar", Qt::QueuedConnection);
}

void TISO_Manager_MainThreadAPI::SetMMIFunctionManager(TMMIFunctionManager *manager)
{
    m_mmiFunctionManager = manager;
    QMetaObject::invokeMethod(this, "OnSetMMIFunctionManager", Qt::QueuedConnection);
}

void TISO_Manager_MainThreadAPI::OnIsomanInitialized()
{
    m_initialised = true;
    // The stack offers no console ISO client to start; what is stored waits for one.
}

// The stack has no console ISO client to take the toolbar's master-switch icon or the
// hard-key function manager; both stay stored for it.
void TISO_Manager_MainThreadAPI::OnSetPermanentToolBar() {}

void TISO_Manager_MainThreadAPI::OnSetMMIFunctionManager() {}

// The configuration goes to the console ISO client once the stack has come up; the
// stack offers no such client, so the flag stays stored for it.
void TISO_Manager_MainThreadAPI::SendAuxConfig() {}
