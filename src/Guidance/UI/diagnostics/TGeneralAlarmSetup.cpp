/*
 * Builds the list of general alarms that apply to this console and handles the extra setting rows
 * of the end-of-row and refill-limit alarms. CreateAlarmList walks the Alarms table, asks Holds
 * about each condition and puts the entries that pass into the list kept by the TAlarmSetup base.
 * AddSpecificProperties fills the rows of PropertyRows for the chosen alarm, and OnFinishedEditing
 * sends an edited row back to its console parameter or to the controller. Row 0 is the alarm's
 * on/off state. The end-of-row distances also pass through CheckDistances, which ties the second
 * to the first.
 */
#include "TGeneralAlarmSetup.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "FeatureQueries.h"
#include "TBrandSpecifics.h"
#include "TEndOfRow.h"
#include "TVerdaController.h"

#include <QShowEvent>

namespace {

// These two ids must match the entries for the same alarms in the Alarms table: the chosen entry's
// id is compared with them to decide which rows to fill and where an edit is stored.
constexpr EParamID EndOfRowAlarm = EParamID(12998);
constexpr EParamID RefillLimitAlarm = EParamID(14369);
constexpr EParamID FirstDistanceParam = EParamID(12989);
constexpr EParamID SecondDistanceParam = EParamID(12990);
constexpr EParamID RefillSwathsParam = EParamID(14370);
constexpr EParamID GeneralAlarmSetupControllerTypeParam = EParamID(6565);

constexpr EFeature CoreFeature = EFeature(0);
constexpr EFeature ControllerFeature = EFeature(2);
constexpr EFeature MapsFeature = EFeature(11);
constexpr EFeature SerialPortsFeature = EFeature(20);
constexpr EFeature VdcFeature = EFeature(45);
constexpr EFeature GuidelinesFeature = EFeature(79);
constexpr EFeature WeatherStationFeature = EFeature(100);

// The distances are kept in metres and shown in feet where the console's units are not
// metric.
constexpr EUnitsType DistanceUnits = EUnitsType(1);
constexpr EUnitsType FeetUnits = EUnitsType(5);

// When an alarm of the list applies to this console.
enum EGeneralAlarmSetupCondition
{
    GeneralAlarmSetupAlways,
    Core,
    GeneralAlarmSetupTarkelController,
    GeneralAlarmSetupZephonController,
    VirtualTerminal,
    SmartRefill,
    Guidelines,
    Maps,
    SerialPorts,
    // Holds only where SerialPorts does not, so parameter 13389 is listed once at most, either as
    // "COM Port 1 Fail" or as "COM Port Fail".
    SingleSerialPort,
    Wireless,
    Vdc,
    WeatherStation,
};

// The order here is the order of the list on screen. Names are kept as source text and translated
// when the list is built, so the context in each macro has to stay the class name that tr() uses.
// Only VirtualTerminal names carry a %1.
const struct
{
    EGeneralAlarmSetupCondition condition;
    const char *name;
    int param;
} Alarms[] = {
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "End Of Row"), 12998},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Steering Disengage (Visual)"), 13004},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Steering Engage (Visual)"), 13008},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Steering Unable To Engage"), 13009},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "GPS Receiver Firmware Mismatch"), 13069},
    {GeneralAlarmSetupTarkelController, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Tarkel ECU Firmware Mismatch"), 13072},
    {GeneralAlarmSetupZephonController, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Zephon Hardware Warnings"), 13090},
    {VirtualTerminal, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "%1 High Priority"), 13359},
    {VirtualTerminal, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "%1 Medium Priority"), 13362},
    {VirtualTerminal, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "%1 Low Priority"), 13365},
    {SmartRefill, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Smart Refill Limit"), 14369},
    {SmartRefill, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Suggest Refill"), 14371},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Fallback"), 13371},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Reverse Station"), 13380},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "No GPS"), 13018},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "No GPS Time"), 13015},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "GPS Lost"), 13021},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "GPS Drift Correction"), 13027},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Parameters Mismatch"), 13033},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Steering Profile Mismatch"), 13036},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Invalid Vehicle Profile"), 13039},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Master Switch Off"), 13374},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Base Station Location Mismatch"), 13377},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Field Unloaded"), 13419},
    {GeneralAlarmSetupAlways, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Resources Exhausted"), 13042},
    {GeneralAlarmSetupAlways, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Low Resources"), 13051},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Receiver Disconnected"), 13045},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Steering Restart Needed"), 13048},
    {Guidelines, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Project Line Too far"), 13060},
    {Guidelines, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Max Guideline Length Exceeded"), 13063},
    {Maps, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Exclusion Map Distant"), 13054},
    {Maps, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Prescription Map Distant"), 13057},
    {Maps, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Prescription Map/Guidance Shapefile Load Fail"), 13410},
    {SerialPorts, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "COM Port 1 Fail"), 13389},
    {SerialPorts, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "COM Port 2 Fail"), 13392},
    {SerialPorts, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "COM Port 3 Fail"), 13395},
    {SerialPorts, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "COM Port 4 Fail"), 13398},
    {SingleSerialPort, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "COM Port Fail"), 13389},
    {Guidelines, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Path Too Far Away"), 13407},
    {Guidelines, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Applying Guideline Nudge Offset"), 13030},
    {Core, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Invalid/Obsolete Profile Loaded"), 13413},
    {Wireless, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Wireless Connection"), 13422},
    {Vdc, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "VDC Connection"), 13425},
    {WeatherStation, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Weather Station Device Not Found"), 13383},
    {WeatherStation, QT_TRANSLATE_NOOP("TGeneralAlarmSetup", "Weather Station requires calibration"), 13386},
};

// Each condition has its own case; the final false covers a value outside the enum. A null feature
// object counts as having no serial ports feature.
bool Holds(EGeneralAlarmSetupCondition condition)
{
    const TAppFeatures *features = GetAppFeatures();
    switch (condition) {
    case GeneralAlarmSetupAlways:
        return true;
    case Core:
        return IsFeatureAvailable(CoreFeature);
    case GeneralAlarmSetupTarkelController:
        // toInt() gives 0 for an invalid value, so a controller type without a stored value counts
        // as type 0 here.
        return IsFeatureAvailable(ControllerFeature) && ConsoleParam(GeneralAlarmSetupControllerTypeParam).toInt() == 0;
    case GeneralAlarmSetupZephonController:
        // Type and variant must both match: type 3 with variant 0 lists neither this alarm nor the
        // one for type 0.
        return IsFeatureAvailable(ControllerFeature) && ConsoleParam(GeneralAlarmSetupControllerTypeParam).toInt() == 3
            && ConsoleParam(ControllerVariantParam).toInt() == 1;
    case VirtualTerminal:
        // This condition and SmartRefill ask whether the feature is enabled, not just available.
        // Their state can change while the page exists, which is why showEvent compares them
        // again.
        return IsFeatureEnabled(VirtualTerminalFeature);
    case SmartRefill:
        return IsFeatureEnabled(SmartRefillFeature);
    case Guidelines:
        return IsFeatureAvailable(GuidelinesFeature);
    case Maps:
        return IsFeatureAvailable(MapsFeature);
    case SerialPorts:
        return features && features->IsAvailable(SerialPortsFeature);
    case SingleSerialPort:
        return !(features && features->IsAvailable(SerialPortsFeature)) && IsFeatureAvailable(CoreFeature);
    case Wireless:
        return IsFeatureAvailable(WirelessFeature);
    case Vdc:
        return IsFeatureAvailable(VdcFeature);
    case WeatherStation:
        return IsFeatureAvailable(WeatherStationFeature);
    }
    return false;
}

// Returns an empty string when the features or the brand object are missing; the %1 in the alarm
// name is then replaced with nothing.
QString VirtualTerminalName()
{
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    return brand ? brand->GetVTInitialisedName() : QString();
}

void SetNumber(TEditProperty &row, const QString &label, double minimum, double maximum, double step, int decimals)
{
    // Clears whatever the previously chosen alarm left in the row, such as units, unit text or
    // illustration keys. Callers therefore set those after this call, not before.
    row = TEditProperty();
    row.Shown = true;
    row.Label = row.Title = label;
    row.Kind = TEditItem::NumberKind;
    row.Minimum = minimum;
    row.Maximum = maximum;
    row.Step = step;
    row.Precision = decimals;
}

// A distance not stored yet shows what the alarm works with until it is: unset.
void SetDistance(TEditProperty &row, const QString &label, double maximum, EParamID param, const QString &key,
                 double unset = 0.0)
{
    SetNumber(row, label, 0.0, maximum, 0.5, 1);
    row.UnitsType = DistanceUnits;
    // In feet the row moves by 1.0 instead of the 0.5 used for metres.
    row.UnitIncrements = {TUnitIncrement(FeetUnits, 1.0)};
    row.ShowUnits = true;
    const QVariant stored = ConsoleParam(param);
    // isValid() tells a distance that was never stored from a stored zero: a first distance
    // without a value shows 50, while a stored 0 shows 0.
    row.Value = row.ReferenceValue = stored.isValid() ? stored.toDouble() : unset;
    row.IllustrationKeys = QStringList {key};
}

} // namespace

// The two feature states are recorded along with the first list, so showEvent can tell whether
// that list is out of date.
TGeneralAlarmSetup::TGeneralAlarmSetup(QWidget *parent)
    : TAlarmSetup(parent)
    , m_vtAlarmsEnabled(IsFeatureEnabled(VirtualTerminalFeature))
    , m_smartRefillEnabled(IsFeatureEnabled(SmartRefillFeature))
{
    SetAllAlarmsLabel(tr("All General Alarms"));
    CreateAlarmList();
}

QString TGeneralAlarmSetup::GetAlarmSetupTitle()
{
    return tr("General Alarm Setup");
}

void TGeneralAlarmSetup::CreateAlarmList()
{
    QVector<TParamInfo> &list = AlarmList();
    // The list belongs to the base class and outlives a rebuild; without clearing it, each rebuild
    // would add every alarm again.
    list.clear();
    const QString vtName = VirtualTerminalName();
    for (const auto &alarm : Alarms) {
        if (!Holds(alarm.condition))
            continue;
        QString name = tr(alarm.name);
        // Limited to these entries because arg() on a text without a place marker prints a Qt
        // warning.
        if (alarm.condition == VirtualTerminal)
            name = name.arg(vtName);
        list.append({EParamID(alarm.param), name, {}});
    }
}

void TGeneralAlarmSetup::showEvent(QShowEvent *event)
{
    const bool vtAlarms = IsFeatureEnabled(VirtualTerminalFeature);
    const bool smartRefill = IsFeatureEnabled(SmartRefillFeature);
    if (vtAlarms != m_vtAlarmsEnabled || smartRefill != m_smartRefillEnabled) {
        m_vtAlarmsEnabled = vtAlarms;
        m_smartRefillEnabled = smartRefill;
        CreateAlarmList();
        // Positions shift when the list is rebuilt, so an old selection could land on another
        // alarm. Enabling the virtual terminal, for example, puts three entries in ahead of
        // "Fallback".
        UnselectAllItems();
    }
    // The base class runs last and so works with the rebuilt list.
    TAlarmSetup::showEvent(event);
}

void TGeneralAlarmSetup::AddSpecificProperties(EParamID id)
{
    if (id == EndOfRowAlarm) {
        AddEndOfRowProperties();
    } else if (id == RefillLimitAlarm) {
        AddRefillLimitProperties();
    } else {
        // Other alarms keep row 0, the on/off state, and hide the rows that an earlier choice may
        // have filled.
        for (int row = 1; row < GetPropertyRowCount(); ++row)
            PropertyRows()[row].Shown = false;
    }
    CheckIfAddSpecificProperties(id);
}

void TGeneralAlarmSetup::AddEndOfRowProperties()
{
    TEditProperty *rows = PropertyRows();
    // The end-of-row warning's distances until the operator sets them.
    SetDistance(rows[FirstDistanceRow], tr("First Distance:"), 500.0, FirstDistanceParam,
                QStringLiteral("EndofRowAlarmSetTriggerDistance1"), 50.0);
    SetDistance(rows[SecondDistanceRow], tr("Second Distance:"), 500.0, SecondDistanceParam,
                QStringLiteral("EndofRowAlarmSetTriggerDistance2"), 25.0);
    // No unset value is passed, so a look-ahead distance that is not stored shows 0.
    SetDistance(rows[LookAheadRow], tr("Look Ahead Distance:"), 999.0, LookAheadParam, QStringLiteral("LookAhead"));
    // Row 0 plus the three distances.
    SetPropertyRowCount(4);
    // Comes after the rows are filled, because SetDistance has just set the second row's maximum
    // to 500 and this replaces it with the stored first distance.
    CheckDistances();
}

void TGeneralAlarmSetup::AddRefillLimitProperties()
{
    TEditProperty &row = PropertyRows()[1];
    SetNumber(row, tr("Trigger when fewer than"), 1.0, 5.0, 1.0, 0);
    // A number of swaths needs no conversion between metres and feet, so the row has a fixed text
    // and no UnitsType.
    row.UnitText = tr(" Swath(s) Remaining");
    row.Value = row.ReferenceValue = ConsoleParam(RefillSwathsParam).toInt();
    row.IllustrationKeys = QStringList {QStringLiteral("AlarmThreshold")};
    SetPropertyRowCount(2);
}

// Works from the stored parameters, not from the rows, so an edited distance must be stored before
// this is called.
void TGeneralAlarmSetup::CheckDistances()
{
    const float first = ConsoleParam(FirstDistanceParam).toFloat();
    float second = ConsoleParam(SecondDistanceParam).toFloat();
    TEditProperty &secondRow = PropertyRows()[SecondDistanceRow];
    // A second distance beyond the first is moved to half of the first, in the row and in the
    // parameter. Lowering the first from 50 to 20 while the second is 25 makes the second 10.
    // Equal distances are left as they are.
    if (second > first) {
        second = first / 2.0f;
        secondRow.Value = double(second);
        ConsoleSetParam(SecondDistanceParam, double(second));
        ReloadEndOfRow();
    }
    // Set on every call, so the row's limit follows the first distance even when the second did
    // not need moving.
    secondRow.Maximum = double(first);
    RefreshProperties();
}

void TGeneralAlarmSetup::ReloadEndOfRow()
{
    // Without a controller or its end-of-row object there is nothing to reload, and the stored
    // parameters simply stay as they are.
    if (TEndOfRow *endOfRow = VerdaControllerPtr ? VerdaControllerPtr->m_endOfRow : nullptr)
        endOfRow->ReloadSettings();
}

double TGeneralAlarmSetup::OnFinishedEditing()
{
    // Taken before FinishPageEdit; all the branches below depend on which row was being edited.
    const int edited = GetEditedRow();
    double value = 0.0;
    bool applied = false;
    const TParamInfo *selected = FinishPageEdit(value, applied);
    // An edit that was not applied changes nothing and returns 0.
    if (!applied)
        return 0.0;
    // With no alarm behind the edit there is no parameter to choose here, so the base class
    // handles it alone.
    if (!selected)
        return TAlarmSetup::OnFinishedEditing();
    // A copy, so the alarm stays usable below whatever the later calls do to the list it came
    // from.
    const TParamInfo alarm = *selected;
    if (edited == 0)
        SetEnabled(alarm, value != 0.0);
    if (alarm.ParamID == EndOfRowAlarm) {
        if (edited == FirstDistanceRow || edited == SecondDistanceRow) {
            // Stored before the reload, the same order CheckDistances uses when it moves the
            // second distance.
            ConsoleSetParam(edited == FirstDistanceRow ? FirstDistanceParam : SecondDistanceParam, value);
            ReloadEndOfRow();
        } else if (edited == LookAheadRow && VerdaControllerPtr) {
            // The look-ahead distance is handed to the controller instead of being written with
            // ConsoleSetParam.
            VerdaControllerPtr->SetLookAheadDistance(float(value));
        } else if (edited == 0) {
            // Switching the alarm on or off also reloads the end-of-row object, as a changed
            // distance does.
            ReloadEndOfRow();
        }
        // Runs after any edit of this alarm, since a smaller first distance may leave the second
        // one too large.
        CheckDistances();
    } else if (alarm.ParamID == RefillLimitAlarm && edited == 1) {
        // The row has no decimals and a step of 1, so the cast to int matches how the value is
        // read back.
        ConsoleSetParam(RefillSwathsParam, int(value));
    }
    return TAlarmSetup::OnFinishedEditing();
}
