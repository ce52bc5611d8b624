#include "TGPSAdvOptions.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "GPSSetupRows.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TScreen.h"
#include "TVerdaController.h"

#include <QTimer>

#include <cmath>

namespace {

constexpr int SimLatitudeParam = 12604;
constexpr int SimLongitudeParam = 12605;
constexpr int SendCommandControl = 134;
constexpr int SimulationControl = 135;
constexpr int PowerCycleControl = 136;
constexpr int ResetNVRAMControl = 137;
constexpr EFeature SimulatorButtonFeature = EFeature(103);
constexpr int SimModeRefreshMs = 500;

enum EReceiverAction { StartSimulation, SetSimulationSpeed, SetSimulationPosition, PowerCycle, ClearNVRAM };

// km/h to m/s, in the single precision the receiver link works in.
constexpr float KmhToMs = 0.2777778f;

bool IsSableReceiver(int type)
{
    return type == 2 || type == 5;
}

bool IsManagedReceiver(int type)
{
    return type == 2 || type == 4 || type == 5;
}

void GPSAdvOptionsSetNumber(TEditProperty &row, double minimum, double maximum, double step, int decimals, const QString &icon)
{
    row.Kind = TEditItem::NumberKind;
    row.Minimum = minimum;
    row.Maximum = maximum;
    row.Step = step;
    row.Precision = decimals;
    row.IllustrationKeys = QStringList{icon};
}

} // namespace

TGPSAdvOptions::TGPSAdvOptions(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, false)
    , m_userLevels(userLevels)
{
    m_simModeWarning = new TMessageDialog(MainScreen, tr("GPS Receiver DEMO Mode"), QString(),
                                          TMessageDialog::YesNoDialog, false, QPixmap());
    m_notRespondingMessage =
        new TMessageDialog(MainScreen, tr("Error"), QString(), TMessageDialog::OkDialog, false, QPixmap());
    m_resetWarning = new TMessageDialog(MainScreen, tr("GPS Receiver Warning"),
                                        tr("Are you sure you want to reset the receiver?"),
                                        TMessageDialog::YesNoDialog, false, QPixmap());
    m_nvramWarning = new TMessageDialog(MainScreen, tr("GPS Receiver Warning"), tr("Are you sure you want to reset NVRAM?"),
                                        TMessageDialog::YesNoDialog, false, QPixmap());
}

TGPSAdvOptions::~TGPSAdvOptions()
{
    delete m_simModeWarning;
    delete m_notRespondingMessage;
    delete m_resetWarning;
    delete m_nvramWarning;
}

void TGPSAdvOptions::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("GPS Advanced Configuration"));
    connect(m_simModeWarning, &TMessageDialog::Yes, this, &TGPSAdvOptions::OnGPSReceiverSimModeWarningMessageOK);
    connect(m_simModeWarning, &TMessageDialog::No, this, &TGPSAdvOptions::OnGPSReceiverSimModeWarningMessageCANCEL);
    connect(m_resetWarning, &TMessageDialog::Yes, this, &TGPSAdvOptions::OnGPSReceiverPowerCycleWarningOK);
    connect(m_resetWarning, &TMessageDialog::No, this, &TGPSAdvOptions::OnGPSReceiverPowerCycleWarningCANCEL);
    connect(m_nvramWarning, &TMessageDialog::Yes, this, &TGPSAdvOptions::OnGPSReceiverNVRAMRESSTWarningOK);

    const QString receiver = VerdaControllerPtr ? VerdaControllerPtr->GetReceiverName(tr("GPS receiver"), tr("GPS receiver"))
                                                : tr("GPS receiver");
    m_notRespondingMessage->SetMessage(tr("%1 is not responding. Please check connections to the %1.").arg(receiver));
    m_simModeWarning->SetMessage(
        tr("Are you sure you want to place the %1 into simulation mode?\n").arg(receiver)
        + tr("Before continuing, for safety reasons no vehicle should be operated whilst the %1 is in simulation mode.\n")
              .arg(receiver)
        + tr("You will need to power cycle the %1 to disable simulation mode.").arg(receiver));

    UseTimer(SimModeRefreshMs);
    connect(GetTimer(), &QTimer::timeout, this, &TGPSAdvOptions::RefreshSableSimMode);
}

void TGPSAdvOptions::setProperties()
{
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    const int type = GPSSetupRows::Param(ReceiverTypeParam).toInt();
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    const auto accessible = [this](int control) {
        return m_userLevels && m_userLevels->IsControlAccessible(EControl(control));
    };
    const bool simulationAllowed = accessible(SimulationControl);
    const bool simulationShown = (simulationAllowed && IsSableReceiver(type)) || m_simModeActive;
    m_simLatitude = GPSSetupRows::Param(SimLatitudeParam).toDouble();
    m_simLongitude = GPSSetupRows::Param(SimLongitudeParam).toDouble();

    TEditProperty &simMode = m_rows[SimModeRow];
    simMode.Label = tr("GPS RECEIVER SIM MODE");
    GPSSetupRows::MakeChoice(simMode, simMode.Label, {tr("Disabled"), tr("Enabled")},
               {QStringLiteral("SimModeDisabled"), QStringLiteral("SimModeEnabled")});
    GPSSetupRows::SetValue(simMode, m_simModeActive ? 1 : 0);
    simMode.Shown = simulationShown;

    TEditProperty &button = m_rows[SimButtonRow];
    button.Label = tr("Simulator Start/Stop Button");
    GPSSetupRows::MakeChoice(button, button.Label, {tr("Disabled"), tr("Enabled")},
               {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON_ENABLED")});
    GPSSetupRows::SetValue(button, IsFeatureEnabled(SimulatorButtonFeature) ? 1 : 0);
    button.Shown = IsFeatureVisible(SimulatorButtonFeature) && IsSableReceiver(type) && m_simModeActive;

    TEditProperty &speed = m_rows[SpeedRow];
    speed.Label = tr("SIMULATION SPEED");
    GPSAdvOptionsSetNumber(speed, IsFeatureEnabled(SimulatorButtonFeature) ? 0.5 : 0.0, 99.0, 0.5, 1, QStringLiteral("Speed"));
    speed.UnitsType = EUnitsType(13);
    GPSSetupRows::SetValue(speed, receiver ? receiver->GetSimulationSpeed() * 3.6 : 0.0);

    TEditProperty &latitude = m_rows[LatitudeRow];
    latitude.Label = tr("Simulation Latitude");
    GPSAdvOptionsSetNumber(latitude, -90.0, 90.0, 0.00000001, 8, QStringLiteral("latitude"));
    latitude.SignedEntry = true;
    GPSSetupRows::SetValue(latitude, m_simLatitude);

    TEditProperty &longitude = m_rows[LongitudeRow];
    longitude.Label = tr("Simulation Longitude");
    GPSAdvOptionsSetNumber(longitude, -180.0, 180.0, 0.00000001, 8, QStringLiteral("longitude"));
    longitude.SignedEntry = true;
    GPSSetupRows::SetValue(longitude, m_simLongitude);

    // While the receiver is in simulation the rows are shown to everyone, so that anyone
    // can see it and leave it; its settings stay the technician's to change.
    for (const int row : {SpeedRow, LatitudeRow, LongitudeRow}) {
        m_rows[std::size_t(row)].Shown = simulationShown;
        m_rows[std::size_t(row)].Enabled = simulationAllowed;
    }

    TEditProperty &powerCycle = m_rows[PowerCycleRow];
    powerCycle.Label = tr("POWER CYCLE RECEIVER");
    powerCycle.CustomAction = true;
    powerCycle.Numeric = false;
    powerCycle.IllustrationKeys = QStringList{QStringLiteral("Power")};
    powerCycle.Shown = accessible(PowerCycleControl) && IsManagedReceiver(type);

    TEditProperty &nvram = m_rows[NVRAMRow];
    nvram.Label = tr("RESET NVRAM");
    nvram.CustomAction = true;
    nvram.Numeric = false;
    nvram.IllustrationKeys = QStringList{QStringLiteral("ClearNVRam")};
    nvram.Shown = accessible(ResetNVRAMControl) && IsManagedReceiver(type);

    TEditProperty &command = m_rows[CommandRow];
    command.Label = tr("SEND COMMAND");
    command.Kind = TEditItem::TextKind;
    command.Numeric = false;
    command.KeyboardEntry = true;
    command.Texts.append(QString());
    command.IllustrationKeys = QStringList{QStringLiteral("EnterName")};
    command.Shown = accessible(SendCommandControl);

    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TGPSAdvOptions::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    RefreshSableSimMode();
    setProperties();
    TInlineEdit::showEvent(event);
}

void TGPSAdvOptions::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

void TGPSAdvOptions::SetEnglishKeyboard(bool english)
{
    if (MainScreen)
        MainScreen->GetKeyboard()->SetEnglishLayout(english);
}

void TGPSAdvOptions::OnEditOption(int row)
{
    SetEnglishKeyboard(true);
    TInlineEdit::OnEditOption(row);
}

double TGPSAdvOptions::OnCancelEditing()
{
    SetEnglishKeyboard(false);
    return TInlineEdit::OnCancelEditing();
}

void TGPSAdvOptions::OnEditOptionCustom(int row)
{
    if (row == PowerCycleRow)
        OnGPSReceiverReset();
    else if (row == NVRAMRow)
        OnGPSReceiverClearNVRAM();
}

double TGPSAdvOptions::OnFinishedEditing()
{
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    SetEnglishKeyboard(false);
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    if (!receiver)
        return value;
    switch (row) {
    case SimModeRow: {
        const bool on = qFuzzyCompare(value, 1.0);
        if (on != m_simModeActive) {
            if (on)
                OnGPSReceiverSimMode();
            else
                OnGPSReceiverReset();
        }
        break;
    }
    case SimButtonRow: {
        const bool on = qFuzzyCompare(value, 1.0);
        SetFeatureEnabled(SimulatorButtonFeature, on);
        if (!on)
            ControlReceiver(SetSimulationSpeed, receiver->GetSimulationSpeed(), -1);
        setProperties();
        break;
    }
    case SpeedRow:
        ControlReceiver(SetSimulationSpeed, value * double(KmhToMs), -1);
        break;
    case LatitudeRow:
        m_simLatitude = value;
        m_simPositionChanged = true;
        break;
    case LongitudeRow:
        m_simLongitude = value;
        m_simPositionChanged = true;
        break;
    case CommandRow: {
        // The receiver takes plain 8-bit text; anything after a NUL would be cut off
        // on the wire anyway.
        QString command = QString::fromLatin1(m_rows[CommandRow].Texts.value(0).toLatin1());
        const int nul = command.indexOf(QChar(0));
        if (nul >= 0)
            command.truncate(nul);
        receiver->SendRawCommand(command);
        break;
    }
    default:
        break;
    }
    return value;
}

bool TGPSAdvOptions::IsReceiverReady() const
{
    if (!VerdaControllerPtr)
        return false;
    const int type = GPSSetupRows::Param(ReceiverTypeParam).toInt();
    if (IsSableReceiver(type))
        return VerdaControllerPtr->IsIntegratedSteeringReceiver(true);
    if (type == 4)
        return VerdaControllerPtr->IsQuillonReceiverReady();
    return false;
}

void TGPSAdvOptions::ControlReceiver(int action, double a, double b)
{
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
        receiver->SetReceiverParameter(action, a, b);
}

void TGPSAdvOptions::OnGPSReceiverSimMode()
{
    if (IsReceiverReady()) {
        m_simModeWarning->ShowWindow(true);
        return;
    }
    m_notRespondingMessage->ShowWindow(true);
    SyncSimModeRow();
}

void TGPSAdvOptions::OnGPSReceiverReset()
{
    if (IsReceiverReady()) {
        m_resetWarning->ShowWindow(true);
        return;
    }
    m_notRespondingMessage->ShowWindow(true);
    SyncSimModeRow();
}

void TGPSAdvOptions::OnGPSReceiverClearNVRAM()
{
    if (IsReceiverReady())
        m_nvramWarning->ShowWindow(true);
    else
        m_notRespondingMessage->ShowWindow(true);
}

void TGPSAdvOptions::SendPendingPosition()
{
    if (!m_simPositionChanged)
        return;
    ControlReceiver(SetSimulationPosition, m_simLatitude, m_simLongitude);
    m_simPositionChanged = false;
}

void TGPSAdvOptions::OnGPSReceiverSimModeWarningMessageOK()
{
    SendPendingPosition();
    ControlReceiver(StartSimulation, -1, -1);
}

void TGPSAdvOptions::OnGPSReceiverSimModeWarningMessageCANCEL()
{
    SyncSimModeRow();
}

void TGPSAdvOptions::OnGPSReceiverPowerCycleWarningOK()
{
    ControlReceiver(PowerCycle, -1, -1);
}

void TGPSAdvOptions::OnGPSReceiverPowerCycleWarningCANCEL()
{
    SyncSimModeRow();
}

void TGPSAdvOptions::OnGPSReceiverNVRAMRESSTWarningOK()
{
    ControlReceiver(ClearNVRAM, -1, -1);
}

void TGPSAdvOptions::RefreshSableSimMode()
{
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    const bool active = receiver && receiver->IsSimulationAvailable();
    if (active == m_simModeActive)
        return;
    m_simModeActive = active;
    SyncSimModeRow();
}

void TGPSAdvOptions::SyncSimModeRow()
{
    TEditProperty &simMode = m_rows[SimModeRow];
    simMode.Value = m_simModeActive ? 1 : 0;
    simMode.Shown = simMode.Shown || m_simModeActive;
    RefreshProperties();
}

bool TGPSAdvOptions::SafeToCloseWindow()
{
    SendPendingPosition();
    return TInlineEdit::SafeToCloseWindow();
}
