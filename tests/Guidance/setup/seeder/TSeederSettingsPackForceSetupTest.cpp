// The pack force page: the control mode is kept the moment it is chosen, the opener
// type only when the page is left.
#include "TSeederSettingsPackForceSetup.h"
#include "TSystemSettingsProxy.h"

#include "SetupPageFixture.h"

namespace {

using PackForceSetupTest = SetupPageTest;

TEST_F(PackForceSetupTest, TheControlModeIsKeptAtOnceAndTheOpenerTypeOnLeaving)
{
    Set(9595, 0);
    Set(9598, 0);
    TSeederSettingsPackForceSetup page(nullptr);
    page.show();
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Pack Force Setup - ") + TSystemSettingsProxy().GetActiveImplement());
    EXPECT_EQ(Options(page, TSeederSettingsPackForceSetup::OpenerTypeRow),
              QStringList({"PHD", "XTC", "ICD"}));
    EXPECT_EQ(Options(page, TSeederSettingsPackForceSetup::PackForceControlRow),
              QStringList({"Standard", "Multi-Range"}));
    ASSERT_TRUE(Edit(page, TSeederSettingsPackForceSetup::OpenerTypeRow, 2));
    ASSERT_TRUE(Edit(page, TSeederSettingsPackForceSetup::PackForceControlRow, 1));
    EXPECT_EQ(Param(9598).toInt(), 1);
    EXPECT_EQ(Param(9595).toInt(), 0);
    // Dropping the edits reads the page again: the mode stays, the opener type is lost.
    page.ResetSettings();
    EXPECT_EQ(Param(9598).toInt(), 1);
    EXPECT_EQ(Param(9595).toInt(), 0);
    EXPECT_EQ(page.GetProperty(TSeederSettingsPackForceSetup::OpenerTypeRow)->Value, 0);
    ASSERT_TRUE(Edit(page, TSeederSettingsPackForceSetup::OpenerTypeRow, 1));
    EXPECT_TRUE(page.SafeToCloseWindow());
    EXPECT_EQ(Param(9595).toInt(), 1);
    EXPECT_EQ(Param(9598).toInt(), 1);
}

} // namespace
