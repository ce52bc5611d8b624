#include "TSeederSettingsControlValve.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TSetupManager.h"
#include "TUnitAbbreviations.h"

namespace {

constexpr int RegulatorDumpValveParam = 9313;
constexpr int ControllerModeParam = 7361;
constexpr int ChannelModeParam = 7118;

constexpr int KovrimSeederControl = 3;
constexpr int ModeCount = 4;

// Regulator dump valve: neither a J7W nor a QSU-2; proportional dump valve: the same;
// soft stop: not a J7W.
constexpr unsigned RegulatorDumpValveECU = 1;

// Per controller mode (standard, Micro-Trak, DICKEY-john, Raven) the options of the four
// timing rows.
using TModeTable = const char *const[ModeCount][4];
TModeTable SeederMinimumOnTimes = {{"8", "4", "2", "1"}, {"14", "12", "10", "8"}, {"8", "6", "4", "2"}, {"14", "12", "10", "8"}};
TModeTable SeederMaximumOnTimes = {
    {"4.0", "2.0", "1.0", "0.5"}, {"64", "56", "48", "40"}, {"48", "40", "32", "24"}, {"64", "56", "48", "40"}};
TModeTable SeederGains = {
    {"16", "8", "4", "2"}, {"4.8", "4.0", "3.2", "2.4"}, {"3.2", "2.4", "1.6", "0.8"}, {"4.8", "4.0", "3.2", "2.4"}};
TModeTable SeederPwmSettings = {{"100%", "65%", "60%", "55%"},
                                {"100%", "65%", "60%", "55%"},
                                {"60%", "55%", "50%", "45%"},
                                {"100%", "65%", "60%", "55%"}};

void SetSuffixedOptions(TEditProperty &row, const char *const (&texts)[4], const QString &suffix)
{
    for (int index = 0; index < 4; ++index)
        row.Options.setAt(index, QLatin1String(texts[index]) + suffix);
}

} // namespace

std::vector<TEditProperty> TSeederSettingsControlValve::GetProperties()
{
    using GPSSetupRows::MakeChoice;
    const bool vezirorev = SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) == 1;
    m_showAddDither = m_showSoftStart = m_showSoftStop = !vezirorev;

    const QStringList disabledEnabled = {tr("Disabled"), tr("Enabled")};
    std::vector<TEditProperty> rows(RowCount);
    MakeChoice(rows[ValveTypeRow], tr("Controller Type"), {tr("Regulator Valve"), tr("Proportional Valve")},
               {QStringLiteral("control_valve_type")});
    MakeChoice(rows[SamplingRow], tr("Flow Meter Sampling"), {tr("Standard"), tr("Reduced")},
               {QStringLiteral("sensitivity")});
    MakeChoice(rows[CloseWhenOffRow], tr("Close Valve When Off"), disabledEnabled,
               {QStringLiteral("close-valve-when-off-disabled"), QStringLiteral("close-valve-when-off-enabled")});
    MakeChoice(rows[ReverseValveRow], tr("Reverse Valve"), disabledEnabled, {QStringLiteral("ReverseValve")});
    MakeChoice(rows[RegulatorDumpValveRow], tr("Dump Valve"), {tr("Standard"), tr("Reversed")},
               {QStringLiteral("DumpValve")});
    MakeChoice(rows[ControllerModeRow], tr("Controller Mode"),
               {tr("Standard"), QStringLiteral("Micro-Trak"), QStringLiteral("DICKEY-john"), QStringLiteral("Raven")},
               {QStringLiteral("ControllerMode")});
    // Their options follow the controller mode of the first regulator valve shown.
    const std::pair<ERow, const char *> timing[] = {{MinimumOnTimeRow, "min-time-on"},
                                                    {MaximumOnTimeRow, "max-time-on"},
                                                    {GainRow, "gain-setting"},
                                                    {PwmSettingRow, "PWM"}};
    const char *const timingLabels[] = {QT_TR_NOOP("Minimum On Time"), QT_TR_NOOP("Maximum On Time"),
                                        QT_TR_NOOP("Gain Setting"), QT_TR_NOOP("PWM Setting")};
    for (int index = 0; index < 4; ++index) {
        TEditProperty &row = rows[timing[index].first];
        MakeChoice(row, tr(timingLabels[index]), {}, {QLatin1String(timing[index].second)});
        row.Maximum = 3;
    }
    MakeChoice(rows[AddDitherRow], tr("Add Dither"), disabledEnabled, {QStringLiteral("add-dither")});
    MakeChoice(rows[MinimumPwmRow], tr("Minimum PWM"), SeederChannelRows::MinimumPwmOptions(), {QStringLiteral("min-PWM")});
    MakeChoice(rows[MaximumPwmRow], tr("Maximum PWM"), SeederChannelRows::MaximumPwmOptions(), {QStringLiteral("max-PWM")});
    MakeChoice(rows[ResponseRow], tr("Controller Response"),
               {tr("Fastest"), tr("Medium fast"), tr("Medium slow"), tr("Slowest")},
               {QStringLiteral("controller-response")});
    MakeChoice(rows[DumpValveRow], tr("Dump Valve"), {tr("Disabled"), tr("Enabled"), tr("Reversed")},
               {QStringLiteral("DumpValve")});
    MakeChoice(rows[SoftStartRow], tr("Soft Start"), disabledEnabled, {QStringLiteral("SoftStart")});
    MakeChoice(rows[SoftStopRow], tr("Soft Stop"), disabledEnabled, {QStringLiteral("SoftStop")});

    const SSettings &s = m_settings;
    const SeederChannelRows::SProportionalValve &v = s.valve;
    const double values[RowCount] = {double(s.valveType),     double(s.flowMeterSampling), double(s.closeValveWhenOff),
                                     double(s.reverseValve),  double(s.dumpValveReversed), double(s.controllerMode),
                                     double(s.minimumOnTime), double(s.maximumOnTime),     double(s.gainSetting),
                                     double(s.pwmSetting),    double(v.addDither),         double(v.minimumPwm),
                                     double(v.maximumPwm),    double(v.controllerResponse), double(v.dumpValve),
                                     double(v.softStart),     double(v.softStop)};
    for (int row = 0; row < RowCount; ++row)
        SeederChannelRows::Show(rows[std::size_t(row)], values[row]);
    rows[AddDitherRow].Shown = m_showAddDither;
    rows[SoftStartRow].Shown = m_showSoftStart;
    rows[SoftStopRow].Shown = m_showSoftStop;
    m_properties = rows;
    return m_properties;
}

TSeederSettingsControlValve::SSettings TSeederSettingsControlValve::Read(int channel)
{
    SSettings s;
    s.valveType = SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + channel);
    s.closeValveWhenOff = SeederChannelRows::BoolParam(CloseWhenOffParam + channel);
    s.flowMeterSampling = SeederChannelRows::IntParam(SamplingParam + channel);
    s.reverseValve = SeederChannelRows::BoolParam(ReverseValveParam + channel) ? 1 : 0;
    s.dumpValveReversed = SeederChannelRows::BoolParam(RegulatorDumpValveParam + channel);
    s.controllerMode = SeederChannelRows::IntParam(ControllerModeParam + channel);
    s.minimumOnTime = SeederChannelRows::IntParam(MinimumOnTimeParam + channel);
    s.maximumOnTime = SeederChannelRows::IntParam(MaximumOnTimeParam + channel);
    s.gainSetting = SeederChannelRows::IntParam(GainParam + channel);
    s.pwmSetting = SeederChannelRows::IntParam(PwmSettingParam + channel);
    s.valve = SeederChannelRows::ReadProportionalValve(channel);
    return s;
}

void TSeederSettingsControlValve::RestoreChannel(int channel)
{
    if (channel >= 0 && channel <= SeederChannelRows::LastTank)
        m_settings = Read(channel);
}

void TSeederSettingsControlValve::SetTimingOptions(int mode)
{
    if (mode < 0 || mode >= ModeCount)
        return;
    const QString milliseconds = QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[MillisecondsUnits];
    const QString seconds = QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[SecondsUnits];
    std::vector<TEditProperty> &rows = m_properties;
    SetSuffixedOptions(rows[MinimumOnTimeRow], SeederMinimumOnTimes[mode], milliseconds);
    SetSuffixedOptions(rows[MaximumOnTimeRow], SeederMaximumOnTimes[mode], seconds);
    SetSuffixedOptions(rows[GainRow], SeederGains[mode], milliseconds + QStringLiteral("/%"));
    SetSuffixedOptions(rows[PwmSettingRow], SeederPwmSettings[mode], QString());
}

std::vector<TEditProperty> TSeederSettingsControlValve::GetChannelProperties(int channel)
{
    std::vector<TEditProperty> &rows = m_properties;
    if (!SeederChannelRows::HideRowsForTank(rows, RowCount, channel))
        return rows;
    const SSettings &s = m_settings;
    SeederChannelRows::Show(rows[ValveTypeRow], s.valveType);
    SeederChannelRows::Show(rows[SamplingRow], s.flowMeterSampling);
    if (s.valveType == RegulatorValve) {
        SeederChannelRows::Show(rows[CloseWhenOffRow], s.closeValveWhenOff);
        SeederChannelRows::Show(rows[ReverseValveRow], s.reverseValve);
        SeederChannelRows::Show(rows[RegulatorDumpValveRow], s.dumpValveReversed, SeederChannelRows::IsTankECUOfKind(channel, RegulatorDumpValveECU));
        SeederChannelRows::Show(rows[ControllerModeRow], s.controllerMode);
        SetTimingOptions(s.controllerMode);
        SeederChannelRows::Show(rows[MinimumOnTimeRow], s.minimumOnTime);
        SeederChannelRows::Show(rows[MaximumOnTimeRow], s.maximumOnTime);
        SeederChannelRows::Show(rows[GainRow], s.gainSetting);
        SeederChannelRows::Show(rows[PwmSettingRow], s.pwmSetting);
    } else if (s.valveType == ProportionalValve) {
        const SeederChannelRows::SProportionalValve &v = s.valve;
        SeederChannelRows::Show(rows[AddDitherRow], v.addDither, m_showAddDither);
        SeederChannelRows::Show(rows[MinimumPwmRow], v.minimumPwm);
        SeederChannelRows::Show(rows[MaximumPwmRow], v.maximumPwm);
        SeederChannelRows::Show(rows[ResponseRow], v.controllerResponse);
        SeederChannelRows::Show(rows[DumpValveRow], v.dumpValve, SeederChannelRows::IsTankECUOfKind(channel, DumpValveECU));
        SeederChannelRows::Show(rows[SoftStartRow], v.softStart, m_showSoftStart);
        SeederChannelRows::Show(rows[SoftStopRow], v.softStop, m_showSoftStop && SeederChannelRows::IsTankECUOfKind(channel, SoftStopECU));
    }
    return rows;
}

// The cache belongs to the tank restored last, whatever tank the page names.
void TSeederSettingsControlValve::SetPropertyValue(int, int row, float value)
{
    SSettings &s = m_settings;
    const int whole = SeederChannelRows::Whole(value);
    const bool on = value != 0.0f;
    switch (row) {
    case ValveTypeRow: s.valveType = whole; break;
    case SamplingRow: s.flowMeterSampling = whole; break;
    case CloseWhenOffRow: s.closeValveWhenOff = on; break;
    case ReverseValveRow: s.reverseValve = on ? 1 : 0; break;
    case RegulatorDumpValveRow: s.dumpValveReversed = on; break;
    case ControllerModeRow: s.controllerMode = whole; break;
    case MinimumOnTimeRow: s.minimumOnTime = whole; break;
    case MaximumOnTimeRow: s.maximumOnTime = whole; break;
    case GainRow: s.gainSetting = whole; break;
    case PwmSettingRow: s.pwmSetting = whole; break;
    default:
        // The proportional valve's rows, in its record's order.
        if (row >= AddDitherRow)
            SeederChannelRows::SetProportionalValveSetting(s.valve, row - AddDitherRow, value);
        break;
    }
    emit SignalRefreshProperty();
}

void TSeederSettingsControlValve::StoreChannel(int channel, bool copy, int source)
{
    if (!SeederChannelRows::IsStorableTank(channel, copy, source))
        return;
    const SSettings s = copy ? Read(source) : m_settings;
    TFeatureManager *features = GPSSetupRows::Features();
    TBaseECURateLogic *logic = nullptr;
    int pairedTank = -1;
    if (features && SeederChannelRows::IntParam(ControlModeParam) == KovrimSeederControl) {
        logic = features->GetRateLogic(channel);
        if (logic)
            pairedTank = logic->GetPairedChannel();
    }
    const auto write = [channel](int base, const QVariant &value) { GPSSetupRows::SetParam(base + channel, value); };
    write(SeederChannelRows::DriveTypeParam, s.valveType);
    write(SamplingParam, s.flowMeterSampling);
    if (s.valveType == RegulatorValve) {
        write(CloseWhenOffParam, s.closeValveWhenOff);
        write(ReverseValveParam, s.reverseValve != 0 ? 1 : 0);
        write(RegulatorDumpValveParam, s.dumpValveReversed);
        write(ControllerModeParam, s.controllerMode);
        write(MinimumOnTimeParam, s.minimumOnTime);
        write(MaximumOnTimeParam, s.maximumOnTime);
        write(GainParam, s.gainSetting);
        write(PwmSettingParam, s.pwmSetting);
    } else {
        SeederChannelRows::WriteProportionalValve(channel, s.valve, false);
    }
    if (!features || !logic || SeederChannelRows::IntParam(ControlModeParam) != KovrimSeederControl)
        return;
    if (!features->IsRateSourceAllowed(SeederChannelRows::IntParam(ChannelModeParam + channel), channel))
        logic->SetModeUnavailable(true);
    if (pairedTank == -1)
        return;
    TBaseECURateLogic *paired = features->GetRateLogic(pairedTank);
    if (paired && !features->IsRateSourceAllowed(SeederChannelRows::IntParam(ChannelModeParam + pairedTank), pairedTank))
        paired->SetModeUnavailable(true);
}

QString TSeederSettingsControlValve::GetScreenTitle(int page, int flags, const QString &text)
{
    m_name = TSetupManager::GetScreenTitle(QStringLiteral("Control Valve Setup"), page, flags,
                                           SeederChannelRows::BoolParam(ProductTitlesParam), text);
    return m_name;
}

QString TSeederSettingsControlValve::GetIndexedButtonTooltip(int index, int, const QString &text)
{
    return TSetupManager::GetScreenTitle(QStringLiteral("Control Valve Setup"), index, 2, SeederChannelRows::BoolParam(ProductTitlesParam),
                                         text);
}
