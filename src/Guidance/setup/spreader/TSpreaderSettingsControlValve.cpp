/*
 * Edits one control valve per tab, with the same class serving bin valves and spinner valves and
 * m_spinner choosing between two sets of parameter ids. The members hold the shown tab's settings,
 * mostly as option indexes: RestoreSettings fills them from the parameters, RefreshProperties
 * copies them into m_rows, OnFinishedEditing takes an edited row back into its member, and
 * StoreSettings writes them out and then notifies the rate channels. An edit reaches the
 * parameters when the tab is left or the page is hidden. Each id is a block's base plus the active
 * tab, so loading and storing depend on which tab is active at that moment.
 */
#include "TSpreaderSettingsControlValve.h"

#include "ConsoleAccess.h"
#include "SetupShared.h"
#include "SpreaderBinTabs.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TPushButton.h"
#include "TSetupManager.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QShowEvent>

#include <algorithm>

namespace {

// The bin page's settings, one block of eight ids (a tab each).
constexpr int BinValveTypeParam = 12196;
// Written beside the valve type as a plain yes or no. RestoreSettings does not read it back; the
// page takes its state from BinValveTypeParam, so the two must be stored together to agree.
constexpr int BinRegulatorParam = 12282;
constexpr int BinFlagsParam = 12220;
// The active tab is added to the base: the fourth tab, p = 3, keeps its minimum PWM in 12212 + 3 =
// 12215. A ninth tab, p = 8, would land on 12220, the flags of the first.
constexpr int BinMinimumPWMParam = 12212;
constexpr int BinMaximumPWMParam = 12204;
constexpr int BinResponseParam = 12228;
constexpr int BinLowFrequencyParam = 12236;
constexpr int BinSoftStartParam = 12244;
constexpr int BinSoftStopParam = 12252;
constexpr int BinValveSpeedParam = 12290;
// The regulator's timed settings are the ones the actuator page edits.
constexpr int BinCloseWhenOffParam = SpreaderBinTabs::CloseWhenOffParam;
constexpr int BinReverseParam = SpreaderBinTabs::ReverseParam;
constexpr int BinMinimumOnTimeParam = SpreaderBinTabs::MinimumOnTimeParam;
constexpr int BinMaximumOnTimeParam = SpreaderBinTabs::MaximumOnTimeParam;
constexpr int BinPWMSettingParam = SpreaderBinTabs::PWMSettingParam;
constexpr int BinGainParam = SpreaderBinTabs::GainParam;
// The spinner page's settings, one block of two ids.
constexpr int SpinnerFlagsParam = 12264;
constexpr int SpinnerMinimumPWMParam = 12262;
constexpr int SpinnerMaximumPWMParam = 12260;
constexpr int SpinnerResponseParam = 12266;
constexpr int SpinnerLowFrequencyParam = 12268;
constexpr int SpinnerSoftStartParam = 12270;
constexpr int SpinnerSoftStopParam = 12272;

constexpr EParamID SpinnerValveCountParam = EParamID(12191);
constexpr EParamID RateChannelCountParam = EParamID(6571);
constexpr EParamID ProductNamesParam = EParamID(7097);
constexpr EParamID SpinnerActivePageParam = EParamID(12100);
constexpr EParamID BinActivePageParam = EParamID(12098);
constexpr EParamID SplitBinActivePageParam = EParamID(12099);

constexpr int SpinnerChannelKind = 3;
constexpr int UpperMinimumPWMBit = 2;
// The first Minimum PWM option of the upper half. Options 0 to 7 run from 5% to 40% in steps of
// 5%, options 8 to 15 from 42.5% to 60% in steps of 2.5%. Any index from 8 up also sets
// UpperMinimumPWMBit in the flags.
constexpr int FirstUpperMinimumPWM = 8;

// Must be spelled exactly like the context in the QT_TRANSLATE_NOOP marks below, or the lookup in
// Tr finds no translation and the English text is shown.
const char *const Context = "TSpreaderSettingsControlValve";

// The texts of the timed regulator rows, a line per valve speed.
using TTimedTexts = QString[3][4];

// The table is built on the first call and shared from then on, so no strings are constructed at
// program start. The first index is the valve speed, 0 for fastest to 2 for slowest, and the
// second is the option index that gets stored.
const TTimedTexts &MinimumOnTimes()
{
    static const TTimedTexts texts = {{"8", "4", "2", "1"}, {"14", "12", "10", "8"}, {"8", "6", "4", "2"}};
    return texts;
}

const TTimedTexts &MaximumOnTimes()
{
    static const TTimedTexts texts = {
        {"4000", "2000", "1000", "500"}, {"64", "56", "48", "40"}, {"48", "40", "32", "24"}};
    return texts;
}

// These texts are for display; what is stored is the column. Changing or reordering a line
// therefore changes what an already stored index is shown as.
const TTimedTexts &Gains()
{
    static const TTimedTexts texts = {{"16", "8", "4", "2"}, {"4.8", "4.0", "3.2", "2.4"}, {"3.2", "2.4", "1.6", "0.8"}};
    return texts;
}

const TTimedTexts &PWMSettings()
{
    static const TTimedTexts texts = {
        {"100%", "65%", "60%", "55%"}, {"100%", "65%", "60%", "55%"}, {"60%", "55%", "50%", "45%"}};
    return texts;
}

// Does nothing when there is no configuration manager, so an edit is then dropped without a
// message.
void Store(int id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(id), value, true);
}

QString Tr(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

QString MillisecondsText()
{
    return TUnitAbbreviations::UnitAbbreviations[MillisecondsUnits];
}

// What differs from row to row; setProperties supplies the rest. The maximum is the last option
// index, not a count, so it must stay one less than the number of texts: Minimum PWM has 16 texts
// and a maximum of 15.
struct SRowSpec
{
    const char *label;
    int maximum;
    const char *icon;
};

// Indexed by ERow, so the entries must keep the order of that enum. The labels are only marked for
// translation here, because the table is constant; Tr looks them up each time the rows are built.
// Close Valve When Off has no icon since setProperties gives it one illustration per option.
const SRowSpec RowSpecs[TSpreaderSettingsControlValve::RowCount] = {
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Control Valve"), 1, "control_valve_type"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Controller Response"), 3, "controller-response"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Add Dither"), 1, "add-dither"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Minimum PWM"), 15, "min-PWM"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Maximum PWM"), 7, "max-PWM"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "PWM Frequency"), 1, "use-low-frequency-PWM"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Soft Start"), 1, "SoftStart"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Soft Stop"), 1, "SoftStop"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Valve Speed"), 2, "control_valve_type"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Close Valve When Off"), 1, nullptr},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Reverse Valve"), 1, "ReverseValve"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Minimum On Time"), 3, "min-time-on"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Maximum On Time"), 3, "max-time-on"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Gain Setting"), 3, "gain-setting"},
    {QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "PWM Setting"), 3, "max-PWM"},
};

// Gives the texts that do not depend on the valve speed. The position of a text is the index that
// is stored, so a new option belongs at the end, with the row's maximum in RowSpecs raised to
// match.
QStringList WordOptions(int row)
{
    const auto words = [](std::initializer_list<const char *> texts) {
        QStringList list;
        for (const char *text : texts)
            list.append(Tr(text));
        return list;
    };
    switch (row) {
    case TSpreaderSettingsControlValve::ValveTypeRow:
        return words({QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Regulator"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Proportional")});
    case TSpreaderSettingsControlValve::ControllerResponseRow:
        return words({QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Fastest"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Medium fast"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Medium slow"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Slowest")});
    case TSpreaderSettingsControlValve::MinimumPWMRow:
        return {"5%", "10%", "15%", "20%", "25%", "30%", "35%", "40%",
                "42.5%", "45%", "47.5%", "50%", "52.5%", "55%", "57.5%", "60%"};
    // Runs downwards, unlike the minimum: index 0 is 100% and index 7 is 65%. A larger stored
    // number means a lower limit.
    case TSpreaderSettingsControlValve::MaximumPWMRow:
        return {"100%", "95%", "90%", "85%", "80%", "75%", "70%", "65%"};
    case TSpreaderSettingsControlValve::PWMFrequencyRow:
        return words({QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "High"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Low")});
    case TSpreaderSettingsControlValve::ValveSpeedRow:
        return words({QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Fastest"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Medium"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Slowest")});
    case TSpreaderSettingsControlValve::MinimumOnTimeRow:
    case TSpreaderSettingsControlValve::MaximumOnTimeRow:
    case TSpreaderSettingsControlValve::GainSettingRow:
    // The four timed rows get no texts here, because theirs change with the valve speed;
    // FillTimedOptions puts them in.
    case TSpreaderSettingsControlValve::PWMSettingRow:
        return {};
    // The remaining rows are on/off settings, where index 0 is false and 1 is true. A new row with
    // other choices needs a case of its own, or it ends up here.
    default:
        return words({QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Disabled"),
                      QT_TRANSLATE_NOOP("TSpreaderSettingsControlValve", "Enabled")});
    }
}

} // namespace

TSpreaderSettingsControlValve::TSpreaderSettingsControlValve(QWidget *parent)
    : TInlineEdit(parent, true)
{
}

TSpreaderSettingsControlValve::~TSpreaderSettingsControlValve() = default;

// Rebuilds all rows from RowSpecs and the current members. It reads no parameters, so the rows
// show whatever the members hold at the time of the call.
void TSpreaderSettingsControlValve::setProperties()
{
    ResetSettings();
    // Listed in ERow order, as the loop picks the value by row number. The on/off members become
    // 0.0 or 1.0, which are their option indexes.
    const double values[RowCount] = {double(m_valveType),     double(m_controllerResponse), double(m_addDither),
                                     double(m_minimumPWM),    double(m_maximumPWM),         double(m_lowPWMFrequency),
                                     double(m_softStart),     double(m_softStop),           double(m_valveSpeed),
                                     double(m_closeValveWhenOff), double(m_reverseValve),   double(m_minimumOnTime),
                                     double(m_maximumOnTime), double(m_gainSetting),        double(m_pwmSetting)};
    for (int row = 0; row < RowCount; ++row) {
        TEditProperty &property = m_rows[row];
        // The page is built anew each time it is shown, so the row starts from defaults and keeps
        // nothing from the previous build, such as options or an illustration.
        property = TEditProperty();
        property.Kind = TEditItem::ChoiceKind;
        property.Numeric = false;
        property.Minimum = 0;
        property.Maximum = RowSpecs[row].maximum;
        property.Step = 1;
        property.Precision = 0;
        property.NumericEntry = false;
        property.UnitText = QString();
        property.Label = Tr(RowSpecs[row].label);
        // Keeps the untranslated label next to the translated one, so the row has a name that does
        // not change with the language.
        property.EnglishName = QString::fromLatin1(RowSpecs[row].label);
        const QStringList options = WordOptions(row);
        for (int option = 0; option < options.size(); ++option)
            property.Options.setAt(option, options[option]);
        if (row == CloseValveWhenOffRow) {
            property.IllustrationPerOption = true;
            property.IllustrationKeys = QStringList {QStringLiteral("close-valve-when-off-disabled"),
                                         QStringLiteral("close-valve-when-off-enabled")};
        } else {
            property.IllustrationFile = QString::fromLatin1(RowSpecs[row].icon);
        }
        SetRowValue(row, values[row]);
    }
    // The spinner page offers no choice of valve type. Its m_valveType is neither loaded nor
    // stored and stays at the initial 1, the index of Proportional, which is why the rows below
    // come out right for it too.
    m_rows[ValveTypeRow].Shown = !m_spinner;
    for (int row = ControllerResponseRow; row <= SoftStopRow; ++row)
        m_rows[row].Shown = m_valveType != RegulatorValve;
    for (int row = ValveSpeedRow; row <= PWMSettingRow; ++row)
        m_rows[row].Shown = m_valveType == RegulatorValve;
    // The next refresh puts in the texts of the valve speed chosen.
    for (int row = MinimumOnTimeRow; row <= PWMSettingRow; ++row)
        FillTimedOptions(row, 0);
    TInlineEdit::setProperties(m_rows, RowCount);
}

// Value and reference are set together, so a row filled from the members shows no difference
// between the two.
void TSpreaderSettingsControlValve::SetRowValue(int row, double value)
{
    m_rows[row].Value = value;
    m_rows[row].ReferenceValue = value;
}

// Gives a timed row its four texts for one valve speed. Minimum On Time at speed 1 gets 14, 12, 10
// and 8, each followed by a space and the millisecond unit. Gain Setting adds "/%" after the unit,
// and PWM Setting gets no unit because its texts already carry the percent sign.
void TSpreaderSettingsControlValve::FillTimedOptions(int row, unsigned int speed)
{
    // The tables have three lines, and the speed may come straight from a stored parameter. A
    // value above 2 is shown with the texts of the slowest speed instead of reading past the
    // table; the member itself is not changed.
    speed = std::min(speed, 2u);
    const TTimedTexts *table = row == MinimumOnTimeRow   ? &MinimumOnTimes()
                               : row == MaximumOnTimeRow ? &MaximumOnTimes()
                               : row == GainSettingRow   ? &Gains()
                                                         : &PWMSettings();
    QString unit;
    if (row != PWMSettingRow)
        unit = QLatin1Char(' ') + MillisecondsText() + (row == GainSettingRow ? QStringLiteral("/%") : QString());
    for (int option = 0; option < 4; ++option)
        m_rows[row].Options.setAt(option, (*table)[speed][option] + unit);
}

// Copies the members into the rows and decides which rows are shown. It runs after a load and
// after each edit, so a change of valve type swaps the two groups of rows at once.
void TSpreaderSettingsControlValve::RefreshProperties()
{
    // The spinner flag overrides the valve type here, so the spinner page gets the proportional
    // rows whatever m_valveType holds.
    const bool regulator = m_valveType == RegulatorValve && !m_spinner;
    for (int row = ValveSpeedRow; row <= PWMSettingRow; ++row)
        m_rows[row].Shown = regulator;
    for (int row = ControllerResponseRow; row <= SoftStopRow; ++row)
        m_rows[row].Shown = !regulator;
    m_rows[ValveTypeRow].Shown = !m_spinner;
    SetRowValue(ValveTypeRow, m_valveType);
    // Just the group that is shown is refreshed. The other group's members keep their values, so
    // switching the valve type back and forth loses none of the settings.
    if (!regulator) {
        SetRowValue(AddDitherRow, m_addDither);
        SetRowValue(MinimumPWMRow, m_minimumPWM);
        SetRowValue(MaximumPWMRow, m_maximumPWM);
        SetRowValue(PWMFrequencyRow, m_lowPWMFrequency);
        SetRowValue(SoftStartRow, m_softStart);
        SetRowValue(SoftStopRow, m_softStop);
        SetRowValue(ControllerResponseRow, m_controllerResponse);
    } else {
        // The texts follow the valve speed while the chosen index stays. With m_minimumOnTime at
        // 0, going from speed 0 to speed 1 changes the row from 8 to 14 milliseconds without a
        // change to that member.
        for (int row = MinimumOnTimeRow; row <= PWMSettingRow; ++row)
            FillTimedOptions(row, m_valveSpeed);
        SetRowValue(ValveSpeedRow, m_valveSpeed);
        SetRowValue(CloseValveWhenOffRow, m_closeValveWhenOff);
        SetRowValue(ReverseValveRow, m_reverseValve);
        SetRowValue(MinimumOnTimeRow, m_minimumOnTime);
        SetRowValue(MaximumOnTimeRow, m_maximumOnTime);
        SetRowValue(PWMSettingRow, m_pwmSetting);
        SetRowValue(GainSettingRow, m_gainSetting);
    }
    TInlineEdit::RefreshProperties();
}

double TSpreaderSettingsControlValve::OnFinishedEditing()
{
    // The base class supplies the edited value, which for these choice rows is the option index.
    // It is put in the member first and the rows are then refreshed from the members, which remain
    // the source for storing.
    const double value = TInlineEdit::OnFinishedEditing();
    const int index = int(value);
    const bool on = value != 0.0;
    switch (GetEditedRow()) {
    case ValveTypeRow: m_valveType = index; break;
    case ControllerResponseRow: m_controllerResponse = index; break;
    case AddDitherRow: m_addDither = on; break;
    case MinimumPWMRow:
        m_minimumPWM = index;
        // The flag must follow the index: 7 (40%) clears it and 8 (42.5%) sets it. This is the one
        // place where it is derived; RestoreSettings takes it from the stored flags instead.
        m_upperMinimumPWM = index >= FirstUpperMinimumPWM;
        break;
    case MaximumPWMRow: m_maximumPWM = index; break;
    case PWMFrequencyRow: m_lowPWMFrequency = on; break;
    case SoftStartRow: m_softStart = on; break;
    case SoftStopRow: m_softStop = on; break;
    // The member is unsigned, so a negative index is raised to 0 first; converted directly it
    // would become a huge number.
    case ValveSpeedRow: m_valveSpeed = unsigned(std::max(0, index)); break;
    case CloseValveWhenOffRow: m_closeValveWhenOff = on; break;
    case ReverseValveRow: m_reverseValve = on; break;
    case MinimumOnTimeRow: m_minimumOnTime = index; break;
    case MaximumOnTimeRow: m_maximumOnTime = index; break;
    case GainSettingRow: m_gainSetting = index; break;
    case PWMSettingRow: m_pwmSetting = index; break;
    default: break;
    }
    RefreshProperties();
    return 0.0;
}

// Loads the active tab's valve into the members and then shows it. Whatever the members held is
// overwritten, so edits worth keeping must be stored before this runs.
void TSpreaderSettingsControlValve::RestoreSettings()
{
    const int p = GetActivePropertyPage();
    const int flags = ConsoleParam((m_spinner ? SpinnerFlagsParam : BinFlagsParam) + p).toInt();
    m_addDither = (flags & DitherBit) != 0;
    m_upperMinimumPWM = (flags & UpperMinimumPWMBit) != 0;
    // The spinner blocks have no counterpart for the valve type and the regulator settings, so
    // those members are left untouched on that page.
    if (m_spinner) {
        m_minimumPWM = ConsoleParam(SpinnerMinimumPWMParam + p).toInt();
        m_maximumPWM = ConsoleParam(SpinnerMaximumPWMParam + p).toInt();
        m_controllerResponse = ConsoleParam(SpinnerResponseParam + p).toInt();
        m_lowPWMFrequency = ConsoleParam(SpinnerLowFrequencyParam + p).toBool();
        m_softStart = ConsoleParam(SpinnerSoftStartParam + p).toBool();
        m_softStop = ConsoleParam(SpinnerSoftStopParam + p).toBool();
    } else {
        m_valveType = ConsoleParam(BinValveTypeParam + p).toInt();
        m_minimumPWM = ConsoleParam(BinMinimumPWMParam + p).toInt();
        m_maximumPWM = ConsoleParam(BinMaximumPWMParam + p).toInt();
        m_controllerResponse = ConsoleParam(BinResponseParam + p).toInt();
        m_lowPWMFrequency = ConsoleParam(BinLowFrequencyParam + p).toBool();
        m_softStart = ConsoleParam(BinSoftStartParam + p).toBool();
        m_softStop = ConsoleParam(BinSoftStopParam + p).toBool();
        m_valveSpeed = ConsoleParam(BinValveSpeedParam + p).toUInt();
        m_closeValveWhenOff = ConsoleParam(BinCloseWhenOffParam + p).toBool();
        m_reverseValve = ConsoleParam(BinReverseParam + p).toBool();
        m_minimumOnTime = ConsoleParam(BinMinimumOnTimeParam + p).toInt();
        m_maximumOnTime = ConsoleParam(BinMaximumOnTimeParam + p).toInt();
        m_pwmSetting = ConsoleParam(BinPWMSettingParam + p).toInt();
        m_gainSetting = ConsoleParam(BinGainParam + p).toInt();
    }
    RefreshProperties();
}

// Writes all members of the page to the active tab's parameters, edited or not. The tab must still
// be the one the members were loaded from, or one valve's settings would go to another.
void TSpreaderSettingsControlValve::StoreSettings()
{
    const int p = GetActivePropertyPage();
    // The flags parameter is rewritten whole from these two members. A further flag would have to
    // be added both here and in RestoreSettings, or each store would clear it.
    const uint flags = (m_addDither ? DitherBit : 0) + (m_upperMinimumPWM ? UpperMinimumPWMBit : 0);
    if (m_spinner) {
        Store(SpinnerFlagsParam + p, flags);
        Store(SpinnerMinimumPWMParam + p, m_minimumPWM);
        Store(SpinnerMaximumPWMParam + p, m_maximumPWM);
        Store(SpinnerResponseParam + p, m_controllerResponse);
        Store(SpinnerLowFrequencyParam + p, m_lowPWMFrequency);
        Store(SpinnerSoftStartParam + p, m_softStart);
        Store(SpinnerSoftStopParam + p, m_softStop);
    } else {
        Store(BinValveTypeParam + p, m_valveType);
        Store(BinRegulatorParam + p, m_valveType == RegulatorValve);
        Store(BinFlagsParam + p, flags);
        Store(BinMinimumPWMParam + p, m_minimumPWM);
        Store(BinMaximumPWMParam + p, m_maximumPWM);
        Store(BinResponseParam + p, m_controllerResponse);
        Store(BinLowFrequencyParam + p, m_lowPWMFrequency);
        Store(BinSoftStartParam + p, m_softStart);
        Store(BinSoftStopParam + p, m_softStop);
        Store(BinValveSpeedParam + p, int(m_valveSpeed));
        Store(BinCloseWhenOffParam + p, m_closeValveWhenOff);
        Store(BinReverseParam + p, m_reverseValve);
        Store(BinMinimumOnTimeParam + p, m_minimumOnTime);
        Store(BinMaximumOnTimeParam + p, m_maximumOnTime);
        Store(BinPWMSettingParam + p, m_pwmSetting);
        Store(BinGainParam + p, m_gainSetting);
    }
    // Comes after all the writes, so that logic which reads its settings on being told finds the
    // new values.
    NotifyChannels();
}

void TSpreaderSettingsControlValve::NotifyChannels() const
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features)
        return;
    const int channels = ConsoleParam(RateChannelCountParam).toInt();
    if (!m_spinner) {
        // The last channel is the spinner's.
        SpreaderBinTabs::NotifyBinChannels(channels - 1);
        return;
    }
    // The spinner is expected on the last channel: with 5 channels, index 4 is checked. The test
    // for more than zero channels keeps the index from becoming -1, and a last channel of another
    // kind is not notified.
    if (channels > 0 && ConsoleParam(ChannelKindParam + channels - 1).toInt() == SpinnerChannelKind) {
        if (TBaseECURateLogic *logic = features->GetRateLogic(channels - 1))
            logic->OnSettingsChanged();
    }
}

void TSpreaderSettingsControlValve::UpdateTabBar()
{
    // Spinner blocks are two ids wide, so the count is capped at two. A third tab would read its
    // minimum PWM from 12262 + 2 = 12264, which is the first tab's flags.
    const int count = m_spinner ? std::min(ConsoleParam(SpinnerValveCountParam).toInt(), MaxSpinnerValves)
                                : SpreaderBinTabs::TabCount();
    SpreaderBinTabs::ShowTabs(*this, count);
    LoadActivePropertyPage(GetActivePropertyPageParameter());
    TInlineEdit::UpdateTabBar();
}

bool TSpreaderSettingsControlValve::HasActivePropertyPageParameter()
{
    return true;
}

// The shown valve's edits are kept before another valve's tab is read over them.
void TSpreaderSettingsControlValve::OnActivePropertyPageLeaving()
{
    // StoreSettings writes to whichever tab is active, so this has to run while the tab being left
    // still is. Values that do not pass validation are not stored.
    if (validate())
        StoreSettings();
}

EParamID TSpreaderSettingsControlValve::GetActivePropertyPageParameter()
{
    if (m_spinner)
        return SpinnerActivePageParam;
    // Split and single belts remember their last tab separately, because the same tab number
    // stands for a different valve once each bin has two.
    return ConsoleParam(SpreaderBinTabs::SplitBeltParam).toBool() ? SplitBinActivePageParam : BinActivePageParam;
}

// The spinner branch passes the tab counted from one and never asks for product names. The bin
// branch passes the tab as it is and lets the product-name parameter decide.
QString TSpreaderSettingsControlValve::ComposeTitle(int tab, int flags) const
{
    const QString title = Tr("Control Valve Setup");
    if (m_spinner)
        return Tr("Spinner") + QLatin1Char(' ') + TSetupManager::GetScreenTitle(title, tab + 1, flags, false, Tr("Spinner"));
    return Tr("Bin") + QLatin1Char(' ')
           + TSetupManager::GetScreenTitle(title, tab, flags, ConsoleParam(ProductNamesParam).toBool(), QString());
}

QString TSpreaderSettingsControlValve::GetScreenTitle(const QString &)
{
    return ComposeTitle(GetActivePropertyPage(), SpreaderBinTabs::TitleFlags);
}

QString TSpreaderSettingsControlValve::GetIndexedButtonTooltip(int index, const QString &)
{
    return ComposeTitle(index, SpreaderBinTabs::TooltipFlags);
}

void TSpreaderSettingsControlValve::OnActivePropertyPageChanged()
{
    setWindowTitle(GetScreenTitle(QString()));
}

// The tabs come first: the tooltips need the tab buttons to exist, and the window title is
// composed from the active tab.
void TSpreaderSettingsControlValve::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    UpdateTabBar();
    for (int tab = 0; tab < GetNumberOfTabBarButtons(); ++tab) {
        if (TPushButton *button = GetTabButton(tab))
            button->setToolTip(GetIndexedButtonTooltip(tab, QString()));
    }
    setProperties();
    setWindowTitle(GetScreenTitle(QString()));
    TInlineEdit::showEvent(event);
}

// Saves the edits of the tab still shown, as hiding the page does not pass through a change of tab
// here. It stores on every hide, even when nothing was edited.
void TSpreaderSettingsControlValve::hideEvent(QHideEvent *event)
{
    StoreSettings();
    TInlineEdit::hideEvent(event);
}
