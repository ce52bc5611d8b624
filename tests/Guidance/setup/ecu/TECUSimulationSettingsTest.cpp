// The ECU simulation page: opened from the ECU menu, the simulated values shown and kept
// only for a seeder on the console's own controller.
#include "TECUSimulationSettings.h"

#include "TFixedFeatures.h"
#include "TGuidanceInfoProxy.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"

#include "SetupMenuPress.h"
#include "SetupPageFixture.h"

#include <vector>

namespace ecu_simulation_settings_test {

namespace {

using Page = TECUSimulationSettings;

// Parameters have to be set before OpenPage(), because the page takes its values when it is shown.
// What a test sets afterwards changes the configuration but not the rows already on the page, and
// the store test below depends on that.
class TECUSimulationSettingsTest : public SetupPageTest
{
protected:
    // A page read from the configuration, as a showing does.
    std::unique_ptr<Page> OpenPage()
    {
        // The null parent leaves the unique_ptr as the sole owner of the page.
        auto page = std::make_unique<Page>(nullptr);
        page->show();
        return page;
    }
    std::vector<bool> SimulatedRowsShown(const Page &page) const
    {
        std::vector<bool> shown;
        // The loop relies on the four rows being consecutive, from the fan speed to the blocked
        // head sensor. A row added between them lengthens the result and fails the comparisons
        // with vectors of four.
        for (int row = Page::FanSpeedRow; row <= Page::BlockedHeadSensorRow; ++row)
            shown.push_back(Shown(page, row));
        return shown;
    }
};

} // namespace

TEST_F(TECUSimulationSettingsTest, TheECUMenusItemOpensThePageOverTheActiveImplement)
{
    // The manager keeps a pointer to the features, so they are declared first and destroyed after
    // it.
    TFixedFeatures features({0, 2});
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Air Drill"));
    // Controller 3 with kind 4 is the pair for which the simulated rows appear; the table in the
    // next test covers the other combinations.
    Set(6565, 3);
    Set(6564, 4);
    Set(6581, true);
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    TScreenNavigator::AddScreen<Page>(Page::ScreenId, &manager);
    manager.UpdateMenus();
    manager.show();
    // Each press needs the menu opened by the one before, so a failed press ends the test. The
    // empty name stands for the top menu.
    ASSERT_TRUE(PressSetupMenuItem(manager, "", "Implement"));
    ASSERT_TRUE(PressSetupMenuItem(manager, "ImplementMenu", "ECU"));
    ASSERT_TRUE(PressSetupMenuItem(manager, "ECUMenu", "ECU Simulation"));
    EXPECT_EQ(manager.GetCurrentScreenId(), Page::ScreenId);
    auto *page = static_cast<Page *>(TScreenNavigator::GetScreen(Page::ScreenId));
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("ECU Simulation Setup - Air Drill"));
    EXPECT_EQ(page->GetProperty(Page::SimulationRow)->Value, 1.0);
    EXPECT_EQ(SimulatedRowsShown(*page), std::vector<bool>(4, true));
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed()) << "no steering while the ECU is simulated here";
    page->hide();
    // The simulation parameter is not touched in between, so leaving the page is enough to allow
    // engaging again.
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    // The screen registration and the active implement live outside this test's objects, so both
    // are undone before the manager goes out of scope.
    TScreenNavigator::RemoveScreen(Page::ScreenId);
    TSystemSettingsProxy().SetActiveImplement(QString());
}

TEST_F(TECUSimulationSettingsTest, TheSimulatedValuesApplyToASeederOnTheConsolesOwnController)
{
    // The stored ids are compared as a list, so their order counts. The two fan speeds (12068,
    // 12069) and the two pressures (12070, 12071) are written alternately: speed, pressure, speed,
    // pressure.
    const struct
    {
        const char *name;
        bool simulation;
        int kind;
        int controller;
        bool rowsShown;
        std::vector<int> stored;
    } cases[] = {
        {"simulation off", false, 4, 3, false, {6581}},
        {"sprayer", true, 0, 3, false, {6581}},
        // The store looks at the implement's kind only.
        {"seeder on another maker's controller", true, 4, 4, false, {6581, 12068, 12070, 12069, 12071, 12076, 12077, 12092}},
        {"seeder", true, 4, 3, true, {6581, 12068, 12070, 12069, 12071, 12076, 12077, 12092}},
    };
    Listen({6581, 12068, 12069, 12070, 12071, 12076, 12077, 12092});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Set(6581, c.simulation);
        Set(6564, c.kind);
        Set(6565, c.controller);
        auto page = OpenPage();
        EXPECT_EQ(SimulatedRowsShown(*page), std::vector<bool>(4, c.rowsShown));
        // Every value differs from what is stored, so that each write is announced.
        for (int id : {12068, 12069, 12070, 12071, 12076, 12077, 12092})
            Set(id, Param(id).toDouble() + 1.0);
        // The page still holds the state it was opened with, so storing has to turn this flipped
        // value back.
        Set(6581, !c.simulation);
        // The writes made while preparing the case must not count as the page's own.
        m_Recorder.writes.clear();
        page->StoreSettings();
        EXPECT_EQ(WrittenIds(), QList<int>(c.stored.begin(), c.stored.end()));
        EXPECT_EQ(Param(6581).toBool(), c.simulation);
    }
}

TEST_F(TECUSimulationSettingsTest, EditedValuesAreStoredAsTheSimulationReadsThem)
{
    Set(6581, true);
    Set(6564, 4);
    Set(6565, 3);
    // Its partner 12077 is not set here, so a shown 820 can come from 12076 alone.
    Set(12076, 820.0);
    Set(12092, 0);
    auto page = OpenPage();
    EXPECT_EQ(page->GetProperty(Page::PumpSpeedRow)->Value, 820.0) << "the pump speed is read from its first parameter";
    EXPECT_EQ(page->GetProperty(Page::BlockedHeadSensorRow)->Value, 1.0) << "sensor 0 is the operator's first";
    EXPECT_EQ(page->GetProperty(Page::FanSpeedRow)->UnitsType, EUnitsType(137));
    EXPECT_EQ(page->GetProperty(Page::FanPressureRow)->UnitsType, EUnitsType(82));

    const struct
    {
        int sensorShown;
        // The operator counts sensors from 1 and the parameter from 0: 160 is stored as 159. The
        // case with 42 stays last because the checks after the loop expect its value.
        int sensorStored;
    } sensors[] = {{1, 0}, {160, 159}, {42, 41}};
    for (const auto &sensor : sensors) {
        SCOPED_TRACE(sensor.sensorShown);
        ASSERT_TRUE(Edit(*page, Page::FanSpeedRow, 350));
        ASSERT_TRUE(Edit(*page, Page::FanPressureRow, 40));
        ASSERT_TRUE(Edit(*page, Page::PumpSpeedRow, 1250));
        ASSERT_TRUE(Edit(*page, Page::BlockedHeadSensorRow, sensor.sensorShown));
        page->StoreSettings();
        for (int id : {12068, 12069}) {
            // The edit passes a whole number, yet the parameter has to hold a double.
            EXPECT_EQ(Param(id).type(), QVariant::Double) << id;
            EXPECT_EQ(Param(id).toDouble(), 350.0) << id;
        }
        for (int id : {12070, 12071})
            EXPECT_EQ(Param(id).toDouble(), 40.0) << id;
        // One row feeds two parameters, so both must carry the edited value.
        for (int id : {12076, 12077})
            EXPECT_EQ(Param(id).toDouble(), 1250.0) << id;
        EXPECT_EQ(Param(12092).toInt(), sensor.sensorStored);
    }
    // What was stored is what the page shows the next time.
    page->RestoreSettings();
    EXPECT_EQ(page->GetProperty(Page::PumpSpeedRow)->Value, 1250.0);
    EXPECT_EQ(page->GetProperty(Page::BlockedHeadSensorRow)->Value, 42.0);

    // Switching the simulation off hides the values and keeps the last ones stored.
    ASSERT_TRUE(Edit(*page, Page::SimulationRow, 0));
    // The rows disappear with the edit itself, before anything is stored.
    EXPECT_EQ(SimulatedRowsShown(*page), std::vector<bool>(4, false));
    page->StoreSettings();
    EXPECT_FALSE(Param(6581).toBool());
    EXPECT_EQ(Param(12077).toDouble(), 1250.0);
}

} // namespace ecu_simulation_settings_test
