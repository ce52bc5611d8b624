/*
 * Edits the speed sensing of the seeder's pumps, one tab for each pump, with the active property
 * page as the pump's index. RestoreSettings loads that pump's two parameters into members, edits
 * change only the members, and StoreSettings writes them back to the page that is active at that
 * moment. The members serve all the tabs in turn, so they must be stored before the active page
 * changes.
 */
#include "TSeederSettingsPump.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TSetupManager.h"

#include <algorithm>

namespace {

// The pump's index is added to both numbers: the second pump uses 9477 and 9501.
constexpr int SeederPumpSpeedParam = 9476;
constexpr int SeederPumpPulsesParam = 9500;

} // namespace

TSeederSettingsPump::TSeederSettingsPump(QWidget *parent)
    : TImplementInlineEdit(parent, 0)
{
}

int TSeederSettingsPump::PumpCount()
{
    // A negative count becomes 0 and a larger one stops at MaxPumps, which also bounds the offsets
    // added to the parameter numbers.
    return std::clamp(SeederChannelRows::IntParam(PumpCountParam), 0, MaxPumps);
}

void TSeederSettingsPump::showEvent(QShowEvent *event)
{
    // A page kept from an earlier showing may lie beyond a count that has since been lowered, as
    // page 1 does when one pump is left.
    const int page = GetActivePropertyPage();
    if (page < 0 || page >= PumpCount())
        ResetToFirstTab();
    TImplementInlineEdit::showEvent(event);
}

void TSeederSettingsPump::setProperties()
{
    GPSSetupRows::MakeChoice(m_rows[PumpSpeedRow], tr("Pump Speed"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("pumpSpeed_disabled"), QStringLiteral("pumpSpeed_enabled")});
    GPSSetupRows::MakeNumber(m_rows[PulsesRow], tr("Pulses/Revolution"), 1, 100, QStringLiteral("PulsesPerRev"));
    m_rows[PulsesRow].NumericEntry = true;
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TSeederSettingsPump::RestoreSettings()
{
    const int pump = GetActivePropertyPage();
    m_PumpSpeedEnabled = SeederChannelRows::BoolParam(SeederPumpSpeedParam + pump);
    m_PulsesPerRev = SeederChannelRows::IntParam(SeederPumpPulsesParam + pump);
    RefreshProperties();
}

void TSeederSettingsPump::RefreshProperties()
{
    GPSSetupRows::SetValue(m_rows[PumpSpeedRow], m_PumpSpeedEnabled ? 1 : 0);
    // Follows the member and not the stored parameter, so the pulses row appears as soon as
    // sensing is enabled, before anything is stored.
    m_rows[PulsesRow].Shown = m_PumpSpeedEnabled;
    if (m_PumpSpeedEnabled)
        GPSSetupRows::SetValue(m_rows[PulsesRow], m_PulsesPerRev);
    TImplementInlineEdit::RefreshProperties();
}

double TSeederSettingsPump::OnFinishedEditing()
{
    // Read before the base class finishes the edit; without an edit it is -1 and neither member
    // changes.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const float value = float(TImplementInlineEdit::OnFinishedEditing());
    if (row == PumpSpeedRow)
        m_PumpSpeedEnabled = value != 0;
    else if (row == PulsesRow)
        m_PulsesPerRev = SeederChannelRows::Whole(value);
    RefreshProperties();
    return 0;
}

void TSeederSettingsPump::StoreSettings()
{
    const int pump = GetActivePropertyPage();
    GPSSetupRows::SetParam(SeederPumpSpeedParam + pump, m_PumpSpeedEnabled);
    // A disabled pump keeps its stored pulse count, which is there again when sensing is switched
    // back on.
    if (m_PumpSpeedEnabled)
        GPSSetupRows::SetParam(SeederPumpPulsesParam + pump, m_PulsesPerRev);
}

void TSeederSettingsPump::UpdateTabBar()
{
    const int pumps = PumpCount();
    // One pump or none needs no tabs, so the bar is hidden and the button count is left as it was.
    if (pumps >= 2) {
        SetNumberOfTabBarButtons(pumps);
        SetTabBarVisibility(true);
    } else {
        SetTabBarVisibility(false);
    }
    UpdateTabBarTooltips();
    TInlineEdit::UpdateTabBar();
}

QString TSeederSettingsPump::GetScreenTitle(const QString &text)
{
    // Pages count from 0 and titles from 1, so the first pump passes 1.
    return TSetupManager::GetScreenTitle(tr("Pump Setup"), GetActivePropertyPage() + 1, 1, false,
                                         text.isEmpty() ? tr("Pump") : text);
}

QString TSeederSettingsPump::GetIndexedButtonTooltip(int index, const QString &text)
{
    return TSetupManager::GetScreenTitle(tr("Pump Setup"), index + 1, 0, false, text.isEmpty() ? tr("Pump") : text);
}
