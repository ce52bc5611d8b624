#include "TSeederGranularSettingsDrive.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TApplicationServices.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSeederGranularSettingsControl.h"
#include "TSetupManager.h"

#include <QPixmap>

#include <utility>

namespace {

constexpr int EncoderPulsesParam = 9250;
constexpr int ShaftPulsesParam = 9259;
constexpr int MinimumShaftRpmParam = 9268;
constexpr int MaximumShaftRpmParam = 9277;
constexpr int GearRatioParam = 9295;
constexpr int MeteringAugerParam = 9196;
constexpr int TankClutchParam = 9187;
constexpr int ActuatorStyleParam = 9304;
constexpr int UseShaftSensorParam = 9241;
constexpr int ControlToRpmParam = 9286;

// Both mean the tank's ECU is neither a J7W nor a QSU-2.
constexpr unsigned LinearActuatorECU = 4;
constexpr unsigned ElectricMotorECU = 5;

void UpdateSetupMenus()
{
    TApplicationServices *application = TApplicationServices::Instance();
    if (TSetupManager *setup = application ? application->GetSetupManager() : nullptr)
        setup->UpdateMenus();
}

} // namespace

TSeederGranularSettingsDrive::~TSeederGranularSettingsDrive()
{
    delete m_invalidSettingsDialog.data();
}

bool TSeederGranularSettingsDrive::IsChannelTabAllowed(int channel)
{
    return TSeederGranularSettingsControl::HasMeteringDrive(channel);
}

std::vector<TEditProperty> TSeederGranularSettingsDrive::GetProperties()
{
    using GPSSetupRows::MakeChoice;
    using GPSSetupRows::MakeNumber;
    const int maker = SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam);
    const bool vezirorev = maker == 1;
    m_showMeteringAuger = vezirorev;
    m_allowMonitoringOnly = m_allowElectricMotor = m_showGearRatio = m_showActuatorStyle = m_showShaftPulses =
        m_showActuatorShaftRpm = m_showValveTankClutch = !vezirorev;
    if (SeederChannelRows::IntParam(MotorOptionParam) == 1)
        m_allowElectricMotor = false;

    const QStringList disabledEnabled = {tr("Disabled"), tr("Enabled")};
    std::vector<TEditProperty> rows(RowCount);
    TEditProperty &drive = rows[DriveTypeRow];
    MakeChoice(drive, tr("Drive Type"), {}, {QStringLiteral("DriveType")});
    // The option's index is the drive type: nothing stands at 0.
    drive.Options.setAt(ProportionalValve, tr("Proportional Valve"));
    drive.Options.setAt(LinearActuator, tr("Linear Actuator"));
    drive.Options.setAt(ElectricMotor, tr("Electric Motor"));
    drive.Options.setAt(MonitoringOnly, tr("Monitoring Only"));
    drive.Minimum = ProportionalValve;
    drive.Maximum = MonitoringOnly;
    drive.OptionsAvailable.setAt(ElectricMotor, m_allowElectricMotor);
    drive.OptionsAvailable.setAt(MonitoringOnly, m_allowMonitoringOnly);
    MakeNumber(rows[GearRatioRow], tr("Gear Ratio"), 0, 1000, QStringLiteral("GearRatio"));
    rows[GearRatioRow].Precision = 2;
    MakeChoice(rows[UseShaftSensorRow], tr("Use Shaft Sensor"), disabledEnabled,
               {QStringLiteral("ShaftSensorDisabled"), QStringLiteral("ShaftSensorEnabled")});
    MakeNumber(rows[EncoderPulsesRow], tr("Encoder Pulses/Revolution"), 0, 1000, QStringLiteral("PulsesPerRev"));
    rows[EncoderPulsesRow].Precision = maker == 0 ? 2 : 0;
    MakeNumber(rows[MinimumShaftRpmRow], tr("Minimum Shaft RPM"), 0, 10000, QStringLiteral("ShaftMinRPM"));
    rows[MinimumShaftRpmRow].Step = 10;
    MakeNumber(rows[MaximumShaftRpmRow], tr("Maximum Shaft RPM"), 0, 10000, QStringLiteral("ShaftMaxRPM"));
    rows[MaximumShaftRpmRow].Step = 10;
    MakeNumber(rows[ShaftPulsesRow], tr("Shaft Pulses/Revolution"), 0, 1000, QStringLiteral("PulsesPerRev"));
    MakeChoice(rows[MeteringAugerRow], tr("Metering Auger"),
               {tr("Single Flight"), tr("Double Flight"), tr("High Output"), tr("Low Output")},
               {QStringLiteral("MeteringAuger")});
    MakeChoice(rows[TankClutchRow], tr("Tank Clutch"), disabledEnabled,
               {QStringLiteral("TankClutchDisabled"), QStringLiteral("TankClutchEnabled")});
    // The makers' names stay as they are in every language.
    MakeChoice(rows[ActuatorStyleRow], tr("Actuator Style"),
               {QStringLiteral("Zeromax"), QStringLiteral("Vezirorev"), tr("Generic")},
               {QStringLiteral("ActuatorStyle")});
    MakeChoice(rows[ControlToRpmRow], tr("Control To RPM"), disabledEnabled,
               {QStringLiteral("ControlToRPMDisabled"), QStringLiteral("ControlToRPMEnabled")});

    const SSettings &s = m_settings;
    SeederChannelRows::Show(rows[DriveTypeRow], s.driveType);
    SeederChannelRows::Show(rows[GearRatioRow], double(s.gearRatio), m_showGearRatio);
    SeederChannelRows::Show(rows[UseShaftSensorRow], s.useShaftSensor);
    SeederChannelRows::Show(rows[EncoderPulsesRow], double(s.encoderPulsesPerRevolution));
    SeederChannelRows::Show(rows[MinimumShaftRpmRow], s.minimumShaftRpm);
    SeederChannelRows::Show(rows[MaximumShaftRpmRow], s.maximumShaftRpm);
    SeederChannelRows::Show(rows[ShaftPulsesRow], s.shaftPulsesPerRevolution, m_showShaftPulses);
    SeederChannelRows::Show(rows[MeteringAugerRow], 0, m_showMeteringAuger);
    GPSSetupRows::SetValue(rows[TankClutchRow], s.tankClutch);
    GPSSetupRows::SetValue(rows[ActuatorStyleRow], s.actuatorStyle);
    SeederChannelRows::Show(rows[ControlToRpmRow], s.controlToRpm, !vezirorev);
    m_properties = rows;
    return m_properties;
}

TSeederGranularSettingsDrive::SSettings TSeederGranularSettingsDrive::Read(int channel)
{
    SSettings s;
    s.driveType = SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + channel);
    s.controlToRpm = SeederChannelRows::BoolParam(ControlToRpmParam + channel);
    s.encoderPulsesPerRevolution = float(SeederChannelRows::DoubleParam(EncoderPulsesParam + channel));
    s.minimumShaftRpm = SeederChannelRows::IntParam(MinimumShaftRpmParam + channel);
    s.maximumShaftRpm = SeederChannelRows::IntParam(MaximumShaftRpmParam + channel);
    s.shaftPulsesPerRevolution = SeederChannelRows::IntParam(ShaftPulsesParam + channel);
    s.gearRatio = float(SeederChannelRows::DoubleParam(GearRatioParam + channel));
    s.meteringAuger = SeederChannelRows::IntParam(MeteringAugerParam + channel);
    s.tankClutch = SeederChannelRows::BoolParam(TankClutchParam + channel);
    s.actuatorStyle = SeederChannelRows::IntParam(ActuatorStyleParam + channel);
    s.useShaftSensor = SeederChannelRows::BoolParam(UseShaftSensorParam + channel);
    return s;
}

void TSeederGranularSettingsDrive::RestoreChannel(int channel)
{
    if (channel >= 0 && channel <= SeederChannelRows::LastTank)
        m_settings = Read(channel);
}

std::vector<TEditProperty> TSeederGranularSettingsDrive::GetChannelProperties(int channel)
{
    std::vector<TEditProperty> &rows = m_properties;
    if (!SeederChannelRows::HideRowsForTank(rows, RowCount, channel))
        return rows;
    const SSettings &s = m_settings;
    TEditProperty &drive = rows[DriveTypeRow];
    SeederChannelRows::Show(drive, s.driveType);
    drive.OptionsAvailable.setAt(LinearActuator, SeederChannelRows::IsTankECUOfKind(channel, LinearActuatorECU));
    drive.OptionsAvailable.setAt(ElectricMotor, m_allowElectricMotor && SeederChannelRows::IsTankECUOfKind(channel, ElectricMotorECU));
    const bool notMonitoring = s.driveType != MonitoringOnly;
    if (SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) != 1)
        SeederChannelRows::Show(rows[ControlToRpmRow], s.controlToRpm, notMonitoring);
    if (s.driveType != ElectricMotor) {
        SeederChannelRows::Show(rows[MaximumShaftRpmRow], s.maximumShaftRpm, notMonitoring);
        SeederChannelRows::Show(rows[MinimumShaftRpmRow], s.minimumShaftRpm, notMonitoring);
    }
    SeederChannelRows::Show(rows[MeteringAugerRow], s.meteringAuger, notMonitoring && m_showMeteringAuger);
    // The clutch follows the drive type stored, which an edit of the row writes at once.
    switch (SeederChannelRows::IntParam(SeederChannelRows::DriveTypeParam + channel)) {
    case ProportionalValve: SeederChannelRows::Show(rows[TankClutchRow], s.tankClutch, m_showValveTankClutch); break;
    case LinearActuator: SeederChannelRows::Show(rows[TankClutchRow], s.tankClutch); break;
    default: break;
    }
    switch (s.driveType) {
    case LinearActuator:
        rows[EncoderPulsesRow].Shown = true;
        rows[ActuatorStyleRow].Shown = m_showActuatorStyle;
        rows[MaximumShaftRpmRow].Shown = m_showActuatorShaftRpm;
        rows[MinimumShaftRpmRow].Shown = m_showActuatorShaftRpm;
        break;
    case ProportionalValve:
        rows[EncoderPulsesRow].Shown = true;
        rows[GearRatioRow].Shown = m_showGearRatio;
        rows[ShaftPulsesRow].Shown = m_showShaftPulses;
        break;
    case ElectricMotor:
        SeederChannelRows::Show(rows[UseShaftSensorRow], s.useShaftSensor);
        rows[GearRatioRow].Shown = m_showGearRatio;
        rows[ShaftPulsesRow].Shown = m_showShaftPulses;
        break;
    case MonitoringOnly:
        rows[GearRatioRow].Shown = true;
        rows[EncoderPulsesRow].Shown = true;
        rows[ShaftPulsesRow].Shown = true;
        SeederChannelRows::Show(rows[TankClutchRow], s.tankClutch);
        break;
    default:
        break;
    }
    const std::pair<ERow, double> members[] = {{ActuatorStyleRow, double(s.actuatorStyle)},
                                               {GearRatioRow, double(s.gearRatio)},
                                               {EncoderPulsesRow, double(s.encoderPulsesPerRevolution)},
                                               {ShaftPulsesRow, double(s.shaftPulsesPerRevolution)}};
    for (const auto &member : members) {
        if (rows[member.first].Shown)
            GPSSetupRows::SetValue(rows[member.first], member.second);
    }
    return rows;
}

// The cache belongs to the tank restored last; the drive type goes to the page's tank.
void TSeederGranularSettingsDrive::SetPropertyValue(int channel, int row, float value)
{
    SSettings &s = m_settings;
    const int whole = SeederChannelRows::Whole(value);
    const bool on = value != 0.0f;
    switch (row) {
    case DriveTypeRow:
        s.driveType = whole;
        if (channel >= 0 && channel <= SeederChannelRows::LastTank) {
            GPSSetupRows::SetParam(SeederChannelRows::DriveTypeParam + channel, whole);
            UpdateSetupMenus();
        }
        break;
    case GearRatioRow: s.gearRatio = value; break;
    case UseShaftSensorRow: s.useShaftSensor = on; break;
    case EncoderPulsesRow: s.encoderPulsesPerRevolution = value; break;
    case MinimumShaftRpmRow: s.minimumShaftRpm = whole; break;
    case MaximumShaftRpmRow: s.maximumShaftRpm = whole; break;
    case ShaftPulsesRow: s.shaftPulsesPerRevolution = whole; break;
    case MeteringAugerRow: s.meteringAuger = whole; break;
    case TankClutchRow: s.tankClutch = on; break;
    case ActuatorStyleRow: s.actuatorStyle = whole; break;
    case ControlToRpmRow: s.controlToRpm = on; break;
    default: break;
    }
    emit SignalRefreshProperty();
}

void TSeederGranularSettingsDrive::StoreChannel(int channel, bool copy, int source)
{
    using GPSSetupRows::SetParam;
    if (!SeederChannelRows::IsStorableTank(channel, copy, source))
        return;
    const SSettings s = copy ? Read(source) : m_settings;
    const auto write = [channel](int base, const QVariant &value) { SetParam(base + channel, value); };
    write(SeederChannelRows::DriveTypeParam, s.driveType);
    UpdateSetupMenus();
    write(ControlToRpmParam, s.controlToRpm);
    write(MeteringAugerParam, s.meteringAuger);
    const bool shaftSensorFitted = s.shaftPulsesPerRevolution >= 1;
    switch (s.driveType) {
    case LinearActuator:
        write(EncoderPulsesParam, double(s.encoderPulsesPerRevolution));
        write(MinimumShaftRpmParam, s.minimumShaftRpm);
        write(MaximumShaftRpmParam, s.maximumShaftRpm);
        write(TankClutchParam, s.tankClutch);
        write(ActuatorStyleParam, s.actuatorStyle);
        break;
    case ProportionalValve:
        write(EncoderPulsesParam, double(s.encoderPulsesPerRevolution));
        write(ShaftPulsesParam, s.shaftPulsesPerRevolution);
        write(UseShaftSensorParam, shaftSensorFitted);
        write(GearRatioParam, double(s.gearRatio));
        write(MinimumShaftRpmParam, s.minimumShaftRpm);
        write(MaximumShaftRpmParam, s.maximumShaftRpm);
        write(TankClutchParam, s.tankClutch);
        break;
    case ElectricMotor:
        write(ShaftPulsesParam, s.shaftPulsesPerRevolution);
        write(GearRatioParam, double(s.gearRatio));
        write(UseShaftSensorParam, s.useShaftSensor);
        break;
    case MonitoringOnly:
        write(GearRatioParam, double(s.gearRatio));
        write(EncoderPulsesParam, double(s.encoderPulsesPerRevolution));
        write(ShaftPulsesParam, s.shaftPulsesPerRevolution);
        write(UseShaftSensorParam, shaftSensorFitted);
        write(TankClutchParam, s.tankClutch);
        break;
    default:
        break;
    }
}

bool TSeederGranularSettingsDrive::ValidateChannel(int)
{
    const SSettings &s = m_settings;
    if (s.minimumShaftRpm < 1 || s.minimumShaftRpm < s.maximumShaftRpm)
        return true;
    if (!m_invalidSettingsDialog) {
        m_invalidSettingsDialog = new TMessageDialog(
            MainScreen, tr("Invalid Settings"),
            tr("Minimum shaft rpm value must be less than maximum shaft rpm value. Please ensure setup is correct."),
            TMessageDialog::OkDialog, false, QPixmap());
    }
    m_invalidSettingsDialog->ShowWindow(true);
    return false;
}

bool TSeederGranularSettingsDrive::IsSafeToClose()
{
    if (TFeatureManager *features = GPSSetupRows::Features())
        features->CheckCalibrationDrive();
    return true;
}

TMessageDialog *TSeederGranularSettingsDrive::GetInvalidSettingsDialog() const
{
    return m_invalidSettingsDialog.data();
}
