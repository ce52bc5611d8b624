/*
 * Drives the alarm setup pages, the implement event audio page and the yield page as an operator
 * would, then compares the page's state and the stored parameters with what is expected. Features
 * and parameters decide which alarms and rows a page offers, so they are set before the call that
 * reads them, be it the constructor, Setup(), show() or setProperties(). Edits mostly go through
 * one helper, and results are read back by parameter id. Most tests share a fixture that points
 * the global ConfigManager at its own configuration; the harvester test builds on the diagnostics
 * console instead, because its page also needs a central controller with a feature manager.
 */
#include "TGeneralAlarmSetup.h"
#include "THarvesterAlarmSetup.h"
#include "THarvesterSettingsYield.h"
#include "TImplementAlarmSetup.h"
#include "TImplementEventAudio.h"

#include "DiagnosticsTestConsole.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the page's order, so a test can compare the whole list or its first entry and not just
// membership.
QStringList Names(const TAlarmSetup &page)
{
    QStringList names;
    for (const TAlarmSetup::TParamInfo &alarm : page.GetAlarmList())
        names.append(alarm.Name);
    return names;
}

// The operator sets a row of a property page to the value.
template <typename Page>
void Edit(Page &page, int row, double value)
{
    // The order matters: the row is opened, its pending value is replaced, and only
    // OnFinishedEditing() applies it. Its return value is dropped here, so a test that needs it
    // makes the three calls itself.
    page.OnEditOption(row);
    page.SetEditedValue(value);
    page.OnFinishedEditing();
}

// Each test gets a new instance and with it a new m_Config, so no parameter carries over from one
// test to the next.
class AlarmSetupPagesTest : public ::testing::Test
{
protected:
    // The pages work through this global pointer, so it has to be set before one is built. The
    // pages are locals of the test bodies and are gone by the time TearDown() clears it.
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override { ConfigManager = nullptr; }

    // Asks the configuration directly and not the page, so an expectation on it shows that an edit
    // really reached the store.
    QVariant Stored(int id) const { return m_Config.GetParam(EParamID(id)); }
    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    TConfigManager m_Config;
};

} // namespace

// The cases vary the available and enabled features and the controller's type and variant, and
// name the alarms that must or must not appear. Enabling differs from availability: 92 in the
// enabled set brings the refill alarms, while 92 in the available set alone does not.
TEST_F(AlarmSetupPagesTest, TheGeneralListFollowsTheFeaturesAndTheController)
{
    const struct
    {
        const char *name;
        std::set<int> available;
        std::set<int> enabled;
        int controllerType;
        int controllerVariant;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"no features", {}, {}, 0, 0, {"Resources Exhausted", "Low Resources"}, {}},
        {"serial ports", {0, 20}, {}, 0, 0,
         {"COM Port 1 Fail", "COM Port 2 Fail", "COM Port 3 Fail", "COM Port 4 Fail"}, {"COM Port Fail"}},
        {"one serial port", {0}, {}, 0, 0, {"COM Port Fail", "End Of Row", "GPS Lost"}, {"COM Port 1 Fail"}},
        {"the console's own controller", {0, 2}, {}, 0, 0, {"Tarkel ECU Firmware Mismatch"},
         {"Zephon Hardware Warnings"}},
        {"a Zephon controller", {0, 2}, {}, 3, 1, {"Zephon Hardware Warnings"}, {"Tarkel ECU Firmware Mismatch"}},
        {"another Zephon variant", {0, 2}, {}, 3, 2, {},
         {"Zephon Hardware Warnings", "Tarkel ECU Firmware Mismatch"}},
        {"smart refill enabled", {0}, {92}, 0, 0, {"Smart Refill Limit", "Suggest Refill"}, {}},
        {"smart refill only available", {0, 92}, {}, 0, 0, {}, {"Smart Refill Limit"}},
        {"weather and wireless", {0, 57, 100}, {}, 0, 0,
         {"Wireless Connection", "Weather Station Device Not Found", "Weather Station requires calibration"},
         {"VDC Connection"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The page is queried straight after its construction, without Setup() or show(), so the
        // features and both controller parameters must be in place before it is built.
        ScopedFixedFeatures features(c.available, c.enabled);
        Set(6565, c.controllerType);
        Set(6568, c.controllerVariant);
        TGeneralAlarmSetup page(nullptr);
        const QStringList names = Names(page);
        // Without features the list must be exactly the two resource alarms, in this order. The
        // other cases check membership only, so further alarms may appear in them.
        if (c.available.empty()) {
            EXPECT_EQ(names, c.present);
        }
        for (const QString &name : c.present)
            EXPECT_TRUE(names.contains(name)) << name.toStdString();
        for (const QString &name : c.absent)
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
    }
}

TEST_F(AlarmSetupPagesTest, TheSingleSerialPortRowSwitchesTheFirstPortsAlarm)
{
    ScopedFixedFeatures features({0});
    TGeneralAlarmSetup page(nullptr);
    page.Setup();
    // Asserted and not just expected, because the next line dereferences the selected alarm.
    ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(13389)));
    EXPECT_EQ(page.GetSelectedAlarm()->Name, QStringLiteral("COM Port Fail"));
    EXPECT_EQ(Names(page).first(), QStringLiteral("End Of Row"));
}

// A show keeps the selection while the features are unchanged, as with 13021 here. After a change
// it brings the new alarms into the list and drops the selection.
TEST_F(AlarmSetupPagesTest, AnEnabledSmartRefillAddsItsAlarmsAtTheNextShowAndClearsTheChoice)
{
    ScopedFixedFeatures features({0});
    TGeneralAlarmSetup page(nullptr);
    page.Setup();
    ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(13021)));
    page.show();
    EXPECT_EQ(page.GetSelectedAlarm()->ParamID, EParamID(13021)) << "a show without a change keeps the choice";
    page.hide();
    // The set changes while the page is hidden, and the list is inspected only after the next
    // show().
    features.features.SetEnabledSet({92});
    page.show();
    EXPECT_TRUE(Names(page).contains(QStringLiteral("Smart Refill Limit")));
    EXPECT_TRUE(Names(page).contains(QStringLiteral("Suggest Refill")));
    // -1 means that no row is selected. A row number kept from the shorter list could name a
    // different alarm once rows have been added.
    EXPECT_EQ(page.GetSelectedRow(), -1);
    page.hide();
}

// Two rules keep the second distance within the first. If the first, as stored or as edited, is
// below the second, the second becomes half of the first: 100 with 150 gives 50, and 20 with 30
// gives 10. If the second itself is entered too high, it is cut to the first, so 120 becomes 100.
TEST_F(AlarmSetupPagesTest, TheSecondEndOfRowDistanceNeverLiesBeyondTheFirst)
{
    const struct
    {
        const char *name;
        double first;
        double second;
        int editedRow; // 0 for none
        double edited;
        double secondAfter;
        // The upper limit expected on the second distance's row. It follows the first distance as
        // it stands after the edit, so lowering the first from 100 to 40 gives 40.
        double maximum;
    } cases[] = {
        {"opened above the first", 100, 150, 0, 0, 50, 100},
        {"first lowered above the second", 100, 30, TGeneralAlarmSetup::FirstDistanceRow, 40, 30, 40},
        {"first lowered below the second", 100, 30, TGeneralAlarmSetup::FirstDistanceRow, 20, 10, 20},
        {"second raised up to the first", 100, 30, TGeneralAlarmSetup::SecondDistanceRow, 120, 100, 100},
    };
    ScopedFixedFeatures features({0});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Set(12989, c.first);
        Set(12990, c.second);
        TGeneralAlarmSetup page(nullptr);
        page.Setup();
        // The first case makes no edit, so the correction from 150 to 50 must already be stored
        // once the page is set up and the alarm selected.
        ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(12998)));
        ASSERT_EQ(page.GetPropertyCount(), 4);
        EXPECT_EQ(page.GetProperty(TGeneralAlarmSetup::LookAheadRow)->Label, QStringLiteral("Look Ahead Distance:"));
        if (c.editedRow != 0)
            Edit(page, c.editedRow, c.edited);
        EXPECT_DOUBLE_EQ(Stored(12990).toDouble(), c.secondAfter);
        EXPECT_DOUBLE_EQ(page.GetProperty(TGeneralAlarmSetup::SecondDistanceRow)->Maximum, c.maximum);
        // The first distance is kept as entered; it is the second that gives way.
        if (c.editedRow == TGeneralAlarmSetup::FirstDistanceRow) {
            EXPECT_DOUBLE_EQ(Stored(12989).toDouble(), c.edited);
        }
    }
}

// The limit's alarm is listed only with 92 in the enabled set, hence the second argument of the
// feature guard.
TEST_F(AlarmSetupPagesTest, TheRefillLimitIsAWholeNumberOfSwaths)
{
    ScopedFixedFeatures features({0}, {92});
    TGeneralAlarmSetup page(nullptr);
    page.Setup();
    ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(14369)));
    ASSERT_EQ(page.GetPropertyCount(), 2);
    EXPECT_EQ(page.GetProperty(1)->UnitText, QStringLiteral(" Swath(s) Remaining"));
    Edit(page, 1, 3);
    // Edit() hands over a double, so the type check shows that the page converts the value before
    // storing it.
    EXPECT_EQ(Stored(14370).type(), QVariant::Int);
    EXPECT_EQ(Stored(14370).toInt(), 3);
    // Another alarm has no rows of its own.
    ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(13021)));
    // The row object can still be reached after the change of alarm; it is merely no longer shown.
    EXPECT_FALSE(page.GetProperty(1)->Shown);
}

TEST_F(AlarmSetupPagesTest, AnEditAppliesOnlyWithOneTableRowChosen)
{
    ScopedFixedFeatures features({0});
    TGeneralAlarmSetup page(nullptr);
    page.Setup();
    ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(13021)));
    Edit(page, 0, 0);
    EXPECT_FALSE(TAlarmSetup::IsSwitchOn(EParamID(13021)));
    // An alarm that was not chosen is still on, so the edit reached the chosen one only.
    EXPECT_TRUE(TAlarmSetup::IsSwitchOn(EParamID(13018)));

    page.GetTable()->clearSelection();
    // The steps of Edit() are written out because the return value counts: with no table row
    // selected it is 0.0, although 1 was entered.
    page.OnEditOption(0);
    page.SetEditedValue(1);
    EXPECT_EQ(page.OnFinishedEditing(), 0.0);
    EXPECT_FALSE(TAlarmSetup::IsSwitchOn(EParamID(13021))) << "nothing chosen, nothing switched";

    // After a click on cell (0, 0) and one edit, every listed alarm is off, not just a single one.
    page.OnItemClicked(0, 0);
    Edit(page, 0, 0);
    for (const TAlarmSetup::TParamInfo &alarm : page.GetAlarmList())
        EXPECT_FALSE(TAlarmSetup::IsSwitchOn(alarm.ParamID)) << alarm.Name.toStdString();
}

// The type in 6564 picks both the row and the parameter: type 4 uses row 1 with 13240, while types
// 1 and 5 share row 2 with 13216. Type 2 has no such alarm, which shows as row -1 with every row
// hidden.
TEST_F(AlarmSetupPagesTest, TheImplementAlarmRowFollowsTheImplementType)
{
    TImplementAlarmSetup page(nullptr);
    Set(6564, 2);
    page.setProperties();
    EXPECT_EQ(page.GetRowInUse(), -1) << "a type without a no-comms alarm here";
    for (int row = 0; row < TImplementAlarmSetup::RowCount; ++row)
        EXPECT_FALSE(page.GetProperty(row)->Shown);

    const struct
    {
        int type;
        int row;
        int param;
    } cases[] = {{4, 1, 13240}, {0, 0, 13132}, {1, 2, 13216}, {5, 2, 13216}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        Set(6564, c.type);
        // Starting from 1 makes the final 0 attributable to the edit. Types 1 and 5 share 13216,
        // so without this line the last case would already find the 0 left by the one before.
        Set(c.param, 1);
        // One page object serves all cases, so setProperties() has to run after the type changes
        // for the page to take it over.
        page.setProperties();
        EXPECT_EQ(page.GetRowInUse(), c.row);
        EXPECT_EQ(page.GetParamInUse(), c.param);
        EXPECT_EQ(page.GetProperty(c.row)->Label, QStringLiteral("No Comms Alarm"));
        Edit(page, c.row, 0);
        EXPECT_EQ(Stored(c.param).toInt(), 0);
    }
}

TEST_F(AlarmSetupPagesTest, ImplementEventSoundsAreSwitchedAtOnceAndTheDrillRowOnlyOnASeeder)
{
    for (int param = 12772; param <= 12775; ++param)
        Set(param, true);
    Set(9580, true);
    const struct
    {
        int type;
        bool drillShown;
    } cases[] = {{0, false}, {4, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        Set(6564, c.type);
        TImplementEventAudio page(nullptr);
        page.setProperties();
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Implement Event Audio Setup"));
        EXPECT_EQ(page.GetProperty(TImplementEventAudio::DrillLiftRow)->Shown, c.drillShown);
        // Covers hidden rows too: the drill row holds its stored value even for type 0, where it
        // is not shown.
        for (int row = 0; row < TImplementEventAudio::RowCount; ++row)
            EXPECT_EQ(page.GetProperty(row)->Value, 1) << row;
    }
    TImplementEventAudio page(nullptr);
    page.setProperties();
    Edit(page, TImplementEventAudio::SectionsRow, 0);
    // The edit alone stores the sections sound, with no separate store call, and the sound in
    // 12772 stays on.
    EXPECT_EQ(Stored(12775), QVariant(false));
    EXPECT_EQ(Stored(12772), QVariant(true));
}

// The value moves in steps: RestoreSettings() loads 8245 into the page, setProperties() fills the
// row, an edit changes the page's copy only, and StoreSettings() writes it. Between the edit and
// the store step the page holds 15.5 while the configuration still holds 14.0.
TEST_F(AlarmSetupPagesTest, TheDryYieldReferenceIsWrittenOnlyByTheStoreStep)
{
    Set(8245, 14.0);
    THarvesterSettingsYield page(nullptr);
    page.RestoreSettings();
    page.setProperties();
    EXPECT_TRUE(page.GetProperty(0)->Shown);
    EXPECT_EQ(page.GetProperty(0)->Value, 14.0);
    EXPECT_EQ(page.GetProperty(0)->Precision, 1);
    Edit(page, 0, 15.5);
    EXPECT_FLOAT_EQ(page.GetDryYieldReference(), 15.5f);
    EXPECT_EQ(Stored(8245).toDouble(), 14.0) << "left without the store step";
    page.StoreSettings();
    // 15.5 is exact both as a float and as a double, so the same figure serves both comparisons.
    EXPECT_DOUBLE_EQ(Stored(8245).toDouble(), 15.5);

    Set(7095, 1);
    page.setProperties();
    EXPECT_FALSE(page.GetProperty(0)->Shown);
}

TEST_F(AlarmSetupPagesTest, TheYieldPageShowsItsTitle)
{
    THarvesterSettingsYield page(nullptr);
    page.show();
    EXPECT_TRUE(page.windowTitle().startsWith(QStringLiteral("Yield Monitor Setup"))) << page.windowTitle().toStdString();
    const QLabel *title = page.findChild<QLabel *>(QStringLiteral("PageTitle"));
    ASSERT_NE(title, nullptr);
    // Qt reports a widget as visible only when its ancestors are shown too, so page.show() has to
    // come first.
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), page.windowTitle());
}

// The harvester's page asks the central controller's feature manager.
class HarvesterAlarmSetupTest : public DiagnosticsTest
{
};

// The list needs two things, a central controller and type 17 in 6565. Type 0 with a controller
// present still gives an empty list.
TEST_F(HarvesterAlarmSetupTest, ListsTheYieldMonitorsAlarmsOnlyForAHarvesterController)
{
    {
        THarvesterAlarmSetup page(nullptr);
        EXPECT_TRUE(page.GetAlarmList().isEmpty()) << "no central controller";
    }
    // Constructing this object is what provides a central controller, so the page that must do
    // without one is built and destroyed in the block before.
    TVerdaController controller;
    TFeatureManager featureManager(ConfigManager, nullptr, nullptr, GetAppFeatures());
    controller.m_featureManager = &featureManager;
    for (int type : {0, 17}) {
        SCOPED_TRACE(type);
        ConfigManager->SetParam(EParamID(6565), type, false);
        THarvesterAlarmSetup page(nullptr);
        page.Setup();
        // The list is compared after a full show and hide, so whatever showing does to it is
        // covered as well.
        page.show();
        page.hide();
        EXPECT_EQ(Names(page), type == 17 ? (QStringList {"No Comms", "Moisture Rate", "Bin Level Warning"})
                                          : QStringList());
        if (type != 17)
            continue;
        ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(13350)));
        ASSERT_EQ(page.GetPropertyCount(), 3);
        // The two limits are independent, unlike the end of row distances: 80 in the first row
        // does not hold back or alter the 20 in the second.
        Edit(page, 1, 80);
        Edit(page, 2, 20);
        EXPECT_EQ(ConfigManager->GetParam(EParamID(12995)).toDouble(), 80.0);
        EXPECT_EQ(ConfigManager->GetParam(EParamID(12996)).toDouble(), 20.0) << "not compared with the low one";
        ASSERT_TRUE(page.SelectAlarmWithParamId(EParamID(13356)));
        EXPECT_FALSE(page.GetProperty(1)->Shown);
        EXPECT_FALSE(page.GetProperty(2)->Shown);
    }
    // Locals are destroyed in reverse order, so featureManager goes before controller. Clearing
    // the pointer keeps the controller from holding a dangling one during its own destruction.
    controller.m_featureManager = nullptr;
}
