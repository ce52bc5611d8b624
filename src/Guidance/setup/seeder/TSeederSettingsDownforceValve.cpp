/*
 * Edits eight valve settings as rows of an inline editor, working on member copies of the
 * parameters. Showing the page builds the rows once and then loads the members. Each finished edit
 * updates one member and redraws the rows, and closing the page writes all eight back. The two PWM
 * members hold option indexes, and each one limits the other's list, so both limits are worked out
 * after loading and the opposite one after an edit.
 */
#include "TSeederSettingsDownforceValve.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TSystemSettingsProxy.h"

namespace {

constexpr int AddDitherParam = 9590;
constexpr int DownForceMinimumPwmParam = 9591;
constexpr int DownForceMaximumPwmParam = 9592;
constexpr int DownForceResponseParam = 9593;
constexpr int MaximumPressureParam = 9599;
constexpr int DownForceMinimumVoltageParam = 9600;
constexpr int DownForceMaximumVoltageParam = 9601;
constexpr int AdcOffsetParam = 9602;

// The highest options of the PWM lists: 40 % and 100 %.
constexpr int HighestMinimumPwm = 7;
// These are list indexes, not percentages. Near the top a step is 5 %, so minimum 4 to 7 means 25
// to 40 % and maximum 11 to 14 means 85 to 100 %.
constexpr int HighestMaximumPwm = 14;

void MakeVoltage(TEditProperty &row, const QString &label, const QString &icon)
{
    GPSSetupRows::MakeNumber(row, label, 0, 5, icon);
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
        // Has to come before RestoreSettings, which writes the PWM limits into the rows and whose
        // refresh fills them only once they are registered.
        setProperties();
    }
    RestoreSettings();
    TInlineEdit::showEvent(event);
}

void TSeederSettingsDownforceValve::setProperties()
{
    GPSSetupRows::MakeChoice(m_Rows[AddDitherRow], tr("Add Dither"), {tr("Disabled"), tr("Enabled")}, {QStringLiteral("add-dither")});
    GPSSetupRows::MakeChoice(m_Rows[MinimumPwmRow], tr("Minimum PWM"), SeederChannelRows::MinimumPwmOptions(), {QStringLiteral("min-PWM")});
    GPSSetupRows::MakeChoice(m_Rows[MaximumPwmRow], tr("Maximum PWM"), SeederChannelRows::MaximumPwmOptions(), {QStringLiteral("max-PWM")});
    GPSSetupRows::MakeChoice(m_Rows[ControllerResponseRow], tr("Controller Response"),
                             {tr("Fastest"), tr("Medium fast"), tr("Medium slow"), tr("Slowest")},
                             {QStringLiteral("controller-response")});
    TEditProperty &pressure = m_Rows[MaximumPressureRow];
    GPSSetupRows::MakeNumber(pressure, tr("Maximum Pressure"), 0, 20000, QStringLiteral("max-pressure"));
    pressure.Precision = 1;
    pressure.UnitsType = EUnitsType(PressureUnits);
    MakeVoltage(m_Rows[MinimumVoltageRow], tr("Minimum Voltage"), QStringLiteral("voltage-min"));
    MakeVoltage(m_Rows[MaximumVoltageRow], tr("Maximum Voltage"), QStringLiteral("voltage-max"));
    GPSSetupRows::MakeNumber(m_Rows[AdcOffsetRow], tr("ADC Offset"), 0, 200, QStringLiteral("REQ_ICON"));
    SeederChannelRows::Show(m_Rows[AddDitherRow], m_AddDither);
    SeederChannelRows::Show(m_Rows[MinimumPwmRow], m_MinPwm);
    SeederChannelRows::Show(m_Rows[MaximumPwmRow], m_MaxPwm);
    SeederChannelRows::Show(m_Rows[ControllerResponseRow], m_ControllerResponse);
    // Registers the row count that RefreshProperties tests before it touches the rows.
    TInlineEdit::setProperties(m_Rows.data(), RowCount);
}

void TSeederSettingsDownforceValve::RestoreSettings()
{
    m_AddDither = SeederChannelRows::BoolParam(AddDitherParam);
    m_MinPwm = SeederChannelRows::IntParam(DownForceMinimumPwmParam);
    m_MaxPwm = SeederChannelRows::IntParam(DownForceMaximumPwmParam);
    m_ControllerResponse = SeederChannelRows::IntParam(DownForceResponseParam);
    m_MaxPressure = float(SeederChannelRows::DoubleParam(MaximumPressureParam));
    m_MinVoltage = float(SeederChannelRows::DoubleParam(DownForceMinimumVoltageParam));
    m_MaxVoltage = float(SeederChannelRows::DoubleParam(DownForceMaximumVoltageParam));
    m_AdcOffset = SeederChannelRows::IntParam(AdcOffsetParam);
    // A stored pair over the limit gives way on the maximum side.
    UpdateMaxPwmLimit();
    // Runs on the maximum that was just cut. A stored 7 and 14 (40 % and 100 %) becomes 7 and 11,
    // which is 125 %, and the minimum keeps its full list. In the opposite order the 14 would pull
    // the minimum down to 4 instead.
    UpdateMinPwmLimit();
    RefreshProperties();
}

void TSeederSettingsDownforceValve::RefreshProperties()
{
    if (GetPropertyCount() == RowCount) {
        SeederChannelRows::Show(m_Rows[AddDitherRow], m_AddDither);
        SeederChannelRows::Show(m_Rows[MinimumPwmRow], m_MinPwm);
        SeederChannelRows::Show(m_Rows[MaximumPwmRow], m_MaxPwm);
        SeederChannelRows::Show(m_Rows[ControllerResponseRow], m_ControllerResponse);
        SeederChannelRows::Show(m_Rows[MaximumPressureRow], m_MaxPressure);
        SeederChannelRows::Show(m_Rows[MinimumVoltageRow], m_MinVoltage);
        SeederChannelRows::Show(m_Rows[MaximumVoltageRow], m_MaxVoltage);
        // Without user levels the level counts as 0, which hides the ADC offset; only levels 3 and
        // 4 see it.
        const int level = m_UserLevels ? m_UserLevels->GetUserLevel() : 0;
        SeederChannelRows::Show(m_Rows[AdcOffsetRow], m_AdcOffset, level == 3 || level == 4);
    }
    TInlineEdit::RefreshProperties();
}

double TSeederSettingsDownforceValve::OnFinishedEditing()
{
    const float value = float(TInlineEdit::OnFinishedEditing());
    switch (GetEditedRow()) {
    case AddDitherRow: m_AddDither = value != 0.0f; break;
    case MinimumPwmRow:
        // Only the other list needs a new limit. The list just used was already cut to suit the
        // other value, so a choice within it narrows the other list without moving its value; the
        // clamping matters for stored pairs.
        m_MinPwm = SeederChannelRows::Whole(value);
        UpdateMaxPwmLimit();
        break;
    case MaximumPwmRow:
        m_MaxPwm = SeederChannelRows::Whole(value);
        UpdateMinPwmLimit();
        break;
    case ControllerResponseRow: m_ControllerResponse = SeederChannelRows::Whole(value); break;
    case MaximumPressureRow: m_MaxPressure = value; break;
    case MinimumVoltageRow: m_MinVoltage = value; break;
    case MaximumVoltageRow: m_MaxVoltage = value; break;
    case AdcOffsetRow: m_AdcOffset = SeederChannelRows::Whole(value); break;
    default: break;
    }
    RefreshProperties();
    return 0;
}

void TSeederSettingsDownforceValve::StoreSettings()
{
    using GPSSetupRows::SetParam;
    SetParam(AddDitherParam, m_AddDither);
    SetParam(DownForceMinimumPwmParam, m_MinPwm);
    SetParam(DownForceMaximumPwmParam, m_MaxPwm);
    SetParam(DownForceResponseParam, m_ControllerResponse);
    SetParam(MaximumPressureParam, double(m_MaxPressure));
    SetParam(DownForceMinimumVoltageParam, double(m_MinVoltage));
    SetParam(DownForceMaximumVoltageParam, double(m_MaxVoltage));
    // Written even when its row is hidden; it then goes back as it was loaded.
    SetParam(AdcOffsetParam, m_AdcOffset);
}

bool TSeederSettingsDownforceValve::SafeToCloseWindow()
{
    // The values are stored before the base class is asked, so they are written whatever it
    // answers.
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}

// Lowers the highest option on offer and pulls a choice above it down to it, so the member never
// points past its list's end.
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
    // Each pair of indexes adds up to 18, which is 125 %: 4 and 14 are 25 + 100, 7 and 11 are 40 +
    // 85. Below 4 even the highest maximum fits, so the full list stays.
    case 4: SetMaxPwmLimit(14); break;
    case 5: SetMaxPwmLimit(13); break;
    case 6: SetMaxPwmLimit(12); break;
    case 7: SetMaxPwmLimit(11); break;
    default: m_Rows[MaximumPwmRow].Maximum = HighestMaximumPwm; break;
    }
}

// The mirror of UpdateMaxPwmLimit. It starts at 12 because 11 (85 %) still leaves room for the
// highest minimum, 40 %.
void TSeederSettingsDownforceValve::UpdateMinPwmLimit()
{
    switch (m_MaxPwm) {
    case 12: SetMinPwmLimit(6); break;
    case 13: SetMinPwmLimit(5); break;
    case 14: SetMinPwmLimit(4); break;
    default: m_Rows[MinimumPwmRow].Maximum = HighestMinimumPwm; break;
    }
}
