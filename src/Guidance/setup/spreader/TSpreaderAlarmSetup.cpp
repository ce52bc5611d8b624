/*
 * Fills the alarm setup page for a spreader: the list of alarms, the setting rows of the chosen
 * one, and the storing of an edited row. CreateAlarmList picks the alarms by control mode and
 * spinner monitors. AddSpecificProperties and OnFinishedEditing switch over the same alarm ids and
 * must agree on what each row means: row 0 is the on/off switch, the last row holds the threshold,
 * and a page of three rows has the bin or the threshold type in between. m_conveyorSpeedBin and
 * m_tankLowBin carry the picked bin from one to the other.
 */
#include "TSpreaderAlarmSetup.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TFeatureManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SpinnerMonitorsParam = 12190;
constexpr int BinNameParam = 6825;
constexpr int SpinnerLowThreshold = 12376;
constexpr int SpinnerHighThreshold = 12377;
constexpr int SpreaderIncorrectRateThreshold = 12993;
constexpr int ConveyorSpeedThreshold = 12367;
constexpr int DifferenceTypeParam = 12365;
constexpr int DifferenceThreshold = 12378;
constexpr int TwoSpinnerMonitors = 2;
constexpr int ConveyorUnits = 10;

// Named here are the alarms the code singles out for a threshold or a condition; the others stand
// in the table below as plain ids.
enum ESpreaderAlarm
{
    SpreaderIncorrectRate = 13177,
    SpreaderNoComms = 13216,
    SpinnerRpmDiff = 13225,
    SpinnerRpmHigh = 13147,
    SpinnerRpmLow = 13141,
    ConveyorSpeedHigh = 13165,
    SpreaderTankLow = 13210,
};

// id is what the page's switches go by; further holds the ids handed on with it in the same
// TParamInfo. The label is untranslated until CreateAlarmList passes it through tr.
struct SListedSpreaderAlarm
{
    const char *label;
    int id;
    std::initializer_list<int> further;
};

const SListedSpreaderAlarm SpreaderAlarms[] = {
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Incorrect Rate"), SpreaderIncorrectRate, {13180, 13150, 13162}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Zero Rate"), 13183, {13186}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "No Comms"), SpreaderNoComms, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "No Ground Speed"), 13219, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "No Active Spinner"), 13189, {13192}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Spinner RPM Diff"), SpinnerRpmDiff, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Spinner RPM High"), SpinnerRpmHigh, {13159}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Spinner RPM Low"), SpinnerRpmLow, {13153}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Spinner 1 Stopped"), 13144, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Spinner 2 Stopped"), 13156, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Conveyor 1 Stopped"), 13171, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Conveyor 2 Stopped"), 13174, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Conveyor Speed High"), ConveyorSpeedHigh, {13168}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Tank Empty"), 13207, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Tank Low"), SpreaderTankLow, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Tank Low (Sensor)"), 13213, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Spinner 1 Stuck Valve"), 13201, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Spinner 2 Stuck Valve"), 13204, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Left Belt Stuck Valve"), 13195, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Right Belt Stuck Valve"), 13198, {}},
    {QT_TRANSLATE_NOOP("TSpreaderAlarmSetup", "Speed Source Fallback"), 13093, {}},
};

int AlarmBinCount()
{
    return std::min(SeederChannelRows::IntParam(BinCountParam), int(TSpreaderAlarmSetup::MaxBins));
}

// A picked bin within the bins the thresholds have room for.
int PickedBin(double value)
{
    // A value that is not finite picks bin 0, 2.9 is cut to 2 before the clamp, and -1 is raised
    // to 0.
    const int bin = std::isfinite(value) ? int(std::trunc(value)) : 0;
    return std::clamp(bin, 0, TSpreaderAlarmSetup::MaxBins - 1);
}

// Rounds a stored threshold to single precision before it is shown: 0.1 comes back as about
// 0.100000001.
double Narrowed(int param)
{
    return double(float(SeederChannelRows::DoubleParam(param)));
}

void WriteDoubleParam(int param, double value)
{
    GPSSetupRows::SetParam(param, value);
}

} // namespace

TSpreaderAlarmSetup::TSpreaderAlarmSetup(QWidget *parent)
    : TAlarmSetup(parent)
{
    SetAllAlarmsLabel(tr("All Spreader Alarms"));
    CreateAlarmList();
}

TSpreaderAlarmSetup::~TSpreaderAlarmSetup()
{
    AlarmList().clear();
}

QString TSpreaderAlarmSetup::GetAlarmSetupTitle()
{
    return tr("Spreader Alarm Setup");
}

// Clears the list before filling it, so a repeated call rebuilds it instead of adding to it. In a
// control mode other than 0 two alarms at most are offered, and those only with the panel the
// feature manager reports; otherwise the list stays empty.
void TSpreaderAlarmSetup::CreateAlarmList()
{
    QVector<TParamInfo> &list = AlarmList();
    list.clear();
    if (SeederChannelRows::IntParam(ControlModeParam) != 0) {
        TFeatureManager *features = GPSSetupRows::Features();
        if (features && features->UsesKinletPanel()) {
            list.append({EParamID(SpreaderIncorrectRate), tr("Incorrect Rate"), {}});
            list.append({EParamID(SpreaderNoComms), tr("No Comms"), {}});
        }
        return;
    }
    const bool twoMonitors = SeederChannelRows::IntParam(SpinnerMonitorsParam) == TwoSpinnerMonitors;
    for (const SListedSpreaderAlarm &alarm : SpreaderAlarms) {
        // A difference needs two spinner monitors to compare.
        if (alarm.id == SpinnerRpmDiff && !twoMonitors)
            continue;
        list.append({EParamID(alarm.id), tr(alarm.label), QVector<int>(alarm.further)});
    }
}

// The row is reset first because other alarms use row 1 for a threshold or a threshold type, whose
// settings would linger. The names come from consecutive parameters, bin 2 from 6827, and the
// maximum is the last index: three bins allow 0 to 2.
void TSpreaderAlarmSetup::AddBinRow(int bin)
{
    TEditProperty &row = PropertyRows()[1];
    row = TEditProperty();
    QStringList names;
    const int bins = AlarmBinCount();
    for (int other = 0; other < bins; ++other)
        names << GPSSetupRows::Param(BinNameParam + other).toString();
    GPSSetupRows::MakeChoice(row, tr("Bin"), names, {QStringLiteral("BinSpreader")});
    row.Maximum = bins - 1;
    GPSSetupRows::SetValue(row, bin);
    row.Shown = true;
}

// Fills the last row, so the row count must be set before the call: with two rows the threshold
// lands at index 1, with three at index 2, behind the bin or type.
void TSpreaderAlarmSetup::AddThresholdRow(int param, double minimum, double maximum, double step, int precision,
                                          int unitsType, const QString &unitText)
{
    const int index = GetPropertyRowCount() - 1;
    TEditProperty &row = PropertyRows()[index];
    row = TEditProperty();
    GPSSetupRows::MakeNumber(row, tr("Threshold"), minimum, maximum, QStringLiteral("AlarmThreshold"));
    row.Step = step;
    row.Precision = precision;
    row.UnitsType = EUnitsType(unitsType);
    row.UnitText = unitText;
    GPSSetupRows::SetValue(row, Narrowed(param));
    row.Shown = true;
}

// Adapts the threshold row at index 2 to the type; its minimum and precision stay as
// AddThresholdRow set them. Both types share one parameter, so 250 RPM becomes 100 when the
// percentage is chosen and is stored at once. Switching back to RPM does not bring the 250 back.
void TSpreaderAlarmSetup::ShowSpinnerDifference(bool percentage)
{
    TEditProperty &row = PropertyRows()[2];
    row.Label = tr("Threshold");
    row.UnitsType = EUnitsType(percentage ? 0 : RpmUnits);
    row.UnitText = percentage ? QStringLiteral("%") : QString();
    row.Maximum = percentage ? 100 : 5000;
    row.Step = percentage ? 1 : 10;
    double threshold = Narrowed(DifferenceThreshold);
    if (percentage && threshold > 100)
        threshold = 100;
    GPSSetupRows::SetValue(row, threshold);
    WriteDoubleParam(DifferenceThreshold, threshold);
}

// Builds the rows below the on/off switch; an alarm without a case of its own has them hidden.
void TSpreaderAlarmSetup::AddSpecificProperties(EParamID id)
{
    const QString percent = QStringLiteral("%");
    // Rows beyond the count may still be shown from the alarm chosen before, so they are hidden.
    const auto rows = [this](int count) {
        SetPropertyRowCount(count);
        for (int row = count; row < MaxPropertyRows; ++row)
            PropertyRows()[row].Shown = false;
    };
    switch (int(id)) {
    case SpinnerRpmLow:
    case SpinnerRpmHigh:
        rows(2);
        AddThresholdRow(int(id) == SpinnerRpmLow ? SpinnerLowThreshold : SpinnerHighThreshold, 1, 5000, 10, 0,
                        RpmUnits, PropertyRows()[1].UnitText);
        break;
    case SpreaderIncorrectRate:
        rows(2);
        AddThresholdRow(SpreaderIncorrectRateThreshold, 5, 100, 1, 0, 0, percent);
        break;
    case ConveyorSpeedHigh:
        rows(3);
        AddBinRow(m_conveyorSpeedBin);
        // Each bin has its own threshold, one parameter after the other: bin 2 has its speed
        // threshold at 12369.
        AddThresholdRow(ConveyorSpeedThreshold + m_conveyorSpeedBin, 0.1, 100, 1, 1, ConveyorUnits, QString());
        break;
    case SpreaderTankLow:
        rows(3);
        AddBinRow(m_tankLowBin);
        AddThresholdRow(TankLowThreshold + m_tankLowBin, 1, 100, 1, 0, 0, percent);
        break;
    case SpinnerRpmDiff: {
        rows(3);
        TEditProperty &type = PropertyRows()[1];
        type = TEditProperty();
        GPSSetupRows::MakeChoice(type, tr("Threshold Type"), {tr("Absolute RPM Value"), tr("Percentage Value")},
                                 {QStringLiteral("AbsoluteOrPercentage")});
        const bool percentage = SeederChannelRows::BoolParam(DifferenceTypeParam);
        GPSSetupRows::SetValue(type, percentage ? 1 : 0);
        // Makes the row with the limits for RPM; ShowSpinnerDifference needs it to exist and then
        // sets the limits of the stored type.
        AddThresholdRow(DifferenceThreshold, 1, 5000, 10, 0, RpmUnits, QString());
        ShowSpinnerDifference(percentage);
        // CreateAlarmList leaves this alarm out without two monitors, but the list may be older
        // than the setting, so the rows check it again.
        const bool shown = SeederChannelRows::IntParam(SpinnerMonitorsParam) == TwoSpinnerMonitors;
        PropertyRows()[1].Shown = shown;
        PropertyRows()[2].Shown = shown;
        break;
    }
    default:
        for (int row = 1; row < GetPropertyRowCount(); ++row)
            PropertyRows()[row].Shown = false;
        break;
    }
    CheckIfAddSpecificProperties(id);
}

// Stores an edited value in the parameter that the alarm and the row number select. With no edit
// under way the base class handles the call alone; an edit that was not applied returns 0.0 and
// writes nothing.
double TSpreaderAlarmSetup::OnFinishedEditing()
{
    if (!IsEditing())
        return TAlarmSetup::OnFinishedEditing();
    double value = 0.0;
    bool applied = false;
    const TParamInfo *alarm = FinishPageEdit(value, applied);
    if (!applied)
        return 0.0;
    if (alarm) {
        // A copy stays the same whatever the calls below do to the entry that alarm points to.
        const TParamInfo record = *alarm;
        const int edited = GetEditedRow();
        if (edited == 0) {
            SetEnabled(record, value != 0.0);
        } else {
            switch (int(record.ParamID)) {
            case SpinnerRpmLow:
                if (edited == 1)
                    WriteDoubleParam(SpinnerLowThreshold, value);
                break;
            case SpinnerRpmHigh:
                if (edited == 1)
                    WriteDoubleParam(SpinnerHighThreshold, value);
                break;
            case SpreaderIncorrectRate:
                if (edited == 1)
                    WriteDoubleParam(SpreaderIncorrectRateThreshold, value);
                break;
            case ConveyorSpeedHigh:
                // Picking a bin stores no threshold; it decides which bin row 2 shows and edits
                // from now on. Row 2 is reloaded at once, or it would show the old bin's value
                // while an edit went to the new bin. The tank low alarm works the same way with
                // its own bin.
                if (edited == 1) {
                    m_conveyorSpeedBin = PickedBin(value);
                    GPSSetupRows::SetValue(PropertyRows()[2], Narrowed(ConveyorSpeedThreshold + m_conveyorSpeedBin));
                } else if (edited == 2) {
                    WriteDoubleParam(ConveyorSpeedThreshold + m_conveyorSpeedBin, value);
                }
                break;
            case SpreaderTankLow:
                if (edited == 1) {
                    m_tankLowBin = PickedBin(value);
                    GPSSetupRows::SetValue(PropertyRows()[2], Narrowed(TankLowThreshold + m_tankLowBin));
                } else if (edited == 2) {
                    WriteDoubleParam(TankLowThreshold + m_tankLowBin, value);
                }
                break;
            case SpinnerRpmDiff:
                if (edited == 1) {
                    // Choice 0 is the absolute value, any other the percentage.
                    // ShowSpinnerDifference then changes the limits of row 2 and may cut the
                    // stored threshold to 100.
                    GPSSetupRows::SetParam(DifferenceTypeParam, value != 0.0);
                    ShowSpinnerDifference(value != 0.0);
                } else if (edited == 2) {
                    WriteDoubleParam(DifferenceThreshold, value);
                }
                break;
            default: break;
            }
        }
    }
    return TAlarmSetup::OnFinishedEditing();
}
