/*
 * Lets the operator shift the guideline with two buttons or by typing the total, and set the nudge
 * step. Changes take effect at once: the step goes to the configuration and the total to the
 * guideline controller. The window keeps the values it opened with, and Cancel puts back those
 * that were changed. After an accepted change Refresh reads both values again, so the rows show
 * what is stored rather than what was typed.
 */
#include "TNudgeOptions.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TGuidelineController.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TWindow.h"

#include <QShowEvent>

namespace {

constexpr EParamID NudgeStepParam = EParamID(12680);
constexpr int PatternFailedScreen = 56;
constexpr int ContentHeight = 143;
constexpr EUnitsType NudgeOptionsInchUnits = EUnitsType(7);

// Gives 0 when there is no configuration.
double NudgeStep()
{
    return ConfigManager ? ConfigManager->GetParam(NudgeStepParam).toDouble() : 0.0;
}

void StoreNudgeStep(double step)
{
    if (ConfigManager)
        ConfigManager->SetParam(NudgeStepParam, step, true);
}

float TotalNudge()
{
    return GuidelineControllerPtr ? GuidelineControllerPtr->GetNudgeOffset() : 0.0f;
}

// Configures one number row. Signed entry follows from the minimum: 0.001 for the step gives an
// unsigned field, -100 for the total a signed one.
void SetupRow(TPropertyWidget *row, const QString &name, const QString &icon, double minimum, double maximum)
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Step = 0.1;
    item.UnitIncrements = {TUnitIncrement(NudgeOptionsInchUnits, 1.0)};
    item.Precision = -1;
    item.SignedEntry = minimum < 0.0;
    row->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    row->SetPropertyName(name);
    row->SetPropertyIcon(icon);
    row->SetProperties(item);
}

} // namespace

TNudgeOptions::TNudgeOptions(QWidget *parent)
    : TTaskWindow(parent), m_nudgeOffsetWidget(new TPropertyWidget(GetContentWidget(), -1)),
      m_totalNudgeWidget(new TPropertyWidget(GetContentWidget(), -1))
{
    // The minimum just above zero keeps the operator from entering a step that would not move the
    // line. The total needs both signs, as the line can be shifted either way.
    SetupRow(m_nudgeOffsetWidget, tr("Nudge Offset"), QStringLiteral("nudge_offset"), 0.001, 100.0);
    SetupRow(m_totalNudgeWidget, tr("Total Nudge"), QStringLiteral("nudge_total"), -100.0, 100.0);
    // The indexes 0 and 1 are used again in Setup to fetch the buttons and connect them.
    AddControlButton(0, QStringLiteral("nudge_left"), tr("Nudge Guideline to the Left", "ToolTip"));
    AddControlButton(1, QStringLiteral("nudge_right"), tr("Nudge Guideline to the Right", "ToolTip"));
}

void TNudgeOptions::Setup()
{
    TTaskWindow::Setup();
    for (TPropertyWidget *row : {m_nudgeOffsetWidget, m_totalNudgeWidget}) {
        row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        AddWidgetToLayout(row);
        row->setVisible(true);
    }
    connect(GetControlButton(0), &QPushButton::clicked, this, &TNudgeOptions::OnNudgeLeft);
    connect(GetControlButton(1), &QPushButton::clicked, this, &TNudgeOptions::OnNudgeRight);
    connect(m_nudgeOffsetWidget, &TPropertyWidget::ValueChanged, this, &TNudgeOptions::OnNewNudgeOffset);
    connect(m_totalNudgeWidget, &TPropertyWidget::ValueChanged, this, &TNudgeOptions::OnNewTotalNudge);
}

void TNudgeOptions::MakeSystemConnections()
{
    // The guideline stays put by other hands while the operator nudges it here.
    if (TGuidelineController *guidelines = GuidelineControllerPtr) {
        connect(this, &TWindow::WindowShown, guidelines, &TGuidelineController::OnGuidelineOperationStarted);
        connect(this, &TWindow::WindowHidden, guidelines, &TGuidelineController::OnGuidelineOperationFinished);
    }
}

// Copies the stored step and the controller's total into the rows; it changes neither of them.
void TNudgeOptions::Refresh()
{
    m_nudgeOffsetWidget->SetNumericalValue(NudgeStep());
    m_totalNudgeWidget->SetNumericalValue(TotalNudge());
    update();
}

void TNudgeOptions::showEvent(QShowEvent *event)
{
    // A window hidden by other means than OK or Cancel comes back with what it saved.
    if (m_initialiseOnShow) {
        // Cleared here and set again by OnOk and OnCancel, so the starting values are taken once
        // per session. Taking them on every show would make an interrupted session's edits the new
        // point of return.
        m_initialiseOnShow = false;
        SetWindowContentHeight(ContentHeight);
        GetContentWidget()->setFixedHeight(ContentHeight);
        setFixedHeight(sizeHint().height());
        SetTitle(tr("Nudge Options"));
        SetTitleIcon(QStringLiteral("nudge_options"));
        // The point of return for Cancel. If the total is 0.3 here and is then edited to 0.5,
        // Cancel sets it back to 0.3.
        m_savedNudgeStep = float(NudgeStep());
        m_savedTotalNudge = TotalNudge();
        m_nudgeStepChanged = false;
        m_totalNudgeChanged = false;
    }
    Refresh();
    TTaskWindow::showEvent(event);
}

// The edits are already in effect, so nothing is stored here. The next show only has to take new
// starting values.
void TNudgeOptions::OnOk()
{
    m_initialiseOnShow = true;
    TTaskWindow::OnOk();
}

void TNudgeOptions::OnCancel()
{
    // Only values changed in this session are put back, so an untouched one is not written over.
    if (m_nudgeStepChanged)
        StoreNudgeStep(double(m_savedNudgeStep));
    if (m_totalNudgeChanged && GuidelineControllerPtr)
        GuidelineControllerPtr->SetNudgeOffset(m_savedTotalNudge);
    m_initialiseOnShow = true;
    TTaskWindow::OnCancel();
}

void TNudgeOptions::OnNudgeLeft()
{
    // A missing controller counts as a refused nudge and leads to the message screen.
    Nudged(GuidelineControllerPtr && GuidelineControllerPtr->NudgeLeft());
}

void TNudgeOptions::OnNudgeRight()
{
    Nudged(GuidelineControllerPtr && GuidelineControllerPtr->NudgeRight());
}

// Common end of both buttons. An accepted nudge marks the total as changed, so that Cancel
// restores it, and updates the rows. A refused one leaves the flag and rows alone and shows the
// message screen if it exists.
void TNudgeOptions::Nudged(bool accepted)
{
    if (accepted) {
        m_totalNudgeChanged = true;
        Refresh();
    } else if (TWindow *message = TScreenNavigator::GetScreen(PatternFailedScreen)) {
        message->ShowWindow(false);
    }
}

void TNudgeOptions::OnNewNudgeOffset()
{
    // Marks the step for Cancel; the new value is in the configuration before Refresh reads it
    // back.
    m_nudgeStepChanged = true;
    StoreNudgeStep(m_nudgeOffsetWidget->GetNumericalValue());
    Refresh();
}

void TNudgeOptions::OnNewTotalNudge()
{
    // The typed number replaces the whole offset, unlike the buttons, which move the line from
    // where it is.
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->SetNudgeOffset(float(m_totalNudgeWidget->GetNumericalValue()));
    m_totalNudgeChanged = true;
    Refresh();
}
