/*
 * Edits six actuator settings for the active tab. The members are the working copy:
 * RestoreSettings fills them from the parameters at base id plus tab, a finished edit changes one
 * of them, RefreshProperties pushes them into the rows, and StoreSettings writes them back.
 * Storing happens when the tab is left and when the page is hidden, so an edit reaches the bin
 * channels only then. The choices are kept as positions in their option lists, which ties the
 * order of those lists to the stored values.
 */
#include "TSpreaderSettingsActuatorSetup.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "SpreaderBinTabs.h"
#include "TSetupManager.h"
#include "TUnitAbbreviations.h"

#include <QHideEvent>
#include <QShowEvent>

#include <cmath>

namespace {

// Appends the unit to each value as it stands, so "8" with the milliseconds unit gives "8", a
// space and the abbreviation. The space comes with the unit, and an empty unit leaves the values
// bare.
QStringList WithUnit(std::initializer_list<const char *> values, const QString &unit)
{
    QStringList options;
    for (const char *value : values)
        options << QString::fromLatin1(value) + unit;
    return options;
}

} // namespace

TSpreaderSettingsActuatorSetup::TSpreaderSettingsActuatorSetup(QWidget *parent)
    : TInlineEdit(parent, true)
{
}

TSpreaderSettingsActuatorSetup::~TSpreaderSettingsActuatorSetup() = default;

void TSpreaderSettingsActuatorSetup::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    // The tab bar is brought up to date first, as the title and the parameters read and written
    // all depend on the active tab.
    UpdateTabBar();
    UpdateTabBarTooltips();
    setProperties();
    setWindowTitle(GetScreenTitle(QString()));
    TInlineEdit::showEvent(event);
}

void TSpreaderSettingsActuatorSetup::hideEvent(QHideEvent *event)
{
    StoreSettings();
    TInlineEdit::hideEvent(event);
}

void TSpreaderSettingsActuatorSetup::setProperties()
{
    ResetSettings();
    const QStringList onOff = {tr("Disabled"), tr("Enabled")};
    const QString seconds = QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[SecondsUnits];
    const QString milliseconds = QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[MillisecondsUnits];
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    GPSSetupRows::MakeChoice(m_rows[CloseWhenOffRow], tr("Close Actuator When Off"), onOff,
                             {QStringLiteral("CloseActuatorDisabled"), QStringLiteral("CloseActuatorEnabled")});
    GPSSetupRows::MakeChoice(m_rows[ReverseRow], tr("Reverse Actuator"), onOff, {QStringLiteral("ReverseValve")});
    // The kept value is the position in the list, not the time: 0 stands for 8 and 3 for 1.
    // Reordering or inserting an option would change the meaning of settings already stored; the
    // same holds for the three choices below.
    GPSSetupRows::MakeChoice(m_rows[MinimumOnTimeRow], tr("Minimum On Time"),
                             WithUnit({"8", "4", "2", "1"}, milliseconds), {QStringLiteral("min-time-on")});
    GPSSetupRows::MakeChoice(m_rows[MaximumOnTimeRow], tr("Maximum On Time"),
                             WithUnit({"4.0", "2.0", "1.0", "0.5"}, seconds), {QStringLiteral("max-time-on")});
    GPSSetupRows::MakeChoice(m_rows[GainSettingRow], tr("Gain Setting"),
                             WithUnit({"16", "8", "4", "2"}, milliseconds + QStringLiteral("/%")),
                             {QStringLiteral("gain-setting")});
    GPSSetupRows::MakeChoice(m_rows[PWMSettingRow], tr("PWM Setting"), WithUnit({"100%", "65%", "60%", "55%"}, QString()),
                             {QStringLiteral("max-PWM")});
    TInlineEdit::setProperties(m_rows, RowCount);
    RefreshProperties();
}

void TSpreaderSettingsActuatorSetup::RefreshProperties()
{
    // The values stand in the order of ERow, since the loop pairs them with the rows by index. A
    // new row needs its place in both.
    const int values[RowCount] = {m_closeWhenOff ? 1 : 0, m_reverse ? 1 : 0, m_minimumOnTime,
                                  m_maximumOnTime,        m_gainSetting,     m_pwmSetting};
    for (int row = 0; row < RowCount; ++row)
        GPSSetupRows::SetValue(m_rows[row], values[row]);
    TInlineEdit::RefreshProperties();
}

void TSpreaderSettingsActuatorSetup::RestoreSettings()
{
    const int tab = GetActivePropertyPage();
    m_closeWhenOff = SeederChannelRows::BoolParam(SpreaderBinTabs::CloseWhenOffParam + tab);
    m_reverse = SeederChannelRows::BoolParam(SpreaderBinTabs::ReverseParam + tab);
    m_minimumOnTime = SeederChannelRows::IntParam(SpreaderBinTabs::MinimumOnTimeParam + tab);
    m_maximumOnTime = SeederChannelRows::IntParam(SpreaderBinTabs::MaximumOnTimeParam + tab);
    m_gainSetting = SeederChannelRows::IntParam(SpreaderBinTabs::GainParam + tab);
    m_pwmSetting = SeederChannelRows::IntParam(SpreaderBinTabs::PWMSettingParam + tab);
    // The members now belong to another tab, so the rows must be refilled or they would go on
    // showing the former one.
    RefreshProperties();
}

double TSpreaderSettingsActuatorSetup::OnFinishedEditing()
{
    // The base call comes first because it delivers the value of the edit. For a choice this is
    // the option's position, so 2 on the minimum on time row means the option "2".
    const double value = TInlineEdit::OnFinishedEditing();
    switch (GetEditedRow()) {
    case CloseWhenOffRow: m_closeWhenOff = value != 0.0; break;
    case ReverseRow: m_reverse = value != 0.0; break;
    case MinimumOnTimeRow: m_minimumOnTime = Truncated(value); break;
    case MaximumOnTimeRow: m_maximumOnTime = Truncated(value); break;
    case GainSettingRow: m_gainSetting = Truncated(value); break;
    case PWMSettingRow: m_pwmSetting = Truncated(value); break;
    default: break;
    }
    // The rows are written again from the members, so a row always shows what StoreSettings would
    // keep.
    RefreshProperties();
    return 0.0;
}

void TSpreaderSettingsActuatorSetup::StoreSettings()
{
    // The tab is taken from the active page at the time of the call, so this must run while the
    // edited tab is still the active one. Otherwise one actuator's settings would land on
    // another's.
    const int tab = GetActivePropertyPage();
    GPSSetupRows::SetParam(SpreaderBinTabs::CloseWhenOffParam + tab, m_closeWhenOff);
    GPSSetupRows::SetParam(SpreaderBinTabs::ReverseParam + tab, m_reverse);
    GPSSetupRows::SetParam(SpreaderBinTabs::MinimumOnTimeParam + tab, m_minimumOnTime);
    GPSSetupRows::SetParam(SpreaderBinTabs::MaximumOnTimeParam + tab, m_maximumOnTime);
    GPSSetupRows::SetParam(SpreaderBinTabs::GainParam + tab, m_gainSetting);
    GPSSetupRows::SetParam(SpreaderBinTabs::PWMSettingParam + tab, m_pwmSetting);
    // Tabs and channels are numbered apart with split belts: every bin channel is told.
    SpreaderBinTabs::NotifyBinChannels(SeederChannelRows::IntParam(SpreaderBinTabs::BinCountParam));
}

void TSpreaderSettingsActuatorSetup::UpdateTabBar()
{
    SpreaderBinTabs::ShowTabs(*this, SpreaderBinTabs::TabCount());
    TInlineEdit::UpdateTabBar();
}

// The shown tab's edits are kept before the next tab is read over them.
void TSpreaderSettingsActuatorSetup::OnActivePropertyPageLeaving()
{
    StoreSettings();
}

void TSpreaderSettingsActuatorSetup::OnActivePropertyPageChanged()
{
    setWindowTitle(GetScreenTitle(QString()));
}

QString TSpreaderSettingsActuatorSetup::GetScreenTitle(const QString &suffix)
{
    const QString word = suffix.isEmpty() ? tr("Actuator") : suffix;
    // Pages count from zero and titles from one, so tab 0 is titled as number 1. A suffix, when
    // given, takes the place of the word "Actuator".
    return TSetupManager::GetScreenTitle(tr("Actuator Setup"), GetActivePropertyPage() + 1, 1, false, word);
}

QString TSpreaderSettingsActuatorSetup::GetIndexedButtonTooltip(int index, const QString &suffix)
{
    const QString word = suffix.isEmpty() ? tr("Actuator") : suffix;
    return TSetupManager::GetScreenTitle(tr("Actuator Setup"), index + 1, 0, false, word);
}
