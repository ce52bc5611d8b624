/*
 * Builds rings for tests and unpacks a quad buffer's flat coordinate arrays into four-corner quads
 * that can be averaged and checked. A triangle is a quad whose last corner equals its first, and
 * both the centroid and the shape check leave that repeat out.
 */
#ifndef QUADTESTSUPPORT_H
#define QUADTESTSUPPORT_H

#include "TQuadBuffer.h"
#include "WPVectorHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

// Reading quad buffers back in the tests of the quad stores.
namespace QuadTestSupport {

using Quad = std::array<TWorldPoint, 4>;

inline std::vector<TWorldPoint> Square(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline std::vector<TWorldPoint> Reversed(std::vector<TWorldPoint> ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

inline std::vector<Quad> QuadsOf(const TQuadBuffer &buffer)
{
    std::vector<Quad> quads;
    // Each quad takes four consecutive entries in both arrays, so corner 1 of quad 2 is at index
    // 9.
    for (int q = 0; q < buffer.m_QuadCount; ++q) {
        Quad quad;
        for (int c = 0; c < 4; ++c)
            quad[c] = TWorldPoint(buffer.m_X[4 * q + c], buffer.m_Y[4 * q + c]);
        quads.push_back(quad);
    }
    return quads;
}

inline bool IsTriangle(const Quad &quad)
{
    return quad[3] == quad[0];
}

inline TWorldPoint Centroid(const Quad &quad)
{
    // Counting the repeated corner would pull the mean towards it: (0,0), (3,0), (0,3) gives (1,1)
    // from three corners but (0.75,0.75) from four.
    const int corners = IsTriangle(quad) ? 3 : 4;
    TWorldPoint sum;
    for (int c = 0; c < corners; ++c)
        sum += quad[c];
    return sum / float(corners);
}

// Every stored quad is a counter-clockwise convex quad or a triangle with its first corner
// repeated.
inline void ExpectValidShapes(const TQuadBuffer &buffer)
{
    for (const Quad &quad : QuadsOf(buffer)) {
        const std::vector<TWorldPoint> outline(quad.begin(), quad.begin() + (IsTriangle(quad) ? 3 : 4));
        EXPECT_TRUE(WPVectorHelpers::IsConvex(outline));
        EXPECT_GT(WPVectorHelpers::PolygonArea(outline), 0.0);
    }
}

} // namespace QuadTestSupport

#endif
