#include "TGuidanceMenu.h"

#include "TMenuManager.h"
#include "TQuickStartBaseControl.h"

#include <QCoreApplication>
#include <QWriteLocker>

TGuidanceMenu::TGuidanceMenu(TMapCanvas *canvas, TGuidelineController *guidelines, TQuickStartBaseControl *quickStart,
                             TAppUserLevels *userLevels, TAppFeatures *features, int fieldMenuID, int jobMenuID,
                             int taskDataJobMenuID, int guidelineMenuID, int steeringOptionsMenuID, int nudgeMenuID,
                             int, int controlledTrafficMenuID)
    : TMapCanvasMenu(canvas, QStringLiteral("GuidanceMenu"), userLevels)
    , m_guidelineController(guidelines)
    , m_features(features)
{
    AddElement(TElementState(GuidanceMMIGroup() + TMMIDef(tr("Quick Start"), QStringLiteral("QuickStart"), true),
                             TActivationConfig(this, "OnQuickStartPressed", ElementHideNone),
                             tr("Quick Start", "ToolTip"), QStringLiteral("QuickStart"), QuickStartElement, true, true,
                             false));
    AddSubMenuElement(FieldMenuElement, "FieldMenu", QT_TR_NOOP("Field Menu"), "Field", fieldMenuID);
    AddSubMenuElement(JobMenuElement, "JobMenu", QT_TR_NOOP("Job Menu"), "job", jobMenuID);
    AddSubMenuElement(TaskDataMenuElement, "TaskDataMenu", QT_TR_NOOP("Task Data Menu"), "TaskData",
                      taskDataJobMenuID);
    AddSubMenuElement(GuidelineMenuElement, "GuidelineMenu", QT_TR_NOOP("Guideline Menu"), "ABLine", guidelineMenuID);
    AddSubMenuElement(SteeringOptionsMenuElement, "SteeringOptionsMenu", QT_TR_NOOP("Steering Options Menu"),
                      "steering_tuning", steeringOptionsMenuID);
    AddSubMenuElement(ControlledTrafficMenuElement, "ControlledTrafficMenu", QT_TR_NOOP("Controlled Traffic Menu"),
                      "ControlledTraffic-OptimalLinesMode", controlledTrafficMenuID);
    AddSubMenuElement(NudgeMenuElement, "NudgeMenu", QT_TR_NOOP("Nudge Menu"), "nudge", nudgeMenuID);
    SetQuickStartControl(quickStart);
}

void TGuidanceMenu::AddSubMenuElement(int control, const char *key, const char *text, const char *icon, int menuID)
{
    AddElement(TElementState(GuidanceMMIGroup() + TMMIDef(tr(text), QString::fromLatin1(key), true),
                             TActivationConfig(menuID, ElementHideNone), tr(text, "ToolTip"),
                             QString::fromLatin1(icon), control, true, true, false));
}

void TGuidanceMenu::SetQuickStartControl(TQuickStartBaseControl *quickStart)
{
    if (m_quickStartControl)
        disconnect(m_quickStartControl, nullptr, this, nullptr);
    m_quickStartControl = quickStart;
    if (m_quickStartControl)
        connect(m_quickStartControl, &TQuickStartBaseControl::QuickStartHasFinished, this,
                &TGuidanceMenu::OnQuickStartFinished);
    OnJobHelperModeStateChanged();
}

void TGuidanceMenu::UpdateQuickStartElement()
{
    SetEnabledInternal(QuickStartElement, m_quickStartControl && m_quickStartControl->IsIdle());
}

void TGuidanceMenu::RefreshMenu()
{
    // The manager holds its lock while it asks.
    UpdateQuickStartElement();
}

void TGuidanceMenu::OnJobHelperModeStateChanged()
{
    if (TMenuManager *manager = GetManager()) {
        const QWriteLocker locker(manager->GetLock());
        UpdateQuickStartElement();
    } else {
        UpdateQuickStartElement();
    }
}

void TGuidanceMenu::OnQuickStartFinished()
{
    OnJobHelperModeStateChanged();
}

void TGuidanceMenu::OnQuickStartPressed()
{
    if (!m_quickStartControl || !m_quickStartControl->IsIdle())
        return;
    m_quickStartControl->Start();
    OnJobHelperModeStateChanged();
}
