/*
 * Lets the user tune the wheel angle sensor's gains, RPM limit and deadband speed while the
 * vehicle responds. ShowWindow loads the stored parameters into a working copy and a baseline, and
 * showEvent puts the working copy into the widgets. Each real edit is stored and pushed to the
 * controller at once, without waiting for OK. Cancel therefore has to undo: it writes the baseline
 * back wherever the working copy differs from it.
 */
#include "TStevraWASTuning.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TEditItem.h"
#include "TPropertySliderWidget.h"
#include "TPropertyWidget.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"

#include <QShowEvent>

#include <cmath>

namespace {

constexpr EParamID BoosterParam = EParamID(12983);
// Names the same parameter as the Max RPM row of the slider table. OnOk writes through this
// constant and the slider through the row, so the two must stay equal.
constexpr EParamID MaxRPMParam = EParamID(12982);
constexpr int RPMUnit = 137;
constexpr int DistanceUnit = 1;
constexpr int HourUnit = 128;
// Single-precision constants widened, so that 10.0 lies inside the gains' range.
constexpr double GainMaximum = double(10.0001f);
// A hundred steps of the widened 0.1 come to about 10.00000015, just over 10.0 but still below
// GainMaximum.
constexpr double GainStep = double(0.1f);

struct SSliderSpec
{
    int param;
    const char *caption;
    const char *key;
    double minimum;
    double maximum;
    double step;
    int decimals;
};

// Row order is a contract: the ESlider values index this table as well as the value arrays, and
// Setup's handler and unit arrays run parallel to it. Moving a row means moving its partners.
// QT_TR_NOOP only marks the captions; tr() translates them when Setup runs.
const SSliderSpec Sliders[TStevraWASTuning::SliderCount] = {
    {12974, QT_TR_NOOP("Low Speed Differential Gain"), "K5Low", 0, GainMaximum, GainStep, 1},
    {12975, QT_TR_NOOP("High Speed Differential Gain"), "K5High", 0, GainMaximum, GainStep, 1},
    {12976, QT_TR_NOOP("Low Speed Proportional Gain"), "K6Low", 0, GainMaximum, GainStep, 1},
    {12977, QT_TR_NOOP("High Speed Proportional Gain"), "K6High", 0, GainMaximum, GainStep, 1},
    {12982, QT_TR_NOOP("Max RPM"), "MaxRPM", 0, 150, 1, 0},
    {12984, QT_TR_NOOP("Deadband Speed Limit"), "DBSpeedLimit", 2, 10, 1, 0},
};

// A unit number at or past the end of the table gives an empty abbreviation.
QString StevraWASTuningAbbreviation(int unit)
{
    return unit < TUnitAbbreviations::UnitCount ? TUnitAbbreviations::UnitAbbreviations[unit] : QString();
}

// A value that is not a number differs from everything, itself included.
bool Differs(double a, double b)
{
    return !(a == b);
}

} // namespace

TStevraWASTuning::TStevraWASTuning(QWidget *parent) : TTaskWindow(parent) {}

void TStevraWASTuning::Setup()
{
    SetWindowContentHeight(ContentHeight);
    SetTitle(tr("Wheel Angle Sensor Tuning"));
    TTaskWindow::Setup();

    using TSlot = void (TStevraWASTuning::*)(float);
    // NewValue carries a value but not which slider sent it, so each slider gets a slot of its own
    // that adds the index.
    const TSlot handlers[SliderCount] = {
        &TStevraWASTuning::OnK5LowChanged, &TStevraWASTuning::OnK5HighChanged, &TStevraWASTuning::OnK6LowChanged,
        &TStevraWASTuning::OnK6HighChanged, &TStevraWASTuning::OnMaxRPMChanged, &TStevraWASTuning::OnDBSpeedLimitChanged,
    };
    // The gains have no unit. The leading space separates the number from its unit, and the speed
    // unit is joined from a distance and an hour abbreviation.
    const QString units[SliderCount] = {
        QString(), QString(), QString(), QString(), QStringLiteral(" ") + StevraWASTuningAbbreviation(RPMUnit),
        QStringLiteral(" ") + StevraWASTuningAbbreviation(DistanceUnit) + QStringLiteral("/") + StevraWASTuningAbbreviation(HourUnit),
    };
    for (int index = 0; index < SliderCount; ++index) {
        const SSliderSpec &spec = Sliders[index];
        TEditItem record;
        record.Kind = TEditItem::NumberKind;
        record.Minimum = spec.minimum;
        record.Maximum = spec.maximum;
        record.Step = spec.step;
        record.Precision = spec.decimals;
        record.Title = tr(spec.caption);
        record.UnitText = units[index];
        record.Value = m_Values[index];
        record.SignedEntry = true;
        record.KeyboardEntry = true;
        auto *slider = new TPropertySliderWidget(GetContentWidget(), record, QLatin1String(spec.key));
        // Set before the signal is connected, so filling in the starting value cannot reach the
        // handler and be taken for an edit.
        slider->SetCurrentValue(float(m_Values[index]));
        slider->SetLabelText(tr(spec.caption));
        connect(slider, &TPropertySliderWidget::NewValue, this, handlers[index]);
        m_Sliders[index] = slider;
    }

    TEditItem booster;
    booster.Kind = TEditItem::ChoiceKind;
    booster.Title = tr("Steering Booster");
    booster.Minimum = 0;
    booster.Maximum = 1;
    booster.Step = 1;
    // The position in this list is the stored meaning: 0 is disabled and 1 enabled, which
    // showEvent and OnSteeringBoosterChanged rely on.
    booster.Options.append(tr("Disabled"));
    booster.Options.append(tr("Enabled"));
    booster.UnitsType = EUnitsType(RPMUnit);
    m_BoosterSelector = new TPropertyWidget(GetContentWidget(), -1);
    m_BoosterSelector->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_BoosterSelector->SetProperties(booster);
    m_BoosterSelector->SetPropertyName(tr("Steering Booster"));
    // A starting text only; showEvent selects the loaded setting.
    m_BoosterSelector->SetPropertyValue(booster.Options.value(0));
    connect(m_BoosterSelector, &TPropertyWidget::NewValue, this, &TStevraWASTuning::OnSteeringBoosterChanged);

    for (TPropertySliderWidget *slider : m_Sliders) {
        slider->setFixedHeight(SliderHeight);
        AddWidgetToLayout(slider);
        slider->show();
    }
    m_BoosterSelector->setFixedHeight(PROPERTY_WIDGET_HEIGHT);
    AddWidgetToLayout(m_BoosterSelector);
    m_BoosterSelector->show();
}

// Fills the working copy and the baseline together, so right after a load nothing counts as
// changed. Without a configuration manager both keep their earlier values.
void TStevraWASTuning::LoadTuningParameters()
{
    if (!ConfigManager)
        return;
    for (int index = 0; index < SliderCount; ++index) {
        m_Values[index] = ConfigManager->GetParam(EParamID(Sliders[index].param)).toDouble();
        m_LoadedValues[index] = m_Values[index];
    }
    m_Booster = ConfigManager->GetParam(BoosterParam).toBool();
    m_LoadedBooster = m_Booster;
}

void TStevraWASTuning::showEvent(QShowEvent *event)
{
    TTaskWindow::showEvent(event);
    for (int index = 0; index < SliderCount; ++index)
        m_Sliders[index]->SetCurrentValue(float(m_Values[index]));
    m_BoosterSelector->SetNumericalValue(m_Booster ? 1.0 : 0.0);
}

void TStevraWASTuning::ShowWindow(bool modal)
{
    // Loading comes before the base class shows the window, because showEvent fills the widgets
    // from these values.
    LoadTuningParameters();
    // The unique connection keeps a repeated ShowWindow from making the slot run twice per signal.
    // HideWindow removes it, and profiles loaded while hidden are picked up by the load above.
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::VehicleProfileLoaded, this,
                &TStevraWASTuning::OnVehicleProfileLoadedSlot, Qt::UniqueConnection);
    TTaskWindow::ShowWindow(modal);
}

void TStevraWASTuning::HideWindow()
{
    if (VerdaControllerPtr)
        disconnect(VerdaControllerPtr, &TVerdaController::VehicleProfileLoaded, this,
                   &TStevraWASTuning::OnVehicleProfileLoadedSlot);
    TTaskWindow::HideWindow();
}

// Moves the baseline to the new profile as well, so a later cancel does not write the previous
// profile's values into it.
void TStevraWASTuning::OnVehicleProfileLoadedSlot()
{
    LoadTuningParameters();
}

// Callers store the changed parameter first, so the update is requested only once the new value is
// in the configuration.
void TStevraWASTuning::PushToController()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateVehicleImplementState(false, false, true);
}

void TStevraWASTuning::OnSliderChanged(ESlider slider, float newValue)
{
    const double value = double(newValue);
    // Stops echoes: a slider reporting 75 when 75 is already held causes neither a write nor a
    // push.
    if (value == m_Values[slider])
        return;
    // Only the working copy moves. If K5Low goes from 2 to 3.5, parameter 12974 becomes 3.5 at
    // once while the baseline stays at 2, and cancel writes 2 back.
    m_Values[slider] = value;
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(Sliders[slider].param), value, true);
    PushToController();
}

void TStevraWASTuning::OnK5LowChanged(float newValue)
{
    OnSliderChanged(K5LowSlider, newValue);
}

void TStevraWASTuning::OnK5HighChanged(float newValue)
{
    OnSliderChanged(K5HighSlider, newValue);
}

void TStevraWASTuning::OnK6LowChanged(float newValue)
{
    OnSliderChanged(K6LowSlider, newValue);
}

void TStevraWASTuning::OnK6HighChanged(float newValue)
{
    OnSliderChanged(K6HighSlider, newValue);
}

void TStevraWASTuning::OnMaxRPMChanged(float newValue)
{
    OnSliderChanged(MaxRPMSlider, newValue);
}

void TStevraWASTuning::OnDBSpeedLimitChanged(float newValue)
{
    OnSliderChanged(DBSpeedLimitSlider, newValue);
}

void TStevraWASTuning::OnSteeringBoosterChanged()
{
    // The signal's value is not used; the selector is read back instead, and any number other than
    // 0 means enabled.
    const bool booster = m_BoosterSelector->GetNumericalValue() != 0.0;
    if (booster == m_Booster)
        return;
    m_Booster = booster;
    if (ConfigManager)
        ConfigManager->SetParam(BoosterParam, booster, true);
    PushToController();
}

// Edits were stored as they were made, so nothing else is left to save here, and no push is
// needed.
void TStevraWASTuning::OnOk()
{
    // Stored even unchanged: its presence marks the vehicle's sensor as tuned.
    if (ConfigManager)
        ConfigManager->SetParam(MaxRPMParam, m_Values[MaxRPMSlider], true);
    TTaskWindow::OnOk();
}

// Compares end states, not edits: a slider moved from 40 to 60 and back to 40 is not rewritten.
// The working copy keeps its values, since the next ShowWindow loads it afresh.
void TStevraWASTuning::OnCancel()
{
    bool written = false;
    for (int index = 0; index < SliderCount; ++index) {
        // A baseline that is not a number differs even from itself, so it is written back whether
        // or not the slider was touched.
        if (!Differs(m_Values[index], m_LoadedValues[index]))
            continue;
        if (ConfigManager)
            ConfigManager->SetParam(EParamID(Sliders[index].param), m_LoadedValues[index], true);
        written = true;
    }
    if (m_Booster != m_LoadedBooster) {
        if (ConfigManager)
            ConfigManager->SetParam(BoosterParam, m_LoadedBooster, true);
        written = true;
    }
    // One push covers all restored parameters, and comes after the last of them is written. If
    // nothing differed, the controller is left alone.
    if (written)
        PushToController();
    TTaskWindow::OnCancel();
}
