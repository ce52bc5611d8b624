/*
 * Edits the flow settings of one channel through thirteen rows, with member variables as working
 * copies between the configuration and the screen. RestoreSettings loads the members for the
 * active channel and RefreshProperties copies them into the rows and decides which are visible. A
 * finished edit goes the other way, from the row to its member, followed by another refresh.
 * StoreSettings writes the members back under the active channel, so it has to run while that
 * channel is still the active page. Which rows appear depends first on the controller type and
 * then on whether the channel is an injection channel.
 */
#include "TImplementSettingsFlow.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <cmath>

namespace {

// Base number for channel 0; the channel index is added to it, so channel 2 keeps its valve count
// in 7352 + 2 = 7354.
constexpr int ValveCountParam = 7352;
// One base per calibration factor. They lie 9 apart, so a channel index of 9 would already land on
// the next factor's numbers.
constexpr int FactorParams[3] = {7136, 7145, 7154};
constexpr int MinimumFlowParam = 7172;
// Used without a channel offset, so the channels share one value.
constexpr int MinimumNozzleFlowParam = 6526;
constexpr int SensorParam = 7181;
constexpr int SwitchedOutputParam = 7190;
constexpr int ReverseDumpParam = 7316;
constexpr int FlowConfirmationParam = 9412;
constexpr int InjectionModeParam = 9421;
constexpr int AutoCloseParam = 9430;
constexpr int BalancedValvesParam = 7991;
constexpr int ProductNameParam = 7014;

// Index of "Switched" in the sensor row's choices; it must follow any change to their order.
constexpr int SwitchedSensor = 1;

// Option 0 is one valve, option 1 three.
constexpr int ValveCounts[2] = {1, 3};

// Gives the factor rows their common range and two decimals. Units are left to the caller, because
// the first factor row changes its unit with the channel while the other two keep theirs.
void MakeFactor(TEditProperty &row, const QString &label, double step)
{
    GPSSetupRows::MakeNumber(row, label, 0, 1000000, QStringLiteral("FlowFactor"));
    row.Step = step;
    row.Precision = 2;
}

} // namespace

// Product kind 0 keeps the tabs from being limited to one kind of product.
TImplementSettingsFlow::TImplementSettingsFlow(QWidget *parent)
    : TImplementInlineEdit(parent, 0)
{
}

// Reads the configuration on each call instead of keeping the answer, so the result follows the
// active tab without anything to invalidate.
bool TImplementSettingsFlow::IsInjectionChannel() const
{
    return ConsoleParam(ChannelTypeParam + GetActivePropertyPage()).toInt() == InjectionChannel;
}

// Builds the fixed part of the rows (labels, limits, choices, icons) and seeds them from the
// members. The members may still hold their defaults here, since the rows are built before the
// first read; RefreshProperties later replaces values, units, visibility and two of the labels.
void TImplementSettingsFlow::setProperties()
{
    m_isControllerType3 = ConsoleParam(ControllerTypeParam).toInt() == SeederECUController;
    const QStringList disabledEnabled = {tr("Disabled"), tr("Enabled")};
    const QString factor = tr("Calibration Factor");

    // The row's value is the option index, not the number of valves: option 1 reads "3". The
    // choices therefore have to stay in the order of ValveCounts.
    GPSSetupRows::MakeChoice(m_rows[ValvesRow], tr("Number of Valves"),
                             {QStringLiteral("%1").arg(ValveCounts[0]), QStringLiteral("%1").arg(ValveCounts[1])},
                             {QStringLiteral("REQ_ICON")});
    GPSSetupRows::SetValue(m_rows[ValvesRow], m_valveOption);

    MakeFactor(m_rows[FactorRow], factor, 1);
    // Increments are listed for several units because SetCalibrationFactorProperty picks the unit
    // per channel; an injection channel gets unit 89 and with it the 0.01 entry.
    m_rows[FactorRow].UnitIncrements = {TUnitIncrement(EUnitsType(89), 0.01), TUnitIncrement(EUnitsType(90), 0.01),
                                        TUnitIncrement(EUnitsType(87), 0.5), TUnitIncrement(EUnitsType(91), 10),
                                        TUnitIncrement(EUnitsType(93), 10)};
    SetCalibrationFactorProperty(m_calibrationFactor[0]);
    MakeFactor(m_rows[Factor2Row], factor + QLatin1Char(' ') + tr("(2 Valves On)"), 0.5);
    MakeFactor(m_rows[Factor3Row], factor + QLatin1Char(' ') + tr("(3 Valves On)"), 0.5);
    for (const int row : {Factor2Row, Factor3Row}) {
        m_rows[std::size_t(row)].UnitsType = EUnitsType(87);
        m_rows[std::size_t(row)].UnitIncrements = {TUnitIncrement(EUnitsType(88), 0.1)};
    }
    GPSSetupRows::SetValue(m_rows[Factor2Row], m_calibrationFactor[1]);
    GPSSetupRows::SetValue(m_rows[Factor3Row], m_calibrationFactor[2]);

    GPSSetupRows::MakeNumber(m_rows[MinimumFlowRow], tr("Minimum Flow"), 0, 1000, QStringLiteral("FlowMin"));
    SetMinimumFlowProperty(m_minimumFlow);
    GPSSetupRows::MakeNumber(m_rows[MinimumNozzleFlowRow], tr("Minimum Nozzle Flow"), 0, 100, QStringLiteral("FlowMinNozzle"));
    m_rows[MinimumNozzleFlowRow].Precision = 2;
    SetMinimumNozzleFlowProperty(m_minimumNozzleFlow);

    // The position in this list is what gets stored: 0 pulsed, 1 switched, 2 none.
    GPSSetupRows::MakeChoice(m_rows[SensorRow], tr("Flow Confirmation Sensor"), {tr("Pulsed"), tr("Switched"), tr("None")},
                             {QStringLiteral("REQ_ICON")});
    GPSSetupRows::SetValue(m_rows[SensorRow], m_flowConfirmationSensor);
    GPSSetupRows::MakeChoice(m_rows[SwitchedOutputRow], tr("Switched Sensor Output"), {tr("Low"), tr("High")},
                             {QStringLiteral("REQ_ICON")});
    GPSSetupRows::SetValue(m_rows[SwitchedOutputRow], m_switchedSensorOutput);
    GPSSetupRows::MakeChoice(m_rows[ReverseDumpRow], tr("Reverse Dump Valve"), disabledEnabled, {QStringLiteral("ReverseValve")});
    GPSSetupRows::SetValue(m_rows[ReverseDumpRow], m_reverseDumpValve);
    GPSSetupRows::MakeChoice(m_rows[FlowConfirmationRow], tr("Flow Confirmation Sensor"), disabledEnabled,
                             {QStringLiteral("FlowConfirmationSensorDisabled"), QStringLiteral("FlowConfirmationSensorEnabled")});
    GPSSetupRows::SetValue(m_rows[FlowConfirmationRow], m_flowConfirmationEnabled);
    m_rows[FlowConfirmationRow].Shown = m_isControllerType3;
    GPSSetupRows::MakeChoice(m_rows[InjectionModeRow], tr("Injection Mode Flow"), disabledEnabled,
                             {QStringLiteral("InjectionModeFlowDisabled"), QStringLiteral("InjectionModeFlowEnabled")});
    GPSSetupRows::SetValue(m_rows[InjectionModeRow], m_injectionModeFlow);

    // The setting is kept as an index into this list, not as seconds: index 3 means 1.0. Inserting
    // or reordering times would change the meaning of values already stored.
    QStringList closeTimes;
    for (const char *time : {"0.1", "0.2", "0.5", "1.0", "2.0", "4.0", "6.0", "8.0"})
        closeTimes << QLatin1String(time) + QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[SecondsUnits];
    GPSSetupRows::MakeChoice(m_rows[AutoCloseRow], tr("Auto Close Valve Time"), closeTimes, {QStringLiteral("max-time-on")});
    GPSSetupRows::SetValue(m_rows[AutoCloseRow], m_autoCloseValveTime);
    m_rows[AutoCloseRow].Shown = m_isControllerType3 && ConsoleParam(SeederModelParam).toInt() == ZephonModel;
    GPSSetupRows::MakeChoice(m_rows[BalancedValvesRow], tr("Balanced Valves"), disabledEnabled,
                             {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON_ENABLED")});
    GPSSetupRows::SetValue(m_rows[BalancedValvesRow], m_balancedValves);

    // The ERow values index m_rows, so RowCount has to match the enum: the last entry,
    // BalancedValvesRow, is 12 and the array holds 13.
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

// Sets the unit together with the value, because two tabs can differ in channel type and the same
// row serves both.
void TImplementSettingsFlow::SetCalibrationFactorProperty(float factor)
{
    TEditProperty &row = m_rows[FactorRow];
    GPSSetupRows::SetValue(row, factor);
    if (IsInjectionChannel()) {
        row.UnitsType = EUnitsType(89);
        row.UnitsContext = EUnitsContext(0);
    } else {
        row.UnitsType = TUnits::GetLiquidFlowCalFactorUnits();
        row.UnitsContext = EUnitsContext(12);
    }
}

// Sets range, unit and value together for the channel type. The maximum is assigned in both
// branches because the row is reused across tabs: a limit of 10 left from an injection channel
// would otherwise still apply on a channel that allows 1000.
void TImplementSettingsFlow::SetMinimumFlowProperty(float value)
{
    TEditProperty &row = m_rows[MinimumFlowRow];
    const bool metric = ConsoleParam(MetricParam).toBool();
    row.Minimum = 0;
    if (IsInjectionChannel()) {
        row.Maximum = 10;
        row.UnitsType = EUnitsType(64);
        row.UnitsContext = EUnitsContext(0);
    } else {
        row.Maximum = 1000;
        row.UnitsType = TUnits::GetLiquidVolumePerMinUnits();
        row.UnitsContext = EUnitsContext(9);
    }
    GPSSetupRows::SetValue(row, value);
    row.Step = 1;
    row.UnitIncrements = {TUnitIncrement(EUnitsType(64), 10),  TUnitIncrement(EUnitsType(65), 0.25),
                          TUnitIncrement(EUnitsType(63), 0.25), TUnitIncrement(EUnitsType(66), 0.01),
                          TUnitIncrement(EUnitsType(67), 0.25), TUnitIncrement(EUnitsType(68), 0.01)};
    // Two decimals are restored first so that an earlier single decimal does not stick. An
    // injection channel uses unit 64, so it shows one decimal under metric units and two
    // otherwise.
    row.Precision = 2;
    if (metric && (int(row.UnitsType) == 64 || int(row.UnitsType) == 62))
        row.Precision = 1;
}

// The step of 0.01 matches the two decimals that setProperties gives this row.
void TImplementSettingsFlow::SetMinimumNozzleFlowProperty(float value)
{
    TEditProperty &row = m_rows[MinimumNozzleFlowRow];
    GPSSetupRows::SetValue(row, value);
    row.UnitsType = TUnits::GetLiquidVolumePerMinUnits();
    row.UnitsContext = EUnitsContext(9);
    row.Step = 0.01;
}

// Brings the rows in line with the members and the active channel. The base refresh comes last,
// after values, units and visibility are settled.
void TImplementSettingsFlow::RefreshProperties()
{
    const int channel = GetActivePropertyPage();
    if (ConsoleParam(ControllerTypeParam).toInt() == SeederECUController) {
        // Hiding the rows first means that only those this controller offers need to be named
        // below; the valve, minimum flow and sensor rows stay hidden.
        for (TEditProperty &row : m_rows)
            row.Shown = false;
        m_rows[FactorRow].Shown = true;
        SetCalibrationFactorProperty(m_calibrationFactor[0]);
        // Without a controller or a feature manager the channel's ECU cannot be asked, and the
        // flow confirmation row stays hidden.
        TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
        GPSSetupRows::SetValue(m_rows[FlowConfirmationRow], m_flowConfirmationEnabled);
        m_rows[FlowConfirmationRow].Shown = features && features->IsChannelECUOfKind(channel, 0);
        GPSSetupRows::SetValue(m_rows[AutoCloseRow], m_autoCloseValveTime);
        m_rows[AutoCloseRow].Shown = ConsoleParam(SeederModelParam).toInt() == ZephonModel && m_productKind == NH3Kind;
        if (m_flowConfirmationEnabled && m_productKind == LiquidKind) {
            GPSSetupRows::SetValue(m_rows[InjectionModeRow], m_injectionModeFlow);
            m_rows[InjectionModeRow].Shown = true;
        }
    } else {
        const bool injection = IsInjectionChannel();
        // The clamp keeps the option a valid index into the two-entry table. Option 0 gives 1
        // valve and hides both extra factor rows; option 1 gives 3, which passes both "> 1" and ">
        // 2", so the two rows appear together.
        const int valves = ValveCounts[std::clamp(m_valveOption, 0, 1)];
        GPSSetupRows::SetValue(m_rows[ValvesRow], m_valveOption);
        m_rows[ValvesRow].Shown = injection;
        const QString factor = tr("Calibration Factor");
        // The factor is tied to "1 Valve On" only while the factors for more valves are visible
        // beside it.
        m_rows[FactorRow].Label =
            injection && valves > 1 ? factor + QLatin1Char(' ') + tr("(1 Valve On)") : factor;
        SetCalibrationFactorProperty(m_calibrationFactor[0]);
        GPSSetupRows::SetValue(m_rows[Factor2Row], m_calibrationFactor[1]);
        m_rows[Factor2Row].Shown = injection && valves > 1;
        GPSSetupRows::SetValue(m_rows[Factor3Row], m_calibrationFactor[2]);
        m_rows[Factor3Row].Shown = injection && valves > 2;
        SetMinimumFlowProperty(m_minimumFlow);
        const QString nozzle = tr("Minimum Nozzle Flow");
        // The value is shared between channels, so with more than one channel the label warns that
        // an edit reaches beyond the tab shown.
        m_rows[MinimumNozzleFlowRow].Label =
            ConsoleParam(ChannelCountParam).toInt() > 1 ? nozzle + QLatin1Char(' ') + tr("(All Tanks)") : nozzle;
        SetMinimumNozzleFlowProperty(m_minimumNozzleFlow);
        GPSSetupRows::SetValue(m_rows[SensorRow], m_flowConfirmationSensor);
        m_rows[SensorRow].Shown = injection;
        GPSSetupRows::SetValue(m_rows[SwitchedOutputRow], m_switchedSensorOutput);
        m_rows[SwitchedOutputRow].Shown = injection && m_flowConfirmationSensor == SwitchedSensor;
        GPSSetupRows::SetValue(m_rows[ReverseDumpRow], m_reverseDumpValve);
        m_rows[ReverseDumpRow].Shown = !injection;
        GPSSetupRows::SetValue(m_rows[BalancedValvesRow], m_balancedValves);
        m_rows[BalancedValvesRow].Shown = !injection;
        GPSSetupRows::SetValue(m_rows[InjectionModeRow], m_injectionModeFlow);
        m_rows[InjectionModeRow].Shown = false;
    }
    TImplementInlineEdit::RefreshProperties();
}

// Overwrites the members with the active channel's stored values, so edits not yet stored are
// lost. Ends with a refresh to make the rows follow.
void TImplementSettingsFlow::RestoreSettings()
{
    const int c = GetActivePropertyPage();
    const int valves = ConsoleParam(ValveCountParam + c).toInt();
    // Turns the stored valve count back into an option index, the reverse of StoreSettings: a
    // stored 3 selects option 1.
    for (int option = 0; option < 2; ++option) {
        if (valves == ValveCounts[option])
            m_valveOption = option;
    }
    for (int index = 0; index < 3; ++index)
        m_calibrationFactor[std::size_t(index)] = ConsoleParam(FactorParams[index] + c).toFloat();
    m_minimumFlow = ConsoleParam(MinimumFlowParam + c).toFloat();
    m_minimumNozzleFlow = ConsoleParam(MinimumNozzleFlowParam).toFloat();
    m_flowConfirmationSensor = ConsoleParam(SensorParam + c).toInt();
    m_switchedSensorOutput = ConsoleParam(SwitchedOutputParam + c).toInt();
    m_reverseDumpValve = ConsoleParam(ReverseDumpParam + c).toBool();
    m_balancedValves = ConsoleParam(BalancedValvesParam + c).toBool();
    // StoreSettings has the same condition, so on other controllers these three parameters are
    // neither read nor written.
    if (ConsoleParam(ControllerTypeParam).toInt() == SeederECUController) {
        m_flowConfirmationEnabled = ConsoleParam(FlowConfirmationParam + c).toBool();
        m_injectionModeFlow = ConsoleParam(InjectionModeParam + c).toBool();
        m_autoCloseValveTime = ConsoleParam(AutoCloseParam + c).toInt();
    }
    RefreshProperties();
}

void TImplementSettingsFlow::StoreSettings()
{
    const int c = GetActivePropertyPage();
    // Stores the count rather than the option: option 0 writes 1, option 1 writes 3.
    GPSSetupRows::SetParam(ValveCountParam + c, ValveCounts[std::clamp(m_valveOption, 0, 1)]);
    if (ConfigManager) {
        // The factors go through the configuration manager's own setter, with the factor index
        // passed beside the channel instead of a parameter number.
        for (int index = 0; index < 3; ++index)
            ConfigManager->SetChannelCalibrationFactor(c, index, double(m_calibrationFactor[std::size_t(index)]));
    }
    GPSSetupRows::SetParam(MinimumFlowParam + c, double(m_minimumFlow));
    GPSSetupRows::SetParam(MinimumNozzleFlowParam, double(m_minimumNozzleFlow));
    GPSSetupRows::SetParam(SensorParam + c, m_flowConfirmationSensor);
    GPSSetupRows::SetParam(SwitchedOutputParam + c, m_switchedSensorOutput);
    GPSSetupRows::SetParam(ReverseDumpParam + c, m_reverseDumpValve);
    GPSSetupRows::SetParam(BalancedValvesParam + c, m_balancedValves);
    if (ConsoleParam(ControllerTypeParam).toInt() == SeederECUController) {
        GPSSetupRows::SetParam(FlowConfirmationParam + c, m_flowConfirmationEnabled);
        GPSSetupRows::SetParam(InjectionModeParam + c, m_injectionModeFlow);
        GPSSetupRows::SetParam(AutoCloseParam + c, m_autoCloseValveTime);
    }
    // Comes last so that the running logic rereads the new values and not the old ones.
    NotifyChannelLogic();
}

// The check covers the first factor row only; other rows go straight to the base class. An empty
// lookup result ends the call before the base sees it, whether or not a feature manager is there
// to show the message. A null ConfigManager also counts as an empty result.
void TImplementSettingsFlow::OnEditOption(int row)
{
    if (row == FactorRow) {
        const QString product = ConsoleParam(ProductNameParam + GetActivePropertyPage()).toString();
        const QString found =
            ConfigManager ? ConfigManager->GetProductValueByName(product, 0).toString() : QString();
        if (found.isEmpty()) {
            if (TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr)
                features->ShowMessage(tr("Cannot perform calibration"),
                                      tr("The tank does not have a product assigned. Cannot perform calibration."));
            return;
        }
    }
    TImplementInlineEdit::OnEditOption(row);
}

double TImplementSettingsFlow::OnFinishedEditing()
{
    // The row is noted before the base call, because that call finishes the edit. With no edit
    // open, -1 leads to the default case, which leaves members and rows untouched.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TImplementInlineEdit::OnFinishedEditing();
    // Choice rows need an integer index, on/off rows only a test against zero.
    const int whole = int(std::trunc(value));
    switch (row) {
    case ValvesRow: m_valveOption = whole; break;
    case FactorRow:
    case Factor2Row:
    // The three factor rows are consecutive in ERow, so the difference is the array index:
    // Factor3Row is 3, and 3 - 1 = 2.
    case Factor3Row: m_calibrationFactor[std::size_t(row - FactorRow)] = float(value); break;
    case MinimumFlowRow: m_minimumFlow = float(value); break;
    case MinimumNozzleFlowRow: m_minimumNozzleFlow = float(value); break;
    case SensorRow: m_flowConfirmationSensor = whole; break;
    case SwitchedOutputRow: m_switchedSensorOutput = whole; break;
    case ReverseDumpRow: m_reverseDumpValve = whole != 0; break;
    case FlowConfirmationRow: m_flowConfirmationEnabled = whole != 0; break;
    case InjectionModeRow: m_injectionModeFlow = whole != 0; break;
    case AutoCloseRow: m_autoCloseValveTime = whole; break;
    case BalancedValvesRow: m_balancedValves = whole != 0; break;
    default: return 0.0;
    }
    // One edit can change which rows are visible, as choosing three valves on an injection channel
    // brings up two more factor rows.
    RefreshProperties();
    return 0.0;
}

QString TImplementSettingsFlow::GetScreenTitle(const QString &text)
{
    return ChannelScreenTitle(tr("Flow Setup"), GetActivePropertyPage(), 3, text);
}

// A text passed in replaces the channel index with -1; otherwise the index given is used, not the
// active page, since a tooltip can concern a tab that is not open.
QString TImplementSettingsFlow::GetIndexedButtonTooltip(int index, const QString &text)
{
    return ChannelScreenTitle(tr("Flow Setup"), text.isEmpty() ? index : -1, 2, text);
}
