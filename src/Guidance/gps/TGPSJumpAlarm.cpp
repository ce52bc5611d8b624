#include "TGPSJumpAlarm.h"

#include "ParameterRegistry.h"
#include "TGPSInfoProxy.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// As the refusal to engage, so that a refused touch shows its reason over it.
constexpr int JumpPriority = 2;
constexpr int JumpAudioType = 1;
constexpr int JumpDisplayTime = -1; // shown until acknowledged
constexpr int JumpComponent = 1;
constexpr int JumpSeverity = 2;

} // namespace

TGPSJumpAlarm::TGPSJumpAlarm()
    : TAlarm(ParameterRegistry::PositionJumpAlarmNumber, QCoreApplication::translate("TAlarm", "GPS Position Jumped"),
             JumpPriority, JumpAudioType, JumpDisplayTime, EDiagnosticComponent(JumpComponent),
             ParameterRegistry::PositionJumpTroubleCode, EDTCSeverity(JumpSeverity), QString(), -999, -1, QString(),
             QCoreApplication::translate("TAlarm",
                                         "The GPS position moved further than the vehicle can have driven and stayed "
                                         "there. Steering engages on the new position once this alarm is acknowledged."),
             false, 0)
{
    // Not opened out on its own: an alarm bar opened out keeps its alarm in front, and the
    // refusal of a touch must show its reason over it.
    m_HideClears = true;
}

void TGPSJumpAlarm::SetDistance(double metres)
{
    SetAlarmDisplayString(
        QCoreApplication::translate("TAlarm", "GPS position jumped %1 m").arg(std::llround(std::max(metres, 0.0))));
}

void TGPSJumpAlarm::OnAlarmAck()
{
    TGPSInfoProxy().AcknowledgePositionJump();
}
