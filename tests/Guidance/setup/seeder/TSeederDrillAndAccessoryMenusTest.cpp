// The seeder's blocked head and section monitor pages and its drill control, down force,
// down-force valve and packing range pages open from their setup menu items.
#include "TEditButton.h"
#include "TFixedFeatures.h"
#include "TScreenNavigator.h"
#include "TSeederGranularSectionSense.h"
#include "TSeederSettingsBlockedHead.h"
#include "TSeederSettingsDownforce.h"
#include "TSeederSettingsDownforcePackingFixed.h"
#include "TSeederSettingsDownforceValve.h"
#include "TSeederSettingsDrillControl.h"
#include "TSetupManager.h"
#include "TStatusDialog.h"
#include "TTableWidget.h"

#include "SeederLogicFixture.h"
#include "SetupMenuPress.h"

#include <vector>

namespace {

TEST_F(SeederPageTest, TheSeedersDrillAndAccessoryPagesOpenFromTheirMenuItems)
{
    TFixedFeatures features({0, 2, 8});
    // A Zephon seeder on PX-47 modules with a seeder boom, drill control and down force on,
    // pack force control with the multi-range packing.
    SetAll({{6565, 3}, {6564, 4}, {6568, 1}, {6570, 1}, {6572, 1}, {6433, 1}, {6439, 2}, {48, 2}, {9182, 1},
            {6816, 6}, {6852, 0}, {9580, true}, {9588, true}, {9594, true}, {9186, 1}, {9598, 1}, {9624, true},
            {12125, true}, {12126, true}, {9589, 1}, {9617, 120.0}, {9618, 150.0}, {9621, 1.0}, {9627, 3}});
    // Slots 0 to 3 become blocked-head inputs (0) and slots 4 to 239 section-monitoring inputs
    // (1), so both accessory pages have inputs to work with.
    for (int slot = 0; slot < 240; ++slot)
        Set(11822 + slot, slot < 4 ? 0 : 1);
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    // Each page is registered under its own id, which is how GetScreen() finds it later. The table
    // below gives the ids as plain numbers, so a changed ScreenId fails the test.
    TScreenNavigator::AddScreen<TSeederSettingsBlockedHead>(TSeederSettingsBlockedHead::ScreenId, &manager, nullptr);
    TScreenNavigator::AddScreen<TSeederGranularSectionSense>(TSeederGranularSectionSense::ScreenId, &manager, nullptr);
    TScreenNavigator::AddScreen<TSeederSettingsDrillControl>(TSeederSettingsDrillControl::ScreenId, &manager, nullptr);
    TScreenNavigator::AddScreen<TSeederSettingsDownforce>(TSeederSettingsDownforce::ScreenId, &manager, nullptr);
    TScreenNavigator::AddScreen<TSeederSettingsDownforceValve>(TSeederSettingsDownforceValve::ScreenId, &manager,
                                                               nullptr);
    TScreenNavigator::AddScreen<TSeederSettingsDownforcePackingFixed>(TSeederSettingsDownforcePackingFixed::ScreenId,
                                                                      &manager);
    const int pages[] = {160, 161, 165, 166, 167, 169};
    manager.UpdateMenus();
    manager.show();
    const struct
    {
        const char *menu;
        const char *caption;
        int page;
        // Null skips the first-row check; page 169 is examined through its threshold buttons
        // further down instead.
        const char *firstRow;
    } cases[] = {
        {"SeederAccessoriesMenu", "Blocked Head", 160, "Blocked Head Monitor"},
        {"SeederAccessoriesMenu", "Granular Section", 161, "Assign Sensors"},
        {"SeederDrillControlMenu", "Lift/Lower", 165, "Drill Control"},
        {"SeederDrillControlMenu", "Down Force", 166, "Down Force Control"},
        {"SeederDrillControlMenu", "Control Settings", 167, "Add Dither"},
        {"SeederDrillControlMenu", "Multi-Range", 169, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // The menu names are compared as text, since comparing two const char pointers would
        // compare addresses. SeederDrillControlMenu gives the branch "Drill Control".
        const char *branch = QLatin1String(c.menu) == QLatin1String("SeederAccessoriesMenu") ? "Accessories"
                                                                                             : "Drill Control";
        // Walks down from Implement for each case, so a case does not depend on where the last one
        // ended. The first goes Implement, Seeder, Accessories, Blocked Head; the ASSERT stops the
        // test at the first item that cannot be pressed.
        for (const auto &step : std::vector<std::pair<const char *, const char *>> {
                 {"", "Implement"}, {"ImplementMenu", "Seeder"}, {"SeederMenu", branch}, {c.menu, c.caption}})
            ASSERT_TRUE(PressSetupMenuItem(manager, step.first, step.second)) << step.second;
        EXPECT_EQ(manager.GetCurrentScreenId(), c.page);
        QWidget *screen = TScreenNavigator::GetScreen(c.page);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isVisible());
        if (c.firstRow) {
            auto *page = qobject_cast<TInlineEdit *>(screen);
            // qobject_cast yields null when the screen is not a TInlineEdit, so this must hold
            // before the property calls.
            ASSERT_NE(page, nullptr);
            ASSERT_GT(page->GetPropertyCount(), 0);
            EXPECT_EQ(page->GetProperty(0)->Label, QLatin1String(c.firstRow));
        }
    }
    // What the pages read when they opened.
    auto *blocked = static_cast<TSeederSettingsBlockedHead *>(TScreenNavigator::GetScreen(160));
    EXPECT_EQ(blocked->GetHeadCount(), 3);
    EXPECT_EQ(blocked->GetTable()->rowCount(), 4) << "the all-heads row and three heads";
    auto *drill = static_cast<TInlineEdit *>(TScreenNavigator::GetScreen(165));
    EXPECT_EQ(drill->GetProperty(0)->Value, 1) << "drill control on";
    auto *packing = static_cast<TSeederSettingsDownforcePackingFixed *>(TScreenNavigator::GetScreen(169));
    // Comes from 9618, set to 150.0 above; 9617 with 120.0 is the lower threshold.
    EXPECT_EQ(packing->GetDraftHigherButton()->GetCurrentValue(), 150);

    // Leaving the packing window with the thresholds out of order keeps it open.
    emit packing->GetDraftLowerButton()->NewValue(160);
    // The lower threshold is now 160 against a higher one of 150, so the page refuses to close.
    // The result of the press is left unchecked; what counts is that 169 stays current and the
    // status dialog shows.
    PressSetupMenuItem(manager, "", "Implement");
    EXPECT_EQ(manager.GetCurrentScreenId(), 169);
    EXPECT_TRUE(packing->isVisible());
    EXPECT_TRUE(packing->GetStatusDialog()->isVisible());
    // The edit stays on the page until it closes, so the parameter still has 120.
    EXPECT_DOUBLE_EQ(Param(9617).toDouble(), 120.0);
    emit packing->GetDraftHigherButton()->NewValue(160);
    // Both thresholds are 160 now: equal values count as being in order, so the page can close and
    // store.
    ASSERT_TRUE(PressSetupMenuItem(manager, "", "Implement"));
    EXPECT_NE(manager.GetCurrentScreenId(), 169);
    EXPECT_DOUBLE_EQ(Param(9617).toDouble(), 160.0) << "stored once the thresholds are in order";
    // The screens are registered through static calls and were given the address of the local
    // manager, so they have to go before it leaves scope.
    for (const int id : pages)
        TScreenNavigator::RemoveScreen(id);
}

} // namespace
