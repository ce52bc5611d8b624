#include "TRemoteViewECUSetup.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "TRemoteViewECUManager.h"
#include "TTableWidget.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

namespace {

constexpr int FirstTriggerParam = TRemoteViewECUManager::FirstTriggerEnabledParam;
constexpr int AllTriggersRow = 0;

TRemoteViewECUManager *Manager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_remoteViewECUManager : nullptr;
}

int TriggerCount()
{
    const TRemoteViewECUManager *manager = Manager();
    return manager ? manager->GetTriggers().size() : 0;
}

bool TriggerEnabled(int index)
{
    return ConsoleParam(FirstTriggerParam + index).toBool();
}

const QStringList StateKeys = {QStringLiteral("ActivationTriggerDisabled"), QStringLiteral("ActivationTriggerEnabled")};

} // namespace

TRemoteViewECUSetup::TRemoteViewECUSetup(QWidget *parent)
    : TInlineTableEdit(parent, false, true, 27)
{
    SetHalfWidthTable(true);
}

void TRemoteViewECUSetup::Setup()
{
    if (m_setupDone)
        return;
    m_setupDone = true;
    TInlineEdit::Setup();
    SetUseEditWidget(0, false);
    SetShowVerticalHeaderItem(false);
    SetHighlightProperties(true, 0);
    SetShowIconForItem(true);
    SetTableSize(0, 1);
    if (TRemoteViewECUManager *manager = Manager())
        connect(manager, &TRemoteViewECUManager::TriggerAdded, this, &TRemoteViewECUSetup::OnTriggerAdded,
                Qt::UniqueConnection);
    setProperties();
}

void TRemoteViewECUSetup::setProperties()
{
    GPSSetupRows::MakeChoice(m_column, tr("Activation Trigger"), {tr("Disabled"), tr("Enabled")});
    m_column.Value = m_allTriggersState;
    SetTableColumns(&m_column, 1);
    if (m_stateRow.Label.isEmpty()) {
        GPSSetupRows::MakeChoice(m_stateRow, tr("Activation Trigger State"), {tr("Disabled"), tr("Enabled")}, StateKeys);
        m_stateRow.UnitText.clear();
        GPSSetupRows::SetValue(m_stateRow, 0);
        // Until a row of the table is clicked there is nothing to edit.
        m_stateRow.Shown = false;
    }
    TInlineEdit::setProperties(&m_stateRow, 1);
}

void TRemoteViewECUSetup::showEvent(QShowEvent *event)
{
    setWindowTitle(tr("Map Coverage Triggers") + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement());
    SetupIfRequired();
    RebuildTriggerTable();
    TInlineTableEdit::showEvent(event);
    int row = -1;
    int column = -1;
    GetSelectedRowColumn(row, column);
    if (row < 0) {
        row = TriggerCount() > 0 ? 1 : AllTriggersRow;
        column = 0;
        SetSelectedRowColumn(row, column);
    }
    OnItemClicked(row, column);
}

void TRemoteViewECUSetup::OnTriggerAdded()
{
    RebuildTriggerTable();
}

void TRemoteViewECUSetup::RebuildTriggerTable()
{
    if (!Manager())
        return;
    SetTableSize(TriggerCount() + 1, 1);
    FillTriggerTable();
}

void TRemoteViewECUSetup::FillTriggerTable()
{
    const TRemoteViewECUManager *manager = Manager();
    if (!manager)
        return;
    SetTableStringValue(AllTriggersRow, 0, tr("All Activation Triggers"));
    const QVector<RemoteViewECUTrigger> &triggers = manager->GetTriggers();
    for (int index = 0; index < triggers.size(); ++index) {
        SetTableStringValue(index + 1, 0, triggers.at(index).name);
        SetIconForItem(index + 1, 0, TriggerEnabled(index));
    }
}

void TRemoteViewECUSetup::UpdateAllTriggersState()
{
    m_allTriggersState = TriggerEnabled(0) ? AllEnabled : AllDisabled;
    const int count = TriggerCount();
    for (int index = 0; index < count; ++index) {
        if (TriggerEnabled(index) != (m_allTriggersState == AllEnabled)) {
            m_allTriggersState = Mixed;
            break;
        }
    }
}

void TRemoteViewECUSetup::ShowStateOf(double value)
{
    m_stateRow.Undetermined = false;
    GPSSetupRows::SetValue(m_stateRow, value);
    GPSSetupRows::SetIcons(m_stateRow, StateKeys);
}

void TRemoteViewECUSetup::OnItemClicked(int row, int column)
{
    if (column != 0)
        return;
    m_stateRow.Shown = true;
    if (row >= 1 && row <= TriggerCount()) {
        ShowStateOf(TriggerEnabled(row - 1) ? 1 : 0);
    } else {
        UpdateAllTriggersState();
        if (m_allTriggersState == Mixed) {
            m_stateRow.Undetermined = true;
            GPSSetupRows::SetIcons(m_stateRow, {QStringLiteral("ActivationTrigger")});
        } else {
            ShowStateOf(m_allTriggersState);
        }
    }
    TInlineEdit::setProperties(&m_stateRow, 1);
}

double TRemoteViewECUSetup::OnFinishedEditing()
{
    const double value = TInlineEdit::OnFinishedEditing();
    const QList<QTableWidgetItem *> selected = GetTable()->selectedItems();
    if (selected.size() != 1)
        return 0.0;
    const int row = selected.first()->row();
    if (row == AllTriggersRow) {
        ApplyToAllTriggers(value);
    } else if (row > 0 && selected.first()->column() == 0) {
        SetIconForItem(row, 0, value != 0.0);
        SetTriggerEnabled(row - 1, value != 0.0);
    }
    RefreshProperties();
    return value;
}

void TRemoteViewECUSetup::ApplyToAllTriggers(double value)
{
    const int count = TriggerCount();
    for (int index = 0; index < count; ++index) {
        SetTriggerEnabled(index, value != 0.0);
        SetIconForItem(index + 1, 0, value != 0.0);
    }
    ShowStateOf(value);
}

// Announced, so that the remote-view ECU manager follows at once.
void TRemoteViewECUSetup::SetTriggerEnabled(int index, bool enabled)
{
    GPSSetupRows::SetParam(FirstTriggerParam + index, enabled);
}
