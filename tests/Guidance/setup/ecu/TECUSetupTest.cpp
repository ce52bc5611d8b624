/*
 * Drives the ECU setup page as the operator does: parameters are stored, the page is opened, rows
 * and cells are edited, and the dialogs and stored values are checked. The page gets its ECU data
 * from an implement whose logics return what the test filled in, its job state from a TJobInfo of
 * the fixture, and its parent is a widget that records the requests it receives. Some edits are
 * stored at once, while others wait until a restart warning is confirmed. Tests with several
 * layouts open the page anew, which replaces the earlier page.
 */
#include "SetupPageFixture.h"
#include "TECUSetup.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLoadFirmwareWizard.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TRestartWarningMessage.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TTarkelReplaceECUWizard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>

#include <memory>

namespace {

// The setup manager as the page sees it: the wizard it is asked to start, the menus it
// is asked to update.
class TManagerStandIn : public QWidget
{
    Q_OBJECT

public:
    // Holds the argument of each request: false for a new set-up, true for editing the active
    // implement.
    QList<bool> wizardRuns;
    int menuUpdates = 0;

public slots:
    // This class is no TSetupManager, so the page can reach the slots just by their names and
    // signatures through Qt's meta-object system. A renamed slot would still compile but no longer
    // be called. Q_OBJECT in a source file also needs the .moc include at the end of the file.
    void RunECUSetupWizardSlot(bool editCurrentImplement) { wizardRuns << editCurrentImplement; }
    void UpdateMenus() { ++menuUpdates; }
};

// The implement logic the page asks about its ECUs.
class TReportingImplementLogic : public TBaseECULogic
{
public:
    using TBaseECULogic::TBaseECULogic;
    // The length of names sets the number of ECUs; the other lists may be shorter, since value()
    // gives 0 or an empty text for an index beyond their end.
    int GetNumberOfECUs() const override { return int(names.size()); }
    quint64 GetECUISOName(int k) const override { return isoNames.value(k); }
    QString GetECUName(int k) const override { return names.value(k); }
    QString GetECUFirmwareText(int k) const override { return firmware.value(k); }
    QString GetChannelText(int i) const override { return channelTexts.value(i); }
    QStringList names;
    QList<quint64> isoNames;
    QStringList firmware;
    // A map, because the indexes have gaps: the seeder test fills 0, 1 and 8, and the others give
    // an empty text.
    QMap<int, QString> channelTexts;
};

class TReportingChannelLogic : public TRecordingRateLogic
{
public:
    using TRecordingRateLogic::TRecordingRateLogic;
    QString GetFirmwareText(int) const override { return firmware; }
    QStringList GetNameList(int) const override { return names; }
    QString firmware;
    QStringList names;
};

// Ties the logics together: one ECU logic for boom 0 and nine rate logics, one per channel. The
// three flags are read at each call, so a test can change them while a page is open.
class TECUImplement : public TRecordingImplement
{
public:
    using TRecordingImplement::TRecordingImplement;
    TBaseECULogic *GetECULogic(int boom) override { return boom == 0 && withImplement ? &implement : nullptr; }
    TBaseECURateLogic *GetRateLogic(int channel) override
    {
        // Channels run from 0 to 8; the range is tested before the cast to an unsigned index,
        // where -1 would become a huge number.
        return channel >= 0 && channel < 9 ? &channels[std::size_t(channel)] : nullptr;
    }
    bool IsRateControlAvailable() override { return rateControl; }
    bool IsPartnerController() override { return partner; }

    TReportingImplementLogic implement {0};
    std::array<TReportingChannelLogic, 9> channels {TReportingChannelLogic(0), TReportingChannelLogic(1),
                                                    TReportingChannelLogic(2), TReportingChannelLogic(3),
                                                    TReportingChannelLogic(4), TReportingChannelLogic(5),
                                                    TReportingChannelLogic(6), TReportingChannelLogic(7),
                                                    TReportingChannelLogic(8)};
    bool withImplement = true;
    bool rateControl = true;
    bool partner = false;
};

// An ISO NAME of the manufacturer, with the lower fields left 0.
quint64 NameOf(quint64 manufacturer)
{
    // In an ISO 11783 NAME the lowest 21 bits are the identity number and the manufacturer code
    // sits right above them. NameOf(88) is 88 * 2097152 = 184549376.
    return manufacturer << 21;
}

class ECUSetupTest : public SetupPageTest
{
protected:
    void SetUp() override
    {
        SetupPageTest::SetUp();
        m_Controller.m_featureManager = &m_Implement;
        // JobInfoPtr is global to the process; m_ProcessJobInfo took its old value when the
        // fixture was constructed, and TearDown puts it back once the page is gone.
        JobInfoPtr = &m_Job;
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer 24"));
        // Marks the implement as set up. With 0 here the page does not stay open but asks for the
        // wizard.
        Set(6578, 2);
    }
    void TearDown() override
    {
        m_Page.reset();
        JobInfoPtr = m_ProcessJobInfo;
        SetupPageTest::TearDown();
    }
    // A set-up sprayer whose channels have the names and types.
    void Channels(const QStringList &names, const QList<int> &types)
    {
        // Count, names and types are stored in 6571, 6825 + i and 6816 + i. A channel without a
        // type in the list gets 0, a main tank.
        Set(6571, names.size());
        for (int i = 0; i < names.size(); ++i) {
            Set(6825 + i, names[i]);
            Set(6816 + i, types.value(i));
        }
    }
    TECUSetup &Open()
    {
        // A child widget counts as visible only while its parent is shown, so the manager is shown
        // first. Assigning the new page destroys the one of an earlier call, and a reference from
        // that call must not be used again.
        m_Manager.show();
        m_Page = std::make_unique<TECUSetup>(&m_Manager);
        m_Page->ShowWindow(true);
        return *m_Page;
    }
    bool ColumnShown(int column) const { return !m_Page->GetTable()->isColumnHidden(column); }
    QString Cell(int row, int column) const { return m_Page->GetTableStringValue(row, column); }
    // Chooses the option of a table cell as the operator does.
    void Choose(int row, int column, double value)
    {
        m_Page->OnItemClicked(row, column);
        ASSERT_TRUE(m_Page->IsTableEditing()) << "the cell " << row << "," << column << " does not open";
        m_Page->SetEditedTableValue(value);
        m_Page->OnFinishedTableEditing();
    }

    TECUImplement m_Implement {&m_Config};
    TJobInfo m_Job;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
    TManagerStandIn m_Manager;
    std::unique_ptr<TECUSetup> m_Page;
};

// --- The page and its rows --------------------------------------------------------------

TEST_F(ECUSetupTest, AnImplementNotSetUpGoesToTheWizardForANewSetUp)
{
    Set(6578, 0);
    TECUSetup &page = Open();
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(m_Manager.wizardRuns, QList<bool>{false});
    EXPECT_TRUE(page.windowTitle().isEmpty());
}

TEST_F(ECUSetupTest, TheTitleNamesTheControllerTheImplementAndItsFunction)
{
    const struct
    {
        int type;
        // Type 3 covers two controllers, told apart by 6568: 1 gives Zephon and 0 gives VX-3. The
        // function in brackets appears for Tarkel and Zephon in these cases and is left out for
        // ISOBUS and VX-3.
        int zephon;
        int function;
        const char *title;
    } cases[] = {
        {1, 0, 0, "ECU Setup (ISOBUS) - Sprayer 24"},
        {0, 0, 0, "ECU Setup (Tarkel) - Sprayer 24 (Sprayer)"},
        {0, 0, 1, "ECU Setup (Tarkel) - Sprayer 24 (Spreader)"},
        {3, 1, 4, "ECU Setup (Zephon) - Sprayer 24 (Seeder)"},
        {3, 0, 2, "ECU Setup (VX-3) - Sprayer 24"},
        {15, 0, 0, "ECU Setup (" "%1" ") - Sprayer 24"},
    };
    for (const auto &c : cases) {
        Set(6565, c.type);
        Set(6568, c.zephon);
        Set(6564, c.function);
        TECUSetup &page = Open();
        // The title for type 15 has a %1 for the name that the implement itself gives; the other
        // titles are spelled out, and arg() leaves them as they are.
        const QString expected =
            QString::fromLatin1(c.title).arg(m_Implement.GetControllerTypeName(c.type));
        EXPECT_EQ(page.windowTitle(), expected) << "type " << c.type << " function " << c.function;
    }
}

TEST_F(ECUSetupTest, TheImplementControlWarnsOnlyWhenItChangesAndCancelPutsItBack)
{
    Set(6565, 1);
    // The row's options and the stored values differ: stored 0 is option 2, stored 1 is option 1
    // and stored 2 is option 3. GetImplementControl() speaks in stored values, the property in
    // options.
    Set(6580, 0);
    TECUSetup &page = Open();
    ASSERT_TRUE(Shown(page, TECUSetup::ImplementControlRow));
    EXPECT_EQ(page.GetProperty(TECUSetup::ImplementControlRow)->Value, 2) << "section and rate control";
    // Choosing the option already in force changes nothing, so no warning may appear.
    ASSERT_TRUE(Edit(page, TECUSetup::ImplementControlRow, 2));
    EXPECT_FALSE(page.GetRestartWarning()->isVisible());
    ASSERT_TRUE(Edit(page, TECUSetup::ImplementControlRow, 1));
    EXPECT_EQ(page.GetImplementControl(), 1);
    ASSERT_TRUE(page.GetRestartWarning()->isVisible());
    EXPECT_EQ(Param(6580).toInt(), 0) << "nothing is stored before the warning is answered";
    page.GetRestartWarning()->OnCancel();
    EXPECT_EQ(page.GetImplementControl(), 0);
    EXPECT_EQ(page.GetProperty(TECUSetup::ImplementControlRow)->Value, 2);
}

TEST_F(ECUSetupTest, TheImplementControlIsStoredWhenTheWarningIsConfirmed)
{
    Set(6565, 1);
    Set(6580, 0);
    TECUSetup &page = Open();
    ASSERT_TRUE(Edit(page, TECUSetup::ImplementControlRow, 3));
    page.GetRestartWarning()->OnOk();
    EXPECT_EQ(Param(6580).toInt(), 2) << "rate control only";
}

TEST_F(ECUSetupTest, TheImplementFunctionIsStoredAtOnceAndTheMenusFollow)
{
    Set(6565, 1);
    Set(6564, 0);
    TECUSetup &page = Open();
    // Opening the page may update the menus itself, so the count is taken afterwards and just its
    // growth is tested.
    const int updatesBefore = m_Manager.menuUpdates;
    QSignalSpy rateInterfaces(&m_Implement, SIGNAL(ISOTCRateControlInterfacesChanged()));
    ASSERT_TRUE(Edit(page, TECUSetup::ImplementFunctionRow, 2));
    EXPECT_EQ(Param(6564).toInt(), 3) << "Planter";
    EXPECT_FALSE(page.GetRestartWarning()->isVisible());
    EXPECT_GT(m_Manager.menuUpdates, updatesBefore);
    EXPECT_EQ(rateInterfaces.count(), 1);
    // Options and stored functions differ, and one mapping serves both directions: option 2 is
    // stored as 3, and 3 maps back to 2.
    EXPECT_EQ(TECUSetup::MapImplementFunctionOption(TECUSetup::MapImplementFunctionOption(2)), 2);
}

TEST_F(ECUSetupTest, TheMapCoverageRowIsStoredAtOnceAndDropsAPendingRestart)
{
    Set(6565, 15);
    Set(8246, 0);
    TECUSetup &page = Open();
    for (int row : {0, 1, 5, 6})
        EXPECT_FALSE(Shown(page, row)) << row;
    ASSERT_TRUE(Shown(page, TECUSetup::MapCoverageRow));
    EXPECT_FALSE(page.GetTable()->isVisible());
    // A new value in the type column is what makes a restart pending here; storing the map
    // coverage then clears it, as the last check shows.
    page.OnNewTableValue(0, TECUSetup::TypeColumn, 1);
    ASSERT_TRUE(page.IsRestartRequired());
    ASSERT_TRUE(Edit(page, TECUSetup::MapCoverageRow, 1));
    EXPECT_EQ(Param(8246).toInt(), 1);
    EXPECT_FALSE(page.IsRestartRequired());
}

TEST_F(ECUSetupTest, TheFirmwareCheckRunsForAPartnerControllerOnlyWhileShown)
{
    Set(6565, 4);
    // For a partner controller, showing the page starts the check and hiding it stops it. With the
    // flag off, showing the page again does not start it.
    m_Implement.partner = true;
    TECUSetup &page = Open();
    EXPECT_TRUE(page.IsFirmwareCheckRunning());
    page.hide();
    EXPECT_FALSE(page.IsFirmwareCheckRunning());
    m_Implement.partner = false;
    page.ShowWindow(true);
    EXPECT_FALSE(page.IsFirmwareCheckRunning()) << "no profile file names a Tarkel or Zephon ECU";
}

TEST_F(ECUSetupTest, TheRowsAndColumnsStayShutWhileSteeringIsEngaged)
{
    TECUSetup &page = Open();
    // An empty EditableCheck converts to false, so this asks that a check is installed on each row
    // up to MasterSwitchRow and on each table column.
    for (int row = 0; row <= TECUSetup::MasterSwitchRow; ++row)
        EXPECT_TRUE(bool(page.GetProperty(row)->EditableCheck)) << "row " << row;
    for (int column = 0; column < TECUSetup::ColumnCount; ++column)
        EXPECT_TRUE(bool(page.GetTableColumn(column)->EditableCheck)) << "column " << column;
}

// --- Layouts ----------------------------------------------------------------------------

TEST_F(ECUSetupTest, ASprayerTableShowsTheColumnsOfItsImplementControl)
{
    // Control 1 is sections alone, 0 is sections and rate, 2 is rate alone. Columns 1 and 2 appear
    // with rate control, column 0 with section control, and column 5 in the three layouts.
    const struct
    {
        int control;
        std::array<bool, 6> shown;
    } cases[] = {
        {1, {true, false, false, false, false, true}},
        {0, {true, true, true, false, false, true}},
        {2, {false, true, true, false, false, true}},
    };
    Set(6565, 0);
    Set(6564, 0);
    Channels({QStringLiteral("Main"), QStringLiteral("Rinse")}, {0, 2});
    m_Implement.channels[0].firmware = QStringLiteral("3.1.0");
    for (const auto &c : cases) {
        Set(6580, c.control);
        Open();
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(ColumnShown(column), c.shown[std::size_t(column)])
                << "control " << c.control << " column " << column;
    }
    // The page still open is that of the last case, rate control alone. Channel type 0 reads
    // Enabled and type 2 reads Disabled.
    EXPECT_EQ(Cell(0, TECUSetup::RateControlColumn), QStringLiteral("Enabled"));
    EXPECT_EQ(Cell(1, TECUSetup::RateControlColumn), QStringLiteral("Disabled")) << "a channel of type None";
    EXPECT_EQ(Cell(1, TECUSetup::NameColumn), QStringLiteral("Rinse"));
    EXPECT_EQ(Cell(0, TECUSetup::FirmwareColumn), QStringLiteral("3.1.0"));
}

TEST_F(ECUSetupTest, TheChannelRowsOfASprayerNeedTwoChannels)
{
    Set(6565, 0);
    Set(6564, 0);
    Set(6580, 0);
    Channels({QStringLiteral("Main")}, {0});
    TECUSetup &one = Open();
    EXPECT_FALSE(Shown(one, TECUSetup::WheelSensorRow));
    EXPECT_FALSE(Shown(one, TECUSetup::MasterSwitchRow));
    Channels({QStringLiteral("Main"), QStringLiteral("Second")}, {0, 0});
    TECUSetup &two = Open();
    for (int row : {TECUSetup::WheelSensorRow, TECUSetup::MasterSwitchRow}) {
        ASSERT_TRUE(Shown(two, row)) << row;
        EXPECT_EQ(Options(two, row), (QStringList{QStringLiteral("Main"), QStringLiteral("Second")}));
        // The options are channel indexes, so two channels give a maximum of 1.
        EXPECT_EQ(two.GetProperty(row)->Maximum, 1);
    }
    m_Implement.rateControl = false;
    TECUSetup &sectionsOnly = Open();
    EXPECT_FALSE(Shown(sectionsOnly, TECUSetup::WheelSensorRow)) << "the wheel sensor serves rate control";
    EXPECT_TRUE(Shown(sectionsOnly, TECUSetup::MasterSwitchRow));
}

TEST_F(ECUSetupTest, ASpreaderListsEachECUWithTheChannelsItServes)
{
    Set(6565, 0);
    Set(6564, 1);
    Set(12187, 2);
    Set(6571, 3);
    const char *names[] = {"Left", "Right", "Spinner"};
    const char *ecus[] = {"A000860000000001", "A000860000000001", "A000860000000002"};
    // Channels with the same ECU NAME in 6807 + i share a row: Left and Right have the one ending
    // in 1 and make row 0, Spinner has the one ending in 2 and makes row 1. Three channels on two
    // ECUs thus give two rows.
    for (int i = 0; i < 3; ++i) {
        Set(6825 + i, QString::fromLatin1(names[i]));
        Set(6807 + i, QString::fromLatin1(ecus[i]));
    }
    // Channel 1 gets no firmware text, so the version in the row of Left and Right has to come
    // from the ECU's first channel.
    m_Implement.channels[0].firmware = QStringLiteral("2.0.1");
    m_Implement.channels[2].firmware = QStringLiteral("2.0.4");
    Open();
    ASSERT_EQ(m_Page->GetTable()->rowCount(), 2);
    EXPECT_EQ(Cell(0, TECUSetup::NameColumn), QStringLiteral("Left, Right"));
    EXPECT_EQ(Cell(0, TECUSetup::FirmwareColumn), QStringLiteral("2.0.1"));
    EXPECT_EQ(Cell(1, TECUSetup::NameColumn), QStringLiteral("Spinner"));
    EXPECT_EQ(Cell(1, TECUSetup::FirmwareColumn), QStringLiteral("2.0.4"));
    QSignalSpy upgrade(m_Page.get(), SIGNAL(ASCFirmwareUpgrade(QString)));
    Choose(1, TECUSetup::FirmwareColumn, 0);
    ASSERT_EQ(upgrade.count(), 1);
    EXPECT_EQ(upgrade.at(0).at(0).toString(), QStringLiteral("A000860000000002"))
        << "the second row is the ECU of the third channel";
}

TEST_F(ECUSetupTest, AZephonSeederListsItsTanksWithoutTheFlexTankAndThenItsDownForceSlot)
{
    Set(6565, 3);
    Set(6568, 1);
    Set(6564, 4);
    // Five channels less the flex tank give four numbered rows, and the one down force entry from
    // 9589 adds the fifth, without a number.
    Set(6571, 5);
    Set(9578, true);
    Set(9580, true);
    Set(9588, true);
    Set(9589, 1);
    for (int i = 0; i < 4; ++i) {
        Set(6825 + i, QStringLiteral("Tank %1").arg(i + 1));
        // The first three tanks are served by ECUs 0, 1 and 2; the -1 of the fourth says that it
        // has none.
        Set(6852 + i, i == 3 ? -1 : i);
        Set(6861 + i, QStringLiteral("Module %1").arg(i));
    }
    // The down force entry uses the last of the nine slots, index 8, for its name, type and
    // firmware text.
    Set(6825 + 8, QStringLiteral("Down Force"));
    Set(6816 + 8, 10);
    // The version is the third field between the bars: a|b|4.2 gives 4.2, while a|b has two fields
    // and gives N/A.
    m_Implement.implement.channelTexts = {{0, QStringLiteral("a|b|4.2")}, {1, QStringLiteral("a|b")},
                                          {8, QStringLiteral("x|y|1.7")}};
    TECUSetup &page = Open();
    EXPECT_TRUE(page.GetTableToggleButton()->isVisible());
    ASSERT_EQ(page.GetTable()->rowCount(), 5);
    EXPECT_EQ(page.GetTable()->GetRowTitles(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QString()}));
    EXPECT_EQ(Cell(0, TECUSetup::FirmwareColumn), QStringLiteral("4.2"));
    EXPECT_EQ(Cell(1, TECUSetup::FirmwareColumn), QStringLiteral("N/A")) << "fewer than three fields";
    EXPECT_EQ(Cell(3, TECUSetup::FirmwareColumn), QStringLiteral("N/A")) << "a tank without an ECU";
    EXPECT_EQ(Cell(4, TECUSetup::NameColumn), QStringLiteral("Down Force"));
    EXPECT_EQ(Cell(4, TECUSetup::ECUNameColumn), QStringLiteral("None"));
    EXPECT_EQ(Cell(4, TECUSetup::FirmwareColumn), QStringLiteral("1.7"));
}

TEST_F(ECUSetupTest, DownForceEntriesNeverReachBeyondTheLastSlot)
{
    Set(6565, 3);
    Set(6568, 1);
    Set(6564, 4);
    Set(6571, 9);
    Set(9580, true);
    Set(9588, true);
    // Nine channels and five entries would make 14 rows; the channels already fill the nine slots,
    // so none of the five may add a row.
    Set(9589, 5);
    TECUSetup &page = Open();
    EXPECT_EQ(page.GetTable()->rowCount(), 9) << "nine slots hold every entry there is room for";
}

TEST_F(ECUSetupTest, TheBoomTableLeavesOutTheDownForceBoom)
{
    Set(6565, 3);
    Set(6568, 1);
    Set(6564, 4);
    Set(6572, 3);
    const int types[] = {1, 2, 3};
    for (int b = 0; b < 3; ++b) {
        Set(6433 + b, types[b]);
        Set(60 + b, QStringLiteral("Boom %1").arg(b + 1));
    }
    TECUSetup &page = Open();
    page.GetTableToggleButton()->click();
    EXPECT_TRUE(page.IsShowingBooms());
    // The button names the view it leads to, so after the switch to the booms it offers the tanks.
    EXPECT_EQ(page.GetTableToggleButton()->text(), QStringLiteral("Show Tanks"));
    ASSERT_EQ(page.GetTable()->rowCount(), 2);
    EXPECT_EQ(Cell(1, TECUSetup::TypeColumn), QStringLiteral("Liquid Boom"));
    EXPECT_EQ(Cell(0, TECUSetup::FirmwareColumn), QStringLiteral("N/A"));
}

TEST_F(ECUSetupTest, AnISOBUSTableOffersTheUpgradeOnlyForTheMakersOwnECUs)
{
    Set(6565, 1);
    TECUSetup &empty = Open();
    EXPECT_FALSE(empty.GetTable()->isVisible()) << "no ECUs";
    m_Implement.implement.names = QStringList{QStringLiteral("Own"), QStringLiteral("Foreign"), QStringLiteral("Unnamed")};
    m_Implement.implement.isoNames = {NameOf(231), NameOf(88), 0};
    m_Implement.implement.firmware = QStringList{QStringLiteral("1.0"), QStringLiteral("7.3"), QString()};
    // The page is opened anew because the ECU lists were filled after the first one had been
    // shown; the reference named empty is dead from here on.
    TECUSetup &page = Open();
    ASSERT_TRUE(page.GetTable()->isVisible());
    EXPECT_EQ(Cell(1, TECUSetup::FirmwareColumn), QStringLiteral("7.3"));
    // Without the upgrade feature of the console no cell leads to an upgrade.
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(page.GetTable()->IsItemEnabled(k, TECUSetup::FirmwareColumn)) << k;
}

// --- Settings ---------------------------------------------------------------------------

TEST_F(ECUSetupTest, TheCondensedSectionListDecidesWhichChannelsTakePartInSectionControl)
{
    // The channel in 6574 takes part in each of these cases, whatever the list says. The list
    // 2,9,4,1,3 adds channel 1 to channel 3; with an empty list channel 3 is the one left on, and
    // 0, 1 and 2 are off.
    const struct
    {
        const char *condensed;
        int sectionChannel;
        std::array<bool, 4> on;
    } cases[] = {
        {"4,0,2,1,2,2,2,3,2", 0, {true, true, true, false}},
        {"2,9,4,1,3", 3, {false, true, false, true}},
        {"2,0,5", 3, {false, false, false, true}},
        {"1,0,11", 3, {false, false, false, true}},
        {"", 3, {false, false, false, true}},
    };
    Set(6565, 0);
    Set(6564, 0);
    Set(6580, 1);
    Set(6571, 4);
    for (const auto &c : cases) {
        Set(6445, QString::fromLatin1(c.condensed));
        Set(6574, c.sectionChannel);
        TECUSetup &page = Open();
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(page.IsSectionControlOn(j), c.on[std::size_t(j)]) << c.condensed << " channel " << j;
    }
}

TEST_F(ECUSetupTest, ASprayerClosesOnlyWithValidChannels)
{
    const struct
    {
        int control;
        QStringList names;
        QList<int> types;
        int sectionChannel;
        int wheelChannel;
        // nullptr means that the page closes. With control 1 two equal names pass, with control 0
        // they are refused. Channel numbers start at 0, so 2 is out of range for two channels. A
        // channel of type 0 is a main tank, one of type 1 is not.
        const char *refusal;
    } cases[] = {
        {1, {"Same", "Same"}, {0, 0}, 0, 0, nullptr},
        {0, {"Same", "Same"}, {0, 0}, 0, 0, "All tanks must be assigned a unique name."},
        {2, {"A", "B"}, {1, 1}, 0, 0, "There must be at least one main tank in the implement."},
        {1, {"A", "B"}, {1, 1}, 2, 0, "The channel selected for section control is not a valid channel number."},
        {0, {"A", "B"}, {1, 0}, 0, 1, "The channel selected for section control must be a main tank."},
        {0, {"A", "B"}, {0, 0}, 0, 2, "The channel selected for the wheel sensor is not a valid channel number."},
        {2, {"A", "B"}, {0, 1}, 0, 1, "The channel selected for the wheel sensor must be a main tank."},
        {0, {"A", "B"}, {0, 0}, 1, 0, nullptr},
    };
    Set(6565, 0);
    Set(6564, 0);
    for (const auto &c : cases) {
        Set(6580, c.control);
        Channels(c.names, c.types);
        Set(6574, c.sectionChannel);
        Set(6575, c.wheelChannel);
        TECUSetup &page = Open();
        const bool closes = page.SafeToCloseWindow();
        EXPECT_EQ(closes, c.refusal == nullptr) << "control " << c.control;
        if (c.refusal) {
            EXPECT_EQ(page.GetInvalidSettingsDialog()->GetMessage(), QString::fromLatin1(c.refusal));
        }
    }
}

TEST_F(ECUSetupTest, AChangedWheelSensorAsksForTheRestartBeforeClosingAndCancelRestoresIt)
{
    Set(6565, 0);
    Set(6564, 0);
    Set(6580, 0);
    Channels({QStringLiteral("Main"), QStringLiteral("Second")}, {0, 0});
    Set(6575, 0);
    TECUSetup &page = Open();
    // The edit stays with the page, and the attempt to close is what raises the warning. Cancel
    // throws the edit away, so it has to be made again before the second attempt, where OnOk()
    // stores it in 6575 and a restart becomes required.
    ASSERT_TRUE(Edit(page, TECUSetup::WheelSensorRow, 1));
    EXPECT_FALSE(page.SafeToCloseWindow());
    ASSERT_TRUE(page.GetRestartWarning()->isVisible());
    EXPECT_EQ(Param(6575).toInt(), 0);
    page.GetRestartWarning()->OnCancel();
    EXPECT_EQ(page.GetWheelSensorChannel(), 0);
    EXPECT_EQ(page.GetProperty(TECUSetup::WheelSensorRow)->Value, 0);
    ASSERT_TRUE(Edit(page, TECUSetup::WheelSensorRow, 1));
    EXPECT_FALSE(page.SafeToCloseWindow());
    page.GetRestartWarning()->OnOk();
    EXPECT_EQ(Param(6575).toInt(), 1);
    EXPECT_TRUE(m_Controller.IsRestartRequired());
}

// --- ECU commands -----------------------------------------------------------------------

TEST_F(ECUSetupTest, AJobRefusesEveryCommandButClearingErrors)
{
    // The order must match the dialogs array in the loop below, because the loop compares the
    // index d with this value and uses it to pick the dialog whose text is checked.
    enum EShows
    {
        Refresh,
        Clear,
        EditWarning,
        VRCRefusal,
        JobRefusal,
        VRCChange,
        JobChange,
    };
    const struct
    {
        // A VRC job takes precedence over a job in progress: with both set, row 2 shows the VRC
        // refusal. Row 3, clearing errors, is let through in each combination listed for it.
        bool vrc;
        bool inProgress;
        int row;
        EShows shows;
        const char *text;
    } cases[] = {
        {false, false, 2, Refresh, nullptr},
        {false, false, 3, Clear, nullptr},
        {false, false, 4, EditWarning, nullptr},
        {true, false, 2, VRCRefusal, "Cannot refresh ECU settings while a VRC job is in progress. Create a new job."},
        {true, false, 3, Clear, nullptr},
        {true, false, 4, VRCRefusal, "Cannot edit active implement while a VRC job is in progress. Create a new job."},
        {true, false, 0, VRCChange, nullptr},
        {true, true, 2, VRCRefusal, "Cannot refresh ECU settings while a VRC job is in progress. Create a new job."},
        {false, true, 2, JobRefusal,
         "Cannot refresh ECU settings while a job is in progress. Create a new job or clear the coverage data from "
         "the current job."},
        {false, true, 4, JobRefusal,
         "Cannot edit active implement while a job is in progress. Create a new job or clear the coverage data from "
         "the current job."},
        {false, true, 3, Clear, nullptr},
        {false, true, 1, JobChange, nullptr},
    };
    Set(6565, 3);
    Set(6568, 1);
    Set(6564, 4);
    TECUSetup &page = Open();
    for (const auto &c : cases) {
        m_Job.SetVRCJob(c.vrc);
        m_Job.SetJobInProgress(c.inProgress);
        page.OnEditOptionCustom(c.row);
        TMessageDialog *dialogs[] = {page.GetRefreshECUDialog(),   page.GetClearECUErrorsDialog(),
                                     page.GetEditImplementWarning(), page.GetVRCJobRefusalDialog(),
                                     page.GetJobRefusalDialog(),   page.GetVRCJobChangeDialog(),
                                     page.GetJobChangeDialog()};
        for (int d = 0; d < 7; ++d) {
            EXPECT_EQ(dialogs[d]->isVisible(), d == c.shows)
                << "vrc " << c.vrc << " job " << c.inProgress << " row " << c.row << " dialog " << d;
            // Hidden after the check, or the dialog could still be visible in the next case and
            // fail it.
            dialogs[d]->hide();
        }
        if (c.text) {
            EXPECT_EQ(dialogs[c.shows]->GetMessage(), QString::fromLatin1(c.text));
        }
        EXPECT_FALSE(page.IsEditing());
    }
}

TEST_F(ECUSetupTest, AddingTanksEditsTheActiveImplementWithThePageBeneath)
{
    Set(6565, 3);
    Set(6568, 1);
    Set(6564, 4);
    TECUSetup &page = Open();
    page.OnEditOptionCustom(TECUSetup::AddTanksRow);
    page.GetEditImplementWarning()->OnOk();
    QApplication::processEvents();
    EXPECT_EQ(m_Manager.wizardRuns, QList<bool>{true});
    EXPECT_TRUE(page.isVisible());
}

TEST_F(ECUSetupTest, ATarkelFirmwareCellAsksToUpgradeOrOffersTheReplacement)
{
    Set(6565, 0);
    Set(6564, 0);
    Set(6580, 1);
    Channels({QStringLiteral("Main"), QStringLiteral("Second"), QStringLiteral("Third")}, {0, 0, 0});
    // Just the second channel is given an ECU NAME here; the upgrade signal below must carry it,
    // which shows that the row picks the channel.
    Set(6807 + 1, QStringLiteral("A000860000000011"));
    // The Tarkel firmware package installed on the console.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("usr/lib/ipkg/info"))));
    // The file is created empty, so the version 2.4b has to come from its name. The temporary
    // QFile closes at the end of the statement.
    QFile(root.filePath(QStringLiteral("usr/lib/ipkg/info/tarkel-fw-loader-2.4b.control"))).open(QIODevice::WriteOnly);
    // Set before the version is asked for, since the lookup goes through this root. It is removed
    // at the end, as the directory is deleted with the test.
    qputenv("AGTERM_SYSROOT", root.path().toLocal8Bit());
    const QString installed = m_Controller.GetInstalledFirmwareVersion(0, 1);
    ASSERT_EQ(installed, QStringLiteral("2.4b"));
    m_Implement.channels[0].firmware = QStringLiteral("2.4B");
    m_Implement.channels[1].firmware = QStringLiteral("2.5a");
    TECUSetup &page = Open();
    const QString overwrite =
        QStringLiteral("Tarkel firmware is up-to-date. Do you want to overwrite with same version %1?").arg(installed);
    const QString upgrade = QStringLiteral("Upgrade Tarkel firmware to version %1?").arg(installed);
    page.OnItemClicked(0, TECUSetup::FirmwareColumn);
    // While the cell is open the firmware check rests; it runs once the choice is finished, as
    // tested further down.
    EXPECT_FALSE(page.IsFirmwareCheckRunning());
    EXPECT_EQ(page.GetTableColumn(TECUSetup::FirmwareColumn)->Texts.value(0), overwrite)
        << "versions differ only in letter case";
    page.OnTableCancel();
    page.OnItemClicked(1, TECUSetup::FirmwareColumn);
    EXPECT_EQ(page.GetTableColumn(TECUSetup::FirmwareColumn)->Texts.value(0), upgrade)
        << "a newer ECU is offered the upgrade all the same";
    page.OnTableCancel();
    page.OnItemClicked(5, TECUSetup::FirmwareColumn);
    EXPECT_EQ(page.GetTableColumn(TECUSetup::FirmwareColumn)->Texts.value(0), upgrade)
        << "a row beyond the channels has no version";
    page.OnTableCancel();

    QSignalSpy upgrades(&page, SIGNAL(ASCFirmwareUpgrade(QString)));
    Choose(1, TECUSetup::FirmwareColumn, 0);
    ASSERT_EQ(upgrades.count(), 1);
    EXPECT_EQ(upgrades.at(0).at(0).toString(), QStringLiteral("A000860000000011"));
    EXPECT_TRUE(page.IsFirmwareCheckRunning());

    // Option 1 of the cell is the replacement, option 0 the upgrade. The upgrade count stays at 1
    // afterwards, so the replacement sends no upgrade signal.
    Choose(2, TECUSetup::FirmwareColumn, 1);
    EXPECT_EQ(page.GetReplaceECUWizard()->GetReplacedECUIndex(), 2);
    EXPECT_EQ(page.GetReplaceECUWizard()->GetReplacedECUName(), page.GetTankName(2));
    EXPECT_TRUE(page.GetReplaceECUWizard()->isVisible());
    EXPECT_EQ(upgrades.count(), 1);
    page.GetReplaceECUWizard()->hide();
    qunsetenv("AGTERM_SYSROOT");
}

TEST_F(ECUSetupTest, AnISOBUSFirmwareCellLeadsToTheFirmwareWizardAndBack)
{
    Set(6565, 1);
    m_Implement.implement.names = QStringList{QStringLiteral("Own")};
    m_Implement.implement.isoNames = {NameOf(231)};
    m_Implement.implement.firmware = QStringList{QStringLiteral("1.0")};
    TECUSetup &page = Open();
    page.OnItemClicked(0, TECUSetup::FirmwareColumn);
    ASSERT_TRUE(page.GetISOBUSFirmwareWarning()->isVisible());
    page.GetISOBUSFirmwareWarning()->OnCancel();
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(page.GetLoadFirmwareWizard()->isVisible());
    page.OnItemClicked(0, TECUSetup::FirmwareColumn);
    page.GetISOBUSFirmwareWarning()->OnOk();
    EXPECT_FALSE(page.isVisible());
    ASSERT_TRUE(page.GetLoadFirmwareWizard()->isVisible());
    // The test plays the wizard's cancel: it hides the wizard and emits the signal on which the
    // page shows itself again.
    page.GetLoadFirmwareWizard()->hide();
    emit page.GetLoadFirmwareWizard()->LoadFromUSBWizardCancelled();
    EXPECT_TRUE(page.isVisible());
}

TEST_F(ECUSetupTest, ACommandConfirmedReachesTheController)
{
    Set(6565, 3);
    Set(6568, 1);
    Set(6564, 4);
    TECUSetup &page = Open();
    m_Implement.withDevice = true;
    page.OnEditOptionCustom(TECUSetup::ClearECUErrorsRow);
    page.GetClearECUErrorsDialog()->OnOk();
    // Created after the errors were cleared, so the one signal counted belongs to the refresh.
    QSignalSpy reload(&m_Implement, SIGNAL(ResetTCServerRequest()));
    page.OnEditOptionCustom(TECUSetup::RefreshECURow);
    page.GetRefreshECUDialog()->OnOk();
    EXPECT_EQ(reload.count(), 1);
}

} // namespace

#include "TECUSetupTest.moc"
