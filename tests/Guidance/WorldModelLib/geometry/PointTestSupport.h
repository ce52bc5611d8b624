#ifndef POINTTESTSUPPORT_H
#define POINTTESTSUPPORT_H

#include "TWorldPoint.h"

#include <gtest/gtest.h>

#include <vector>

using Points = std::vector<TWorldPoint>;

// The same number of points, each within the tolerance (metres) on both axes.
inline void ExpectPoints(const Points &actual, const Points &expected, float tolerance = 1e-3f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
    }
}

#endif
