/*
 * Edits the section-control parameters through member copies: showing the page loads them from the
 * configuration, finishing an edit changes only the member, and closing the page stores them all.
 * After each load or edit, RefreshProperties works out again which rows are visible and what they
 * show. Engaging is disallowed while the page is shown and allowed again when it is hidden. The
 * ECU's copy of the boom configuration is separate: it is written only when the operator confirms
 * the dialog opened from the update row.
 */
#include "TASCSettingsLocation.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "ScreenGlobals.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TECUSetupShared.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSystemSettingsProxy.h"

#include <QPixmap>

#include <algorithm>

namespace {

constexpr int LocationParam = 12124;
constexpr int MonitoringParam = 12125;
constexpr int PulsesPerRevolutionParam = 12128;
constexpr int MaxTankInputSensorsParam = 12129;

constexpr int ZephonSystemParam = 6568;
constexpr int VX3Family = 3;
constexpr int VezirorevSeeder = 1;
constexpr int MorrisSeeder = 2;
constexpr int PulsedStyle = 1;
// The user level control that opens the tank input sensors of a Zephon system.
constexpr int TankInputSensorsControl = 109;

// The ECU's copy: the tank count, the boom of each tank, the sections of each boom.
constexpr int ECUTankCountParam = 12130;
// First id of a run: the tank with index n is stored at 12131 + n, so index 2 goes to 12133.
constexpr int ECUTankBoomParam = 12131;
constexpr int ECUSectionCountParam = 12140;

void WriteInt(int id, int value)
{
    ConfigManager->SetParam(EParamID(id), value, true);
}

// The family number alone is not enough: type 3 with parameter 6568 at 1 is not taken for a VX-3,
// only type 3 with 6568 at 0.
bool IsVX3()
{
    return ConsoleParam(ControllerTypeParam).toInt() == VX3Family && ConsoleParam(ZephonSystemParam).toInt() == 0;
}

} // namespace

TASCSettingsLocation::TASCSettingsLocation(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, true)
    , m_updateECUDialog(new TMessageDialog(MainScreen ? static_cast<QWidget *>(MainScreen) : this,
                                           tr("Update ECU Settings"),
                                           tr("Press OK to set the VX-3 to use the current boom configuration for "
                                              "section monitoring. "),
                                           TMessageDialog::OkCancelDialog, false, QPixmap()))
    , m_userLevels(userLevels)
{
}

TASCSettingsLocation::~TASCSettingsLocation()
{
    // The dialog is a child of the main screen when there is one. If that parent has already
    // destroyed it, the QPointer is null and the delete does nothing.
    delete m_updateECUDialog.data();
}

void TASCSettingsLocation::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    // The rows are built once, on the first showing, and before RestoreSettings, which ends by
    // putting the loaded values into them.
    if (!m_rowsBuilt) {
        m_rowsBuilt = true;
        setProperties();
    }
    RestoreSettings();
    // Paired with hideEvent, which allows engaging again; a new way of leaving the page must keep
    // that pairing.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    setWindowTitle(tr("General Section Control Setup") + QStringLiteral(" - ")
                   + TSystemSettingsProxy().GetActiveImplement());
    TInlineEdit::showEvent(event);
}

void TASCSettingsLocation::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

void TASCSettingsLocation::setProperties()
{
    using namespace GPSSetupRows;
    MakeChoice(m_rows[LocationRow], tr("Granular Section Control Location"),
               {tr("Metering Roller"), tr("Distribution Head")}, {QStringLiteral("SectionControlLocation")});
    m_rows[LocationRow].Shown = ConsoleParam(SeederMakerParam).toInt() != VezirorevSeeder;
    MakeChoice(m_rows[MonitoringRow], tr("Granular Section Monitoring"), {tr("Disabled"), tr("Enabled")},
               {QStringLiteral("GranularSectionMonitoringDisabled"), QStringLiteral("GranularSectionMonitoringEnabled")});
    MakeChoice(m_rows[MonitoringStyleRow], tr("Granular Section Monitoring Style"), {tr("Switched"), tr("Pulsed")},
               {QStringLiteral("REQ_ICON")});
    MakeNumber(m_rows[PulsesPerRevolutionRow], tr("Section Shaft Pulses/Revolution"), 0, 1000,
               QStringLiteral("PulsesPerRev"));
    MakeNumber(m_rows[MaxTankInputSensorsRow], tr("Max Tank Input Sensors"), 7, 10, QStringLiteral("REQ_ICON"));
    MakeChoice(m_rows[UpdateECURow], tr("Update ECU"), {tr("Click to Update VX-3 Section Monitoring Settings")},
               {QStringLiteral("RefreshECU2")});
    m_rows[UpdateECURow].CustomAction = true;
    for (int row : {LocationRow, MonitoringRow, MonitoringStyleRow, UpdateECURow})
        Guard(m_rows[std::size_t(row)]);
    for (TEditProperty &row : m_rows)
        row.UnitText.clear();
    TInlineEdit::setProperties(m_rows.data(), RowCount);
    m_updateECUDialog->SetupIfRequired();
    // setProperties is public and may run again; the unique connection keeps one confirmation from
    // refreshing the ECU copy twice.
    connect(m_updateECUDialog, &TWindow::Ok, this, &TASCSettingsLocation::OnRefreshECUMessageOK,
            Qt::UniqueConnection);
}

// Visibility follows the edited members, not the stored parameters, so rows appear and vanish
// before anything is saved. Example: with IsVX3 true, IsZephon false, monitoring enabled, style 1
// and maker 2, all rows are shown except the tank input sensors. Switching monitoring off then
// leaves just the location and monitoring rows.
void TASCSettingsLocation::RefreshProperties()
{
    using GPSSetupRows::SetValue;
    const bool vx3 = IsVX3();
    const bool zephon = ECUSetupParams::IsZephon();
    const int maker = ConsoleParam(SeederMakerParam).toInt();
    const bool pulsed = m_monitoringStyle == PulsedStyle;
    const bool monitored = (vx3 || zephon) && m_monitoringEnabled;
    m_rows[LocationRow].Shown = maker != VezirorevSeeder;
    m_rows[MonitoringRow].Shown = vx3 || zephon;
    m_rows[MonitoringStyleRow].Shown = monitored && maker == MorrisSeeder;
    m_rows[PulsesPerRevolutionRow].Shown = monitored && pulsed;
    // A missing user level object hides the row, just as a level without access does.
    m_rows[MaxTankInputSensorsRow].Shown = zephon && m_monitoringEnabled && pulsed && m_userLevels
        && m_userLevels->IsControlAccessible(EControl(TankInputSensorsControl));
    m_rows[UpdateECURow].Shown = vx3 && m_monitoringEnabled && pulsed;
    SetValue(m_rows[LocationRow], m_location);
    SetValue(m_rows[MonitoringRow], m_monitoringEnabled ? 1 : 0);
    SetValue(m_rows[MonitoringStyleRow], m_monitoringStyle);
    SetValue(m_rows[PulsesPerRevolutionRow], m_pulsesPerRevolution);
    SetValue(m_rows[MaxTankInputSensorsRow], m_maxTankInputSensors);
    TInlineEdit::RefreshProperties();
}

// Moves the finished value into the member of the edited row; nothing is stored yet. On a Zephon
// system a new location also sets the style: location 0 gives style 1, location 1 gives style 0.
double TASCSettingsLocation::OnFinishedEditing()
{
    // The row is read before the base call because that call ends the edit. With no edit under way
    // it is -1, which matches no case, so the members stay unchanged.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const int value = int(TInlineEdit::OnFinishedEditing());
    switch (row) {
    case LocationRow:
        m_location = value;
        // On a Zephon system the roller is counted by its shaft, the head by its switch.
        if (ECUSetupParams::IsZephon())
            m_monitoringStyle = value == 0 ? PulsedStyle : 0;
        break;
    case MonitoringRow:
        m_monitoringEnabled = value != 0;
        break;
    case MonitoringStyleRow:
        m_monitoringStyle = value;
        break;
    case PulsesPerRevolutionRow:
        m_pulsesPerRevolution = value;
        break;
    case MaxTankInputSensorsRow:
        m_maxTankInputSensors = value;
        break;
    default:
        break;
    }
    RefreshProperties();
    return 0.0;
}

void TASCSettingsLocation::OnEditOptionCustom(int row)
{
    if (row == UpdateECURow && m_updateECUDialog)
        m_updateECUDialog->ShowWindow(true);
}

// Replaces unsaved edits with the stored values. Without a configuration manager, monitoring
// counts as disabled.
void TASCSettingsLocation::RestoreSettings()
{
    m_location = ConsoleParam(LocationParam).toInt();
    m_monitoringEnabled = ConfigManager && ConfigManager->GetParam(EParamID(MonitoringParam)).toBool();
    m_monitoringStyle = ConsoleParam(MonitoringStyleParam).toInt();
    m_pulsesPerRevolution = ConsoleParam(PulsesPerRevolutionParam).toInt();
    m_maxTankInputSensors = ConsoleParam(MaxTankInputSensorsParam).toInt();
    RefreshProperties();
}

// Hidden rows are stored too: they keep their values for when they apply again.
void TASCSettingsLocation::StoreSettings()
{
    using GPSSetupRows::SetParam;
    SetParam(LocationParam, m_location);
    SetParam(MonitoringParam, m_monitoringEnabled);
    SetParam(MonitoringStyleParam, m_monitoringStyle);
    SetParam(PulsesPerRevolutionParam, m_pulsesPerRevolution);
    SetParam(MaxTankInputSensorsParam, m_maxTankInputSensors);
}

bool TASCSettingsLocation::SafeToCloseWindow()
{
    if (!validate())
        return false;
    // Closing is what saves the page, so the store comes before the base class decides whether the
    // window may close.
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}

// Copies the stored configuration, not the members edited on this page. With 2 tanks it writes 2
// to 12130 and the tanks' booms to 12131 and 12132; with 3 booms the section counts go to 12140
// through 12142. Entries beyond the current counts are not touched.
void TASCSettingsLocation::OnRefreshECUMessageOK()
{
    if (!ConfigManager)
        return;
    const int tanks = ConsoleParam(SeederTankCountParam).toInt();
    // The tank count is written as configured; the limit of MaxTanks applies only to the loop over
    // the tanks.
    WriteInt(ECUTankCountParam, tanks);
    for (int tank = 0; tank < std::min(tanks, MaxTanks); ++tank)
        WriteInt(ECUTankBoomParam + tank, ConsoleParam(ChannelBoomParam + tank).toInt());
    // The boom count is read again at every step: a listener of the copy may change it.
    for (int boom = 0; boom < MaxBooms && boom < ConsoleParam(BoomCountParam).toInt(); ++boom)
        WriteInt(ECUSectionCountParam + boom, ConsoleParam(SectionCountParam + boom).toInt());
}
