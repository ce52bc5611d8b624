/*
 * Drives the page through a simulated edit and checks what lands in the environment's numbered
 * parameters, and in the other direction what the rows show once those parameters change. A fresh
 * fixture per test holds the environment and the page. Tests call Setup once and then show, since
 * showing is what reloads the rows. The auto-shift flag is a global outside the fixture, so it is
 * saved and restored around each test.
 */
#include "MapScreenEnvironment.h"

#include "TPointOfInterest.h"

#include <gtest/gtest.h>

namespace {

class TPointOfInterestTest : public ::testing::Test
{
protected:
    ~TPointOfInterestTest() override { USE_MAP_FOCUS_AUTO_SHIFT = m_SavedAutoShift; }

    // Commits one row the way an operator would: pick the row, supply the value, finish. The
    // parameter is expected to change only through this full sequence.
    void Edit(int row, double value)
    {
        m_Page.OnEditOption(row);
        m_Page.SetEditedValue(value);
        m_Page.OnFinishedEditing();
    }

    // Initialised before any test body runs, so it holds the value the destructor must put back.
    bool m_SavedAutoShift = USE_MAP_FOCUS_AUTO_SHIFT;
    TMapScreenEnvironment m_Env;
    TPointOfInterest m_Page {nullptr};
};

} // namespace

TEST_F(TPointOfInterestTest, TheRowsShowTheParametersEachTimeThePageOpens)
{
    USE_MAP_FOCUS_AUTO_SHIFT = false;
    m_Env.SetParam(12835, true);
    m_Env.SetParam(12838, 7.0);
    m_Page.Setup();
    m_Page.show();
    ASSERT_EQ(m_Page.GetPropertyCount(), 6);
    EXPECT_EQ(m_Page.windowTitle(), QStringLiteral("Map Options Setup"));
    EXPECT_EQ(m_Page.GetProperty(0)->Label, QStringLiteral("Point Of Focus"));
    EXPECT_EQ(m_Page.GetProperty(0)->Options.value(1), QStringLiteral("Implement"));
    EXPECT_EQ(m_Page.GetProperty(0)->Value, 1.0);
    EXPECT_EQ(m_Page.GetProperty(5)->Value, 7.0);
    EXPECT_EQ(m_Page.GetProperty(5)->Maximum, 20.0);
    EXPECT_FALSE(m_Page.GetProperty(2)->Enabled);
    EXPECT_TRUE(m_Page.GetProperty(1)->Enabled);
    EXPECT_TRUE(m_Page.GetProperty(4)->IllustrationPerOption);

    m_Page.hide();
    // No second Setup here: reopening alone must pick up the new values.
    m_Env.SetParam(12835, false);
    USE_MAP_FOCUS_AUTO_SHIFT = true;
    m_Page.show();
    EXPECT_EQ(m_Page.GetProperty(0)->Value, 0.0);
    EXPECT_TRUE(m_Page.GetProperty(2)->Enabled);
}

TEST_F(TPointOfInterestTest, EachRowWritesItsParameter)
{
    m_Page.Setup();
    m_Page.show();
    // The last case exceeds row 5's maximum: 25 is stored as 20.
    const struct
    {
        int row;
        double value;
        int param;
        QVariant written;
    } cases[] = {
        {0, 1, 12835, true}, {1, 1, 12840, true},   {2, 1, 12837, true}, {3, 1, 12836, true},
        {4, 1, 12839, true}, {4, 0, 12839, false}, {5, 0, 12838, 0.0},  {5, 14, 12838, 14.0},
        {5, 25, 12838, 20.0},
    };
    for (const auto &c : cases) {
        Edit(c.row, c.value);
        EXPECT_EQ(m_Env.Param(c.param), c.written) << c.row << " " << c.value;
    }
    // QVariant's comparison may convert between numeric types, so the stored type is checked
    // separately.
    EXPECT_EQ(m_Env.Param(12838).type(), QVariant::Double);
}

TEST_F(TPointOfInterestTest, SwitchingPanningOffBringsEveryMapBackToItsFocus)
{
    m_Page.Setup();
    m_Page.show();
    m_Env.SetParam(12840, true);
    m_Env.SetParam(12842, true);
    Edit(1, 1);
    EXPECT_TRUE(m_Env.Param(12842).toBool());
    EXPECT_FALSE(m_Env.Param(12841).isValid() && m_Env.Param(12841).toBool());

    Edit(1, 0);
    EXPECT_FALSE(m_Env.Param(12840).toBool());
    for (int param : {12841, 12842, 12843}) {
        // An invalid QVariant also converts to false, so validity proves that 12841 and 12843,
        // never set here, were written.
        ASSERT_TRUE(m_Env.Param(param).isValid()) << param;
        EXPECT_FALSE(m_Env.Param(param).toBool()) << param;
    }
    // A finished editing without a row being edited writes nothing.
    m_Env.SetParam(12842, true);
    // Were row 1 still remembered with its 0, this call would clear 12842 again.
    m_Page.OnFinishedEditing();
    EXPECT_TRUE(m_Env.Param(12842).toBool());
}
