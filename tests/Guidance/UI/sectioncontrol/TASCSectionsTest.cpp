/*
 * Tests the page on which a boom's sections are set up: their count, widths, nozzles, low speed
 * shutoff, ECUs and, on a relay module, their relays. A test stores booms as numbered parameters,
 * opens the page, edits through EditRow, EditCell or ChooseECU, and closes with SafeToCloseWindow.
 * Edits of sections live in the page's own rows until that call either stores them or refuses and
 * shows a dialog, so the tests look at the parameters before and after it. The relay fixture
 * builds on the first one and adds a device whose settings can be read back.
 */
#include "TASCSections.h"

#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TShadowedLabel.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TVerdaController.h"
#include "TestSupport.h"
#include "TUnitAbbreviations.h"

#include <QWriteLocker>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace asc_sections_test {

namespace {

constexpr int Generic = 0;
constexpr int Granular = 1;
constexpr int Liquid = 2;
constexpr int DownForce = 3;

// The values are the table's column indexes, passed as they are to the cell, title and
// hidden-column calls.
enum EColumn
{
    Width = 0,
    LowSpeed = 1,
    Nozzles = 2,
    ECU = 3,
};

// A console with its configuration store, its job and a central controller without a
// system; the page of each test is opened on it as the setup manager opens it.
class TASCSectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The columns' titles name their units.
        TUnitAbbreviations::Initialize();
        // Set before the first SetParam and before a page is opened, because the page works on the
        // global pointer, not on the fixture's member.
        ConfigManager = &m_Config;
        m_SavedJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
        m_ScreenWidth = SCREEN_WIDTH;
        SetParam(6565, 2); // no implement controller
        SetParam(6564, 0);
    }

    void TearDown() override
    {
        // The page is destroyed first, while the globals and the feature manager are still in
        // place; only then are the old values put back.
        m_Page.reset();
        m_Controller.m_featureManager = nullptr;
        JobInfoPtr = m_SavedJobInfo;
        SCREEN_WIDTH = m_ScreenWidth;
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }
    QVariant Indexed(int id, int boom, int section) const
    {
        return m_Config.GetParamIndexed2(EParamID(id), boom, section);
    }

    // A stored boom: its type, section widths and nozzles; it may have up to twenty
    // sections.
    void StoreBoom(int boom, int type, const std::vector<double> &widths, const std::vector<int> &nozzles = {})
    {
        // The count of booms is only ever raised, so booms may be stored in any order. A test that
        // needs fewer booms than an earlier loop round has to lower 6572 itself.
        SetParam(6572, std::max(Param(6572).toInt(), boom + 1));
        SetParam(6433 + boom, type);
        // Written by each call, so a test that wants another maximum must set it after StoreBoom.
        SetParam(6439 + boom, 20);
        SetParam(48 + boom, int(widths.size()));
        for (std::size_t i = 0; i < widths.size(); ++i) {
            m_Config.SetParamIndexed(EParamID(1633), boom, int(i), widths[i], false);
            // Sections beyond the end of the nozzle list get 0, which also overwrites what an
            // earlier call stored.
            m_Config.SetParamIndexed(EParamID(289), boom, int(i), i < nozzles.size() ? nozzles[i] : 0, false);
        }
    }

    // The Tarkel ECU on a sprayer; boom 0 of count sections of 1 m with its condensed list.
    void StoreECUSprayer(int count, const QString &condensed, int boom = 0)
    {
        SetParam(6565, 0);
        SetParam(6564, 0);
        StoreBoom(boom, Liquid, std::vector<double>(std::size_t(count), 1.0));
        SetParam(6445 + boom, condensed);
    }

    void UseFeatureManager()
    {
        m_Features = std::make_unique<TFeatureManager>(&m_Config, nullptr, nullptr, nullptr);
        // The controller gets a plain pointer while m_Features keeps the object; TearDown clears
        // the pointer before the object goes. Without a feature manager the page has one boom and
        // no tabs.
        m_Controller.m_featureManager = m_Features.get();
    }

    TASCSections &Open()
    {
        // Opening again replaces the page: the new one is constructed first and the old one is
        // destroyed by the assignment, so unsaved edits of the old page are gone.
        m_Page = std::make_unique<TASCSections>(nullptr, &m_Levels);
        m_Page->ShowWindow(true);
        return *m_Page;
    }

    // Walks the page's own steps for editing an option row. False means the page did not start the
    // edit, which is how the tests recognise a hidden or locked row.
    bool EditRow(int row, double value)
    {
        m_Page->OnEditOption(row);
        if (!m_Page->IsEditing())
            return false;
        m_Page->SetEditedValue(value);
        m_Page->OnFinishedEditing();
        return true;
    }

    // The same for a table cell; false means the page did not open the cell for editing.
    bool EditCell(int row, int column, double value)
    {
        m_Page->OnItemClicked(row, column);
        if (!m_Page->IsTableEditing())
            return false;
        m_Page->SetEditedTableValue(value);
        m_Page->OnFinishedTableEditing();
        return true;
    }

    // The option of the "ECU" column that reads text.
    bool ChooseECU(int row, const QString &text)
    {
        // The value of an edited ECU cell is the position of the text among the column's options,
        // not the ECU number. A text that is not offered gives -1 and the function returns false
        // without touching the cell.
        const int option = m_Page->GetTableColumn(ECU)->Texts.values().indexOf(text);
        return option >= 0 && EditCell(row, ECU, option);
    }

    // One entry per section in row order, counted from 0; -1 marks a section without an ECU.
    std::vector<int> ECUs() const
    {
        std::vector<int> ecus;
        for (const TSectionTableRow &section : m_Page->GetSections())
            ecus.push_back(section.ecuChannel);
        return ecus;
    }

    QString CellText(int row, int column) const { return m_Page->GetTableStringValue(row, column); }
    // A title too wide for its column goes on two lines: read as one.
    QString Title(int column) const
    {
        return m_Page->GetTable()->horizontalHeaderItem(column)->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    QString InvalidSetupMessage() const { return m_Page->GetInvalidSetupDialog()->GetMessage(); }

    static void SetJobInProgress(bool inProgress)
    {
        // The job's lock is held for writing until the function returns, so the flag is never
        // changed without it.
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetJobInProgress(inProgress);
    }

    // Declared first and so destroyed last: the feature manager further down holds a pointer to
    // it.
    TConfigManager m_Config;
    TJobInfo m_JobInfo;
    TJobInfo *m_SavedJobInfo = nullptr;
    TVerdaController m_Controller;
    TAppUserLevels m_Levels {nullptr};
    std::unique_ptr<TFeatureManager> m_Features;
    std::unique_ptr<TASCSections> m_Page;
    int m_ScreenWidth = 0;
};

} // namespace

TEST_F(TASCSectionsTest, StoredWidthsBelowTheSmallestReadAsItAndAreStoredBack)
{
    // The first two widths both read as 0.01, which with 2.5 makes the 2.52 m of the title.
    StoreBoom(0, Generic, {0.0, 0.004, 2.5});
    Open();
    ASSERT_EQ(m_Page->GetSections().size(), 3u);
    // Compared as float so that the last digits of a double cannot decide the test.
    EXPECT_EQ(float(m_Page->GetSections()[0].width), 0.01f);
    EXPECT_EQ(float(m_Page->GetSections()[1].width), 0.01f);
    EXPECT_EQ(CellText(0, Width), "0.01");
    EXPECT_EQ(CellText(2, Width), "2.5");
    EXPECT_EQ(Title(Width), "Width (2.52 m)");

    // Closing writes the raised width back even though nothing was edited.
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(float(Indexed(1633, 0, 0).toDouble()), 0.01f);
    EXPECT_EQ(Indexed(1633, 0, 2).toDouble(), 2.5);
}

TEST_F(TASCSectionsTest, TheTotalWidthMayReachButNotPassOneHundred)
{
    // The limit itself is allowed: 60 + 40 passes, while 60 + 40.01 = 100.01 and 99 + 1 + 0.01 =
    // 100.01 are refused.
    const struct
    {
        std::vector<double> widths;
        bool valid;
    } cases[] = {
        {{60.0, 40.0}, true},
        {{25.0, 25.0, 25.0, 25.0}, true},
        {{60.0, 40.01}, false},
        {{99.0, 1.0, 0.01}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.widths.back());
        // Stored as 1 m each and then edited to the case's widths, so a refused close can be told
        // by the 1.0 still in the store.
        StoreBoom(0, Generic, std::vector<double>(c.widths.size(), 1.0));
        Open();
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            ASSERT_TRUE(EditCell(int(i), Width, c.widths[i]));
        EXPECT_EQ(m_Page->SafeToCloseWindow(), c.valid);
        EXPECT_EQ(m_Page->GetInvalidSetupDialog()->isVisible(), !c.valid);
        EXPECT_EQ(Indexed(1633, 0, 1).toDouble(), c.valid ? c.widths[1] : 1.0) << "refused: nothing stored";
        if (!c.valid) {
            EXPECT_EQ(InvalidSetupMessage(),
                      "Total width must not exceed 100.00 m. Please adjust section count and/or width.");
        }
    }
}

TEST_F(TASCSectionsTest, TheSectionCountAddsDefaultRowsOrDropsTheLastOnes)
{
    StoreBoom(0, Liquid, {2.0, 3.0, 4.0}, {4, 5, 6});
    // Set to true beforehand so that the edit can be seen to clear it.
    SetParam(6573, true);
    Open();
    ASSERT_TRUE(EditRow(0, 5));
    ASSERT_EQ(m_Page->GetSections().size(), 5u);
    // The two added rows are 0.1 m wide each, so the title goes from 9.00 m to 9.20 m.
    const TSectionTableRow added = m_Page->GetSections()[4];
    EXPECT_EQ(added.width, 0.1);
    EXPECT_EQ(added.lowSpeedShutoff, 0.0);
    EXPECT_EQ(added.nozzles, 0);
    EXPECT_EQ(added.ecuChannel, -1);
    EXPECT_FALSE(Param(6573).toBool());
    EXPECT_EQ(m_Page->GetTable()->rowCount(), 5);
    EXPECT_EQ(Title(Width), "Width (9.20 m)");

    // Cut from the end: the rows with 4 and 5 nozzles stay, which makes the 9 in the title.
    ASSERT_TRUE(EditRow(0, 2));
    EXPECT_EQ(m_Page->GetTable()->rowCount(), 2);
    EXPECT_EQ(Title(Nozzles), "Nozzles (9)");
    EXPECT_EQ(Param(48).toInt(), 3) << "nothing stored before closing";
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Param(48).toInt(), 2);
}

TEST_F(TASCSectionsTest, AStoredCountAboveTheBoomsMaximumIsCutAndStored)
{
    for (int controller : {0, 1, 2}) {
        SCOPED_TRACE(controller);
        SetParam(6565, controller);
        SetParam(6580, 2);
        StoreBoom(0, Generic, std::vector<double>(8, 1.0));
        // Comes after StoreBoom, which would put the maximum back to 20.
        SetParam(6439, 6);
        Open();
        EXPECT_EQ(m_Page->GetSections().size(), 6u);
        EXPECT_EQ(m_Page->GetProperty(0)->Maximum, 6);
        // The page already shows six rows, but the stored count stays at 8 until closing.
        EXPECT_EQ(Param(48).toInt(), 8);
        EXPECT_TRUE(m_Page->SafeToCloseWindow());
        EXPECT_EQ(Param(48).toInt(), 6);
    }
}

// An ECU that switches its boom as a whole allows exactly one section: the page offers
// one, not its own limit.
TEST_F(TASCSectionsTest, ABoomWhoseECUAllowsOneSectionIsOfferedOne)
{
    SetParam(6580, 2);
    StoreBoom(0, Generic, std::vector<double>(3, 2.0));
    SetParam(6439, 1);
    Open();
    EXPECT_EQ(m_Page->GetProperty(0)->Maximum, 1);
    EXPECT_EQ(m_Page->GetSections().size(), 1u);
    EXPECT_EQ(m_Page->GetTable()->rowCount(), 1);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Param(48).toInt(), 1);
}

// A boom whose most sections were never set up (no ECU wrote them, as on a console that
// switches the sections itself) shows its sections, and leaving the page keeps them.
TEST_F(TASCSectionsTest, ABoomWithoutAStoredMaximumShowsItsSectionsAndLeavingKeepsThem)
{
    UseFeatureManager();
    for (int boom : {0, 1, 2})
        StoreBoom(boom, Generic, std::vector<double>(8, 3.0));
    // Replaces the maximum that StoreBoom has just written by an invalid QVariant, the state of a
    // parameter that was never set.
    for (int boom : {0, 1, 2})
        m_Config.SetParam(EParamID(6439 + boom), QVariant(), false);
    Open();
    EXPECT_EQ(m_Page->GetSections().size(), 8u);
    EXPECT_EQ(m_Page->GetTable()->rowCount(), 8);
    EXPECT_EQ(m_Page->GetTableStringValue(7, Width), QStringLiteral("3"));
    EXPECT_EQ(Title(Width), "Width (24.00 m)");
    // A missing maximum must not be treated like a maximum of one, which hides a tab.
    for (int tab : {0, 1, 2})
        EXPECT_TRUE(m_Page->IsTabBarButtonVisible(tab)) << tab;
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Param(48).toInt(), 8);
    EXPECT_EQ(Indexed(1633, 0, 7).toDouble(), 3.0);
}

TEST_F(TASCSectionsTest, ASectionSetupOwnedByTheISOBUSImplementCannotBeEdited)
{
    const QString notPermitted = "Changes to the section configuration must be made directly in the ECU.";
    // Ownership 0 and 1 refuse the edit and say so in the dialog. Ownership 2 allows it, except
    // during a job, when the edit is refused without this dialog.
    const struct
    {
        int ownership;
        bool job;
        bool editable;
        bool notPermittedShown;
    } cases[] = {
        {0, false, false, true},
        {1, false, false, true},
        {2, false, true, false},
        {2, true, false, false},
    };
    SetParam(6565, 1);
    StoreBoom(0, Generic, {1.0, 1.0});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ownership);
        SCOPED_TRACE(c.job);
        SetParam(6580, c.ownership);
        SetJobInProgress(c.job);
        Open();
        // The dialog is static and thus shared by the pages of all rounds. It is hidden before
        // each attempt so that its visibility tells about that attempt alone.
        TMessageDialog *dialog = TASCSections::GetNotPermittedDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTitle(), "Operation Not Permitted");
        EXPECT_EQ(dialog->GetMessage(), notPermitted);
        dialog->hide();

        EXPECT_EQ(EditRow(0, 4), c.editable);
        EXPECT_EQ(dialog->isVisible(), c.notPermittedShown);
        dialog->hide();
        EXPECT_EQ(EditCell(0, Width, 3.0), c.editable);
        EXPECT_EQ(dialog->isVisible(), c.notPermittedShown);
        dialog->hide();
        // The refused edit leaves the two stored sections; the accepted one has made four.
        EXPECT_EQ(m_Page->GetSections().size(), c.editable ? 4u : 2u);
    }
}

TEST_F(TASCSectionsTest, AnImplementGeometryFromISOBUSReloadsThePage)
{
    SetParam(6565, 1);
    SetParam(6580, 2);
    StoreBoom(0, Generic, {1.0, 1.0});
    Open();
    // An unsaved edit that the reload must throw away: after the signal the page shows the three
    // stored sections of 2 m, not the five edited ones.
    ASSERT_TRUE(EditRow(0, 5));
    StoreBoom(0, Generic, {2.0, 2.0, 2.0});
    emit m_Controller.ImplementGeometryRetrievedFromISOBUS();
    EXPECT_EQ(m_Page->GetSections().size(), 3u);
    EXPECT_EQ(Title(Width), "Width (6.00 m)");
}

TEST_F(TASCSectionsTest, EveryBoomButDownForceBoomsGetsATabLabelledWithItsNumber)
{
    // A down-force boom takes no tab at all, so in the last row the second tab is labelled "Boom
    // 3". A boom of one section at most does get a tab, but a hidden one. With a single boom left
    // there is no tab bar.
    const struct
    {
        const char *name;
        std::vector<int> types;
        std::vector<int> maxima;
        bool tabBar;
        QStringList labels;
        std::vector<bool> shown;
    } cases[] = {
        {"liquid and down force", {Liquid, DownForce}, {20, 20}, false, {}, {}},
        {"two liquid", {Liquid, Liquid}, {20, 20}, true, {"Boom 1", "Boom 2"}, {true, true}},
        {"one section at most", {Liquid, Generic}, {20, 1}, true, {"Boom 1", "Boom 2"}, {true, false}},
        {"down force between", {Granular, DownForce, Liquid}, {20, 20, 20}, true, {"Boom 1", "Boom 3"}, {true, true}},
    };
    UseFeatureManager();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly, because the booms here are not stored through StoreBoom and the count
        // has to be exactly that of the row.
        SetParam(6572, int(c.types.size()));
        for (std::size_t boom = 0; boom < c.types.size(); ++boom) {
            SetParam(6433 + int(boom), c.types[boom]);
            SetParam(6439 + int(boom), c.maxima[boom]);
        }
        Open();
        EXPECT_EQ(m_Page->IsTabBarVisible(), c.tabBar);
        for (int tab = 0; tab < c.labels.size(); ++tab) {
            ASSERT_NE(m_Page->GetTabButton(tab), nullptr);
            EXPECT_EQ(m_Page->GetTabButton(tab)->text(), c.labels[tab]);
            EXPECT_EQ(m_Page->IsTabBarButtonVisible(tab), c.shown[std::size_t(tab)]);
        }
    }
}

// A tab stands for the boom it is labelled with, for every parameter it reads and writes.
TEST_F(TASCSectionsTest, TheSecondTabEditsTheBoomItNames)
{
    UseFeatureManager();
    StoreBoom(0, Granular, {1.0});
    StoreBoom(1, DownForce, {5.0, 5.0});
    StoreBoom(2, Liquid, {2.0, 2.0, 2.0});
    Open();
    // Tab 1 stands for boom 2, as the down-force boom 1 has no tab; using the tab's index as the
    // boom would edit the wrong one.
    m_Page->GetTabButton(1)->click();
    EXPECT_EQ(m_Page->GetBoom(), 2);
    EXPECT_EQ(m_Page->GetSections().size(), 3u);
    EXPECT_EQ(m_Page->GetProperty(0)->OptionKeys.value(0), "SectionCount");
    ASSERT_TRUE(EditCell(0, Width, 4.0));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Indexed(1633, 2, 0).toDouble(), 4.0);
    // Boom 1 keeps its width, which it would lose if the tab's index were used for writing.
    EXPECT_EQ(Indexed(1633, 1, 0).toDouble(), 5.0);

    // The option's key depends on the boom's type, so switching from the liquid to the granular
    // boom changes it.
    m_Page->GetTabButton(0)->click();
    EXPECT_EQ(m_Page->GetProperty(0)->OptionKeys.value(0), "SectionCountSeeder");
    EXPECT_TRUE(m_Page->GetTable()->isColumnHidden(Nozzles)) << "nozzles only for a liquid boom";
}

TEST_F(TASCSectionsTest, ColumnTitlesFollowEveryEdit)
{
    StoreBoom(0, Liquid, {1.25, 1.25}, {3, 4});
    Open();
    EXPECT_EQ(Title(Width), "Width (2.50 m)");
    EXPECT_EQ(Title(Nozzles), "Nozzles (7)");
    // The title is recomputed from the rows: 1.25 + 2.0 = 3.25 m, and below 10 + 4 = 14 nozzles.
    ASSERT_TRUE(EditCell(1, Width, 2.0));
    EXPECT_EQ(Title(Width), "Width (3.25 m)");
    ASSERT_TRUE(EditCell(0, Nozzles, 10.0));
    EXPECT_EQ(Title(Nozzles), "Nozzles (14)");
    EXPECT_EQ(m_Page->GetSections()[0].nozzles, 10);
}

TEST_F(TASCSectionsTest, ClosingHandsEveryBoomsStoredWidthToTheController)
{
    StoreBoom(0, Generic, {1.0, 1.0});
    StoreBoom(1, Generic, {1.5, 2.5, 3.0});
    StoreBoom(2, DownForce, {0.5});
    // Set after StoreBoom, which wrote 3. Boom 1 then totals 1.5 + 2.5 = 4.0 and its stored 3.0 is
    // left out.
    SetParam(48 + 1, 2); // the third stored width lies beyond the boom's sections
    Open();
    ASSERT_TRUE(EditCell(0, Width, 4.0));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    // The totals lie in 12 and up, one per boom. Boom 0 has its edited 4 + 1; booms 1 and 2 get
    // theirs although only boom 0 was open, the down-force boom included.
    EXPECT_EQ(Param(12).toDouble(), 5.0);
    EXPECT_EQ(Param(13).toDouble(), 4.0);
    EXPECT_EQ(Param(14).toDouble(), 0.5);
}

TEST_F(TASCSectionsTest, SteeringCannotEngageWhileThePageIsOpen)
{
    StoreBoom(0, Generic, {1.0});
    // Each proxy is a temporary; the flag set through one is read through the next, so they work
    // on shared state.
    TGuidanceInfoProxy().SetEngageAllowed(true);
    Open();
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    // The edit clears 6573, and hiding the page sets it again together with the permission to
    // engage.
    ASSERT_TRUE(EditRow(0, 2));
    EXPECT_FALSE(Param(6573).toBool());
    m_Page->HideWindow();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    EXPECT_TRUE(Param(6573).toBool());
}

TEST_F(TASCSectionsTest, TheReverseSectionDriveIsOfferedWithTheTarkelECUOutsideSpreaders)
{
    const struct
    {
        int controller;
        int kind;
        bool shown;
    } cases[] = {{0, 0, true}, {0, 4, true}, {0, 1, false}, {1, 0, false}, {2, 0, false}, {3, 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.controller);
        SCOPED_TRACE(c.kind);
        SetParam(6565, c.controller);
        SetParam(6564, c.kind);
        // Reset in each round, since the round before may have stored true.
        SetParam(6463, false);
        StoreBoom(0, Generic, {1.0});
        Open();
        EXPECT_EQ(m_Page->GetProperty(2)->Shown, c.shown);
        EXPECT_EQ(EditRow(2, 1), c.shown);
        // Read without closing the page: this option does not wait for SafeToCloseWindow as the
        // section rows do.
        EXPECT_EQ(Param(6463).toBool(), c.shown) << "written at once";
    }
}

TEST_F(TASCSectionsTest, TheTableIsHalfWidthOnWideScreensButNotWithTheECUColumn)
{
    for (int width : {480, 800, 1024}) {
        SCOPED_TRACE(width);
        SCREEN_WIDTH = width;
        // Puts back the controller that StoreECUSprayer changed in the round before.
        SetParam(6565, 2);
        StoreBoom(0, Generic, {1.0});
        Open();
        // Half width starts at 800: 480 gives the full table, 800 and 1024 the half one.
        EXPECT_EQ(m_Page->IsHalfWidthTable(), width > 799);
        // Two runs bring up the ECU column, which needs the full width on any of the three
        // screens.
        StoreECUSprayer(4, "2,0,2,1,2");
        Open();
        EXPECT_FALSE(m_Page->IsHalfWidthTable());
    }
}

// A list of fewer than two runs: the ECU of parameter 6574 drives the first ten sections.
TEST_F(TASCSectionsTest, WithoutSeveralRunsOneECUDrivesTheFirstTenSections)
{
    for (const QString &condensed : {QString(), QStringLiteral("1,3,4")}) {
        SCOPED_TRACE(condensed.toStdString());
        StoreECUSprayer(12, condensed);
        // ECU 2 must win even over the single run "1,3,4", which names ECU 3 for four sections.
        SetParam(6574, 2);
        Open();
        // Twelve sections, of which sections 11 and 12 get no ECU and read "----"; the others read
        // "3", the 1-based form of ECU 2.
        std::vector<int> expected(12, 2);
        expected[10] = expected[11] = -1;
        EXPECT_EQ(ECUs(), expected);
        EXPECT_EQ(m_Page->GetECUList(), std::vector<unsigned> {2});
        EXPECT_TRUE(m_Page->GetTable()->isColumnHidden(ECU));
        EXPECT_FALSE(m_Page->GetTable()->isColumnHidden(LowSpeed));
        // The smallest section count follows the number of runs in the list, 0 or 1 here and 2 for
        // a list of two runs.
        EXPECT_EQ(m_Page->GetProperty(0)->Minimum, condensed.isEmpty() ? 0 : 1);
        EXPECT_EQ(CellText(3, ECU), "3");
        EXPECT_EQ(CellText(11, ECU), "----");
        EXPECT_TRUE(m_Page->SafeToCloseWindow());
        EXPECT_EQ(Param(6445).toString(), condensed) << "not rewritten";
    }
}

TEST_F(TASCSectionsTest, ChoosingAnECUMovesItToABlockOfSections)
{
    StoreECUSprayer(12, "2,0,5,1,7");
    Open();
    EXPECT_EQ(ECUs(), (std::vector<int> {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(m_Page->GetTable()->isColumnHidden(ECU));
    EXPECT_EQ(m_Page->GetTableColumn(ECU)->Texts.values(), (QStringList {"1", "2"}));
    EXPECT_EQ(m_Page->GetProperty(0)->Minimum, 2);
    EXPECT_FALSE(EditCell(0, ECU, 1)) << "the first section's ECU is not chosen";

    // ECU 0 holds five sections and moves as a block to rows 7 to 11. ECU 1 keeps rows 5 and 6,
    // and rows 0 to 4, which ECU 0 has left, are without an ECU.
    ASSERT_TRUE(ChooseECU(7, "1"));
    EXPECT_EQ(ECUs(), (std::vector<int> {-1, -1, -1, -1, -1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CellText(0, ECU), "----");
    EXPECT_EQ(CellText(8, ECU), "1");

    // Refused because of the rows at -1; the message names the first of them, counted from 1.
    EXPECT_FALSE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(InvalidSetupMessage(),
              "Section 1 has an invalid ECU assignment. Please make sure all sections are assigned valid ECUs.");
    EXPECT_EQ(Param(6445).toString(), "2,0,5,1,7");
    // Stored otherwise than by closing, the unassigned sections are not written as a channel.
    m_Page->StoreSettings();
    EXPECT_EQ(Param(6445).toString(), "2,0,5,1,7");
}

TEST_F(TASCSectionsTest, AValidAssignmentIsStoredAsTheCondensedList)
{
    StoreECUSprayer(12, "2,0,6,1,6");
    Open();
    // Row 5 goes from ECU 0 to ECU 1, so the runs change from 6 and 6 to 5 and 7, stored as
    // "2,0,5,1,7".
    ASSERT_TRUE(ChooseECU(5, "2"));
    EXPECT_EQ(ECUs(), (std::vector<int> {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Param(6445).toString(), "2,0,5,1,7");
}

TEST_F(TASCSectionsTest, AnECULeftWithoutSectionsKeepsThePageOpen)
{
    StoreECUSprayer(12, "2,0,6,1,6");
    Open();
    // Dropping the last six rows takes away every section of ECU 1, which the message calls 2.
    ASSERT_TRUE(EditRow(0, 6));
    EXPECT_EQ(ECUs(), std::vector<int>(6, 0));
    EXPECT_FALSE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(InvalidSetupMessage(),
              "The following section control enabled ECUs have not been assigned to any sections yet:\n2\n\n"
              "All section control enabled ECUs must be assigned at least one section.");
    // A refused close stores nothing, not even the new count.
    EXPECT_EQ(Param(48).toInt(), 12);
}

// Each boom keeps its own condensed list; low speed shutoff is stored from the first tab only.
TEST_F(TASCSectionsTest, EachTabReadsItsOwnListAndOnlyTheFirstStoresLowSpeedShutoff)
{
    UseFeatureManager();
    StoreECUSprayer(4, QString(), 0);
    StoreECUSprayer(4, "2,3,2,4,2", 1);
    SetParam(6574, 0);
    // Both booms start with the same shutoff value, so the one that is written can be told apart.
    for (int boom : {0, 1})
        m_Config.SetParamIndexed(EParamID(1249), boom, 0, 1.5, false);
    Open();
    // The first boom's list is empty, so the ECU of 6574 drives it and there is nothing to choose.
    EXPECT_TRUE(m_Page->GetTable()->isColumnHidden(ECU));
    EXPECT_EQ(CellText(0, LowSpeed), "1.5");
    ASSERT_TRUE(EditCell(0, LowSpeed, 7.0));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Indexed(1249, 0, 0).toDouble(), 7.0);
    EXPECT_EQ(Param(6445).toString(), "");

    m_Page->GetTabButton(1)->click();
    EXPECT_EQ(m_Page->GetECUList(), (std::vector<unsigned> {3, 4}));
    EXPECT_EQ(ECUs(), (std::vector<int> {3, 3, 4, 4}));
    EXPECT_FALSE(m_Page->GetTable()->isColumnHidden(ECU));
    ASSERT_TRUE(EditCell(0, LowSpeed, 9.0));
    // "5" is ECU 4. The block now starts at row 1, leaving ECU 3 one section and ECU 4 three,
    // hence "2,3,1,4,3".
    ASSERT_TRUE(ChooseECU(1, "5"));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Indexed(1249, 1, 0).toDouble(), 1.5) << "not stored from the second tab";
    EXPECT_EQ(Param(6446).toString(), "2,3,1,4,3");
}

TEST_F(TASCSectionsTest, ACorruptListCountsOnlyItsValidRuns)
{
    // Created before the page opens, as the warning is expected while the list is read.
    TestSupport::WarningLog warnings;
    // Three runs are announced, and the one of ECU 12 is dropped. The other two cover all six
    // sections, so closing rewrites the list as "2,0,3,1,3".
    StoreECUSprayer(6, "3,0,3,12,2,1,3");
    // ECU 5 must not appear: two valid runs are left, so the single-ECU case does not apply.
    SetParam(6574, 5);
    Open();
    EXPECT_EQ(m_Page->GetECUList(), (std::vector<unsigned> {0, 1}));
    EXPECT_EQ(ECUs(), (std::vector<int> {0, 0, 0, 1, 1, 1}));
    EXPECT_FALSE(warnings.Warnings().isEmpty());
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Param(6445).toString(), "2,0,3,1,3");
}

TEST_F(TASCSectionsTest, TheTitleNamesTheImplementAndTheBoom)
{
    UseFeatureManager();
    StoreBoom(0, Liquid, {1.0});
    StoreBoom(1, DownForce, {1.0});
    StoreBoom(2, Liquid, {1.0});
    SetParam(60 + 2, QStringLiteral("Rear"));
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer 24"));
    Open();
    // Boom 1 is a down-force boom without a tab, so the second tab is boom 2, the one named
    // "Rear".
    m_Page->GetTabButton(1)->click();
    EXPECT_EQ(m_Page->GetScreenTitle(QString()), "Section Setup - Sprayer 24 - Rear");
    EXPECT_EQ(m_Page->GetIndexedButtonTooltip(1, QString()), "Section Setup - Rear");
    EXPECT_EQ(m_Page->GetIndexedButtonTooltip(0, QString()), "Section Setup");
    // The implement's name is not held by the fixture, so TearDown does not reset it; it is
    // cleared here for the tests that follow.
    TSystemSettingsProxy().SetActiveImplement(QString());
}

namespace {

// Section control of the implement that records the settings it is given.
class TRecordingFeatures : public TFeatureManager
{
public:
    explicit TRecordingFeatures(TConfigManager *config)
        : TFeatureManager(config, nullptr, nullptr, nullptr)
    {
    }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return &m_Device; }

    TBaseECUDeviceLogic m_Device;
};

// Entries of the relay function table, next to 1 for section control and the 0 that a freed relay
// reads.
constexpr int DrillControl = 4;
constexpr int AuxiliaryRelay = 5;

// The Zephon relay module; booms set up on it by their 0-based first relay.
class TASCSectionsRelayTest : public TASCSectionsTest
{
protected:
    void SetUp() override
    {
        // Must run first: it installs the configuration and stores controller 2, which is then
        // replaced by 3.
        TASCSectionsTest::SetUp();
        SetParam(6565, 3);
        SetParam(6568, 1);
        m_Features = std::make_unique<TRecordingFeatures>(&m_Config);
        m_Controller.m_featureManager = m_Features.get();
    }

    // The cast holds only while m_Features is the object made in SetUp, so a relay test must not
    // call UseFeatureManager.
    TBaseECUDeviceLogic &SectionControl() { return static_cast<TRecordingFeatures &>(*m_Features).m_Device; }

    // A boom of count sections on the module from relay first, which the relay function
    // table gives to section control.
    void StoreRelayBoom(int boom, int count, int first, bool twoRelays = false, int module = 0)
    {
        StoreBoom(boom, twoRelays ? Granular : Generic, std::vector<double>(std::size_t(count), 1.0));
        SetParam(6457 + boom, twoRelays ? 1 : 0);
        // Replaces the maximum of 20 that StoreBoom has written.
        SetParam(6439 + boom, 12);
        const int perSection = twoRelays ? 2 : 1;
        // The module is read from section 0 even while the boom has no sections.
        m_Config.SetParamIndexed(EParamID(1441), boom, 0, module + 5, false);
        for (int i = 0; i < count; ++i) {
            const int relay = first + i * perSection;
            m_Config.SetParamIndexed(EParamID(1441), boom, i, module + 5, false);
            m_Config.SetParamIndexed(EParamID(673), boom, i, relay, false);
            if (twoRelays)
                m_Config.SetParamIndexed(EParamID(865), boom, i, relay + 1, false);
            m_Config.SetParamIndexed(EParamID(1057), boom, i, twoRelays ? 1 : 0, false);
            for (int r = relay; r < relay + perSection; ++r)
                SetRelayFunction(module, r, 1);
        }
        // The loop writes no relay for a boom without sections, yet its first relay still has to
        // be known.
        if (count == 0)
            m_Config.SetParamIndexed(EParamID(673), boom, 0, first, false);
    }

    void SetRelayFunction(int module, int relay, int function)
    {
        m_Config.SetParamIndexed(EParamID(6663), module, relay, function, false);
    }
    int RelayFunction(int module, int relay) const { return Indexed(6663, module, relay).toInt(); }
    // Covers relays 0 to 7 only; what happens to higher relays does not show in the expected
    // lists.
    std::vector<int> RelayFunctions(int module) const
    {
        std::vector<int> functions;
        for (int relay = 0; relay < 8; ++relay)
            functions.push_back(RelayFunction(module, relay));
        return functions;
    }

    QString HintText() const { return m_Page->GetHintLabel()->text(); }
};

} // namespace

TEST_F(TASCSectionsRelayTest, TheFirstRelayFitsTheSectionsBeforeTheNextBoomOnTheModule)
{
    // The maximum is the last first relay that still fits the sections. Alone, three sections end
    // at relay 24, so 24 - 3 + 1 = 22, or 24 - 6 + 1 = 19 with two relays each. A next boom at
    // 0-based 10 is relay 11: three sections give 11 - 3 = 8, and starting at 5 leaves relays 5 to
    // 10, six sections, three of them free. One section still reserves two relays, so 11 - 2 = 9.
    const struct
    {
        const char *name;
        bool twoRelays;
        int count;
        int nextBoomRelay; // 0-based; -1 for none
        int firstRelay;    // as edited, 1-based
        int available;
        double maximum;
        QString hint;
    } cases[] = {
        {"alone", false, 3, -1, 1, 12, 22, "9 section(s) available."},
        {"alone, two relays each", true, 3, -1, 1, 12, 19, "9 section(s) available."},
        {"next boom at relay 10", false, 3, 10, 5, 6, 8, "3 section(s) available."},
        {"room kept for two sections", false, 1, 10, 9, 2, 9, "1 section(s) available."},
        {"next boom, two relays each", true, 2, 10, 5, 3, 7, "1 section(s) available."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the second boom of the round before, because StoreRelayBoom only raises the
        // count.
        SetParam(6572, 1);
        StoreRelayBoom(0, c.count, 0, c.twoRelays);
        if (c.nextBoomRelay >= 0)
            StoreRelayBoom(1, 2, c.nextBoomRelay);
        Open();
        EXPECT_EQ(m_Page->GetProperty(1)->Minimum, 1);
        ASSERT_TRUE(EditRow(1, c.firstRelay));
        EXPECT_EQ(m_Page->GetFirstRelay(), c.firstRelay);
        EXPECT_EQ(m_Page->GetAvailableSections(), c.available);
        // The count's limit follows the edited first relay at once, without closing the page.
        EXPECT_EQ(m_Page->GetProperty(0)->Maximum, c.available);
        EXPECT_EQ(m_Page->GetProperty(1)->Maximum, c.maximum);
        EXPECT_EQ(HintText(), c.hint);
        EXPECT_FALSE(m_Page->GetHintLabel()->isHidden());
        EXPECT_FALSE(Param(6573).toBool()) << "the edit marks the set-up as changed";
    }
}

TEST_F(TASCSectionsRelayTest, MoreSectionsThanAvailableAreKeptAndTheHintStopsAtNone)
{
    m_Controller.m_featureManager = nullptr; // one boom on the page, no tabs
    // Eight sections from relay 4 would run into the boom at relay 10, which leaves room for six.
    // The rows stay at eight, unlike without the relay module, where they are cut, and the hint
    // says 0 instead of 6 - 8 = -2.
    StoreRelayBoom(0, 8, 4);
    StoreRelayBoom(1, 2, 10);
    SetParam(6439, 6);
    Open();
    EXPECT_EQ(m_Page->GetSections().size(), 8u);
    EXPECT_EQ(m_Page->GetProperty(0)->Maximum, 6);
    EXPECT_EQ(m_Page->GetProperty(1)->Value, 5);
    EXPECT_EQ(HintText(), "0 section(s) available.");
    EXPECT_EQ(m_Page->GetHintLabel()->pos(), QPoint(100, 260)) << "no tab to place it beside";
}

TEST_F(TASCSectionsRelayTest, ThePreviousBoomKeepsRoomForItsSectionsAndAtLeastTwo)
{
    // The previous boom starts at relay 1. Three sections take relays 1 to 3, so 4 is the
    // smallest; one section still reserves two, giving 3; three sections of two relays take six,
    // giving 7.
    const struct
    {
        const char *name;
        int previousCount;
        bool previousTwoRelays;
        double minimum;
    } cases[] = {
        {"three sections", 3, false, 4},
        {"one section, room for two", 1, false, 3},
        {"three sections of two relays", 3, true, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StoreRelayBoom(0, c.previousCount, 0, c.previousTwoRelays);
        StoreRelayBoom(1, 2, 8);
        Open();
        ASSERT_TRUE(m_Page->IsTabBarVisible());
        m_Page->GetTabButton(1)->click();
        ASSERT_EQ(m_Page->GetBoom(), 1);
        EXPECT_EQ(m_Page->GetPreviousBoomOnSameModule(), 0);
        EXPECT_EQ(m_Page->GetNextBoomOnSameModule(), -1);
        EXPECT_EQ(m_Page->GetProperty(1)->Minimum, c.minimum);
        // The row counts relays from 1, so the stored 8 reads 9.
        EXPECT_EQ(m_Page->GetProperty(1)->Value, 9);
        EXPECT_EQ(m_Page->GetHintLabel()->pos(), m_Page->GetLastButtonPosition() + QPoint(9, 5));
    }
}

TEST_F(TASCSectionsRelayTest, NeighboursAreFoundOnTheSameModuleOnly)
{
    // The open boom 0 starts at relay 6. Booms 2 and 3 lie above it at 12, booms 4 and 5 below it
    // at 2, and each tie goes to the lower boom number. Boom 1 at relay 0 does not count.
    StoreRelayBoom(0, 2, 6);
    StoreRelayBoom(1, 2, 0, false, 1); // another module
    StoreRelayBoom(2, 2, 12);
    StoreRelayBoom(3, 2, 12);
    StoreRelayBoom(4, 2, 2);
    StoreRelayBoom(5, 2, 2);
    Open();
    EXPECT_EQ(m_Page->GetNextBoomOnSameModule(), 2) << "the lower boom on equal first relays";
    EXPECT_EQ(m_Page->GetPreviousBoomOnSameModule(), 4);
}

TEST_F(TASCSectionsRelayTest, RowsFollowTheUsersAccess)
{
    StoreRelayBoom(0, 2, 0);
    for (int locked : {107, 108}) {
        SCOPED_TRACE(locked);
        m_Levels.SetControlLocked(EControl(locked), true);
        Open();
        EXPECT_EQ(m_Page->GetProperty(1)->Shown, locked != 107);
        EXPECT_EQ(m_Page->GetProperty(2)->Shown, locked != 108) << "also without the Tarkel ECU";
        // m_Levels outlives the page, so the lock is lifted before the next round locks the other
        // control.
        m_Levels.SetControlLocked(EControl(locked), false);
    }
}

// Each boom has its own two-relays setting: the edited boom's decides, not the first boom's.
TEST_F(TASCSectionsRelayTest, SectionsOfTwoRelaysTakeConsecutivePairs)
{
    // In the first row three sections of two relays take relays 0 to 5. In the second, relay 0
    // belongs to boom 0 and boom 1 fills 2 to 7. In the third, boom 0 has 0 and 1, and boom 1
    // takes 4, 5 and 6, one each.
    const struct
    {
        const char *name;
        bool firstTwoRelays;
        bool secondTwoRelays;
        int secondRelay; // 0-based, of the second boom's first section
        int edited;
        int perSection;
        std::vector<int> functions;
    } cases[] = {
        {"the first boom of two relays", true, false, 12, 0, 2, {1, 1, 1, 1, 1, 1, 0, 0}},
        {"the second boom alone of two relays", false, true, 2, 1, 2, {1, 0, 1, 1, 1, 1, 1, 1}},
        {"the second boom of one relay after one of two", true, false, 4, 1, 1, {1, 1, 0, 0, 1, 1, 1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one configuration, so the relays taken in the round before are cleared
        // first.
        for (int relay = 0; relay < 24; ++relay)
            SetRelayFunction(0, relay, 0);
        StoreRelayBoom(0, 1, 0, c.firstTwoRelays);
        StoreRelayBoom(1, 1, c.secondRelay, c.secondTwoRelays);
        Open();
        if (c.edited == 1)
            m_Page->GetTabButton(1)->click();
        ASSERT_EQ(m_Page->GetBoom(), c.edited);
        // Raised from one section to three, so the relays of the last two sections are written by
        // the page and not by the fixture.
        ASSERT_TRUE(EditRow(0, 3));
        EXPECT_TRUE(m_Page->SafeToCloseWindow());
        EXPECT_EQ(Param(48 + c.edited).toInt(), 3);
        const int first = c.edited == 0 ? 0 : c.secondRelay;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const int relay = first + c.perSection * i;
            EXPECT_EQ(Indexed(673, c.edited, i).toInt(), relay);
            if (c.perSection == 2)
                EXPECT_EQ(Indexed(865, c.edited, i).toInt(), relay + 1);
            EXPECT_EQ(Indexed(1057, c.edited, i).toInt(), c.perSection == 2 ? 1 : 0);
            EXPECT_EQ(Indexed(1441, c.edited, i).toInt(), 5);
        }
        EXPECT_EQ(RelayFunctions(0), c.functions);
    }
}

TEST_F(TASCSectionsRelayTest, AChangedCountFreesTheOldRelaysAndLeavesTheAvailableSections)
{
    // Boom 0 holds relays 0 to 2 and boom 1 relays 3 to 6. With two sections boom 1 keeps 3 and 4,
    // and 5 and 6 go back to 0.
    StoreRelayBoom(0, 3, 0);
    StoreRelayBoom(1, 4, 3);
    SetParam(6439, 3);
    Open();
    m_Page->GetTabButton(1)->click();
    ASSERT_TRUE(EditRow(0, 2));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Param(49).toInt(), 2);
    EXPECT_EQ(Indexed(1057, 1, 0).toInt(), 0);
    EXPECT_EQ(RelayFunctions(0), (std::vector<int> {1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Param(6439).toInt(), 3) << "the previous boom keeps its available sections";
    EXPECT_EQ(Param(6440).toInt(), 12);
}

TEST_F(TASCSectionsRelayTest, AMovedFirstRelayResizesThePreviousBoom)
{
    StoreRelayBoom(0, 3, 0);
    StoreRelayBoom(1, 2, 3);
    Open();
    m_Page->GetTabButton(1)->click();
    // Relay 8 on the page is 7 in the store. The two sections move from relays 3 and 4 to 7 and 8;
    // the old ones are freed, and relay 8 lies just past the end of the compared list.
    ASSERT_TRUE(EditRow(1, 8));
    EXPECT_EQ(m_Page->GetAvailableSections(), 12);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Indexed(673, 1, 0).toInt(), 7);
    EXPECT_EQ(Indexed(673, 1, 1).toInt(), 8);
    EXPECT_EQ(RelayFunctions(0), (std::vector<int> {1, 1, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Param(6440).toInt(), 12);
    EXPECT_EQ(Param(6439).toInt(), 7) << "relays 0 to 6 are left to the previous boom";
}

TEST_F(TASCSectionsRelayTest, AnUnchangedBoomRewritesNoRelay)
{
    StoreRelayBoom(0, 2, 0);
    // Taken from boom 0 behind the page's back; were the relays written on every close, this would
    // be overwritten with 1.
    SetRelayFunction(0, 1, DrillControl); // changed elsewhere since
    Open();
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(RelayFunction(0, 1), DrillControl);
    EXPECT_EQ(SectionControl().GetSetting(0), 0);
    EXPECT_FALSE(m_Page->GetWarningDialog()->isVisible());
}

TEST_F(TASCSectionsRelayTest, TakingTheDrillAndAuxiliaryRelaysSwitchesThemOffWithOneWarning)
{
    StoreRelayBoom(0, 1, 0);
    SetRelayFunction(0, 1, DrillControl);
    SetRelayFunction(0, 2, AuxiliaryRelay);
    Open();
    // The two new sections need relays 1 and 2, which belong to drill control and the auxiliary
    // relay.
    ASSERT_TRUE(EditRow(0, 3));
    EXPECT_FALSE(m_Page->SafeToCloseWindow()) << "closed only after the warning is confirmed";
    // The relays are already rewritten and both settings are -1 although the close is refused: the
    // refusal only keeps the page open until the warning is confirmed.
    EXPECT_EQ(RelayFunctions(0), (std::vector<int> {1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SectionControl().GetSetting(0), -1);
    EXPECT_EQ(SectionControl().GetSetting(13), -1);
    TMessageDialog *warning = m_Page->GetWarningDialog();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->GetMessage(),
              "The relay used for drill control is needed for section control, so drill control has been disabled."
              "\n\nThe auxiliary relay is needed for section control, so the auxiliary relay has been disabled.");

    const QString text = warning->GetMessage();
    // A second attempt finds no relay left to take over, so it must neither let the page close nor
    // rebuild the text.
    EXPECT_FALSE(m_Page->SafeToCloseWindow()) << "still unconfirmed";
    EXPECT_EQ(warning->GetMessage(), text) << "the warning keeps its text until confirmed";
    // Emitting the dialog's signal confirms it without a click; this ends the pending state and
    // the next close succeeds.
    emit warning->Ok();
    EXPECT_FALSE(m_Page->IsWarningPending());
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
}

TEST_F(TASCSectionsRelayTest, WithoutSectionControlTheRelayIsTakenWithoutAWarning)
{
    // Without a feature manager there is no device to switch off, so the close goes through at
    // once, but the relay still becomes a section control relay.
    m_Controller.m_featureManager = nullptr;
    StoreRelayBoom(0, 1, 0);
    SetRelayFunction(0, 1, DrillControl);
    Open();
    ASSERT_TRUE(EditRow(0, 2));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(RelayFunction(0, 1), 1);
    EXPECT_FALSE(m_Page->IsWarningPending());
}

} // namespace asc_sections_test
