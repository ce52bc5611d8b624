#include "TSmartRefillManager.h"

TSmartRefillManager::TSmartRefillManager(QObject *parent)
    : QObject(parent)
{
}

void TSmartRefillManager::SetSmartRefillActive(bool active)
{
    m_active = active;
}

// No swath planning runs yet, so there is no list to rebuild.
void TSmartRefillManager::UpdateSwaths()
{
}
