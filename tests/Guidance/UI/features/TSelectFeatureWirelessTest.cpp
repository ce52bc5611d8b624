/*
 * Exercises the wireless page, which runs the console either as a hot spot or as a client of
 * another network. A scripted manager takes the place of the controller's own: it writes down the
 * orders it gets, and the test emits the completion signals itself, so each step between order and
 * result can be examined. The cases set parameters and features first, because the page is created
 * at its first use and restores its settings then. They cover the rules for key, channel and
 * address, the switching of modes, the confirmed restart of a running hot spot, the way in through
 * the menu, and the address editor.
 */
#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "SetupMenuPress.h"
#include "TScreenNavigator.h"
#include "TSelectFeatureWireless.h"
#include "TSetupManager.h"
#include "TTextEditWidget.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkTools.h"

#include <QLineEdit>
#include <QNetworkInterface>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace select_feature_wireless_test {

namespace {

constexpr EFeature HotSpotFeature = EFeature(58);
constexpr EFeature ClientFeature = EFeature(59);
using Row = TSelectFeatureWireless::ERow;

// A wireless manager whose adaptor and results the test decides; the real tools answer
// for the console's identity and default keys.
class TScriptedWireless : public TWirelessNetworkManager
{
public:
    explicit TScriptedWireless(TAppFeatures *features)
        : TWirelessNetworkManager(features, QStringLiteral("wlan0"))
    {
    }

    // What IsAdaptorPresent answers. A case that takes the adaptor away clears this and emits the
    // matching signal as well, so that asking and listening give the page the same picture.
    bool adaptor = true;
    bool disconnecting = false;
    // One text for each order, oldest first, with its arguments in it, so a single comparison
    // covers the whole call.
    QStringList calls;

    bool IsAdaptorPresent() const override { return adaptor; }
    bool IsDisconnecting() const override { return disconnecting; }
    bool StartHotSpot(const QString &ssid, const QString &address, int dhcpStart, int dhcpEnd, int channel,
                      int encryption, const QString &key) override
    {
        calls << QStringLiteral("hotspot %1 %2 %3 %4 %5 %6 %7")
                         .arg(ssid, address)
                         .arg(dhcpStart)
                         .arg(dhcpEnd)
                         .arg(channel)
                         .arg(encryption)
                         .arg(key);
        // Says only that the start was accepted. The outcome comes later, when the test emits
        // WirelessHotSpotComplete.
        return true;
    }
    void Disconnect() override { calls << QStringLiteral("disconnect"); }
};

// The page beside the central controller, with wireless networking (57), hot spot (58) and
// client (59) on offer and stored hot-spot settings.
class TSelectFeatureWirelessTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({57, 58, 59}, {57});
        // Registers the set Build has just made as the application's own. TearDown and Rebuild
        // withdraw it before that set goes.
        SetAppFeatures(m_Features.get());
        m_Wireless = std::make_unique<TScriptedWireless>(m_Features.get());
        UseScriptedWireless();
        // As the cases read them back: 14412 is the SSID, 14413 the key, 14415 the channel, 14416
        // the encryption, 14417 the address, and 14418 and 14419 the ends of the DHCP range. 14395
        // and 14405 are the SSID and encryption shown in client mode. 14410 tells whether the
        // settings have been stored by a first hot-spot start; 0 means not yet.
        const std::pair<int, QVariant> stored[] = {
                {14410, 1}, {14411, 0}, {14412, "Farm"}, {14413, "pass-word"}, {14414, 0}, {14415, 6},
                {14416, 3}, {14417, "192.168.1.1"}, {14418, 2}, {14419, 6}, {14395, "Yard"}, {14405, 4},
        };
        for (const auto &param : stored)
            m_Config.SetParam(EParamID(param.first), param.second, false);
    }
    void TearDown() override
    {
        // The page goes first, while the manager and the features it works with still exist. The
        // controller's pointer is cleared before m_Wireless is reset, so that the object is not
        // deleted twice.
        m_Page.reset();
        m_Controller->m_wirelessNetworkManager = nullptr;
        m_Wireless.reset();
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    // The controller deletes the manager it holds: its own goes, and the scripted one is
    // taken back before the controller goes.
    void UseScriptedWireless()
    {
        delete m_Controller->m_wirelessNetworkManager;
        m_Controller->m_wirelessNetworkManager = m_Wireless.get();
    }
    void Rebuild(const std::set<int> &available, const std::set<int> &enabled)
    {
        // Detached before Build, so that replacing the controller cannot delete the scripted
        // manager, which m_Wireless owns. UseScriptedWireless attaches it again afterwards.
        m_Controller->m_wirelessNetworkManager = nullptr;
        // Build replaces the feature set the application's one still points to.
        SetAppFeatures(nullptr);
        Build(available, enabled);
        SetAppFeatures(m_Features.get());
        UseScriptedWireless();
    }

    TSelectFeatureWireless &Page()
    {
        // Created at the first call, so a case can set parameters and features beforehand and
        // RestoreSettings finds them. Later calls return the same page, and changes made after the
        // first call are not restored again here.
        if (!m_Page) {
            m_Page = std::make_unique<TSelectFeatureWireless>(nullptr);
            m_Page->Setup();
            m_Page->MakeSystemConnections();
            m_Page->setProperties();
            m_Page->RestoreSettings();
            m_Page->show();
        }
        return *m_Page;
    }
    // The page with its hot spot running, whose settings rows may be edited.
    TSelectFeatureWireless &HotSpotPage()
    {
        // Has to be enabled before Page() creates the page, so that the page comes up with the hot
        // spot on.
        SetFeatureEnabled(HotSpotFeature, true);
        return Page();
    }
    const TEditProperty &RowOf(int row) { return *Page().GetProperty(row); }
    QString Text(int row) { return RowOf(row).Texts.value(0); }
    void Edit(int row, double value)
    {
        Page().OnEditOption(row);
        // Leaves only this helper when the row refuses to open. The row number is in the message
        // because the calling case carries on.
        ASSERT_TRUE(Page().IsEditing()) << row;
        Page().SetEditedValue(value);
        Page().OnFinishedEditing();
    }
    void EditText(int row, const QString &text)
    {
        Page().OnEditOption(row);
        ASSERT_TRUE(Page().IsEditing()) << row;
        Page().SetEditedText(text);
        Page().OnFinishedEditing();
    }
    int Param(int id) { return m_Config.GetParam(EParamID(id)).toInt(); }
    QString TextParam(int id) { return m_Config.GetParam(EParamID(id)).toString(); }
    TWirelessNetworkTools &Tools() { return *m_Wireless->GetTools(); }

    std::unique_ptr<TScriptedWireless> m_Wireless;
    std::unique_ptr<TSelectFeatureWireless> m_Page;
};

QString Eth0Network()
{
    const QNetworkInterface eth0 = QNetworkInterface::interfaceFromName(QStringLiteral("eth0"));
    // An empty text means there is no network to compare with: no eth0, no address on it, or a
    // first address that is not four dotted parts, such as an IPv6 one.
    if (!eth0.isValid() || eth0.addressEntries().isEmpty())
        return QString();
    const QStringList parts = eth0.addressEntries().first().ip().toString().split('.');
    return parts.size() == 4 ? QStringList(parts.mid(0, 3)).join('.') : QString();
}

} // namespace

TEST_F(TSelectFeatureWirelessTest, TheRestoredSettingsFollowTheirRules)
{
    // Each of these three values breaks one rule for restored settings. They are written before
    // HotSpotPage creates the page.
    m_Config.SetParam(EParamID(14412), QString(), false);
    m_Config.SetParam(EParamID(14416), 4, false);
    m_Config.SetParam(EParamID(14418), 1, false);
    HotSpotPage();
    EXPECT_EQ(Page().windowTitle(), QStringLiteral("Wireless Feature"));
    EXPECT_TRUE(Page().IsHotSpotOn());
    // An empty SSID becomes the console's identity, which the next store writes.
    EXPECT_EQ(Page().GetSSID(), Tools().GetDeviceId());
    EXPECT_EQ(Text(Row::SSIDRow), Tools().GetDeviceId());
    // WPA/WPA2 is kept as WPA2; the range lies above the hot spot's own address.
    EXPECT_EQ(Page().GetEncryption(), 3);
    // The hot spot's address ends in 1, so the stored start of 1 would be that address itself and
    // is raised to 2.
    EXPECT_EQ(Page().GetDhcpStart(), 2);
    // The option stays in the list although the hot spot does not keep it: client mode shows it
    // for a network joined that way.
    EXPECT_EQ(RowOf(Row::EncryptionRow).Options.value(4), QStringLiteral("WPA/WPA2"));
    EXPECT_FALSE(RowOf(Row::ChannelLimitRow).Shown);
    EXPECT_FALSE(RowOf(Row::FrequencyRow).Shown);
    Page().StoreSettings();
    EXPECT_EQ(TextParam(14412), Tools().GetDeviceId());
    // 4 was stored and 3 is written back, whereas the key below needed no correction and returns
    // as it was.
    EXPECT_EQ(Param(14416), 3);
    EXPECT_EQ(TextParam(14413), QStringLiteral("pass-word"));
}

TEST_F(TSelectFeatureWirelessTest, TheKeyFollowsTheEncryption)
{
    HotSpotPage();
    Edit(Row::EncryptionRow, 0);
    EXPECT_EQ(Page().GetEncryption(), 0);
    // Without encryption the key cannot be edited, but it is kept and not cleared.
    EXPECT_FALSE(RowOf(Row::KeyRow).Enabled);
    EXPECT_EQ(Page().GetKey(), QStringLiteral("pass-word"));

    // "pass-word" is no hexadecimal WEP key: the default one takes its place.
    Edit(Row::EncryptionRow, 1);
    EXPECT_TRUE(RowOf(Row::KeyRow).Enabled);
    EXPECT_EQ(Page().GetKey(), Tools().GetDefaultWEPKey());
    EXPECT_EQ(Text(Row::KeyRow), Tools().GetDefaultWEPKey());

    // The cases run in order and build on each other. Under WEP, 13 characters, 10 digits and 5
    // characters are taken, then 6 are refused and "12345" from the case before stays. Under
    // encryption 3, 7 characters are refused and 8 are taken. The last case changes from 3 to 2,
    // which keeps "eight ch", and its 64 digits are refused.
    const struct
    {
        int encryption;
        const char *typed;
        const char *kept; // null: the default of the kind
        // On a refusal the key from before the edit must remain. The kept column then names that
        // key, or is null where the case does not spell it out.
        bool refused;
    } cases[] = {
            {1, "abcdefghijklm", "abcdefghijklm", false},
            {1, "0123456789", "0123456789", false},
            {1, "12345", "12345", false},
            {1, "abcdef", "12345", true},
            {1, "", nullptr, false},
            {3, "1234567", nullptr, true},
            {3, "", nullptr, false},
            {3, "eight ch", "eight ch", false},
            {2, "0123456789012345678901234567890123456789012345678901234567890123", "eight ch", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.encryption << " '" << c.typed << "'");
        // Choosing an encryption can itself replace the key, so it is done only where the kind
        // changes, and the earlier key is read after it.
        if (Page().GetEncryption() != c.encryption)
            Edit(Row::EncryptionRow, c.encryption);
        const QString before = Page().GetKey();
        EditText(Row::KeyRow, QLatin1String(c.typed));
        // A refusal expects the earlier key. Otherwise a typed key is expected as it is, and an
        // empty one gives the default: the WEP key for 1, the WPA passphrase for the others.
        const QString expected = c.refused ? before
                                 : c.kept  ? QString(QLatin1String(c.kept))
                                 : c.encryption == 1 ? Tools().GetDefaultWEPKey()
                                                     : Tools().GetDefaultWPAPassphrase();
        // Checks the table against the page: the key named as kept must really have been in force
        // before the refused edit.
        if (c.kept && c.refused) {
            EXPECT_EQ(before, QLatin1String(c.kept));
        }
        EXPECT_EQ(Page().GetKey(), expected);
        EXPECT_EQ(Text(Row::KeyRow), expected);
        // WEP has a dialog of its own; encryption 2 and 3 share the other one.
        TMessageDialog *message = c.encryption == 1 ? Page().GetWEPKeyMessage() : Page().GetWPAKeyMessage();
        EXPECT_EQ(message->isVisible(), c.refused);
        // Otherwise the message of a refused case would still be visible when the next case
        // expects none.
        message->hide();
    }
    EXPECT_EQ(Page().GetWEPKeyMessage()->GetMessage(),
              QStringLiteral("Please enter 10 or 26 hexadecimal digits, or enter 5 or 13 ASCII characters as a WEP Key."));
    EXPECT_EQ(Page().GetWPAKeyMessage()->GetMessage(),
              QStringLiteral("Please enter 8 to 63 ASCII characters, or enter 64 hexadecimal digits as a WPA2 Key."));

    // A character WEP key is taken, but choosing WEP again puts the default in its place.
    Edit(Row::EncryptionRow, 1);
    EditText(Row::KeyRow, QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(Page().GetKey(), QStringLiteral("abcdefghijklm"));
    Edit(Row::EncryptionRow, 2);
    Edit(Row::EncryptionRow, 1);
    EXPECT_EQ(Page().GetKey(), Tools().GetDefaultWEPKey());
}

TEST_F(TSelectFeatureWirelessTest, TheChannelStaysWithinTheRegion)
{
    HotSpotPage();
    // Limit 1 allows channels up to 13 and limit 0 up to 10.
    Page().SetChannelLimit(1);
    Edit(Row::ChannelRow, 13);
    EXPECT_EQ(Page().GetChannel(), 13);
    EXPECT_EQ(RowOf(Row::ChannelRow).Maximum, 13);
    Page().SetChannelLimit(0);
    // Lowering the limit pulls the chosen channel 13 down to the new maximum of 10, in the setting
    // and in the row alike.
    EXPECT_EQ(Page().GetChannel(), 10);
    EXPECT_EQ(RowOf(Row::ChannelRow).Value, 10);
    EXPECT_EQ(RowOf(Row::ChannelRow).Maximum, 10);
    Page().SetChannel(0);
    // A hot spot needs a real channel, so 0 becomes 1. Option 0, "N/A", is what the row shows in
    // client mode.
    EXPECT_EQ(Page().GetChannel(), 1);
    EXPECT_EQ(RowOf(Row::ChannelRow).Options.value(0), QStringLiteral("N/A"));
    EXPECT_EQ(RowOf(Row::ChannelRow).Options.value(13), QStringLiteral("Channel 13"));
}

TEST_F(TSelectFeatureWirelessTest, ReservedAddressesAreRefused)
{
    HotSpotPage();
    const QString eth0 = Eth0Network();
    struct SCase
    {
        QString typed;
        QString filler; // empty: taken
    };
    std::vector<SCase> cases = {
            {"192.168.0.5", "192.168.0.x"},
            {"0.1.2.3", "0.1.2.3"},
            {"10.1.1.0", "10.1.1.0"},
            {"127.0.0.0", "127.0.0.0"},
            {"127.1.1.1", "127.x.x.x"},
            {"10.1.1.255", "x.x.x.255"},
            {"10.1.1.254", "x.x.x.254"},
            // Text that is no four-part address is refused as it was typed.
            {"10.1.1", "10.1.1"},
            {"10.1.1.1.1", "10.1.1.1.1"},
            {"10.a.1.5", "10.a.1.5"},
            {"10.1.1.300", "10.1.1.300"},
    };
    // The network that eth0 is in is reserved as well. Its number depends on the machine, so this
    // case is added only where there is one.
    if (!eth0.isEmpty())
        cases.push_back({eth0 + QStringLiteral(".77"), eth0 + QStringLiteral(".x")});
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EditText(Row::AddressRow, c.typed);
        EXPECT_EQ(Page().GetAddress(), QStringLiteral("192.168.1.1"));
        EXPECT_EQ(Text(Row::AddressRow), QStringLiteral("192.168.1.1"));
        ASSERT_TRUE(Page().GetAddressMessage()->isVisible());
        EXPECT_EQ(Page().GetAddressMessage()->GetMessage(), QStringLiteral("Address %1 is reserved.").arg(c.filler));
        Page().GetAddressMessage()->hide();
    }

    if (eth0 == QLatin1String("10.1.1"))
        GTEST_SKIP() << "eth0 lies in the accepted network";
    // Taken: the range is lifted above the hot spot's own address.
    EditText(Row::AddressRow, QStringLiteral("10.1.1.100"));
    EXPECT_FALSE(Page().GetAddressMessage()->isVisible());
    EXPECT_EQ(Page().GetAddress(), QStringLiteral("10.1.1.100"));
    EXPECT_EQ(Page().GetDhcpStart(), 101);
    // The last part 100 moves the start to 101. The old end of 6 would lie below it and is raised
    // as well, which leaves a range of one address.
    EXPECT_EQ(Page().GetDhcpEnd(), 101);
    EXPECT_EQ(RowOf(Row::DhcpStartRow).Minimum, 101);
    Edit(Row::DhcpEndRow, 150);
    EXPECT_EQ(Page().GetDhcpEnd(), 150);
    Page().SetDhcpEnd(50);
    // An end below the start is raised to the start, so 50 becomes 101 and the range is never
    // empty.
    EXPECT_EQ(Page().GetDhcpEnd(), 101);
}

TEST_F(TSelectFeatureWirelessTest, ClientModeShowsTheJoinedNetwork)
{
    // Creates the page, and with it its connections, before the signal is emitted; without this
    // nothing would be listening.
    Page();
    emit m_Wireless->WirelessConnectionComplete(WirelessSuccess);
    EXPECT_TRUE(Page().IsClientOn());
    EXPECT_TRUE(IsFeatureEnabled(ClientFeature));
    EXPECT_FALSE(IsFeatureEnabled(HotSpotFeature));
    // "Yard" and the encryption 4 come from the client's parameters and replace the hot spot's
    // "Farm" and 3 in the rows.
    EXPECT_EQ(Text(Row::SSIDRow), QStringLiteral("Yard"));
    EXPECT_EQ(RowOf(Row::EncryptionRow).Value, 4);
    EXPECT_EQ(Text(Row::KeyRow), QStringLiteral("N/A"));
    EXPECT_EQ(RowOf(Row::ChannelRow).Value, 0);
    // A choice row can show the text "N/A", which a row holding a number could not.
    EXPECT_EQ(RowOf(Row::DhcpStartRow).Kind, TEditItem::ChoiceKind);
    EXPECT_EQ(RowOf(Row::DhcpStartRow).Options.value(0), QStringLiteral("N/A"));
    EXPECT_FALSE(Text(Row::AddressRow).isEmpty());
    EXPECT_TRUE(RowOf(Row::ConnectionRow).Enabled);
    EXPECT_FALSE(RowOf(Row::HotspotRow).Enabled);
    // The hot spot's settings stay as they are.
    Page().StoreSettings();
    // What the rows show in client mode must not be taken for settings: storing now has to leave
    // "Farm" and channel 6, not write "Yard" and 0.
    EXPECT_EQ(TextParam(14412), QStringLiteral("Farm"));
    EXPECT_EQ(Param(14415), 6);
}

TEST_F(TSelectFeatureWirelessTest, WithoutTheHotSpotOnOfferItsValuesAreNotShown)
{
    // Feature 58 is left out. The rebuild comes before the first Page(), so the page is made
    // without a hot spot on offer.
    Rebuild({57, 59}, {57});
    Page();
    EXPECT_EQ(Text(Row::SSIDRow), QStringLiteral("N/A"));
    EXPECT_EQ(Text(Row::AddressRow), QStringLiteral("N/A"));
    EXPECT_EQ(RowOf(Row::EncryptionRow).Value, 5);
    EXPECT_FALSE(RowOf(Row::KeyRow).Shown);
    EXPECT_FALSE(RowOf(Row::ChannelRow).Shown);
}

TEST_F(TSelectFeatureWirelessTest, TheModesSwitchThroughTheManager)
{
    // With 0 here the next hot-spot start counts as the first one.
    m_Config.SetParam(EParamID(14410), 0, false);
    Page();
    // With neither mode on, either one can be chosen, while the settings rows stay locked.
    EXPECT_TRUE(RowOf(Row::ConnectionRow).Enabled);
    EXPECT_TRUE(RowOf(Row::HotspotRow).Enabled);
    EXPECT_FALSE(RowOf(Row::SSIDRow).Enabled);

    // Off to client goes through the wizard.
    Edit(Row::ConnectionRow, 1);
    EXPECT_TRUE(Page().GetWizard()->isVisible());
    // The row is locked while the wizard is open, and the cancel signal below frees it again.
    EXPECT_FALSE(RowOf(Row::ConnectionRow).Enabled);
    Page().GetWizard()->hide();
    emit Page().GetWizard()->WizardCancelled(false);
    EXPECT_FALSE(Page().IsClientOn());
    EXPECT_TRUE(RowOf(Row::ConnectionRow).Enabled);

    // The first hot-spot start stores every setting; a failed one changes nothing.
    Edit(Row::HotspotRow, 1);
    // Asserted first, because last() must not be called on an empty list.
    ASSERT_EQ(m_Wireless->calls.size(), 1);
    // SSID, address, DHCP range 2 to 6, channel 6, encryption 3 and key, just as SetUp stored
    // them.
    EXPECT_EQ(m_Wireless->calls.last(), QStringLiteral("hotspot Farm 192.168.1.1 2 6 6 3 pass-word"));
    EXPECT_FALSE(RowOf(Row::HotspotRow).Enabled);
    // A result other than WirelessSuccess. The hot spot stays off, and the row remains locked as
    // it was while the start was running.
    emit m_Wireless->WirelessHotSpotComplete(EWirelessNetworkError(3));
    EXPECT_FALSE(Page().IsHotSpotOn());
    EXPECT_FALSE(RowOf(Row::HotspotRow).Enabled);
    // Altered in the store only, so that reading "Farm" afterwards proves that the success wrote
    // the page's settings.
    m_Config.SetParam(EParamID(14412), QStringLiteral("changed"), false);
    emit m_Wireless->WirelessHotSpotComplete(WirelessSuccess);
    EXPECT_TRUE(Page().IsHotSpotOn());
    // Now set to 1, which is why the second success below leaves the altered SSID alone.
    EXPECT_EQ(Param(14410), 1);
    EXPECT_EQ(TextParam(14412), QStringLiteral("Farm"));
    EXPECT_TRUE(IsFeatureEnabled(HotSpotFeature));
    // The two modes exclude each other: with the hot spot on, the client row is locked and the
    // settings rows open up.
    EXPECT_FALSE(RowOf(Row::ConnectionRow).Enabled);
    EXPECT_TRUE(RowOf(Row::SSIDRow).Enabled);
    EXPECT_TRUE(Page().SafeToCloseWindow());

    // Later starts only switch the features.
    m_Config.SetParam(EParamID(14412), QStringLiteral("changed"), false);
    emit m_Wireless->WirelessHotSpotComplete(WirelessSuccess);
    EXPECT_EQ(TextParam(14412), QStringLiteral("changed"));
    m_Config.SetParam(EParamID(14412), QStringLiteral("Farm"), false);

    // Off again through a disconnection.
    Edit(Row::HotspotRow, 0);
    EXPECT_EQ(m_Wireless->calls.last(), QStringLiteral("disconnect"));
    EXPECT_FALSE(Page().IsHotSpotOn());
    // The hot spot counts as off as soon as the disconnection is ordered. The features and the
    // free row are checked only after the manager reports the end.
    emit m_Wireless->WirelessDisconnectComplete();
    EXPECT_FALSE(IsFeatureEnabled(HotSpotFeature));
    EXPECT_FALSE(IsFeatureEnabled(ClientFeature));
    EXPECT_TRUE(RowOf(Row::HotspotRow).Enabled);
}

TEST_F(TSelectFeatureWirelessTest, TheAdaptorGoingTurnsEverythingOff)
{
    Page();
    emit m_Wireless->WirelessConnectionComplete(WirelessSuccess);
    ASSERT_TRUE(Page().IsClientOn());
    // Changed before the signal, so that the page gets the same answer if it asks the manager
    // while handling it.
    m_Wireless->adaptor = false;
    emit m_Wireless->WirelessAdaptorPresent(false);
    EXPECT_FALSE(Page().IsClientOn());
    EXPECT_FALSE(IsFeatureEnabled(ClientFeature));
    EXPECT_FALSE(IsFeatureEnabled(HotSpotFeature));
    // After an ordinary disconnection the mode rows can be used again. Without an adaptor there is
    // nothing to start, so both are locked.
    EXPECT_FALSE(RowOf(Row::ConnectionRow).Enabled);
    EXPECT_FALSE(RowOf(Row::HotspotRow).Enabled);
    EXPECT_FALSE(RowOf(Row::SSIDRow).Enabled);
}

TEST_F(TSelectFeatureWirelessTest, ARunningHotSpotRestartsOnlyOnceTheChangeIsConfirmed)
{
    HotSpotPage();
    ASSERT_TRUE(Page().IsHotSpotOn());
    EXPECT_TRUE(Page().SafeToCloseWindow());

    Edit(Row::ChannelRow, 9);
    // The changed channel is not in force yet, so the window may not close, and by now the warning
    // is up.
    EXPECT_FALSE(Page().SafeToCloseWindow());
    ASSERT_TRUE(Page().GetRestartWarning()->isVisible());
    EXPECT_EQ(Page().GetRestartWarning()->GetTitle(), QStringLiteral("Hotspot Restart Required"));
    Page().GetRestartWarning()->GetAnswerButton(TMessageDialog::CancelButton)->click();
    // Cancel returns to the stored channel 6. With nothing left to apply the window may close, and
    // the manager has received no order.
    EXPECT_EQ(Page().GetChannel(), 6);
    EXPECT_EQ(RowOf(Row::ChannelRow).Value, 6);
    EXPECT_TRUE(Page().SafeToCloseWindow());
    EXPECT_TRUE(m_Wireless->calls.isEmpty());

    Edit(Row::ChannelRow, 9);
    EXPECT_FALSE(Page().SafeToCloseWindow());
    Page().GetRestartWarning()->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_EQ(Param(14415), 9);
    // The restart takes two steps. OK stores channel 9 and orders the disconnection; the start
    // waits, marked as pending, until WirelessDisconnectComplete arrives.
    EXPECT_TRUE(Page().IsRestartPending());
    // Compares the whole list, so a start sent too early would show up here.
    EXPECT_EQ(m_Wireless->calls, QStringList {"disconnect"});
    EXPECT_FALSE(RowOf(Row::HotspotRow).Enabled);
    emit m_Wireless->WirelessDisconnectComplete();
    EXPECT_FALSE(Page().IsRestartPending());
    // Only the channel differs from the settings SetUp stored: 9 in place of 6.
    EXPECT_EQ(m_Wireless->calls.last(), QStringLiteral("hotspot Farm 192.168.1.1 2 6 9 3 pass-word"));
    emit m_Wireless->WirelessHotSpotComplete(WirelessSuccess);
    EXPECT_TRUE(Page().IsHotSpotOn());
    EXPECT_TRUE(Page().SafeToCloseWindow());
}

TEST_F(TSelectFeatureWirelessTest, TheFeaturesMenuOpensThePage)
{
    // The navigator makes its own page here; m_Page stays empty in this case.
    TScreenNavigator::AddScreen<TSelectFeatureWireless>(TSelectFeatureWireless::ScreenId, nullptr);
    TWindow *page = TScreenNavigator::GetScreen(TSelectFeatureWireless::ScreenId);
    {
        // Lives in an inner block, so that the manager is gone before the screen it opened is
        // removed.
        TSetupManager manager(nullptr, nullptr, m_Features.get());
        manager.Setup();
        manager.UpdateMenus();
        manager.show();
        // Every press is asserted because each menu is reached through the one before: System,
        // then Features, then Wireless.
        ASSERT_TRUE(PressSetupMenuItem(manager, "", "System"));
        ASSERT_TRUE(PressSetupMenuItem(manager, "SystemMenu", "Features"));
        ASSERT_TRUE(PressSetupMenuItem(manager, "FeatureMenu", "Wireless"));
        EXPECT_EQ(manager.GetCurrentScreenId(), TSelectFeatureWireless::ScreenId);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->windowTitle(), QStringLiteral("Wireless Feature"));
    }
    // Taken out again, so that the screen does not stay registered for later cases.
    TScreenNavigator::RemoveScreen(TSelectFeatureWireless::ScreenId);
}

TEST_F(TSelectFeatureWirelessTest, TheAddressRowHandsOnFourPartsWithoutLeadingZeros)
{
    HotSpotPage();
    if (Eth0Network() == QLatin1String("10.1.1"))
        GTEST_SKIP() << "eth0 lies in the accepted network";
    EXPECT_EQ(RowOf(Row::AddressRow).ValueFormat, TEditItem::AddressFormat);
    // The rules read the parts as the address editor hands them on: "00" is the
    // reserved first part 0.
    EditText(Row::AddressRow, QStringLiteral("00.1.2.3"));
    ASSERT_TRUE(Page().GetAddressMessage()->isVisible());
    EXPECT_EQ(Page().GetAddressMessage()->GetMessage(), QStringLiteral("Address 0.1.2.3 is reserved."));
    Page().GetAddressMessage()->hide();
    EXPECT_EQ(Page().GetAddress(), QStringLiteral("192.168.1.1"));
    // The parts are read as decimal numbers: "010" becomes 10, where an octal reading would give
    // 8.
    EditText(Row::AddressRow, QStringLiteral("010.001.001.100"));
    EXPECT_FALSE(Page().GetAddressMessage()->isVisible());
    EXPECT_EQ(Page().GetAddress(), QStringLiteral("10.1.1.100"));
    EXPECT_EQ(Text(Row::AddressRow), QStringLiteral("10.1.1.100"));
    // One above the address's last part, 100, so the rule for the range sees the number without
    // its zeros.
    EXPECT_EQ(Page().GetDhcpStart(), 101);
}

TEST_F(TSelectFeatureWirelessTest, TheAddressEditorTakesDigitsAndDotsAndClosesOnAWholeAddress)
{
    HotSpotPage();
    if (Eth0Network() == QLatin1String("10.2.3"))
        GTEST_SKIP() << "eth0 lies in the accepted network";
    // The same editor serves the text rows of the page; the pointer is used again for the SSID
    // below.
    TTextEditWidget *editor = Page().GetTextEditor();
    Page().OnEditOption(Row::AddressRow);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->GetValue(), QStringLiteral("192.168.1.1"));
    // The editor opens with the present address in it, and the keys would otherwise be added to
    // that text.
    editor->GetLineEdit()->clear();
    QTest::keyClicks(editor->GetLineEdit(), QStringLiteral("10.2x.3"));
    // The x is dropped as it is typed, while the digits and dots around it are taken.
    EXPECT_EQ(editor->GetValue(), QStringLiteral("10.2.3"));
    // Three parts: the editor stays open and the page hears nothing.
    editor->Finish();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(Page().IsEditing());
    EXPECT_FALSE(Page().GetAddressMessage()->isVisible());
    EXPECT_EQ(Page().GetAddress(), QStringLiteral("192.168.1.1"));
    QTest::keyClicks(editor->GetLineEdit(), QStringLiteral(".40"));
    editor->Finish();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(Page().IsEditing());
    EXPECT_EQ(Page().GetAddress(), QStringLiteral("10.2.3.40"));
    EXPECT_EQ(Text(Row::AddressRow), QStringLiteral("10.2.3.40"));

    // Other text rows keep taking any character.
    Page().OnEditOption(Row::SSIDRow);
    ASSERT_TRUE(editor->isVisible());
    editor->GetLineEdit()->clear();
    QTest::keyClicks(editor->GetLineEdit(), QStringLiteral("Yard 2"));
    editor->Finish();
    // The letters and the space have survived, so the restriction to digits and dots does not
    // outlast the edit of the address row.
    EXPECT_EQ(Text(Row::SSIDRow), QStringLiteral("Yard 2"));
}

} // namespace select_feature_wireless_test
