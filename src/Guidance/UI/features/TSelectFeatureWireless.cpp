/*
 * Runs the setup page that turns the wireless adaptor off, into a client or into a hot spot, and
 * applies the rules for the hot spot's settings. OnFinishedEditing passes an edited row to its
 * rule method, which works on the members and on m_rows, the displayed copy. Mode changes go
 * through ApplyWirelessMode to the wizard or the wireless manager, and a mode counts as on only
 * when the manager's completion slot reports success. RestoreSettings loads the members from
 * console parameters and StoreSettings writes them back. Changing a running hot spot means
 * storing, disconnecting and starting again from the disconnect slot.
 */
#include "TSelectFeatureWireless.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "FeatureQueries.h"
#include "TApplicationServices.h"
#include "TConfigManager.h"
#include "TMessageDialog.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TSetupManager.h"
#include "TVerdaController.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkTools.h"
#include "TWirelessNetworkWizard.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QStringList>

namespace {

// Visibility of this feature decides whether the hot spot row is shown; its availability decides
// the same for the key, channel and DHCP rows.
constexpr EFeature HotSpotFeature = EFeature(58);
constexpr EFeature ClientFeature = EFeature(59);
constexpr EParamID ClientSSIDParam = EParamID(14395);
constexpr EParamID ClientEncryptionParam = EParamID(14405);
// Zero until the first successful hot spot start, when OnWirelessHotSpotComplete sets it to 1 and
// saves the full settings.
constexpr EParamID HotSpotStartedParam = EParamID(14410);
constexpr EParamID ChannelLimitParam = EParamID(14411);
constexpr EParamID SSIDParam = EParamID(14412);
constexpr EParamID KeyParam = EParamID(14413);
constexpr EParamID FrequencyParam = EParamID(14414);
constexpr EParamID ChannelParam = EParamID(14415);
constexpr EParamID EncryptionParam = EParamID(14416);
constexpr EParamID AddressParam = EParamID(14417);
constexpr EParamID DhcpStartParam = EParamID(14418);
constexpr EParamID DhcpEndParam = EParamID(14419);
// Index of "WPA2" in the Encryption row's options. SetEncryption caps at it, so a stored 4
// ("WPA/WPA2") is kept as 3.
constexpr int HighestEncryption = 3;
// Index of "N/A" in the same options. RefreshProperties shows it when the client is off and the
// hot spot feature is not available.
constexpr int NotAvailableEncryption = 5;
// Top of the DHCP range in the last address part. SetAddressFromRow refuses 254 itself, so that
// one host number remains above the hot spot's own address.
constexpr int HighestHost = 254;

// The first address of the interface as text; empty when it has none.
QString InterfaceAddress(const char *name)
{
    const QNetworkInterface device = QNetworkInterface::interfaceFromName(QLatin1String(name));
    // first() needs a non-empty list, so an interface that exists but has no address must leave
    // here too.
    if (!device.isValid() || device.addressEntries().isEmpty())
        return QString();
    return device.addressEntries().first().ip().toString();
}

// Four decimal parts of 0 to 255, nothing more.
bool IsDottedAddress(const QStringList &parts)
{
    // Callers index parts 0 to 3 after this test, so exactly four must be present.
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool number = false;
        const int value = part.toInt(&number);
        // toInt accepts a sign, so "+1" and "-0" would pass the range test; the first character
        // rules them out. The length limit refuses padded parts such as "0001".
        if (!number || part.isEmpty() || part.size() > 3 || value < 0 || value > 255 || part.startsWith('+')
            || part.startsWith('-'))
            return false;
    }
    return true;
}

// Turns a row into a choice whose Value is an index into options. The two lists may differ in
// length: the Channel row passes 14 options and a single key. Old entries are cleared first, so
// that a shorter list leaves none behind.
void SelectFeatureWirelessSetOptions(TEditProperty &row, const QStringList &options, const QStringList &keys)
{
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.Options.clear();
    for (int i = 0; i < options.size(); ++i)
        row.Options.setAt(i, options[i]);
    row.OptionKeys.clear();
    for (int i = 0; i < keys.size(); ++i)
        row.OptionKeys.setAt(i, keys[i]);
    row.Step = 1;
}

// Turns a row into a text row with one key. The text itself is set separately through the row's
// own SetText.
void SetText(TEditProperty &row, const QString &key)
{
    row.Kind = TEditItem::TextKind;
    row.Numeric = false;
    row.OptionKeys.clear();
    row.OptionKeys.setAt(0, key);
}

} // namespace

// The dialogs get the main screen as parent, not this page, so they can outlive or predecease it.
// QPointer covers the second case by turning null when its dialog is destroyed.
TSelectFeatureWireless::TSelectFeatureWireless(QWidget *parent)
    : TInlineEdit(parent, false)
    , m_restartWarning(new TRestartWarningMessage(MainScreen, false))
    , m_wepKeyMessage(new TMessageDialog(MainScreen, tr("Error"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_wpaKeyMessage(new TMessageDialog(MainScreen, tr("Error"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_addressMessage(new TMessageDialog(MainScreen, tr("Error"), QString(), TMessageDialog::OkDialog, false,
                                          QPixmap()))
    , m_wizard(new TWirelessNetworkWizard(MainScreen))
{
}

TSelectFeatureWireless::~TSelectFeatureWireless()
{
    // The main screen takes its dialogs down with it; without one they are the page's.
    if (!MainScreen) {
        // A pointer whose dialog is already gone yields null here, and deleting null does nothing.
        delete m_restartWarning.data();
        delete m_wepKeyMessage.data();
        delete m_wpaKeyMessage.data();
        delete m_addressMessage.data();
        delete m_wizard.data();
    }
}

// Looked up on every call instead of being kept, since the controller may be absent. Callers must
// handle null.
TWirelessNetworkManager *TSelectFeatureWireless::Manager() const
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_wirelessNetworkManager : nullptr;
}

// A non-null result implies that Manager() is non-null as well; OnWirelessDisconnectComplete
// relies on that.
TWirelessNetworkTools *TSelectFeatureWireless::Tools() const
{
    TWirelessNetworkManager *manager = Manager();
    return manager ? manager->GetTools() : nullptr;
}

void TSelectFeatureWireless::Setup()
{
    setWindowTitle(tr("Wireless Feature"));
    // Qt::UniqueConnection keeps a repeated Setup from connecting a slot twice, which would run
    // the restart twice for one press of OK.
    connect(m_restartWarning.data(), &TWindow::Ok, this, &TSelectFeatureWireless::OnRestartWarningMessageOK,
            Qt::UniqueConnection);
    connect(m_restartWarning.data(), &TWindow::Cancel, this, &TSelectFeatureWireless::OnRestartWarningMessageCancel,
            Qt::UniqueConnection);
    m_wepKeyMessage->SetMessage(
            tr("Please enter %1 or %2 hexadecimal digits, or enter %3 or %4 ASCII characters as a WEP Key.")
                    .arg(10)
                    .arg(26)
                    .arg(5)
                    .arg(13));
    m_wpaKeyMessage->SetMessage(
            tr("Please enter %1 to %2 ASCII characters, or enter %3 hexadecimal digits as a WPA%4 Key.")
                    .arg(8)
                    .arg(63)
                    .arg(64)
                    .arg(QStringLiteral("2")));
    m_restartWarning->SetTitle(tr("Hotspot Restart Required"));
    m_restartWarning->SetMessage(
            tr("Change requires the Hotspot to be restarted. This will disconnect any connected wireless devices. "
               "Click \"OK\" to continue, or \"Cancel\" to abort."));
    TInlineEdit::Setup();
}

// Hooks the page to the wizard and the wireless manager. The completion slots connected here are
// what finally switch the mode members on, so without a manager the page stays in its restored
// state.
void TSelectFeatureWireless::MakeSystemConnections()
{
    m_wizard->Setup();
    connect(m_wizard.data(), &TWirelessNetworkWizard::WizardCancelled, this,
            &TSelectFeatureWireless::OnWirelessNetworkWizardCancelled, Qt::UniqueConnection);
    connect(m_wizard.data(), &TWirelessNetworkWizard::WizardFinished, this,
            &TSelectFeatureWireless::OnWirelessNetworkWizardFinished, Qt::UniqueConnection);
    if (TWirelessNetworkManager *manager = Manager()) {
        connect(manager, &TWirelessNetworkManager::WirelessConnectionComplete, this,
                &TSelectFeatureWireless::OnWirelessConnectionComplete, Qt::UniqueConnection);
        connect(manager, &TWirelessNetworkManager::WirelessHotSpotComplete, this,
                &TSelectFeatureWireless::OnWirelessHotSpotComplete, Qt::UniqueConnection);
        connect(manager, &TWirelessNetworkManager::WirelessDisconnectComplete, this,
                &TSelectFeatureWireless::OnWirelessDisconnectComplete, Qt::UniqueConnection);
        connect(manager, &TWirelessNetworkManager::WirelessAdaptorPresent, this,
                &TSelectFeatureWireless::OnWirelessAdaptorPresent, Qt::UniqueConnection);
    }
}

// Builds the description of every row from the members: labels, kinds, limits and start values.
// The later rule methods only adjust values, limits and enabled flags on top of this.
void TSelectFeatureWireless::setProperties()
{
    // Opens the gate in RefreshProperties, which does nothing until the rows have been described.
    m_rowsBuilt = true;
    const QStringList onOff {tr("Disable"), tr("Enable")};
    const QStringList onOffKeys {QStringLiteral("WiFiDisabled"), QStringLiteral("WiFiEnabled")};
    const QString icon = QStringLiteral("REQ_ICON");

    const auto label = [this](int row, const QString &text) { m_rows[row].Title = m_rows[row].Label = text; };
    label(ConnectionRow, tr("Wireless Connection"));
    SelectFeatureWirelessSetOptions(m_rows[ConnectionRow], onOff, onOffKeys);
    m_rows[ConnectionRow].Minimum = 0;
    m_rows[ConnectionRow].Maximum = 1;
    m_rows[ConnectionRow].Value = m_client;

    label(HotspotRow, tr("Wireless Hotspot"));
    SelectFeatureWirelessSetOptions(m_rows[HotspotRow], onOff, onOffKeys);
    m_rows[HotspotRow].Minimum = 0;
    m_rows[HotspotRow].Maximum = 1;
    m_rows[HotspotRow].Value = m_hotSpot;
    m_rows[HotspotRow].Shown = IsFeatureVisible(HotSpotFeature);

    label(SSIDRow, QStringLiteral("SSID"));
    SetText(m_rows[SSIDRow], QStringLiteral("EnterName"));
    m_rows[SSIDRow].SetText(m_ssid);

    const bool hotSpotAvailable = IsFeatureAvailable(HotSpotFeature);
    label(KeyRow, tr("Key"));
    SetText(m_rows[KeyRow], QStringLiteral("Key"));
    m_rows[KeyRow].SetText(m_key);
    m_rows[KeyRow].Shown = hotSpotAvailable;

    label(ChannelLimitRow, tr("Channel Limit"));
    SelectFeatureWirelessSetOptions(m_rows[ChannelLimitRow], {tr("North America"), tr("Japan"), tr("Other")}, {icon, icon, icon});
    m_rows[ChannelLimitRow].Minimum = 0;
    m_rows[ChannelLimitRow].Maximum = 2;
    m_rows[ChannelLimitRow].Value = m_channelLimit;
    // No other code here changes Shown for this row or for Frequency, so both stay hidden even
    // when SetHotSpotRowsEnabled enables them.
    m_rows[ChannelLimitRow].Shown = false;

    label(FrequencyRow, tr("Frequency"));
    SelectFeatureWirelessSetOptions(m_rows[FrequencyRow], {QStringLiteral("2Ghz"), QStringLiteral("5Ghz")}, {icon});
    m_rows[FrequencyRow].Minimum = 0;
    m_rows[FrequencyRow].Maximum = 1;
    m_rows[FrequencyRow].Value = m_band;
    m_rows[FrequencyRow].Shown = false;
    m_rows[FrequencyRow].Enabled = false;

    label(ChannelRow, tr("Channel"));
    // "N/A" takes index 0 so that the option index equals the channel number: Value 6 shows
    // "Channel 6".
    QStringList channels {tr("N/A")};
    for (int channel = 1; channel <= 13; ++channel)
        channels << tr("Channel %1").arg(channel);
    SelectFeatureWirelessSetOptions(m_rows[ChannelRow], channels, {icon});
    // Index 0 is left out of the editing range; RefreshProperties sets it directly to show "N/A"
    // in client mode.
    m_rows[ChannelRow].Minimum = 1;
    m_rows[ChannelRow].Maximum = GetMaxChannel();
    m_rows[ChannelRow].Value = m_channel;
    m_rows[ChannelRow].Shown = hotSpotAvailable;

    label(EncryptionRow, tr("Encryption"));
    SelectFeatureWirelessSetOptions(m_rows[EncryptionRow],
               {tr("Open", "Wireless encryption type"), QStringLiteral("WEP"), QStringLiteral("WPA"),
                QStringLiteral("WPA2"), QStringLiteral("WPA/WPA2"), tr("N/A")},
               {icon, icon, icon, icon, icon, icon});
    m_rows[EncryptionRow].Minimum = 0;
    m_rows[EncryptionRow].Maximum = HighestEncryption;
    m_rows[EncryptionRow].Value = m_encryption;

    // The address is edited as its dotted text, which the address editor hands on in
    // four parts.
    label(AddressRow, tr("Address"));
    SetText(m_rows[AddressRow], QStringLiteral("IPAddress"));
    m_rows[AddressRow].ValueFormat = TEditItem::AddressFormat;
    m_rows[AddressRow].SetText(m_address);

    label(DhcpStartRow, tr("DHCP Start"));
    label(DhcpEndRow, tr("DHCP End"));
    for (const int row : {DhcpStartRow, DhcpEndRow}) {
        TEditProperty &dhcp = m_rows[row];
        dhcp.Kind = TEditItem::NumberKind;
        dhcp.Numeric = true;
        dhcp.Options.clear();
        // Unused while the row is a number. When RefreshProperties turns the row into a choice
        // with Value 0, this is the text it selects.
        dhcp.Options.setAt(0, tr("N/A"));
        dhcp.OptionKeys.clear();
        dhcp.OptionKeys.setAt(0, QStringLiteral("IPAddress"));
        dhcp.Maximum = HighestHost;
        dhcp.Step = 1;
        dhcp.Precision = 0;
        dhcp.Shown = hotSpotAvailable;
    }
    // Fits the default address, which ends in 1. SetDhcpStart replaces it with the last address
    // part plus one.
    m_rows[DhcpStartRow].Minimum = 2;
    m_rows[DhcpStartRow].Value = m_dhcpStart;
    // The end may equal the start, which gives a range of one address, but may not lie below it.
    m_rows[DhcpEndRow].Minimum = m_dhcpStart;
    m_rows[DhcpEndRow].Value = m_dhcpEnd;
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

// Copies the members into the rows for the current mode. In client mode the rows show the live
// connection while the hot spot members stay untouched, so its settings reappear when the client
// goes off.
void TSelectFeatureWireless::RefreshProperties()
{
    if (!m_rowsBuilt)
        return;
    m_rows[ConnectionRow].Value = m_client;
    m_rows[HotspotRow].Value = m_hotSpot;
    if (m_client != 0) {
        // Read from the interface each time, because the client's address is not held in a member;
        // m_address is the hot spot's.
        const QString address = InterfaceAddress("wlan0");
        m_rows[EncryptionRow].Value = ConsoleParam(ClientEncryptionParam).toInt();
        m_rows[AddressRow].SetText(address.isEmpty() ? tr("N/A") : address);
        for (const int row : {DhcpStartRow, DhcpEndRow}) {
            // A number row cannot show "N/A", so the row becomes a choice on option 0. The other
            // branch must set the kind back to a number.
            m_rows[row].Kind = TEditItem::ChoiceKind;
            m_rows[row].Value = 0;
        }
        m_rows[SSIDRow].SetText(ConsoleParam(ClientSSIDParam).toString());
        m_rows[KeyRow].SetText(tr("N/A"));
        m_rows[ChannelRow].Value = 0;
    } else {
        m_rows[ChannelLimitRow].Value = m_channelLimit;
        m_rows[KeyRow].SetText(m_key);
        m_rows[ChannelRow].Value = m_channel;
        m_rows[DhcpStartRow].Kind = TEditItem::NumberKind;
        m_rows[DhcpStartRow].Value = m_dhcpStart;
        m_rows[DhcpEndRow].Kind = TEditItem::NumberKind;
        m_rows[DhcpEndRow].Value = m_dhcpEnd;
        if (IsFeatureAvailable(HotSpotFeature)) {
            m_rows[SSIDRow].SetText(m_ssid);
            m_rows[EncryptionRow].Value = m_encryption;
            m_rows[AddressRow].SetText(m_address);
        } else {
            m_rows[SSIDRow].SetText(tr("N/A"));
            m_rows[AddressRow].SetText(tr("N/A"));
            m_rows[EncryptionRow].Value = NotAvailableEncryption;
        }
    }
    // Zero lets the mode rows' enabled flags be worked out afresh, which also lifts the lock that
    // ApplyWirelessMode puts on them while a change is under way.
    UpdateModeRows(0);
    TInlineEdit::RefreshProperties();
}

// Refreshes after the base has shown the page, so that changes made while it was hidden appear.
void TSelectFeatureWireless::showEvent(QShowEvent *event)
{
    TInlineEdit::showEvent(event);
    RefreshProperties();
}

// Takes the finished edit from the base and hands it to the rule method of the edited row. The row
// index is read before the base call, and the rule methods for text rows ignore the value and read
// the row's text.
double TSelectFeatureWireless::OnFinishedEditing()
{
    const int row = GetEditedRow();
    const int value = int(TInlineEdit::OnFinishedEditing());
    // The base redrew the rows from the settings: the rules read the text as the editor
    // handed it on.
    const QString typed = GetEditedText();
    // Puts the typed text back into the row, since SetSSIDFromRow, SetKeyFromRow and
    // SetAddressFromRow read it from there.
    if (row == SSIDRow || row == KeyRow || row == AddressRow)
        m_rows[row].SetText(typed);
    switch (row) {
    case ConnectionRow:
        ApplyWirelessMode(value, m_hotSpot);
        break;
    case HotspotRow:
        ApplyWirelessMode(m_client, value);
        break;
    case SSIDRow:
        SetSSIDFromRow(value);
        break;
    case KeyRow:
        SetKeyFromRow(value);
        break;
    case ChannelLimitRow:
        SetChannelLimit(value);
        break;
    case FrequencyRow:
        SetFrequency(value);
        break;
    case ChannelRow:
        SetChannel(value);
        break;
    case EncryptionRow:
        SetEncryption(value);
        break;
    case AddressRow:
        SetAddressFromRow(value);
        break;
    case DhcpStartRow:
        SetDhcpStart(value);
        break;
    case DhcpEndRow:
        SetDhcpEnd(value);
        break;
    default:
        break;
    }
    // Calls the base version on purpose: it shows what the rule method left in the rows, without
    // the member copy and the mode update of this class's RefreshProperties.
    TInlineEdit::RefreshProperties();
    return 0;
}

// Gives 13 channels for the limits "Japan" (1) and "Other" (2), and 10 for every other value.
int TSelectFeatureWireless::GetMaxChannel()
{
    return m_channelLimit == 1 || m_channelLimit == 2 ? 13 : 10;
}

// Clamps the channel to 1 up to the region's maximum. With limit 0, a request for 12 gives 10, and
// 0 or a negative number gives 1.
void TSelectFeatureWireless::SetChannel(int channel)
{
    const int highest = GetMaxChannel();
    int c = qMin(channel, highest);
    if (c <= 0)
        c = 1;
    m_channel = c;
    m_rows[ChannelRow].Value = c;
    m_rows[ChannelRow].Maximum = highest;
}

void TSelectFeatureWireless::SetChannelLimit(int region)
{
    m_channelLimit = region;
    // Runs after the new limit is stored, because GetMaxChannel reads it. Going from limit 1 to 0
    // with channel 13 lowers the channel to 10.
    SetChannel(m_channel);
    m_rows[ChannelLimitRow].Value = region;
}

void TSelectFeatureWireless::SetFrequency(int)
{
    // One band only: the setting is kept as stored.
}

// Keeps the encryption type and makes the key agree with it. Values below 1 mean open: the key row
// is disabled but m_key is kept for a later change back.
void TSelectFeatureWireless::SetEncryption(int encryption)
{
    if (encryption < 1) {
        m_encryption = 0;
        m_rows[KeyRow].Enabled = false;
        TInlineEdit::RefreshProperties();
        return;
    }
    m_encryption = qMin(encryption, HighestEncryption);
    m_rows[KeyRow].Enabled = true;
    if (TWirelessNetworkTools *tools = Tools()) {
        // The key may stem from another type, so one that fails the new type's check gives way to
        // the tools' default. Without tools the key is left as it is.
        if (encryption == 1 && !TWirelessNetworkTools::IsValidWEPHexKey(m_key)) {
            m_key = tools->GetDefaultWEPKey();
            m_rows[KeyRow].SetText(m_key);
        } else if (encryption >= 2 && encryption <= 4 && !TWirelessNetworkTools::IsValidWPAPassphrase(m_key)) {
            m_key = tools->GetDefaultWPAPassphrase();
            m_rows[KeyRow].SetText(m_key);
        }
    }
    TInlineEdit::RefreshProperties();
}

// Accepts the typed key only if it suits the current encryption. An empty text asks for the
// default key, and a refused one brings up the message and leaves m_key alone. With open
// encryption, or without tools, the text is ignored.
void TSelectFeatureWireless::SetKeyFromRow(int)
{
    TWirelessNetworkTools *tools = Tools();
    if (tools) {
        const QString text = m_rows[KeyRow].Texts.value(0);
        if (m_encryption == 1) {
            if (text.isEmpty())
                m_key = tools->GetDefaultWEPKey();
            else if (TWirelessNetworkTools::IsValidWEPHexKey(text) || TWirelessNetworkTools::IsValidWEPAsciiKey(text))
                m_key = text;
            else
                m_wepKeyMessage->ShowWindow(true);
            // Shows the key in force in all three cases, so a refused text is replaced by the
            // previous key.
            m_rows[KeyRow].SetText(m_key);
        } else if (m_encryption >= 2) {
            // A 64-digit hexadecimal key is refused like any text outside 8 to 63: the hot
            // spot takes the key as a pass phrase.
            if (text.isEmpty())
                m_key = tools->GetDefaultWPAPassphrase();
            else if (TWirelessNetworkTools::IsValidWPAPassphrase(text))
                m_key = text;
            else
                m_wpaKeyMessage->ShowWindow(true);
            m_rows[KeyRow].SetText(m_key);
        }
    }
    TInlineEdit::RefreshProperties();
}

// Takes the typed name as it is. An empty one falls back to the device id, or stays empty when
// there are no tools.
void TSelectFeatureWireless::SetSSIDFromRow(int)
{
    m_ssid = m_rows[SSIDRow].Texts.value(0);
    if (m_ssid.isEmpty()) {
        if (TWirelessNetworkTools *tools = Tools()) {
            m_ssid = tools->GetDeviceId();
            m_rows[SSIDRow].SetText(m_ssid);
        }
    }
}

// Reports a refused address and puts the last accepted one back in the row. The filler is what the
// message names, either the typed text or a pattern such as "127.x.x.x".
void TSelectFeatureWireless::ShowAddressRefused(const QString &filler)
{
    m_addressMessage->SetMessage(tr("Address %1 is reserved.").arg(filler));
    m_addressMessage->ShowWindow(true);
    m_rows[AddressRow].SetText(m_address);
}

// Checks the typed address step by step. Every refusal returns before m_address changes, so the
// DHCP range is adjusted only for an accepted address.
void TSelectFeatureWireless::SetAddressFromRow(int)
{
    const QString text = m_rows[AddressRow].Texts.value(0);
    const QStringList p = text.split(QLatin1Char('.'));
    // Only four decimal parts are read; anything else could not be handed out as a range.
    if (!IsDottedAddress(p)) {
        ShowAddressRefused(text);
        return;
    }
    if (p[0] == QLatin1String("192") && p[1] == QLatin1String("168") && p[2] == QLatin1String("0")) {
        ShowAddressRefused(QStringLiteral("192.168.0.x"));
        return;
    }
    // A zero in the last part names the network rather than a host in a range that varies only in
    // that part.
    if (p[0] == QLatin1String("0") || p[3] == QLatin1String("0")) {
        ShowAddressRefused(text);
        return;
    }
    if (p[0] == QLatin1String("127")) {
        ShowAddressRefused(QStringLiteral("127.x.x.x"));
        return;
    }
    // 255 is the broadcast number of such a range, and 254 would leave no host number for the DHCP
    // range, which begins above the address.
    if (p[3] == QLatin1String("254") || p[3] == QLatin1String("255")) {
        ShowAddressRefused(QStringLiteral("x.x.x.%1").arg(p[3]));
        return;
    }
    const QStringList wired = InterfaceAddress("eth0").split(QLatin1Char('.'));
    if (wired.size() >= 3 && wired[0] == p[0] && wired[1] == p[1] && wired[2] == p[2]) {
        ShowAddressRefused(QStringList(wired.mid(0, 3)).join(QLatin1Char('.')) + QStringLiteral(".x"));
        return;
    }
    m_address = text;
    // Passes the unchanged start through the rules again, because the new address may now lie at
    // or above it.
    SetDhcpStart(m_dhcpStart);
}

void TSelectFeatureWireless::SetDhcpStart(int start)
{
    m_dhcpStart = start;
    const QStringList parts = m_address.split(QLatin1Char('.'));
    // An address without four parts counts as 0, so the start may then go down to 1.
    const int last = parts.size() >= 4 ? parts[3].toInt() : 0;
    if (last >= m_dhcpStart) {
        m_dhcpStart = last + 1;
        m_rows[DhcpStartRow].Value = m_dhcpStart;
    }
    m_rows[DhcpStartRow].Minimum = last + 1;
    // The end follows a raised start but is not lowered with a falling one, so a wider range stays
    // as set.
    if (m_dhcpStart > m_dhcpEnd) {
        m_dhcpEnd = m_dhcpStart;
        m_rows[DhcpEndRow].Value = m_dhcpEnd;
    }
    m_rows[DhcpEndRow].Minimum = m_dhcpStart;
}

// An end below the start is raised to the start; the row is rewritten to show the corrected
// number.
void TSelectFeatureWireless::SetDhcpEnd(int end)
{
    m_dhcpEnd = qMax(end, m_dhcpStart);
    m_rows[DhcpEndRow].Value = m_dhcpEnd;
}

// Loads the members from the console parameters once per request. m_reloadPending is true at first
// and again after a cancelled restart; other calls return at once, so edits not yet stored
// survive.
void TSelectFeatureWireless::RestoreSettings()
{
    // The tools supply the default name and keys. While they are missing the flag stays set, so a
    // later call can still load.
    if (!m_reloadPending || !Tools())
        return;
    m_reloadPending = false;
    m_hotSpot = IsFeatureEnabled(HotSpotFeature) ? 1 : 0;
    m_client = IsFeatureEnabled(ClientFeature) ? 1 : 0;
    m_channelLimit = ConsoleParam(ChannelLimitParam).toInt();
    m_ssid = ConsoleParam(SSIDParam).toString();
    m_key = ConsoleParam(KeyParam).toString();
    m_address = ConsoleParam(AddressParam).toString();
    // Client and hot spot exclude each other; if both features are stored as enabled, the hot spot
    // wins.
    if (m_hotSpot != 0)
        m_client = 0;
    if (m_ssid.isEmpty())
        m_ssid = Tools()->GetDeviceId();
    // The setters below depend on members loaded above: SetChannel reads m_channelLimit,
    // SetEncryption checks m_key and SetDhcpStart reads m_address.
    SetFrequency(ConsoleParam(FrequencyParam).toInt());
    SetChannel(ConsoleParam(ChannelParam).toInt());
    SetEncryption(ConsoleParam(EncryptionParam).toInt());
    SetDhcpStart(ConsoleParam(DhcpStartParam).toInt());
    // Must follow the start, against which it is clamped. It also replaces an end that
    // SetDhcpStart raised from the old member: stored 20 to 40 passes through end 20 before
    // reaching 40.
    SetDhcpEnd(ConsoleParam(DhcpEndParam).toInt());
    SetChannelLimit(m_channelLimit);
    RefreshProperties();
}

// Writes the mode flags along with the settings, so the mode members must already hold the state
// to be saved.
void TSelectFeatureWireless::StoreSettings()
{
    SetFeatureEnabled(HotSpotFeature, m_hotSpot != 0);
    SetFeatureEnabled(ClientFeature, m_client != 0);
    ConsoleSetParam(ChannelLimitParam, m_channelLimit);
    ConsoleSetParam(SSIDParam, m_ssid);
    ConsoleSetParam(KeyParam, m_key);
    ConsoleSetParam(FrequencyParam, m_band);
    ConsoleSetParam(ChannelParam, m_channel);
    ConsoleSetParam(EncryptionParam, m_encryption);
    ConsoleSetParam(AddressParam, m_address);
    ConsoleSetParam(DhcpStartParam, m_dhcpStart);
    ConsoleSetParam(DhcpEndParam, m_dhcpEnd);
}

// Lets the page close unless a running hot spot has settings that differ from the stored ones. In
// that case it opens the restart warning and returns false; the OK slot stores the settings, after
// which the comparison no longer holds the page back.
bool TSelectFeatureWireless::SafeToCloseWindow()
{
    if (m_hotSpot == 0)
        return true;
    const bool same = ConsoleParam(ChannelLimitParam).toInt() == m_channelLimit && ConsoleParam(SSIDParam).toString() == m_ssid
                      && ConsoleParam(KeyParam).toString() == m_key && ConsoleParam(FrequencyParam).toInt() == m_band
                      && ConsoleParam(ChannelParam).toInt() == m_channel && ConsoleParam(EncryptionParam).toInt() == m_encryption
                      && ConsoleParam(AddressParam).toString() == m_address && ConsoleParam(DhcpStartParam).toInt() == m_dhcpStart
                      && ConsoleParam(DhcpEndParam).toInt() == m_dhcpEnd;
    if (same)
        return true;
    m_restartWarning->ShowWindow(true);
    return false;
}

// Brings the mode rows and the hot spot rows in line with adaptor, restart and mode, tested in
// that order. A non-zero keep leaves the mode rows' enabled flags as the caller set them, except
// without an adaptor, where both are disabled regardless.
void TSelectFeatureWireless::UpdateModeRows(int keep)
{
    TWirelessNetworkManager *manager = Manager();
    const auto modeRows = [this, keep](bool connection, bool hotSpot) {
        if (keep)
            return;
        m_rows[ConnectionRow].Enabled = connection;
        m_rows[HotspotRow].Enabled = hotSpot;
    };
    if (!manager || !manager->IsAdaptorPresent()) {
        m_rows[ConnectionRow].Enabled = false;
        m_rows[HotspotRow].Enabled = false;
        SetHotSpotRowsEnabled(0);
    } else if (m_restartPending) {
        // During a restart both modes are off in the members, so without this case the page would
        // offer both switches between disconnect and start.
        modeRows(false, false);
        SetHotSpotRowsEnabled(0);
    } else if (m_hotSpot != 0) {
        m_client = 0;
        m_rows[ConnectionRow].Value = 0;
        m_rows[HotspotRow].Value = m_hotSpot;
        // Only the active mode's switch stays usable, so the operator has to turn one mode off
        // before choosing the other.
        modeRows(false, true);
        SetHotSpotRowsEnabled(1);
    } else if (m_client != 0) {
        m_hotSpot = 0;
        m_rows[ConnectionRow].Value = m_client;
        m_rows[HotspotRow].Value = 0;
        modeRows(true, false);
        SetHotSpotRowsEnabled(0);
    } else {
        m_rows[ConnectionRow].Value = 0;
        m_rows[HotspotRow].Value = 0;
        modeRows(true, true);
        SetHotSpotRowsEnabled(0);
    }
}

// Opens or locks the hot spot's settings as a group; they are editable only while the hot spot
// runs.
void TSelectFeatureWireless::SetHotSpotRowsEnabled(int enabled)
{
    for (const int row : {SSIDRow, ChannelLimitRow, FrequencyRow, ChannelRow, EncryptionRow, AddressRow, DhcpStartRow,
                          DhcpEndRow})
        m_rows[row].Enabled = enabled != 0;
    // Open encryption uses no key, so its row stays locked even then.
    m_rows[KeyRow].Enabled = enabled != 0 && m_encryption != 0;
}

// Acts on a requested mode pair, where the caller passes the current value for the mode it does
// not change. Turning a mode on only starts the work and leaves the members to the completion
// slots; turning off clears them at once.
void TSelectFeatureWireless::ApplyWirelessMode(int client, int hotSpot)
{
    TWirelessNetworkManager *manager = Manager();
    if (client != 0 && m_hotSpot == 0) {
        // The edit has already moved the switch, so it is set back to the real state and locked
        // until the wizard ends.
        m_rows[ConnectionRow].Value = m_client;
        m_rows[HotspotRow].Value = m_hotSpot;
        m_rows[ConnectionRow].Enabled = false;
        m_rows[HotspotRow].Enabled = false;
        m_wizard->ShowWindow(true);
        return;
    }
    if (hotSpot != 0 && m_client == 0) {
        // Already running: a second start is not sent.
        if (m_hotSpot != 0)
            return;
        m_rows[ConnectionRow].Value = 0;
        m_rows[HotspotRow].Value = 0;
        m_rows[ConnectionRow].Enabled = false;
        m_rows[HotspotRow].Enabled = false;
        if (manager)
            manager->StartHotSpot(m_ssid, m_address, m_dhcpStart, m_dhcpEnd, m_channel, m_encryption, m_key);
        return;
    }
    // Reached when the requested pair turns the active mode off. Clearing both members first lets
    // the restart path pass the m_hotSpot test above once the disconnect is reported.
    if (m_client != 0 || m_hotSpot != 0) {
        m_client = 0;
        m_hotSpot = 0;
        m_rows[ConnectionRow].Enabled = false;
        m_rows[HotspotRow].Enabled = false;
        if (manager)
            manager->Disconnect();
    }
    // Passing 1 preserves the lock on the mode rows until OnWirelessDisconnectComplete refreshes
    // them.
    UpdateModeRows(1);
    TInlineEdit::RefreshProperties();
}

// Makes the client the stored and shown mode once the connection stands. A failed attempt leaves
// members and stored features as they were.
void TSelectFeatureWireless::OnWirelessConnectionComplete(EWirelessNetworkError error)
{
    if (error != WirelessSuccess)
        return;
    m_client = 1;
    m_hotSpot = 0;
    SetFeatureEnabled(HotSpotFeature, false);
    SetFeatureEnabled(ClientFeature, true);
    RefreshProperties();
}

void TSelectFeatureWireless::OnWirelessHotSpotComplete(EWirelessNetworkError error)
{
    if (error != WirelessSuccess)
        return;
    // Set before StoreSettings below, which writes the feature flags from these two members.
    m_client = 0;
    m_hotSpot = 1;
    if (ConsoleParam(HotSpotStartedParam).toInt() != 0) {
        SetFeatureEnabled(HotSpotFeature, true);
        SetFeatureEnabled(ClientFeature, false);
    } else {
        // On the first start ever the full settings are saved, giving SafeToCloseWindow something
        // to compare with. Later starts write just the two feature flags.
        ConsoleSetParam(HotSpotStartedParam, 1);
        StoreSettings();
    }
    RefreshProperties();
}

// Ends either a plain switch-off or the first half of a restart; m_restartPending tells them
// apart.
void TSelectFeatureWireless::OnWirelessDisconnectComplete()
{
    if (m_restartPending) {
        // Starts the hot spot with the current members. m_hotSpot is already 0 here, without which
        // ApplyWirelessMode would return as if it were still running.
        ApplyWirelessMode(0, 1);
        m_restartPending = false;
        return;
    }
    // Testing Tools() first also guards the Manager() call that follows, as tools come only from
    // an existing manager.
    if (Tools() && Manager()->IsAdaptorPresent() && m_rowsBuilt) {
        m_client = 0;
        m_hotSpot = 0;
        SetFeatureEnabled(HotSpotFeature, false);
        SetFeatureEnabled(ClientFeature, false);
        RefreshProperties();
    }
}

// A removed adaptor ends both modes, in the members and in the stored features. A newly present
// one only refreshes the rows; in both cases the setup menus are updated.
void TSelectFeatureWireless::OnWirelessAdaptorPresent(bool is_present)
{
    if (!is_present) {
        m_client = 0;
        m_hotSpot = 0;
        SetFeatureEnabled(HotSpotFeature, false);
        SetFeatureEnabled(ClientFeature, false);
    }
    RefreshProperties();
    TApplicationServices *application = ConsoleApplication();
    if (TSetupManager *setup = application ? application->GetSetupManager() : nullptr)
        setup->UpdateMenus();
}

// Common end of the wizard, cancelled or finished. ApplyWirelessMode locked the mode rows before
// opening it, and the closing RefreshProperties works out their state again.
void TSelectFeatureWireless::AfterWizard()
{
    TWirelessNetworkManager *manager = Manager();
    if (manager && manager->IsDisconnecting() && m_rowsBuilt) {
        m_rows[ConnectionRow].Enabled = false;
        m_rows[HotspotRow].Enabled = false;
        UpdateModeRows(1);
        TInlineEdit::RefreshProperties();
    }
    RefreshProperties();
}

void TSelectFeatureWireless::OnWirelessNetworkWizardCancelled(bool)
{
    AfterWizard();
}

void TSelectFeatureWireless::OnWirelessNetworkWizardFinished()
{
    AfterWizard();
}

// Stores before disconnecting, because ApplyWirelessMode(0, 0) clears m_hotSpot and the feature
// would otherwise be saved as off. The pending flag must be set by then too, so that the
// disconnect slot starts the hot spot again.
void TSelectFeatureWireless::OnRestartWarningMessageOK()
{
    StoreSettings();
    m_restartPending = true;
    ApplyWirelessMode(0, 0);
}

// Drops the edits by loading the stored settings; the flag is needed because RestoreSettings
// otherwise returns at once.
void TSelectFeatureWireless::OnRestartWarningMessageCancel()
{
    m_reloadPending = true;
    RestoreSettings();
}
