#include "TBaseECULogic.h"

TBaseECULogic::TBaseECULogic(int boom) : m_boom(boom)
{
}

void TBaseECULogic::SetActive(bool active)
{
    m_active = active;
}

void TBaseECULogic::SetDeviceLogic(TBaseECUDeviceLogic *device)
{
    m_device = device;
}
