#include "TBaseECURateLogic.h"

TBaseECURateLogic::TBaseECURateLogic(int channel) : m_channel(channel)
{
}

void TBaseECURateLogic::SetECULogic(TBaseECULogic *boomLogic)
{
    m_boomLogic = boomLogic;
}

void TBaseECURateLogic::SetDeviceLogic(TBaseECUDeviceLogic *device)
{
    m_device = device;
}

void TBaseECURateLogic::SetActive(bool active)
{
    m_active = active;
}

void TBaseECURateLogic::ReleaseChannel()
{
    m_released = true;
}

SChannelStatus TBaseECURateLogic::GetChannelStatus(int) const
{
    // A simulated channel has no ECU that could fail.
    return SChannelStatus();
}
