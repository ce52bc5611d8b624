/*
 * Builds a window of two settings rows and moves values between them and ConfigManager. Setup
 * creates the rows, showEvent fills them from the stored parameters, and OnOk writes them back, so
 * OnCancel has nothing to undo. The window's shown and hidden signals also mark the start and end
 * of a guideline operation for the guideline controller.
 */
#include "TControlledTrafficConfig.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TGuidelineController.h"
#include "TPropertyWidget.h"

#include <QShowEvent>

namespace {

constexpr EParamID MasterLockParam = EParamID(12627);
constexpr EParamID ControlledTrafficConfigLookAheadParam = EParamID(12690);
constexpr EUnitsType ControlledTrafficConfigDistanceUnits = EUnitsType(5);

// The row comes back without a type or value range. The caller has to set the property type and
// then the properties before adding it to the layout.
TPropertyWidget *NewRow(QWidget *parent, const QString &caption, const QString &help)
{
    auto *row = new TPropertyWidget(parent, -1);
    row->SetPropertyName(caption);
    row->setToolTip(help);
    row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    return row;
}

} // namespace

TControlledTrafficConfig::TControlledTrafficConfig(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TControlledTrafficConfig::Setup()
{
    TTaskWindow::Setup();
    m_masterLock = NewRow(GetContentWidget(), tr("Use Master To Lock"),
                          tr("Enable this option to allow the master switch to be used to lock to the selected line."));
    TEditItem options;
    options.Kind = TEditItem::ChoiceKind;
    // The row's number is the index into Options, 0 for Disabled and 1 for Enabled. The same
    // number is read from and written to the stored parameter, so the order of the options must
    // not change.
    options.Minimum = 0;
    options.Maximum = 1;
    options.Options.append(tr("Disabled"));
    options.Options.append(tr("Enabled"));
    m_masterLock->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_masterLock->SetProperties(options);
    AddWidgetToLayout(m_masterLock);

    m_lookAhead = NewRow(GetContentWidget(), tr("Look ahead"), tr("Set look ahead distance for auto line selection"));
    TEditItem distance;
    distance.Kind = TEditItem::NumberKind;
    distance.Minimum = 0.0;
    distance.Maximum = 10.0;
    distance.Step = 0.1;
    distance.Precision = 1;
    distance.UnitsType = ControlledTrafficConfigDistanceUnits;
    m_lookAhead->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    m_lookAhead->SetProperties(distance);
    AddWidgetToLayout(m_lookAhead);

    SetButtonVisibility(GetCancelButton(), false);
}

void TControlledTrafficConfig::MakeSystemConnections()
{
    if (TGuidelineController *guidelines = GuidelineControllerPtr) {
        connect(this, &TWindow::WindowShown, guidelines, &TGuidelineController::OnGuidelineOperationStarted);
        connect(this, &TWindow::WindowHidden, guidelines, &TGuidelineController::OnGuidelineOperationFinished);
    }
}

void TControlledTrafficConfig::showEvent(QShowEvent *event)
{
    // The row pointers are null until Setup has run, so this has to come before any of the calls
    // on them below.
    SetupIfRequired();
    SetTitle(tr("Project Lines Configuration"));
    SetTitleIcon(QStringLiteral("ControlledTraffic-ProjectLinesConfig"));
    // Edits left without OK are dropped: every show reads the stored values.
    m_masterLock->SetNumericalValue(ConfigManager && ConfigManager->GetParam(MasterLockParam).toBool() ? 1 : 0);
    m_masterLock->setVisible(true);
    m_lookAhead->setVisible(true);
    m_lookAhead->SetNumericalValue(ConfigManager ? ConfigManager->GetParam(ControlledTrafficConfigLookAheadParam).toDouble() : 0.0);
    TTaskWindow::showEvent(event);
}

void TControlledTrafficConfig::OnOk()
{
    // Without a ConfigManager nothing is stored, but the window still closes through the base
    // class.
    if (ConfigManager) {
        ConfigManager->SetParam(ControlledTrafficConfigLookAheadParam, m_lookAhead->GetNumericalValue(), true);
        ConfigManager->SetParam(MasterLockParam, m_masterLock->GetNumericalValue(), true);
    }
    TTaskWindow::OnOk();
}

void TControlledTrafficConfig::OnCancel()
{
    TTaskWindow::OnCancel();
}
