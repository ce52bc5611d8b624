/*
 * Lets the user choose the GPS receiver and set its baud rate, ignition line and keep-alive time.
 * The rows are built from the stored parameters, and a finished edit is stored at once, with one
 * exception: a different receiver is only held in m_pendingReceiver while a restart warning is
 * shown. OK then applies it together with fresh correction settings, and Cancel rebuilds the rows
 * from what is stored. Engaging the steering is disallowed from the page's show event until its
 * hide event.
 */
#include "TGPSReceiver.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "GPSSetupRows.h"
#include "TAppUserLevels.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TSteeringEngageRestrictions.h"
#include "TVerdaController.h"

namespace {

constexpr int GPSReceiverBaudParam = 12569;
constexpr int IgnitionParam = 12576;
constexpr int KeepAliveParam = 12577;
constexpr int AutoSteerParam = 12910;
constexpr int SteeringSystemParam = 12912;
constexpr int IgnitionControl = 131;
constexpr int BrandWithIgnitionControl = 6;
// Also the type assumed when a chosen list position belongs to no known receiver.
constexpr int OtherReceiver = 3;

const std::array<int, 6> GPSReceiverBaudRates = {4800, 9600, 19200, 38400, 57600, 115200};

bool HasReceiverInterface()
{
    return VerdaControllerPtr && VerdaControllerPtr->m_gpsAPI;
}

} // namespace

TGPSReceiver::TGPSReceiver(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, false)
    , m_userLevels(userLevels)
{
    m_restartWarning = new TRestartWarningMessage(MainScreen, false);
    // Keyed by receiver type. Type 3 alone starts at 19200, and a type not listed gets 115200 when
    // it is applied.
    m_defaultBaudRates = {{2, 115200}, {3, 19200}, {4, 115200}, {5, 115200}, {6, 115200}};
}

TGPSReceiver::~TGPSReceiver()
{
    delete m_restartWarning;
}

void TGPSReceiver::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("GPS Receiver Selection"));
    // These two answers settle what happens to the receiver that OnFinishedEditing left pending.
    connect(m_restartWarning, &TWindow::Ok, this, &TGPSReceiver::OnRestartWarningMessageOK);
    connect(m_restartWarning, &TWindow::Cancel, this, &TGPSReceiver::OnRestartWarningMessageCancel);
}

// Turns the stored type into its position in the list. With types 2, 3 and 5 on offer, type 5
// gives 2; a type that is not on offer gives 0, the first entry.
int TGPSReceiver::GetCurrentReceiverIndex() const
{
    return m_receiverIndices.value(GPSSetupRows::Param(ReceiverTypeParam).toInt(), 0);
}

void TGPSReceiver::SetReceiverRow()
{
    GPSSetupRows::SetValue(m_rows[ReceiverRow], GetCurrentReceiverIndex());
}

void TGPSReceiver::SetBaudRow()
{
    GPSSetupRows::SetValue(m_rows[BaudRow], GPSSetupRows::IndexOf(GPSReceiverBaudRates, GPSSetupRows::Param(GPSReceiverBaudParam).toInt()));
}

// Builds all rows anew from the parameters. It runs on the first show and again when a receiver
// change is cancelled, so it must not depend on what the rows held before.
void TGPSReceiver::setProperties()
{
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    m_rows[0].Shown = false;

    const TAppFeatures *features = GetAppFeatures();
    const QList<int> receivers = features ? features->GetAvailableReceivers() : QList<int>();
    // Has to be emptied and filled before SetReceiverRow is called below, which looks up the
    // stored type in it.
    m_receiverIndices.clear();
    QStringList names;
    for (int i = 0; i < receivers.size(); ++i) {
        // Without a controller the name is empty, but it is still added, so that list positions
        // and m_receiverIndices keep matching.
        names.append(VerdaControllerPtr ? VerdaControllerPtr->GetReceiverName(receivers[i], QString(), QString())
                                        : QString());
        m_receiverIndices.insert(receivers[i], i);
    }
    const int type = GPSSetupRows::Param(ReceiverTypeParam).toInt();
    const bool api = HasReceiverInterface();

    TEditProperty &receiver = m_rows[ReceiverRow];
    receiver.Label = tr("GPS Receiver:");
    GPSSetupRows::MakeChoice(receiver, receiver.Label, names);
    receiver.IllustrationKeys = QStringList{QStringLiteral("GPSSettings")};
    GPSSetupRows::Guard(receiver);
    SetReceiverRow();

    TEditProperty &firmware = m_rows[FirmwareRow];
    firmware.Label = tr("Firmware Upgrade:");
    GPSSetupRows::MakeChoice(firmware, firmware.Label, {tr("Click to Upgrade")});
    firmware.CustomAction = true;
    firmware.IllustrationKeys = QStringList{QStringLiteral("GPSUpgrade")};
    // Upgrading needs a live receiver interface as well as one of these three types.
    firmware.Shown = api && (type == 2 || type == 4 || type == 5);

    TEditProperty &ignition = m_rows[IgnitionRow];
    ignition.Label = tr("Use Ignition Line:");
    GPSSetupRows::MakeChoice(ignition, ignition.Label, {tr("Disabled"), tr("Enabled")});
    ignition.IllustrationPerOption = true;
    ignition.IllustrationKeys = QStringList{QStringLiteral("KeepAliveTimeDisabled"), QStringLiteral("KeepAliveTimeEnabled")};
    ignition.Shown = api && type == 5;
    GPSSetupRows::SetValue(ignition, GPSSetupRows::Param(IgnitionParam).toBool() ? 1 : 0);

    TEditProperty &keepAlive = m_rows[KeepAliveRow];
    keepAlive.Label = tr("Keep Alive Time (minutes):");
    keepAlive.Kind = TEditItem::NumberKind;
    keepAlive.Minimum = 0;
    keepAlive.Maximum = 86400;
    keepAlive.Step = 1;
    keepAlive.Precision = 0;
    keepAlive.IllustrationKeys = QStringList{QStringLiteral("KeepAliveTime")};
    keepAlive.Shown = api && type == 5;
    // The time can be edited only while the ignition line is in use; OnFinishedEditing updates
    // this when that setting changes.
    keepAlive.Enabled = GPSSetupRows::Param(IgnitionParam).toBool();
    GPSSetupRows::SetValue(keepAlive, GPSSetupRows::Param(KeepAliveParam).toInt());

    TEditProperty &baud = m_rows[BaudRow];
    baud.Label = tr("Baud Rate:");
    QStringList bauds;
    for (int rate : GPSReceiverBaudRates)
        bauds.append(QString::number(rate));
    GPSSetupRows::MakeChoice(baud, baud.Label, bauds);
    baud.IllustrationKeys = QStringList{QStringLiteral("Baud")};
    // Unlike the ignition and keep-alive rows, this one does not need a receiver interface; only
    // type 6 hides it.
    baud.Shown = type != 6;
    GPSSetupRows::Guard(baud);
    SetBaudRow();

    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TGPSReceiver::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Only the first show builds the rows. Later ones read just the receiver and baud rate again,
    // so the other rows keep the values they have.
    if (GetPropertyCount() == 0)
        setProperties();
    SetReceiverRow();
    SetBaudRow();
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    // For this one brand the user level decides whether the ignition row can be edited, and
    // without user levels it is locked. Other brands leave the row as setProperties made it.
    if (brand && brand->GetBrand() == BrandWithIgnitionControl && m_rows[IgnitionRow].Shown)
        m_rows[IgnitionRow].Enabled = m_userLevels && m_userLevels->IsControlAccessible(EControl(IgnitionControl));
    RefreshProperties();
    repaint();
    TInlineEdit::showEvent(event);
}

// Must stay paired with showEvent: without this call, engaging would remain disallowed after the
// page is left.
void TGPSReceiver::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

double TGPSReceiver::OnFinishedEditing()
{
    // Read before the base class ends the edit, so that the switch below still knows which row it
    // was.
    const int row = GetEditedRow();
    const double value = TInlineEdit::OnFinishedEditing();
    switch (row) {
    case ReceiverRow: {
        const int configured = GPSSetupRows::Param(ReceiverTypeParam).toInt();
        // Looks the map up backwards, from list position to type. With types 2, 3 and 5 on offer,
        // position 2 gives type 5.
        m_pendingReceiver = m_receiverIndices.key(int(value), OtherReceiver);
        if (m_pendingReceiver != configured) {
            m_restartWarning->ShowWindow(true);
            // Leaves without storing anything; the parameters change only if the warning is
            // answered with OK. Choosing the receiver already configured skips the warning.
            return 0;
        }
        break;
    }
    case BaudRow:
        // The row gives a position and the parameter takes the rate itself: position 2 stores
        // 19200.
        GPSSetupRows::SetParam(GPSReceiverBaudParam, GPSReceiverBaudRates[std::size_t(qBound(0, int(value), int(GPSReceiverBaudRates.size()) - 1))]);
        break;
    case IgnitionRow:
        // Stored first, because the call that applies it passes no value. The keep-alive row then
        // follows the stored setting.
        GPSSetupRows::SetParam(IgnitionParam, int(value));
        if (VerdaControllerPtr)
            VerdaControllerPtr->ApplyGPSInputKeepAliveTime();
        m_rows[KeepAliveRow].Enabled = GPSSetupRows::Param(IgnitionParam).toBool();
        break;
    case KeepAliveRow:
        GPSSetupRows::SetParam(KeepAliveParam, value);
        if (VerdaControllerPtr)
            VerdaControllerPtr->ApplyGPSInputKeepAliveTime();
        break;
    default:
        break;
    }
    RefreshProperties();
    return 0;
}

double TGPSReceiver::OnCancelEditing()
{
    return TInlineEdit::OnCancelEditing();
}

void TGPSReceiver::OnEditOptionCustom(int row)
{
    if (row == FirmwareRow)
        OnUpgradeFirmware();
}

// The upgrade itself is left to whatever is connected to the signal, which is emitted only while
// steering is disengaged; otherwise the user gets a message.
void TGPSReceiver::OnUpgradeFirmware()
{
    if (TSteeringEngageRestrictions::IsSteeringDisengaged())
        emit UpgradeFirmware();
    else
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
}

// Applies the pending receiver. Without a controller nothing is stored, and the configured type
// stays.
void TGPSReceiver::OnRestartWarningMessageOK()
{
    if (!VerdaControllerPtr)
        return;
    const int type = m_pendingReceiver;
    VerdaControllerPtr->SetReceiverBaudRate(m_defaultBaudRates.value(type, 115200));
    // Type 3 starts with correction source 2, type 6 with 14 and the others with 0.
    const int source = type == OtherReceiver ? 2 : type == 6 ? 14 : 0;
    const bool autoSteer = GPSSetupRows::Param(AutoSteerParam).toBool();
    if (type == 2)
        GPSSetupRows::SetParam(SteeringSystemParam, QStringLiteral("Sable-3"));
    else if (type == 5)
        GPSSetupRows::SetParam(SteeringSystemParam, QStringLiteral("Sable-4"));
    // Types 2 and 5 want automatic steering on and the others want it off. The controller is
    // called only when the stored setting differs, so going from type 2 to 5 with it already on
    // makes no call.
    const bool wanted = type == 2 || type == 5;
    if (wanted != autoSteer)
        VerdaControllerPtr->ToggleReceiverSetting(wanted);
    // Every change of receiver puts the correction settings back to these fixed values, so that a
    // region or frequency chosen for the previous receiver is not carried over.
    GPSSetupRows::SetParam(ReceiverTypeParam, type);
    GPSSetupRows::SetParam(CorrectionSourceParam, source);
    GPSSetupRows::SetParam(LBandRegionParam, 0);
    GPSSetupRows::SetParam(LBandFrequencyParam, 1539962500);
    GPSSetupRows::SetParam(CDGPSRegionParam, 0);
    GPSSetupRows::SetParam(CDGPSFrequencyParam, 1547646000);
    GPSSetupRows::SetParam(RTKProtocolParam, 2);
    // Comes last, so that the refresh finds the type and all its settings already stored.
    VerdaControllerPtr->RefreshConfiguration(true);
}

// The row still shows the refused choice; rebuilding from the parameters brings back the
// configured receiver.
void TGPSReceiver::OnRestartWarningMessageCancel()
{
    setProperties();
}
