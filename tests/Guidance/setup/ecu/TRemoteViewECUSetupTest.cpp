// The map coverage triggers page: the remote-view ECU's triggers, each enabled on its own
// or all at once, opened from the implement menu of a remote-view implement.
#include "TRemoteViewECUSetup.h"

#include "TFixedFeatures.h"
#include "TRemoteViewECUManager.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"

#include "SetupMenuPress.h"
#include "SetupPageFixture.h"

#include <vector>

namespace remote_view_ecu_setup_test {

namespace {

using Page = TRemoteViewECUSetup;

// Each trigger lives in two places: its on/off choice is a parameter numbered 8247 plus its index,
// and its name is in the manager. Its table row is the index plus one, because row 0 stands for
// all triggers. Sprayer at index 1 is therefore parameter 8248 and row 2.
class TRemoteViewECUSetupTest : public SetupPageTest
{
protected:
    void SetUp() override
    {
        SetupPageTest::SetUp();
        // The controller only borrows the manager, which is a member of this fixture. TearDown
        // clears the pointer again before the manager is destroyed.
        m_Controller.m_remoteViewECUManager = &m_Manager;
    }
    void TearDown() override
    {
        m_Controller.m_remoteViewECUManager = nullptr;
        SetupPageTest::TearDown();
    }
    void Triggers(const std::vector<std::pair<const char *, bool>> &triggers)
    {
        for (std::size_t index = 0; index < triggers.size(); ++index) {
            // The parameter is set before the manager hears of the trigger, so a page that reacts
            // to the new name already finds the right state.
            Set(8247 + int(index), triggers[index].second);
            m_Manager.AddECUTrigger(QLatin1String(triggers[index].first));
        }
    }
    // The operator touches the row of the table.
    static void Touch(Page &page, int row)
    {
        page.GetTable()->setCurrentCell(row, 0);
        // Making a cell current does not emit cellClicked in Qt, so the signal is raised by hand
        // after the row has become current.
        emit page.GetTable()->cellClicked(row, 0);
    }
    static QStringList Rows(const Page &page)
    {
        QStringList rows;
        for (int row = 0; row < page.GetTable()->rowCount(); ++row) {
            QString text = page.GetTableStringValue(row, 0);
            // Row 0 gets no suffix, since its state may be mixed and is checked through
            // GetAllTriggersState.
            if (row > 0)
                text += page.GetTable()->IsItemIconEnabled(row, 0) ? QStringLiteral(" on") : QStringLiteral(" off");
            rows << text;
        }
        return rows;
    }

    TRemoteViewECUManager m_Manager;
};

} // namespace

TEST_F(TRemoteViewECUSetupTest, TheImplementMenusItemOpensThePageOnTheFirstTrigger)
{
    TFixedFeatures features({0, 2, 93});
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Remote Boom"));
    Set(6565, 15);
    Triggers({{"Planter", true}, {"Sprayer", false}});
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    TScreenNavigator::AddScreen<Page>(Page::ScreenId, &manager);
    // The menus are refreshed once the active implement, the parameters and the screen are in
    // place, and before any item is pressed.
    manager.UpdateMenus();
    manager.show();
    ASSERT_TRUE(PressSetupMenuItem(manager, "", "Implement"));
    ASSERT_TRUE(PressSetupMenuItem(manager, "ImplementMenu", "ECU Map Coverage"));
    EXPECT_EQ(manager.GetCurrentScreenId(), Page::ScreenId);
    auto *page = static_cast<Page *>(TScreenNavigator::GetScreen(Page::ScreenId));
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Map Coverage Triggers - Remote Boom"));
    EXPECT_EQ(Rows(*page), (QStringList {"All Activation Triggers", "Planter on", "Sprayer off"}));
    const TEditProperty &state = page->GetStateRow();
    EXPECT_TRUE(state.Shown);
    EXPECT_EQ(state.Label, QStringLiteral("Activation Trigger State"));
    // Had the page opened on row 0, the state would be mixed here, as Planter is on and Sprayer
    // off.
    EXPECT_EQ(state.Value, 1.0) << "the first trigger's choice";
    // The navigator is used through static calls, so the screen is taken out before the local
    // manager it was given goes away. The implement name is emptied for the same reason: it is
    // held outside the temporary proxy.
    TScreenNavigator::RemoveScreen(Page::ScreenId);
    TSystemSettingsProxy().SetActiveImplement(QString());
}

TEST_F(TRemoteViewECUSetupTest, TheAllTriggersRowSetsEveryTriggerAndShowsWhetherTheyAgree)
{
    Triggers({{"Planter", true}, {"Sprayer", false}, {"Spreader", true}});
    Page page(nullptr);
    page.show();
    // One reference is kept for the whole test, so the page must update this same property on
    // every touch and edit.
    const TEditProperty &state = page.GetStateRow();

    Touch(page, 0);
    EXPECT_EQ(page.GetAllTriggersState(), Page::Mixed);
    EXPECT_TRUE(state.Undetermined);
    EXPECT_EQ(state.IllustrationKeys, QStringList {"ActivationTrigger"});
    EXPECT_FALSE(state.IllustrationPerOption);

    Listen({8247, 8248, 8249});
    ASSERT_TRUE(Edit(page, 0, 1));
    // 8247 and 8249 were already true, so writing true to all three changes 8248 alone.
    EXPECT_EQ(WrittenIds(), (QList<int> {8248})) << "only the trigger that changes is announced";
    for (int id : {8247, 8248, 8249})
        EXPECT_TRUE(Param(id).toBool()) << id;
    EXPECT_TRUE(m_Manager.IsECUTriggerEnabled(QStringLiteral("Sprayer"))) << "the manager follows at once";
    EXPECT_EQ(Rows(page), (QStringList {"All Activation Triggers", "Planter on", "Sprayer on", "Spreader on"}));
    EXPECT_FALSE(state.Undetermined);
    EXPECT_EQ(state.IllustrationKeys, (QStringList {"ActivationTriggerDisabled", "ActivationTriggerEnabled"}));

    Touch(page, 0);
    EXPECT_EQ(page.GetAllTriggersState(), Page::AllEnabled);
    EXPECT_EQ(state.Value, 1.0);
}

TEST_F(TRemoteViewECUSetupTest, ATriggerRowShowsAndSetsThatTriggerOnly)
{
    Triggers({{"Planter", true}, {"Sprayer", false}});
    Page page(nullptr);
    page.show();
    const TEditProperty &state = page.GetStateRow();
    Touch(page, 2);
    EXPECT_EQ(state.Value, 0.0);
    EXPECT_FALSE(state.Undetermined);
    Listen({8247, 8248});
    // The 0 is not a table row: row 2 was touched before, and the edit lands on that trigger's
    // parameter, 8248.
    ASSERT_TRUE(Edit(page, 0, 1));
    EXPECT_EQ(WrittenIds(), (QList<int> {8248}));
    EXPECT_EQ(Rows(page), (QStringList {"All Activation Triggers", "Planter on", "Sprayer on"}));

    // Without one selected row nothing is written.
    page.GetTable()->clearSelection();
    // The write of 8248 above is dropped from the record, so the final check covers just the edit
    // attempted without a selection.
    m_Recorder.writes.clear();
    page.OnEditOption(0);
    page.SetEditedValue(0);
    EXPECT_EQ(page.OnFinishedEditing(), 0.0);
    EXPECT_TRUE(m_Recorder.writes.isEmpty());
}

TEST_F(TRemoteViewECUSetupTest, TriggersArriveWhileThePageIsOpen)
{
    Set(8247, false);
    Page page(nullptr);
    page.show();
    EXPECT_EQ(Rows(page), QStringList {"All Activation Triggers"});
    EXPECT_EQ(page.GetStateRow().Value, 0.0) << "with no triggers the first trigger's parameter";
    // The parameter changes first and the name follows, so the row that appears in the open page
    // must read "on", not the earlier false.
    Set(8247, true);
    m_Manager.AddECUTrigger(QStringLiteral("Planter"));
    EXPECT_EQ(Rows(page), (QStringList {"All Activation Triggers", "Planter on"}));
}

} // namespace remote_view_ecu_setup_test
