/*
 * Drives the ECU upgrade page from its version table to the end of an upgrade. Clicking a version
 * cell records a choice per row, and the choices decide what other rows may offer, which
 * conditions are checked and in which mode the firmware is loaded. A confirmed restart warning
 * opens the loading wizard; its result opens a progress wizard for the master or the drill fold,
 * or goes straight to the loader when neither is involved. The tests enter this chain at different
 * points, by calling a page's slot or emitting a wizard's signal. With the usual setup, rows 0 and
 * 1 are the RK-62 modules, row 2 the PX-47 and row 3 the drill fold.
 */
#include "KovrimFirmwareFixture.h"

#include "TAppUserLevels.h"
#include "TECUUpgrade.h"
#include "TFileListControl.h"
#include "TFixedFeatures.h"
#include "TIdleSteeringLink.h"
#include "TMessageDialog.h"
#include "TRestartWarningMessage.h"
#include "TTableWidget.h"
#include "TUpgradeKovrimMasterFirmwareWizard.h"

#include <QApplication>
#include <QPushButton>

namespace ecu_upgrade_test {

namespace {

constexpr int Version = TECUUpgrade::VersionColumn;

// The page with the console's end noted instead of carried out.
class TNotingECUUpgrade : public TECUUpgrade
{
public:
    TNotingECUUpgrade(TAppUserLevels *levels, TAppFeatures *features) : TECUUpgrade(nullptr, levels, features) {}
    // The code is appended and the page lives on, so one page can go through several endings. An
    // empty list means the console was never told to end.
    void EndConsole(int code) override { exits << code; }
    QList<int> exits;
};

class TEngagedSteering : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return true; }
};

// Two RK-62 modules, one PX-47 module and the drill fold.
class ECUUpgradeTest : public KovrimFirmwareTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it creates the seeder that receives the logics below.
        KovrimFirmwareTest::SetUp();
        SetParam(6565, 3);
        SetParam(6568, 1);
        // The number of RK-62 modules; the next parameter holds the number of PX-47 modules.
        // Together with the drill fold they give the table 2 + 1 + 1 = 4 rows.
        SetParam(6569, 2);
        SetParam(6570, 1);
        // Three modules are described although two are counted, so a test can raise the count to 3
        // without further setup. Module 1, for example, has its enable flag in 6588, its ISO name
        // in 6592 and its name in 6596.
        for (int i = 0; i < 3; ++i) {
            SetParam(6587 + i, true);
            SetParam(6595 + i, QStringLiteral("RK %1").arg(i));
            SetParam(6591 + i, QStringLiteral("A00000000000000%1").arg(i));
        }
        SetParam(6639, true);
        SetParam(6651, QStringLiteral("IO 0"));
        SetParam(6645, QStringLiteral("B000000000000000"));
        // The fields are separated by bars and the third is the version: "RK 1|slave|2.0" gives
        // 2.0. The last text has no third field, for the case of a missing version.
        m_Device.infoTexts = {{0, QStringLiteral("RK 0|master|1.2.3,beta|x")},
                              {1, QStringLiteral("RK 1|slave|2.0")},
                              {2, QStringLiteral("IO 0|io|3.1")},
                              {3, QStringLiteral("short|text")}};
        m_Fold.version = QStringLiteral("4.0");
        // Shown as plain lower-case hexadecimal, 1a2b; a name of 0 is shown as dashes.
        m_Fold.SetSlaveISOName(0x1A2B);
        m_Seeder->device = &m_Device;
        m_Seeder->drillFold = &m_Fold;
        // The page is created last, when the parameters and both logics it reads are in place.
        m_Page = std::make_unique<TNotingECUUpgrade>(&m_Levels, &m_PageFeatures);
        m_Page->Setup();
        // The page is up while the operator works on it; its dialogs show over it.
        m_Page->show();
    }

    void TearDown() override
    {
        // The page is destroyed before the logics are withdrawn, as it reaches them through the
        // seeder. The steering pointer is cleared because it may refer to an object local to a
        // test.
        m_Page.reset();
        m_Controller->m_steeringAPI = nullptr;
        m_Seeder->device = nullptr;
        m_Seeder->drillFold = nullptr;
        KovrimFirmwareTest::TearDown();
    }

    QString Cell(int row, int column) const { return m_Page->GetTableStringValue(row, column); }
    QStringList Column(int column) const
    {
        QStringList cells;
        for (int row = 0; row < m_Page->GetTable()->rowCount(); ++row)
            cells << Cell(row, column);
        return cells;
    }

    void Choose(int row, int option)
    {
        // Goes the operator's way of click, pick and finish, so the page's own rules apply. Option
        // 0 is "Show version" and takes back an earlier choice.
        m_Page->OnItemClicked(row, Version);
        m_Page->SetEditedTableValue(option);
        m_Page->OnFinishedTableEditing();
    }

    // The options row offers after a click, as "text" or "(text)" when unavailable.
    QStringList Offered(int row)
    {
        m_Page->OnItemClicked(row, Version);
        // Cancelling ends the edit without recording a choice. The options stay in the column,
        // which all rows share, so they describe the row clicked last.
        m_Page->OnTableCancel();
        const TEditProperty *column = m_Page->GetTableColumn(Version);
        QStringList options;
        for (int i = 0; i < column->Options.size(); ++i) {
            const QString text = column->Options.value(i);
            options << (column->OptionsAvailable.value(i) ? text : QLatin1Char('(') + text + QLatin1Char(')'));
        }
        return options;
    }

    QString Warning() const
    {
        TMessageDialog *dialog = m_Page->GetUpgradeWarningDialog();
        // An empty string means that no warning is open, which lets the cases state "no warning"
        // as an empty text.
        return dialog->isVisible() ? dialog->GetMessage() : QString();
    }

    // The levels are built on these features, and the start conditions look at 23 for the file
    // server. The page gets its own separate set below.
    ScopedFixedFeatures m_AppFeatures {{0, 2}, {23}};
    TFixedFeatures m_PageFeatures {{0, 2}, {46}};
    TAppUserLevels m_Levels {&m_AppFeatures.features};
    TScriptedSeederLogic m_Device {&m_Journal};
    TScriptedDrillFoldLogic m_Fold {&m_Journal};
    std::unique_ptr<TNotingECUUpgrade> m_Page;
};

} // namespace

TEST_F(ECUUpgradeTest, TheTableListsEveryECUWithItsVersion)
{
    EXPECT_EQ(m_Page->GetTable()->rowCount(), 4);
    EXPECT_EQ(Column(TECUUpgrade::NameColumn), QStringList({"RK 0", "RK 1", "IO 0", "Drill Fold ECU"}));
    EXPECT_EQ(Column(TECUUpgrade::TypeColumn),
              QStringList({"Zephon RK-62", "Zephon RK-62", "Zephon PX-47", "Drill Fold ECU"}));
    EXPECT_EQ(Column(TECUUpgrade::ISONameColumn),
              QStringList({"A000000000000000", "A000000000000001", "B000000000000000", "1a2b"}));
    EXPECT_EQ(Column(Version), QStringList({"1.2.3,beta", "2.0", "3.1", "4.0"}));
    EXPECT_EQ(m_Page->GetCornerButtonLabel(), QStringLiteral("ECU"));
    EXPECT_EQ(m_Page->GetTable()->GetEnabledBackground(1, Version), TECUUpgrade::NormalBackground);
}

TEST_F(ECUUpgradeTest, DisabledModulesAndMissingVersionsFollowTheirRules)
{
    struct SCase
    {
        // The disabled list holds the modules' enable parameters, not rows: 6587 is module 0 and
        // 6588 module 1.
        const char *what;
        int rk62;
        int px47;
        QList<int> disabled;
        quint64 foldName;
        QStringList versions;
        QString foldISOName;
    };
    // Texts are handed out in order, and a disabled slave uses none up. With module 1 of three
    // disabled, module 2 takes text 1 (2.0) and the PX-47 takes text 2 (3.1). A disabled master
    // still uses its text, so module 1 keeps 2.0 in the first case.
    const SCase cases[] = {
        // The master's version is cut at its first comma while it is disabled.
        {"master disabled", 2, 1, {6587}, 0x1A2B, {"1.2.3", "2.0", "3.1", "4.0"}, "1a2b"},
        {"a slave disabled", 2, 1, {6588}, 0, {"1.2.3,beta", "N/A", "2.0", "4.0"}, "----"},
        // Module 1 is skipped: row 2 asks for the second text.
        {"the middle of three disabled", 3, 1, {6588}, 0, {"1.2.3,beta", "N/A", "2.0", "3.1", "4.0"}, "----"},
        // The second PX-47 module's text has two fields only.
        {"a short information text", 2, 2, {}, 0, {"1.2.3,beta", "2.0", "3.1", "N/A", "4.0"}, "----"},
    };
    // The last case counts two PX-47 modules, and the second needs its enable flag as well.
    SetParam(6640, true);
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetParam(6569, c.rk62);
        SetParam(6570, c.px47);
        for (int i = 0; i < 3; ++i)
            SetParam(6587 + i, !c.disabled.contains(6587 + i));
        m_Fold.SetSlaveISOName(c.foldName);
        // The table does not have to follow the parameters by itself here; each case asks for the
        // refresh.
        m_Page->PopulateECUSummaryTable();
        EXPECT_EQ(Column(Version), c.versions);
        // The drill fold comes after all modules, so its row is the sum of both counts: 3 + 1 = 4
        // in the third case.
        EXPECT_EQ(Cell(c.rk62 + c.px47, TECUUpgrade::ISONameColumn), c.foldISOName);
    }
    // Without a drill-fold interface the row keeps no version of its own.
    m_Seeder->drillFold = nullptr;
    m_Page->PopulateECUSummaryTable();
    // Row 4 follows from the last case, whose 2 + 2 modules are still set.
    EXPECT_EQ(Cell(4, TECUUpgrade::ISONameColumn), QStringLiteral("----"));
}

TEST_F(ECUUpgradeTest, EachRowOffersTheUpgradesItsChoiceAndTheOthersAllow)
{
    // The master and the drill fold share this list. A slave has a single upgrade, and the PX-47
    // has no advanced one.
    const QStringList master = {"Show version", "Upgrade Main CPU", "Upgrade Aux CPU", "Upgrade both",
                                "Advanced upgrade"};
    EXPECT_EQ(Offered(0), master);
    EXPECT_EQ(Offered(1), QStringList({"Show version", "Upgrade"}));
    EXPECT_EQ(Offered(2), QStringList({"Show version", "Upgrade Main CPU", "Upgrade Aux CPU", "Upgrade both"}));
    EXPECT_EQ(Offered(3), master);

    // The drill fold's main CPU excludes the master's.
    Choose(3, 1);
    // What would touch the master's main CPU is withdrawn: main, both and advanced. The aux CPU
    // stays available.
    EXPECT_EQ(Offered(0), QStringList({"Show version", "(Upgrade Main CPU)", "Upgrade Aux CPU", "(Upgrade both)",
                                       "(Advanced upgrade)"}));
    // Taking the choice back must restore the full list, so availability depends on the current
    // choices and not on earlier ones.
    Choose(3, 0);
    EXPECT_TRUE(m_Page->GetUpgrades().isEmpty());
    EXPECT_EQ(Offered(0), master);

    // An advanced upgrade leaves nothing else to choose.
    Choose(0, 4);
    EXPECT_EQ(Offered(1), QStringList({"Show version", "(Upgrade)"}));
    EXPECT_EQ(Offered(2),
              QStringList({"Show version", "(Upgrade Main CPU)", "(Upgrade Aux CPU)", "(Upgrade both)"}));
    EXPECT_EQ(Offered(3), QStringList({"Show version", "(Upgrade Main CPU)", "(Upgrade Aux CPU)", "(Upgrade both)",
                                       "(Advanced upgrade)"}));
    // Cleared first, or the slave's upgrade chosen next would still be unavailable.
    Choose(0, 0);

    // A normal choice elsewhere takes the advanced upgrade away; so does the access level.
    Choose(1, 1);
    EXPECT_EQ(Offered(0).last(), QStringLiteral("(Advanced upgrade)"));
    Choose(1, 0);
    // With this control locked the master loses only the advanced upgrade at the end of its list,
    // while the PX-47 may be upgraded only as a whole.
    m_Levels.SetControlLocked(EControl(104), true);
    EXPECT_EQ(Offered(0).last(), QStringLiteral("(Advanced upgrade)"));
    EXPECT_EQ(Offered(2), QStringList({"Show version", "(Upgrade Main CPU)", "(Upgrade Aux CPU)", "Upgrade both"}));
}

TEST_F(ECUUpgradeTest, AChoiceRecordsItsECUClassAndMarksTheRow)
{
    struct SCase
    {
        int row;
        int option;
        int ecuClass;
    };
    // Each entry is row, option and expected class. "Upgrade both" is option 3, and it is not
    // recorded alike everywhere: the master takes its aux class 2, whereas the PX-47 and the drill
    // fold take their main classes 3 and 9.
    const SCase cases[] = {
        {0, 1, 1}, {0, 2, 2}, {0, 3, 2}, {0, 4, 1}, {1, 1, 2}, {2, 1, 3}, {2, 2, 4}, {2, 3, 3}, {3, 1, 9},
        {3, 2, 10}, {3, 3, 9}, {3, 4, 9},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " option " << c.option);
        Choose(c.row, c.option);
        // The choice is stored under its row and repeats the row in the pair, so row 2 with option
        // 3 is found as (2, 3).
        EXPECT_EQ(m_Page->GetUpgrades().value(c.row), qMakePair(c.row, c.option));
        EXPECT_EQ(m_Page->GetECUClasses().value(c.row), c.ecuClass);
        EXPECT_EQ(m_Page->GetTable()->GetEnabledBackground(c.row, Version), TECUUpgrade::ChosenBackground);
        // The refresh leaves a chosen row's cell alone.
        m_Page->PopulateECUSummaryTable();
        // The cell shows the text of the chosen option; if the refresh wrote the version back, the
        // operator would no longer see the choice.
        EXPECT_EQ(Cell(c.row, Version), m_Page->GetTableColumn(Version)->Texts.value(c.option));
        Choose(c.row, 0);
        EXPECT_FALSE(m_Page->GetUpgrades().contains(c.row));
        EXPECT_EQ(m_Page->GetTable()->GetEnabledBackground(c.row, Version), TECUUpgrade::NormalBackground);
    }
    // The class stays recorded, but without a choice it counts for nothing.
    EXPECT_EQ(m_Page->GetECUClasses().value(3), 9);
}

TEST_F(ECUUpgradeTest, TheUpgradeStartsOnlyWhenItsConditionsHold)
{
    struct SCase
    {
        const char *what;
        QList<QPair<int, int>> choices;
        bool fileServer, seederReady, foldReady;
        QString warning;
    };
    const QString notReady = QStringLiteral(" is not ready to be upgraded. Please wait until the alarm \"Uploading ECU "
                                            "Information\" has been cleared by the system");
    // A condition counts only for a chosen ECU. The second case has an unready drill fold that
    // nobody chose, so the file server is what it reports. The last case chooses a slave, which
    // needs neither the file server nor a ready logic, and goes through with everything off.
    const SCase cases[] = {
        {"nothing chosen", {}, true, true, true,
         "Please select atleast one ECU to upgrade\n\n [Hint: Click upon the firmware version button to select an ECU "
         "for upgrade]."},
        {"the master without file server, the drill fold not ready", {{0, 1}}, false, true, false,
         "Please enable the File Server to upgrade the Zephon RK-62"},
        {"the master not ready", {{0, 3}}, true, false, true, "Zephon RK-62" + notReady},
        {"the drill fold not ready", {{3, 1}}, true, true, false, "Drill Fold ECU" + notReady},
        {"a slave while nothing is ready", {{1, 1}}, false, false, false, ""},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 0; row < 4; ++row)
            Choose(row, 0);
        for (const auto &choice : c.choices)
            Choose(choice.first, choice.second);
        // Feature 23 is switched on or off alone, which here means with or without the file
        // server.
        m_AppFeatures.features.SetEnabledSet(c.fileServer ? std::set<int> {23} : std::set<int> {});
        m_Device.ready = c.seederReady;
        m_Fold.ready = c.foldReady;
        m_Page->OnEditOption(0);
        EXPECT_EQ(Warning(), c.warning);
        // The two windows exclude each other: either a reason is given or the restart is
        // announced.
        EXPECT_EQ(m_Page->GetRestartWarning()->isVisible(), c.warning.isEmpty());
        // Both windows are closed, so that the next case sees only what its own press opened.
        m_Page->GetUpgradeWarningDialog()->HideWindow();
        m_Page->GetRestartWarning()->HideWindow();
    }
    // Engaged steering refuses the row before any check.
    TEngagedSteering steering;
    // The slave chosen in the last case is still chosen and meets every condition, so nothing but
    // the steering can stop this press.
    m_Controller->m_steeringAPI = &steering;
    m_Page->OnEditOption(0);
    EXPECT_TRUE(Warning().isEmpty());
    EXPECT_FALSE(m_Page->GetRestartWarning()->isVisible());
    // The refusal is the console's one notice for every page; it is closed again, as the
    // operator closes it, rather than left open over the next test's windows.
    int notices = 0;
    // The notice does not belong to the page and cannot be asked for through it, so it is looked
    // for among the application's open windows.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *notice = qobject_cast<TMessageDialog *>(widget);
        if (notice && notice->isVisible()) {
            ++notices;
            notice->HideWindow();
        }
    }
    EXPECT_EQ(notices, 1);
}

TEST_F(ECUUpgradeTest, TheConfirmedRestartLoadsTheSetAndCancellingReturnsToThePage)
{
    // Both CPUs of the PX-47 and no master, which is why the loading wizard below reports the mode
    // for others only.
    Choose(2, 3);
    m_Page->OnEditOption(0);
    ASSERT_TRUE(m_Page->GetRestartWarning()->isVisible());
    m_Page->GetRestartWarning()->OnOk();
    TLoadKovrimFirmwareWizard *wizard = m_Page->GetLoadFirmwareWizard();
    ASSERT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->GetUpgradeMode(), eOthersOnly);
    EXPECT_TRUE(wizard->GetFirmwareFile(4).required);
    // Hidden by hand, so its being visible after the cancel proves that the cancel brought it
    // back.
    m_Page->hide();
    wizard->GetCancelButton()->click();
    // The cancel button only opens a question; the wizard closes when that is confirmed.
    wizard->GetCancelDialog()->OnOk();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(m_Page->isVisible());
    // Cancelling keeps the choice, so the operator can start again without choosing anew.
    EXPECT_EQ(m_Page->GetUpgrades().value(2), qMakePair(2, 3));
}

TEST_F(ECUUpgradeTest, TheLoadedSetOpensTheProgressWizardOfTheChosenMaster)
{
    struct SCase
    {
        const char *what;
        int row;
        EUpgradeMode mode;
        bool master, drillFold;
    };
    // The mode decides whether a progress wizard opens, and the chosen row decides which one: the
    // master-only mode opens the master's for row 0 but the drill fold's for row 3.
    const SCase cases[] = {
        {"master", 0, eMasterOnly, true, false},
        {"master then others", 0, eMasterThenOthers, true, false},
        {"advanced", 0, eAdvancedMaster, true, false},
        {"drill fold", 3, eMasterOnly, false, true},
        {"nothing", 0, eNoUpgrade, false, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 0; row < 4; ++row)
            Choose(row, 0);
        Choose(c.row, 1);
        // The loading wizard's result is passed in directly, with a path and a one-byte checksum,
        // so no files are needed.
        m_Page->OnLoadKovrimMasterFirmwareCompleted(c.mode, QStringLiteral("\\\\USB\\f.ipk"), QByteArray("\x05", 1));
        EXPECT_EQ(m_Page->GetUpgradeMode(), c.mode);
        EXPECT_EQ(m_Page->GetMasterUpgradeWizard()->isVisible(), c.master);
        EXPECT_EQ(m_Page->GetDrillFoldUpgradeWizard()->isVisible(), c.drillFold);
        if (c.master || c.drillFold) {
            TUpgradeKovrimMasterFirmwareWizard *wizard =
                c.master ? m_Page->GetMasterUpgradeWizard() : m_Page->GetDrillFoldUpgradeWizard();
            EXPECT_EQ(wizard->GetUpgradeMode(), c.mode);
            // The start of the upgrade has to be the last call noted, as it is the one that
            // carries the path. The check fits both logics, whose entries differ in their prefix.
            EXPECT_TRUE(m_Journal.last().contains(QStringLiteral("\\\\USB\\f.ipk")));
            wizard->HideWindow();
        }
    }
}

// The whole road in the modes that end in the loader: the script in the chosen folder
// tells that the set wizard's exit ran.
TEST_F(ECUUpgradeTest, EachWayToTheEndRestartsOrHandsOverToTheLoader)
{
    struct SCase
    {
        const char *what;
        EUpgradeMode mode;
        bool success;
        // -1: the failure question, answered Yes (1) or No (0).
        int answer;
        QList<int> exits;
        bool script;
    };
    // The console ends with code 3 when the master was the whole job, or when the operator stops
    // after a failure. A failed master on its own ends nothing. When others are to follow, success
    // or a Yes writes the loader's script, and no exit code reaches the page.
    const SCase cases[] = {
        {"master done", eMasterOnly, true, -1, {3}, false},
        {"master failed", eMasterOnly, false, -1, {}, false},
        {"advanced done", eAdvancedMaster, true, -1, {3}, false},
        {"master then others, done", eMasterThenOthers, true, -1, {}, true},
        {"master then others, failed, go on", eMasterThenOthers, false, 1, {}, true},
        {"master then others, failed, stop", eMasterThenOthers, false, 0, {3}, false},
    };
    PutOnDrive({QStringLiteral("set/kovrim-ecu_upgrade.ipk"), QStringLiteral("set/kovrim_slave_fw.hex")});
    TLoadKovrimFirmwareWizard *wizard = m_Page->GetLoadFirmwareWizard();
    const QString script = Usb() + QStringLiteral("/set/KovrimUpgrade.xml");
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A script left by an earlier case would spoil the check: the fifth case writes one, and
        // the sixth must find none.
        QFile::remove(script);
        m_Page->exits.clear();
        // The set wizard run for the master and its aux CPU, the folder chosen.
        Choose(0, 3);
        // The restart warning's confirmation is called directly, as the dialog itself is covered
        // by another test.
        m_Page->OnRestartWarningConfirmed();
        wizard->OnNext();
        wizard->GetFileList()->SelectRow(wizard->GetFileList()->GetIndexfromText(QStringLiteral("set")), true);
        wizard->OnNext();
        // Accepting is only meaningful on the finish page, so a folder that was not selected stops
        // the test here.
        ASSERT_EQ(wizard->GetPage(), TLoadFromUSBWizard::FinishPage);
        wizard->OnOk();
        // The progress wizard does not open at once after the set is accepted, so the test waits
        // for it, with a limit of 60000.
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Page->GetMasterUpgradeWizard()->isVisible(); }, 60000));
        m_Page->GetMasterUpgradeWizard()->HideWindow();
        // The outcome as the mode had been.
        m_Page->OnLoadKovrimMasterFirmwareCompleted(c.mode, QString(), QByteArray());
        m_Page->GetMasterUpgradeWizard()->HideWindow();
        // Stands in for the end of the upgrade, so no progress has to be simulated.
        emit m_Page->GetMasterUpgradeWizard()->UpgradeKovrimMasterFirmwareCompleted(c.success);
        TMessageDialog *question = m_Page->GetMasterFailedDialog();
        // The question is asked just for a failed master with others waiting; in the other cases
        // the answer is -1 and no dialog may be open.
        EXPECT_EQ(question->isVisible(), c.answer >= 0);
        if (c.answer == 1)
            question->OnYes();
        else if (c.answer == 0)
            emit question->No();
        question->HideWindow();
        EXPECT_EQ(m_Page->exits, c.exits);
        EXPECT_EQ(QFile::exists(script), c.script);
    }
}

TEST_F(ECUUpgradeTest, OnlyOtherCPUsGoStraightToTheLoader)
{
    PutOnDrive({QStringLiteral("io/kovrim_io_fw.hex")});
    // Only the PX-47's main CPU is chosen, so no master upgrade comes between accepting the folder
    // and the script.
    Choose(2, 1);
    m_Page->OnRestartWarningConfirmed();
    TLoadKovrimFirmwareWizard *wizard = m_Page->GetLoadFirmwareWizard();
    wizard->OnNext();
    wizard->GetFileList()->SelectRow(wizard->GetFileList()->GetIndexfromText(QStringLiteral("io")), true);
    wizard->OnNext();
    // The checks follow without a wait, so the script has to be written before this call returns.
    wizard->OnOk();
    EXPECT_FALSE(m_Page->GetMasterUpgradeWizard()->isVisible());
    EXPECT_TRUE(QFile::exists(Usb() + QStringLiteral("/io/KovrimUpgrade.xml")));
    // The marker in the temporary folder holds the full path of the script and nothing else, as
    // Latin-1 text.
    EXPECT_EQ(ReadAll(Marker()), (Usb() + QStringLiteral("/io/KovrimUpgrade.xml")).toLatin1());
}

} // namespace ecu_upgrade_test
