#include "TASCTiming.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <memory>

namespace asc_timing_test {

namespace {

constexpr int Granular = 1;
constexpr int Liquid = 2;
constexpr int DownForce = 3;

// The page on a console with a feature manager over the test's booms.
class TASCTimingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The columns' titles name their units.
        TUnitAbbreviations::Initialize();
        ConfigManager = &m_Config;
        m_Controller.m_featureManager = &m_Features;
    }
    void TearDown() override
    {
        m_Page.reset();
        m_Controller.m_featureManager = nullptr;
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    double OnTime(int boom, int section) const { return m_Config.GetParamIndexed2(EParamID(4033), boom, section).toDouble(); }
    double OffTime(int boom, int section) const { return m_Config.GetParamIndexed2(EParamID(5233), boom, section).toDouble(); }

    // A boom of that type whose section s switches on after 0.1 * (s + 1) s and off after
    // twice that.
    void StoreBoom(int boom, int type, int sections, bool editable = true)
    {
        SetParam(6572, std::max(m_Config.GetParam(EParamID(6572)).toInt(), boom + 1));
        SetParam(6433 + boom, type);
        SetParam(6439 + boom, 20);
        SetParam(48 + boom, sections);
        SetParam(6469 + boom, editable);
        for (int s = 0; s < sections; ++s) {
            m_Config.SetParamIndexed(EParamID(4033), boom, s, 0.1 * (s + 1), false);
            m_Config.SetParamIndexed(EParamID(5233), boom, s, 0.2 * (s + 1), false);
        }
    }

    TASCTiming &Open()
    {
        m_Page = std::make_unique<TASCTiming>(nullptr);
        m_Page->ShowWindow(true);
        return *m_Page;
    }

    bool EditCell(int row, int column, double value)
    {
        m_Page->OnItemClicked(row, column);
        if (!m_Page->IsTableEditing())
            return false;
        m_Page->SetEditedTableValue(value);
        m_Page->OnFinishedTableEditing();
        return true;
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFeatureManager m_Features {&m_Config, nullptr, nullptr, nullptr};
    std::unique_ptr<TASCTiming> m_Page;
};

} // namespace

TEST_F(TASCTimingTest, OneRowPerSectionWithItsOnAndOffTimes)
{
    StoreBoom(0, Liquid, 3);
    TASCTiming &page = Open();
    EXPECT_FALSE(page.IsTabBarVisible());
    ASSERT_EQ(page.GetTable()->rowCount(), 3);
    // Each title carries the unit its column's numbers are in.
    EXPECT_EQ(page.GetTable()->horizontalHeaderItem(0)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QStringLiteral("On Time (s)"));
    EXPECT_EQ(page.GetTable()->horizontalHeaderItem(1)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QStringLiteral("Off Time (s)"));
    EXPECT_DOUBLE_EQ(page.GetTableValue(2, 0), 0.3);
    EXPECT_DOUBLE_EQ(page.GetTableValue(2, 1), 0.6);
    EXPECT_EQ(page.GetTableStringValue(2, 1), QStringLiteral("0.6"));

    // The section count changed on the section table page.
    SetParam(48, 5);
    page.RestoreSettings();
    EXPECT_EQ(page.GetTable()->rowCount(), 5);
    SetParam(48, 0);
    page.RestoreSettings();
    EXPECT_EQ(page.GetTable()->rowCount(), 0);
}

TEST_F(TASCTimingTest, EditsAreStoredWithinTheirLimitsOnlyForAnEditableBoom)
{
    StoreBoom(0, Liquid, 2);
    TASCTiming &page = Open();
    ASSERT_TRUE(EditCell(0, 0, 2.5));
    ASSERT_TRUE(EditCell(1, 1, 40.0));
    EXPECT_DOUBLE_EQ(OnTime(0, 0), 0.1) << "nothing stored before the page stores";
    page.StoreSettings();
    EXPECT_DOUBLE_EQ(OnTime(0, 0), 2.5);
    EXPECT_DOUBLE_EQ(OffTime(0, 0), 0.2);
    EXPECT_DOUBLE_EQ(OffTime(0, 1), 15.0);

    SetParam(6469, false);
    page.RestoreSettings();
    EXPECT_FALSE(EditCell(0, 0, 1.0)) << "disabled columns open no editor";
    page.OnNewTableValue(0, 0, 9.0);
    page.StoreSettings();
    EXPECT_DOUBLE_EQ(OnTime(0, 0), 2.5);
}

TEST_F(TASCTimingTest, TabsForEveryBoomButDownForceAndSingleSectionSeederBooms)
{
    StoreBoom(0, Granular, 2);
    StoreBoom(1, DownForce, 1);
    StoreBoom(2, Granular, 4);
    StoreBoom(3, Granular, 1);
    SetParam(6439 + 3, 1);
    SetParam(6564, 4);
    TASCTiming &page = Open();
    ASSERT_TRUE(page.IsTabBarVisible());
    ASSERT_EQ(page.GetNumberOfTabBarButtons(), 3);
    EXPECT_EQ(page.GetTabButton(1)->text(), QStringLiteral("Boom 3"));
    EXPECT_TRUE(page.IsTabBarButtonVisible(1));
    EXPECT_FALSE(page.IsTabBarButtonVisible(2));

    // The second tab edits boom 2, not the Down Force boom between.
    page.SetActivePropertyPage(1);
    page.RestoreSettings();
    EXPECT_EQ(page.GetBoom(), 2);
    EXPECT_EQ(page.GetTable()->rowCount(), 4);
    ASSERT_TRUE(EditCell(3, 0, 1.2));
    page.StoreSettings();
    EXPECT_DOUBLE_EQ(OnTime(2, 3), 1.2);
    EXPECT_DOUBLE_EQ(OnTime(1, 0), 0.1);
}

} // namespace asc_timing_test
