/*
 * Checks the fixed down force packing window: two thresholds, three pack forces, the check made on
 * closing, the range texts and the column layout. Each test starts from parameters stored before
 * the window is built, drives the edit buttons by emitting their NewValue signal and reads the
 * outcome from parameters, labels or geometry. Parameters 9617 and 9618 hold the lower and the
 * higher threshold, 9619 to 9621 the forces of the low, medium and high range. The layout test
 * changes the global setup window size, which the fixture therefore puts back.
 */
#include "TSeederSettingsDownforcePackingFixed.h"

#include "SeederLogicFixture.h"
#include "ScreenGlobals.h"
#include "TEditButton.h"
#include "TShadowedLabel.h"
#include "TStatusDialog.h"
#include "TUnits.h"

#include <QWidget>

namespace {

using Window = TSeederSettingsDownforcePackingFixed;

class TSeederSettingsDownforcePackingFixedTest : public SeederPageTest
{
protected:
    void SetUp() override
    {
        SeederPageTest::SetUp();
        // The five numbers all differ, so a button or label bound to the wrong parameter shows up
        // as a wrong value.
        SetAll({{9617, 100.0}, {9618, 200.0}, {9619, 10.0}, {9620, 20.0}, {9621, 30.0}, {12742, true}});
        m_Window = new Window(&m_Parent);
        m_Parent.show();
        m_Window->show();
    }
    void TearDown() override
    {
        // The size is global and outlives the fixture; without this the 640 by 180 of the layout
        // test would reach whichever test runs next.
        SETUP_WINDOW_WIDTH = m_Width;
        SETUP_WINDOW_HEIGHT = m_Height;
        SeederPageTest::TearDown();
    }
    // Expected texts go through the formatter with unit type 95, so the tests pin the number
    // behind a label and not the unit's spelling.
    static QString Force(double value) { return TUnits::GetValueString(value, EUnitsType(95), 0, 0.0, 1.0f); }

    QWidget m_Parent;
    Window *m_Window = nullptr;
    // Initialised when the fixture is constructed, so both members hold the size from before SetUp
    // and before a test body changes it.
    const int m_Width = SETUP_WINDOW_WIDTH;
    const int m_Height = SETUP_WINDOW_HEIGHT;
};

TEST_F(TSeederSettingsDownforcePackingFixedTest, TheWindowClosesAndStoresOnlyWhileTheThresholdsAreInOrder)
{
    // Equal thresholds still count as in order: 150 and 150 close the window, while 150 and 149
    // keep it open.
    const struct
    {
        double lower, higher;
        bool closes;
    } cases[] = {{150, 150, true}, {150, 149, false}, {0, 500, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << " " << c.higher);
        // A marker that differs from each lower value in the table, so a parameter still at 1.0
        // proves that the failed check stored nothing.
        Set(9617, 1.0);
        emit m_Window->GetDraftLowerButton()->NewValue(c.lower);
        emit m_Window->GetDraftHigherButton()->NewValue(c.higher);
        emit m_Window->GetPackForceButton(Window::HighRange)->NewValue(45);
        EXPECT_EQ(m_Window->SafeToCloseWindow(), c.closes);
        TStatusDialog *status = m_Window->GetStatusDialog();
        EXPECT_EQ(status->GetStatus(0), c.closes ? 0 : 1);
        EXPECT_EQ(status->isVisible(), !c.closes);
        EXPECT_DOUBLE_EQ(Param(9617).toDouble(), c.closes ? c.lower : 1.0) << "nothing stored on a failed check";
        if (c.closes) {
            EXPECT_DOUBLE_EQ(Param(9618).toDouble(), c.higher);
            EXPECT_DOUBLE_EQ(Param(9619).toDouble(), 10.0);
            EXPECT_DOUBLE_EQ(Param(9621).toDouble(), 45.0);
        }
        // The dialog of the refused case would otherwise still be visible in the next case, which
        // expects it hidden.
        status->hide();
    }
    EXPECT_EQ(m_Window->GetStatusDialog()->parent(), &m_Parent);
}

TEST_F(TSeederSettingsDownforcePackingFixedTest, TheRangeTextsEndOneUnitBelowTheLowerThreshold)
{
    EXPECT_EQ(m_Window->GetLowRangeLabel()->text(), QStringLiteral("0 to ") + Force(99));
    EXPECT_EQ(m_Window->GetHighRangeLabel()->text(), QStringLiteral("greater than ") + Force(200));
    EXPECT_EQ(m_Window->GetToLabel()->text(), QStringLiteral(" to "));
    emit m_Window->GetDraftLowerButton()->NewValue(0);
    // A lower threshold of 0 has nothing below it, so the text stops at 0 and does not become
    // minus one.
    EXPECT_EQ(m_Window->GetLowRangeLabel()->text(), QStringLiteral("0 to ") + Force(0));
    Set(12742, false);
    emit m_Window->GetDraftLowerButton()->NewValue(100);
    // Parameter 12742 decides how large one unit is: with true the text ended at 100 - 1 = 99,
    // with false it ends at 100 - 0.45359237 = 99.54640763 before formatting.
    EXPECT_EQ(m_Window->GetLowRangeLabel()->text(), QStringLiteral("0 to ") + Force(100 - 0.45359237));
    emit m_Window->GetDraftHigherButton()->NewValue(300);
    EXPECT_EQ(m_Window->GetHighRangeLabel()->text(), QStringLiteral("greater than ") + Force(300));
}

TEST_F(TSeederSettingsDownforcePackingFixedTest, TheButtonsHoldTheStoredValuesAndTheirRanges)
{
    EXPECT_EQ(m_Window->GetDraftLowerButton()->GetCurrentValue(), 100);
    EXPECT_EQ(m_Window->GetPackForceButton(Window::MediumRange)->GetCurrentValue(), 20);
    EXPECT_EQ(m_Window->GetPackForceButton(Window::HighRange)->GetProperties().Minimum, 1);
    EXPECT_EQ(m_Window->GetPackForceButton(Window::LowRange)->GetProperties().Minimum, 0);
    EXPECT_TRUE(m_Window->GetDraftHigherButton()->GetProperties().NumericEntry);
    EXPECT_FALSE(m_Window->GetPackForceButton(Window::LowRange)->GetProperties().NumericEntry);
    EXPECT_EQ(int(m_Window->GetDraftLowerButton()->GetProperties().UnitsType), 95);
    EXPECT_EQ(m_Window->GetDraftLowerButton()->GetProperties().Maximum, 500);
}

TEST_F(TSeederSettingsDownforcePackingFixedTest, TheColumnsStandWhereTheSetupWindowsSizePutsThem)
{
    const struct
    {
        int width, height;
        int x, y;
    } cases[] = {
        {800, 480, (800 - 742) / 4, (480 - 190) / 2},
        {640, 180, 0, 0}, // narrower and lower than the layout: no offsets that wrap
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        SETUP_WINDOW_WIDTH = c.width;
        SETUP_WINDOW_HEIGHT = c.height;
        EXPECT_EQ(Window::OffsetX(), c.x);
        EXPECT_EQ(Window::OffsetY(), c.y);
        m_Window->grab(); // a paint lays the columns out
        for (int range = 0; range < Window::RangeCount; ++range) {
            // With an offset of 14 the columns start at 34, 282 and 530: one more gap and one more
            // column width of 234 for each range.
            const int left = 20 + (range + 1) * c.x + range * 234;
            EXPECT_EQ(m_Window->GetPackForceButton(range)->pos(), QPoint(left + 117, c.y - 15)) << range;
        }
        const int medium = 20 + 2 * c.x + 234;
        TEditButton *lower = m_Window->GetDraftLowerButton();
        EXPECT_EQ(lower->pos(), QPoint(medium - 57, c.y + 170));
        EXPECT_EQ(m_Window->GetToLabel()->geometry(), QRect(lower->x() + lower->width(), lower->y(), 25, 40));
        EXPECT_EQ(m_Window->GetDraftHigherButton()->pos(), QPoint(lower->x() + lower->width() + 25, lower->y()));
        EXPECT_EQ(m_Window->GetLowRangeLabel()->pos(), QPoint(20 + c.x + 23, c.y + 181));
        EXPECT_EQ(m_Window->GetHighRangeLabel()->pos(), QPoint(20 + 3 * c.x + 2 * 234 + 13, c.y + 181));
    }
}

} // namespace
