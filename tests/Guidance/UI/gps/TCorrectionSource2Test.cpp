/*
 * Tests a page that stores a correction source with its options and hands them to the receiver. In
 * the first fixture a scripted receiver records calls and the last settings: a test puts
 * parameters in the configuration, refreshes the rows with setProperties, edits, and looks at what
 * was shown, stored and sent. Some edits are sent at once, others wait for SafeToCloseWindow, and
 * a change mark tells whether something is still waiting. The second fixture lets a real command
 * writer talk to a pseudo-terminal and checks the bytes that arrive.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TConnection.h"
#include "TCorrectionSource2.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TModemWizard.h"
#include "PseudoTerminal.h"
#include "TQuillonAPI.h"
#include "TSerialPort.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>

namespace correction_source2_test {

namespace {

using Row = TCorrectionSource2;

// The correction source page beside the central controller, with a scripted receiver
// behind a receiver connection; receiver type 5 and no source configured.
class TCorrectionSource2Test : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        // The controller borrows pointers to members of this fixture, so TearDown has to clear
        // them before the members are destroyed.
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Controller->m_receiverConnection = &m_Connection;
        // In order: receiver type, source, L-band region, CDGPS region, modem baud rate and the
        // CDGPS frequency in hertz.
        m_Config.SetParam(EParamID(12570), 5, false);
        m_Config.SetParam(EParamID(12571), 0, false);
        m_Config.SetParam(EParamID(12572), 0, false);
        m_Config.SetParam(EParamID(12573), 0, false);
        m_Config.SetParam(EParamID(12575), 9600, false);
        m_Config.SetParam(EParamID(12601), 1550000000, false);
    }

    void TearDown() override
    {
        // The page goes first, while the controller's pointers still lead to living objects.
        m_Page.reset();
        m_Controller->m_gpsAPI = nullptr;
        m_Controller->m_receiverConnection = nullptr;
        ControllerConsole::TearDown();
    }

    // Built on first use, so that a test can store parameters beforehand and have the page start
    // from them. After later direct changes the tests call setProperties to bring the rows up to
    // date.
    TCorrectionSource2 &Page()
    {
        if (!m_Page) {
            m_Page = std::make_unique<TCorrectionSource2>(nullptr);
            m_Page->Setup();
            m_Page->MakeSystemConnections();
            m_Page->setProperties();
        }
        return *m_Page;
    }

    // Takes the value in the row's own terms: for a list the option's position, not what gets
    // stored. Position 5 of the modem baud rates, for example, is stored as 115200.
    void Edit(int row, double value)
    {
        Page().OnEditOption(row);
        Page().SetEditedValue(value);
        Page().OnFinishedEditing();
    }

    void EditText(int row, const QString &text)
    {
        Page().OnEditOption(row);
        Page().SetEditedText(text);
        Page().OnFinishedEditing();
    }

    // Chooses the source by its id from the offered list.
    void Choose(int source) { Edit(Row::SourceRow, Page().GetAvailableSources(Type()).indexOf(source)); }

    // Read afresh at each call, so that Choose looks up the source in the list of the type stored
    // at that moment.
    int Type() const { return m_Config.GetParam(EParamID(12570)).toInt(); }
    QVariant Stored(int id) const { return m_Config.GetParam(EParamID(id)); }

    TScriptedReceiver m_Receiver;
    TConnection m_Connection {nullptr, nullptr};
    std::unique_ptr<TCorrectionSource2> m_Page;
};

TEST_F(TCorrectionSource2Test, OfferedSourcesFollowTheReceiverType)
{
    struct SCase
    {
        int type;
        QStringList names;
    };
    const SCase cases[] = {
        {4, {"Autonomous", "Automatic", "WAAS", "EGNOS", "MSAS", "OmniSTAR VBS"}},
        {6, {"RTK"}},
        {3, {"Autonomous"}},
        {5, {"Autonomous", "Automatic", "WAAS", "EGNOS", "MSAS", "OmniSTAR VBS", "OmniSTAR XP", "OmniSTAR HP",
             "OmniSTAR G2", "RTK", "RTK (External Modem)", "RTK (NTRIP)", "DGPS (External Modem)", "DGPS (NTRIP)",
             "TerraSTAR D"}},
        {7, {}},
    };
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12570), c.type, false);
        Page().setProperties();
        EXPECT_EQ(Page().Row(Row::SourceRow).Options.values(), c.names) << c.type;
        // Until the list is opened only "Autonomous" counts as available.
        const QList<bool> available = Page().Row(Row::SourceRow).OptionAvailable;
        // Source id 0 is "Autonomous", so a flag must be true just where the id at its position is
        // 0. Type 7 offers nothing and skips the loop.
        for (int i = 0; i < available.size(); ++i)
            EXPECT_EQ(available[i], Page().GetAvailableSources(c.type)[i] == 0) << c.type << " " << i;
    }
}

TEST_F(TCorrectionSource2Test, AnUnofferedSourceShowsTheFirstOptionAndStaysStored)
{
    // Type 4 does not offer source 16. The row falls back to position 0, but refreshing must not
    // write that over the stored source, or merely opening the page would change the set-up.
    m_Config.SetParam(EParamID(12570), 4, false);
    m_Config.SetParam(EParamID(12571), 16, false);
    Page().setProperties();
    EXPECT_EQ(Page().Row(Row::SourceRow).Value, 0);
    EXPECT_EQ(Stored(12571).toInt(), 16);
}

TEST_F(TCorrectionSource2Test, AnNtripSourceIsStoppedThroughTheWizardBeforeTheListOpens)
{
    m_Config.SetParam(EParamID(12571), 16, false);
    Page().setProperties();
    // The request to open the list is held back: the wizard appears first, and the row is not
    // being edited yet.
    Page().OnEditOption(Row::SourceRow);
    EXPECT_FALSE(Page().IsEditing());
    EXPECT_TRUE(Page().GetModemWizard()->isVisible());
    EXPECT_EQ(Page().GetModemWizard()->GetMode(), 0);
    EXPECT_TRUE(m_Receiver.calls.contains(QStringLiteral("SetModemSetupActive 1")));

    // Okay closes the wizard and opens the list.
    emit Page().GetModemWizard()->ModemWizardCompleted();
    EXPECT_TRUE(Page().IsEditing());
    // The held-back edit goes on at the row it was meant for, without a second request.
    EXPECT_EQ(Page().GetEditedRow(), Row::SourceRow);
}

TEST_F(TCorrectionSource2Test, OpeningTheListAsksTheReceiverWhichSourcesItSupports)
{
    // The ids that the scripted receiver will deny. They must stay in the list, flagged as
    // unavailable, so the two lists below keep the same length.
    m_Receiver.unsupported = {8, 22};
    Page().OnEditOption(Row::SourceRow);
    const QList<int> offered = Page().GetAvailableSources(5);
    const QList<bool> available = Page().Row(Row::SourceRow).OptionAvailable;
    ASSERT_EQ(available.size(), offered.size());
    for (int i = 0; i < offered.size(); ++i)
        EXPECT_EQ(available[i], offered[i] != 8 && offered[i] != 22) << offered[i];
}

TEST_F(TCorrectionSource2Test, AnUnsupportedSourceIsStoredOnlyAfterYes)
{
    QSignalSpy selected(&Page(), &TCorrectionSource2::NewCorrectionSourceSelected);
    m_Receiver.unsupported = {9};
    // Finishing the edit only raises the question. Nothing may be stored or announced until it is
    // answered.
    Choose(9);
    EXPECT_TRUE(Page().GetUnsupportedSourceWarning()->isVisible());
    EXPECT_EQ(Page().GetUnsupportedSourceWarning()->GetMessage(),
              QStringLiteral("The selected correction source is not supported by the current receiver configuration. "
                             "Do you still want to select this correction source?"));
    // No leaves source 0 in place and sends no signal, so the count of one after Yes belongs to
    // the second try alone.
    Page().GetUnsupportedSourceWarning()->GetAnswerButton(TMessageDialog::NoButton)->click();
    EXPECT_EQ(Stored(12571).toInt(), 0);
    EXPECT_EQ(selected.count(), 0);

    Choose(9);
    Page().GetUnsupportedSourceWarning()->OnYes();
    EXPECT_EQ(Stored(12571).toInt(), 9);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 9);
    // The settings wait for the page to close.
    EXPECT_FALSE(m_Receiver.calls.contains(QStringLiteral("SetupSBAS")));
    EXPECT_TRUE(Page().SafeToCloseWindow());
    EXPECT_EQ(m_Receiver.calls.count(QStringLiteral("SetupSBAS")), 1);
    EXPECT_EQ(m_Receiver.settings.source, 9);
    // Closing also ends the modem set-up mode.
    EXPECT_TRUE(m_Receiver.calls.contains(QStringLiteral("SetModemSetupActive 0")));
}

TEST_F(TCorrectionSource2Test, ChoosingTheStoredSourceAnnouncesItWithoutMarkingAChange)
{
    m_Config.SetParam(EParamID(12571), 14, false);
    Page().setProperties();
    QSignalSpy selected(&Page(), &TCorrectionSource2::NewCorrectionSourceSelected);
    // The stored source again: listeners still hear of it, but there is nothing to send.
    Choose(14);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_FALSE(Page().AreSettingsChanged());
    EXPECT_FALSE(m_Receiver.calls.contains(QStringLiteral("SetupSBAS")));

    // Unlike source 9 above, which waits for the page to close, source 15 is sent as soon as it is
    // chosen, so no change stays marked.
    Choose(15);
    EXPECT_EQ(m_Receiver.calls.count(QStringLiteral("SetupSBAS")), 1);
    EXPECT_FALSE(Page().AreSettingsChanged());
}

TEST_F(TCorrectionSource2Test, WithoutAReceiverConnectionTheSettingsWait)
{
    // With the connection gone the choice is stored but cannot be sent. The mark must survive, as
    // it is what makes closing send the settings once the connection is back.
    m_Controller->m_receiverConnection = nullptr;
    Choose(14);
    EXPECT_EQ(Stored(12571).toInt(), 14);
    EXPECT_TRUE(Page().AreSettingsChanged());
    EXPECT_FALSE(m_Receiver.calls.contains(QStringLiteral("SetupSBAS")));
    m_Controller->m_receiverConnection = &m_Connection;
    Page().SafeToCloseWindow();
    EXPECT_EQ(m_Receiver.calls.count(QStringLiteral("SetupSBAS")), 1);
}

TEST_F(TCorrectionSource2Test, LBandRegionSetsItsFrequency)
{
    m_Config.SetParam(EParamID(12571), 7, false);
    Page().setProperties();
    EXPECT_TRUE(Page().Row(Row::LBandRegionRow).Shown);
    EXPECT_FALSE(Page().Row(Row::ServiceIdRow).Shown);
    // Picking region 3 also stores its frequency, in hertz. The row shows kilohertz: 1539932500
    // becomes 1539932.5.
    Edit(Row::LBandRegionRow, 3);
    EXPECT_EQ(Stored(12572).toInt(), 3);
    EXPECT_EQ(Stored(12597).toInt(), 1539932500);
    EXPECT_DOUBLE_EQ(Page().Row(Row::LBandFrequencyRow).Value, 1539932.5);
    // These regions have no frequency for source 7, so 0 must replace the one left from region 3.
    for (int region = 7; region <= 14; ++region) {
        Edit(Row::LBandRegionRow, region);
        EXPECT_EQ(Stored(12597).toInt(), 0) << region;
    }
    // Regions without a code of the service are not offered.
    const QList<bool> available = Page().Row(Row::LBandRegionRow).OptionAvailable;
    for (int region = 0; region < 15; ++region)
        EXPECT_EQ(available[region], region <= 6) << region;

    // An entry by hand is turned back into hertz: 1547646.5 times 1000 is 1547646500.
    Edit(Row::LBandFrequencyRow, 1547646.5);
    EXPECT_EQ(Stored(12597).toInt(), 1547646500);
}

TEST_F(TCorrectionSource2Test, LBandServiceSettingsAreFourCharacterTexts)
{
    // Lets the receiver report service settings of its own, which brings up the service rows that
    // the test above expects hidden.
    m_Receiver.lbandService = true;
    m_Config.SetParam(EParamID(12571), 22, false);
    m_Config.SetParam(EParamID(12572), 14, false);
    Page().setProperties();
    ASSERT_TRUE(Page().Row(Row::ServiceIdRow).Shown);
    EXPECT_TRUE(Page().Row(Row::ServiceIdRow).Enabled);
    // Short entries are filled with zeros from the left to four characters.
    EditText(Row::ServiceIdRow, QStringLiteral("7"));
    EXPECT_EQ(Stored(12599).toString(), QStringLiteral("0007"));
    EditText(Row::ScramblerVectorRow, QStringLiteral("A1B2"));
    EXPECT_EQ(Stored(12600).toString(), QStringLiteral("A1B2"));
    // Position 3 in the list of data rates stands for 4876.
    Edit(Row::LBandDataRateRow, 3);
    EXPECT_EQ(Stored(12598).toInt(), 4876);
    // A receiver with its own service settings keeps the frequency it is given.
    Edit(Row::LBandRegionRow, 9);
    EXPECT_EQ(Stored(12597).toInt(), 0);
    // Put straight into the configuration, so that the next change of region has a frequency it
    // could overwrite.
    m_Config.SetParam(EParamID(12597), 1545000000, false);
    Edit(Row::LBandRegionRow, 8);
    EXPECT_EQ(Stored(12597).toInt(), 1545000000);
    // The service id could be edited under region 14 and is locked under region 8.
    EXPECT_FALSE(Page().Row(Row::ServiceIdRow).Enabled);
    // TerraSTAR regions are those with a TerraSTAR code.
    const QList<bool> available = Page().Row(Row::LBandRegionRow).OptionAvailable;
    for (int region = 0; region < 15; ++region)
        EXPECT_EQ(available[region], region >= 7) << region;

    Page().SafeToCloseWindow();
    EXPECT_EQ(m_Receiver.settings.source, 22);
    EXPECT_EQ(m_Receiver.settings.region, 8);
    EXPECT_EQ(m_Receiver.settings.frequency, 1545000000);
    // For this source the baud rate carries the L-band data rate; for source 20, in a later test,
    // it carries the modem's.
    EXPECT_EQ(m_Receiver.settings.baudRate, 4876);
    // The locked rows keep their stored texts, and these still go out.
    EXPECT_EQ(m_Receiver.settings.serviceId, QByteArray("0007"));
    EXPECT_EQ(m_Receiver.settings.scramblerVector, QByteArray("A1B2"));
}

TEST_F(TCorrectionSource2Test, CDGPSFrequencyIsEnteredInKilohertz)
{
    m_Config.SetParam(EParamID(12570), 9, false);
    m_Config.SetParam(EParamID(12571), 10, false);
    m_Config.SetParam(EParamID(12573), 4, false);
    Page().setProperties();
    // Region 4 is the one here whose frequency the operator enters. It starts from the stored
    // 1550000000 Hz, shown as 1550000.0.
    ASSERT_TRUE(Page().Row(Row::CDGPSFrequencyRow).Enabled);
    EXPECT_DOUBLE_EQ(Page().Row(Row::CDGPSFrequencyRow).Value, 1550000.0);
    Edit(Row::CDGPSFrequencyRow, 1547646.5);
    EXPECT_EQ(Stored(12601).toInt(), 1547646500);
    EXPECT_DOUBLE_EQ(Page().Row(Row::CDGPSFrequencyRow).Value, 1547646.5);

    // Region 1 brings a fixed frequency, which is shown in the locked row in place of the
    // 1547646.5 entered before.
    Edit(Row::CDGPSRegionRow, 1);
    EXPECT_FALSE(Page().Row(Row::CDGPSFrequencyRow).Enabled);
    EXPECT_DOUBLE_EQ(Page().Row(Row::CDGPSFrequencyRow).Value, 1557897.0);

    // A damaged stored region shows the first one and has no frequency to send.
    m_Config.SetParam(EParamID(12573), 9, false);
    Page().setProperties();
    EXPECT_EQ(Page().Row(Row::CDGPSRegionRow).Value, 0);
    // The edits above left a change marked, so closing sends. The frequency goes by the stored
    // region 9, not by the first region on show, and is therefore 0.
    Page().SafeToCloseWindow();
    EXPECT_EQ(m_Receiver.settings.frequency, 0);
    EXPECT_EQ(m_Receiver.settings.baudRate, 4800);
}

TEST_F(TCorrectionSource2Test, GlonassIsEditableByReceiverAndSource)
{
    struct SCase
    {
        int type;
        int source;
        bool shown;
        bool editable;
    };
    // The type decides whether the row is shown: types 4 and 5 have it, 3 and 6 do not. The source
    // can then lock it, but only by type: source 4 locks it for type 5 and leaves it open for type
    // 4.
    const SCase cases[] = {
        {5, 4, true, false}, {5, 3, true, false}, {5, 8, true, true}, {5, 0, true, true},
        {4, 4, true, true},  {4, 7, true, true},  {3, 0, false, false}, {6, 14, false, false},
    };
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12570), c.type, false);
        m_Config.SetParam(EParamID(12571), c.source, false);
        Page().setProperties();
        EXPECT_EQ(Page().Row(Row::GlonassRow).Shown, c.shown) << c.type << " " << c.source;
        EXPECT_EQ(Page().Row(Row::GlonassRow).Enabled, c.editable) << c.type << " " << c.source;
    }
}

TEST_F(TCorrectionSource2Test, OptionsAreWrittenWithTheirTypes)
{
    m_Config.SetParam(EParamID(12571), 20, false);
    Page().setProperties();
    ASSERT_TRUE(Page().Row(Row::ModemBaudRow).Shown && Page().Row(Row::GGAOutputRow).Shown);
    Edit(Row::GlonassRow, 1);
    Edit(Row::VelarinRow, 1);
    Edit(Row::FallbackRow, 1);
    Edit(Row::GGAOutputRow, 1);
    Edit(Row::ModemBaudRow, 5);
    // The type is checked apart from the value because QVariant's toInt would turn a stored bool
    // into 1 as well. Two of these on/off rows are stored as numbers, the other two as booleans.
    EXPECT_EQ(Stored(12565).type(), QVariant::Int);
    EXPECT_EQ(Stored(12565).toInt(), 1);
    EXPECT_EQ(Stored(12549).type(), QVariant::Int);
    EXPECT_EQ(Stored(12549).toInt(), 1);
    EXPECT_EQ(Stored(12594).type(), QVariant::Bool);
    EXPECT_TRUE(Stored(12594).toBool());
    EXPECT_EQ(Stored(12602).type(), QVariant::Bool);
    EXPECT_EQ(Stored(12575).toInt(), 115200);

    // The protocol goes to the receiver at once.
    Edit(Row::RTKProtocolRow, 0);
    EXPECT_EQ(Stored(12574).toInt(), 0);
    // A count of one shows that the five edits before this one were held back. The settings sent
    // now carry the modem baud rate stored by one of them.
    EXPECT_EQ(m_Receiver.calls.count(QStringLiteral("SetupSBAS")), 1);
    EXPECT_EQ(m_Receiver.settings.baudRate, 115200);

    // An unlisted stored modem baud rate shows the first one.
    m_Config.SetParam(EParamID(12575), 1234, false);
    Page().setProperties();
    EXPECT_EQ(Page().Row(Row::ModemBaudRow).Value, 0);
}

TEST_F(TCorrectionSource2Test, ShownPageForbidsEngagingAndStartsWithoutChanges)
{
    // Without a connection the choice cannot be sent, which leaves the mark that showing the page
    // must clear.
    m_Controller->m_receiverConnection = nullptr;
    Choose(14);
    ASSERT_TRUE(Page().AreSettingsChanged());
    Page().show();
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    EXPECT_FALSE(Page().AreSettingsChanged());
    Page().hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

TEST_F(TCorrectionSource2Test, RowsShownBySource)
{
    struct SCase
    {
        int type;
        int source;
        QList<int> rows;
    };
    // Rows are given by number in ascending order, as the loop below collects them. The type
    // matters as much as the source: source 1 shows five rows for type 5 and two for type 4.
    const SCase cases[] = {
        {5, 0, {0, 1, 2, 12}},
        {5, 1, {0, 1, 2, 10, 12}},
        {4, 1, {0, 1}},
        {5, 15, {0, 1, 2, 10, 11, 12, 13}},
        {6, 14, {0}},
        {5, 16, {0, 1, 2, 10, 12}},
        {5, 9, {0, 1, 2, 5, 6, 12}},
        {9, 10, {0, 3, 4}},
    };
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12570), c.type, false);
        m_Config.SetParam(EParamID(12571), c.source, false);
        Page().setProperties();
        QList<int> shown;
        for (int row = 0; row < TCorrectionSource2::RowCount; ++row) {
            if (Page().Row(row).Shown)
                shown.append(row);
        }
        EXPECT_EQ(shown, c.rows) << c.type << " " << c.source;
    }
}

// The console's own receiver on the far end of a pseudo-terminal takes the correction
// set-up as command lines.
class TCorrectionSource2QuillonTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        // Opened before the console points device paths into its own folder.
        ASSERT_TRUE(m_Terminal.IsValid());
        m_Port.open(m_Terminal.SlavePath(), 115200);
        ASSERT_TRUE(m_Port.IsOpen());
        ControllerConsole::SetUp();
        Build({});
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Controller->m_receiverConnection = &m_Connection;
        m_Config.SetParam(EParamID(12570), 4, false);
        m_Config.SetParam(EParamID(12571), 0, false);
        // The GLONASS switch of this receiver type, off at first; for type 5 the same row writes
        // parameter 12565.
        m_Config.SetParam(EParamID(12554), 0, false);
    }

    void TearDown() override
    {
        m_Controller->m_gpsAPI = nullptr;
        m_Controller->m_receiverConnection = nullptr;
        ControllerConsole::TearDown();
    }

    // The lines of one set-up, which ends with the NMEA output commands; or all that came
    // within the wait.
    QByteArray Received()
    {
        QByteArray bytes;
        QElapsedTimer clock;
        clock.start();
        // Reads on until the last line of a set-up has come. The limit of 30 seconds turns a
        // missing line into a failed check with the bytes at hand instead of a test that never
        // ends.
        while (!bytes.contains("em,,/msg/nmea/ZDA:5.0\r\n") && clock.elapsed() < 30000)
            bytes += m_Terminal.ReadAvailable(50);
        return bytes;
    }

    // The order of these members matters: the connection holds the port's address, and members are
    // destroyed in reverse, so the connection goes before the port and the port before the
    // terminal.
    PseudoTerminal m_Terminal;
    TSerialPort m_Port {false, false};
    TConnection m_Connection {&m_Port, &m_Port};
    TQuillonAPI m_Receiver;
};

TEST_F(TCorrectionSource2QuillonTest, EGNOSIsSetUpOnTheReceiver)
{
    // Part of both set-ups below. It switches GLONASS off even when the operator has it on, so the
    // line that switches it on has to come in addition.
    const QByteArray egnos = "set,/par/lock/waas/sat/120,on\r\nset,/par/lock/waas/sat/126,on\r\n"
                             "set,/par/lock/glo/fcn,n\r\nset,/par/waas/1/instead0,2\r\n"
                             "set,/par/pos/cd/src/sbas,on\r\nset,/par/pos/mode/cur,cd\r\n";
    TCorrectionSource2 page(nullptr);
    page.Setup();
    page.setProperties();
    page.OnEditOption(TCorrectionSource2::SourceRow);
    // The row takes a position, not an id: EGNOS is source 4 but stands at position 3 in the list
    // for type 4.
    page.SetEditedValue(TCorrectionSource2::GetAvailableSources(4).indexOf(4));
    page.OnFinishedEditing();
    EXPECT_EQ(m_Config.GetParam(EParamID(12571)).toInt(), 4);
    // Read to its end before the page is closed, or left-over lines of this set-up would break the
    // check for silence below.
    const QByteArray first = Received();
    EXPECT_TRUE(first.startsWith("set,/par/omni/vbs/engine,off\r\n")) << first.toStdString();
    EXPECT_TRUE(first.contains(egnos)) << first.toStdString();
    // With GLONASS off, the version request follows the switch directly, with no channel lines in
    // between.
    EXPECT_TRUE(first.contains("set,/par/lock/glo/fcn,n\r\n%1%print,/par/rcv/ver/main\r\n"));

    // Closing with nothing changed sends nothing; GLONASS switched on goes out on closing.
    EXPECT_TRUE(page.SafeToCloseWindow());
    // Waits a short while, since bytes sent by mistake could take a moment to arrive.
    EXPECT_TRUE(m_Terminal.ReadAvailable(200).isEmpty());
    page.OnEditOption(TCorrectionSource2::GlonassRow);
    page.SetEditedValue(1);
    page.OnFinishedEditing();
    EXPECT_EQ(m_Config.GetParam(EParamID(12554)).toInt(), 1);
    EXPECT_TRUE(page.SafeToCloseWindow());
    const QByteArray second = Received();
    EXPECT_TRUE(second.contains(egnos)) << second.toStdString();
    // Switched on, GLONASS is followed by the line that turns its channel 9 off.
    EXPECT_TRUE(second.contains("set,/par/lock/glo/fcn,y\r\nset,/par/lock/glo/fcn/9,off\r\n"));
}

} // namespace

} // namespace correction_source2_test
