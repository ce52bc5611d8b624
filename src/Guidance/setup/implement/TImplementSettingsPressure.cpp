/*
 * Edits the pressure sensor settings of one channel: sensor type, ranges, alarm limits and the low
 * pressure hold. The sensor type steers nearly everything, from the rows shown to the member a
 * shared row edits and the parameters StoreSettings writes. RestoreSettings fills the members from
 * the configuration, RefreshProperties carries them to the rows, and OnFinishedEditing brings an
 * edited value back and refreshes. The validate method refuses reversed ranges and explains why in
 * one of two dialogs owned by the page. The type kept in the members is not the index shown in the
 * sensor row, so the conversions in both directions have to agree.
 */
#include "TImplementSettingsPressure.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TMessageDialog.h"
#include "TScreen.h"

#include <QPixmap>

#include <cmath>

namespace {

// As with the other numbers here, the channel index is added: channel 1 keeps its gain in 7757 + 1
// = 7758.
constexpr int SensorGainParam = 7757;
constexpr int PressureControlModeParam = 7910;
constexpr int HoldSourceParam = 7964;
constexpr int PressureThresholdParam = 7973;
constexpr int SpeedThresholdParam = 7982;
constexpr int MinimumVoltageParam = 7838;
constexpr int MaximumVoltageParam = 7829;
// Voltage and current sensors keep their maximum pressure in separate parameters, although one row
// shows whichever applies.
constexpr int MaximumPressureVoltageParam = 7820;
constexpr int MaximumPressureCurrentParam = 7775;
constexpr int AlarmMaximumParam = 7856;
constexpr int AlarmMinimumParam = 7883;

// Stored sensor types, not row indices. Types 1 and 2 also occur and are the ones that have a
// gain.
constexpr int NoSensor = 0;
constexpr int CurrentSensor = 3;
constexpr int VoltageSensor = 4;
constexpr int PressureOnlyMode = 1;
// These equal the option positions in the hold source row, where 0 is "None".
constexpr int PressureHold = 1;
constexpr int SpeedHold = 2;
constexpr int PressureOrSpeedHold = 3;

// Makes a row that starts at 0 and is marked for numeric entry; the caller adds units or a unit
// text.
void MakeNumericEntry(TEditProperty &row, const QString &label, double maximum, double step, int decimals, const QString &icon)
{
    GPSSetupRows::MakeNumber(row, label, 0, maximum, icon);
    row.Step = step;
    row.Precision = decimals;
    row.NumericEntry = true;
}

// The upper limit of 10000 is in kilopascals, the unit assigned below. Whole numbers are the
// default, and the maximum pressure row raises its precision afterwards.
void MakePressure(TEditProperty &row, const QString &label, double step, const QString &icon)
{
    MakeNumericEntry(row, label, 10000, step, 0, icon);
    row.UnitsType = EUnitsType(KilopascalUnits);
}

// Source 3 satisfies this test and HoldsOnSpeed alike, which is how "Pressure or Speed" brings up
// both thresholds.
bool HoldsOnPressure(int source)
{
    return source == PressureHold || source == PressureOrSpeedHold;
}

bool HoldsOnSpeed(int source)
{
    return source == SpeedHold || source == PressureOrSpeedHold;
}

} // namespace

// The dialogs are created once with an empty message; validate fills in the text just before
// showing one.
TImplementSettingsPressure::TImplementSettingsPressure(QWidget *parent)
    : TImplementInlineEdit(parent, 0)
    , m_voltageRangeDialog(
          new TMessageDialog(MainScreen, tr("Invalid Voltage Range"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_alarmRangeDialog(
          new TMessageDialog(MainScreen, tr("Invalid Alarm Range"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
{
}

// The dialogs are given MainScreen and not this page when they are created, so the page deletes
// them itself. Deleting a null pointer has no effect, so no test is needed.
TImplementSettingsPressure::~TImplementSettingsPressure()
{
    delete m_alarmRangeDialog.data();
    delete m_voltageRangeDialog.data();
}

TMessageDialog *TImplementSettingsPressure::GetVoltageRangeDialog() const
{
    return m_voltageRangeDialog.data();
}

TMessageDialog *TImplementSettingsPressure::GetAlarmRangeDialog() const
{
    return m_alarmRangeDialog.data();
}

// The dialogs are separate from the page's rows and need their own Setup call after the base class
// has done its part.
void TImplementSettingsPressure::Setup()
{
    TImplementInlineEdit::Setup();
    if (m_voltageRangeDialog)
        m_voltageRangeDialog->Setup();
    if (m_alarmRangeDialog)
        m_alarmRangeDialog->Setup();
}

// Maps the stored type to its position in the three-entry sensor list. Types 3 and 4 become 1 and
// 2, while 0, 1 and 2 stay as they are, so types 1 and 3 both read "Current" and types 2 and 4
// both read "Voltage".
int TImplementSettingsPressure::SensorTypeOption() const
{
    return m_sensorType > 2 ? m_sensorType - 2 : m_sensorType;
}

// Builds the rows and seeds them from the members. The sensor choices depend on the controller: a
// seeder ECU gets a two-way choice, other controllers a list of three. RefreshProperties and
// OnFinishedEditing branch on the same parameter to interpret the row.
void TImplementSettingsPressure::setProperties()
{
    if (ConsoleParam(ControllerTypeParam).toInt() == SeederECUController) {
        const QStringList options = ConsoleParam(SeederModelParam).toInt() == ZephonModel
                                        ? QStringList {tr("None"), tr("Voltage")}
                                        : QStringList {tr("Disabled"), tr("Enabled")};
        GPSSetupRows::MakeChoice(m_rows[SensorTypeRow], tr("Sensor"), options,
                                 {QStringLiteral("PressureControl-disabled"), QStringLiteral("PressureControl-enabled")});
    } else {
        GPSSetupRows::MakeChoice(m_rows[SensorTypeRow], tr("Sensor Type"), {tr("None"), tr("Current (4-20 mA)"), tr("Voltage")},
                                 {QStringLiteral("PressureSensorType")});
    }
    m_rows[SensorTypeRow].UnitText = QString();

    GPSSetupRows::MakeChoice(m_rows[GainRow], tr("Sensor Gain"), {QStringLiteral("1"), QStringLiteral("2")}, {QString()});
    MakePressure(m_rows[MaximumPressureRow], tr("Maximum Pressure"), 1, QStringLiteral("max-pressure"));
    m_rows[MaximumPressureRow].Precision = 1;
    // The editor steps in single precision, as the configuration keeps the voltages.
    const double voltageStep = double(0.1f);
    MakeNumericEntry(m_rows[MinimumVoltageRow], tr("Minimum Voltage"), 5, voltageStep, 2, QStringLiteral("voltage-min"));
    MakeNumericEntry(m_rows[MaximumVoltageRow], tr("Maximum Voltage"), 5, voltageStep, 2, QStringLiteral("voltage-max"));
    for (const int row : {MinimumVoltageRow, MaximumVoltageRow})
        m_rows[std::size_t(row)].UnitText = QStringLiteral(" V");
    MakePressure(m_rows[AlarmMinimumRow], tr("Alarm Minimum"), 10, QStringLiteral("alarm-min-pressure"));
    MakePressure(m_rows[AlarmMaximumRow], tr("Alarm Maximum"), 10, QStringLiteral("alarm-max-pressure"));
    // A step of 10 suits kilopascals; in psi, a unit nearly seven times larger, the increment is 1
    // instead.
    for (const int row : {AlarmMinimumRow, AlarmMaximumRow})
        m_rows[std::size_t(row)].UnitIncrements = {TUnitIncrement(EUnitsType(PsiUnits), 1)};
    // The order has to match PressureHold, SpeedHold and PressureOrSpeedHold, because the chosen
    // index is stored directly as the hold source.
    GPSSetupRows::MakeChoice(m_rows[HoldSourceRow], tr("Low Pressure Hold Source"),
                             {tr("None"), tr("Pressure"), tr("Speed"), tr("Pressure or Speed")},
                             {QStringLiteral("LowPressureHoldSource")});
    MakePressure(m_rows[PressureThresholdRow], tr("Pressure Threshold"), 1, QStringLiteral("PressureThreshold"));
    MakeNumericEntry(m_rows[SpeedThresholdRow], tr("Speed Threshold"), 30, 1, 0, QStringLiteral("SpeedThreshold"));
    m_rows[SpeedThresholdRow].UnitsType = EUnitsType(SpeedUnits);

    GPSSetupRows::SetValue(m_rows[SensorTypeRow], SensorTypeOption());
    GPSSetupRows::SetValue(m_rows[GainRow], m_sensorGain);
    GPSSetupRows::SetValue(m_rows[MaximumPressureRow], m_maximumPressureVoltage);
    GPSSetupRows::SetValue(m_rows[MinimumVoltageRow], m_minimumVoltage);
    GPSSetupRows::SetValue(m_rows[MaximumVoltageRow], m_maximumVoltage);
    GPSSetupRows::SetValue(m_rows[AlarmMinimumRow], m_alarmMinimum);
    GPSSetupRows::SetValue(m_rows[AlarmMaximumRow], m_alarmMaximum);
    GPSSetupRows::SetValue(m_rows[HoldSourceRow], m_lowPressureHoldSource);
    GPSSetupRows::SetValue(m_rows[PressureThresholdRow], m_pressureThreshold);
    GPSSetupRows::SetValue(m_rows[SpeedThresholdRow], m_speedThreshold);

    // Sets the first visibility by the rules that RefreshProperties uses for controllers other
    // than the seeder ECU; the two have to be changed together.
    const int t = m_sensorType;
    m_rows[GainRow].Shown = t == 1 || t == 2;
    m_rows[MaximumPressureRow].Shown = t == CurrentSensor || t == VoltageSensor;
    m_rows[MinimumVoltageRow].Shown = t == VoltageSensor;
    m_rows[MaximumVoltageRow].Shown = t == VoltageSensor;
    for (const int row : {AlarmMinimumRow, AlarmMaximumRow, HoldSourceRow})
        m_rows[std::size_t(row)].Shown = t != NoSensor;
    m_rows[PressureThresholdRow].Shown = t != NoSensor && HoldsOnPressure(m_lowPressureHoldSource);
    m_rows[SpeedThresholdRow].Shown = t != NoSensor && HoldsOnSpeed(m_lowPressureHoldSource);

    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

// Copies the members into the rows and sets visibility for the current sensor type. The base
// refresh runs after both controller branches, once the rows are settled.
void TImplementSettingsPressure::RefreshProperties()
{
    const int t = m_sensorType;
    if (ConsoleParam(ControllerTypeParam).toInt() == SeederECUController) {
        // The gain, alarm and hold rows are not offered on this controller and stay hidden after
        // this loop; the sensor row and, with a sensor, three range rows are turned on again.
        for (TEditProperty &row : m_rows)
            row.Shown = false;
        // The list has two entries here, so any type above 0 becomes option 1; a stored type 4
        // shows as option 1, not 2.
        GPSSetupRows::SetValue(m_rows[SensorTypeRow], t > 0 ? 1 : 0);
        m_rows[SensorTypeRow].Shown = true;
        GPSSetupRows::SetValue(m_rows[MaximumPressureRow], m_maximumPressureVoltage);
        GPSSetupRows::SetValue(m_rows[MinimumVoltageRow], m_minimumVoltage);
        GPSSetupRows::SetValue(m_rows[MaximumVoltageRow], m_maximumVoltage);
        for (const int row : {MaximumPressureRow, MinimumVoltageRow, MaximumVoltageRow})
            m_rows[std::size_t(row)].Shown = t != NoSensor;
    } else {
        GPSSetupRows::SetValue(m_rows[SensorTypeRow], SensorTypeOption());
        GPSSetupRows::SetValue(m_rows[GainRow], m_sensorGain);
        m_rows[GainRow].Shown = t == 1 || t == 2;
        // One row stands for two members. The type decides which is shown, just as it decides in
        // OnFinishedEditing which is changed.
        if (t == VoltageSensor)
            GPSSetupRows::SetValue(m_rows[MaximumPressureRow], m_maximumPressureVoltage);
        else if (t == CurrentSensor)
            GPSSetupRows::SetValue(m_rows[MaximumPressureRow], m_maximumPressureCurrent);
        m_rows[MaximumPressureRow].Shown = t == CurrentSensor || t == VoltageSensor;
        if (t == VoltageSensor) {
            GPSSetupRows::SetValue(m_rows[MinimumVoltageRow], m_minimumVoltage);
            GPSSetupRows::SetValue(m_rows[MaximumVoltageRow], m_maximumVoltage);
        }
        m_rows[MinimumVoltageRow].Shown = t == VoltageSensor;
        m_rows[MaximumVoltageRow].Shown = t == VoltageSensor;
        GPSSetupRows::SetValue(m_rows[AlarmMinimumRow], m_alarmMinimum);
        GPSSetupRows::SetValue(m_rows[AlarmMaximumRow], m_alarmMaximum);
        GPSSetupRows::SetValue(m_rows[HoldSourceRow], m_lowPressureHoldSource);
        for (const int row : {AlarmMinimumRow, AlarmMaximumRow, HoldSourceRow})
            m_rows[std::size_t(row)].Shown = t != NoSensor;
        GPSSetupRows::SetValue(m_rows[PressureThresholdRow], m_pressureThreshold);
        // Both conditions are needed: the hold source keeps its value when the sensor is set to
        // none, and its thresholds must then disappear as well. With a sensor, source 1 shows this
        // row only, 2 the speed row only and 3 both.
        m_rows[PressureThresholdRow].Shown = t != NoSensor && HoldsOnPressure(m_lowPressureHoldSource);
        GPSSetupRows::SetValue(m_rows[SpeedThresholdRow], m_speedThreshold);
        m_rows[SpeedThresholdRow].Shown = t != NoSensor && HoldsOnSpeed(m_lowPressureHoldSource);
    }
    TImplementInlineEdit::RefreshProperties();
}

double TImplementSettingsPressure::OnFinishedEditing()
{
    // Taken before the base call, which finishes the edit; afterwards the row could no longer be
    // relied on.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TImplementInlineEdit::OnFinishedEditing();
    const int whole = int(std::trunc(value));
    const float number = float(value);
    switch (row) {
    case SensorTypeRow:
        // Turns the row index back into a stored type. On a seeder ECU option 1 becomes 4, the
        // voltage sensor; elsewhere options 1 and 2 become 3 and 4. Zero stays 0 in both cases.
        // Types 1 and 2 therefore come only from the configuration, never from an edit here.
        if (ConsoleParam(ControllerTypeParam).toInt() == SeederECUController)
            m_sensorType = whole > 0 ? VoltageSensor : whole;
        else
            m_sensorType = whole > 0 ? whole + 2 : whole;
        break;
    case GainRow: m_sensorGain = whole; break;
    case MaximumPressureRow:
        // The number goes to the member of the current sensor type, so a maximum entered for a
        // voltage sensor leaves the one for a current sensor as it was.
        if (m_sensorType == VoltageSensor)
            m_maximumPressureVoltage = number;
        else if (m_sensorType == CurrentSensor)
            m_maximumPressureCurrent = number;
        break;
    case MinimumVoltageRow:
        if (m_sensorType == VoltageSensor)
            m_minimumVoltage = number;
        break;
    case MaximumVoltageRow:
        if (m_sensorType == VoltageSensor)
            m_maximumVoltage = number;
        break;
    case AlarmMinimumRow: m_alarmMinimum = number; break;
    case AlarmMaximumRow: m_alarmMaximum = number; break;
    case HoldSourceRow: m_lowPressureHoldSource = whole; break;
    case PressureThresholdRow: m_pressureThreshold = number; break;
    case SpeedThresholdRow: m_speedThreshold = number; break;
    default: break;
    }
    // A new sensor type or hold source changes which rows apply, so visibility is worked out again
    // after the edit.
    RefreshProperties();
    return 0.0;
}

// Answers whether the settings may be kept; false means a range is refused. Without a sensor the
// ranges have no use and are not checked. The alarm range is tested first and returns at once, so
// at most one dialog opens per call.
bool TImplementSettingsPressure::validate()
{
    if (m_sensorType == NoSensor)
        return true;
    // Equal limits are refused too: 200 and 200 fail, 200 and 201 pass. Writing the test as a
    // negated "less than" also refuses a value that is not a number.
    if (!(m_alarmMinimum < m_alarmMaximum)) {
        // The refusal does not depend on the dialog; without one the method still answers false.
        if (m_alarmRangeDialog) {
            m_alarmRangeDialog->SetMessage(
                tr("Minimum alarm value must be less than maximum alarm value. Please ensure setup is correct."));
            m_alarmRangeDialog->ShowWindow(true);
        }
        return false;
    }
    // Only the voltage sensor has a voltage range, so for other types the two members are ignored.
    if (m_sensorType == VoltageSensor && !(m_minimumVoltage < m_maximumVoltage)) {
        if (m_voltageRangeDialog) {
            m_voltageRangeDialog->SetMessage(
                tr("Minimum voltage must be less than the maximum voltage. Please ensure setup is correct."));
            m_voltageRangeDialog->ShowWindow(true);
        }
        return false;
    }
    return true;
}

// Loads the values for all sensor types and not just the stored one, so that choosing another type
// on the page brings up that type's own stored figures.
void TImplementSettingsPressure::RestoreSettings()
{
    const int c = GetActivePropertyPage();
    m_sensorType = ConsoleParam(SensorTypeParam + c).toInt();
    m_sensorGain = ConsoleParam(SensorGainParam + c).toInt();
    // No row shows this mode; it is read only so that StoreSettings can decide what to write back.
    m_pressureControlMode = ConsoleParam(PressureControlModeParam + c).toInt();
    m_lowPressureHoldSource = ConsoleParam(HoldSourceParam + c).toInt();
    m_pressureThreshold = ConsoleParam(PressureThresholdParam + c).toFloat();
    m_speedThreshold = ConsoleParam(SpeedThresholdParam + c).toFloat();
    m_minimumVoltage = ConsoleParam(MinimumVoltageParam + c).toFloat();
    m_maximumVoltage = ConsoleParam(MaximumVoltageParam + c).toFloat();
    m_maximumPressureVoltage = ConsoleParam(MaximumPressureVoltageParam + c).toFloat();
    m_maximumPressureCurrent = ConsoleParam(MaximumPressureCurrentParam + c).toFloat();
    m_alarmMaximum = ConsoleParam(AlarmMaximumParam + c).toFloat();
    m_alarmMinimum = ConsoleParam(AlarmMinimumParam + c).toFloat();
    RefreshProperties();
}

// Writes the members under the active channel, which must still be the one they were loaded for.
void TImplementSettingsPressure::StoreSettings()
{
    const int c = GetActivePropertyPage();
    GPSSetupRows::SetParam(SensorTypeParam + c, m_sensorType);
    // Without a sensor the channel cannot control by pressure.
    if (m_sensorType == NoSensor)
        GPSSetupRows::SetParam(PressureControlModeParam + c, 0);
    else if (m_pressureControlMode == PressureOnlyMode)
        GPSSetupRows::SetParam(PressureControlModeParam + c, PressureOnlyMode);
    // Only the parameters of the current sensor type are written, so the figures of the others
    // survive a change of type. With type 3, for example, just the maximum pressure for current is
    // stored here, and the voltage range stays as configured.
    if (m_sensorType == 1 || m_sensorType == 2) {
        GPSSetupRows::SetParam(SensorGainParam + c, m_sensorGain);
    } else if (m_sensorType == VoltageSensor) {
        GPSSetupRows::SetParam(MaximumPressureVoltageParam + c, double(m_maximumPressureVoltage));
        GPSSetupRows::SetParam(MaximumVoltageParam + c, double(m_maximumVoltage));
        GPSSetupRows::SetParam(MinimumVoltageParam + c, double(m_minimumVoltage));
    } else if (m_sensorType == CurrentSensor) {
        GPSSetupRows::SetParam(MaximumPressureCurrentParam + c, double(m_maximumPressureCurrent));
    }
    // Without a sensor the alarm limits have not passed validate, and the stored ones are left
    // alone.
    if (m_sensorType != NoSensor) {
        GPSSetupRows::SetParam(AlarmMinimumParam + c, double(m_alarmMinimum));
        GPSSetupRows::SetParam(AlarmMaximumParam + c, double(m_alarmMaximum));
    }
    // The hold settings are written whatever the sensor type, so a chosen source and its
    // thresholds are kept even while their rows are hidden.
    GPSSetupRows::SetParam(HoldSourceParam + c, m_lowPressureHoldSource);
    GPSSetupRows::SetParam(PressureThresholdParam + c, double(m_pressureThreshold));
    GPSSetupRows::SetParam(SpeedThresholdParam + c, double(m_speedThreshold));
    // Sent after the last write, so that the logic rereads a complete set of values.
    NotifyChannelLogic();
}

QString TImplementSettingsPressure::GetScreenTitle(const QString &text)
{
    return ChannelScreenTitle(tr("Pressure Sensor Setup"), GetActivePropertyPage(), 3, text);
}

// Uses the index passed in, since the tooltip may belong to a tab other than the one open.
QString TImplementSettingsPressure::GetIndexedButtonTooltip(int index, const QString &text)
{
    return ChannelScreenTitle(tr("Pressure Sensor Setup"), index, 2, text);
}
