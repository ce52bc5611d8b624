#include "TVTAlarm.h"

#include "TAppFeatures.h"
#include "TIsobusControllerServices.h"
#include "TVTAlarmExtraWidget.h"

namespace {

// The alarm widget opens expanded where the alarm panels are available.
constexpr int AlarmPanelFeature = 16;

} // namespace

TVTAlarm::TVTAlarm(int alarmId, const QString &text, int priority, int audioType, int displayTime,
                   EDiagnosticComponent component, int troubleCode, EDTCSeverity severity, int goToScreenId)
    : TAlarm(alarmId, text, priority, audioType, displayTime, component, troubleCode, severity, QString(),
             goToScreenId, -1, QString(), QString(), false, 0)
{
    TAppFeatures *features = IsobusControllerServices ? IsobusControllerServices->GetFeatures() : nullptr;
    SetAutoExpand(features && features->IsAvailable(EFeature(AlarmPanelFeature)));
    // Once the operator has seen the terminal the alarm has served its purpose.
    m_HideClears = true;
}

TVTAlarm::~TVTAlarm()
{
    delete m_alarmWidget;
}

void TVTAlarm::SetAlarmTriggered(bool triggered)
{
    TAlarm::SetAlarmTriggered(triggered);
    if (triggered)
        return;
    if (auto *panel = qobject_cast<TVTAlarmExtraWidget *>(m_alarmWidget.data()))
        emit panel->AcknowledgeAlarmWidget();
}

void TVTAlarm::SetAlarmWidget(QWidget *widget)
{
    if (widget != m_alarmWidget)
        delete m_alarmWidget;
    m_alarmWidget = widget;
}
