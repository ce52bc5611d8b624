/*
 * Edits the seeder's fan parameters one tab at a time, with the active property page as the index:
 * pages 0 and 1 are fans, -1 is the general tab. RestoreSettings copies the page's parameters into
 * members, RefreshProperties copies the members into the rows and decides which rows show,
 * OnFinishedEditing takes an edited value back into its member, and StoreSettings writes the
 * members out. The members hold a single fan's values, so a page has to be stored before the
 * active page changes and restored after. The maker and the controller decide where the case drain
 * alarm is kept and on which tab it appears.
 */
#include "TSeederSettingsFan.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TECUSetupShared.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSetupManager.h"

#include <QPixmap>

#include <algorithm>

namespace {

// The per-fan parameters are addressed as base number plus fan index: fan speed is 9448 for the
// first fan and 9449 for the second.
constexpr int FanSpeedParam = 9448;
constexpr int FanPulsesParam = 9454;
constexpr int PressureSensingParam = 9456;
constexpr int PressureInputParam = 9458;
constexpr int FanSensorTypeParam = 9464;
constexpr int MaxPressureCurrentParam = 9466;
constexpr int MinVoltageParam = 9468;
constexpr int MaxVoltageParam = 9470;
constexpr int MaxPressureVoltageParam = 9472;
constexpr int FanCaseDrainParam = 9474;
// One value for the whole implement, used without a fan offset when the controller is not Zephon;
// on Zephon the alarm is FanCaseDrainParam plus the fan.
constexpr int ImplementCaseDrainParam = 9632;
constexpr int FilterFanRpmParam = 12074;
constexpr int CaseDrainSwitchedOnParam = 13291;
constexpr int AuxiliaryRpmParam = 9508;

// Stored sensor types that are also positions in the Pressure Sensor choice: 0 none, 1 standard, 2
// current, 3 voltage. Reordering that list would change what the stored values mean.
constexpr int FanCurrentSensor = 2;
constexpr int FanVoltageSensor = 3;
// Has to equal the number of labels in the Pressure Input choice, because it sizes the icon list
// and bounds the loop that marks inputs as taken.
constexpr int PressureInputs = 6;
// Control numbers put to the user levels before the case drain alarm row and the filter fan row
// are shown.
constexpr int CaseDrainControl = 91;
constexpr int FilterFanControl = 105;

bool IsVezirorev()
{
    return SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) == 1;
}

} // namespace

TSeederSettingsFan::TSeederSettingsFan(QWidget *parent, TAppUserLevels *userLevels)
    : TImplementInlineEdit(parent, 0)
    , m_UserLevels(userLevels)
{
}

TSeederSettingsFan::~TSeederSettingsFan()
{
    // The QPointer is null before Setup has run and after the dialog has been destroyed elsewhere,
    // and deleting null does nothing, so the dialog cannot be deleted twice.
    delete m_MessageDialog.data();
}

int TSeederSettingsFan::FanCount()
{
    // A negative count becomes 0 and a count of 5 becomes 2, which keeps base plus fan from
    // running into the next parameter's numbers.
    return std::clamp(SeederChannelRows::IntParam(FanCountParam), 0, MaxFans);
}

void TSeederSettingsFan::Setup()
{
    // The text is empty here because SetCaseDrainAlarm fills in the reason at each refusal.
    m_MessageDialog = new TMessageDialog(this, tr("Operation Not Permitted"), QString(), TMessageDialog::OkDialog,
                                         false, QPixmap());
    // Two fans left on the first input would read one sensor: they are given the two
    // auxiliary inputs.
    const int fans = FanCount();
    // With both fans on input 0 the result is inputs 0 and 1; with inputs 0 and 3 nothing is
    // written. Fewer than two fans can never reach the count of two.
    int onFirstInput = 0;
    for (int fan = 0; fan < fans; ++fan) {
        if (SeederChannelRows::IntParam(PressureInputParam + fan) == 0)
            ++onFirstInput;
    }
    if (onFirstInput >= 2) {
        GPSSetupRows::SetParam(PressureInputParam, 0);
        GPSSetupRows::SetParam(PressureInputParam + 1, 1);
    }
    TImplementInlineEdit::Setup();
}

void TSeederSettingsFan::showEvent(QShowEvent *event)
{
    // The fan count may have dropped since the page was last shown: page 1 is out of range once a
    // single fan is left. The general tab, page -1, is also given up for the first tab here.
    const int page = GetActivePropertyPage();
    if (page < 0 || page >= FanCount())
        ResetToFirstTab();
    TImplementInlineEdit::showEvent(event);
}

// Builds the rows with their labels, ranges and icons, and a first guess at which are shown.
// RefreshProperties settles the visibility again from the restored values.
void TSeederSettingsFan::setProperties()
{
    using GPSSetupRows::MakeChoice;
    using GPSSetupRows::MakeNumber;
    // Has to come before the Shown flags below, which use m_ShowPressureSensor.
    ReadImplement();
    const QStringList onOff {tr("Disabled"), tr("Enabled")};
    MakeChoice(m_rows[FanSpeedRow], tr("Fan Speed"), onOff,
               {QStringLiteral("FanSpeedDisabled"), QStringLiteral("FanSpeedEnabled")});
    MakeNumber(m_rows[PulsesRow], tr("Pulses/Revolution"), 1, 100, QStringLiteral("PulsesPerRev"));
    m_rows[PulsesRow].NumericEntry = true;
    // The position in this list is the value stored as the sensor type, so the entries must stay
    // in step with FanCurrentSensor and FanVoltageSensor.
    MakeChoice(m_rows[PressureSensorRow], tr("Pressure Sensor"),
               {tr("None"), tr("Standard"), tr("Current (4-20 mA)"), tr("Voltage")},
               {QStringLiteral("FanPressureSenseDisabled"), QStringLiteral("FanPressureSenseEnabled"),
                QStringLiteral("FanPressureSenseEnabled"), QStringLiteral("FanPressureSenseEnabled")});
    MakeNumber(m_rows[MaximumPressureRow], tr("Maximum Pressure"), 0, 20000, QStringLiteral("max-pressure"));
    m_rows[MaximumPressureRow].Precision = 1;
    m_rows[MaximumPressureRow].UnitsType = EUnitsType(82);
    MakeNumber(m_rows[MinimumVoltageRow], tr("Minimum Voltage"), 0, 5, QStringLiteral("voltage-min"));
    MakeNumber(m_rows[MaximumVoltageRow], tr("Maximum Voltage"), 0, 5, QStringLiteral("voltage-max"));
    // Both voltage limits move in steps of 0.1 and show two decimals, within the 0 to 5 range
    // given above.
    for (const int row : {MinimumVoltageRow, MaximumVoltageRow}) {
        m_rows[std::size_t(row)].Step = 0.1;
        m_rows[std::size_t(row)].Precision = 2;
        m_rows[std::size_t(row)].UnitText = QStringLiteral(" V");
    }
    QStringList inputIcons;
    for (int input = 0; input < PressureInputs; ++input)
        inputIcons << QStringLiteral("FanPressureInput");
    MakeChoice(m_rows[PressureInputRow], tr("Pressure Input"),
               {tr("Aux (1)"), tr("Aux (2)"), tr("Drive 1(9)"), tr("Drive 2(9)"), tr("Drive 3(9)"), tr("Drive 4(9)")},
               inputIcons);
    MakeChoice(m_rows[CaseDrainAlarmRow], tr("Using Case Drain Alarm"), onOff,
               {QStringLiteral("CaseDrainAlarmDisabled"), QStringLiteral("CaseDrainAlarmEnabled")});
    MakeChoice(m_rows[FilterFanRpmRow], tr("Filter Fan RPM"), onOff,
               {QStringLiteral("REQ_ICON_FilterFanRPMDisabled"), QStringLiteral("REQ_ICON_FilterFanRPMEnabled")});
    m_rows[FanSpeedRow].Shown = m_rows[CaseDrainAlarmRow].Shown = m_rows[FilterFanRpmRow].Shown = true;
    m_rows[PressureSensorRow].Shown = m_ShowPressureSensor;
    // Only the current and voltage sensors have a maximum pressure to set; the standard sensor,
    // type 1, shows just its input row.
    m_rows[MaximumPressureRow].Shown = m_PressureSensorType == FanCurrentSensor || m_PressureSensorType == FanVoltageSensor;
    m_rows[MinimumVoltageRow].Shown = m_rows[MaximumVoltageRow].Shown = m_PressureSensorType == FanVoltageSensor;
    m_rows[PressureInputRow].Shown = m_PressureSensorType != 0;
    // Agrees with the member's default of true until RestoreSettings reads the fan's own value.
    GPSSetupRows::SetValue(m_rows[FilterFanRpmRow], 1);
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

// The rows are built once; the maker and the controller can change between showings.
void TSeederSettingsFan::ReadImplement()
{
    // A Vezirorev seeder gets neither the pressure sensor row nor a general tab, so both flags
    // follow from the maker.
    m_NotVezirorev = m_ShowPressureSensor = !IsVezirorev();
    // The 4-20 mA entry cannot be chosen on a Zephon controller. The entry is disabled rather than
    // removed, so voltage keeps position 3.
    m_rows[PressureSensorRow].OptionsAvailable.setAt(FanCurrentSensor, !ECUSetupParams::IsZephon());
}

// Loads the active page's values into the members, replacing whatever they held, and then
// refreshes the rows. On the general tab the per-fan members keep the last fan's values, which
// that tab neither shows nor stores.
void TSeederSettingsFan::RestoreSettings()
{
    ReadImplement();
    const int fan = GetActivePropertyPage();
    // The general tab is page -1: base + page would read the parameter before fan 1's.
    if (fan >= 0) {
        m_FanSpeedEnabled = SeederChannelRows::BoolParam(FanSpeedParam + fan);
        m_PulsesPerRev = SeederChannelRows::IntParam(FanPulsesParam + fan);
        m_PressureSensorType = SeederChannelRows::IntParam(FanSensorTypeParam + fan);
        m_MaxVoltage = float(SeederChannelRows::DoubleParam(MaxVoltageParam + fan));
        m_MinVoltage = float(SeederChannelRows::DoubleParam(MinVoltageParam + fan));
        m_MaxPressureVoltage = float(SeederChannelRows::DoubleParam(MaxPressureVoltageParam + fan));
        m_MaxPressureCurrent = float(SeederChannelRows::DoubleParam(MaxPressureCurrentParam + fan));
        m_PressureInput = SeederChannelRows::IntParam(PressureInputParam + fan);
        m_FilterFanRpm = SeederChannelRows::BoolParam(FilterFanRpmParam + fan);
    }
    // On Zephon the second fan reads 9475, and page -1 falls back to the first fan's 9474. On
    // other controllers every page reads the shared 9632.
    m_CaseDrainAlarm = ECUSetupParams::IsZephon() ? SeederChannelRows::BoolParam(FanCaseDrainParam + std::max(fan, 0)) : SeederChannelRows::BoolParam(ImplementCaseDrainParam);
    RefreshProperties();
}

// Decides the visible rows from the members alone, not from the stored values of this fan, so a
// choice that has been made but not yet stored already shows or hides the rows that depend on it.
void TSeederSettingsFan::RefreshProperties()
{
    using GPSSetupRows::SetValue;
    const int fan = GetActivePropertyPage();
    // Without user levels nothing is held back and both controls count as accessible.
    const bool accessible91 = !m_UserLevels || m_UserLevels->IsControlAccessible(EControl(CaseDrainControl));
    const bool accessible105 = !m_UserLevels || m_UserLevels->IsControlAccessible(EControl(FilterFanControl));
    if (fan < 0) {
        // The general tab starts from all rows hidden, because the same row array serves the fan
        // tabs and still carries their flags.
        for (TEditProperty &row : m_rows)
            row.Shown = false;
        m_rows[CaseDrainAlarmRow].Shown = m_NotVezirorev;
    } else {
        const int fans = FanCount();
        SetValue(m_rows[FanSpeedRow], m_FanSpeedEnabled ? 1 : 0);
        m_rows[FanSpeedRow].Shown = true;
        m_rows[PressureSensorRow].Shown = m_ShowPressureSensor;
        if (m_ShowPressureSensor) {
            SetValue(m_rows[PressureSensorRow], m_PressureSensorType);
            SetValue(m_rows[PressureInputRow], m_PressureInput);
        }
        m_rows[PulsesRow].Shown = m_FanSpeedEnabled;
        if (m_FanSpeedEnabled)
            SetValue(m_rows[PulsesRow], m_PulsesPerRev);
        m_rows[MaximumPressureRow].Shown = m_PressureSensorType == FanCurrentSensor || m_PressureSensorType == FanVoltageSensor;
        m_rows[MinimumVoltageRow].Shown = m_rows[MaximumVoltageRow].Shown = m_PressureSensorType == FanVoltageSensor;
        // Each sensor type has a maximum pressure of its own, and the one shared row shows the
        // value belonging to the selected type.
        if (m_PressureSensorType == FanCurrentSensor) {
            SetValue(m_rows[MaximumPressureRow], double(m_MaxPressureCurrent));
        } else if (m_PressureSensorType == FanVoltageSensor) {
            SetValue(m_rows[MaximumPressureRow], double(m_MaxPressureVoltage));
            SetValue(m_rows[MinimumVoltageRow], double(m_MinVoltage));
            SetValue(m_rows[MaximumVoltageRow], double(m_MaxVoltage));
        }
        m_rows[PressureInputRow].Shown = m_PressureSensorType != 0;
        // Inputs used by the other fan are made unavailable. If the second fan is on input 3, the
        // first fan's tab offers 0, 1, 2, 4 and 5. The loop sets every input each time, so one
        // that has been given up becomes available again.
        QList<int> taken;
        for (int other = 0; other < fans; ++other) {
            if (other != fan)
                taken << SeederChannelRows::IntParam(PressureInputParam + other);
        }
        for (int input = 0; input < PressureInputs; ++input)
            m_rows[PressureInputRow].OptionsAvailable.setAt(input, !taken.contains(input));
        // The access level limits the alarm row only on a Vezirorev seeder; for other makers the
        // row ignores it.
        const bool shownAsZephon = IsVezirorev() ? accessible91 : true;
        // Zephon has an alarm for each fan, so the row is on every fan tab. Otherwise the single
        // alarm must appear once: on the general tab for two fans of a non-Vezirorev seeder, else
        // on the first fan's tab. A lone fan has no general tab, which is why it keeps the row
        // itself.
        if (ECUSetupParams::IsZephon())
            m_rows[CaseDrainAlarmRow].Shown = shownAsZephon;
        else if (fan != 0 || (fans >= 2 && m_NotVezirorev))
            m_rows[CaseDrainAlarmRow].Shown = false;
        else
            m_rows[CaseDrainAlarmRow].Shown = shownAsZephon;
        SetValue(m_rows[FilterFanRpmRow], m_FilterFanRpm ? 1 : 0);
        m_rows[FilterFanRpmRow].Shown = accessible105;
    }
    if (m_rows[CaseDrainAlarmRow].Shown)
        SetValue(m_rows[CaseDrainAlarmRow], m_CaseDrainAlarm ? 1 : 0);
    TImplementInlineEdit::RefreshProperties();
}

double TSeederSettingsFan::OnFinishedEditing()
{
    // Taken before the base class finishes the edit, so the switch does not depend on what that
    // call leaves as the edited row. With no edit under way the row is -1 and no member changes.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const float value = float(TImplementInlineEdit::OnFinishedEditing());
    switch (row) {
    case FanSpeedRow: m_FanSpeedEnabled = value != 0; break;
    case PulsesRow: m_PulsesPerRev = SeederChannelRows::Whole(value); break;
    case PressureSensorRow: m_PressureSensorType = SeederChannelRows::Whole(value); break;
    // The value goes to the member of the selected type. A maximum of 150 entered for a voltage
    // sensor leaves the current sensor's maximum as it was, and switching the type brings the
    // other value back into the row.
    case MaximumPressureRow:
        if (m_PressureSensorType == FanVoltageSensor)
            m_MaxPressureVoltage = value;
        else if (m_PressureSensorType == FanCurrentSensor)
            m_MaxPressureCurrent = value;
        break;
    case MinimumVoltageRow:
        if (m_PressureSensorType == FanVoltageSensor)
            m_MinVoltage = value;
        break;
    case MaximumVoltageRow:
        if (m_PressureSensorType == FanVoltageSensor)
            m_MaxVoltage = value;
        break;
    case PressureInputRow: m_PressureInput = SeederChannelRows::Whole(value); break;
    case CaseDrainAlarmRow: SetCaseDrainAlarm(value != 0); break;
    case FilterFanRpmRow: m_FilterFanRpm = value != 0; break;
    default: break;
    }
    // Needed even when the value was refused: it puts the row back to what the member holds and
    // updates the rows that depend on the edited one.
    RefreshProperties();
    return 0;
}

// Takes the new alarm state into the member, or refuses and leaves the member alone. Only
// switching on can be refused; switching off always goes through.
void TSeederSettingsFan::SetCaseDrainAlarm(bool on)
{
    if (!ECUSetupParams::IsZephon() && !IsVezirorev() && SeederChannelRows::IntParam(MasterSwitchSourceParam) == ImplementMasterSwitch && on) {
        QString refusal;
        // The ladder down alarm is tested first, so with both conflicts present only that one is
        // reported.
        if (SeederChannelRows::BoolParam(LadderDownAlarmParam))
            refusal = tr("Case drain alarm cannot be enabled when the master switch type is set to implement and the "
                         "ladder down alarm is enabled.");
        else if (SeederChannelRows::BoolParam(AuxiliaryRpmParam))
            refusal = tr("Case drain alarm cannot be enabled when the master switch type is set to implement and the "
                         "auxiliary RPM is enabled.");
        if (!refusal.isEmpty()) {
            if (m_MessageDialog) {
                m_MessageDialog->SetMessage(refusal);
                m_MessageDialog->ShowWindow(false);
            }
            // The member keeps its old value, and the refresh in OnFinishedEditing then shows that
            // value in the row again.
            return;
        }
    }
    m_CaseDrainAlarm = on;
}

// Writes the members to the parameters of the active page. Values whose rows are hidden by the
// current choices are mostly left as stored, so switching a feature off and on again finds the old
// settings.
void TSeederSettingsFan::StoreSettings()
{
    using GPSSetupRows::SetParam;
    const int fan = GetActivePropertyPage();
    if (fan >= 0) {
        SetParam(FanSpeedParam + fan, m_FanSpeedEnabled);
        // With speed sensing off the stored pulse count is not touched.
        if (m_FanSpeedEnabled)
            SetParam(FanPulsesParam + fan, m_PulsesPerRev);
        // The sensing flag is derived from the type, so the two cannot disagree: type 3 stores
        // true and 3, type 0 stores false and 0.
        SetParam(PressureSensingParam + fan, m_PressureSensorType != 0);
        SetParam(FanSensorTypeParam + fan, m_PressureSensorType);
        if (m_PressureSensorType == FanCurrentSensor) {
            SetParam(MaxPressureCurrentParam + fan, double(m_MaxPressureCurrent));
        } else if (m_PressureSensorType == FanVoltageSensor) {
            SetParam(MaxVoltageParam + fan, double(m_MaxVoltage));
            SetParam(MinVoltageParam + fan, double(m_MinVoltage));
            SetParam(MaxPressureVoltageParam + fan, double(m_MaxPressureVoltage));
        }
        SetParam(PressureInputParam + fan, m_PressureInput);
    }
    // The alarm's switching on is noted once, so that what follows it starts afresh.
    if (ECUSetupParams::IsZephon()) {
        if (fan >= 0) {
            // The stored value is compared before it is overwritten on the next step; in the other
            // order the change from off to on could never be seen. An alarm that was already on
            // does not set the flag again.
            if (m_CaseDrainAlarm && !SeederChannelRows::BoolParam(FanCaseDrainParam + fan))
                SetParam(CaseDrainSwitchedOnParam, true);
            SetParam(FanCaseDrainParam + fan, m_CaseDrainAlarm);
        }
    } else {
        // Runs on the general tab too, since this alarm belongs to no fan.
        if (m_CaseDrainAlarm && !SeederChannelRows::BoolParam(ImplementCaseDrainParam))
            SetParam(CaseDrainSwitchedOnParam, true);
        SetParam(ImplementCaseDrainParam, m_CaseDrainAlarm);
    }
    if (fan >= 0)
        SetParam(FilterFanRpmParam + fan, m_FilterFanRpm);
}

// Lays out the tabs from the fan count, the controller and the maker. The button index and the fan
// index differ by one when a general tab stands in front.
void TSeederSettingsFan::UpdateTabBar()
{
    const int fans = FanCount();
    // Labels a button with the fan's number counted from 1, and skips a button that does not
    // exist.
    const auto number = [this](int button, int fan) {
        if (TPushButton *tab = GetTabButton(button)) {
            const QString text = QString::number(fan + 1);
            tab->SetText(text, text, true, QString(), false);
        }
    };
    // A single fan needs no tabs, and the general tab is switched off as well, so its alarm row
    // moves to the fan's page.
    if (fans < 2) {
        SetGeneralSettingsTab(false);
        SetTabBarVisibility(false);
    } else if (ECUSetupParams::IsZephon()) {
        SetGeneralSettingsTab(false);
        SetNumberOfTabBarButtons(fans);
        SetTabBarVisibility(true);
        for (int fan = 0; fan < fans; ++fan)
            number(fan, fan);
    } else {
        // With two fans a non-Vezirorev seeder gets three buttons: 0 is general, 1 is the first
        // fan and 2 the second. A Vezirorev seeder gets two, and button and fan index agree.
        const int general = IsVezirorev() ? 0 : 1;
        SetNumberOfTabBarButtons(fans + general);
        SetTabBarVisibility(true);
        SetGeneralSettingsTab(general != 0);
        if (general) {
            if (TPushButton *tab = GetTabButton(0)) {
                tab->SetIcon(QStringLiteral("GeneralSettings"), QSize(-1, -1), true);
                tab->SetText(QString(), QString(), true, QString(), false);
            }
        }
        for (int fan = 0; fan < fans; ++fan)
            number(fan + general, fan);
    }
    UpdateTabBarTooltips();
    TInlineEdit::UpdateTabBar();
}

QString TSeederSettingsFan::GetScreenTitle(const QString &text)
{
    // Pages count from 0 and titles from 1, so the first fan passes 1 and the general tab passes
    // 0.
    return TSetupManager::GetScreenTitle(tr("Fan Setup"), GetActivePropertyPage() + 1, 1, false,
                                         text.isEmpty() ? tr("Fan") : text);
}

QString TSeederSettingsFan::GetIndexedButtonTooltip(int index, const QString &text)
{
    return TSetupManager::GetScreenTitle(tr("Fan Setup"), index + 1, 0, false, text.isEmpty() ? tr("Fan") : text);
}
