/*
 * Checks the integer cell coordinate: its ordering, its arithmetic and the metre edges of its
 * cells. The first two tests feed tables of cases through every form of an operator, so the
 * mirrored and compound forms have to agree with the plain ones.
 */
#include "TCellPoint.h"

#include <QMap>

#include <gtest/gtest.h>

TEST(TCellPointTest, OrderIsRowMajor)
{
    struct Case {
        TCellPoint a, b;
        bool less;
    };
    // The row decides first: (3, 1) precedes (0, 2) although its column is larger. The column
    // counts between cells of one row, as in (5, 2) and (6, 2).
    const Case cases[] = {
        {{3, 1}, {0, 2}, true}, {{0, 2}, {3, 1}, false}, {{5, 2}, {6, 2}, true},
        {{6, 2}, {5, 2}, false}, {{-4, -1}, {-9, 0}, true}, {{1, 1}, {1, 1}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.column << ", " << c.a.row << ") < (" << c.b.column << ", "
                                        << c.b.row << ")");
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.b > c.a, c.less);
        // For the equal pair (1, 1) neither cell is less, so both >= and <= must hold.
        EXPECT_EQ(c.a >= c.b, !c.less);
        EXPECT_EQ(c.b <= c.a, !c.less);
    }

    // A map keyed by cells walks them north to south, west to east.
    QMap<TCellPoint, int> cells;
    cells.insert(TCellPoint(1, 1), 0);
    cells.insert(TCellPoint(0, 2), 0);
    cells.insert(TCellPoint(-1, 1), 0);
    cells.insert(TCellPoint(7, -3), 0);
    const QList<TCellPoint> order = cells.keys();
    const QList<TCellPoint> expected = {TCellPoint(7, -3), TCellPoint(-1, 1), TCellPoint(1, 1), TCellPoint(0, 2)};
    EXPECT_EQ(order, expected);
}

TEST(TCellPointTest, ArithmeticAndScalingTowardZero)
{
    EXPECT_EQ(TCellPoint(1, 2) + TCellPoint(3, -5), TCellPoint(4, -3));
    EXPECT_EQ(TCellPoint(1, 2) - TCellPoint(3, -5), TCellPoint(-2, 7));
    EXPECT_EQ(-TCellPoint(1, -2), TCellPoint(-1, 2));
    TCellPoint cell(2, 3);
    cell += TCellPoint(1, 1);
    cell -= TCellPoint(0, 2);
    EXPECT_EQ(cell, TCellPoint(3, 2));
    EXPECT_NE(cell, TCellPoint(3, 3));

    struct Case {
        TCellPoint in;
        float factor;
        TCellPoint times, divided;
    };
    // Fractions are cut off, not floored: -3 * 0.5 = -1.5 gives -1 where flooring would give -2,
    // and 7 / 3 gives 2.
    const Case cases[] = {
        {{-3, 5}, 2.0f, {-6, 10}, {-1, 2}},
        {{-3, 5}, 0.5f, {-1, 2}, {-6, 10}},
        {{7, -7}, 3.0f, {21, -21}, {2, -2}},
        {{1, -1}, 1.5f, {1, -1}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.in.column << ", " << c.in.row << ") by " << c.factor);
        EXPECT_EQ(c.in * c.factor, c.times);
        EXPECT_EQ(c.factor * c.in, c.times);
        EXPECT_EQ(c.in / c.factor, c.divided);
        TCellPoint scaled = c.in;
        scaled *= c.factor;
        EXPECT_EQ(scaled, c.times);
        // Start again from the input, since the product has already lost its fraction.
        scaled = c.in;
        scaled /= c.factor;
        EXPECT_EQ(scaled, c.divided);
    }
}

TEST(TCellPointTest, CellEdgesInMetres)
{
    EXPECT_FLOAT_EQ(TCellPoint::CellMin(3), 300.0f);
    EXPECT_FLOAT_EQ(TCellPoint::CellMax(3), 400.0f);
    // Cell -1 spans -100 to 0 m, so the minimum stays the smaller coordinate left of the origin.
    EXPECT_FLOAT_EQ(TCellPoint::CellMin(-1), -100.0f);
    EXPECT_FLOAT_EQ(TCellPoint::CellMax(-1), 0.0f);
}
