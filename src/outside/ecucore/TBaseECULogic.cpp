#include "TBaseECULogic.h"

#include "TConfigManager.h"

#include <QMutexLocker>

namespace {

// The number of sections of a boom.
constexpr int SectionCountParam = 48;

unsigned ConfiguredSections(int boom)
{
    const int sections = ConfigManager ? ConfigManager->GetParam(EParamID(SectionCountParam + boom)).toInt() : 0;
    return sections > 0 ? unsigned(sections) : 0u;
}

} // namespace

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

TBoomSectionState TBaseECULogic::GetRequestedSectionStates() const
{
    QMutexLocker locker(&m_mutex);
    return RequestsLocked();
}

// Switches the ECU side never set stand at on, one per configured section.
TBoomSectionState TBaseECULogic::RequestsLocked() const
{
    return m_requestsSet ? m_requested : TBoomSectionState(ConfiguredSections(m_boom), true);
}

TBoomSectionState TBaseECULogic::GetSectionStates() const
{
    QMutexLocker locker(&m_mutex);
    return m_autoControlActive ? m_scheduled : RequestsLocked();
}

bool TBaseECULogic::UsesCoverage() const
{
    QMutexLocker locker(&m_mutex);
    return m_usesCoverage;
}

bool TBaseECULogic::UsesLimitRegion() const
{
    QMutexLocker locker(&m_mutex);
    return m_usesLimitRegion;
}

void TBaseECULogic::SetGPSAvailable(bool available)
{
    QMutexLocker locker(&m_mutex);
    m_gpsAvailable = available;
}

void TBaseECULogic::SetAutoControlActive(bool active)
{
    QMutexLocker locker(&m_mutex);
    m_autoControlActive = active;
}

void TBaseECULogic::SetScheduledSectionStates(const TBoomSectionState &states)
{
    QMutexLocker locker(&m_mutex);
    m_scheduled = states;
}

void TBaseECULogic::SetBoundaryRegionValid(bool valid)
{
    QMutexLocker locker(&m_mutex);
    m_boundaryRegionValid = valid;
}

void TBaseECULogic::SetBoundarySectionStates(const TBoomSectionState &states)
{
    QMutexLocker locker(&m_mutex);
    m_boundary = states;
}

void TBaseECULogic::SetGroundSpeed(float speed)
{
    QMutexLocker locker(&m_mutex);
    m_groundSpeed = speed;
}

void TBaseECULogic::SetRequestedSectionStates(const TBoomSectionState &states)
{
    QMutexLocker locker(&m_mutex);
    m_requested = states;
    m_requestsSet = true;
}

void TBaseECULogic::SetUsesCoverage(bool uses)
{
    QMutexLocker locker(&m_mutex);
    m_usesCoverage = uses;
}

void TBaseECULogic::SetUsesLimitRegion(bool uses)
{
    QMutexLocker locker(&m_mutex);
    m_usesLimitRegion = uses;
}

bool TBaseECULogic::IsGPSAvailable() const
{
    QMutexLocker locker(&m_mutex);
    return m_gpsAvailable;
}

bool TBaseECULogic::IsAutoControlActive() const
{
    QMutexLocker locker(&m_mutex);
    return m_autoControlActive;
}

TBoomSectionState TBaseECULogic::GetScheduledSectionStates() const
{
    QMutexLocker locker(&m_mutex);
    return m_scheduled;
}

bool TBaseECULogic::IsBoundaryRegionValid() const
{
    QMutexLocker locker(&m_mutex);
    return m_boundaryRegionValid;
}

TBoomSectionState TBaseECULogic::GetBoundarySectionStates() const
{
    QMutexLocker locker(&m_mutex);
    return m_boundary;
}

float TBaseECULogic::GetGroundSpeed() const
{
    QMutexLocker locker(&m_mutex);
    return m_groundSpeed;
}
