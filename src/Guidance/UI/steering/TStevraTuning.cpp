/*
 * A table of rows drives this settings window: it gives each slider its range, its parameter and
 * the form its value is stored in. ShowWindow loads the parameters into two arrays, the working
 * values and the values on entry, before the sliders are filled from the former. A moved slider
 * reaches its slot, which drops unchanged values, updates the working value, writes the parameter
 * and, for the steering rows, pushes to the controller. Cancel compares the two arrays and writes
 * back the rows that differ. The disengage threshold takes a path of its own, because the sensor
 * type decides which parameter it edits.
 */
#include "TStevraTuning.h"

#include "ConsoleNumbers.h"
#include "SteeringScreens.h"
#include "TAppUserLevels.h"
#include "TEditItem.h"
#include "TPropertySliderWidget.h"
#include "TSteeringAPI.h"
#include "TVerdaController.h"

#include <QShowEvent>

#include <algorithm>
#include <cmath>

using SteeringScreens::SteeringInterface;

namespace {

constexpr EParamID LeftAngleLimitParam = EParamID(12936);
constexpr EParamID RightAngleLimitParam = EParamID(12937);
constexpr EParamID EncoderThresholdParam = EParamID(12934);
constexpr EParamID VoltageThresholdParam = EParamID(12935);
// Bit 5 of the sensor type is the HMV-7's swap-drive-direction flag, not part of it.
constexpr int StevraTuningSwapDriveDirectionBit = 32;
// Marks a row without a parameter; Store ignores such a row. It equals the -1 that
// m_DisengageThresholdParam starts with.
constexpr int NoParam = -1;
constexpr EControl DisengageThresholdControl = EControl(147);

constexpr int AutoDetectModel = 0;
constexpr int StevraTuningBrenvikModel = 1;

// How a row keeps its value in the configuration.
enum EStevraTuningStoredForm
{
    StevraTuningAsShown,    // a double, as shown
    Rounded,    // an int, the nearest one with halves up
    Deadband,   // a double, a twentieth of what is shown
    StevraTuningTruncated,  // an int, cut toward zero
};

// An entry is found by its row number, so the table must keep the order of ERow. Inserting a row
// in one and not the other would make sliders write foreign parameters.
struct SRowSpec
{
    const char *key;
    const char *icon;
    const char *toolTip;
    double minimum;
    // Setup replaces this for the turning angle, and RefreshDisengageThreshold sets a new range
    // for the disengage threshold.
    double maximum;
    double step;
    const char *unit;
    // Load reads this directly, so it must not be called for the disengage threshold row, whose
    // entry holds NoParam.
    int param;
    EStevraTuningStoredForm form;
};

// The disengage threshold row's parameter and top follow the sensor type.
const SRowSpec StevraTuningRows[TStevraTuning::RowCount] = {
    {"Online Aggressiveness", "AggressivenessOnLine", "Online Aggressiveness", 0, 100, 5, "%", 12987, StevraTuningAsShown},
    {"Approach Aggressiveness", "AggressivenessApproach", "Approach Aggressiveness", 0, 100, 5, "%", 12988, StevraTuningAsShown},
    {"Max Turning Angle", "MaxTurningAngle", "Maximum Steering Angle", 1, 1, 1, "\u00b0", 12956, StevraTuningAsShown},
    {"Smoothing Radius", "SmoothingRadius", "Smoothing Radius for Curve Waylines", 0, 30, 1, "", 15626, StevraTuningAsShown},
    {"RVC-70 Sensitivity", "rvc_70", "RVC-70 Sensitivity Adjustment", 30, 100, 5, "", 12970, Rounded},
    {"Deadband Tuning", "DeadbandTuning", "RVC-70 Deadband Adjustment", 0, 100, 5, "%", 12967, Deadband},
    {"Disengage Threshold", "DisengageThreshold", "RVC-70 Disengage Threshold", 15, 30, 1, "", 12966, Rounded},
    {"Direct Spool Sensitivity", "DirectSpoolSensitivity", "Direct Spool Sensitivity Adjustment", 30, 100, 5, "", 12959, Rounded},
    {"Deadband Tuning", "DirectSpoolDeadband", "Direct Spool Deadband Adjustment", 0, 100, 5, "%", 12926, Deadband},
    {"Disengage Threshold", "DisengageThreshold", "Disengage Threshold", 1, 100, 1, "", NoParam, StevraTuningTruncated},
};

// Where Cancel writes back, in its order.
constexpr TStevraTuning::ERow CancelOrder[] = {
    TStevraTuning::ApproachAggressivenessRow, TStevraTuning::OnlineAggressivenessRow,
    TStevraTuning::SmoothingRadiusRow,        TStevraTuning::BrenvikSensitivityRow,
    TStevraTuning::BrenvikDeadbandRow,        TStevraTuning::MaxTurningAngleRow,
    TStevraTuning::BrenvikDisengageThresholdRow, TStevraTuning::DisengageThresholdRow,
    TStevraTuning::DirectSpoolSensitivityRow, TStevraTuning::DirectSpoolDeadbandRow,
};

// Halves go up on both sides of zero: 72.5 gives 73 and -2.5 gives -2, where std::round would give
// -3.
double RoundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

// These are the two types whose threshold lies in VoltageThresholdParam; their slider runs to 500
// instead of 100.
bool IsLargeRange(int type)
{
    return type == 2 || type == 3;
}

} // namespace

TStevraTuning::TStevraTuning(QWidget *parent, TAppUserLevels *userLevels)
    : TTaskWindow(parent), m_UserLevels(userLevels)
{
    // Matches the working value's start of 1, so that this row counts as unmoved before the first
    // load.
    m_EntryValues[DisengageThresholdRow] = 1;
}

void TStevraTuning::Setup()
{
    SetTitle(tr("Steering Tuning"));
    SetTitleIcon(QStringLiteral("steering_tuning"));
    TTaskWindow::Setup();

    // The smaller of the two side limits becomes the slider's top, so no angle can be chosen that
    // one side does not allow. The parameters hold thousandths: limits of 35000 and 32000 give a
    // top of 32. Without a configuration the range shrinks to the single value 1.
    const double angleLimit = ConfigManager ? std::min(ConfigManager->GetParam(LeftAngleLimitParam).toDouble(),
                                                       ConfigManager->GetParam(RightAngleLimitParam).toDouble())
                                                  / 1000.0
                                            : 1.0;
    using TSlot = void (TStevraTuning::*)(float);
    // Indexed by row like the table, so this list must follow the order of ERow too.
    const TSlot handlers[RowCount] = {
        &TStevraTuning::OnOnlineAggressivenessChanged, &TStevraTuning::OnApproachAggressivenessChanged,
        &TStevraTuning::OnMaxTurningAngleChanged,      &TStevraTuning::OnSmoothingRadiusChanged,
        &TStevraTuning::OnBrenvikSensitivityChanged,   &TStevraTuning::OnBrenvikDeadbandChanged,
        &TStevraTuning::OnBrenvikDisengageThresholdChanged, &TStevraTuning::OnDirectSpoolSensitivityChanged,
        &TStevraTuning::OnDirectSpoolDeadbandChanged,  &TStevraTuning::OnSteeringDisengageThresholdChanged,
    };
    for (int index = 0; index < RowCount; ++index) {
        const SRowSpec &spec = StevraTuningRows[index];
        TEditItem record;
        record.Kind = TEditItem::NumberKind;
        record.Minimum = spec.minimum;
        record.Maximum = index == MaxTurningAngleRow ? angleLimit : spec.maximum;
        record.Step = spec.step;
        record.Precision = 0;
        record.UnitText = QString::fromUtf8(spec.unit);
        record.SignedEntry = true;
        record.KeyboardEntry = true;
        auto *row = new TPropertySliderWidget(GetContentWidget(), record, QLatin1String(spec.key));
        row->SetLabelIcon(QLatin1String(spec.icon));
        row->SetToolTip(tr(spec.toolTip, "ToolTip"));
        // The start value goes in before the signals are connected, so it cannot reach a handler
        // and be written as if the operator had chosen it.
        row->SetCurrentValue(float(m_Values[index]));
        // The smoothing radius follows the slider as it moves; the others take the value
        // the operator settles on.
        if (index == SmoothingRadiusRow)
            connect(row, &TPropertySliderWidget::ValueChanged, this, handlers[index]);
        else
            connect(row, &TPropertySliderWidget::NewValue, this, handlers[index]);
        m_Rows[index] = row;
    }
    for (TPropertySliderWidget *row : m_Rows) {
        row->setFixedHeight(RowHeight);
        AddWidgetToLayout(row);
        row->setVisible(true);
    }
}

// --- Values --------------------------------------------------------------------------

void TStevraTuning::Load(ERow row)
{
    const SRowSpec &spec = StevraTuningRows[row];
    // Without a configuration the row keeps the working value it has, at first the default from
    // the header.
    double value = m_Values[row];
    if (ConfigManager) {
        const EParamID id = EParamID(spec.param);
        switch (spec.form) {
        case Rounded: value = ConfigManager->GetParamInt(id); break;
        // Undoes the division in Store: a stored 1.75 is shown as 35.
        case Deadband: value = ConfigManager->GetParam(id).toDouble() * 20.0; break;
        default: value = ConfigManager->GetParam(id).toDouble(); break;
        }
    }
    // The slider reports floats, so the loaded radius is narrowed the same way. A stored 5.1 would
    // otherwise differ from the 5.1f handed back by the slider, and an unmoved radius would look
    // changed.
    if (row == SmoothingRadiusRow)
        value = double(float(value));
    m_Values[row] = value;
    // Both arrays get the same value, which is what makes the row count as unchanged for Cancel.
    m_EntryValues[row] = value;
}

void TStevraTuning::LoadValues()
{
    Load(ApproachAggressivenessRow);
    Load(OnlineAggressivenessRow);
    Load(BrenvikSensitivityRow);
    Load(BrenvikDeadbandRow);
    Load(MaxTurningAngleRow);
    Load(BrenvikDisengageThresholdRow);
    // Takes the place of Load for this row, since the parameter must first be chosen by sensor
    // type.
    RefreshDisengageThreshold();
    Load(SmoothingRadiusRow);
    Load(DirectSpoolSensitivityRow);
    Load(DirectSpoolDeadbandRow);
}

// Turns a shown value into its stored form: 74.5 in a Rounded row is written as 75, 35 percent of
// deadband as 1.75, and a disengage threshold of 12.9 as 12. Without a configuration or a
// parameter nothing is written.
void TStevraTuning::Store(ERow row, double value)
{
    if (!ConfigManager)
        return;
    // The threshold row uses the parameter chosen at the last refresh, not one worked out anew, so
    // a value goes to the parameter it was loaded from.
    const int param = row == DisengageThresholdRow ? m_DisengageThresholdParam : StevraTuningRows[row].param;
    if (param == NoParam)
        return;
    QVariant stored;
    switch (StevraTuningRows[row].form) {
    case StevraTuningAsShown: stored = value; break;
    case Rounded: stored = int(RoundHalfUp(value)); break;
    case Deadband: stored = value / 20.0; break;
    case StevraTuningTruncated: stored = int(value); break;
    }
    ConfigManager->SetParam(EParamID(param), stored, true);
}

void TStevraTuning::PushToController()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateVehicleImplementState(false, false, true);
}

// Rounds exactly the rows stored in Rounded form, so that the comparison in OnRowChanged sees what
// would be stored: a slider at 70.2 counts as 70 and causes no write. A row given the Rounded form
// in the table needs a case here as well.
double TStevraTuning::AsRowValue(ERow row, float value) const
{
    switch (row) {
    case BrenvikSensitivityRow:
    case BrenvikDisengageThresholdRow:
    case DirectSpoolSensitivityRow: return RoundHalfUp(double(value));
    default: return double(value);
    }
}

void TStevraTuning::OnRowChanged(ERow row, float newValue)
{
    const double value = AsRowValue(row, newValue);
    // An unchanged value ends here, which spares both the parameter write and the push to the
    // controller.
    if (value == m_Values[row])
        return;
    m_Values[row] = value;
    Store(row, value);
    // The smoothing radius shapes the console's curves, not the controller's steering.
    if (row != SmoothingRadiusRow)
        PushToController();
}

// The slider signals carry a value but no row, so each row has a slot that adds its own. The work
// is done in OnRowChanged, except for the steering disengage threshold.
void TStevraTuning::OnOnlineAggressivenessChanged(float newValue)
{
    OnRowChanged(OnlineAggressivenessRow, newValue);
}

void TStevraTuning::OnApproachAggressivenessChanged(float newValue)
{
    OnRowChanged(ApproachAggressivenessRow, newValue);
}

void TStevraTuning::OnMaxTurningAngleChanged(float newValue)
{
    OnRowChanged(MaxTurningAngleRow, newValue);
}

void TStevraTuning::OnBrenvikDeadbandChanged(float newValue)
{
    OnRowChanged(BrenvikDeadbandRow, newValue);
}

void TStevraTuning::OnBrenvikSensitivityChanged(float newValue)
{
    OnRowChanged(BrenvikSensitivityRow, newValue);
}

void TStevraTuning::OnBrenvikDisengageThresholdChanged(float newValue)
{
    OnRowChanged(BrenvikDisengageThresholdRow, newValue);
}

void TStevraTuning::OnSmoothingRadiusChanged(float newValue)
{
    OnRowChanged(SmoothingRadiusRow, newValue);
}

void TStevraTuning::OnDirectSpoolDeadbandChanged(float newValue)
{
    OnRowChanged(DirectSpoolDeadbandRow, newValue);
}

void TStevraTuning::OnDirectSpoolSensitivityChanged(float newValue)
{
    OnRowChanged(DirectSpoolSensitivityRow, newValue);
}

// Does not go through OnRowChanged, because this row may have no parameter or may not apply to the
// present hardware and user. Both are checked at each change, and a refused value leaves the
// working value untouched.
void TStevraTuning::OnSteeringDisengageThresholdChanged(float newValue)
{
    const double value = double(float(newValue));
    if (value == m_Values[DisengageThresholdRow] || m_DisengageThresholdParam == NoParam
        || !IsDisengageThresholdAvailable())
        return;
    m_Values[DisengageThresholdRow] = value;
    Store(DisengageThresholdRow, value);
    PushToController();
}

// --- The disengage threshold ---------------------------------------------------------

int TStevraTuning::GetDisengageSensorType() const
{
    const int type = ConfigManager ? ConfigManager->GetParam(DisengageSensorTypeParam).toInt() : 0;
    // The flag is masked out before types are compared: a stored 34 is type 2 with the flag set,
    // and a stored 32 is type 0.
    return type & ~StevraTuningSwapDriveDirectionBit;
}

// Types 1 and 4 share one parameter and types 2 and 3 the other, so a type change does not always
// mean a parameter change.
int TStevraTuning::DisengageThresholdParamFor(int type) const
{
    switch (type) {
    case 1:
    case 4: return EncoderThresholdParam;
    case 2:
    case 3: return VoltageThresholdParam;
    default: return NoParam;
    }
}

// Chooses the parameter first and then reads the value from it. The entry value is replaced too,
// so Cancel measures changes against the parameter now in use and cannot write the old one's value
// into it.
void TStevraTuning::RefreshDisengageThreshold()
{
    const int type = GetDisengageSensorType();
    m_DisengageThresholdParam = DisengageThresholdParamFor(type);
    m_Values[DisengageThresholdRow] = m_DisengageThresholdParam != NoParam && ConfigManager
                                          ? ConfigManager->GetParam(EParamID(m_DisengageThresholdParam)).toDouble()
                                          : 1.0;
    m_EntryValues[DisengageThresholdRow] = m_Values[DisengageThresholdRow];
    if (TPropertySliderWidget *row = m_Rows[DisengageThresholdRow])
        row->SetRange(1, IsLargeRange(type) ? 500 : 100);
}

bool TStevraTuning::IsDisengageThresholdAvailable() const
{
    // The row applies only while the controller model is left at auto-detect; a model set
    // explicitly rules it out.
    if (!ConfigManager || ConfigManager->GetParam(ControllerModelParam).toInt() != AutoDetectModel)
        return false;
    const TSteeringAPI *steering = SteeringInterface();
    return steering && steering->GetControllerName() == QLatin1String("HMV-7") && m_UserLevels
        && m_UserLevels->IsControlAccessible(DisengageThresholdControl) && GetDisengageSensorType() != 0;
}

// Runs when the sensor type parameter changes, and once from ShowWindow. By then the configuration
// holds the new type, while m_DisengageThresholdParam still names the old type's parameter.
void TStevraTuning::OnSteeringDisengageTypeChanged()
{
    // A threshold moved for the old type goes back before the row takes up the new one.
    const int previous = m_DisengageThresholdParam;
    // Only a real change of parameter writes back. Going from type 1 to 2 restores the encoder
    // threshold, while going from 1 to 4 stays on the same parameter and leaves the moved value in
    // place.
    if (m_Values[DisengageThresholdRow] != m_EntryValues[DisengageThresholdRow] && previous != NoParam
        && DisengageThresholdParamFor(GetDisengageSensorType()) != previous && ConfigManager)
        ConfigManager->SetParam(EParamID(previous), int(m_EntryValues[DisengageThresholdRow]), true);
    RefreshDisengageThreshold();
}

// --- Showing and closing -------------------------------------------------------------

void TStevraTuning::SetRowsVisible(std::initializer_list<ERow> rows, bool visible)
{
    for (ERow row : rows) {
        if (m_Rows[row])
            m_Rows[row]->setVisible(visible);
    }
}

void TStevraTuning::showEvent(QShowEvent *event)
{
    // The rows must exist from here on, as the loop below uses them without a null check.
    SetupIfRequired();
    SetRowsVisible({DisengageThresholdRow}, IsDisengageThresholdAvailable());
    for (int index = 0; index < RowCount; ++index)
        m_Rows[index]->SetCurrentValue(float(m_Values[index]));
    // Hidden first and shown again only under auto-detect with the direct spool parameter set, so
    // these rows never appear together with the RVC-70 rows.
    SetRowsVisible({DirectSpoolSensitivityRow, DirectSpoolDeadbandRow}, false);
    const int model = ConfigManager ? ConfigManager->GetParam(ControllerModelParam).toInt() : AutoDetectModel;
    const bool brenvik = model == StevraTuningBrenvikModel;
    SetRowsVisible({BrenvikSensitivityRow, BrenvikDeadbandRow, BrenvikDisengageThresholdRow}, brenvik);
    if (!brenvik && model == AutoDetectModel && ConfigManager && ConfigManager->GetParam(DirectSpoolParam).toBool())
        SetRowsVisible({DirectSpoolSensitivityRow, DirectSpoolDeadbandRow}, true);
    TTaskWindow::showEvent(event);
}

void TStevraTuning::ShowWindow(bool modal)
{
    // Must come before the window is shown, because showEvent copies the working values into the
    // sliders.
    LoadValues();
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(DisengageSensorTypeParam, this, SLOT(OnSteeringDisengageTypeChanged()));
    // The values were just loaded, so none counts as moved and this call writes nothing back; it
    // only refreshes the threshold row.
    OnSteeringDisengageTypeChanged();
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::VehicleProfileLoaded, this,
                &TStevraTuning::OnVehicleProfileLoadedSlot, Qt::UniqueConnection);
    TTaskWindow::ShowWindow(modal);
}

// Undoes the connections made by ShowWindow, so that a hidden window no longer reacts to type
// changes or loaded profiles.
void TStevraTuning::HideWindow()
{
    if (ConfigManager)
        ConfigManager->DisconnectParamChanged(DisengageSensorTypeParam, this, SLOT(OnSteeringDisengageTypeChanged()));
    if (VerdaControllerPtr)
        disconnect(VerdaControllerPtr, &TVerdaController::VehicleProfileLoaded, this,
                   &TStevraTuning::OnVehicleProfileLoadedSlot);
    TTaskWindow::HideWindow();
}

void TStevraTuning::OnVehicleProfileLoadedSlot()
{
    // The smoothing radius belongs to the console, not to the vehicle profile.
    const double smoothing = m_EntryValues[SmoothingRadiusRow];
    // The loaded profile also supplies the new entry values, so a later Cancel returns to that
    // profile and not to the settings before it.
    LoadValues();
    m_Values[SmoothingRadiusRow] = smoothing;
    m_EntryValues[SmoothingRadiusRow] = smoothing;
}

void TStevraTuning::OnOk()
{
    // Nothing is left to store here, as the slots wrote each change when it was made.
    TTaskWindow::OnOk();
}

void TStevraTuning::OnCancel()
{
    bool push = false;
    for (ERow row : CancelOrder) {
        if (m_Values[row] == m_EntryValues[row])
            continue;
        // Without a parameter Store would write nothing, yet the row would still cause a push
        // below.
        if (row == DisengageThresholdRow && m_DisengageThresholdParam == NoParam)
            continue;
        Store(row, m_EntryValues[row]);
        push = push || row != SmoothingRadiusRow;
    }
    // Pushes once, after the loop has restored the parameters, and not at all if only the
    // smoothing radius had changed.
    if (push)
        PushToController();
    TTaskWindow::OnCancel();
}
