/*
 * Drives the page that lists a Zephon implement's ECUs and lets the operator add, replace, remove
 * or disable them. The tests store a unit layout as numbered parameters in the global
 * ConfigManager, open the page, and compare its table, its wizard and the parameters after an
 * action. Firmware texts come from an ECU logic filled by the test, which also notes the indexes
 * it was asked for. Tests that step through configurations put a local one behind ConfigManager
 * and destroy the page before they restore the fixture's.
 */
#include "SetupMenuPress.h"
#include "SetupPageFixture.h"
#include "TECUAdd.h"
#include "TFixedFeatures.h"
#include "TKovrimECUWizard.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TestSupport.h"

#include <QSignalSpy>

#include <memory>

namespace {

// The implement logic the page asks for the firmware of each module it reports.
class TModuleLogic : public TBaseECULogic
{
public:
    using TBaseECULogic::TBaseECULogic;
    // Notes the index before answering; value() gives an empty text for an index beyond the list
    // instead of failing. The list of questions is mutable because the method is const.
    QString GetModuleFirmwareInfo(int m) const override
    {
        asked << m;
        return firmware.value(m);
    }
    QStringList firmware;
    mutable QList<int> asked;
};

// Hands out its ECU logic for boom 0 alone; with withLogic off it returns null there too, which is
// how a test takes the logic away from an open page.
class TZephonImplement : public TRecordingImplement
{
public:
    using TRecordingImplement::TRecordingImplement;
    TBaseECULogic *GetECULogic(int boom) override { return boom == 0 && withLogic ? &modules : nullptr; }
    TModuleLogic modules {0};
    bool withLogic = true;
};

// One configured unit: its NAME text, display name and whether it is in use.
struct SUnit
{
    const char *name;
    // For the first module, the master, this switches the auxiliary CPU: its row reads Aux CPU
    // Enabled or Aux CPU Disabled, and its firmware is shown either way.
    bool enabled;
};

class ECUAddTest : public SetupPageTest
{
protected:
    void SetUp() override
    {
        SetupPageTest::SetUp();
        m_Controller.m_featureManager = &m_Zephon;
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Drill 12"));
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, because its refresh reads the global
        // configuration once a second.
        m_Page.reset();
        m_Controller.m_configurationRefreshPending = false;
        SetupPageTest::TearDown();
    }

    // The configuration the console uses now.
    static void Put(int id, const QVariant &value) { ConfigManager->SetParam(EParamID(id), value, false); }
    static QString Read(int id) { return ConfigManager->GetParam(EParamID(id)).toString(); }

    // A Zephon seeder with these modules (the master first) and IO ECUs.
    static void Configure(const QList<SUnit> &modules, const QList<SUnit> &ioECUs)
    {
        for (const auto &param : {std::make_pair(6565, 3), std::make_pair(6568, 1), std::make_pair(6564, 4),
                                  std::make_pair(6578, 2)})
            Put(param.first, param.second);
        Put(6569, modules.size());
        Put(6570, ioECUs.size());
        for (int k = 0; k < modules.size(); ++k) {
            // The parameters lie in blocks with one entry per unit: flag, NAME text and display
            // name start at 6587, 6591 and 6595 for modules and at 6639, 6645 and 6651 for IO
            // ECUs. The blocks leave room for four modules and six IO ECUs; a fifth module's flag
            // would land on 6591, the master's NAME.
            Put(6587 + k, modules[k].enabled);
            Put(6591 + k, QString::fromLatin1(modules[k].name));
            Put(6595 + k, QStringLiteral("Zephon RK-62 %1").arg(k + 1));
        }
        for (int j = 0; j < ioECUs.size(); ++j) {
            Put(6639 + j, ioECUs[j].enabled);
            Put(6645 + j, QString::fromLatin1(ioECUs[j].name));
            Put(6651 + j, QStringLiteral("Zephon PX-47 %1").arg(j + 1));
        }
    }
    TECUAdd &Open()
    {
        m_Page = std::make_unique<TECUAdd>(nullptr);
        m_Page->ShowWindow(true);
        return *m_Page;
    }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < TECUAdd::ColumnCount; ++column)
            cells << m_Page->GetTableStringValue(row, column);
        return cells;
    }
    // The operator picks the status of the row.
    void Choose(int row, double value)
    {
        // The click opens the cell, the value goes into the open editor, and finishing the edit
        // makes the page act on it. A cell that does not open ends this helper but not the test
        // that called it.
        m_Page->OnItemClicked(row, TECUAdd::StatusColumn);
        ASSERT_TRUE(m_Page->IsTableEditing()) << "the status of row " << row << " does not open";
        m_Page->SetEditedTableValue(value);
        m_Page->OnFinishedTableEditing();
    }

    TZephonImplement m_Zephon {&m_Config};
    std::unique_ptr<TECUAdd> m_Page;
};

} // namespace

TEST_F(ECUAddTest, OpensFromTheECUMenuAndAddsNewUnitsThroughTheWizard)
{
    TFixedFeatures features({0, 2});
    Configure({{"a01", true}, {"a02", true}}, {{"b01", true}});
    m_Zephon.modules.firmware = QStringList{"M|main|4.2", "S|main|4.3", "I|io|2.0"};
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    TScreenNavigator::AddScreen<TECUAdd>(TECUAdd::ScreenId, &manager);
    manager.UpdateMenus();
    manager.show();
    ASSERT_TRUE(PressSetupMenuItem(manager, "", "Implement"));
    ASSERT_TRUE(PressSetupMenuItem(manager, "ImplementMenu", "ECU"));
    ASSERT_TRUE(PressSetupMenuItem(manager, "ECUMenu", "Add/Replace ECU"));
    EXPECT_EQ(manager.GetCurrentScreenId(), TECUAdd::ScreenId);
    auto *page = qobject_cast<TECUAdd *>(TScreenNavigator::GetScreen(TECUAdd::ScreenId));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(),
              QStringLiteral("Add/Replace ECU (%1) - Drill 12").arg(m_Zephon.GetControllerTypeName(3)));
    EXPECT_EQ(page->GetProperty(0)->Label, QStringLiteral("Add New ECUs"));
    ASSERT_EQ(page->GetTable()->rowCount(), 3);

    // The row opens the wizard, unless both kinds of unit are full.
    const struct
    {
        int modules;
        int ioECUs;
        bool refused;
    } cases[] = {{4, 6, true}, {4, 5, false}, {3, 6, false}};
    TKovrimECUWizard *wizard = page->GetECUWizard();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modules * 10 + c.ioECUs);
        Put(6569, c.modules);
        Put(6570, c.ioECUs);
        // Set to 1 on purpose, so that the 0 read after OnEditOption(0) proves that adding
        // switches the wizard out of replace mode.
        wizard->SetReplaceMode(1);
        page->OnEditOption(0);
        EXPECT_EQ(page->GetMaxECUsDialog()->isVisible(), c.refused);
        EXPECT_EQ(wizard->isVisible(), !c.refused);
        if (c.refused)
            EXPECT_EQ(page->GetMaxECUsDialog()->GetMessage(),
                      QStringLiteral("Cannot add more ECUs, maximum number of ECUs supported by this implement has "
                                     "been reached!"));
        else
            EXPECT_EQ(wizard->GetReplaceMode(), 0);
        page->GetMaxECUsDialog()->hide();
        wizard->OnCancel();
    }

    // A slave found on the bus shows in the table as soon as the wizard stores it.
    Put(6569, 2);
    Put(6570, 1);
    page->OnEditOption(0);
    ASSERT_TRUE(wizard->isVisible());
    wizard->OnNext();
    // Class 2 marks the unit as a slave, so it joins the modules as the third, in row 2, and
    // pushes the IO ECU from row 2 to row 3. The number 0xABC appears as the text abc, in lower
    // case and without leading zeros.
    auto *slave = new TECU;
    slave->SetISOName(0xABC);
    slave->SetName(QStringLiteral("Zephon RK-62 3"));
    slave->SetECUClass(2);
    emit m_Zephon.ECUDetected(TECUPtr(slave));
    wizard->OnNext();
    ASSERT_EQ(wizard->GetStatePosition(), TECUDiscoverState::SummaryPosition);
    wizard->GetOkButton()->click();
    ASSERT_EQ(page->GetTable()->rowCount(), 4);
    EXPECT_EQ(page->GetTableStringValue(2, TECUAdd::NameColumn), QStringLiteral("Zephon RK-62 3"));
    EXPECT_EQ(page->GetTableStringValue(2, TECUAdd::ISONameColumn), QStringLiteral("abc"));
    EXPECT_EQ(page->GetTableStringValue(3, TECUAdd::TypeColumn), QStringLiteral("Zephon PX-47"));
    TScreenNavigator::RemoveScreen(TECUAdd::ScreenId);
}

TEST_F(ECUAddTest, TheTableListsTheModulesThenTheIOECUsWithTheFirmwareOfEachModule)
{
    const struct
    {
        const char *name;
        QList<SUnit> modules;
        QList<SUnit> ioECUs;
        // A disabled slave takes no index, while the master takes 0 even with its auxiliary CPU
        // off. With a02 disabled, a03 is given the text at index 1 and shows 4.4, and b01 the one
        // at index 2 and shows 2.1.
        QStringList firmware; // by module index
        // The version is the third field between the bars, so S|main has none and shows N/A. The
        // master's text with an aux part gives 4.2,A while its auxiliary CPU is enabled and 4.2
        // while it is disabled.
        QStringList rows;     // "name;type;ISO name;firmware;status"
    } cases[] = {
        {"a master, a slave and an IO ECU",
         {{"a01", true}, {"a02", true}},
         {{"b01", true}},
         {"M|main|4.2,A|aux|1.1", "S|main|4.3", "I|io|2.0"},
         {"Zephon RK-62 1;Zephon RK-62;a01;4.2,A;Aux CPU Enabled", "Zephon RK-62 2;Zephon RK-62;a02;4.3;Enabled",
          "Zephon PX-47 1;Zephon PX-47;b01;2.0;Enabled"}},
        {"a disabled slave between enabled units",
         {{"a01", true}, {"a02", false}, {"a03", true}},
         {{"b01", true}, {"b02", false}},
         {"M|main|4.2", "S|main|4.4", "I|io|2.1"},
         {"Zephon RK-62 1;Zephon RK-62;a01;4.2;Aux CPU Enabled", "Zephon RK-62 2;Zephon RK-62;a02;N/A;Disabled",
          "Zephon RK-62 3;Zephon RK-62;a03;4.4;Enabled", "Zephon PX-47 1;Zephon PX-47;b01;2.1;Enabled",
          "Zephon PX-47 2;Zephon PX-47;b02;N/A;Disabled"}},
        {"the master without its auxiliary CPU",
         {{"a01", false}, {"a02", true}},
         {},
         {"M|main|4.2,A|aux|1.1", "S|main"},
         {"Zephon RK-62 1;Zephon RK-62;a01;4.2;Aux CPU Disabled", "Zephon RK-62 2;Zephon RK-62;a02;N/A;Enabled"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TConfigManager config;
        ConfigManager = &config;
        Configure(c.modules, c.ioECUs);
        m_Zephon.modules.firmware = c.firmware;
        Open();
        ASSERT_EQ(m_Page->GetTable()->rowCount(), c.rows.size());
        for (int row = 0; row < c.rows.size(); ++row)
            EXPECT_EQ(Row(row).join(QLatin1Char(';')), c.rows[row]) << "row " << row;
        for (int column = 0; column < TECUAdd::ColumnCount; ++column)
            EXPECT_EQ(m_Page->GetTable()->IsItemEnabled(0, column), column == TECUAdd::StatusColumn)
                << "column " << column;
        m_Page.reset();
        ConfigManager = &m_Config;
    }
}

TEST_F(ECUAddTest, TheTableFollowsTheConfigurationEverySecondWhileTheLogicAnswers)
{
    Configure({{"a01", true}, {"a02", true}}, {});
    m_Zephon.modules.firmware = QStringList{"M|main|4.2", "S|main|4.3"};
    Open();
    // 6588 is the flag of the second module, 6587 + 1. It is changed behind the page's back, so
    // the new status has to come from the page's own refresh.
    Put(6588, false);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Row(1).value(4) == QLatin1String("Disabled"); }));

    m_Zephon.withLogic = false;
    m_Zephon.modules.asked.clear();
    // The lower count would give one row if the table were rebuilt; two rows and an empty list of
    // questions show that the refresh stops when there is no logic.
    Put(6569, 1);
    m_Page->PopulateECUSummaryTable();
    EXPECT_EQ(m_Page->GetTable()->rowCount(), 2) << "without the logic the table keeps what it shows";
    EXPECT_TRUE(m_Zephon.modules.asked.isEmpty());
}

TEST_F(ECUAddTest, TheStatusOfAUnitIsWrittenAtOnce)
{
    const struct
    {
        const char *name;
        // Rows 0 to 2 are the three modules and rows 3 and 4 the two IO ECUs, so row 4 stands for
        // slot 1 of its kind and for parameter 6646.
        int row;
        int choice;
        // Removing a unit moves the later ones of its kind up: a03 goes from 6593 to 6592 with its
        // flag, the freed slot gets -1 and false, and the count drops from 3 to 2. The display
        // name does not move, so 6596 still reads Zephon RK-62 2. Removing the master changes
        // nothing.
        QStringList written; // "id=value"
        // A refresh is asked for when a slave or an IO ECU is removed, or when the master loses a
        // NAME it had. Unassigning a slave, an IO ECU or an already unassigned master asks for
        // none, nor does switching a unit on or off.
        bool refresh;
        const char *masterName = "a01";
    } cases[] = {
        {"remove the first slave of three modules",
         1,
         TECUAdd::Remove,
         {"6592=a03", "6588=true", "6593=-1", "6597=-1", "6589=false", "6569=2", "6596=Zephon RK-62 2"},
         true},
        {"remove the first IO ECU",
         3,
         TECUAdd::Remove,
         {"6645=b02", "6639=true", "6646=-1", "6652=-1", "6640=false", "6570=1"},
         true},
        {"remove the master", 0, TECUAdd::Remove, {"6591=a01", "6569=3", "6595=Zephon RK-62 1"}, false},
        {"unassign the master", 0, TECUAdd::Unassign, {"6591=Please replace ECU"}, true},
        {"unassign an unassigned master", 0, TECUAdd::Unassign, {"6591=Please replace ECU"}, false,
         "Please replace ECU"},
        {"unassign a slave", 2, TECUAdd::Unassign, {"6593=Please replace ECU"}, false},
        {"unassign an IO ECU", 4, TECUAdd::Unassign, {"6646=Please replace ECU", "6645=b01"}, false},
        {"disable a slave", 2, TECUAdd::Disabled, {"6589=false", "6569=3"}, false},
        {"enable an IO ECU", 3, TECUAdd::Enabled, {"6639=true"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TConfigManager config;
        ConfigManager = &config;
        Configure({{c.masterName, true}, {"a02", false}, {"a03", true}}, {{"b01", false}, {"b02", true}});
        Open();
        Choose(c.row, c.choice);
        for (const QString &written : c.written) {
            const QStringList pair = written.split(QLatin1Char('='));
            EXPECT_EQ(Read(pair[0].toInt()), pair[1]) << pair[0].toStdString();
        }
        EXPECT_EQ(m_Controller.IsRestartRequired(), c.refresh);
        EXPECT_EQ(m_Page->GetEditedTableRow(), c.row);
        m_Controller.m_configurationRefreshPending = false;
        m_Page.reset();
        ConfigManager = &m_Config;
    }
}

TEST_F(ECUAddTest, ReplaceHandsTheWizardTheTableRowAndTheClassOfTheUnit)
{
    Configure({{"a01", true}, {"a02", true}}, {{"b01", true}, {"b02", true}});
    Open();
    // Opening the master's cell fills the column with the master's options, which speak of the
    // auxiliary CPU; the cancel closes it without a choice.
    m_Page->OnItemClicked(0, TECUAdd::StatusColumn);
    m_Page->OnTableCancel();
    QStringList choices;
    for (const QString &choice : m_Page->GetTableColumn(TECUAdd::StatusColumn)->Options.values())
        choices << choice;
    EXPECT_EQ(choices,
              (QStringList{"Aux CPU Enabled", "Aux CPU Disabled", "Replace RK-62", "Unassign RK-62", "Remove RK-62"}));
    const struct
    {
        // With two modules, row 3 is the second IO ECU, slot 1 of its kind, yet the wizard gets 3.
        // The class tells the kinds apart: 1 for the master, 2 for a slave, 3 for an IO ECU.
        int row;
        const char *name;
        int ecuClass;
        const char *cell;
    } cases[] = {
        {0, "Zephon RK-62 1", 1, "Aux CPU Enabled"},
        {1, "Zephon RK-62 2", 2, "Enabled"},
        {3, "Zephon PX-47 2", 3, "Enabled"},
    };
    TKovrimECUWizard *wizard = m_Page->GetECUWizard();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        Choose(c.row, TECUAdd::Replace);
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(wizard->GetTitle(), QStringLiteral("Replace ECU"));
        EXPECT_EQ(wizard->GetReplaceMode(), 1);
        EXPECT_EQ(wizard->GetReplacedECUName(), QLatin1String(c.name));
        EXPECT_EQ(wizard->GetReplacedECUIndex(), c.row) << "the table row, not the slot";
        EXPECT_EQ(wizard->GetReplacedECUClass(), c.ecuClass);
        // Replace is a command and not a status, so the cell goes back to what it showed.
        EXPECT_EQ(m_Page->GetTableStringValue(c.row, TECUAdd::StatusColumn), QLatin1String(c.cell));
        wizard->OnCancel();
    }
    EXPECT_EQ(Read(6591), QStringLiteral("a01")) << "nothing is replaced before the wizard's OK";
}
