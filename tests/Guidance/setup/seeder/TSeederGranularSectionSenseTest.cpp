/*
 * Drives the section sensor page against stored parameters and checks both what the table shows
 * and what is written back. The fixture sets up two booms and one module, tests mark slots as
 * section inputs, and showing the page loads the rows. With flag 12126 false the first display
 * proposes sections in order; once it is true, stored assignments are loaded in steps by a timer.
 * Edits and proposals reach the parameters when SafeToCloseWindow() succeeds, whereas the
 * tank-block button and a change of monitoring style write at once.
 */
#include "TSeederGranularSectionSense.h"

#include "SeederLogicFixture.h"
#include "TShadowedLabel.h"
#include "TTableWidget.h"
#include "TestSupport.h"

#include <QTimer>

namespace seeder_granular_section_sense_test {

namespace {

using Page = TSeederGranularSectionSense;

// Bases of parameter runs indexed by input slot: the section of slot 9 is 9662 + 9 = 9671. Booms
// and sections are stored from zero, so boom 1 with section 1 reads "Rear: 2" in the table.
constexpr int Kind = 11822, Name = 10622, Channel = 10382, Boom = 10142, Section = 9662, InUse = 11102,
              Level = 11582;

class TSeederGranularSectionSenseTest : public SeederPageTest
{
protected:
    void SetUp() override
    {
        SeederPageTest::SetUp();
        // Monitoring on; booms 0 and 1 seeder booms "Front" with 3 and "Rear" with 2
        // sections; one PX-47 module.
        SetAll({{12125, true}, {12127, 0}, {12126, false}, {12129, 8}, {6570, 1}, {6572, 2}, {6433, 1}, {6434, 1},
                {6439, 3}, {6440, 2}, {48, 3}, {49, 2}, {60, QStringLiteral("Front")}, {61, QStringLiteral("Rear")}});
        // Kind 0 is a blocked-head input, which gets no row on this page; a slot has to be given
        // kind 1, as Sensors() does, to appear in the table.
        for (int slot = 0; slot < Page::SlotCount; ++slot)
            Set(Kind + slot, 0);
    }
    // Section-monitoring inputs on the slots, named "S<slot>".
    void Sensors(std::initializer_list<int> inputs)
    {
        for (int slot : inputs)
            SetAll({{Kind + slot, 1}, {Name + slot, QStringLiteral("S%1").arg(slot)}, {Level + slot, 1}});
    }
    QString Cell(int row, int column) const { return m_Page.GetTableStringValue(row, column); }
    int Rows() const { return m_Page.GetTable()->rowCount(); }
    // The operator picks the option of the cell.
    void Choose(int row, int column, int option)
    {
        // The same sequence as an edit by hand: the click must open the editor before an option
        // can be set, and the choice is taken over when editing finishes.
        m_Page.OnItemClicked(row, column);
        ASSERT_TRUE(m_Page.IsTableEditing());
        m_Page.SetEditedTableValue(option);
        m_Page.OnFinishedTableEditing();
    }

    // Constructed with the fixture, before SetUp() has stored anything, so a test sets its
    // parameters first and then calls show().
    Page m_Page {nullptr, nullptr};
};

TEST_F(TSeederGranularSectionSenseTest, WithoutSectionSensorsOnePlaceholderRowShowsAndNothingIsStored)
{
    const struct
    {
        const char *name;
        int modules;
        int sensorSlot;
    } cases[] = {{"no section-monitoring input", 1, -1}, {"no PX-47 module", 0, 3}};
    // The order matters: the first case needs all slots free of section inputs, and the input
    // added in the second stays set.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Set(6570, c.modules);
        if (c.sensorSlot >= 0)
            Sensors({c.sensorSlot});
        Page page(nullptr, nullptr);
        page.show();
        ASSERT_EQ(page.GetTable()->rowCount(), 1);
        EXPECT_EQ(page.GetTableStringValue(0, Page::NameColumn), QStringLiteral("--"));
        EXPECT_EQ(page.GetTableStringValue(0, Page::SectionColumn), QStringLiteral("--"));
        Listen({Name + 3, InUse + 3, Boom + 3});
        ASSERT_TRUE(page.SafeToCloseWindow());
        EXPECT_TRUE(m_Recorder.writes.isEmpty());
    }
}

TEST_F(TSeederGranularSectionSenseTest, TheFirstCompleteDisplayProposesTheSectionsInOrder)
{
    // A third boom with the first one's name adds nothing; a boom of one section offers none.
    SetAll({{6572, 4}, {6435, 1}, {6441, 3}, {50, 3}, {62, QStringLiteral("Front")}, {6436, 1}, {6442, 1}, {51, 1},
            {63, QStringLiteral("Solo")}});
    // Seven inputs meet five sections: slots 2, 9 and 30 get Front 1 to 3, slots 31 and 33 get
    // Rear 1 and 2, and slots 35 and 38 are left over.
    Sensors({2, 9, 30, 31, 33, 35, 38});
    m_Page.show();
    EXPECT_EQ(m_Page.GetSensorChoiceNames(),
              QStringList({"Front: 1", "Front: 2", "Front: 3", "Rear: 1", "Rear: 2"}));
    // Set by showing the page, although the proposed sections themselves are not stored until it
    // closes.
    EXPECT_TRUE(Param(12126).toBool());
    ASSERT_EQ(Rows(), 7);
    EXPECT_EQ(Cell(0, Page::NameColumn), QStringLiteral("S2"));
    EXPECT_EQ(Cell(0, Page::SectionColumn), QStringLiteral("Front: 1"));
    EXPECT_EQ(Cell(4, Page::SectionColumn), QStringLiteral("Rear: 2"));
    EXPECT_EQ(Cell(5, Page::SectionColumn), QStringLiteral("Unassigned"));
    EXPECT_EQ(Cell(0, Page::StatusColumn), QStringLiteral("+V Signal"));
    EXPECT_FALSE(Param(InUse + 2).toBool()) << "only proposed";

    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    EXPECT_EQ(Param(Boom + 9).toInt(), 0);
    EXPECT_EQ(Param(Section + 9).toInt(), 1);
    EXPECT_EQ(Param(Boom + 33).toInt(), 1);
    EXPECT_EQ(Param(Section + 33).toInt(), 1);
    EXPECT_TRUE(Param(InUse + 33).toBool());
    EXPECT_EQ(Param(Level + 33).toInt(), 1);
    EXPECT_FALSE(Param(InUse + 35).toBool());
    EXPECT_EQ(Param(Boom + 35).toInt(), 0);
}

TEST_F(TSeederGranularSectionSenseTest, ASectionChosenForOneSensorIsTakenFromTheOther)
{
    Sensors({0, 1});
    m_Page.show();
    ASSERT_EQ(Cell(1, Page::SectionColumn), QStringLiteral("Front: 2"));
    // Option 2 and not 1, because the cell's option list has one entry ahead of the section names.
    Choose(0, Page::SectionColumn, 2); // "Front: 2"
    EXPECT_EQ(Cell(0, Page::SectionColumn), QStringLiteral("Front: 2"));
    EXPECT_EQ(Cell(1, Page::SectionColumn), QStringLiteral("Unassigned"));
    Choose(1, Page::StatusColumn, 0);
    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    // The chosen signal level is stored even for a sensor that has lost its section.
    EXPECT_EQ(Param(Level + 1).toInt(), 0);
    EXPECT_FALSE(Param(InUse + 1).toBool());
    EXPECT_EQ(Param(Section + 0).toInt(), 1);
}

TEST_F(TSeederGranularSectionSenseTest, AfterTheFirstDisplayTheRowsLoadInStepsOfTwentyInputs)
{
    // Two modules reach slot 79, and the four sensors fall in different groups of twenty: 5 in 0
    // to 19, 25 in 20 to 39, 45 in 40 to 59 and 79 in 60 to 79.
    SetAll({{6570, 2}, {12126, true}, {Boom + 45, 1}, {Section + 45, 1}});
    Sensors({5, 25, 45, 79});
    m_Page.show();
    EXPECT_EQ(m_Page.GetRowSlots(), std::vector<int>({5}));
    EXPECT_TRUE(m_Page.GetLoadTimer()->isActive());
    m_Page.OnTimeout();
    EXPECT_EQ(m_Page.GetRowSlots(), std::vector<int>({5, 25}));
    // The table already has its full row count, although two of the rows are still to be loaded.
    EXPECT_EQ(Rows(), 4);

    // Confirmed while loading: the loaded rows only.
    Set(Name + 45, QStringLiteral("kept"));
    // Slot 45 has not been loaded yet, so closing must leave its stored name and boom alone
    // instead of writing a row the page never read. Closing also ends the loading.
    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    EXPECT_FALSE(m_Page.GetLoadTimer()->isActive());
    EXPECT_EQ(Param(Name + 45).toString(), QStringLiteral("kept"));
    EXPECT_EQ(Param(Boom + 45).toInt(), 1);

    m_Page.hide();
    m_Page.show();
    // Showing the page again starts from the first step, this time with the timer itself driving
    // the remaining ones.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Page.GetLoadTimer()->isActive(); }));
    EXPECT_EQ(m_Page.GetRowSlots(), std::vector<int>({5, 25, 45, 79}));
    EXPECT_EQ(Cell(2, Page::SectionColumn), QStringLiteral("Rear: 2"));
    EXPECT_EQ(Cell(3, Page::NameColumn), QStringLiteral("S79"));
}

TEST_F(TSeederGranularSectionSenseTest, AChangeOfMonitoringStyleUnassignsOnlyTheSectionInputs)
{
    Sensors({0});
    // Slot 1 is a blocked-head input.
    SetAll({{12126, true}, {Boom + 0, 1}, {Section + 0, 1}, {Channel + 0, 0}, {Boom + 1, 1}, {Section + 1, 2}});
    m_Page.show();
    ASSERT_EQ(Cell(0, Page::SectionColumn), QStringLiteral("Rear: 2"));
    // Takes effect without closing the page: the boom, section and channel of the section input
    // all become -1, while slot 1, of kind 0, keeps its values.
    m_Config.SetParam(EParamID(12127), 1, true);
    EXPECT_EQ(Param(Boom + 0).toInt(), -1);
    EXPECT_EQ(Param(Section + 0).toInt(), -1);
    EXPECT_EQ(Param(Channel + 0).toInt(), -1);
    EXPECT_EQ(Param(Boom + 1).toInt(), 1) << "the blocked-head input keeps its head's section";
    EXPECT_EQ(Param(Section + 1).toInt(), 2);
}

TEST_F(TSeederGranularSectionSenseTest, AssigningByTankBlockStaysWithinTheFittedModules)
{
    // Pulsed: tank 0 (block 0) and tank 1 (block 5, slots 40 to 42, past the one module)
    // feed boom 1's two sections.
    SetAll({{12127, 1}, {9182, 2}, {6816, 6}, {6817, 6}, {6852, 0}, {6853, 5}, {6843, 1}, {6844, 1},
            {6825, QStringLiteral("Seed")}, {6826, QStringLiteral("Fert")}, {12126, true}});
    Sensors({0, 7, 39});
    Set(Kind + 1, 0); // a blocked-head input inside the block
    // Slot 7 holds an old assignment that must go, since boom 1 has two sections and this input
    // lies past them in the block. Slot 40 is beyond the one module's slots 0 to 39, and its 9 is
    // a marker that must survive.
    SetAll({{Boom + 7, 1}, {InUse + 7, true}, {Kind + 40, 1}, {Boom + 40, 9}});
    m_Page.show();
    EXPECT_TRUE(Shown(m_Page, 0)) << "the button row, pulsed";
    // Assigns and stores at once, with no closing of the page. Slot 0 is the first of tank 0's
    // block, so it gets channel 0, boom 1 and section 0.
    m_Page.OnEditOption(0);
    EXPECT_EQ(Param(Channel + 0).toInt(), 0);
    EXPECT_EQ(Param(Boom + 0).toInt(), 1);
    EXPECT_EQ(Param(Section + 0).toInt(), 0);
    EXPECT_TRUE(Param(InUse + 0).toBool());
    EXPECT_EQ(Param(Level + 0).toInt(), 0);
    EXPECT_FALSE(Param(InUse + 1).isValid() && Param(InUse + 1).toBool()) << "not a section input";
    EXPECT_FALSE(Param(InUse + 7).toBool()) << "cleared first";
    EXPECT_EQ(Param(Boom + 7).toInt(), 0);
    EXPECT_EQ(Param(Boom + 40).toInt(), 9) << "past the fitted modules: untouched";
    // In the pulsed style a section is named after its tank, here from 6825, and not after its
    // boom.
    EXPECT_EQ(Cell(0, Page::SectionColumn), QStringLiteral("Seed: 1"));
}

TEST_F(TSeederGranularSectionSenseTest, AHintStandsInForATableWithoutMeaning)
{
    const struct
    {
        const char *name;
        bool enabled;
        int maker;
        int tankBoom;
        const char *hint;
    } cases[] = {
        {"monitoring off", false, 0, 0, "Enable Granular Section Monitoring to enable this feature."},
        {"no tank on a boom", true, 2, 0, "Assign tanks to booms to enable this feature."},
        {"a tank on a boom", true, 2, 1, nullptr},
    };
    Sensors({0});
    SetAll({{9182, 1}, {6816, 6}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetAll({{12125, c.enabled}, {9186, c.maker}, {6843, c.tankBoom}});
        m_Page.show();
        EXPECT_EQ(m_Page.GetHintLabel()->isVisibleTo(&m_Page), c.hint != nullptr);
        EXPECT_EQ(m_Page.IsTableVisible(), c.hint == nullptr);
        if (c.hint) {
            EXPECT_EQ(m_Page.GetHintLabel()->text(), QLatin1String(c.hint));
        }
        // Hidden so that the next show() evaluates the changed parameters again on the same page.
        m_Page.hide();
    }
    EXPECT_TRUE(m_Page.GetTableColumn(Page::StatusColumn)->Shown) << "switched style";
    Set(12127, 1);
    m_Page.show();
    EXPECT_FALSE(m_Page.GetTableColumn(Page::StatusColumn)->Shown) << "pulsed style";
}

} // namespace

} // namespace seeder_granular_section_sense_test
