#include "TSeederGranularSettingsControl.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"

namespace {

constexpr int MeteringDriveParam = 6852;
constexpr int MotorSelectionParam = 9367;
constexpr int GranularPulsesParam = 9376;
constexpr int GranularMinimumRpmParam = 9385;
constexpr int GranularMaximumRpmParam = 9394;
constexpr int MotorSoftStartParam = 9403;

constexpr int ElectricMotor = 3;
constexpr int TwoPulseMotor = 0;
constexpr int FourPulseMotor = 1;
constexpr int OtherMotor = 2;

} // namespace

bool TSeederGranularSettingsControl::HasMeteringDrive(int channel)
{
    return SeederChannelRows::IntParam(MeteringDriveParam + channel) != NoDrive;
}

// Only the drive types 1 and 3 carry control settings.
bool TSeederGranularSettingsControl::IsChannelTabAllowed(int channel)
{
    if (channel < 0 || channel > SeederChannelRows::LastTank || !HasMeteringDrive(channel))
        return false;
    const int type = SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + channel);
    return type == ProportionalValve || type == ElectricMotor;
}

bool TSeederGranularSettingsControl::CanLinkChannels(int a, int b)
{
    return SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + a) == SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + b);
}

std::vector<TEditProperty> TSeederGranularSettingsControl::GetProperties()
{
    using GPSSetupRows::MakeChoice;
    using GPSSetupRows::MakeNumber;
    const bool vezirorev = SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) == 1;
    m_showAddDither = m_showSoftStart = m_showSoftStop = m_showDumpValve = !vezirorev;

    const QStringList disabledEnabled = {tr("Disabled"), tr("Enabled")};
    std::vector<TEditProperty> rows(RowCount);
    MakeChoice(rows[AddDitherRow], tr("Add Dither"), disabledEnabled, {QStringLiteral("add-dither")});
    MakeChoice(rows[MinimumPwmRow], tr("Minimum PWM"), SeederChannelRows::MinimumPwmOptions(), {QStringLiteral("min-PWM")});
    MakeChoice(rows[MaximumPwmRow], tr("Maximum PWM"), SeederChannelRows::MaximumPwmOptions(), {QStringLiteral("max-PWM")});
    MakeChoice(rows[ResponseRow], tr("Controller Response"),
               {tr("Fastest"), tr("Medium fast"), tr("Medium slow"), tr("Slowest")},
               {QStringLiteral("controller-response")});
    MakeChoice(rows[DumpValveRow], tr("Dump Valve"), {tr("Disabled"), tr("Enabled"), tr("Reversed")},
               {QStringLiteral("DumpValve")});
    MakeChoice(rows[MotorSelectionRow], tr("Motor Selection"),
               {tr("Two pulse (standard)"), tr("Four pulse"), tr("Other")}, {QStringLiteral("MotorSelection")});
    MakeNumber(rows[PulsesRow], tr("Pulses/Revolution"), 0, 100, QStringLiteral("PulsesPerRev"));
    MakeNumber(rows[MinimumRpmRow], tr("Minimum RPM"), 0, 10000, QStringLiteral("MotorMinRPM"));
    rows[MinimumRpmRow].Step = 10;
    MakeNumber(rows[MaximumRpmRow], tr("Maximum RPM"), 0, 10000, QStringLiteral("MotorMaxRPM"));
    rows[MaximumRpmRow].Step = 10;
    MakeChoice(rows[SoftStartRow], tr("Soft Start"), disabledEnabled, {QStringLiteral("SoftStart")});
    MakeChoice(rows[SoftStopRow], tr("Soft Stop"), disabledEnabled, {QStringLiteral("SoftStop")});

    const SSettings &s = m_settings;
    const SeederChannelRows::SProportionalValve &v = s.valve;
    SeederChannelRows::Show(rows[AddDitherRow], v.addDither, m_showAddDither);
    SeederChannelRows::Show(rows[MinimumPwmRow], v.minimumPwm);
    SeederChannelRows::Show(rows[MaximumPwmRow], v.maximumPwm);
    SeederChannelRows::Show(rows[ResponseRow], v.controllerResponse);
    SeederChannelRows::Show(rows[DumpValveRow], v.dumpValve);
    SeederChannelRows::Show(rows[MotorSelectionRow], s.motorSelection);
    SeederChannelRows::Show(rows[PulsesRow], double(s.pulsesPerRevolution));
    SeederChannelRows::Show(rows[MinimumRpmRow], s.minimumRpm);
    SeederChannelRows::Show(rows[MaximumRpmRow], s.maximumRpm);
    SeederChannelRows::Show(rows[SoftStartRow], v.softStart, m_showSoftStart);
    SeederChannelRows::Show(rows[SoftStopRow], v.softStop, m_showSoftStop);
    m_properties = rows;
    return m_properties;
}

void TSeederGranularSettingsControl::RestoreChannel(int channel)
{
    if (channel < 0 || channel > SeederChannelRows::LastTank)
        return;
    SSettings &s = m_settings;
    switch (SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + channel)) {
    case ProportionalValve:
        s.valve = SeederChannelRows::ReadProportionalValve(channel);
        break;
    case ElectricMotor:
        s.motorSelection = SeederChannelRows::IntParam(MotorSelectionParam + channel);
        s.pulsesPerRevolution = float(SeederChannelRows::DoubleParam(GranularPulsesParam + channel));
        s.minimumRpm = SeederChannelRows::IntParam(GranularMinimumRpmParam + channel);
        s.maximumRpm = SeederChannelRows::IntParam(GranularMaximumRpmParam + channel);
        s.valve.softStart = SeederChannelRows::BoolParam(MotorSoftStartParam + channel);
        break;
    default:
        // A tank without regulated drive keeps what was read last.
        break;
    }
}

std::vector<TEditProperty> TSeederGranularSettingsControl::GetChannelProperties(int channel)
{
    std::vector<TEditProperty> &rows = m_properties;
    if (!SeederChannelRows::HideRowsForTank(rows, RowCount, channel))
        return rows;
    const SSettings &s = m_settings;
    const SeederChannelRows::SProportionalValve &v = s.valve;
    if (m_showSoftStart)
        SeederChannelRows::Show(rows[SoftStartRow], v.softStart);
    switch (SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + channel)) {
    case ElectricMotor:
        SeederChannelRows::Show(rows[MotorSelectionRow], s.motorSelection);
        if (s.motorSelection == OtherMotor) {
            SeederChannelRows::Show(rows[PulsesRow], double(s.pulsesPerRevolution));
            SeederChannelRows::Show(rows[MinimumRpmRow], s.minimumRpm);
            SeederChannelRows::Show(rows[MaximumRpmRow], s.maximumRpm);
        }
        break;
    case ProportionalValve:
        SeederChannelRows::Show(rows[AddDitherRow], v.addDither, m_showAddDither);
        SeederChannelRows::Show(rows[MinimumPwmRow], v.minimumPwm);
        SeederChannelRows::Show(rows[MaximumPwmRow], v.maximumPwm);
        SeederChannelRows::Show(rows[ResponseRow], v.controllerResponse);
        SeederChannelRows::Show(rows[DumpValveRow], v.dumpValve, m_showDumpValve && SeederChannelRows::IsTankECUOfKind(channel, DumpValveECU));
        SeederChannelRows::Show(rows[SoftStopRow], v.softStop, m_showSoftStop && SeederChannelRows::IsTankECUOfKind(channel, SoftStopECU));
        break;
    default:
        break;
    }
    return rows;
}

// The cache belongs to the tank restored last, whatever tank the page names.
void TSeederGranularSettingsControl::SetPropertyValue(int, int row, float value)
{
    SSettings &s = m_settings;
    const int whole = SeederChannelRows::Whole(value);
    switch (row) {
    case MotorSelectionRow: s.motorSelection = whole; break;
    case PulsesRow: s.pulsesPerRevolution = value; break;
    case MinimumRpmRow: s.minimumRpm = whole; break;
    case MaximumRpmRow: s.maximumRpm = whole; break;
    // The valve's rows 0 to 4, then its soft start and stop.
    case SoftStartRow:
    case SoftStopRow: SeederChannelRows::SetProportionalValveSetting(s.valve, row - SoftStartRow + 5, value); break;
    default: SeederChannelRows::SetProportionalValveSetting(s.valve, row, value); break;
    }
    emit SignalRefreshProperty();
}

void TSeederGranularSettingsControl::StoreChannel(int channel, bool copy, int source)
{
    using GPSSetupRows::SetParam;
    if (!SeederChannelRows::IsStorableTank(channel, copy, source))
        return;
    SSettings s = m_settings;
    // The valve's and the motor's soft start are kept apart: a copy takes each from its own.
    bool motorSoftStart = s.valve.softStart;
    if (copy) {
        s.valve = SeederChannelRows::ReadProportionalValve(source);
        s.motorSelection = SeederChannelRows::IntParam(MotorSelectionParam + source);
        s.pulsesPerRevolution = float(SeederChannelRows::DoubleParam(GranularPulsesParam + source));
        s.minimumRpm = SeederChannelRows::IntParam(GranularMinimumRpmParam + source);
        s.maximumRpm = SeederChannelRows::IntParam(GranularMaximumRpmParam + source);
        motorSoftStart = SeederChannelRows::BoolParam(MotorSoftStartParam + source);
    }
    switch (SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + channel)) {
    case ProportionalValve:
        SeederChannelRows::WriteProportionalValve(channel, s.valve, true);
        break;
    case ElectricMotor:
        SetParam(MotorSelectionParam + channel, s.motorSelection);
        SetParam(MotorSoftStartParam + channel, motorSoftStart);
        switch (s.motorSelection) {
        case TwoPulseMotor:
            SetParam(GranularPulsesParam + channel, 2.0);
            SetParam(GranularMinimumRpmParam + channel, 30);
            SetParam(GranularMaximumRpmParam + channel, 1500);
            break;
        case FourPulseMotor:
            SetParam(GranularPulsesParam + channel, 4.0);
            SetParam(GranularMinimumRpmParam + channel, 30);
            SetParam(GranularMaximumRpmParam + channel, 2000);
            break;
        case OtherMotor:
            SetParam(GranularPulsesParam + channel, double(s.pulsesPerRevolution));
            SetParam(GranularMinimumRpmParam + channel, s.minimumRpm);
            SetParam(GranularMaximumRpmParam + channel, s.maximumRpm);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}
