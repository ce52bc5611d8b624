/*
 * Edits two console settings of one channel, a pump speed switch and a pulse count, as inline rows
 * on a tabbed page. RestoreSettings copies the active tab's parameters into the members,
 * RefreshProperties shows the members in the rows, OnFinishedEditing takes a finished edit back
 * into them, and StoreSettings writes them out. Each parameter number is a base plus the tab
 * index, so the members belong to the tab last restored.
 */
#include "TImplementSettingsPumpSpeed.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TSetupManager.h"

#include <cmath>

namespace {

constexpr int PumpSpeedParam = 7208;
constexpr int PumpPulsesParam = 7199;

} // namespace

TImplementSettingsPumpSpeed::TImplementSettingsPumpSpeed(QWidget *parent)
    : TImplementInlineEdit(parent, 0)
{
}

void TImplementSettingsPumpSpeed::setProperties()
{
    GPSSetupRows::MakeChoice(m_rows[PumpSpeedRow], tr("Pump Speed"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("pumpSpeed_disabled"), QStringLiteral("pumpSpeed_enabled")});
    GPSSetupRows::MakeNumber(m_rows[PulsesRow], tr("Pulses/Revolution"), 1, 100, QStringLiteral("PulsesPerRev"));
    m_rows[PulsesRow].NumericEntry = true;
    for (TEditProperty &row : m_rows) {
        row.UnitText = QString();
        GPSSetupRows::SetValue(row, 0);
    }
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TImplementSettingsPumpSpeed::RestoreSettings()
{
    const int k = GetActivePropertyPage();
    m_pumpSpeedEnabled = ConsoleParam(PumpSpeedParam + k).toBool();
    m_pulsesPerRevolution = ConsoleParam(PumpPulsesParam + k).toInt();
    RefreshProperties();
}

void TImplementSettingsPumpSpeed::RefreshProperties()
{
    const int k = GetActivePropertyPage();
    GPSSetupRows::SetValue(m_rows[PumpSpeedRow], m_pumpSpeedEnabled ? 1 : 0);
    m_rows[PumpSpeedRow].Enabled = ConsoleParam(ChannelTypeParam + k).toInt() != InjectionChannel;
    GPSSetupRows::SetValue(m_rows[PulsesRow], m_pulsesPerRevolution);
    // Hiding the row does not clear the count: the member keeps its value and StoreSettings still
    // writes it while the pump speed is disabled.
    m_rows[PulsesRow].Shown = m_pumpSpeedEnabled;
    TImplementInlineEdit::RefreshProperties();
}

double TImplementSettingsPumpSpeed::OnFinishedEditing()
{
    // The row is noted before the base finishes the edit. Without an open editor it is -1, which
    // matches neither row, so both members stay as they are.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TImplementInlineEdit::OnFinishedEditing();
    if (row == PumpSpeedRow)
        m_pumpSpeedEnabled = value != 0.0;
    else if (row == PulsesRow)
        m_pulsesPerRevolution = int(std::trunc(value));
    RefreshProperties();
    return value;
}

void TImplementSettingsPumpSpeed::StoreSettings()
{
    const int k = GetActivePropertyPage();
    GPSSetupRows::SetParam(PumpSpeedParam + k, m_pumpSpeedEnabled);
    GPSSetupRows::SetParam(PumpPulsesParam + k, m_pulsesPerRevolution);
    NotifyChannelLogic();
}

QString TImplementSettingsPumpSpeed::GetScreenTitle(const QString &text)
{
    return TSetupManager::GetScreenTitle(tr("Pump Speed Setup"), GetActivePropertyPage() + 1, 1, false,
                                         text.isEmpty() ? tr("Pump") : text);
}

QString TImplementSettingsPumpSpeed::GetIndexedButtonTooltip(int index, const QString &text)
{
    return TSetupManager::GetScreenTitle(tr("Pump Speed Setup"), index + 1, 0, false,
                                         text.isEmpty() ? tr("Pump") : text);
}
