/*
 * Holds the state of one product channel and derives its applied rate only when the status is
 * asked for, from the target rate and the section states last stored. The setters just store, so
 * their order does not matter. Separate mutexes guard the status inputs, the firmware text, the
 * flags and the rate states; each method takes at most one, so there is no lock order to keep.
 */
#include "TBaseECURateLogic.h"

#include <QMutexLocker>

TBaseECURateLogic::TBaseECURateLogic(int channel) : m_channel(channel)
{
}

void TBaseECURateLogic::SetECULogic(TBaseECULogic *boomLogic)
{
    // Only the pointer is kept and the destructor deletes nothing, so ownership stays with the
    // caller.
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
    // Nothing in the class clears this flag again; the active flag and the attached logics stay as
    // they were.
    m_released = true;
}

SChannelStatus TBaseECURateLogic::GetChannelStatus(int) const
{
    // A simulated channel has no ECU that could fail, so its status is never -1.
    QMutexLocker locker(&m_mutex);
    SChannelStatus status;
    status.RequestedRate = m_targetRate;
    // With a target of 120, one section on gives 120 applied; with all off it is 0 while the
    // requested rate remains 120.
    status.AppliedRate = m_sections.AnyOn() ? m_targetRate : 0.0f;
    status.SecondRate = status.AppliedRate;
    status.TankContents = m_tankContents;
    return status;
}

void TBaseECURateLogic::SetChannelSectionStates(const TBoomSectionState &states, int)
{
    QMutexLocker locker(&m_mutex);
    m_sections = states;
}

void TBaseECURateLogic::SetPrescribedRate(float rate, int mode)
{
    // Rate and mode change under one lock, but the mode has no influence on the reported status.
    QMutexLocker locker(&m_mutex);
    m_targetRate = rate;
    m_prescriptionMode = mode;
}

void TBaseECURateLogic::SetTankContents(float contents)
{
    QMutexLocker locker(&m_mutex);
    m_tankContents = contents;
}

TBoomSectionState TBaseECURateLogic::GetChannelSectionStates() const
{
    QMutexLocker locker(&m_mutex);
    return m_sections;
}

int TBaseECURateLogic::GetPrescriptionMode() const
{
    QMutexLocker locker(&m_mutex);
    return m_prescriptionMode;
}


QString TBaseECURateLogic::GetFirmwareVersion() const
{
    QMutexLocker locker(&m_firmwareMutex);
    return m_firmwareVersion;
}

void TBaseECURateLogic::SetFirmwareVersion(const QString &version)
{
    QMutexLocker locker(&m_firmwareMutex);
    m_firmwareVersion = version;
}

SRateLogicStatus TBaseECURateLogic::GetStatus() const
{
    QMutexLocker locker(&m_statusMutex);
    return m_status;
}

void TBaseECURateLogic::SetStatus(const SRateLogicStatus &status)
{
    QMutexLocker locker(&m_statusMutex);
    m_status = status;
}

TTankRateState TBaseECURateLogic::GetRateState(int internalChannel) const
{
    QMutexLocker lock(&m_rateStateMutex);
    // The lookup inserts nothing, so asking for an unreported channel leaves the map unchanged.
    return m_rateStates.value(internalChannel);
}

TControllerRateState TBaseECURateLogic::GetControllerRateState() const
{
    QMutexLocker lock(&m_rateStateMutex);
    return m_controllerRateState;
}

void TBaseECURateLogic::SetRateState(int internalChannel, const TTankRateState &state)
{
    QMutexLocker lock(&m_rateStateMutex);
    // A second report for the same internal channel replaces the first.
    m_rateStates.insert(internalChannel, state);
}

void TBaseECURateLogic::SetControllerRateState(const TControllerRateState &state)
{
    QMutexLocker lock(&m_rateStateMutex);
    m_controllerRateState = state;
}
