#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "CoordinatorMessage.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TCurvePatternProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGPSInfoProxy.h"
#include "TPivotPattern.h"
#include "TPivotPatternProxy.h"
#include "TSteeringAPI.h"
#include "TSystemSettingsProxy.h"

using namespace VerdaControllerShared;

namespace {

constexpr EParamID AdaptiveCurveModeParam = EParamID(12728);

constexpr int AdaptiveCurveGuidanceMode = 1;
constexpr int TurnFollowingAdaptiveMode = 2;

} // namespace

int TVerdaController::SendGuidelineToReceiver(QByteArray &)
{
    // None of the links the console has yet knows a base position.
    return 0;
}

bool TVerdaController::SendPivotToSteering(const TWorldPoint &centre, double radius)
{
    if (!m_steeringAPI)
        return false;
    m_steeringAPI->SetPivot(centre, radius);
    return m_steeringAPI->HasPath();
}

void TVerdaController::StoreABLine()
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return;
    const QString path = TSystemSettingsProxy().GetActiveABLinePath();
    if (path.isEmpty())
        return;
    LogFiltered(16, 0, 1, 8, path, QStringLiteral("Store AB line"));
    TABLinePatternProxy().Save(path);
}

// Only the AB line is restored here so far; the curve and pivot restores come with their
// pattern operations.
void TVerdaController::RestoreActivePattern()
{
    if (Param(GuidanceModeParam).toInt() != ABLineGuidanceMode)
        return;
    if (m_steeringAPI)
        m_steeringAPI->SetPatternStraight();
    RestoreABLine();
}

void TVerdaController::RestoreABLine()
{
    if (TSystemSettingsProxy().GetActiveABLinePath().isEmpty())
        return;
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Restore AB line"));
    TABLinePatternProxy().SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::RestoreABLineType);
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
}

void TVerdaController::SetGuidanceSelectionAuto(bool automatic)
{
    if (m_guidanceSelectionAuto.exchange(automatic) != automatic)
        emit GuidanceSelectionModeChangedSignal(automatic);
}

void TVerdaController::SetAdaptiveCurveTurn(bool turning)
{
    if (Param(GuidanceModeParam).toInt() != AdaptiveCurveGuidanceMode
        || Param(AdaptiveCurveModeParam).toInt() != TurnFollowingAdaptiveMode || !m_steeringAPI
        || !m_steeringAPI->IsRecording())
        return;
    m_steeringAPI->SetRecordingPaused(turning);
}

void TVerdaController::SendABLineToSteering()
{
    const TABLinePatternProxy line;
    if (m_steeringAPI && line.GetState() == TABLinePattern::StateDefined)
        m_steeringAPI->SetStraightLine(line.GetBaseSegment());
}

void TVerdaController::SendCurveToSteering()
{
    const std::vector<TWorldPoint> points = TCurvePatternProxy().GetPoints();
    if (m_steeringAPI && !points.empty())
        m_steeringAPI->SetCurvePoints(points);
}

void TVerdaController::SendPivotToSteering()
{
    const TPivotPatternProxy pivot;
    if (pivot.GetState() == TPivotPattern::StateDefined)
        SendPivotToSteering(pivot.GetCenter(), pivot.GetInnerPassRadius());
}
