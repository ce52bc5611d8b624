/*
 * Edits the simulated ECU's on/off switch and its four simulated values on a property page.
 * Showing the page builds the rows once, loads the members from the console parameters and
 * withdraws the engage permission until the page is hidden. The members stand between the rows and
 * the parameters: a finished edit changes a member and refreshes the rows, and closing the window
 * writes the members back. RefreshProperties also decides whether the value rows are visible, so
 * it has to follow a change of the switch.
 */
#include "TECUSimulationSettings.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TFeatureManager.h"
#include "TGuidanceInfoProxy.h"
#include "TSystemSettingsProxy.h"

#include <cmath>

namespace {

constexpr int SimulationParam = 6581;
// The fan values go to both parameters of each pair; the first is read back.
constexpr int SimulatedFanSpeedParam = 12068;
constexpr int SecondFanSpeedParam = 12069;
constexpr int FanPressureParam = 12070;
constexpr int SecondFanPressureParam = 12071;
// The pump speed is a pair like the fan values: read from the first, written to both, so
// that what the page stores is what it shows the next time.
constexpr int SimulatedPumpSpeedParam = 12076;
constexpr int SecondPumpSpeedParam = 12077;
constexpr int BlockedHeadSensorParam = 12092;

constexpr EUnitsType FanPressure = EUnitsType(82);

} // namespace

TECUSimulationSettings::TECUSimulationSettings(QWidget *parent)
    : TInlineEdit(parent, true)
{
}

// The rows have to exist before RestoreSettings, which ends in RefreshProperties and writes into
// them. The parameters are read again at each showing, so an edit that was not stored is dropped.
void TECUSimulationSettings::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    if (!m_rowsBuilt) {
        m_rowsBuilt = true;
        setProperties();
    }
    RestoreSettings();
    TGuidanceInfoProxy().SetEngageAllowed(false);
    setWindowTitle(tr("ECU Simulation Setup") + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement());
    TInlineEdit::showEvent(event);
}

void TECUSimulationSettings::hideEvent(QHideEvent *event)
{
    // Gives back the permission that showEvent withdrew.
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

void TECUSimulationSettings::setProperties()
{
    GPSSetupRows::MakeChoice(m_rows[SimulationRow], tr("ECU Simulation"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("ECUSimulationDisabled"), QStringLiteral("ECUSimulationEnabled")});
    // The labels are only marked for translation here and go through tr() in the loop. Each entry
    // names its own row, so the table does not depend on the order of ERow.
    const struct
    {
        ERow row;
        const char *label;
        double maximum;
        double step;
        EUnitsType units;
        const char *key;
    } numbers[] = {
        {FanSpeedRow, QT_TR_NOOP("Fan Speed"), 5000, 10, RotationalSpeed, "FanSpeed"},
        {FanPressureRow, QT_TR_NOOP("Fan Pressure"), 500, 10, FanPressure, "FanPressure"},
        {PumpSpeedRow, QT_TR_NOOP("Pump Speed"), 5000, 10, RotationalSpeed, "pumpSpeed"},
        {BlockedHeadSensorRow, QT_TR_NOOP("Active Blocked Head Sensor"), 160, 1, EUnitsType(0),
         "BlockedHeadSensorActive"},
    };
    for (const auto &number : numbers) {
        TEditProperty &row = m_rows[std::size_t(number.row)];
        // Sensor numbers start at 1, while the speeds and the pressure may go down to 0.
        GPSSetupRows::MakeNumber(row, tr(number.label), number.row == BlockedHeadSensorRow ? 1 : 0, number.maximum,
                                 QLatin1String(number.key));
        row.Step = number.step;
        row.UnitsType = number.units;
    }
    for (TEditProperty &row : m_rows) {
        row.UnitText.clear();
        GPSSetupRows::Guard(row);
    }
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TECUSimulationSettings::RefreshProperties()
{
    GPSSetupRows::SetValue(m_rows[SimulationRow], m_simulationEnabled ? 1 : 0);
    TFeatureManager *features = ConsoleFeatures();
    // Without a feature manager the controller counts as not being the partner, so the switch and
    // the implement type alone decide.
    const bool simulated = m_simulationEnabled && IsSeeder() && !(features && features->IsPartnerController());
    // Must keep the order of the rows from FanSpeedRow on, because the loop indexes by distance:
    // PumpSpeedRow is 3 and FanSpeedRow is 1, so the pump speed is values[2].
    const float values[] = {m_fanSpeed, m_fanPressure, m_pumpSpeed, m_blockedHeadSensor};
    for (int row = FanSpeedRow; row <= BlockedHeadSensorRow; ++row) {
        m_rows[std::size_t(row)].Shown = simulated;
        if (simulated)
            GPSSetupRows::SetValue(m_rows[std::size_t(row)], double(values[row - FanSpeedRow]));
    }
    TInlineEdit::RefreshProperties();
}

double TECUSimulationSettings::OnFinishedEditing()
{
    // Taken before the base method finishes the edit, so the switch does not rely on the edited
    // row still being known afterwards. With no edit running, -1 matches no case and the members
    // keep their values.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    switch (row) {
    case SimulationRow:
        m_simulationEnabled = value != 0.0;
        break;
    case FanSpeedRow:
        m_fanSpeed = float(value);
        break;
    case FanPressureRow:
        m_fanPressure = float(value);
        break;
    case PumpSpeedRow:
        m_pumpSpeed = float(value);
        break;
    case BlockedHeadSensorRow:
        // A sensor number is whole: 12.7 is kept as 12.
        m_blockedHeadSensor = std::trunc(float(value));
        break;
    default:
        break;
    }
    // Turning the switch shows or hides the value rows at once.
    RefreshProperties();
    return 0.0;
}

void TECUSimulationSettings::RestoreSettings()
{
    m_simulationEnabled = ConsoleParam(SimulationParam).toBool();
    m_fanSpeed = ConsoleParam(SimulatedFanSpeedParam).toFloat();
    m_fanPressure = ConsoleParam(FanPressureParam).toFloat();
    m_pumpSpeed = ConsoleParam(SimulatedPumpSpeedParam).toFloat();
    // A stored 4 is shown as sensor 5, and StoreSettings takes the 1 off again.
    m_blockedHeadSensor = float(ConsoleParam(BlockedHeadSensorParam).toInt() + 1);
    RefreshProperties();
}

// Only a seeder with the simulation on has simulated values; otherwise the last ones
// stay for the next time the simulation is switched on.
void TECUSimulationSettings::StoreSettings()
{
    GPSSetupRows::SetParam(SimulationParam, m_simulationEnabled);
    if (!m_simulationEnabled || !IsSeeder())
        return;
    // Both parameters of a pair get the same value: a fan speed of 3000 goes to 12068 and to
    // 12069.
    GPSSetupRows::SetParam(SimulatedFanSpeedParam, double(m_fanSpeed));
    GPSSetupRows::SetParam(FanPressureParam, double(m_fanPressure));
    GPSSetupRows::SetParam(SecondFanSpeedParam, double(m_fanSpeed));
    GPSSetupRows::SetParam(SecondFanPressureParam, double(m_fanPressure));
    GPSSetupRows::SetParam(SimulatedPumpSpeedParam, double(m_pumpSpeed));
    GPSSetupRows::SetParam(SecondPumpSpeedParam, double(m_pumpSpeed));
    GPSSetupRows::SetParam(BlockedHeadSensorParam, double(m_blockedHeadSensor - 1.0f));
}

bool TECUSimulationSettings::SafeToCloseWindow()
{
    if (!validate())
        return false;
    // Written before the base class is asked, so the values are stored whatever it answers.
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}
