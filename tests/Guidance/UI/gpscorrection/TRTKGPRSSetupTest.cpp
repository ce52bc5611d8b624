/*
 * Checks how the NTRIP settings page chooses between reading the modem at once and opening the
 * modem wizard, and what it writes back after edits. The fixture hooks a scripted receiver into
 * the controller, and tests adjust that script before the page is shown. Showing the page, or
 * calling its wizard-completed slot, fills the rows. An edit runs through OnEditOption, a set call
 * and OnFinishedEditing, after which ValidateSettings hands the result to the receiver. The
 * assertions then look at rows, dialogs, recorded calls and the settings last written.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TGPSOtherAPI.h"
#include "TMessageDialog.h"
#include "TModemWizard.h"
#include "TRTKGPRSSetup.h"
#include "TScreen.h"

namespace rtkgprs_setup_test {

namespace {

using Row = TRTKGPRSSetup;

// The NTRIP page beside the central controller, whose receiver interface the test
// scripts: an idle, detected modem of a type fit for NTRIP.
class TRTKGPRSSetupTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        m_Screen = std::make_unique<TScreen>();
        // MainScreen is a plain pointer to a screen the fixture owns, so TearDown has to clear it
        // before the screen is destroyed.
        MainScreen = m_Screen.get();
        // The wizard and the dialogs show over the main screen.
        m_Screen->show();
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Receiver.modemInfo = true;
        m_Receiver.modemStatus = 15;
        m_Receiver.modemState = QStringLiteral("idle");
        m_Receiver.modemType = QStringLiteral("satel");
        SRTKGPRSSettings &settings = m_Receiver.gprsSettings;
        settings.gsmPin = "1234";
        settings.gsmUsername = "farm";
        // The explicit length of 15 (10 + 1 + 4) keeps the bytes behind the NUL. Without it the
        // array would end at "gsm-secret" and the cut made by the page would go untested.
        settings.gsmPassword = QByteArray("gsm-secret\0junk", 15);
        settings.gsmApn = "internet";
        settings.gsmMtu = "1400";
        settings.cellRoaming = true;
        settings.ntripAddress = "192.0.2.7";
        settings.ntripPort = "2101";
        settings.ntripMountPoint = "RTCM3";
        settings.ntripUsername = "caster";
        settings.ntripPassword = "ntrip-secret";
    }

    void TearDown() override
    {
        // The page goes first, while the screen and the controller still exist. The controller
        // then lets go of m_Receiver, which is a member of this fixture and not the controller's
        // to keep.
        m_Page.reset();
        m_Controller->m_gpsAPI = nullptr;
        MainScreen = nullptr;
        m_Screen.reset();
        ControllerConsole::TearDown();
    }

    // Builds the page on first use, so a test can change the receiver script beforehand. After
    // m_Page.reset() the next call builds a fresh page, which is how the table tests keep one case
    // from leaking into the next.
    TRTKGPRSSetup &Page()
    {
        if (!m_Page) {
            m_Page = std::make_unique<TRTKGPRSSetup>(nullptr);
            m_Page->Setup();
        }
        return *m_Page;
    }

    // A recorded call is matched as a whole string, argument included: "SetModemSetupActive 1" and
    // "SetModemSetupActive 0" are counted apart.
    int Count(const QString &call) const { return m_Receiver.calls.count(call); }

    std::unique_ptr<TScreen> m_Screen;
    TScriptedReceiver m_Receiver;
    std::unique_ptr<TRTKGPRSSetup> m_Page;
};

TEST_F(TRTKGPRSSetupTest, AnIdleModemIsReadAtOnceIntoEnabledRows)
{
    Page().show();
    EXPECT_FALSE(Page().GetModemWizard()->isVisible());
    EXPECT_EQ(Count(QStringLiteral("SetModemSetupActive 1")), 1);
    EXPECT_EQ(Page().Row(Row::GsmPinRow).Texts.value(0), QStringLiteral("1234"));
    // Up to the first NUL.
    EXPECT_EQ(Page().Row(Row::GsmPasswordRow).Texts.value(0), QStringLiteral("gsm-secret"));
    EXPECT_EQ(Page().Row(Row::GsmMtuRow).Value, 1400);
    EXPECT_EQ(Page().Row(Row::CellRoamingRow).Value, 1);
    EXPECT_EQ(Page().Row(Row::NtripAddressRow).Texts.value(0), QStringLiteral("192.0.2.7"));
    EXPECT_EQ(Page().Row(Row::NtripPortRow).Value, 2101);
    EXPECT_EQ(Page().Row(Row::NtripPasswordRow).Texts.value(0), QStringLiteral("ntrip-secret"));
    for (int row = 0; row < Row::RowCount; ++row)
        EXPECT_TRUE(Page().Row(row).Enabled) << row;
    // The secrets are only ever drawn masked.
    EXPECT_TRUE(Page().Row(Row::GsmPasswordRow).Masked);
    EXPECT_TRUE(Page().Row(Row::NtripPasswordRow).Masked);
    EXPECT_FALSE(Page().Row(Row::NtripUsernameRow).Masked);
    EXPECT_FALSE(Page().GetWarningDialog()->isVisible());
}

// Each case spoils the ready set-up in its own way. A failed read gives mode 4 even though status,
// state and type all look fit, and so does status 3. An "undet" type or a modem already in
// "ntrip_connected" gives mode 2.
TEST_F(TRTKGPRSSetupTest, AModemNotReadyRunsTheWizard)
{
    struct SCase
    {
        bool infoRead;
        int status;
        const char *state;
        const char *type;
        int mode;
    };
    const SCase cases[] = {
        {false, 15, "idle", "satel", 4},
        {true, 3, "idle", "satel", 4},
        {true, 0, "idle", "undet", 2},
        {true, 15, "ntrip_connected", "satel", 2},
    };
    for (const SCase &c : cases) {
        m_Page.reset();
        // Cleared per case, because the count of ResetModemState below must be exactly one for
        // this case alone.
        m_Receiver.calls.clear();
        m_Receiver.modemInfo = c.infoRead;
        m_Receiver.modemStatus = c.status;
        m_Receiver.modemState = QString::fromLatin1(c.state);
        m_Receiver.modemType = QString::fromLatin1(c.type);
        Page().show();
        ASSERT_TRUE(Page().GetModemWizard()->isVisible()) << c.status << c.state << c.type;
        EXPECT_EQ(Page().GetModemWizard()->GetMode(), c.mode) << c.status << c.state << c.type;
        EXPECT_EQ(Count(QStringLiteral("ResetModemState")), 1);
        for (int row = 0; row < Row::RowCount; ++row)
            EXPECT_FALSE(Page().Row(row).Enabled) << row;
        // Confirming while the wizard is up is refused.
        EXPECT_FALSE(Page().SafeToCloseWindow());
        // The signal is emitted by hand to test the page's reaction by itself: cancelling the
        // wizard must not close the page. The wizard is then hidden explicitly.
        emit Page().GetModemWizard()->ModemWizardCancelled();
        EXPECT_TRUE(Page().isVisible());
        Page().GetModemWizard()->HideWindow();
    }
}

TEST_F(TRTKGPRSSetupTest, ThePlainReceiverInterfaceOpensTheWizardToStopNtrip)
{
    TGPSOtherAPI plain;
    m_Controller->m_gpsAPI = &plain;
    Page().show();
    EXPECT_TRUE(Page().GetModemWizard()->isVisible());
    EXPECT_EQ(Page().GetModemWizard()->GetMode(), 4);
    Page().GetModemWizard()->HideWindow();
}

TEST_F(TRTKGPRSSetupTest, TypesUnfitForNtripAreWarnedAboutButStillRead)
{
    struct SCase
    {
        const char *type;
        const char *warning;
    };
    const SCase cases[] = {
        {"quux", "Warning: This modem is unknown, NTRIP connection can not be guaranteed"},
        {"freewave", "Warning: This modem is unsupported for NTRIP, NTRIP connection can not be guaranteed"},
    };
    for (const SCase &c : cases) {
        m_Page.reset();
        m_Receiver.modemType = QString::fromLatin1(c.type);
        // Calling the slot directly reaches the read without showing the page first. The warning
        // does not stop that read, as the PIN row proves.
        Page().OnModemWizardCompleted();
        EXPECT_TRUE(Page().GetWarningDialog()->isVisible()) << c.type;
        EXPECT_EQ(Page().GetWarningDialog()->GetMessage(), QString::fromLatin1(c.warning));
        EXPECT_EQ(Page().Row(Row::GsmPinRow).Texts.value(0), QStringLiteral("1234")) << c.type;
    }
}

TEST_F(TRTKGPRSSetupTest, NumbersThatAreNoneReadAsZero)
{
    // An empty value and one with trailing letters both become 0; "21x" does not pass as 21.
    m_Receiver.gprsSettings.gsmMtu = QByteArray();
    m_Receiver.gprsSettings.ntripPort = "21x";
    Page().OnModemWizardCompleted();
    EXPECT_EQ(Page().Row(Row::GsmMtuRow).Value, 0);
    EXPECT_EQ(Page().Row(Row::NtripPortRow).Value, 0);
}

TEST_F(TRTKGPRSSetupTest, OnlyAnEditedPageIsWrittenBack)
{
    Page().show();
    // Drops what showing the page recorded, so the counts below belong to the closing alone. An
    // unedited page closes without a write but still ends the modem setup.
    m_Receiver.calls.clear();
    EXPECT_TRUE(Page().SafeToCloseWindow());
    EXPECT_EQ(Count(QStringLiteral("SetGPRSSettings")), 0);
    EXPECT_EQ(Count(QStringLiteral("SetModemSetupActive 0")), 1);

    Page().OnEditOption(Row::NtripPortRow);
    Page().SetEditedValue(65535);
    Page().OnFinishedEditing();
    Page().OnEditOption(Row::NtripMountPointRow);
    // The text has 34 characters, so the last two, "XY", are cut and the kept part ends in the
    // underscore.
    Page().SetEditedText(QStringLiteral("VRS_CMR_THIRTY_THREE_CHARACTERS_XY"));
    Page().OnFinishedEditing();
    Page().OnEditOption(Row::CellRoamingRow);
    Page().SetEditedValue(0);
    Page().OnFinishedEditing();
    EXPECT_TRUE(Page().ValidateSettings());
    ASSERT_EQ(Count(QStringLiteral("SetGPRSSettings")), 1);
    const SRTKGPRSSettings &written = m_Receiver.writtenGPRS;
    EXPECT_EQ(written.ntripPort, QByteArray("65535"));
    // Thirty-two characters at most.
    EXPECT_EQ(written.ntripMountPoint, QByteArray("VRS_CMR_THIRTY_THREE_CHARACTERS_"));
    EXPECT_FALSE(written.cellRoaming);
    // Rows that were not edited are written too, with the values read earlier. The MTU has gone
    // from text to number and back, and the GSM password comes back without the bytes behind its
    // NUL.
    EXPECT_EQ(written.gsmMtu, QByteArray("1400"));
    EXPECT_EQ(written.ntripPassword, QByteArray("ntrip-secret"));
    EXPECT_EQ(written.gsmPassword, QByteArray("gsm-secret"));
    EXPECT_EQ(written.ntripAddress, QByteArray("192.0.2.7"));
}

TEST_F(TRTKGPRSSetupTest, TextsAreTypedOnTheEnglishKeyboard)
{
    // The keyboard belongs to the main screen, not to the page. The layout therefore has to be put
    // back when an edit ends, whether it is finished or cancelled.
    TKeyboard *keyboard = MainScreen->GetKeyboard();
    Page().show();
    Page().OnEditOption(Row::GsmApnRow);
    EXPECT_TRUE(keyboard->IsEnglishLayout());
    Page().OnFinishedEditing();
    EXPECT_FALSE(keyboard->IsEnglishLayout());
    Page().OnEditOption(Row::NtripUsernameRow);
    EXPECT_TRUE(keyboard->IsEnglishLayout());
    Page().OnCancelEditing();
    EXPECT_FALSE(keyboard->IsEnglishLayout());
}

TEST_F(TRTKGPRSSetupTest, WithoutAReceiverThePageAcceptsAndStaysDisabled)
{
    m_Controller->m_gpsAPI = nullptr;
    Page().show();
    EXPECT_FALSE(Page().GetModemWizard()->isVisible());
    EXPECT_FALSE(Page().Row(Row::GsmPinRow).Enabled);
    // With nothing to write to, validation still succeeds, so a missing receiver does not block
    // confirming.
    EXPECT_TRUE(Page().ValidateSettings());
}

} // namespace

TEST_F(TRTKGPRSSetupTest, TheCasterAddressIsTakenOnlyAsFourParts)
{
    Page().show();
    const struct
    {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"192.0.2.9", "192.0.2.9"},
        // Each part as its number: no leading zeros reach the modem.
        {"192.000.002.010", "192.0.2.10"},
        {"caster.example.net", "192.0.2.10"},
        {"192.0.2", "192.0.2.10"},
        {"192.0.2.1.5", "192.0.2.10"},
        {"192.0.2.256", "192.0.2.10"},
        {"192.0.-2.5", "192.0.2.10"},
        {"192..2.5", "192.0.2.10"},
        {"", "192.0.2.10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Page().OnEditOption(Row::NtripAddressRow);
        ASSERT_TRUE(Page().IsEditing());
        Page().SetEditedText(QString::fromLatin1(c.typed));
        Page().OnFinishedEditing();
        EXPECT_EQ(Page().Row(Row::NtripAddressRow).Texts.value(0), QString::fromLatin1(c.kept));
    }
    EXPECT_TRUE(Page().ValidateSettings());
    // Nine edits lead to one write, and it carries the last accepted address rather than the last
    // typed text.
    ASSERT_EQ(Count(QStringLiteral("SetGPRSSettings")), 1);
    EXPECT_EQ(m_Receiver.writtenGPRS.ntripAddress, QByteArray("192.0.2.10"));
}

} // namespace rtkgprs_setup_test
