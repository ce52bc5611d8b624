/*
 * Checks the down force valve page: two PWM limits that restrict each other's option lists, and
 * values that are stored only when the page is left. The PWM rows hold option indexes, not
 * percentages. Tests store the indexes, show the page and compare both the row value and the row's
 * Maximum, which is the last index still offered.
 */
#include "TSeederSettingsDownforceValve.h"

#include "SeederLogicFixture.h"

namespace {

using Valve = TSeederSettingsDownforceValve;

class TSeederSettingsDownforceValveTest : public SeederPageTest
{
protected:
    // The page opened on the stored PWM option indexes.
    void Open(int minimum, int maximum)
    {
        SetAll({{9591, minimum}, {9592, maximum}});
        m_Page.show();
    }
    double Value(int row) const { return m_Page.GetProperty(row)->Value; }
    double Maximum(int row) const { return m_Page.GetProperty(row)->Maximum; }

    Valve m_Page {nullptr, nullptr};
};

TEST_F(TSeederSettingsDownforceValveTest, StoredPwmLimitsOverTheirSumGiveWayOnTheMaximumSide)
{
    const struct
    {
        int minimum, maximum;
        int shownMinimum, shownMaximum;
        int minimumListEnd, maximumListEnd;
    } cases[] = {
        {7, 14, 7, 11, 7, 11}, // 40 % and 100 % become 40 % and 85 %
        {0, 14, 0, 14, 4, 14}, // 100 % ends the minimum list at 25 %
        {4, 14, 4, 14, 4, 14},
        {6, 12, 6, 12, 6, 12},
        {3, 11, 3, 11, 7, 14}, // 85 % or less leaves the whole minimum list
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " " << c.maximum);
        Open(c.minimum, c.maximum);
        EXPECT_EQ(Value(Valve::MinimumPwmRow), c.shownMinimum);
        EXPECT_EQ(Value(Valve::MaximumPwmRow), c.shownMaximum);
        EXPECT_EQ(Maximum(Valve::MinimumPwmRow), c.minimumListEnd);
        EXPECT_EQ(Maximum(Valve::MaximumPwmRow), c.maximumListEnd);
        m_Page.hide();
    }
}

TEST_F(TSeederSettingsDownforceValveTest, ChoosingOnePwmLimitLowersTheOthersList)
{
    Open(2, 14);
    ASSERT_TRUE(Edit(m_Page, Valve::MinimumPwmRow, 4)); // 25 % is the most beside 100 %
    ASSERT_TRUE(Edit(m_Page, Valve::MaximumPwmRow, 10)); // 80 % frees the minimum list
    EXPECT_EQ(Maximum(Valve::MinimumPwmRow), 7);
    ASSERT_TRUE(Edit(m_Page, Valve::MinimumPwmRow, 7));
    EXPECT_EQ(Maximum(Valve::MaximumPwmRow), 11);
    EXPECT_EQ(Value(Valve::MaximumPwmRow), 10) << "below the new limit: kept";
    // Index 14 is past the list end of 11 left by the 40 % minimum, so the edit itself succeeds
    // but is cut to 11.
    ASSERT_TRUE(Edit(m_Page, Valve::MaximumPwmRow, 14));
    EXPECT_EQ(Value(Valve::MaximumPwmRow), 11) << "the editor keeps the value in the row's range";
    // A lower minimum gives the maximum list its full length back; the limit works in both
    // directions.
    ASSERT_TRUE(Edit(m_Page, Valve::MinimumPwmRow, 0));
    EXPECT_EQ(Maximum(Valve::MaximumPwmRow), 14);
}

TEST_F(TSeederSettingsDownforceValveTest, LeavingThePageWritesEveryValueWithTheHiddenAdcOffset)
{
    // Read before Open, so this is the member's initial value and not a stored one.
    EXPECT_EQ(m_Page.GetAdcOffset(), 29) << "before the first reading";
    SetAll({{9590, false}, {9593, 1}, {9599, 1500.0}, {9600, 0.5}, {9601, 4.5}, {9602, 41}});
    Open(1, 9);
    EXPECT_FALSE(Shown(m_Page, Valve::AdcOffsetRow)) << "an operator level";
    for (int row : {Valve::MinimumVoltageRow, Valve::MaximumVoltageRow}) {
        const TEditProperty *voltage = m_Page.GetProperty(row);
        EXPECT_EQ(voltage->Precision, 2);
        EXPECT_EQ(voltage->UnitText, QStringLiteral(" V"));
        // The step is a float widened to double, about 0.1000000015, so an exact comparison with
        // 0.1 would fail.
        EXPECT_EQ(voltage->Step, double(0.1f));
    }
    EXPECT_EQ(int(m_Page.GetProperty(Valve::MaximumPressureRow)->UnitsType), 82);
    ASSERT_TRUE(Edit(m_Page, Valve::AddDitherRow, 1));
    ASSERT_TRUE(Edit(m_Page, Valve::ControllerResponseRow, 3));
    ASSERT_TRUE(Edit(m_Page, Valve::MaximumVoltageRow, 4.8));
    EXPECT_EQ(Param(9590).toBool(), false) << "nothing is written before the page is left";
    // Changed behind the page's back: finding 41 again shows that the hidden row's value is held
    // by the page and written on leaving.
    Set(9602, 0);
    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    EXPECT_TRUE(Param(9590).toBool());
    EXPECT_EQ(Param(9591).toInt(), 1);
    EXPECT_EQ(Param(9592).toInt(), 9);
    EXPECT_EQ(Param(9593).toInt(), 3);
    EXPECT_DOUBLE_EQ(Param(9599).toDouble(), 1500.0);
    EXPECT_NEAR(Param(9601).toDouble(), 4.8, 1e-6);
    EXPECT_EQ(Param(9602).toInt(), 41);
}

} // namespace
