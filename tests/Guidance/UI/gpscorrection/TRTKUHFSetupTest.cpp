/*
 * Checks the radio modem page: snapping of frequencies to the channel spacing, the row layout per
 * modem type, the side effects of a protocol change, and the path from confirming to a finished
 * modem sync. The fixture puts a scripted receiver behind the controller; Read() sets type and
 * settings and shows the page, and Edit() runs one complete row edit. ValidateSettings writes
 * edited settings, starts the sync and arms a timer whose slot polls the modem state. Tests call
 * that slot and emit the wizard's signals directly, so no test has to wait for real time or a real
 * modem.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TGPSOtherAPI.h"
#include "TMessageDialog.h"
#include "TModemWizard.h"
#include "TRTKUHFSetup.h"

#include <QSignalSpy>
#include <QTimer>

namespace rtkuhf_setup_test {

namespace {

using Row = TRTKUHFSetup;

// A band from..to MHz allowing the spacings given.
SUHFFrequencyBand Band(double from, double to, bool spacing0, bool spacing1, bool spacing2)
{
    SUHFFrequencyBand band;
    band.minimum = from;
    band.maximum = to;
    // The index is the same number that channelSpacing and the spacing row hold, so spacing 2 is
    // looked up in spacingAllowed[2].
    band.spacingAllowed[0] = spacing0;
    band.spacingAllowed[1] = spacing1;
    band.spacingAllowed[2] = spacing2;
    return band;
}

// The radio page beside the central controller, whose receiver interface the test
// scripts: an idle, detected modem whose cellular side needs no NTRIP stop.
class TRTKUHFSetupTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Receiver.modemInfo = true;
        m_Receiver.modemStatus = 15;
        m_Receiver.modemState = QStringLiteral("idle");
    }

    void TearDown() override
    {
        // The page is destroyed before the receiver is unhooked and before the base class takes
        // down the controller.
        m_Page.reset();
        m_Controller->m_gpsAPI = nullptr;
        ControllerConsole::TearDown();
    }

    TRTKUHFSetup &Page()
    {
        // Built on demand, so the script can be changed first; m_Page.reset() makes the next call
        // start over with a new page.
        if (!m_Page) {
            m_Page = std::make_unique<TRTKUHFSetup>(nullptr);
            m_Page->Setup();
        }
        return *m_Page;
    }

    // A modem of that type, read at once by showing the page.
    TRTKUHFSetup &Read(const QString &type, const SUHFRadioSettings &settings)
    {
        m_Receiver.modemType = type;
        m_Receiver.radioSettings = settings;
        // The type is held twice, by the receiver itself and inside its settings. This line has to
        // follow the assignment above, which would otherwise overwrite it.
        m_Receiver.radioSettings.modemType = type;
        Page().show();
        return Page();
    }

    // The shared starting point: 410 MHz lies in the first band, both bands allow spacings 0 and
    // 1, and spacing 2 is allowed from 403 to 430 MHz only. Several tests rely on that difference
    // and on the gap between 430 and 450 MHz.
    static SUHFRadioSettings Settings(int protocol, int spacing)
    {
        SUHFRadioSettings settings;
        settings.modemMode = QStringLiteral("dealer");
        settings.frequency = 410.0;
        settings.channel = 1;
        settings.channelSpacing = spacing;
        settings.netId = 3;
        settings.location = 0;
        settings.linkProtocol = protocol;
        settings.modulation = 1;
        settings.protocolNames = QStringList{QStringLiteral("FH915"), QStringLiteral("FH915+")};
        settings.bandCount = 2;
        settings.bands[0] = Band(403.0, 430.0, true, true, true);
        settings.bands[1] = Band(450.0, 470.0, true, true, false);
        return settings;
    }

    // Returns what OnFinishedEditing settles on, which may differ from the value passed in:
    // 410.0032 on the frequency row comes back as 410.00625.
    double Edit(int row, double value)
    {
        Page().OnEditOption(row);
        Page().SetEditedValue(value);
        return Page().OnFinishedEditing();
    }

    int Count(const QString &call) const { return m_Receiver.calls.count(call); }

    TScriptedReceiver m_Receiver;
    std::unique_ptr<TRTKUHFSetup> m_Page;
};

TEST_F(TRTKUHFSetupTest, FrequenciesSnapToTheSpacingsGridAndGiveTheChannel)
{
    struct SCase
    {
        double frequency;
        int spacing;
        double snapped;
        int channel;
    };
    // Spacings 0 and 1 use a step of 0.00625 MHz, spacing 2 one of 0.01 MHz. 410.0032 lies 0.512
    // steps above 410.0 and goes up, while 410.003125 is exactly half a step and stays down.
    const SCase cases[] = {
        // An exact half step stays on the lower one.
        {410.003125, 1, 410.0, 1},
        {410.0032, 1, 410.00625, 2},
        {410.0, 0, 410.0, 1},
        {410.006, 2, 410.01, 0},
        {410.004999, 2, 410.0, 0},
    };
    TRTKUHFSetup &page = Page();
    for (const SCase &c : cases) {
        EXPECT_NEAR(page.QuantizeFrequency(c.frequency, c.spacing), c.snapped, 1e-9) << c.frequency;
        // QuantizeFrequency also sets the channel as a side effect. It is checked for spacings 0
        // and 1 alone, so the 0 in the rows for spacing 2 is just a filler.
        if (c.spacing < 2) {
            EXPECT_EQ(page.GetRadioSettings().channel, c.channel) << c.frequency;
        }
    }
    // A spacing the modem never reported leaves the frequency and channel alone.
    const int channel = page.GetRadioSettings().channel;
    EXPECT_EQ(page.QuantizeFrequency(410.0032, -1), 410.0032);
    EXPECT_EQ(page.QuantizeFrequency(410.0032, 3), 410.0032);
    EXPECT_EQ(page.GetRadioSettings().channel, channel);
}

TEST_F(TRTKUHFSetupTest, AnEditedFrequencyIsSnappedIntoTheRow)
{
    TRTKUHFSetup &page = Read(QStringLiteral("satel"), Settings(0, 1));
    EXPECT_NEAR(Edit(Row::FrequencyRow, 410.0032), 410.00625, 1e-9);
    EXPECT_NEAR(page.Row(Row::FrequencyRow).Value, 410.00625, 1e-9);
    // Value and ReferenceValue must both take the snapped number, not the typed one.
    EXPECT_NEAR(page.Row(Row::FrequencyRow).ReferenceValue, 410.00625, 1e-9);
    EXPECT_EQ(page.GetRadioSettings().channel, 2);
}

TEST_F(TRTKUHFSetupTest, AnAllowedSpacingMovesTheFrequencyToItsGrid)
{
    SUHFRadioSettings settings = Settings(0, 0);
    // One step above 410.0 on the 0.00625 grid, but between two steps of the 0.01 grid, so the
    // change to spacing 2 has to move it, here up to 410.01.
    settings.frequency = 410.00625;
    TRTKUHFSetup &page = Read(QStringLiteral("satel"), settings);
    EXPECT_NEAR(page.Row(Row::FrequencyRow).Step, 0.00625, 1e-12);
    // Filling the rows from the modem must not count as an edit, or confirming an untouched page
    // would write.
    EXPECT_FALSE(page.IsSettingsModified());

    Edit(Row::ChannelSpacingRow, 2);
    EXPECT_EQ(page.GetRadioSettings().channelSpacing, 2);
    EXPECT_NEAR(page.Row(Row::FrequencyRow).Step, 0.01, 1e-12);
    EXPECT_NEAR(page.GetRadioSettings().frequency, 410.01, 1e-9);
    EXPECT_NEAR(page.Row(Row::FrequencyRow).Value, 410.01, 1e-9);
    EXPECT_TRUE(page.IsSettingsModified());
    EXPECT_FALSE(page.GetModemSetupDialog()->isVisible());
}

TEST_F(TRTKUHFSetupTest, WithoutBandsEverySpacingChangeIsRefusedButCountsAsAnEdit)
{
    SUHFRadioSettings settings = Settings(0, 0);
    // The band entries themselves stay filled in and would allow spacing 1. The count alone makes
    // the page treat the modem as having no bands, and the frequency row falls back to 390 to 480
    // MHz.
    settings.bandCount = -1;
    TRTKUHFSetup &page = Read(QStringLiteral("duhf2"), settings);
    EXPECT_EQ(page.Row(Row::FrequencyRow).Minimum, 390.0);
    EXPECT_EQ(page.Row(Row::FrequencyRow).Maximum, 480.0);

    Edit(Row::ChannelSpacingRow, 1);
    EXPECT_EQ(page.GetRadioSettings().channelSpacing, 0);
    EXPECT_EQ(page.Row(Row::ChannelSpacingRow).Value, 0);
    EXPECT_TRUE(page.GetModemSetupDialog()->isVisible());
    EXPECT_EQ(page.GetModemSetupDialog()->GetMessage(),
              QStringLiteral("The selected channel spacing is not allowed by the current modem configuration, please "
                             "choose again"));
    // The old spacing is back in place, yet the page stays marked as modified, so a refused change
    // is enough for a later confirmation to treat it as edited.
    EXPECT_TRUE(page.IsSettingsModified());
}

TEST_F(TRTKUHFSetupTest, ASpacingNoBandAllowsIsRefused)
{
    SUHFRadioSettings settings = Settings(0, 0);
    // The second band already lacks spacing 2, so after this no band is left that allows it. One
    // allowing band would be enough.
    settings.bands[0] = Band(403.0, 430.0, true, true, false);
    TRTKUHFSetup &page = Read(QStringLiteral("satel"), settings);
    EXPECT_FALSE(page.IsChannelSpacingAllowed(2));
    EXPECT_TRUE(page.IsChannelSpacingAllowed(1));
    // An unreported spacing of -1 must be answered with false and not be used as an index.
    EXPECT_FALSE(page.IsChannelSpacingAllowed(-1));
    Edit(Row::ChannelSpacingRow, 2);
    EXPECT_EQ(page.GetRadioSettings().channelSpacing, 0);
    EXPECT_TRUE(page.GetModemSetupDialog()->isVisible());
}

TEST_F(TRTKUHFSetupTest, EachTypeGetsItsLayout)
{
    struct SCase
    {
        const char *type;
        QList<int> shown;
    };
    const SCase cases[] = {
        {"freewave", {Row::ChannelRow, Row::NetIdRow, Row::LocationRow}},
        {"fh915",
         {Row::ChannelRow, Row::NetIdRow, Row::LocationRow, Row::LinkProtocolRow, Row::LinkRateFH915Row,
          Row::LinkRateFH915PlusRow}},
        {"arwest",
         {Row::FrequencyRow, Row::ChannelSpacingRow, Row::NetIdRow, Row::LinkProtocolRow, Row::ModulationRow,
          Row::FECRow}},
        {"satel", {Row::FrequencyRow, Row::ChannelSpacingRow, Row::LinkProtocolRow, Row::FECRow}},
    };
    for (const SCase &c : cases) {
        m_Page.reset();
        TRTKUHFSetup &page = Read(QString::fromLatin1(c.type), Settings(1, 0));
        QList<int> shown;
        // Rows are collected in ascending order and the lists are compared in order, so the
        // expected lists above must follow the numbering of the rows.
        for (int row = 0; row < Row::RowCount; ++row) {
            if (page.Row(row).Shown)
                shown << row;
        }
        EXPECT_EQ(shown, c.shown) << c.type;
    }
    // The spacing options follow the modem's own type: arwest has no 20 kHz.
    EXPECT_EQ(Page().Row(Row::ChannelSpacingRow).Maximum, 2);
    m_Page.reset();
    EXPECT_EQ(Read(QStringLiteral("arwest"), Settings(1, 0)).Row(Row::ChannelSpacingRow).Maximum, 1);
}

TEST_F(TRTKUHFSetupTest, ArwestSimplexCannotKeepGMSK)
{
    SUHFRadioSettings settings = Settings(1, 0);
    settings.modulation = 5;
    TRTKUHFSetup &page = Read(QStringLiteral("arwest"), settings);
    // Trimble: GMSK, fixed.
    EXPECT_EQ(page.Row(Row::ModulationRow).Value, 5);
    EXPECT_FALSE(page.Row(Row::ModulationRow).Enabled);

    // Protocol 0 lowers the highest modulation from 5 to 4, so the stored 5 must be moved down
    // with it; otherwise the row would hold a value beyond its own maximum. The row also becomes
    // editable again.
    Edit(Row::LinkProtocolRow, 0);
    EXPECT_EQ(page.GetRadioSettings().modulation, 4);
    EXPECT_EQ(page.Row(Row::ModulationRow).Value, 4);
    EXPECT_EQ(page.Row(Row::ModulationRow).Maximum, 4);
    EXPECT_TRUE(page.Row(Row::ModulationRow).Enabled);
    EXPECT_TRUE(page.IsSettingsModified());
}

TEST_F(TRTKUHFSetupTest, FH915LeavingItsPlusProtocolNarrowsTheChannelsAndDropsTheNetId)
{
    SUHFRadioSettings settings = Settings(1, 0);
    // Channel 8 fits the limit of 10 under protocol 1 but not the limit of 5 under protocol 0. The
    // page then falls back to channel 1 instead of clamping to 5.
    settings.channel = 8;
    TRTKUHFSetup &page = Read(QStringLiteral("fh915"), settings);
    EXPECT_EQ(page.Row(Row::ChannelRow).Maximum, 10);
    EXPECT_TRUE(page.Row(Row::NetIdRow).Enabled);
    EXPECT_FALSE(page.Row(Row::LinkRateFH915Row).Enabled);
    EXPECT_TRUE(page.Row(Row::LinkRateFH915PlusRow).Enabled);

    Edit(Row::LinkProtocolRow, 0);
    EXPECT_EQ(page.GetRadioSettings().channel, 1);
    EXPECT_EQ(page.Row(Row::ChannelRow).Value, 1);
    EXPECT_EQ(page.Row(Row::ChannelRow).Maximum, 5);
    // Net id 3 is reset to 0 in the settings as well as in the row, since the row is disabled and
    // the user could not correct it.
    EXPECT_EQ(page.GetRadioSettings().netId, 0);
    EXPECT_EQ(page.Row(Row::NetIdRow).Value, 0);
    EXPECT_FALSE(page.Row(Row::NetIdRow).Enabled);
    // The two link rate rows swap: the protocol decides which one can be edited, while both stay
    // in the layout.
    EXPECT_TRUE(page.Row(Row::LinkRateFH915Row).Enabled);
    EXPECT_FALSE(page.Row(Row::LinkRateFH915PlusRow).Enabled);
}

TEST_F(TRTKUHFSetupTest, DUHF2ProtocolsSetNetIdFECAndModulation)
{
    SUHFRadioSettings settings = Settings(1, 0);
    settings.netId = 7;
    TRTKUHFSetup &page = Read(QStringLiteral("duhf2"), settings);
    // PDL: all free.
    EXPECT_TRUE(page.Row(Row::ModulationRow).Enabled);
    // Both zeros are accepted under protocol 1. They are set here so that the protocol change
    // below has user values to replace.
    Edit(Row::NetIdRow, 0);
    Edit(Row::ModulationRow, 0);

    // Trimble: the net id cannot be 0, FEC off, the modem's modulation.
    Edit(Row::LinkProtocolRow, 0);
    EXPECT_EQ(page.Row(Row::NetIdRow).Value, 7);
    // The minimum rises to 1, but the refused 0 was replaced by the 7 read from the modem, not by
    // that minimum. The modulation likewise returns to the 1 that was read.
    EXPECT_EQ(page.Row(Row::NetIdRow).Minimum, 1);
    EXPECT_TRUE(page.Row(Row::NetIdRow).Enabled);
    EXPECT_EQ(page.Row(Row::FECRow).Value, 0);
    EXPECT_FALSE(page.Row(Row::FECRow).Enabled);
    EXPECT_EQ(page.Row(Row::ModulationRow).Value, 1);
    EXPECT_FALSE(page.Row(Row::ModulationRow).Enabled);

    // A Satel protocol: the modem's net id, fixed.
    Edit(Row::NetIdRow, 9);
    Edit(Row::LinkProtocolRow, 3);
    EXPECT_EQ(page.Row(Row::NetIdRow).Value, 7);
    EXPECT_FALSE(page.Row(Row::NetIdRow).Enabled);
    EXPECT_TRUE(page.Row(Row::FECRow).Enabled);
    EXPECT_FALSE(page.Row(Row::ModulationRow).Enabled);
}

TEST_F(TRTKUHFSetupTest, TheRangesTextListsTheBandsOfTheSpacing)
{
    SUHFRadioSettings settings = Settings(0, 1);
    TRTKUHFSetup &page = Read(QStringLiteral("duhf2"), settings);
    EXPECT_EQ(page.AllowedRangesText(), QStringLiteral("[403.0000 .. 430.0000 MHz]  \n[450.0000 .. 470.0000 MHz]"));
    EXPECT_EQ(page.LowestBandStart(), 403.0);
    EXPECT_EQ(page.HighestBandEnd(), 470.0);
    EXPECT_TRUE(page.IsFrequencyAllowed(460.0));
    // 440 lies between the lowest start and the highest end but in the gap between the bands, so
    // comparing with those two limits is not enough.
    EXPECT_FALSE(page.IsFrequencyAllowed(440.0));
    Edit(Row::ChannelSpacingRow, 2);
    EXPECT_EQ(page.AllowedRangesText(), QStringLiteral("[403.0000 .. 430.0000 MHz]"));
    // 460 was allowed a moment ago. Its band does not allow spacing 2, so a change of spacing
    // alone can make a frequency invalid.
    EXPECT_FALSE(page.IsFrequencyAllowed(460.0));
}

TEST_F(TRTKUHFSetupTest, ShowingReadsAnIdleModemOrRunsTheWizard)
{
    struct SCase
    {
        bool infoRead;
        int status;
        const char *state;
        const char *type;
        bool ready;
        int wizardMode; // -1: read at once
    };
    const SCase cases[] = {
        {true, 15, "idle", "satel", true, -1},
        {true, 0, "idle", "satel", true, -1},
        // A failed read that still says 15 needs no NTRIP stop at show.
        {false, 15, "idle", "satel", true, -1},
        {false, 15, "detecting", "satel", true, 1},
        {true, 3, "idle", "satel", true, 3},
        {true, 15, "idle", "undet", true, 1},
        {true, 15, "idle", "satel", false, 1},
    };
    // Each case gets a new page and an empty call list. A case that needs the wizard must reset
    // the modem state exactly once; a case read at once is recognised by its frequency row being
    // shown.
    for (const SCase &c : cases) {
        m_Page.reset();
        m_Receiver.calls.clear();
        m_Receiver.modemInfo = c.infoRead;
        m_Receiver.modemStatus = c.status;
        // The status a failed read still reports is scripted separately; -1 stands in when the
        // read succeeds.
        m_Receiver.failedReadStatus = c.infoRead ? -1 : c.status;
        m_Receiver.modemState = QString::fromLatin1(c.state);
        m_Receiver.radioParameters = c.ready;
        TRTKUHFSetup &page = Read(QString::fromLatin1(c.type), Settings(0, 0));
        EXPECT_EQ(page.GetModemWizard()->isVisible(), c.wizardMode >= 0) << c.status << c.state << c.type;
        if (c.wizardMode >= 0) {
            EXPECT_EQ(page.GetModemWizard()->GetMode(), c.wizardMode) << c.status << c.state;
            EXPECT_EQ(Count(QStringLiteral("ResetModemState")), 1);
        } else {
            EXPECT_TRUE(page.Row(Row::FrequencyRow).Shown);
        }
        page.GetModemWizard()->HideWindow();
    }
}

TEST_F(TRTKUHFSetupTest, ThePlainReceiverInterfaceAlwaysNeedsTheWizardWithNtripStopped)
{
    TGPSOtherAPI plain;
    m_Controller->m_gpsAPI = &plain;
    Page().show();
    EXPECT_TRUE(Page().GetModemWizard()->isVisible());
    // The same mode as for a scripted modem with status 3.
    EXPECT_EQ(Page().GetModemWizard()->GetMode(), 3);
    Page().GetModemWizard()->HideWindow();
}

TEST_F(TRTKUHFSetupTest, UnknownTypesAndForeignModesBuildNoRows)
{
    struct SCase
    {
        const char *type;
        const char *mode;
        const char *message;
    };
    const SCase cases[] = {
        {"quux", "dealer", "Unknown Modem Detected"},
        {"duhf2", "user", "The detected mode of this modem (user) is currently not supported"},
    };
    for (const SCase &c : cases) {
        m_Page.reset();
        SUHFRadioSettings settings = Settings(0, 0);
        settings.modemMode = QString::fromLatin1(c.mode);
        m_Receiver.modemType = QString::fromLatin1(c.type);
        m_Receiver.radioSettings = settings;
        m_Receiver.radioSettings.modemType = m_Receiver.modemType;
        // Enters where the wizard ends, so type and mode are judged without the checks made on
        // showing. The dialog explains the refusal and the rows stay hidden.
        Page().OnModemWizardCompleted();
        EXPECT_TRUE(Page().GetModemSetupDialog()->isVisible()) << c.type;
        EXPECT_EQ(Page().GetModemSetupDialog()->GetMessage(), QString::fromLatin1(c.message));
        EXPECT_FALSE(Page().Row(Row::FrequencyRow).Shown) << c.type;
        Page().GetModemSetupDialog()->HideWindow();
    }
    // Settings not ready after the wizard: the receiver is told.
    m_Page.reset();
    m_Receiver.modemType = QStringLiteral("satel");
    m_Receiver.radioParameters = false;
    Page().OnModemWizardCompleted();
    // The calls are not cleared in this test, so a count of one also proves that the two refused
    // cases above did not send this.
    EXPECT_EQ(Count(QStringLiteral("SetRadioSettingsReady 0")), 1);
}

TEST_F(TRTKUHFSetupTest, ValidationChecksDUHF2FrequenciesAndWritesOnlyEdits)
{
    SUHFRadioSettings settings = Settings(0, 1);
    // In the gap between the two bands, which makes the settings invalid from the start.
    settings.frequency = 440.0;
    TRTKUHFSetup &page = Read(QStringLiteral("duhf2"), settings);
    // Unedited and not pending: nothing checked, nothing written.
    EXPECT_TRUE(page.ValidateSettings());
    EXPECT_EQ(Count(QStringLiteral("SetRadioSettings")), 0);
    EXPECT_FALSE(page.GetModemSetupDialog()->isVisible());

    // Any edit makes the page check everything, so changing just the net id brings up the bad
    // frequency that was read from the modem.
    Edit(Row::NetIdRow, 5);
    EXPECT_FALSE(page.ValidateSettings());
    EXPECT_EQ(page.GetModemSetupDialog()->GetMessage(),
              QStringLiteral("The selected frequency is not within the allowed range, for the selected channel "
                             "spacing valid ranges are: [403.0000 .. 430.0000 MHz]  \n[450.0000 .. 470.0000 MHz]"));
    EXPECT_EQ(Count(QStringLiteral("SetRadioSettings")), 0);
    page.GetModemSetupDialog()->HideWindow();

    Edit(Row::FrequencyRow, 460.0);
    EXPECT_TRUE(page.ValidateSettings());
    EXPECT_EQ(Count(QStringLiteral("SetRadioSettings")), 1);
    EXPECT_EQ(Count(QStringLiteral("StartModemSync")), 1);
    // The net id edited before the refusal is still there: a failed validation keeps the user's
    // edits and writes nothing.
    EXPECT_EQ(m_Receiver.writtenRadio.netId, 5);
    EXPECT_NEAR(m_Receiver.writtenRadio.frequency, 460.0, 1e-9);
    ASSERT_TRUE(page.GetSyncTimer());
    EXPECT_TRUE(page.GetSyncTimer()->isActive());
    EXPECT_EQ(page.GetSyncTimer()->interval(), 500);
}

TEST_F(TRTKUHFSetupTest, FrequencyFreeTypesAreNeverRangeChecked)
{
    for (const char *type : {"fh915", "freewave"}) {
        m_Page.reset();
        SUHFRadioSettings settings = Settings(0, 1);
        // Outside both bands, and the settings are edited and pending as well, so a range check
        // applied to these types would fail here. Their layouts have no frequency row with which
        // the user could put it right.
        settings.frequency = 999.0;
        settings.pending = true;
        TRTKUHFSetup &page = Read(QString::fromLatin1(type), settings);
        Edit(Row::LocationRow, 1);
        EXPECT_TRUE(page.ValidateSettings()) << type;
        EXPECT_FALSE(page.GetModemSetupDialog()->isVisible()) << type;
    }
}

TEST_F(TRTKUHFSetupTest, TheSyncIsPolledUntilTheModemSettles)
{
    TRTKUHFSetup &page = Read(QStringLiteral("satel"), Settings(0, 0));
    // An edit is needed first, since an untouched page would write nothing and start no sync.
    Edit(Row::LinkProtocolRow, 1);
    ASSERT_TRUE(page.ValidateSettings());
    QTimer *timer = page.GetSyncTimer();
    for (const char *state : {"gprs_connecting", "ntrip_connecting", "detecting"}) {
        m_Receiver.modemState = QString::fromLatin1(state);
        // The timer's slot is called directly, so each state is tested without waiting for the
        // interval. The three states in the list mean the modem is still busy, and polling goes
        // on.
        page.OnModemSyncTimerTimeout();
        EXPECT_TRUE(timer->isActive()) << state;
    }
    m_Receiver.modemState = QStringLiteral("idle");
    page.OnModemSyncTimerTimeout();
    EXPECT_FALSE(timer->isActive());
    // Still modified: a second confirmation writes again on the same timer.
    EXPECT_TRUE(page.IsSettingsModified());
    ASSERT_TRUE(page.ValidateSettings());
    // The timer is reused and restarted, so a repeated confirmation does not leave two polls
    // running.
    EXPECT_EQ(page.GetSyncTimer(), timer);
    EXPECT_TRUE(timer->isActive());

    // A failure drops the edits and says so; the answer reopens the wizard.
    m_Receiver.calls.clear();
    m_Receiver.modemState = QStringLiteral("failed");
    page.OnModemSyncTimerTimeout();
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(page.IsSettingsModified());
    EXPECT_EQ(Count(QStringLiteral("ResetModemState")), 1);
    ASSERT_TRUE(page.GetSyncFailedDialog()->isVisible());

    // While the failure is up, showing again opens no wizard.
    page.hide();
    // This state would open the wizard on showing, so a hidden wizard proves that the open failure
    // dialog holds it back.
    m_Receiver.modemState = QStringLiteral("detecting");
    page.show();
    EXPECT_FALSE(page.GetModemWizard()->isVisible());

    // The answer is stricter than the show: a failed read with status 15 needs NTRIP stopped.
    m_Receiver.modemInfo = false;
    m_Receiver.failedReadStatus = 15;
    emit page.GetSyncFailedDialog()->Ok();
    EXPECT_TRUE(page.GetModemWizard()->isVisible());
    // Showing the page with the same failed read, status 15 and "detecting" gives mode 1; after
    // the failure dialog it is mode 3.
    EXPECT_EQ(page.GetModemWizard()->GetMode(), 3);
    page.GetModemWizard()->HideWindow();
}

TEST_F(TRTKUHFSetupTest, TheWizardsSignalsReachThePage)
{
    SUHFRadioSettings settings = Settings(0, 0);
    settings.pending = true;
    TRTKUHFSetup &page = Read(QStringLiteral("satel"), settings);
    Edit(Row::NetIdRow, 4);
    // A sync finished by the wizard counts like a write by the page: both the edit mark and the
    // pending flag from the modem are cleared.
    emit page.GetModemWizard()->ModemWizardModemSynced();
    EXPECT_FALSE(page.IsSettingsModified());
    EXPECT_FALSE(page.GetRadioSettings().pending);

    emit page.GetModemWizard()->ModemWizardModemSyncFailed();
    EXPECT_EQ(Count(QStringLiteral("ResetModemState")), 1);

    emit page.GetModemWizard()->ModemWizardCancelled();
    // Cancelling disables the whole page but leaves it open, so the user can still close it.
    for (int row = 0; row < Row::RowCount; ++row)
        EXPECT_FALSE(page.Row(row).Enabled) << row;
    EXPECT_TRUE(page.isVisible());
}

TEST_F(TRTKUHFSetupTest, ConfirmingWhileTheWizardIsUpIsRefused)
{
    m_Receiver.modemState = QStringLiteral("detecting");
    Page().show();
    ASSERT_TRUE(Page().GetModemWizard()->isVisible());
    EXPECT_FALSE(Page().SafeToCloseWindow());
    Page().GetModemWizard()->HideWindow();
    // The refusal depends on the wizard being visible, not on the modem state, which is still
    // "detecting" here.
    EXPECT_TRUE(Page().SafeToCloseWindow());
}

TEST_F(TRTKUHFSetupTest, WithoutAReceiverNothingRunsAndTheSyncPollStops)
{
    m_Controller->m_gpsAPI = nullptr;
    Page().show();
    EXPECT_FALSE(Page().GetModemWizard()->isVisible());
    EXPECT_TRUE(Page().ValidateSettings());
    // No timer exists at this point, because nothing was written. The slot must cope with both the
    // missing timer and the missing receiver.
    Page().OnModemSyncTimerTimeout();
    EXPECT_FALSE(Page().GetSyncTimer());
}

} // namespace

} // namespace rtkuhf_setup_test
