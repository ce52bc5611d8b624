/*
 * Edits the steering controller's parameters in place: a slider's NewValue goes through its slot
 * to OnValueChanged, which converts the number to its stored form, writes it to ConfigManager and
 * pushes the change to the controller. One table holds the range, parameter numbers and stored
 * form of the values; m_Values keeps them as stored, so code that displays a tenths value must
 * divide by 10. ShowWindow loads the values and Cancel's baseline before showEvent fills the
 * sliders and picks the rows. Test turns go from a button press through a single-shot timer to a
 * calibration command, guarded by GPS speed.
 */
#include "TStevraAdvancedTuning.h"

#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "ScreenGlobals.h"
#include "SteeringScreens.h"
#include "TConfigManager.h"
#include "TEditItem.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TPropertySliderWidget.h"
#include "TPushButton.h"
#include "TSteeringAPI.h"
#include "TVerdaController.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using SteeringScreens::SteeringInterface;

namespace {

// One bit within DisengageSensorTypeParam, whose other bits belong to other settings and must
// survive a change of this one.
constexpr int SwapDriveDirectionBit = 32;
constexpr int BrenvikModel = 1;
constexpr int TestTurnKind = 4;
constexpr int StopTestTurnCommand = 0;
// Test turns and the swap need the vehicle nearly still; between the two speeds the
// last answer stands, so that a speed about the limit does not flicker the buttons.
constexpr double TuningSpeedLimit = 5.0;
constexpr double TuningSpeedResume = 4.6;

// How the number on a slider relates to the number in its parameter.
enum EStoredForm
{
    // Stored as a floating-point number, unscaled.
    AsShown,
    // Stored as a whole number of tenths: 45.5 on the slider is 455 in the parameter.
    Tenths,
    // Stored as a whole number with the fraction dropped.
    Truncated,
};

// One row of the value table. Minimum, maximum and step are in the shown unit, not in the stored
// one.
struct SValueSpec
{
    const char *key;
    // Marked for translation here and translated by tr() in Setup, since a static table is built
    // without regard to the current language.
    const char *label;
    double minimum;
    double maximum;
    double step;
    int decimals;
    const char *unit;
    // The parameter with an RVC-70 chosen, and otherwise.
    int brenvikParam;
    int param;
    EStoredForm form;
};

// Indexed by EValue, so the rows must stay in the order of that enum. The first two and the last
// two rows have different parameters for the two models; the four between them use the same
// parameter for both.
const SValueSpec StevraAdvancedTuningValues[TStevraAdvancedTuning::ValueCount] = {
    {"pOnTime", QT_TR_NOOP("pTime"), 0.1, 4.0, 0.01, 2, "", 12968, 12945, AsShown},
    {"pOffTime", QT_TR_NOOP("pTime Off"), 0.1, 4.0, 0.01, 2, "", 12969, 12946, AsShown},
    {"Max PWM", QT_TR_NOOP("Maximum PWM"), 0, 100, 1, 1, "%", 12929, 12929, Tenths},
    {"WAS Gain", QT_TR_NOOP("WAS Gain"), 0, 200, 5, 0, "", 12933, 12933, Truncated},
    {"Left Min", QT_TR_NOOP("Left Minimum"), 0, 100, 1, 1, "%", 12927, 12927, Tenths},
    {"Right Min", QT_TR_NOOP("Right Minimum"), 0, 100, 1, 1, "%", 12928, 12928, Tenths},
    {"K5", QT_TR_NOOP("DGain"), -10, 10, 0.01, 3, "", 12974, 12943, AsShown},
    {"K6", QT_TR_NOOP("PGain"), -10, 10, 0.01, 3, "", 12976, 12944, AsShown},
};

// Without a ConfigManager the model is 0, which is not BrenvikModel, so the general parameter
// column applies.
int ControllerModel()
{
    return ConfigManager ? ConfigManager->GetParam(ControllerModelParam).toInt() : 0;
}

} // namespace

TStevraAdvancedTuning::TStevraAdvancedTuning(QWidget *parent) : TTaskWindow(parent) {}

// Builds the sliders, the row of minimums, the control buttons and the timer once. Visibility is
// left to showEvent, because it depends on the controller connected at that time.
void TStevraAdvancedTuning::Setup()
{
    SetTitle(tr("Advanced Steering Tuning"));
    TTaskWindow::Setup();

    using TSlot = void (TStevraAdvancedTuning::*)(float);
    // Indexed by EValue like the table; a handler out of place would write one slider's number to
    // another's parameter.
    const TSlot handlers[ValueCount] = {
        &TStevraAdvancedTuning::OnpOnTimeChanged,  &TStevraAdvancedTuning::OnpOffTimeChanged,
        &TStevraAdvancedTuning::OnMaxPWMChanged,   &TStevraAdvancedTuning::OnWASGainChanged,
        &TStevraAdvancedTuning::OnLeftMinChanged,  &TStevraAdvancedTuning::OnRightMinChanged,
        &TStevraAdvancedTuning::OnK5Changed,       &TStevraAdvancedTuning::OnK6Changed,
    };
    const EValue creationOrder[] = {PTimeValue,       PTimeOffValue,     MaxPWMValue, WASGainValue,
                                    LeftMinimumValue, RightMinimumValue, K5Value,     K6Value};
    for (EValue value : creationOrder) {
        const SValueSpec &spec = StevraAdvancedTuningValues[value];
        TEditItem record;
        record.Kind = TEditItem::NumberKind;
        record.Minimum = spec.minimum;
        record.Maximum = spec.maximum;
        record.Step = spec.step;
        record.Precision = spec.decimals;
        record.UnitText = QLatin1String(spec.unit);
        record.Title = tr(spec.label);
        record.SignedEntry = true;
        record.KeyboardEntry = true;
        auto *slider = new TPropertySliderWidget(GetContentWidget(), record, QLatin1String(spec.key));
        // m_Values holds the stored form, so 455 tenths must be handed to the slider as 45.5. The
        // value is set before NewValue is connected, so filling the slider here cannot reach a
        // handler and cause a write.
        slider->SetCurrentValue(float(StevraAdvancedTuningValues[value].form == Tenths ? m_Values[value] / 10.0 : m_Values[value]));
        slider->SetLabelText(tr(spec.label));
        connect(slider, &TPropertySliderWidget::NewValue, this, handlers[value]);
        m_Sliders[value] = slider;
    }

    m_MinimumsTogetherButton = new TPushButton(GetContentWidget(), QString(), SharedPixmapId(0), SharedPixmapId(0), -1,
                                               QString());
    connect(m_MinimumsTogetherButton, &QPushButton::clicked, this,
            &TStevraAdvancedTuning::OnAdjustMinsTogetherButtonClicked);

    // The order on screen, which differs from the enum: the gains K5 and K6 sit among the rows
    // they replace or accompany. The two minimums are left out, as they go into a row of their own
    // below.
    for (EValue value : {PTimeValue, PTimeOffValue, K5Value, MaxPWMValue, K6Value, WASGainValue}) {
        m_Sliders[value]->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        AddWidgetToLayout(m_Sliders[value]);
    }
    m_Sliders[LeftMinimumValue]->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    m_Sliders[RightMinimumValue]->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    m_MinimumsTogetherButton->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);

    // The lock button and both minimum sliders share one parent widget, so showEvent can show or
    // hide the three with a single call.
    m_MinimumsRow = new QWidget(GetContentWidget());
    m_MinimumsRow->setContentsMargins(10, 0, 0, 0);
    auto *row = new QHBoxLayout(m_MinimumsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretch 1 here against 4 for the sliders gives the button a fifth of the spare width.
    row->addWidget(m_MinimumsTogetherButton, 1);
    auto *minimums = new QVBoxLayout;
    minimums->setContentsMargins(0, 0, 0, 0);
    minimums->setSpacing(0);
    minimums->addWidget(m_Sliders[LeftMinimumValue]);
    minimums->addWidget(m_Sliders[RightMinimumValue]);
    row->addLayout(minimums, 4);
    AddWidgetToLayout(m_MinimumsRow);

    const struct
    {
        int index;
        const char *name;
        int background;
        int selected;
        const char *toolTip;
    } buttons[] = {
        {LeftTestButton, "LeftManualTest", 9, 10, "Test Left Turn"},
        {SwapButton, "SwapDriveDirection", 0, 1, "Swap Drive Direction"},
        {RightTestButton, "RightManualTest", 9, 10, "Test Right Turn"},
    };
    // The index given here is the one GetControlButton is later asked for, so both must use the
    // same constants.
    for (const auto &spec : buttons) {
        TPushButton *button = AddControlButton(spec.index, QLatin1String(spec.name), QString());
        button->SetSharedBackgrounds(SharedPixmapId(spec.background), SharedPixmapId(spec.selected));
        button->SetBackgroundDisabled(SharedPixmapId(2));
        button->SetToolTip(QLatin1String(spec.toolTip));
        SetButtonVisibility(button, true);
    }
    // The swap button is a toggle. Its handler listens to clicked, which setChecked does not emit,
    // so bringing the button in line with the stored bit here or in showEvent writes nothing back.
    TPushButton *swap = GetControlButton(SwapButton);
    swap->SetBackgroundChecked(SharedPixmapId(6));
    swap->setCheckable(true);
    swap->setChecked(m_SwapDriveDirection);
    connect(swap, &QPushButton::clicked, this, &TStevraAdvancedTuning::OnHMV7SwapDriveDirection);
    // The test buttons work on pressed and released rather than clicked, because the turn lasts as
    // long as the button is held.
    for (int index : {LeftTestButton, RightTestButton}) {
        TPushButton *button = GetControlButton(index);
        connect(button, &QPushButton::pressed, this, &TStevraAdvancedTuning::OnTestTurnPressed);
        connect(button, &QPushButton::released, this, &TStevraAdvancedTuning::OnTestTurnReleased);
    }

    // Single shot, so one press starts at most one turn. The timeout is not connected here:
    // OnTestTurnPressed connects it to the left or the right turn.
    m_TestTurnTimer = new QTimer(this);
    m_TestTurnTimer->setSingleShot(true);
    m_TestTurnTimer->setInterval(TestTurnDelayMs);
}

// --- Values --------------------------------------------------------------------------

int TStevraAdvancedTuning::Param(EValue value) const
{
    return ControllerModel() == BrenvikModel ? StevraAdvancedTuningValues[value].brenvikParam : StevraAdvancedTuningValues[value].param;
}

// Reads the values for the chosen model and takes them as the baseline for Cancel too. Calling
// this after an edit therefore makes the edited values the ones Cancel returns to.
void TStevraAdvancedTuning::LoadValues()
{
    if (!ConfigManager)
        return;
    const bool brenvik = ControllerModel() == BrenvikModel;
    for (int index = 0; index < ValueCount; ++index) {
        const SValueSpec &spec = StevraAdvancedTuningValues[index];
        const EParamID id = EParamID(brenvik ? spec.brenvikParam : spec.param);
        // The scaled and truncated forms are whole numbers in the configuration and are read as
        // such; m_Values then keeps them as doubles, still in stored form.
        const double value = spec.form == AsShown ? ConfigManager->GetParam(id).toDouble()
                                                  : double(ConfigManager->GetParamInt(id));
        m_Values[index] = value;
        m_EntryValues[index] = value;
    }
    m_SwapDriveDirection = (ConfigManager->GetParamInt(DisengageSensorTypeParam) & SwapDriveDirectionBit) != 0;
    m_SwapDriveDirectionOnEntry = m_SwapDriveDirection;
}

// Turns a slider's number into the form kept in m_Values and in the parameter.
double TStevraAdvancedTuning::ToStored(EValue value, float shown) const
{
    switch (StevraAdvancedTuningValues[value].form) {
    // Adding 0.5 before the cut rounds to the nearest tenth, which holds because these ranges
    // start at 0. A float 0.7 is slightly below 0.7 and gives 6.9999999; the cut alone would store
    // 6, with the addition it stores 7.
    case Tenths: return double(int(double(shown) * 10.0 + 0.5));
    // The cut is towards zero, so 12.9 is stored as 12.
    case Truncated: return double(int(shown));
    default: return double(shown);
    }
}

// Expects the stored form, not the shown one. It changes the configuration but does not tell the
// controller; callers follow with PushToController once their writes are done.
void TStevraAdvancedTuning::Write(EValue value, double stored)
{
    if (!ConfigManager)
        return;
    // The type in the variant follows the stored form, so whole-number parameters are not turned
    // into floating-point ones.
    const QVariant variant = StevraAdvancedTuningValues[value].form == AsShown ? QVariant(stored) : QVariant(int(stored));
    ConfigManager->SetParam(EParamID(Param(value)), variant, true);
}

void TStevraAdvancedTuning::PushToController()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateVehicleImplementState(false, false, true);
}

// The common path of the eight slider slots. With the minimums locked together, moving the left
// from 20.0 to 25.0 writes 250 to both parameters, moves the right slider to 25.0 and pushes once.
void TStevraAdvancedTuning::OnValueChanged(EValue value, float newValue)
{
    const double stored = ToStored(value, newValue);
    // The comparison is made in stored form, so a WAS Gain going from 12.2 to 12.9 stays 12 and
    // causes neither a write nor a push.
    if (stored == m_Values[value])
        return;
    m_Values[value] = stored;
    Write(value, stored);
    const bool minimum = value == LeftMinimumValue || value == RightMinimumValue;
    if (minimum && m_MinimumsTogether) {
        const EValue other = value == LeftMinimumValue ? RightMinimumValue : LeftMinimumValue;
        // Stored before the other slider is moved: should that slider report its new value, its
        // handler finds it equal to m_Values and returns, which keeps the two sliders from driving
        // each other.
        m_Values[other] = stored;
        Write(other, stored);
        m_Sliders[other]->SetCurrentValue(newValue);
    }
    // Comes after both writes, so the controller gets a locked pair in one update.
    PushToController();
}

void TStevraAdvancedTuning::OnpOnTimeChanged(float newValue)
{
    OnValueChanged(PTimeValue, newValue);
}

void TStevraAdvancedTuning::OnpOffTimeChanged(float newValue)
{
    OnValueChanged(PTimeOffValue, newValue);
}

void TStevraAdvancedTuning::OnMaxPWMChanged(float newValue)
{
    OnValueChanged(MaxPWMValue, newValue);
}

void TStevraAdvancedTuning::OnWASGainChanged(float newValue)
{
    OnValueChanged(WASGainValue, newValue);
}

void TStevraAdvancedTuning::OnLeftMinChanged(float newValue)
{
    OnValueChanged(LeftMinimumValue, newValue);
}

void TStevraAdvancedTuning::OnRightMinChanged(float newValue)
{
    OnValueChanged(RightMinimumValue, newValue);
}

void TStevraAdvancedTuning::OnK5Changed(float newValue)
{
    OnValueChanged(K5Value, newValue);
}

void TStevraAdvancedTuning::OnK6Changed(float newValue)
{
    OnValueChanged(K6Value, newValue);
}

// Locking brings the right minimum to the left one; unlocking changes no value. With 200 on the
// left and 150 on the right, locking stores 200 on the right and shows 20.0.
void TStevraAdvancedTuning::OnAdjustMinsTogetherButtonClicked()
{
    m_MinimumsTogether = !m_MinimumsTogether;
    m_MinimumsTogetherButton->SetIcon(m_MinimumsTogether ? QStringLiteral("lock") : QStringLiteral("unlock"),
                                      QSize(-1, -1), true);
    if (!m_MinimumsTogether || m_Values[RightMinimumValue] == m_Values[LeftMinimumValue])
        return;
    // Set before the slider moves, for the same reason as in OnValueChanged: a report of the new
    // value then finds nothing to change.
    m_Values[RightMinimumValue] = m_Values[LeftMinimumValue];
    Write(RightMinimumValue, m_Values[RightMinimumValue]);
    m_Sliders[RightMinimumValue]->SetCurrentValue(float(m_Values[LeftMinimumValue] / 10.0));
    PushToController();
}

// --- The HMV-7's test turns and drive direction ---------------------------------------

bool TStevraAdvancedTuning::IsHMV7() const
{
    // False without a steering interface, so a caller that got true may use SteeringInterface()
    // without a null test of its own.
    const TSteeringAPI *steering = SteeringInterface();
    return steering && steering->GetControllerName() == QLatin1String("HMV-7");
}

void TStevraAdvancedTuning::EnableControlButtons(bool enabled)
{
    // The buttons exist once Setup has run; before that there is nothing to enable.
    for (int index : {LeftTestButton, SwapButton, RightTestButton}) {
        if (TPushButton *button = GetControlButton(index))
            button->setEnabled(enabled);
    }
}

bool TStevraAdvancedTuning::IsTestButtonDown() const
{
    const TPushButton *left = GetControlButton(LeftTestButton);
    const TPushButton *right = GetControlButton(RightTestButton);
    return (left && left->isDown()) || (right && right->isDown());
}

void TStevraAdvancedTuning::CheckIfOkToTune()
{
    const TGPSInfoProxy gps;
    const double kph = double(gps.GetSpeed()) * 3.6;
    // Having no fix counts as moving too fast, since the speed then says nothing about the
    // vehicle.
    if (gps.GetFixQuality() != 0 && kph <= TuningSpeedLimit) {
        if (kph < TuningSpeedResume) {
            m_OkToTune = true;
            EnableControlButtons(true);
        }
        return;
    }
    m_OkToTune = false;
    EnableControlButtons(false);
    // The vehicle got too fast, or the fix was lost, with a test button held. setDown does not
    // emit released, so the release handler is called directly to stop the timer and the turn.
    if (IsTestButtonDown()) {
        GetControlButton(LeftTestButton)->setDown(false);
        GetControlButton(RightTestButton)->setDown(false);
        OnTestTurnReleased();
    }
}

void TStevraAdvancedTuning::OnTestTurnPressed()
{
    // Removes the target of an earlier press; otherwise a left press followed by a right one could
    // start both turns at one timeout.
    disconnect(m_TestTurnTimer, &QTimer::timeout, nullptr, nullptr);
    // Checks the speed at the moment of the press instead of relying on the last GPS update. If
    // the check fails it also lets the button up.
    CheckIfOkToTune();
    if (!m_OkToTune)
        return;
    // sender() tells the two buttons apart, so this slot works only when reached through their
    // signals.
    if (sender() == GetControlButton(LeftTestButton))
        connect(m_TestTurnTimer, &QTimer::timeout, this, &TStevraAdvancedTuning::OnHMV7TestLeftTurn);
    else if (sender() == GetControlButton(RightTestButton))
        connect(m_TestTurnTimer, &QTimer::timeout, this, &TStevraAdvancedTuning::OnHMV7TestRightTurn);
    // The turn starts when the delay has run out with the button still held; a release after 300
    // of the 500 ms stops the timer first.
    m_TestTurnTimer->start();
}

void TStevraAdvancedTuning::OnHMV7TestLeftTurn()
{
    if (!IsHMV7())
        return;
    // The second argument is the direction: 0 for left, 1 for right.
    SteeringInterface()->StartCalibration(TestTurnKind, 0);
    // Lets hideEvent stop the turn even if the button no longer counts as down.
    m_TestTurnRunning = true;
}

void TStevraAdvancedTuning::OnHMV7TestRightTurn()
{
    if (!IsHMV7())
        return;
    SteeringInterface()->StartCalibration(TestTurnKind, 1);
    m_TestTurnRunning = true;
}

// Ends a test turn whatever stage it has reached. The stop command goes out even when the delay
// had not run out and no turn was started.
void TStevraAdvancedTuning::OnTestTurnReleased()
{
    // Stopped before the command below, so that no pending timeout starts a turn after the stop.
    m_TestTurnTimer->stop();
    disconnect(m_TestTurnTimer, &QTimer::timeout, nullptr, nullptr);
    m_TestTurnRunning = false;
    if (IsHMV7())
        SteeringInterface()->ControlCalibration(TestTurnKind, StopTestTurnCommand);
}

void TStevraAdvancedTuning::WriteSwapBit(bool swap)
{
    if (!ConfigManager)
        return;
    // Reads the parameter again and changes the one bit: 5 becomes 37 with the swap and 37 becomes
    // 5 without it.
    const int type = ConfigManager->GetParamInt(DisengageSensorTypeParam);
    ConfigManager->SetParam(DisengageSensorTypeParam,
                            swap ? type | SwapDriveDirectionBit : type & ~SwapDriveDirectionBit, true);
}

// The member follows the button in any case, while the parameter and the controller are touched
// only with an HMV-7.
void TStevraAdvancedTuning::OnHMV7SwapDriveDirection(bool swap)
{
    m_SwapDriveDirection = swap;
    if (!IsHMV7())
        return;
    WriteSwapBit(swap);
    PushToController();
}

// --- Showing and closing -------------------------------------------------------------

void TStevraAdvancedTuning::showEvent(QShowEvent *event)
{
    // The code below uses the sliders and buttons, which Setup creates.
    SetupIfRequired();
    // These four are stored as shown and need no division, unlike the percentages further down.
    for (EValue value : {PTimeValue, PTimeOffValue, K5Value, K6Value})
        m_Sliders[value]->SetCurrentValue(float(m_Values[value]));
    // Hidden first and shown again below for the HMV-7, so buttons left from an earlier controller
    // do not stay up.
    for (int index : {LeftTestButton, SwapButton, RightTestButton})
        SetButtonVisibility(index, false);
    if (TSteeringAPI *steering = SteeringInterface()) {
        const QString name = steering->GetControllerName();
        const bool hmv7 = name == QLatin1String("HMV-7");
        const bool swatherRvc = name == QLatin1String("RVC-70") && ConfigManager
                             && ConfigManager->GetParam(VehicleTypeParam).toInt() == SwatherVehicleType;
        if (hmv7) {
            m_Sliders[MaxPWMValue]->SetCurrentValue(float(m_Values[MaxPWMValue] / 10.0));
            m_Sliders[WASGainValue]->SetCurrentValue(float(m_Values[WASGainValue]));
            m_Sliders[LeftMinimumValue]->SetCurrentValue(float(m_Values[LeftMinimumValue] / 10.0));
            m_Sliders[RightMinimumValue]->SetCurrentValue(float(m_Values[RightMinimumValue] / 10.0));
            m_MinimumsTogetherButton->SetIcon(m_MinimumsTogether ? QStringLiteral("lock") : QStringLiteral("unlock"),
                                              QSize(-1, -1), true);
        }
        // The gains are offered for an RVC-70 on a swather, and the rows after them for the HMV-7,
        // so the two groups do not appear together.
        m_Sliders[K5Value]->setVisible(swatherRvc);
        m_Sliders[K6Value]->setVisible(swatherRvc);
        m_Sliders[MaxPWMValue]->setVisible(hmv7);
        m_Sliders[WASGainValue]->setVisible(hmv7);
        m_MinimumsRow->setVisible(hmv7);
        if (hmv7) {
            // Read afresh at showing, as Cancel's baseline for the swap is the state the button
            // starts from.
            m_SwapDriveDirection = ConfigManager && (ConfigManager->GetParamInt(DisengageSensorTypeParam)
                                                     & SwapDriveDirectionBit) != 0;
            m_SwapDriveDirectionOnEntry = m_SwapDriveDirection;
            const TGPSInfoProxy gps;
            // There is no earlier answer to keep at this point, so the upper limit alone decides:
            // at 4.8 km/h the buttons start enabled, although a vehicle slowing down to 4.8 with
            // the window open would still wait for less than 4.6.
            m_OkToTune = gps.GetFixQuality() != 0 && double(gps.GetSpeed()) * 3.6 < TuningSpeedLimit;
            for (int index : {LeftTestButton, SwapButton, RightTestButton})
                SetButtonVisibility(index, true);
            EnableControlButtons(m_OkToTune);
            GetControlButton(SwapButton)->setChecked(m_SwapDriveDirection);
            // From here on GPS data keeps the buttons up to date. The unique connection prevents a
            // second showing from doubling the calls.
            if (VerdaControllerPtr && VerdaControllerPtr->m_gpsCoordinator)
                connect(VerdaControllerPtr->m_gpsCoordinator, &TGPSCoordinator::OnGPSData, this,
                        &TStevraAdvancedTuning::CheckIfOkToTune, Qt::UniqueConnection);
        }
    }
    TTaskWindow::showEvent(event);
}

void TStevraAdvancedTuning::hideEvent(QHideEvent *event)
{
    // A hidden window can no longer see its buttons released: a turn it started, or a
    // button held as it went, is stopped here.
    if (m_TestTurnRunning || IsTestButtonDown()) {
        // The condition above cannot hold before Setup has made both buttons, so they are used
        // without a null test.
        GetControlButton(LeftTestButton)->setDown(false);
        GetControlButton(RightTestButton)->setDown(false);
        OnTestTurnReleased();
    }
    TTaskWindow::hideEvent(event);
}

void TStevraAdvancedTuning::ShowWindow(bool modal)
{
    // Must precede the base call, because showEvent fills the sliders from m_Values.
    LoadValues();
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::VehicleProfileLoaded, this,
                &TStevraAdvancedTuning::OnVehicleProfileLoadedSlot, Qt::UniqueConnection);
    TTaskWindow::ShowWindow(modal);
}

void TStevraAdvancedTuning::HideWindow()
{
    if (VerdaControllerPtr)
        disconnect(VerdaControllerPtr, &TVerdaController::VehicleProfileLoaded, this,
                   &TStevraAdvancedTuning::OnVehicleProfileLoadedSlot);
    TTaskWindow::HideWindow();
}

void TStevraAdvancedTuning::OnVehicleProfileLoadedSlot()
{
    // The loaded profile's values also become Cancel's baseline, so Cancel does not write the
    // former profile's values into it.
    LoadValues();
}

void TStevraAdvancedTuning::DisconnectGPSData()
{
    if (VerdaControllerPtr && VerdaControllerPtr->m_gpsCoordinator)
        disconnect(VerdaControllerPtr->m_gpsCoordinator, &TGPSCoordinator::OnGPSData, this,
                   &TStevraAdvancedTuning::CheckIfOkToTune);
}

// Nothing is left to save here: each change was written when it was made.
void TStevraAdvancedTuning::OnOk()
{
    DisconnectGPSData();
    TTaskWindow::OnOk();
}

// Writes back the values that differ from the baseline, with one push at the end at most.
void TStevraAdvancedTuning::OnCancel()
{
    DisconnectGPSData();
    bool written = false;
    for (int index = 0; index < ValueCount; ++index) {
        if (m_Values[index] == m_EntryValues[index])
            continue;
        Write(EValue(index), m_EntryValues[index]);
        written = true;
    }
    // The swap and the values share a push: its branch covers restored values too, and the other
    // runs when values alone were written.
    if (IsHMV7() && m_SwapDriveDirection != m_SwapDriveDirectionOnEntry) {
        WriteSwapBit(m_SwapDriveDirectionOnEntry);
        PushToController();
    } else if (written) {
        PushToController();
    }
    TTaskWindow::OnCancel();
}
