#include "TECUSimulationSettings.h"

#include "GPSSetupRows.h"
#include "TFeatureManager.h"
#include "TGuidanceInfoProxy.h"
#include "TSystemSettingsProxy.h"

#include <cmath>

using namespace GPSSetupRows;

namespace {

constexpr int SimulationParam = 6581;
constexpr int ImplementKindParam = 6564;
constexpr int SeederKind = 4;
// The fan values go to both parameters of each pair; the first is read back.
constexpr int FanSpeedParam = 12068;
constexpr int SecondFanSpeedParam = 12069;
constexpr int FanPressureParam = 12070;
constexpr int SecondFanPressureParam = 12071;
// The pump speed is a pair like the fan values: read from the first, written to both, so
// that what the page stores is what it shows the next time.
constexpr int PumpSpeedParam = 12076;
constexpr int SecondPumpSpeedParam = 12077;
constexpr int BlockedHeadSensorParam = 12092;

constexpr EUnitsType RotationalSpeed = EUnitsType(137);
constexpr EUnitsType FanPressure = EUnitsType(82);

bool IsSeeder()
{
    return Param(ImplementKindParam).toInt() == SeederKind;
}

} // namespace

TECUSimulationSettings::TECUSimulationSettings(QWidget *parent)
    : TInlineEdit(parent, true)
{
}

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
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

void TECUSimulationSettings::setProperties()
{
    MakeChoice(m_rows[SimulationRow], tr("ECU Simulation"), {tr("Disabled"), tr("Enabled")},
               {QStringLiteral("ECUSimulationDisabled"), QStringLiteral("ECUSimulationEnabled")});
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
        MakeNumber(row, tr(number.label), number.row == BlockedHeadSensorRow ? 1 : 0, number.maximum,
                   QLatin1String(number.key));
        row.Step = number.step;
        row.UnitsType = number.units;
    }
    for (TEditProperty &row : m_rows) {
        row.UnitText.clear();
        Guard(row);
    }
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TECUSimulationSettings::RefreshProperties()
{
    SetValue(m_rows[SimulationRow], m_simulationEnabled ? 1 : 0);
    TFeatureManager *features = Features();
    const bool simulated = m_simulationEnabled && IsSeeder() && !(features && features->IsPartnerController());
    const float values[] = {m_fanSpeed, m_fanPressure, m_pumpSpeed, m_blockedHeadSensor};
    for (int row = FanSpeedRow; row <= BlockedHeadSensorRow; ++row) {
        m_rows[std::size_t(row)].Shown = simulated;
        if (simulated)
            SetValue(m_rows[std::size_t(row)], double(values[row - FanSpeedRow]));
    }
    TInlineEdit::RefreshProperties();
}

double TECUSimulationSettings::OnFinishedEditing()
{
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
        m_blockedHeadSensor = std::trunc(float(value));
        break;
    default:
        break;
    }
    RefreshProperties();
    return 0.0;
}

void TECUSimulationSettings::RestoreSettings()
{
    m_simulationEnabled = Param(SimulationParam).toBool();
    m_fanSpeed = Param(FanSpeedParam).toFloat();
    m_fanPressure = Param(FanPressureParam).toFloat();
    m_pumpSpeed = Param(PumpSpeedParam).toFloat();
    m_blockedHeadSensor = float(Param(BlockedHeadSensorParam).toInt() + 1);
    RefreshProperties();
}

// Only a seeder with the simulation on has simulated values; otherwise the last ones
// stay for the next time the simulation is switched on.
void TECUSimulationSettings::StoreSettings()
{
    SetParam(SimulationParam, m_simulationEnabled);
    if (!m_simulationEnabled || !IsSeeder())
        return;
    SetParam(FanSpeedParam, double(m_fanSpeed));
    SetParam(FanPressureParam, double(m_fanPressure));
    SetParam(SecondFanSpeedParam, double(m_fanSpeed));
    SetParam(SecondFanPressureParam, double(m_fanPressure));
    SetParam(PumpSpeedParam, double(m_pumpSpeed));
    SetParam(SecondPumpSpeedParam, double(m_pumpSpeed));
    SetParam(BlockedHeadSensorParam, double(m_blockedHeadSensor - 1.0f));
}

bool TECUSimulationSettings::SafeToCloseWindow()
{
    if (!validate())
        return false;
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}
