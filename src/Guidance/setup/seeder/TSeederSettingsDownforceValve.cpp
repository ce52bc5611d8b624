#include "TSeederSettingsDownforceValve.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "TAppUserLevels.h"
#include "TSystemSettingsProxy.h"

using namespace SeederChannelRows;
using GPSSetupRows::MakeChoice;
using GPSSetupRows::MakeNumber;

namespace {

constexpr int AddDitherParam = 9590;
constexpr int MinimumPwmParam = 9591;
constexpr int MaximumPwmParam = 9592;
constexpr int ResponseParam = 9593;
constexpr int MaximumPressureParam = 9599;
constexpr int MinimumVoltageParam = 9600;
constexpr int MaximumVoltageParam = 9601;
constexpr int AdcOffsetParam = 9602;

// The highest options of the PWM lists: 40 % and 100 %.
constexpr int HighestMinimumPwm = 7;
constexpr int HighestMaximumPwm = 14;

// Units kind of a pressure.
constexpr int PressureUnits = 82;

void MakeVoltage(TEditProperty &row, const QString &label, const QString &icon)
{
    MakeNumber(row, label, 0, 5, icon);
    row.Step = double(0.1f);
    row.Precision = 2;
    row.UnitText = QStringLiteral(" V");
}

} // namespace

TSeederSettingsDownforceValve::TSeederSettingsDownforceValve(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, true)
    , m_UserLevels(userLevels)
{
}

void TSeederSettingsDownforceValve::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    setWindowTitle(tr("Down Force Valve Setup") + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement());
    if (!m_RowsBuilt) {
        m_RowsBuilt = true;
        setProperties();
    }
    RestoreSettings();
    TInlineEdit::showEvent(event);
}

void TSeederSettingsDownforceValve::setProperties()
{
    MakeChoice(m_Rows[AddDitherRow], tr("Add Dither"), {tr("Disabled"), tr("Enabled")}, {QStringLiteral("add-dither")});
    MakeChoice(m_Rows[MinimumPwmRow], tr("Minimum PWM"), MinimumPwmOptions(), {QStringLiteral("min-PWM")});
    MakeChoice(m_Rows[MaximumPwmRow], tr("Maximum PWM"), MaximumPwmOptions(), {QStringLiteral("max-PWM")});
    MakeChoice(m_Rows[ControllerResponseRow], tr("Controller Response"),
               {tr("Fastest"), tr("Medium fast"), tr("Medium slow"), tr("Slowest")},
               {QStringLiteral("controller-response")});
    TEditProperty &pressure = m_Rows[MaximumPressureRow];
    MakeNumber(pressure, tr("Maximum Pressure"), 0, 20000, QStringLiteral("max-pressure"));
    pressure.Precision = 1;
    pressure.UnitsType = EUnitsType(PressureUnits);
    MakeVoltage(m_Rows[MinimumVoltageRow], tr("Minimum Voltage"), QStringLiteral("voltage-min"));
    MakeVoltage(m_Rows[MaximumVoltageRow], tr("Maximum Voltage"), QStringLiteral("voltage-max"));
    MakeNumber(m_Rows[AdcOffsetRow], tr("ADC Offset"), 0, 200, QStringLiteral("REQ_ICON"));
    Show(m_Rows[AddDitherRow], m_AddDither);
    Show(m_Rows[MinimumPwmRow], m_MinPwm);
    Show(m_Rows[MaximumPwmRow], m_MaxPwm);
    Show(m_Rows[ControllerResponseRow], m_ControllerResponse);
    TInlineEdit::setProperties(m_Rows.data(), RowCount);
}

void TSeederSettingsDownforceValve::RestoreSettings()
{
    m_AddDither = BoolParam(AddDitherParam);
    m_MinPwm = IntParam(MinimumPwmParam);
    m_MaxPwm = IntParam(MaximumPwmParam);
    m_ControllerResponse = IntParam(ResponseParam);
    m_MaxPressure = float(DoubleParam(MaximumPressureParam));
    m_MinVoltage = float(DoubleParam(MinimumVoltageParam));
    m_MaxVoltage = float(DoubleParam(MaximumVoltageParam));
    m_AdcOffset = IntParam(AdcOffsetParam);
    // A stored pair over the limit gives way on the maximum side.
    UpdateMaxPwmLimit();
    UpdateMinPwmLimit();
    RefreshProperties();
}

void TSeederSettingsDownforceValve::RefreshProperties()
{
    if (GetPropertyCount() == RowCount) {
        Show(m_Rows[AddDitherRow], m_AddDither);
        Show(m_Rows[MinimumPwmRow], m_MinPwm);
        Show(m_Rows[MaximumPwmRow], m_MaxPwm);
        Show(m_Rows[ControllerResponseRow], m_ControllerResponse);
        Show(m_Rows[MaximumPressureRow], m_MaxPressure);
        Show(m_Rows[MinimumVoltageRow], m_MinVoltage);
        Show(m_Rows[MaximumVoltageRow], m_MaxVoltage);
        const int level = m_UserLevels ? m_UserLevels->GetUserLevel() : 0;
        Show(m_Rows[AdcOffsetRow], m_AdcOffset, level == 3 || level == 4);
    }
    TInlineEdit::RefreshProperties();
}

double TSeederSettingsDownforceValve::OnFinishedEditing()
{
    const float value = float(TInlineEdit::OnFinishedEditing());
    switch (GetEditedRow()) {
    case AddDitherRow: m_AddDither = value != 0.0f; break;
    case MinimumPwmRow:
        m_MinPwm = Whole(value);
        UpdateMaxPwmLimit();
        break;
    case MaximumPwmRow:
        m_MaxPwm = Whole(value);
        UpdateMinPwmLimit();
        break;
    case ControllerResponseRow: m_ControllerResponse = Whole(value); break;
    case MaximumPressureRow: m_MaxPressure = value; break;
    case MinimumVoltageRow: m_MinVoltage = value; break;
    case MaximumVoltageRow: m_MaxVoltage = value; break;
    case AdcOffsetRow: m_AdcOffset = Whole(value); break;
    default: break;
    }
    RefreshProperties();
    return 0;
}

void TSeederSettingsDownforceValve::StoreSettings()
{
    using GPSSetupRows::SetParam;
    SetParam(AddDitherParam, m_AddDither);
    SetParam(MinimumPwmParam, m_MinPwm);
    SetParam(MaximumPwmParam, m_MaxPwm);
    SetParam(ResponseParam, m_ControllerResponse);
    SetParam(MaximumPressureParam, double(m_MaxPressure));
    SetParam(MinimumVoltageParam, double(m_MinVoltage));
    SetParam(MaximumVoltageParam, double(m_MaxVoltage));
    SetParam(AdcOffsetParam, m_AdcOffset);
}

bool TSeederSettingsDownforceValve::SafeToCloseWindow()
{
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}

void TSeederSettingsDownforceValve::SetMaxPwmLimit(int index)
{
    m_Rows[MaximumPwmRow].Maximum = index;
    if (m_MaxPwm > index)
        m_MaxPwm = index;
}

void TSeederSettingsDownforceValve::SetMinPwmLimit(int index)
{
    m_Rows[MinimumPwmRow].Maximum = index;
    if (m_MinPwm > index)
        m_MinPwm = index;
}

void TSeederSettingsDownforceValve::UpdateMaxPwmLimit()
{
    // From 25 % on, each step of the minimum takes a step off the maximum's list.
    switch (m_MinPwm) {
    case 4: SetMaxPwmLimit(14); break;
    case 5: SetMaxPwmLimit(13); break;
    case 6: SetMaxPwmLimit(12); break;
    case 7: SetMaxPwmLimit(11); break;
    default: m_Rows[MaximumPwmRow].Maximum = HighestMaximumPwm; break;
    }
}

void TSeederSettingsDownforceValve::UpdateMinPwmLimit()
{
    switch (m_MaxPwm) {
    case 12: SetMinPwmLimit(6); break;
    case 13: SetMinPwmLimit(5); break;
    case 14: SetMinPwmLimit(4); break;
    default: m_Rows[MinimumPwmRow].Maximum = HighestMinimumPwm; break;
    }
}
