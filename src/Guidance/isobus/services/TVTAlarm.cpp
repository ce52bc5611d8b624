#include "TVTAlarm.h"

#include "TAppFeatures.h"
#include "TVerdaController.h"

namespace {

// The alarm widget opens expanded where the alarm panels are available.
constexpr int AlarmPanelFeature = 16;

} // namespace

TVTAlarm::TVTAlarm(int alarmId, const QString &text, int priority, int audioType, int displayTime,
                   EDiagnosticComponent component, int troubleCode, EDTCSeverity severity, int goToScreenId)
    : TAlarm(alarmId, text, priority, audioType, displayTime, component, troubleCode, severity, QString(),
             goToScreenId, -1, QString(), QString(), false, 0)
{
    TAppFeatures *features = VerdaControllerPtr ? VerdaControllerPtr->m_features : nullptr;
    SetAutoExpand(features && features->IsAvailable(EFeature(AlarmPanelFeature)));
    // Once the operator has seen the terminal the alarm has served its purpose.
    m_HideClears = true;
}
