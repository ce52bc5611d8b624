/*
 * Drives the task controller setup page through its editing calls and checks what reaches the
 * configuration, the feature switches and the ISO server. The fixture prepares features, user
 * levels and stored parameters first; the page itself is created by the first call to Page(), so a
 * test can change those beforehand. Edits go through Edit(), and a version change then waits for
 * Answer() on the restart warning. StartIsoManager() adds a running ISO thread where a test needs
 * one, and TearDown() removes the page before the objects it was given.
 */
#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "Iso_manager.h"
#include "TAppUserLevels.h"
#include "TISO_Manager.h"
#include "TRestartWarningMessage.h"
#include "TTaskControllerSetup.h"

#include <QPushButton>
#include <QThread>

namespace task_controller_setup_test {

namespace {

constexpr EParamID VersionParam = EParamID(15614);
// Stored one below the number on the row: 4 in the configuration is shown as 5.
constexpr EParamID NumberParam = EParamID(15618);
constexpr EParamID IdentityParam = EParamID(15619);

// The page beside the central controller, with task data (61) and the two master-switch
// features (104, 105) on offer.
class TTaskControllerSetupTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The tests count on 61 being on at the start, which shows the task rows, and on 104 being
        // off until its own row is edited.
        Build({61, 104, 105}, {61});
        SetAppFeatures(m_Features.get());
        m_Levels = std::make_unique<TAppUserLevels>(m_Features.get());
        // These three values are the baseline of the tests: version 2, number 4 (row value 5), and
        // 77, which the server must later report as its numbering instance.
        m_Config.SetParam(VersionParam, 2, false);
        m_Config.SetParam(NumberParam, 4, false);
        m_Config.SetParam(IdentityParam, 77, false);
    }

    void TearDown() override
    {
        // The page goes first because it was given a raw pointer to the levels, which are released
        // further down.
        m_Page.reset();
        if (m_Iso) {
            // The controller lets go of the manager before its thread stops. wait() then returns
            // once the thread has ended, so the fixture does not destroy the manager while it
            // still runs.
            m_Controller->m_isoManager = nullptr;
            m_Iso->Stop();
            m_Iso->wait();
        }
        SetAppFeatures(nullptr);
        m_Levels.reset();
        ControllerConsole::TearDown();
    }

    // Creates, sets up and shows the page on the first call and returns the same page afterwards.
    // Parameters or locks set before that call are what the page loads.
    TTaskControllerSetup &Page()
    {
        if (!m_Page) {
            m_Page = std::make_unique<TTaskControllerSetup>(nullptr, m_Levels.get());
            m_Page->Setup();
            m_Page->show();
        }
        return *m_Page;
    }

    // GetProperty() returns null past the last row, so this may be called with the four existing
    // rows only.
    const TEditProperty &Row(int row) { return *Page().GetProperty(row); }

    // Performs one whole edit: open the row, enter a value, finish. The value is the one shown on
    // the row, not the stored one, so Edit(NumberRow, 6) stores 5.
    void Edit(int row, double value)
    {
        Page().OnEditOption(row);
        Page().SetEditedValue(value);
        Page().OnFinishedEditing();
    }

    // Clicks a button of the restart warning. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    void Answer(TMessageDialog::EMessageDialogButton button)
    {
        TRestartWarningMessage *warning = Page().GetRestartWarning();
        ASSERT_NE(warning, nullptr);
        ASSERT_TRUE(warning->isVisible());
        QPushButton *answer = warning->GetAnswerButton(button);
        ASSERT_NE(answer, nullptr);
        answer->click();
    }

    Isoman::TC::Server &StartIsoManager()
    {
        m_Iso = std::make_unique<TISO_Manager>();
        m_Iso->start();
        // The ISO manager appears some time after start(), so it is awaited before the controller
        // gets the pointer. ASSERT cannot be used in a function that returns a value, hence
        // EXPECT.
        EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Iso->GetIsoManager() != nullptr; }));
        m_Controller->m_isoManager = m_Iso.get();
        return m_Iso->GetIsoManager()->tcsrv();
    }

    std::unique_ptr<TAppUserLevels> m_Levels;
    std::unique_ptr<TTaskControllerSetup> m_Page;
    std::unique_ptr<TISO_Manager> m_Iso;
};

} // namespace

TEST_F(TTaskControllerSetupTest, TheRowsShowTheStoredValues)
{
    EXPECT_EQ(Page().windowTitle(), QStringLiteral("Task Controller Setup"));
    EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).Options.value(2), QStringLiteral("2"));
    EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).Options.value(3), QStringLiteral("3"));
    EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).OptionKeys.values(), QStringList {"TaskControllerVersion"});
    EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).OptionKeys.values(), QStringList {"TCNumber"});
    EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).Value, 5);
    EXPECT_EQ(Row(TTaskControllerSetup::StopTaskRow).OptionKeys.values(), QStringList {"JobStop"});
    EXPECT_EQ(Row(TTaskControllerSetup::StartTaskRow).OptionKeys.values(), QStringList {"JobStart"});

    // Stored versions outside 2 and 3 are shown as the nearest of the two: 1 becomes 2 and 7
    // becomes 3.
    const struct
    {
        int stored;
        double shown;
    } versions[] = {{1, 2}, {2, 2}, {3, 3}, {7, 3}};
    for (const auto &c : versions) {
        m_Config.SetParam(VersionParam, c.stored, false);
        // The parameter was changed behind the page, so the rows must be read again.
        Page().RefreshProperties();
        EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).Value, c.shown) << c.stored;
        // Choosing the shown version asks nothing.
        Edit(TTaskControllerSetup::VersionRow, c.shown);
        // Null means no warning has been created at all. With 7 stored and 3 shown, picking 3
        // still counts as no change, so the comparison is with the shown value.
        EXPECT_EQ(Page().GetRestartWarning(), nullptr) << c.stored;
    }
}

TEST_F(TTaskControllerSetupTest, AVersionIsStoredOnlyAfterTheRestartIsConfirmed)
{
    Edit(TTaskControllerSetup::VersionRow, 3);
    ASSERT_NE(Page().GetRestartWarning(), nullptr);
    EXPECT_EQ(Page().GetRestartWarning()->GetTitle(), QStringLiteral("Operation Requires Restart"));
    // While the question is open the row already shows 3, although 2 is still stored; Cancel puts
    // the row back to the stored value.
    EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).Value, 3);
    Answer(TMessageDialog::CancelButton);
    EXPECT_EQ(m_Config.GetParam(VersionParam).toInt(), 2);
    EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).Value, 2);
    EXPECT_FALSE(m_Controller->IsRestartRequired());

    // The warning outlives its answer, so its address can be compared with that of the next
    // showing.
    TRestartWarningMessage *first = Page().GetRestartWarning();
    Edit(TTaskControllerSetup::VersionRow, 3);
    // One warning, filled again for each showing.
    EXPECT_EQ(Page().GetRestartWarning(), first);
    Answer(TMessageDialog::OkButton);
    EXPECT_EQ(m_Config.GetParam(VersionParam).toInt(), 3);
    EXPECT_TRUE(m_Controller->IsRestartRequired());
}

TEST_F(TTaskControllerSetupTest, ANewNumberGoesToTheRunningServerInTheIsoThread)
{
    Isoman::TC::Server &server = StartIsoManager();
    Edit(TTaskControllerSetup::NumberRow, 5);
    // 5 is what the row already shows, so the stored 4 stays.
    EXPECT_EQ(m_Config.GetParam(NumberParam).toInt(), 4);
    Edit(TTaskControllerSetup::NumberRow, 6);
    EXPECT_EQ(m_Config.GetParam(NumberParam).toInt(), 5);
    EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).Value, 6);
    // The server takes the number in another thread, so the test polls for it instead of reading
    // it at once.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return server.number() == 5; }));
    EXPECT_EQ(server.numbering_mode(), 1);
    EXPECT_EQ(server.numbering_instance(), 77);
    ASSERT_NE(server.numbering_thread(), nullptr);
    // The ISO manager's own thread, "ISOEventThread".
    EXPECT_EQ(server.numbering_thread(), m_Iso->thread());
    EXPECT_NE(server.numbering_thread(), QThread::currentThread());
    // Out of range: kept within 1..32.
    Edit(TTaskControllerSetup::NumberRow, 40);
    // 40 is limited to 32 on the row and therefore stored, and sent to the server, as 31.
    EXPECT_EQ(m_Config.GetParam(NumberParam).toInt(), 31);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return server.number() == 31; }));
}

TEST_F(TTaskControllerSetupTest, WithoutAnIsoManagerTheNumberIsOnlyStored)
{
    Edit(TTaskControllerSetup::NumberRow, 9);
    EXPECT_EQ(m_Config.GetParam(NumberParam).toInt(), 8);
    // Even without a controller the edit must store its value: 10 on the row, 9 in the
    // configuration.
    VerdaControllerPtr = nullptr;
    Edit(TTaskControllerSetup::NumberRow, 10);
    EXPECT_EQ(m_Config.GetParam(NumberParam).toInt(), 9);
}

TEST_F(TTaskControllerSetupTest, TheTaskRowsFollowTaskDataAndSetTheirFeaturesAtOnce)
{
    EXPECT_TRUE(Row(TTaskControllerSetup::StopTaskRow).Shown);
    EXPECT_TRUE(Row(TTaskControllerSetup::StartTaskRow).Shown);
    Edit(TTaskControllerSetup::StopTaskRow, 1);
    // Stop belongs to 105 and start to 104, in the opposite order to the numbers. Checking both
    // after each edit catches a swapped pair.
    EXPECT_TRUE(IsFeatureEnabled(EFeature(105)));
    EXPECT_FALSE(IsFeatureEnabled(EFeature(104)));
    Edit(TTaskControllerSetup::StartTaskRow, 1);
    EXPECT_TRUE(IsFeatureEnabled(EFeature(104)));
    Edit(TTaskControllerSetup::StopTaskRow, 0);
    EXPECT_FALSE(IsFeatureEnabled(EFeature(105)));
    Page().RefreshProperties();
    EXPECT_EQ(Row(TTaskControllerSetup::StopTaskRow).Value, 0);
    EXPECT_EQ(Row(TTaskControllerSetup::StartTaskRow).Value, 1);

    m_Features->SetEnabled(EFeature(61), false);
    // The rows take up the changed feature when they are refreshed.
    Page().RefreshProperties();
    EXPECT_FALSE(Row(TTaskControllerSetup::StopTaskRow).Shown);
    EXPECT_FALSE(Row(TTaskControllerSetup::StartTaskRow).Shown);
}

TEST_F(TTaskControllerSetupTest, TheVersionAndNumberRowsFollowTheirControls)
{
    // All four combinations are tried, so a lock on one row that also hid the other would show.
    const struct
    {
        bool versionLocked;
        bool numberLocked;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &c : cases) {
        m_Levels->SetControlLocked(EControl(110), c.versionLocked);
        m_Levels->SetControlLocked(EControl(111), c.numberLocked);
        // Locks are applied when the page is shown, so an already visible page has to be hidden
        // and shown again.
        Page().hide();
        Page().show();
        EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).Shown, !c.versionLocked);
        EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).Shown, !c.numberLocked);
    }
}

TEST_F(TTaskControllerSetupTest, ThePageHoldsTheFourRowsItFillsShownOrNot)
{
    // Hidden rows still count: the total is 4 here and again below with rows hidden.
    EXPECT_EQ(Page().GetPropertyCount(), 4);
    EXPECT_EQ(Page().GetProperty(4), nullptr);
    m_Features->SetEnabled(EFeature(61), false);
    m_Levels->SetControlLocked(EControl(110), true);
    Page().hide();
    Page().show();
    EXPECT_FALSE(Row(TTaskControllerSetup::VersionRow).Shown);
    EXPECT_FALSE(Row(TTaskControllerSetup::StartTaskRow).Shown);
    EXPECT_EQ(Page().GetPropertyCount(), 4);
    // A touch beyond the rows opens nothing.
    Page().OnEditOption(4);
    EXPECT_FALSE(Page().IsEditing());
}

TEST_F(TTaskControllerSetupTest, EachRowsChangeCountsFromTheValueItWasLastLoadedWith)
{
    // Creates the page now, so the reference values come from the seeded 4 and 2.
    Page();
    EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).ReferenceValue, 5);
    EXPECT_EQ(Row(TTaskControllerSetup::VersionRow).ReferenceValue, 2);
    Edit(TTaskControllerSetup::NumberRow, 7);
    EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).Value, 7);
    // Storing the edit does not move the reference: 7 is saved, yet the row still counts as
    // changed from 5.
    EXPECT_TRUE(Page().HasPropertyValueChanged(TTaskControllerSetup::NumberRow));
    EXPECT_FALSE(Page().HasPropertyValueChanged(TTaskControllerSetup::VersionRow));
    // Loaded again, the rows start from what is stored now.
    m_Config.SetParam(NumberParam, 9, false);
    Page().setProperties();
    EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).Value, 10);
    EXPECT_EQ(Row(TTaskControllerSetup::NumberRow).ReferenceValue, 10);
    EXPECT_FALSE(Page().HasPropertyValueChanged(TTaskControllerSetup::NumberRow));
}

} // namespace task_controller_setup_test
