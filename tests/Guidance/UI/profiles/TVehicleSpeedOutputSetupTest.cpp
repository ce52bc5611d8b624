// The speed emulation page: opened from the implement menu, each switch stored the moment
// it is chosen and read again at every showing.
#include "TVehicleSpeedOutputSetup.h"

#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TParamWriteRecorder.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"

#include "SetupMenuPress.h"

#include <gtest/gtest.h>

namespace vehicle_speed_output_setup_test {

namespace {

using Page = TVehicleSpeedOutputSetup;

class TVehicleSpeedOutputSetupTest : public ::testing::Test
{
protected:
    // The store is a fixture member, so each test starts with a fresh one and sees only the
    // switches it sets itself.
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override { ConfigManager = nullptr; }

    // Takes a row through a whole edit: open, set, finish. Returns false, without touching any
    // value, when the row opens no editor, so callers can tell a refused row from a stored one.
    static bool Edit(Page &page, int row, double value)
    {
        page.OnEditOption(row);
        if (!page.IsEditing())
            return false;
        page.SetEditedValue(value);
        page.OnFinishedEditing();
        return true;
    }

    TConfigManager m_Config;
};

} // namespace

TEST_F(TVehicleSpeedOutputSetupTest, TheImplementMenusSpeedItemOpensThePage)
{
    TFixedFeatures features({0, 2, 106});
    // Set before the page is shown, so the NMEA row must read 1.0 below, while 13781 is left unset
    // and the ISO row must read 0.0.
    m_Config.SetParam(EParamID(13782), true, false);
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    TScreenNavigator::AddScreen<Page>(Page::ScreenId, &manager);
    manager.UpdateMenus();
    manager.show();
    ASSERT_TRUE(PressSetupMenuItem(manager, "", "Implement"));
    ASSERT_TRUE(PressSetupMenuItem(manager, "ImplementMenu", "Speed"));
    EXPECT_EQ(manager.GetCurrentScreenId(), Page::ScreenId);
    auto *page = static_cast<Page *>(TScreenNavigator::GetScreen(Page::ScreenId));
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("GPS Speed Emulation Setup"));
    EXPECT_FALSE(page->GetProperty(Page::UnusedRow)->Shown);
    EXPECT_EQ(page->GetProperty(Page::ISOGroundSpeedRow)->Label, QStringLiteral("ISO ground speed"));
    EXPECT_EQ(page->GetProperty(Page::ISOGroundSpeedRow)->Value, 0.0);
    EXPECT_EQ(page->GetProperty(Page::NMEASpeedRow)->Label, QStringLiteral("GPS NMEA2000"));
    EXPECT_EQ(page->GetProperty(Page::NMEASpeedRow)->Value, 1.0);
    // The navigator is reached through static calls, so a page registered there would outlast this
    // test. It is removed while the manager it was given still exists.
    TScreenNavigator::RemoveScreen(Page::ScreenId);

    // Without the speed output feature the item is not offered.
    TFixedFeatures without({0, 2});
    TSetupManager other(nullptr, nullptr, &without);
    other.Setup();
    other.UpdateMenus();
    other.show();
    PressSetupMenuItem(other, "", "Implement");
    EXPECT_FALSE(PressSetupMenuItem(other, "ImplementMenu", "Speed"));
}

TEST_F(TVehicleSpeedOutputSetupTest, AChoiceIsStoredAtOnceAndTheSwitchesAreReadAtEveryShowing)
{
    TParamWriteRecorder recorder;
    recorder.Listen(m_Config, EParamID(13781));
    recorder.Listen(m_Config, EParamID(13782));
    Page page(nullptr);
    page.show();
    const struct
    {
        int row;
        double value;
        int param;
    } edits[] = {{Page::ISOGroundSpeedRow, 1, 13781}, {Page::NMEASpeedRow, 1, 13782}, {Page::ISOGroundSpeedRow, 0, 13781}};
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.row);
        recorder.writes.clear();
        ASSERT_TRUE(Edit(page, edit.row, edit.value));
        // Exactly one write per edit: the other switch must not be stored along with the edited
        // one.
        ASSERT_EQ(recorder.writes.size(), 1);
        EXPECT_EQ(recorder.writes.first().first, edit.param);
        EXPECT_EQ(recorder.writes.first().second, QVariant(edit.value != 0)) << "stored as a switch";
    }
    // The unused row opens no editor and stores nothing.
    recorder.writes.clear();
    EXPECT_FALSE(Edit(page, Page::UnusedRow, 1));
    EXPECT_TRUE(recorder.writes.isEmpty());

    // Changed elsewhere while the page was away.
    page.hide();
    // The edits left ISO off and NMEA on, and both are now reversed. A page that kept its old
    // values would show 0 and 1 instead of 1 and 0. The writes pass false for notify, so the new
    // showing itself has to read them.
    m_Config.SetParam(EParamID(13782), false, false);
    m_Config.SetParam(EParamID(13781), true, false);
    page.show();
    EXPECT_EQ(page.GetProperty(Page::ISOGroundSpeedRow)->Value, 1.0);
    EXPECT_EQ(page.GetProperty(Page::NMEASpeedRow)->Value, 0.0);
}

} // namespace vehicle_speed_output_setup_test
