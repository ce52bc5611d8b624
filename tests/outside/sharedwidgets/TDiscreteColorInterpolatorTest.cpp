#include "TDiscreteColorInterpolator.h"

#include <gtest/gtest.h>

TEST(TDiscreteColorInterpolatorTest, HandsOutItsColoursInOrderSpreadOverTheSteps)
{
    TDiscreteColorInterpolator scheme(QColor(0, 0, 50), QColor(50, 0, 0), 9);
    EXPECT_EQ(scheme.GetColor(3, 2), QColor(0, 0, 50));
    for (int i = 0; i < 4; ++i)
        scheme.AddColor(QColor(i * 10, 0, 0));
    const struct
    {
        unsigned lastStep;
        unsigned step;
        int red;
    } cases[] = {
        // As many steps as colours: one each.
        {3, 0, 0}, {3, 1, 10}, {3, 3, 30},
        // Fewer steps: taken from across the list.
        {1, 0, 0}, {1, 1, 20},
        // More steps: neighbours share a colour, the last step has the last colour.
        {7, 0, 0}, {7, 1, 0}, {7, 2, 10}, {7, 7, 30},
        // A step past the last one holds the last colour.
        {3, 9, 30},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scheme.GetColor(c.lastStep, c.step), QColor(c.red, 0, 0)) << c.step << " of " << c.lastStep;
    EXPECT_EQ(scheme.GetListIndex(), 9u);
}
