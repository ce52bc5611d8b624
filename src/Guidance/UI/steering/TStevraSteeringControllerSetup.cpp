/*
 * Edits the steering controller parameters of the active vehicle through a fixed array of choice
 * rows. Showing the page loads the rows from the stored parameters, edits change just the rows,
 * and SaveControllerSettings writes them back when the operator leaves. A choice row's value is
 * the index of the picked option, not the parameter itself, so LoadValues and
 * SaveControllerSettings must convert in opposite ways. Which rows are visible depends on the
 * selected model, the connected controller and the user's access, and a timer keeps this current
 * except while an option editor is open.
 */
#include "TStevraSteeringControllerSetup.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "SteeringScreens.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSteeringAPI.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QTimer>

namespace {

constexpr EParamID CanBusParam = EParamID(12914);
constexpr EParamID WheelAngleSensorParam = EParamID(13752);
constexpr EParamID PwmFrequencyParam = EParamID(12930);
constexpr EParamID SteeringEngageParam = EParamID(12911);
constexpr EParamID DisengageSensorParam = EParamID(12931);
constexpr EParamID WheelAngleSensorTuningParam = EParamID(12982);

// The HMV-7's swap-drive-direction flag shares the disengage sensor parameter; this
// page never changes it.
constexpr int StevraSteeringControllerSetupSwapDriveDirectionBit = 0x20;
constexpr int StevraSteeringControllerSetupSwatherVehicleType = 5;
constexpr int HertzAbbreviation = 132;
constexpr EFeature DirectSpoolFeature = EFeature(71);
constexpr EControl DisengageSensorControl = EControl(147);
constexpr EControl WheelAngleSensorTuningControl = EControl(148);
const QString HMV7 = QStringLiteral("HMV-7");

// Row values are doubles holding an option index, so 0.0 is off and 1.0 is on.
bool IsOn(double value)
{
    return value > 0.00001;
}

// BuildControllerList accepts the same range, 0 to 4; a new model needs both places changed, or it
// is left out or listed without a name.
QString ControllerName(int model)
{
    switch (model) {
    case 0: return QObject::tr("Auto Detect");
    case 1: return QStringLiteral("RVC-70");
    case 2: return QStringLiteral("FENDT FSC");
    case 3: return QStringLiteral("Lexion (USA)");
    case 4: return QStringLiteral("Case 8800");
    default: return QString();
    }
}

void FillChoiceRow(TEditProperty &row, const QString &caption, const QStringList &options, const QStringList &keys,
                   bool locked)
{
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.Label = caption;
    row.Title = caption;
    row.Options.clear();
    for (const QString &option : options)
        row.Options.append(option);
    row.Minimum = 0.0;
    // The value is an index, so two options give the range 0 to 1.
    row.Maximum = options.size() - 1;
    row.Step = 1.0;
    row.Precision = 0;
    row.UnitText.clear();
    row.IllustrationFile.clear();
    row.IllustrationKeys = keys;
    // One key serves all options of a row; with several, as for the direct spool, each option has
    // its own picture.
    row.IllustrationPerOption = keys.size() > 1;
    // A locked row refuses editing while steering is engaged and shows the notice instead.
    if (locked) {
        row.EditableCheck = &TSteeringEngageRestrictions::IsSteeringDisengaged;
        row.RefusalNotice = &TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage;
    }
}

// Value and reference are set together, so a freshly loaded row starts with no difference between
// them.
void StevraSteeringControllerSetupLoad(TEditProperty &row, double value)
{
    row.Value = value;
    row.ReferenceValue = value;
}

} // namespace

// Both dialogs are children of the main screen, not of this page. The receiver's name falls back
// to a general one when there is no controller object.
TStevraSteeringControllerSetup::TStevraSteeringControllerSetup(QWidget *parent, TAppUserLevels *levels)
    : TInlineEdit(parent, false)
    , m_ResetDialog(new TMessageDialog(MainScreen, tr("Reset Receiver?"), QString(), TMessageDialog::OkCancelDialog,
                                       false, QPixmap()))
    , m_TuningDialog(new TMessageDialog(MainScreen, tr("Tuning Required"), QString(), TMessageDialog::OkDialog, false,
                                        QPixmap()))
    , m_Levels(levels)
{
    m_ResetDialog->hide();
    m_TuningDialog->hide();
    const QString receiver = tr("GPS receiver");
    const QString name = VerdaControllerPtr ? VerdaControllerPtr->GetReceiverName(receiver, receiver) : receiver;
    // One arg call fills both places, since it replaces every occurrence of the lowest numbered
    // marker.
    m_ResetDialog->SetMessage(tr("The %1 must be reset to apply this change. Press OK to reset the %1.").arg(name));
}

// The dialogs have another parent, so Qt would not delete them together with this page.
TStevraSteeringControllerSetup::~TStevraSteeringControllerSetup()
{
    delete m_ResetDialog;
    delete m_TuningDialog;
}

void TStevraSteeringControllerSetup::Setup()
{
    TInlineEdit::Setup();
    m_ResetDialog->Setup();
    connect(m_ResetDialog, &TWindow::Ok, this, &TStevraSteeringControllerSetup::OnRestartConfirmed);
    UseTimer(1000);
    connect(GetTimer(), &QTimer::timeout, this, &TStevraSteeringControllerSetup::OnTimerRefresh);
}

// The order of the available controllers sets the option index, which therefore differs from the
// model number: with models 0 and 4 offered, index 1 means model 4. Without the features object
// the list stays empty.
void TStevraSteeringControllerSetup::BuildControllerList()
{
    m_Controllers.clear();
    const TAppFeatures *features = GetAppFeatures();
    if (!features)
        return;
    for (int model : features->GetAvailableSteeringControllers()) {
        if (model >= 0 && model <= 4)
            m_Controllers.append({model, ControllerName(model)});
    }
}

// The arguments are ignored, because the page has its own rows.
void TStevraSteeringControllerSetup::setProperties(TEditProperty *, int)
{
    // Must come first: the controller row takes its options from this list, and LoadValues looks
    // the stored model up in it.
    BuildControllerList();
    QStringList names;
    for (const SController &controller : qAsConst(m_Controllers))
        names << controller.name;
    const QString hertz = TUnitAbbreviations::UnitAbbreviations[HertzAbbreviation];

    FillChoiceRow(m_Rows[ControllerRow], tr("Controller:"), names, {QStringLiteral("rvc_70")}, true);
    FillChoiceRow(m_Rows[CanBusRow], tr("CAN Bus:"), {tr("CAN 1"), tr("CAN 2")},
                  {QStringLiteral("rvc_70_can_select")}, true);
    FillChoiceRow(m_Rows[WheelAngleSensorRow], tr("Wheel Angle Sensor:"), {tr("Disabled"), tr("Enabled")},
                  {QStringLiteral("Wheel-Angle-Sensor")}, true);
    FillChoiceRow(m_Rows[PwmFrequencyRow], tr("PWM Frequency"),
                  {QStringLiteral("100 ") + hertz, QStringLiteral("1000 ") + hertz}, {QStringLiteral("Frequency")},
                  true);
    FillChoiceRow(m_Rows[SteeringEngageRow], tr("Steering Engage:"),
                  {tr("Virtual"), tr("Virtual and External Console Input")}, {QStringLiteral("SteeringEngageInput")},
                  false);
    FillChoiceRow(m_Rows[DirectSpoolRow], tr("Direct Spool:"), {tr("Disabled"), tr("Enabled")},
                  {QStringLiteral("DirectSpoolDisabled"), QStringLiteral("DirectSpoolEnabled")}, true);
    FillChoiceRow(m_Rows[DisengageSensorRow], tr("Disengage Sensor Type:"),
                  {tr("Pressure/Flow Switch"), tr("Digital Encoder"), tr("Voltage Threshold"), tr("Voltage Change"),
                   tr("PWM")},
                  {QStringLiteral("DisengageThreshold")}, false);
    // The frequency row alone takes the second entry style; the others clear the first.
    for (TEditProperty &row : m_Rows)
        row.SignedEntry = false;
    m_Rows[PwmFrequencyRow].KeyboardEntry = true;

    LoadValues();
    // Puts the first entry in the controller row; the stored controller appears with the
    // LoadValues call that showEvent makes after building the rows.
    StevraSteeringControllerSetupLoad(m_Rows[ControllerRow], 0.0);
    TInlineEdit::setProperties(m_Rows, RowCount);
}

void TStevraSteeringControllerSetup::LoadValues()
{
    // A stored model that is not on offer gives -1 and is shown as the first entry.
    StevraSteeringControllerSetupLoad(m_Rows[ControllerRow], qMax(0, FirstIndexOfModel(ConsoleParam(ControllerModelParam).toInt())));
    // The flag is masked out to leave the option index: a stored 0x23 gives 3, "Voltage Change".
    StevraSteeringControllerSetupLoad(m_Rows[DisengageSensorRow], ConsoleParam(DisengageSensorParam).toInt() & ~StevraSteeringControllerSetupSwapDriveDirectionBit);
    // A profile without a bus (or with a damaged one) shows and saves CAN 1, never a bus 0.
    StevraSteeringControllerSetupLoad(m_Rows[CanBusRow], ConsoleParam(CanBusParam).toInt() == 2 ? 1.0 : 0.0);
    StevraSteeringControllerSetupLoad(m_Rows[WheelAngleSensorRow], ConsoleParam(WheelAngleSensorParam).toBool() ? 1.0 : 0.0);
    StevraSteeringControllerSetupLoad(m_Rows[DirectSpoolRow], ConsoleParam(DirectSpoolParam).toBool() ? 1.0 : 0.0);
    // Any stored value other than 100, a missing one included, is shown as 1000.
    StevraSteeringControllerSetupLoad(m_Rows[PwmFrequencyRow], ConsoleParam(PwmFrequencyParam).toInt() == 100 ? 0.0 : 1.0);
    StevraSteeringControllerSetupLoad(m_Rows[SteeringEngageRow], ConsoleParam(SteeringEngageParam).toBool() ? 1.0 : 0.0);
}

int TStevraSteeringControllerSetup::FirstIndexOfModel(int model) const
{
    for (int i = 0; i < m_Controllers.size(); ++i) {
        if (m_Controllers[i].model == model)
            return i;
    }
    return -1;
}

// Callers choose the fallback to suit their use: -1 to recognise that nothing is selected, 0 to
// treat that as "Auto Detect".
int TStevraSteeringControllerSetup::SelectedModel(int fallback) const
{
    const int index = int(m_Rows[ControllerRow].Value);
    return index >= 0 && index < m_Controllers.size() ? m_Controllers[index].model : fallback;
}

// Takes the model as an argument because showEvent passes the stored one and an edit passes the
// one just picked. The wheel angle sensor also needs model 1 to be on offer, since a stored model
// that is not offered shows as another entry.
void TStevraSteeringControllerSetup::UpdateModelRows(int model)
{
    m_Rows[WheelAngleSensorRow].Shown =
        FirstIndexOfModel(1) >= 0 && model == 1 && ConsoleParam(VehicleTypeParam).toInt() != StevraSteeringControllerSetupSwatherVehicleType;
    m_Rows[DirectSpoolRow].Shown = model == 0 && IsFeatureAvailable(DirectSpoolFeature);
}

bool TStevraSteeringControllerSetup::IsPwmFrequencyRowVisible() const
{
    const TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    if (!steering || steering->GetControllerName() != HMV7)
        return false;
    // Without "Auto Detect" in the list the first entry counts in its place, unlike for the
    // disengage sensor row, which needs model 0 itself to be selected.
    return int(m_Rows[ControllerRow].Value) == qMax(0, FirstIndexOfModel(0));
}

bool TStevraSteeringControllerSetup::IsDisengageSensorRowVisible() const
{
    const TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    if (!steering || steering->GetControllerName() != HMV7 || SelectedModel(-1) != 0)
        return false;
    // Without the user levels object the row stays hidden.
    return m_Levels && m_Levels->IsControlAccessible(DisengageSensorControl);
}

void TStevraSteeringControllerSetup::showEvent(QShowEvent *event)
{
    // Leaving without an edit then writes nothing.
    m_Changed = false;
    TGuidanceInfoProxy().SetEngageAllowed(false);
    m_Title = tr("Steering Controller Setup") + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveVehicle();
    setWindowTitle(m_Title);
    // The rows are built on the first show and kept; later shows just reload their values.
    if (GetPropertyCount() != RowCount)
        setProperties();
    // Discards edits that were not saved, and must run before the visibility checks, which read
    // the controller row.
    LoadValues();
    m_Rows[DisengageSensorRow].Shown = IsDisengageSensorRowVisible();
    UpdateModelRows(ConsoleParam(ControllerModelParam).toInt());
    m_Rows[PwmFrequencyRow].Shown = IsPwmFrequencyRowVisible();
    RefreshProperties();
    TInlineEdit::showEvent(event);
}

void TStevraSteeringControllerSetup::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

// The timer stopped here is started again by OnCancelEditing or OnFinishedEditing, so every way
// out of the editor has to go through one of them.
void TStevraSteeringControllerSetup::OnEditOption(int id)
{
    // The rows must not move under an open option editor.
    if (GetTimer())
        GetTimer()->stop();
    TInlineEdit::OnEditOption(id);
}

double TStevraSteeringControllerSetup::OnCancelEditing()
{
    RestartTimer();
    return TInlineEdit::OnCancelEditing();
}

void TStevraSteeringControllerSetup::RestartTimer()
{
    if (GetTimer())
        GetTimer()->start();
}

double TStevraSteeringControllerSetup::OnFinishedEditing()
{
    // A finish without an open editor changes nothing; the last edited row must not be
    // handled a second time.
    if (!IsEditing()) {
        RestartTimer();
        return 0.0;
    }
    // Set by every finished edit, even if the same option was picked again.
    m_Changed = true;
    // Taken before the base class ends the edit.
    const int row = GetEditedRow();
    const double value = TInlineEdit::OnFinishedEditing();
    if (row == ControllerRow) {
        const int index = int(value);
        if (index >= 0 && index < m_Controllers.size()) {
            UpdateModelRows(m_Controllers[index].model);
            RefreshProperties();
        }
        // Updates the two rows that depend on the selection at once, without waiting up to a
        // second for the timer.
        OnTimerRefresh();
        RefreshProperties();
    } else if (row == WheelAngleSensorRow && value != 0.0 && !(ConfigManager
                                                               && ConfigManager->IsParamStored(WheelAngleSensorTuningParam))) {
        // A user who can reach the tuning keeps the sensor enabled and is reminded to tune it; for
        // others the row goes back to "Disabled" below.
        if (m_Levels && m_Levels->IsControlAccessible(WheelAngleSensorTuningControl)) {
            m_TuningDialog->SetMessage(tr("Please perform WAS tuning before steering with this vehicle profile"));
            m_TuningDialog->ShowWindow(true);
        } else {
            m_TuningDialog->SetMessage(
                tr("The wheel angle sensor on this vehicle must be tuned by an authorized dealer before it can be used."));
            m_TuningDialog->ShowWindow(true);
            m_Rows[WheelAngleSensorRow].Value = 0.0;
            RefreshProperties();
        }
    }
    RestartTimer();
    return 0.0;
}

// The controller's name and the user's access are read anew on each tick, so the two rows follow a
// change while the page is open.
void TStevraSteeringControllerSetup::OnTimerRefresh()
{
    m_Rows[DisengageSensorRow].Shown = IsDisengageSensorRowVisible();
    m_Rows[PwmFrequencyRow].Shown = IsPwmFrequencyRowVisible();
    RefreshProperties();
}

void TStevraSteeringControllerSetup::SaveControllerSettings()
{
    // With nothing selected the stored model is left as it was.
    const int model = SelectedModel(-1);
    if (model >= 0)
        ConsoleSetParam(ControllerModelParam, model);
    // The index becomes the bus number: option 0 is saved as 1 and option 1 as 2.
    ConsoleSetParam(CanBusParam, double(int(m_Rows[CanBusRow].Value) + 1));
    ConsoleSetParam(WheelAngleSensorParam, IsOn(m_Rows[WheelAngleSensorRow].Value));
    // The flag is read from the stored parameter, because LoadValues removed it from the row: a
    // stored 0x21 with option 3 picked is saved as 0x23.
    const int swapBit = ConsoleParam(DisengageSensorParam).toInt() & StevraSteeringControllerSetupSwapDriveDirectionBit;
    ConsoleSetParam(DisengageSensorParam, (int(m_Rows[DisengageSensorRow].Value) & ~StevraSteeringControllerSetupSwapDriveDirectionBit) | swapBit);
    // Only the detected controller can drive a direct spool.
    if (model > 0)
        m_Rows[DirectSpoolRow].Value = 0.0;
    ConsoleSetParam(DirectSpoolParam, IsOn(m_Rows[DirectSpoolRow].Value));
    ConsoleSetParam(PwmFrequencyParam, IsOn(m_Rows[PwmFrequencyRow].Value) ? 1000 : 100);
    ConsoleSetParam(SteeringEngageParam, IsOn(m_Rows[SteeringEngageRow].Value));
    // Comes after all the parameters are stored, so that the update finds the new values.
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateVehicleImplementState(false, false, true);
}

bool TStevraSteeringControllerSetup::SafeToCloseWindow()
{
    if (!m_Changed)
        return true;
    const TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    // Compares the pending choice, not the stored one; the bus is converted from index to number
    // as in the save.
    if (steering && steering->IsResetRequired(SelectedModel(0), int(m_Rows[CanBusRow].Value) + 1)) {
        // Saved only once the operator agrees to the receiver's restart.
        m_ResetDialog->ShowWindow(true);
        // Keeps the page open. m_Changed stays set, so if the operator declines, nothing is
        // written and the next attempt to leave checks again.
        return false;
    }
    SaveControllerSettings();
    return true;
}

void TStevraSteeringControllerSetup::OnRestartConfirmed()
{
    // Saving comes before the receiver is reset, so the new settings are already stored when it
    // restarts. They are stored even if there is no controller object to reach the receiver
    // through.
    SaveControllerSettings();
    if (!VerdaControllerPtr)
        return;
    VerdaControllerPtr->UpdateVehicleImplementState(false, false, true);
    if (TGPSAPI *receiver = VerdaControllerPtr->m_gpsAPI)
        receiver->SetReceiverParameter(3, -1.0, -1.0);
}
