/*
 * Exercises the tank setup pages of seeders and sprayers: it seeds numbered parameters, opens a
 * page on a chosen tab and checks which rows appear, what they offer and what is written back. A
 * test seeds first, through Tanks, Booms and Set, and then calls Open, because the page builds its
 * rows from the parameters it finds. Edits go through Edit or EditName; some reach the parameters
 * at once and others when SafeToCloseWindow accepts the page, which Listen and WrittenIds tell
 * apart. Per-tank parameters lie in blocks addressed as a base plus a zero-based tank index, so
 * 6816 + 1 is the second tank's type. Loops that seed a fresh set of tanks call Clear first, since
 * the cases of one test share a fixture.
 */
#include "SetupPageFixture.h"
#include "TAppUserLevels.h"
#include "TIdleSteeringLink.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobInfoScope.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSeederGranularSettingsTank.h"
#include "TSeederLiquidSettingsFlow.h"
#include "TSeederLiquidSettingsTank.h"
#include "TSeederNH3SettingsFlow.h"
#include "TSeederNH3SettingsTank.h"
#include "TSprayerSettingsTank.h"
#include "TSystemSettingsProxy.h"
#include "TTankMapping.h"
#include "TUnits.h"

#include <QApplication>
#include <QPushButton>
#include <QReadWriteLock>

#include <memory>

namespace implement_settings_tank_test {

namespace {

using Tank = TImplementSettingsTank;

// Differs from the idle link in one answer, so a refused edit can be put down to the engaged state
// and not to other steering data.
class TEngagedSteering : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return true; }
};

// Adds the seeding and opening helpers to the shared page fixture. Tanks and Booms write defaults,
// so a test that needs another value must call Set after them, or the helper overwrites it.
class ImplementSettingsTankTest : public SetupPageTest
{
protected:
    void TearDown() override
    {
        // The steering test points this at an object on its own stack, which is gone by now. It is
        // cleared before the base class tears down, so nothing there can follow a stale pointer.
        m_Controller.m_steeringAPI = nullptr;
        SetupPageTest::TearDown();
    }

    // Forgets every setting the cases seed.
    void Clear()
    {
        // Both ends are inclusive, so {7097, 7097} is one parameter. A case that seeds an id
        // outside these ranges leaves it set for the next case of its loop, so a new id needs a
        // range here.
        const std::pair<int, int> ranges[] = {{60, 66},       {6433, 6450},   {6560, 6581},   {6816, 6960},
                                              {7023, 7040},   {7097, 7097},   {7136, 7160},   {7208, 7232},
                                              {7343, 7352},   {9182, 9232},   {9448, 9449},   {9556, 9580},
                                              {9631, 9631},   {12094, 12097}, {12123, 12123}, {12147, 12170}};
        for (const auto &range : ranges) {
            for (int id = range.first; id <= range.second; ++id)
                Set(id, QVariant());
        }
    }
    // A seeder (or another implement) with tanks of these channel types, each fitted
    // with a drive and enabled; as many bins as tanks.
    void Tanks(std::initializer_list<int> types, bool seeder = true)
    {
        // The value 4 marks a seeder; 0 stands for the other implements, and the sprayer tests use
        // it.
        Set(6564, seeder ? 4 : 0);
        Set(6571, int(types.size()));
        Set(9182, int(types.size()));
        int tank = 0;
        for (int type : types) {
            Set(6816 + tank, type);
            Set(6834 + tank, true);
            // Each tank gets the drive with its own index, 0 for the first. The empty sensor test
            // overwrites this with -1 for a tank without a drive.
            Set(6852 + tank, tank);
            ++tank;
        }
    }
    // Section counts are optional and may be fewer than the booms: Booms({0}, {4}) writes 4 to
    // 6439, while Booms({0, 1}) leaves the counts as they were.
    void Booms(std::initializer_list<int> types, std::initializer_list<int> sections = {})
    {
        Set(6572, int(types.size()));
        int boom = 0;
        for (int type : types) {
            Set(6433 + boom, type);
            Set(60 + boom, QStringLiteral("Boom %1").arg(boom + 1));
            ++boom;
        }
        // Counting restarts because the section counts also begin with the first boom.
        boom = 0;
        for (int count : sections)
            Set(6439 + boom++, count);
    }

    // The page of the product kind, opened on the tab page (-1 the general tab).
    std::unique_ptr<Tank> Open(int kind, int page)
    {
        std::unique_ptr<Tank> tank;
        switch (kind) {
        case 1: tank = std::make_unique<TSeederLiquidSettingsTank>(nullptr, nullptr); break;
        case 2: tank = std::make_unique<TSeederGranularSettingsTank>(nullptr, nullptr); break;
        case 3: tank = std::make_unique<TSeederNH3SettingsTank>(nullptr, nullptr); break;
        default: tank = std::make_unique<TSprayerSettingsTank>(nullptr, nullptr); break;
        }
        // The open tab is kept per product, and the ids do not follow the order of the kinds: 1
        // uses 12095, 2 uses 12094, 3 uses 12096 and the sprayer 12097. It must be written before
        // ShowWindow, which opens the page on the stored tab.
        Set(kind == 1 ? 12095 : kind == 2 ? 12094 : kind == 3 ? 12096 : 12097, page);
        tank->ShowWindow(true);
        return tank;
    }
    // Rows come in ascending order, so the expected lists in the tests must be written in that
    // order too.
    static QList<int> ShownRows(const Tank &page)
    {
        QList<int> rows;
        for (int row = 0; row < Tank::RowCount; ++row) {
            if (Shown(page, row))
                rows << row;
        }
        return rows;
    }
    // A page title: the title, the active implement and what the page shows.
    static QString Title(const char *title, const QString &shows)
    {
        // The implement's name is read at the moment of the call, so the expectation follows
        // whatever is active and no test has to fix a name. "Wheat" gives "Tank Setup -
        // <implement> - Wheat".
        return QLatin1String(title) + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement()
            + QStringLiteral(" - ") + shows;
    }
    // A name is typed text, so it goes through the page's editor in steps instead of through Edit.
    // The result tells whether the editor opened, not whether the name was accepted; that is
    // decided when the page is closed.
    static bool EditName(Tank &page, const QString &name)
    {
        page.OnEditOption(Tank::NameRow);
        if (!page.IsEditing())
            return false;
        page.SetEditedText(name);
        page.OnFinishedEditing();
        return true;
    }
};

// Each case seeds tank types, drive types (7343 + bin), booms and single settings, then compares
// the rows of the general tab. For example, drives {1, 0} give rows 5 to 9, while {2, 0} with 9448
// at 1 loses row 9 and gains 10, 11 and 12.
TEST_F(ImplementSettingsTankTest, TheGeneralTabShowsWhatTheProductsTanksShare)
{
    const struct
    {
        const char *name;
        int kind;
        // Aggregate initialisation keeps the arrays behind these lists alive as long as the table
        // itself. A copy of a list would still point into the table, so it must not outlive it.
        std::initializer_list<int> types;
        std::initializer_list<int> drives;
        std::initializer_list<int> booms;
        QList<std::pair<int, int>> settings;
        QList<int> rows;
    } cases[] = {
        {"granular bins with preload drives", 2, {6, 6}, {1, 0}, {}, {}, {5, 6, 7, 8, 9}},
        {"a clutch drive and a fan sensor", 2, {6, 6}, {2, 0}, {}, {{9448, 1}}, {5, 6, 7, 8, 10, 11, 12}},
        {"the other maker's bins have no calibration drive", 2, {6}, {4}, {}, {{9186, 1}}, {5, 6, 7, 8, 11}},
        {"the scales configuration", 2, {6, 6}, {3, 2}, {}, {{9186, 3}, {6565, 3}}, {5, 6, 7, 8, 9, 11, 12, 13}},
        {"a granular boom makes the times per bin", 2, {6}, {0}, {1}, {}, {5, 6}},
        {"liquid tanks", 1, {7, 0}, {}, {}, {}, {6, 7, 8}},
        {"NH3 tanks with their own boom", 3, {8}, {}, {2}, {}, {6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Tanks(c.types);
        Booms(c.booms);
        int bin = 0;
        for (int drive : c.drives)
            Set(7343 + bin++, drive);
        // Applied after the tanks, booms and drives, so a case can override what the helpers
        // wrote.
        for (const auto &setting : c.settings)
            Set(setting.first, setting.second);
        auto page = Open(c.kind, -1);
        // The row list means something only on the general tab. A failure here ends the whole
        // test, not just this case.
        ASSERT_EQ(page->GetActivePropertyPage(), -1);
        EXPECT_EQ(ShownRows(*page), c.rows);
    }
}

// Tab numbers count the tanks of every product: with types {6, 7} the granular page opens on tank
// 0 and the liquid page on tank 1.
TEST_F(ImplementSettingsTankTest, ATankTabShowsItsOwnRows)
{
    Tanks({6, 7});
    // Two pumps, which the liquid tank's pump row lists as "Pump 1" and "Pump 2" after "None".
    Set(9184, 2);
    auto granular = Open(2, 0);
    EXPECT_EQ(ShownRows(*granular), (QList<int> {0, 1, 2}));
    auto liquid = Open(1, 1);
    EXPECT_EQ(ShownRows(*liquid), (QList<int> {0, 1, 2, 15}));
    EXPECT_EQ(Options(*liquid, Tank::PumpRow), (QStringList {"None", "Pump 1", "Pump 2"}));

    // A sprayer keeps its tanks' names and capacities, with the product wording on the
    // tank's own page only while there is no general tab.
    Clear();
    Tanks({0}, false);
    auto sprayer = Open(0, 0);
    EXPECT_EQ(ShownRows(*sprayer), (QList<int> {0, 1, 6}));
}

// The stored value is a boom index, while the row's value is a position among the booms offered.
// With types {1, 2, 0} the second boom is left out for a granular tank, so stored boom 2 appears
// as option 1.
TEST_F(ImplementSettingsTankTest, TheSectionControlRowOffersTheBoomsTheTankMayFollow)
{
    const struct
    {
        const char *name;
        std::initializer_list<int> booms;
        int stored;
        bool enabled;
        bool shown;
        QStringList options;
        int value;
    } cases[] = {
        {"a granular and a generic boom", {1, 2, 0}, 2, true, true, {"Boom 1", "Boom 3"}, 1},
        {"one candidate", {1, 2}, 0, true, false, {"Boom 1"}, 0},
        {"a disabled tank", {1, 0}, 1, false, false, {"Boom 1", "Boom 2"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Tanks({6, 6});
        Booms(c.booms);
        Set(6843, c.stored);
        // Overwrites the enabled flag that Tanks has just set. In the last case this hides the row
        // although two booms are on offer.
        Set(6834, c.enabled);
        auto page = Open(2, 0);
        EXPECT_EQ(Shown(*page, Tank::SectionControlRow), c.shown);
        EXPECT_EQ(Options(*page, Tank::SectionControlRow), c.options);
        EXPECT_EQ(page->GetProperty(Tank::SectionControlRow)->Value, c.value);
    }

    // Both booms are candidates here, so option 1 and boom index 1 coincide. The choice is checked
    // after the page has accepted closing.
    Clear();
    Tanks({6, 6});
    Booms({0, 1});
    auto page = Open(2, 0);
    ASSERT_TRUE(Edit(*page, Tank::SectionControlRow, 1));
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(6843).toInt(), 1);
}

TEST_F(ImplementSettingsTankTest, TheBoomCannotChangeWhileSteeringIsEngagedOrAJobIsInProgress)
{
    Tanks({6});
    Booms({0, 1});
    // Steering and job are declared before the page, so they are destroyed after it and the page
    // cannot outlive what it consults.
    TEngagedSteering steering;
    TJobInfo job;
    auto page = Open(2, 0);
    // The refusal is told in a notice of the console's own, which outlives the page: the
    // operator reads it and presses OK.
    const auto answerRefusal = [] {
        // The notice is not a child the page hands out, so it is looked for among the
        // application's windows by type, visibility and title. The search stops at the first match
        // and succeeds only if OK really hides it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *notice = qobject_cast<TMessageDialog *>(widget);
            if (notice && notice->isVisible() && notice->GetTitle() == QStringLiteral("Operation Not Permitted")) {
                notice->GetAnswerButton(TMessageDialog::OkButton)->click();
                return !notice->isVisible();
            }
        }
        return false;
    };
    m_Controller.m_steeringAPI = &steering;
    EXPECT_FALSE(Edit(*page, Tank::SectionControlRow, 1));
    EXPECT_TRUE(answerRefusal());
    m_Controller.m_steeringAPI = nullptr;
    // Steering is off again by now, so the next refusal can come only from the job. The scope
    // lasts to the end of the test and so covers the final edit as well.
    const TJobInfoScope ownJob(&job);
    {
        // The lock is held for this block alone. It has to be released before the edit below,
        // which would block if the page took the same lock to read the job.
        QWriteLocker locker(&job.GetLock());
        job.SetJobInProgress(true);
    }
    EXPECT_FALSE(Edit(*page, Tank::SectionControlRow, 1));
    EXPECT_TRUE(answerRefusal());
    {
        QWriteLocker locker(&job.GetLock());
        job.SetJobInProgress(false);
    }
    // With both causes gone the same edit goes through, which shows that nothing else was holding
    // it back.
    EXPECT_TRUE(Edit(*page, Tank::SectionControlRow, 1));
}

// One section selects the "to Ground" labels and four select "to SC Location". The nozzle row also
// depends on the product: it shows for liquid and NH3 with one section, but not for granular.
TEST_F(ImplementSettingsTankTest, TheTimesAndNozzlesFollowTheSectionsOfTheTanksBoom)
{
    const struct
    {
        int kind;
        int type;
        int sections;
        const char *onLabel;
        const char *offLabel;
        bool nozzles;
    } cases[] = {
        {1, 7, 1, "On Time to Ground", "Off Time to Ground", true},
        {3, 8, 1, "On Time to Ground", "Off Time to Ground", true},
        {1, 7, 4, "On Time to SC Location", "Off Time to SC Location", false},
        {2, 6, 1, "On Time to Ground", "Off Time to Ground", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " sections " << c.sections);
        Clear();
        Tanks({c.type});
        // One boom of type 0, whose section count goes to 6439. The tank's boom is left unset, and
        // the page then goes by this boom.
        Booms({0}, {c.sections});
        auto page = Open(c.kind, 0);
        EXPECT_EQ(page->GetProperty(Tank::OnTimeRow)->Label, QLatin1String(c.onLabel));
        EXPECT_EQ(page->GetProperty(Tank::OffTimeRow)->Label, QLatin1String(c.offLabel));
        EXPECT_EQ(Shown(*page, Tank::NozzleCountRow), c.nozzles);
    }
}

// Bin index 1 is grouped and names bin index 2 as its metered tank through 9565 + 1. Its capacity
// counts towards the total at 6888 + 2, so raising it from 100 to 150 moves that total from 500 to
// 550.
TEST_F(ImplementSettingsTankTest, AGroupedBinLeavesItsStatusToTheGroupAndItsCapacityToTheTotal)
{
    Tanks({6, 6, 6});
    Set(9556 + 1, 2);
    Set(9565 + 1, 2);
    Set(6888 + 1, 100.0);
    Set(6888 + 2, 500.0);
    auto page = Open(2, 1);
    // Parameters hold zero-based indexes and texts use ids from 1: index 2 is the tank that the
    // status text calls Tank 3.
    EXPECT_EQ(TTankMapping::GetInstance()->GetTankIDFromTankIndex(2), 3);
    EXPECT_EQ(Options(*page, Tank::StatusRow).value(0), QStringLiteral("Disabled (Grouped With Tank 3)"));
    EXPECT_FALSE(Edit(*page, Tank::StatusRow, 0));
    ASSERT_TRUE(Edit(*page, Tank::CapacityRow, 150));
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_DOUBLE_EQ(Param(6888 + 1).toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(Param(6888 + 2).toDouble(), 550.0);
    // Closing the page tells the logic of both tanks, because both capacities changed.
    EXPECT_EQ(m_Features.rates[2]->settingsChanged, 1);
    EXPECT_EQ(m_Features.rates[1]->settingsChanged, 1);

    // A metered tank beyond the nine would be another block's parameter: left alone.
    Set(9565 + 1, 12);
    // A new page is needed, since the stored metered tank was changed behind the first one.
    auto damaged = Open(2, 1);
    ASSERT_TRUE(Edit(*damaged, Tank::CapacityRow, 170));
    // Index 12 would lead to 6900, which lies in the block starting at 6897. Listening starts just
    // before closing, because capacities are written there and not while editing.
    Listen({6888 + 12});
    ASSERT_TRUE(damaged->SafeToCloseWindow());
    EXPECT_DOUBLE_EQ(Param(6888 + 1).toDouble(), 170.0);
    EXPECT_TRUE(WrittenIds().isEmpty());
    // Still 1 from the first save: with an unusable metered tank, no second tank is told.
    EXPECT_EQ(m_Features.rates[2]->settingsChanged, 1);
}

// For a metered bin, 6888 holds the group's total and 6897 the bin's own share. The row shows the
// 200, and the new total keeps what the others hold: 500 - 200 + 250 = 550.
TEST_F(ImplementSettingsTankTest, TheMeteredBinShowsItsOwnCapacityAndKeepsTheGroupsShare)
{
    Tanks({6, 6});
    Set(9556, 1);
    Set(6888, 500.0);
    Set(6897, 200.0);
    auto page = Open(2, 0);
    EXPECT_DOUBLE_EQ(page->GetProperty(Tank::CapacityRow)->Value, 200.0);
    ASSERT_TRUE(Edit(*page, Tank::CapacityRow, 250));
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_DOUBLE_EQ(Param(6888).toDouble(), 550.0);
    EXPECT_DOUBLE_EQ(Param(6897).toDouble(), 250.0);
}

// A name is changed only if the tank is granular and the name is the default for its own position.
// "Tank 3" stays because that tank is liquid, and "Tank 2" stays because it belongs to the fourth
// tank.
TEST_F(ImplementSettingsTankTest, BinWordingRenamesOnlyTheDefaultGranularNames)
{
    Tanks({6, 6, 7, 6});
    Set(6825, QStringLiteral("Tank 1"));
    Set(6826, QStringLiteral("Seed"));
    Set(6827, QStringLiteral("Tank 3"));
    Set(6828, QStringLiteral("Tank 2"));
    auto page = Open(2, -1);
    // Only the wording is listened to, so the renames that come with it do not appear in the
    // written ids; they are checked by value below.
    Listen({12147});
    ASSERT_TRUE(Edit(*page, Tank::BinOrTankRow, 1));
    EXPECT_EQ(WrittenIds(), (QList<int> {12147}));
    EXPECT_TRUE(Param(12147).toBool());
    const QStringList bins = {Param(6825).toString(), Param(6826).toString(), Param(6827).toString(),
                              Param(6828).toString()};
    EXPECT_EQ(bins, (QStringList {"Bin 1", "Seed", "Tank 3", "Tank 2"}));
    EXPECT_EQ(page->windowTitle(), Title("Bin Setup", "All Granular Bins"));

    // The way back obeys the same rule: "Bin 1" is the default for its place and becomes "Tank 1"
    // again, while "Seed" is left alone.
    ASSERT_TRUE(Edit(*page, Tank::BinOrTankRow, 0));
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Tank 1"));
    EXPECT_EQ(Param(6826).toString(), QStringLiteral("Seed"));
    EXPECT_EQ(page->windowTitle(), Title("Tank Setup", "All Granular Tanks"));
}

// The stored place counts from 1 and the row from 0, so 2 shows as option 1. Three tanks beside
// the flex tank give three places, and a stored 7 beyond them shows as the last, option 2.
TEST_F(ImplementSettingsTankTest, AFlexTankIsPlacedBetweenTwoGranularTanksOrLast)
{
    const struct
    {
        int stored;
        int value;
    } cases[] = {{2, 1}, {1, 0}, {3, 2}, {7, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        Clear();
        Tanks({6, 6, 6, 6});
        Set(9578, true);
        Set(9579, c.stored);
        Set(6825, QStringLiteral("A"));
        Set(6826, QStringLiteral("B"));
        Set(6827, QStringLiteral("C"));
        auto page = Open(2, 3);
        ASSERT_TRUE(Shown(*page, Tank::LocationRow));
        EXPECT_EQ(Options(*page, Tank::LocationRow),
                  (QStringList {"Between A and B", "Between B and C", "The last"}));
        EXPECT_EQ(page->GetProperty(Tank::LocationRow)->Value, c.value);
    }
    // The settings of the loop's last case are still in place, with 7 stored, so choosing the
    // first option is a real change. It is written at once as 1.
    auto page = Open(2, 3);
    Listen({9579});
    ASSERT_TRUE(Edit(*page, Tank::LocationRow, 0));
    EXPECT_EQ(Param(9579).toInt(), 1);
    EXPECT_EQ(WrittenIds(), (QList<int> {9579}));
    // The location row belongs to the flex tank, here the fourth; its neighbour's tab does not
    // have it.
    auto other = Open(2, 2);
    EXPECT_FALSE(Shown(*other, Tank::LocationRow));
}

// The second tank is liquid and does not count, so a choice between single and multiple scales is
// not offered.
TEST_F(ImplementSettingsTankTest, OneGranularTankOffersTheScalesOnOrOff)
{
    Tanks({6, 7});
    Set(9186, 3);
    Set(6565, 3);
    Set(6568, 0);
    Set(7343, 2);
    auto page = Open(2, -1);
    ASSERT_TRUE(Shown(*page, Tank::CalibrationScalesModeRow));
    EXPECT_EQ(Options(*page, Tank::CalibrationScalesModeRow), (QStringList {"Disabled", "Enabled"}));
    EXPECT_EQ(page->GetProperty(Tank::CalibrationScalesModeRow)->IllustrationKeys,
              (QStringList {"REQ_ICON_DISABLED", "REQ_ICON_ENABLED"}));

    // Turns the liquid tank into a granular one. The options are then read from a newly opened
    // page, which finds two granular tanks.
    Set(6816 + 1, 6);
    auto two = Open(2, -1);
    EXPECT_EQ(Options(*two, Tank::CalibrationScalesModeRow), (QStringList {"Disabled", "Single", "Multiple"}));
}

// The row has one option per drive plus "Disabled" in front, so option n stands for drive n - 1.
// One module gives 4 drives and 5 options; a second module or a Zephon system gives 8 and 9.
TEST_F(ImplementSettingsTankTest, TheCalibrationDrivesFollowTheDriveModules)
{
    const struct
    {
        const char *name;
        int modules;
        int model;
        int count;
    } cases[] = {{"one module", 0, 0, 4}, {"two modules", 1, 0, 8}, {"a Zephon system", 0, 1, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Tanks({6, 6});
        Set(7343, 2);
        Set(9185, c.modules);
        Set(6568, c.model);
        // No drive is chosen, which the row shows as option 0. Choosing option 1 later stores
        // drive 0.
        Set(12150, -1);
        // Drive 1 is bin 1's own drive, which is not a clutch drive.
        Set(6852 + 1, 1);
        Set(7343 + 1, 1);
        auto page = Open(2, -1);
        const TEditProperty *row = page->GetProperty(Tank::CalibrationDriveRow);
        ASSERT_TRUE(row->Shown);
        EXPECT_EQ(row->Maximum, c.count);
        EXPECT_EQ(row->Value, 0);
        EXPECT_EQ(Options(*page, Tank::CalibrationDriveRow).value(0), QStringLiteral("Disabled"));
        EXPECT_EQ(row->Options.size(), c.count + 1);
        // Drive 0 belongs to bin 0, whose type 2 is a clutch drive, so it may be chosen. Option 2,
        // drive 1, stays in the list without a text so that the positions after it do not shift.
        EXPECT_TRUE(row->OptionAvailable.value(1));
        EXPECT_FALSE(row->OptionAvailable.value(2));
        EXPECT_TRUE(row->Options.value(2).isEmpty());
        EXPECT_EQ(row->IllustrationKeys.value(c.count), QStringLiteral("CalibrationDriveEnabled"));
    }

    // A chosen drive is written at once; a greyed-out one is not taken.
    auto page = Open(2, -1);
    ASSERT_TRUE(Edit(*page, Tank::CalibrationDriveRow, 1));
    EXPECT_EQ(Param(12150).toInt(), 0);
    // Edit reports success even though the choice is not taken, so the stored parameter and the
    // row's value are what prove the refusal.
    ASSERT_TRUE(Edit(*page, Tank::CalibrationDriveRow, 2));
    EXPECT_EQ(Param(12150).toInt(), 0);
    EXPECT_EQ(page->GetProperty(Tank::CalibrationDriveRow)->Value, 1);
}

// The tank's own name does not count as a duplicate, so typing "Wheat" again is accepted. "Barley"
// belongs to the other tank: the page stays open, and neither the parameter nor the title changes.
TEST_F(ImplementSettingsTankTest, ANameIsCheckedAgainstTheOtherTanks)
{
    Tanks({6, 6});
    Set(6825, QStringLiteral("Wheat"));
    Set(6826, QStringLiteral("Barley"));
    auto page = Open(2, 0);
    ASSERT_TRUE(EditName(*page, QStringLiteral("Wheat")));
    EXPECT_TRUE(page->SafeToCloseWindow());
    EXPECT_FALSE(page->GetInvalidSettingsDialog()->isVisible());

    ASSERT_TRUE(EditName(*page, QStringLiteral("Barley")));
    EXPECT_FALSE(page->SafeToCloseWindow());
    EXPECT_TRUE(page->GetInvalidSettingsDialog()->isVisible());
    EXPECT_EQ(page->GetInvalidSettingsDialog()->GetMessage(),
              QStringLiteral("The name Barley is already being used. Please enter a different name."));
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Wheat"));
    EXPECT_EQ(page->windowTitle(), Title("Tank Setup", "Wheat"));
}

TEST_F(ImplementSettingsTankTest, ASeederCannotBeLeftWithoutAnEnabledBin)
{
    Tanks({6, 6});
    // Leaves the first bin as the only enabled one, so disabling it would leave none.
    Set(6834 + 1, false);
    Set(12147, true);
    // The wording is the general tab's: the page is opened there first.
    auto page = Open(2, -1);
    // Button 0 is the general tab, so button 1 opens tank 0.
    page->GetTabButton(1)->click();
    ASSERT_EQ(page->GetActivePropertyPage(), 0);
    ASSERT_TRUE(Edit(*page, Tank::StatusRow, 0));
    EXPECT_FALSE(page->SafeToCloseWindow());
    EXPECT_EQ(page->GetInvalidSettingsDialog()->GetMessage(),
              QStringLiteral("There must be at least 1 bin enabled. Please enable a bin."));
    ASSERT_TRUE(Edit(*page, Tank::StatusRow, 1));
    EXPECT_TRUE(page->SafeToCloseWindow());
}

// One switch being on is enough to keep the status from opening: a dialog appears and the row
// stays at 1. With both off the change is taken and the row shows 0.
TEST_F(ImplementSettingsTankTest, TheStatusWaitsForTheMasterAndTankSwitchesToBeOff)
{
    Tanks({6, 6});
    const struct
    {
        const char *name;
        bool master;
        bool tank;
        bool opens;
    } cases[] = {{"both off", false, false, true}, {"master on", true, false, false}, {"tank on", false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Features.device.SetMasterSwitchOn(c.master);
        m_Features.rates[1]->SetTankSwitchOn(c.tank);
        auto page = Open(2, 1);
        EXPECT_EQ(Edit(*page, Tank::StatusRow, 0), c.opens);
        EXPECT_EQ(page->GetTankStatusDialog()->isVisible(), !c.opens);
        EXPECT_EQ(page->GetProperty(Tank::StatusRow)->Value, c.opens ? 0 : 1);
        EXPECT_EQ(Param(7023 + 1).toBool(), false);
        // The case with both switches off has written the status at once. It is removed again so
        // that the next page starts from the default; a missing parameter also reads as false
        // above.
        Set(7023 + 1, QVariant());
    }
}

// Status, master clutch, calibration drive and wording are written as they are edited, in the
// order of the edits. Capacity, name, preload time and product-as-name wait for the page to be
// closed.
TEST_F(ImplementSettingsTankTest, OnlyTheImmediateEditsAreWrittenBeforeThePageIsLeft)
{
    Tanks({6, 6});
    Set(7343, 2);
    Set(7343 + 1, 1);
    auto general = Open(2, -1);
    auto tank = Open(2, 1);
    Listen({7023 + 1, 6888 + 1, 6825 + 1, 6834 + 1, 12148, 12150, 12147, 12123, 7097});
    ASSERT_TRUE(Edit(*tank, Tank::StatusRow, 0));
    ASSERT_TRUE(Edit(*tank, Tank::CapacityRow, 300));
    ASSERT_TRUE(EditName(*tank, QStringLiteral("Oats")));
    ASSERT_TRUE(Edit(*general, Tank::MasterClutchRow, 1));
    ASSERT_TRUE(Edit(*general, Tank::CalibrationDriveRow, 1));
    ASSERT_TRUE(Edit(*general, Tank::PreloadTimeRow, 2.5));
    ASSERT_TRUE(Edit(*general, Tank::BinOrTankRow, 1));
    ASSERT_TRUE(Edit(*general, Tank::ProductAsNameRow, 1));
    EXPECT_EQ(WrittenIds(), (QList<int> {7023 + 1, 12148, 12150, 12147}));
    // Leaving without confirming keeps what was written at once.
    tank->hide();
    general->hide();
    EXPECT_FALSE(Param(7023 + 1).toBool());
    EXPECT_TRUE(Param(12148).toBool());
    EXPECT_FALSE(Param(7097).toBool());
    // The tank's logic is told of changed settings when the page is closed, so hiding it leaves
    // the count at 0.
    EXPECT_EQ(m_Features.rates[1]->settingsChanged, 0);

    auto again = Open(2, 1);
    ASSERT_TRUE(Edit(*again, Tank::CapacityRow, 300));
    ASSERT_TRUE(again->SafeToCloseWindow());
    EXPECT_DOUBLE_EQ(Param(6888 + 1).toDouble(), 300.0);
    EXPECT_EQ(m_Features.rates[1]->settingsChanged, 1);
}

// The general tab of the granular page writes to granular tanks. The liquid tank between them is
// skipped, and its on time remains unset rather than zero.
TEST_F(ImplementSettingsTankTest, TheGeneralTabStoresTheSharedTimesOnEveryShownTank)
{
    Tanks({6, 7, 6});
    auto page = Open(2, -1);
    ASSERT_TRUE(Edit(*page, Tank::OnTimeRow, 1.5));
    ASSERT_TRUE(Edit(*page, Tank::OffTimeRow, 0.5));
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_DOUBLE_EQ(Param(6942).toDouble(), 1.5);
    EXPECT_FALSE(Param(6942 + 1).isValid());
    EXPECT_DOUBLE_EQ(Param(6942 + 2).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(Param(6951 + 2).toDouble(), 0.5);
}

TEST_F(ImplementSettingsTankTest, TitlesAndTooltipsNameTheTankOrTheProductsTanks)
{
    Tanks({6, 6});
    Set(6825 + 1, QStringLiteral("Corn"));
    // There is no liquid or NH3 tank here, yet the general tab of those pages has its title. Each
    // page lives just for its statement.
    EXPECT_EQ(Open(1, -1)->windowTitle(), Title("Tank Setup", "All Liquid Tanks"));
    EXPECT_EQ(Open(3, -1)->windowTitle(), Title("Tank Setup", "All NH3 Tanks"));
    auto page = Open(2, -1);
    EXPECT_EQ(page->windowTitle(), Title("Tank Setup", "All Granular Tanks"));
    // This index is the tank's, so 1 is Corn. GetTabButton counts the general tab as button 0, so
    // the same tank is button 2 below.
    EXPECT_EQ(page->GetIndexedButtonTooltip(1, QString()), QStringLiteral("Tank Setup - Corn"));
    page->GetTabButton(2)->click();
    EXPECT_EQ(page->windowTitle(), Title("Tank Setup", "Corn"));
    EXPECT_EQ(page->GetTabButton(2)->toolTip(), QStringLiteral("Tank Setup - Corn"));
    // The wording of the general tab reaches every tab's tool tip at once.
    page->GetTabButton(0)->click();
    ASSERT_TRUE(Edit(*page, Tank::BinOrTankRow, 1));
    EXPECT_EQ(page->GetTabButton(2)->toolTip(), QStringLiteral("Bin Setup - Corn"));
    EXPECT_EQ(page->GetTabButton(0)->toolTip(), QStringLiteral("Bin Setup - All Granular Bins"));

}

TEST_F(ImplementSettingsTankTest, ThePageWorksWithoutAFeatureManager)
{
    // Must come before the pages are opened, so that they are built without the logic objects.
    m_Controller.m_featureManager = nullptr;
    Tanks({6, 6});
    Set(7343, 2);
    Set(6825, QStringLiteral("Wheat"));
    Set(6826, QStringLiteral("Barley"));
    auto general = Open(2, -1);
    EXPECT_FALSE(general->UsesPerTankTimes());
    // Drive 0 has the clutch type that makes option 1 available in the calibration drive test;
    // without a feature manager it is not offered.
    EXPECT_FALSE(general->GetProperty(Tank::CalibrationDriveRow)->OptionAvailable.value(1));
    ASSERT_TRUE(Edit(*general, Tank::MasterClutchRow, 1));
    EXPECT_TRUE(general->SafeToCloseWindow());
    auto page = Open(2, 0);
    // Without the logic objects the switches cannot be asked, so the status stays.
    EXPECT_FALSE(Edit(*page, Tank::StatusRow, 0));
    // This name belongs to the other tank and is refused when a feature manager is present. Here
    // the page closes and stores it.
    ASSERT_TRUE(EditName(*page, QStringLiteral("Barley")));
    EXPECT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Barley"));
}

// One tank needs no general tab, two do. The count is taken from the parameters, so they are
// seeded again before the second page is made.
TEST_F(ImplementSettingsTankTest, TheSprayerTankPageHasAGeneralTabFromTwoTanksOn)
{
    Tanks({0}, false);
    EXPECT_FALSE(TSprayerSettingsTank(nullptr, nullptr).HasGeneralTab());
    Tanks({0, 0}, false);
    auto page = Open(0, 1);
    EXPECT_TRUE(page->HasGeneralTab());
    EXPECT_EQ(page->GetActivePropertyPage(), 1);
    EXPECT_EQ(page->GetProperty(Tank::CapacityRow)->UnitsType, TUnits::GetLiquidCapacityUnits());
}

// Without a general tab the tank's page shows the product-as-name row: leaving the page
// keeps what it shows.
TEST_F(ImplementSettingsTankTest, ATankPageWithoutAGeneralTabKeepsItsProductAsNameChoice)
{
    Tanks({0}, false);
    // Starts from an explicit false, so the true found after closing can come only from the edit.
    Set(7097, false);
    auto page = Open(0, 0);
    ASSERT_FALSE(page->HasGeneralTab());
    ASSERT_TRUE(Shown(*page, Tank::ProductAsNameRow));
    ASSERT_TRUE(Edit(*page, Tank::ProductAsNameRow, 1));
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_TRUE(Param(7097).toBool());
    page->hide();
    auto again = Open(0, 0);
    EXPECT_EQ(again->GetProperty(Tank::ProductAsNameRow)->Value, 1);
}

// The open tab is shared between pages of one product. Selecting the third liquid tank writes 2 to
// 12095, and the liquid flow page then opens on it.
TEST_F(ImplementSettingsTankTest, TheLiquidPagesShareTheirTankAndLeaveTheGranularOnesAlone)
{
    Tanks({7, 7, 7, 6});
    // Built directly instead of through Open, which would write the very page parameter that the
    // tab click is meant to write.
    auto tank = std::make_unique<TSeederLiquidSettingsTank>(nullptr, nullptr);
    tank->ShowWindow(true);
    tank->GetTabButton(3)->click();
    ASSERT_EQ(tank->GetActivePropertyPage(), 2);
    EXPECT_EQ(Param(12095).toInt(), 2);
    EXPECT_FALSE(Param(12094).isValid());
    TSeederLiquidSettingsFlow flow(nullptr);
    flow.ShowWindow(true);
    EXPECT_EQ(flow.GetActivePropertyPage(), 2);
    auto granular = std::make_unique<TSeederGranularSettingsTank>(nullptr, nullptr);
    granular->ShowWindow(true);
    // Nothing was stored for the granular product, so its page falls back to the general tab.
    EXPECT_EQ(granular->GetActivePropertyPage(), -1);
}

// The factor's unit follows the tank and not just the page: NH3 has unit 124, the liquid tank of
// type 1 has 89, and after the tab click the liquid page shows the usual liquid unit.
TEST_F(ImplementSettingsTankTest, TheNH3FlowFactorIsEditedInItsOwnUnitInWholeSteps)
{
    Tanks({1, 8, 7});
    Set(12095, 0);
    Set(12096, 1);
    Set(7136 + 1, 30.0);
    TSeederNH3SettingsFlow nh3(nullptr);
    nh3.ShowWindow(true);
    const TEditProperty *factor = nh3.GetProperty(1);
    EXPECT_EQ(int(factor->UnitsType), 124);
    EXPECT_EQ(factor->Step, 1.0);
    EXPECT_DOUBLE_EQ(factor->Value, 30.0);
    // The stored 30 is also the reference value, so opening the page does not convert or round it.
    EXPECT_DOUBLE_EQ(factor->ReferenceValue, 30.0);

    TSeederLiquidSettingsFlow liquid(nullptr);
    liquid.ShowWindow(true);
    EXPECT_EQ(int(liquid.GetProperty(1)->UnitsType), 89);
    liquid.GetTabButton(2)->click();
    EXPECT_EQ(liquid.GetProperty(1)->UnitsType, TUnits::GetLiquidFlowCalFactorUnits());
}

} // namespace

namespace {

// The first case meets every condition and shows the row; the cases that hide it change the maker,
// the model, the drive, the enabled flag or the product. A locked control hides it as well, as the
// end of the test shows.
TEST_F(ImplementSettingsTankTest, TheEmptySensorRowNeedsAZephonSensorChannelAndTheUsersAccess)
{
    TAppUserLevels levels(nullptr);
    // The sensor control is offered at the level a console starts at.
    ASSERT_TRUE(levels.IsControlAccessible(EControl(97)));
    const struct
    {
        const char *name;
        int type;
        int maker;
        int model;
        int drive;
        bool enabled;
        bool shown;
    } cases[] = {
        {"a granular bin", 6, 0, 1, 0, true, true},
        {"a liquid tank", 7, 0, 1, 0, true, true},
        {"the other maker's liquid tank", 7, 1, 1, 0, true, false},
        {"no Zephon", 6, 0, 0, 0, true, false},
        {"no drive", 6, 0, 1, -1, true, false},
        {"a disabled bin", 6, 0, 1, 0, false, false},
        {"an NH3 tank", 8, 0, 1, 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // Two tanks of one type, of which just the first is altered below, so another enabled tank
        // remains when the first is disabled.
        Tanks({c.type, c.type});
        Set(9186, c.maker);
        Set(6568, c.model);
        Set(6852, c.drive);
        Set(6834, c.enabled);
        Set(6933, true);
        Set(7032, 1);
        TSeederGranularSettingsTank page(nullptr, &levels);
        Set(12094, 0);
        Set(12095, 0);
        if (c.type == 6) {
            page.ShowWindow(true);
            EXPECT_EQ(Shown(page, Tank::EmptySensorRow), c.shown);
            // Checked for hidden rows too: with 6933 true and 7032 at 1 the value is 2 whether or
            // not the row shows.
            EXPECT_EQ(page.GetProperty(Tank::EmptySensorRow)->Value, 2);
        } else {
            TSeederLiquidSettingsTank liquid(nullptr, &levels);
            TSeederNH3SettingsTank nh3(nullptr, &levels);
            Set(12096, 0);
            // The cast gives both branches the common base type, so the reference binds to the
            // page itself and no copy is made.
            TImplementSettingsTank &other = c.type == 8 ? static_cast<Tank &>(nh3) : liquid;
            other.ShowWindow(true);
            EXPECT_EQ(Shown(other, Tank::EmptySensorRow), c.shown);
        }
    }
    // Locked before the page is built; the tanks and the model are otherwise those of the granular
    // case that shows the row.
    levels.SetControlLocked(EControl(97), true);
    Clear();
    Tanks({6, 6});
    Set(6568, 1);
    TSeederGranularSettingsTank locked(nullptr, &levels);
    Set(12094, 0);
    locked.ShowWindow(true);
    EXPECT_FALSE(Shown(locked, Tank::EmptySensorRow));
}

} // namespace

} // namespace implement_settings_tank_test
