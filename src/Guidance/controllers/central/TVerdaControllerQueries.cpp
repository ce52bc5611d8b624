#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TParamPeeker.h"
#include "TSteeringAPI.h"

#include <QTimer>

using namespace VerdaControllerShared;

namespace {

// The task controller's interface kind; the others are ECU links.
constexpr int TaskControllerInterface = 1;

constexpr int OutsideLayerTables = 15;
// The map layers shown one at a time (by kind) and those shown in any combination (by
// entry).
constexpr int ExclusiveLayerCodes[] = {4, 5, 6, 8, 9};
constexpr int IndependentLayerCodes[] = {0, 1, 2, 3, 10, 11, 12, 13, 14};
// Code 7 belongs to neither group.
constexpr int UngroupedLayerCode = 7;
constexpr int LastLayerCode = 14;

template <std::size_t N>
int CodeAt(const int (&codes)[N], int index)
{
    return index >= 0 && index < int(N) ? codes[index] : OutsideLayerTables;
}

template <std::size_t N>
unsigned int MaskOf(const int (&codes)[N])
{
    unsigned int mask = 0;
    for (int code : codes)
        mask |= 1u << code;
    return mask;
}

} // namespace

void TVerdaController::SetPending()
{
    m_pending = true;
}

bool TVerdaController::IsPending() const
{
    return m_pending;
}

void TVerdaController::OnJobFieldOrTaskDataOperationStarted()
{
    m_jobFieldOrTaskDataOperationActive = true;
}

void TVerdaController::OnJobFieldOrTaskDataOperationFinished()
{
    m_jobFieldOrTaskDataOperationActive = false;
}

void TVerdaController::OnSensorOnlineChanged(bool)
{
}

bool TVerdaController::IsCountdownTimerActive() const
{
    return m_delayTaskStopTimer && m_delayTaskStopTimer->isActive();
}

bool TVerdaController::IsMasterSwitchAttention() const
{
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return device && device->IsMasterSwitchAttention();
}

bool TVerdaController::IsMasterSwitchCountdownActive() const
{
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return device && device->IsMasterSwitchCounted();
}

int TVerdaController::GetMasterSwitchCountdown() const
{
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return device && device->IsMasterSwitchCounted() ? device->GetMasterSwitchCount() : 0;
}

void TVerdaController::ResetSectionControlInterface()
{
    if (TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr)
        device->Reset();
}

void TVerdaController::ReloadECUSettings()
{
    if (m_featureManager)
        m_featureManager->OnTCRequiresReload();
}

bool TVerdaController::IsIsoControlInterfaceMissing(int kind) const
{
    if (!m_isoManager)
        return false;
    return kind == TaskControllerInterface ? !m_isoManager->IsTaskControllerStarted()
                                           : !m_isoManager->HasBusForKind(kind);
}

bool TVerdaController::IsoManagerQuery(int kind) const
{
    return m_isoManager && m_isoManager->IsLinkReady(kind);
}

void TVerdaController::StartIsoTask()
{
    if (m_isoManager)
        m_isoManager->StartTask();
}

void TVerdaController::ApplySteeringGPSOutputSettings()
{
    if (m_steeringAPI)
        m_steeringAPI->ApplyGpsOutputSettings();
}

int TVerdaController::MapLayerCodeForType(int kind)
{
    return CodeAt(ExclusiveLayerCodes, kind);
}

int TVerdaController::MapLayerCodeForIndex(int entry)
{
    return CodeAt(IndependentLayerCodes, entry);
}

unsigned int TVerdaController::LayerBitForCode(int code)
{
    return code >= 0 && code <= LastLayerCode && code != UngroupedLayerCode ? 1u << code : 0u;
}

unsigned int TVerdaController::GetDefaultLayerMask()
{
    return MaskOf(ExclusiveLayerCodes);
}

unsigned int TVerdaController::GetAllLayersMask()
{
    return MaskOf(IndependentLayerCodes);
}

// Only a move between two implements without a section or rate controller keeps the
// implement logic the running console built.
bool TVerdaController::NeedsRestartForImplement(const TImplementInfo &info, QString *reason) const
{
    const int newType = TParamPeeker(info.m_implementProfilePath).GetParam(ControllerTypeParam).toInt();
    const int current = ConsoleParam(ControllerTypeParam).toInt();
    const bool restart = !(newType == NoController && current == NoController);
    if (reason)
        *reason = restart ? tr("This change requires the system to be restarted.") : QString();
    return restart;
}

void TVerdaController::ResetReferencePoint()
{
    TGPSInfoProxy().ClearReferenceData();
    if (m_gpsCoordinator)
        m_gpsCoordinator->ResetReference();
    ReloadField();
}
