#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using Corners = std::array<std::array<float, 2>, 4>;

struct alignas(16) SAlignedQuad
{
    float xs[4];
    float ys[4];
};

SAlignedQuad Aligned(const Corners &corners)
{
    SAlignedQuad quad;
    for (int i = 0; i < 4; ++i) {
        quad.xs[i] = corners[i][0];
        quad.ys[i] = corners[i][1];
    }
    return quad;
}

// Clockwise on the raster (x to the right, y downwards).
Corners Rectangle(float x0, float y0, float x1, float y1)
{
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

class RasteriserTest : public ::testing::Test
{
protected:
    void Init(int width, int height, bool aliased)
    {
        m_Raster = std::make_unique<TQuadRasteriser>();
        m_Raster->Init(width, height, aliased);
    }

    void Fill(const Corners &corners)
    {
        const SAlignedQuad quad = Aligned(corners);
        m_Raster->FillQuad(quad.xs, quad.ys);
    }

    void Rasterise(const Corners &corners)
    {
        const SAlignedQuad quad = Aligned(corners);
        m_Raster->RasteriseQuad(quad.xs, quad.ys);
    }

    // Samples covered by one quad: counted on a raster whose samples all hold 1.
    int Count(const Corners &corners, int edgeMode = TQuadRasteriser::EdgeExact)
    {
        m_Raster->ClearTiles(1);
        m_Raster->SetModes(TQuadRasteriser::WriteCount, edgeMode);
        m_Raster->ResetAccumulator();
        Rasterise(corners);
        return m_Raster->GetAccumulatedCount();
    }

    // Samples holding value anywhere in the grid.
    long SamplesHolding(quint16 value) const
    {
        long count = 0;
        for (int row = 0; row < m_Raster->GetTilesY(); ++row)
            for (int column = 0; column < m_Raster->GetTilesX(); ++column) {
                const TQuadRasteriser::STile &tile = m_Raster->GetTile(column, row);
                count += std::count(&tile.samples[0][0], &tile.samples[0][0] + 32, value);
            }
        return count;
    }

    std::vector<quint16> AllSamples() const
    {
        std::vector<quint16> samples;
        for (int row = 0; row < m_Raster->GetTilesY(); ++row)
            for (int column = 0; column < m_Raster->GetTilesX(); ++column) {
                const TQuadRasteriser::STile &tile = m_Raster->GetTile(column, row);
                samples.insert(samples.end(), &tile.samples[0][0], &tile.samples[0][0] + 32);
            }
        return samples;
    }

    int MarkedTiles() const
    {
        int marked = 0;
        for (int row = 0; row < m_Raster->GetTilesY(); ++row)
            for (int column = 0; column < m_Raster->GetTilesX(); ++column)
                marked += m_Raster->GetTile(column, row).flag != 0 ? 1 : 0;
        return marked;
    }

    std::unique_ptr<TQuadRasteriser> m_Raster;
};

TEST_F(RasteriserTest, UnmarkedTilesLeaveTheImageAlone)
{
    std::vector<quint32> image(40 * 40, 0xFF123456u);
    for (int clear : {-1, 0}) {
        Init(40, 40, false);
        m_Raster->SetValueRange(0, 20);
        m_Raster->SetColorRange(QColor(255, 0, 0), 0, -1);
        m_Raster->ClearTiles(clear);
        EXPECT_EQ(0, MarkedTiles()) << clear;
        m_Raster->ResolveTiles(image.data(), 40, 40, 0);
        EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](quint32 p) { return p == 0xFF123456u; }));
    }
}

TEST_F(RasteriserTest, UniformTilesResolveToTheColourOfTheirLevelOnWholeTilesOnly)
{
    struct SCase
    {
        bool aliased;
        quint32 expected;
    };
    // Red at full alpha onto 0xFF404040: aliased 25 % old + 75 % colour; anti-aliased
    // source-over of the premultiplied colour (three entries of a third each).
    const SCase cases[] = {{true, 0xFFCF1010u}, {false, 0xFFFC0000u}};
    for (const SCase &c : cases) {
        Init(30, 22, c.aliased);
        m_Raster->SetValueRange(0, 20);
        m_Raster->SetColorRange(QColor(255, 0, 0), 1, 1);
        m_Raster->ClearTiles(1);
        std::vector<quint32> image(30 * 22, 0xFF404040u);
        m_Raster->ResolveTiles(image.data(), 30, 22, 1);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 30; ++x) {
                const bool wholeTile = x < 28 && y < 20;
                EXPECT_EQ(wholeTile ? c.expected : 0xFF404040u, image[y * 30 + x])
                    << c.aliased << " at " << x << "," << y;
            }
        // Resolving with clear value 1 leaves the tiles uniform for the next frame.
        EXPECT_EQ(m_Raster->GetTilesX() * m_Raster->GetTilesY(), MarkedTiles());
    }
}

TEST_F(RasteriserTest, AccumulatorIsClampedToSigned16Bits)
{
    struct SCase
    {
        int value;
        int count;
    };
    const SCase cases[] = {{5, 40}, {40000, 8 * 32767}, {-1, 8 * 65535}, {-2, 8 * 65534}, {0, 0}};
    Init(8, 8, false);
    for (const SCase &c : cases) {
        m_Raster->SetAccumulator(c.value);
        EXPECT_EQ(c.count, m_Raster->GetAccumulatedCount()) << c.value;
    }
    m_Raster->ResetAccumulator();
    EXPECT_EQ(0, m_Raster->GetAccumulatedCount());
}

TEST_F(RasteriserTest, WriteModesChangeCoveredSamplesOnly)
{
    struct SCase
    {
        const char *name;
        int mode;
        int clear;
        int value;
        quint16 inside;
        int counted;
    };
    const SCase cases[] = {
        {"add", TQuadRasteriser::WriteAdd, 3, 5, 8, 0},
        {"add -1 subtracts", TQuadRasteriser::WriteAdd, 3, -1, 2, 0},
        {"add wraps", TQuadRasteriser::WriteAdd, 0xFFFF, 1, 0, 0},
        {"max", TQuadRasteriser::WriteMax, 3, 5, 5, 0},
        {"max: -1 never wins over a positive sample", TQuadRasteriser::WriteMax, 3, -1, 3, 0},
        {"max is signed", TQuadRasteriser::WriteMax, -5, -1, 0xFFFF, 0},
        {"if empty, empty", TQuadRasteriser::WriteIfEmpty, 0, 5, 5, 0},
        {"if empty, taken", TQuadRasteriser::WriteIfEmpty, 3, 5, 3, 0},
        {"replace", TQuadRasteriser::WriteReplace, 3, 5, 5, 0},
        {"count", TQuadRasteriser::WriteCount, 1, 9, 1, 32},
        {"count skips 0xFFFF", TQuadRasteriser::WriteCount, -1, 9, 0xFFFF, 0},
        {"count skips 0", TQuadRasteriser::WriteCount, 0, 9, 0, 0},
        {"unknown mode writes nothing", 7, 3, 5, 3, 0},
    };
    for (const SCase &c : cases) {
        for (bool aliased : {true, false}) {
            Init(16, 16, aliased);
            m_Raster->ClearTiles(c.clear);
            m_Raster->SetModes(c.mode, TQuadRasteriser::EdgeExact);
            m_Raster->SetAccumulator(c.value);
            const int before = m_Raster->GetAccumulatedCount();
            // Exactly tile (1, 1).
            Fill(Rectangle(4, 4, 8, 8));
            const TQuadRasteriser::STile &tile = m_Raster->GetTile(1, 1);
            for (int i = 0; i < 32; ++i)
                EXPECT_EQ(c.inside, (&tile.samples[0][0])[i]) << c.name;
            EXPECT_EQ(quint16(c.clear), m_Raster->GetTile(0, 0).samples[0][0]) << c.name;
            EXPECT_EQ(quint16(c.clear), m_Raster->GetTile(2, 1).samples[0][0]) << c.name;
            const int counted = m_Raster->GetAccumulatedCount() - before;
            EXPECT_EQ(c.mode == TQuadRasteriser::WriteCount ? c.counted : 0, counted) << c.name;
        }
    }
}

TEST_F(RasteriserTest, ValueRangeChoosesTheSmallestShiftThatFitsTheLevels)
{
    struct SCase
    {
        int min, max;
        std::vector<std::pair<quint16, int>> levels;
    };
    const SCase cases[] = {
        {0, 20, {{0, 0}, {1, 1}, {20, 20}, {300, 255}}},
        {0, 1000, {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {1000, 250}, {2000, 255}}},
        {0, 254, {{254, 254}, {255, 255}}},
        {0, 255, {{1, 1}, {2, 1}, {3, 2}, {255, 128}}},
        {100, 100, {{99, 0}, {100, 0}, {101, 1}}},
    };
    Init(8, 8, true);
    for (const SCase &c : cases) {
        m_Raster->SetValueRange(c.min, c.max);
        for (const auto &level : c.levels)
            EXPECT_EQ(level.second, m_Raster->GetLevel(level.first)) << c.min << ".." << c.max << " v " << level.first;
    }
}

TEST_F(RasteriserTest, ColourRangesFillTheLevelsWithTheSamplingsEntry)
{
    struct SCase
    {
        bool aliased;
        QColor colour;
        quint32 entry;
    };
    const SCase cases[] = {
        {true, QColor(200, 100, 40, 10), 0xFF964B1Eu},
        {false, QColor(255, 0, 0, 255), 0x55540000u},
        {false, QColor(200, 100, 40, 96), 0x20190C05u},
    };
    for (const SCase &c : cases) {
        Init(8, 8, c.aliased);
        m_Raster->SetValueRange(0, 20);
        m_Raster->SetColorRange(c.colour, 0, -1);
        EXPECT_EQ(0u, m_Raster->GetColorEntry(0));
        EXPECT_EQ(c.entry, m_Raster->GetColorEntry(1));
        EXPECT_EQ(c.entry, m_Raster->GetColorEntry(255));
    }
    // Later ranges overwrite earlier ones; an empty range changes nothing.
    Init(8, 8, true);
    m_Raster->SetValueRange(0, 1000);
    m_Raster->SetColorRange(QColor(0, 0, 40), 0, -1);
    m_Raster->SetColorRange(QColor(0, 0, 80), 100, 200);
    m_Raster->SetColorRange(QColor(0, 0, 120), 300, 200);
    EXPECT_EQ(0xFF00001Eu, m_Raster->GetColorEntry(m_Raster->GetLevel(96)));
    EXPECT_EQ(0xFF00003Cu, m_Raster->GetColorEntry(m_Raster->GetLevel(100)));
    EXPECT_EQ(0xFF00003Cu, m_Raster->GetColorEntry(m_Raster->GetLevel(200)));
    EXPECT_EQ(0xFF00001Eu, m_Raster->GetColorEntry(m_Raster->GetLevel(201)));
}

TEST_F(RasteriserTest, AliasedWriterLeavesPixelsOfValueZeroAlone)
{
    Init(16, 16, true);
    // Every value, 0 included, has a coloured level here.
    m_Raster->SetValueRange(-10, 10);
    m_Raster->SetColorRange(QColor(0, 255, 0), -10, 10);
    ASSERT_NE(0, m_Raster->GetLevel(0));
    m_Raster->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    m_Raster->SetAccumulator(4);
    Fill(Rectangle(0, 0, 2, 2));
    std::vector<quint32> image(16 * 16, 0xFF808080u);
    m_Raster->ResolveTiles(image.data(), 16, 16, 0);
    EXPECT_EQ(0xFF20DF20u, image[1 * 16 + 1]);
    EXPECT_EQ(0xFF808080u, image[1 * 16 + 2]);
    EXPECT_EQ(0xFF808080u, image[3 * 16 + 0]);
    EXPECT_EQ(0, MarkedTiles());
}

TEST_F(RasteriserTest, WholeRasterCountsTwoSamplesPerPixel)
{
    Init(300, 300, false);
    EXPECT_EQ(180000, Count(Rectangle(0, 0, 300, 300)));
    // Corners beyond the raster are cut at the clip rectangle, which stays on the
    // raster even when asked for more.
    m_Raster->SetClipRect(-500, 5000, -500, 5000);
    EXPECT_EQ(180000, Count(Rectangle(-1000, -1000, 4000, 4000)));
}

TEST_F(RasteriserTest, DepthAndClipPlanesDropOrCutQuads)
{
    Init(64, 64, true);
    // w = 200 everywhere: beyond the far plane of 100, inside one of 300.
    m_Raster->SetTransform(QTransform(200, 0, 0, 0, 200, 0, 0, 0, 200));
    EXPECT_EQ(0, Count(Rectangle(8, 8, 24, 24)));
    m_Raster->SetDepthRange(0, 300);
    EXPECT_EQ(2 * 16 * 16, Count(Rectangle(8, 8, 24, 24)));

    m_Raster->SetTransform(QTransform());
    m_Raster->SetDepthRange(0, 100);
    EXPECT_EQ(0, Count(Rectangle(-20, 8, -10, 24)));
    EXPECT_EQ(2 * 20 * 16, Count(Rectangle(-20, 8, 20, 24)));
    m_Raster->SetClipRect(4, 12, 0, 64);
    EXPECT_EQ(2 * 8 * 16, Count(Rectangle(-20, 8, 20, 24)));
}

TEST_F(RasteriserTest, ClippedPolygonsAreFilledAsAWholeFan)
{
    // A diamond cut by one side leaves five vertices, a quad and a triangle; the two
    // halves of a cut along x = 15 add up to the whole, sample for sample.
    const Corners diamond = {{{10, 0}, {20, 10}, {10, 20}, {0, 10}}};
    for (bool aliased : {true, false}) {
        Init(32, 32, aliased);
        const int whole = Count(diamond);
        EXPECT_NEAR(2 * 200, whole, 30);
        m_Raster->SetClipRect(0, 15, 0, 32);
        const int left = Count(diamond);
        m_Raster->SetClipRect(15, 32, 0, 32);
        const int right = Count(diamond);
        EXPECT_EQ(whole, left + right) << aliased;
        EXPECT_NEAR(2 * 175, left, 30) << aliased;
    }
    // A diamond cut by all four sides: an octagon, three quads of fan.
    Init(64, 64, false);
    m_Raster->SetClipRect(4, 60, 4, 60);
    EXPECT_NEAR(2 * 2624, Count({{{32, -8}, {72, 32}, {32, 72}, {-8, 32}}}), 60);

    // With a weight that varies over the quad, all six planes cut a corner each: ten
    // vertices, four quads of fan, the last of them some 457 square pixels.
    Init(64, 64, true);
    m_Raster->SetTransform(QTransform(1, 0, 0.0026, 0, 1, -0.0062, 0, 0, 1));
    m_Raster->SetDepthRange(0.79f, 0.965f);
    m_Raster->SetClipRect(5.2f, 52.9f, 14.9f, 61.0f);
    EXPECT_NEAR(2 * 1657.3, Count({{{56.35f, 41.42f}, {16.6f, 58.74f}, {-0.73f, 18.99f}, {39.03f, 1.67f}}}), 60);
}

TEST_F(RasteriserTest, SquareOnATileIsCoveredWholeButMarkedMixed)
{
    Init(16, 16, false);
    m_Raster->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    m_Raster->SetAccumulator(7);
    Fill(Rectangle(0, 0, 4, 4));
    const TQuadRasteriser::STile &tile = m_Raster->GetTile(0, 0);
    EXPECT_TRUE(std::all_of(&tile.samples[0][0], &tile.samples[0][0] + 32, [](quint16 s) { return s == 7; }));
    EXPECT_EQ(3u, tile.flag);
    EXPECT_EQ(0u, m_Raster->GetTile(1, 0).flag);
    EXPECT_EQ(0u, m_Raster->GetTile(0, 1).flag);
    EXPECT_EQ(32, SamplesHolding(7));

    // The other winding covers nothing.
    Init(16, 16, false);
    m_Raster->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    m_Raster->SetAccumulator(7);
    Fill({{{0, 0}, {0, 4}, {4, 4}, {4, 0}}});
    EXPECT_EQ(0, SamplesHolding(7));
}

TEST_F(RasteriserTest, PixelSquareCoversTheSamplesOfItsSampling)
{
    struct SCase
    {
        bool aliased;
        // Per pixel of the top-left block (TL, TR, BR, BL): primary, corner covered.
        std::array<std::array<bool, 2>, 4> covered;
    };
    const SCase cases[] = {
        {true, {{{false, false}, {false, false}, {true, true}, {false, false}}}},
        {false, {{{false, false}, {false, false}, {true, true}, {true, false}}}},
    };
    for (const SCase &c : cases) {
        Init(16, 16, c.aliased);
        m_Raster->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
        m_Raster->SetAccumulator(1);
        Fill(Rectangle(1, 1, 2, 2));
        const quint16 *block = m_Raster->GetTile(0, 0).samples[0];
        for (int pixel = 0; pixel < 4; ++pixel) {
            EXPECT_EQ(c.covered[pixel][0], block[2 * pixel] == 1) << c.aliased << " primary " << pixel;
            EXPECT_EQ(c.covered[pixel][1], block[2 * pixel + 1] == 1) << c.aliased << " corner " << pixel;
        }
        EXPECT_EQ(c.aliased ? 2 : 3, SamplesHolding(1));
    }

    // Anti-aliased, the pixel gets the whole colour and its neighbours above and to the
    // left a third each.
    m_Raster->SetValueRange(0, 20);
    m_Raster->SetColorRange(QColor(255, 0, 0), 0, -1);
    std::vector<quint32> image(16 * 16, 0xFF000000u);
    m_Raster->ResolveTiles(image.data(), 16, 16, 0);
    EXPECT_EQ(0xFFFC0000u, image[1 * 16 + 1]);
    EXPECT_EQ(0xFF540000u, image[0 * 16 + 1]);
    EXPECT_EQ(0xFF540000u, image[1 * 16 + 0]);
    EXPECT_EQ(0xFF000000u, image[0 * 16 + 0]);
    EXPECT_EQ(0xFF000000u, image[1 * 16 + 2]);
}

namespace {

// The samples of an aliased raster inside the rectangle [x0, x1) x [y0, y1), counted from
// the sample positions alone: each pixel's centre, and its corner sample a quarter pixel
// in from the outer corner of its 2 x 2 block.
int AliasedSamplesInside(float x0, float y0, float x1, float y1, int width, int height)
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float corner[2] = {x + (x % 2 == 0 ? 0.25f : 0.75f), y + (y % 2 == 0 ? 0.25f : 0.75f)};
            const float centre[2] = {x + 0.5f, y + 0.5f};
            for (const float *sample : {corner, centre})
                count += sample[0] >= x0 && sample[0] < x1 && sample[1] >= y0 && sample[1] < y1 ? 1 : 0;
        }
    return count;
}

} // namespace

TEST_F(RasteriserTest, NarrowQuadsKeepTheirSamplesWhereverTheyMeetATile)
{
    // Quads of 0.8 and 1.6 pixels' width moved in half-pixel steps across three tiles,
    // so their right edges fall inside the first pixel of a tile as well as elsewhere.
    Init(32, 16, true);
    for (const float width : {0.8f, 1.6f})
        for (float left = 2.1f; left < 14.0f; left += 0.5f) {
            SCOPED_TRACE(testing::Message() << left << " + " << width);
            const float right = left + width;
            // Some of the narrow ones lie between samples and cover none.
            const int expected = AliasedSamplesInside(left, 1.1f, right, 6.9f, 32, 16);
            EXPECT_EQ(expected, Count(Rectangle(left, 1.1f, right, 6.9f)));
            m_Raster->ResetAccumulator();
            const SAlignedQuad quad = Aligned(Rectangle(left, 1.1f, right, 6.9f));
            m_Raster->FillQuadScalar(quad.xs, quad.ys);
            EXPECT_EQ(expected, m_Raster->GetAccumulatedCount()) << "plain filler";
        }
}

TEST_F(RasteriserTest, TrianglesSharingAnEdgeCoverEachSampleOnItOnce)
{
    // Triangles passed as quads whose fourth corner repeats the first; their shared
    // diagonal runs through samples of both samplings.
    const Corners upper = {{{0, 0}, {16, 0}, {0, 16}, {0, 0}}};
    const Corners lower = {{{16, 0}, {16, 16}, {0, 16}, {16, 0}}};
    for (bool aliased : {true, false}) {
        Init(32, 32, aliased);
        const int square = Count(Rectangle(0, 0, 16, 16));
        EXPECT_EQ(2 * 256, square);
        const int first = Count(upper);
        const int second = Count(lower);
        EXPECT_EQ(square, first + second) << aliased;
        EXPECT_NEAR(256, first, 16) << aliased;

        m_Raster->ClearTiles(0);
        m_Raster->SetModes(TQuadRasteriser::WriteAdd, TQuadRasteriser::EdgeExact);
        m_Raster->SetAccumulator(1);
        Fill(upper);
        Fill(lower);
        EXPECT_EQ(0, SamplesHolding(2)) << aliased;
        EXPECT_EQ(square, SamplesHolding(1)) << aliased;
    }
}

TEST_F(RasteriserTest, EdgeModesMoveOnlyEdgesThatRunBackwards)
{
    struct SCase
    {
        const char *name;
        Corners quad;
        bool sameInAllModes;
    };
    const SCase cases[] = {
        {"square on even corners", Rectangle(4, 4, 12, 12), true},
        {"tall rectangle", Rectangle(0, 2, 8, 30), true},
        // The anti-aliased primary samples lie on odd columns and rows, and so on the
        // right and bottom edges, which grow and shrink.
        {"square on odd corners", Rectangle(5, 5, 13, 13), false},
    };
    for (const SCase &c : cases) {
        for (bool aliased : {true, false}) {
            Init(32, 32, aliased);
            const int exact = Count(c.quad, TQuadRasteriser::EdgeExact);
            const int grown = Count(c.quad, TQuadRasteriser::EdgeGrow);
            const int shrunk = Count(c.quad, TQuadRasteriser::EdgeShrink);
            const bool same = exact == grown && exact == shrunk;
            EXPECT_EQ(c.sameInAllModes || aliased, same) << c.name << " " << aliased;
            EXPECT_LE(shrunk, exact);
            EXPECT_GE(grown, exact);
        }
    }
}

TEST_F(RasteriserTest, DegenerateQuadsLeaveTilesAndAccumulatorAlone)
{
    Init(16, 16, false);
    m_Raster->ClearTiles(1);
    m_Raster->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeExact);
    m_Raster->SetAccumulator(5);
    const std::vector<quint16> before = AllSamples();
    // All corners on one fixed-point position, a corner at the eye, a corner of no
    // number.
    Fill({{{5.0001f, 6}, {5.0002f, 6}, {5.0001f, 6.0003f}, {5, 6}}});
    Fill({{{1, 1}, {INFINITY, 1}, {8, 8}, {1, 8}}});
    Fill({{{1, 1}, {NAN, 1}, {8, 8}, {1, 8}}});
    EXPECT_EQ(40, m_Raster->GetAccumulatedCount());
    EXPECT_EQ(before, AllSamples());
    EXPECT_EQ(m_Raster->GetTilesX() * m_Raster->GetTilesY(), MarkedTiles());
    EXPECT_EQ(1u, m_Raster->GetTile(0, 0).flag);
}

TEST_F(RasteriserTest, QuadSpanningThousandsOfPixelsFillsExactly)
{
    Init(2400, 2400, true);
    m_Raster->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    m_Raster->SetAccumulator(1);
    Fill(Rectangle(100, 100, 2300, 2300));
    EXPECT_EQ(2L * 2200 * 2200, SamplesHolding(1));

    // A diamond of the same reach, 2000 px across.
    m_Raster->ClearTiles(0);
    m_Raster->SetAccumulator(2);
    Fill({{{1200, 200}, {2200, 1200}, {1200, 2200}, {200, 1200}}});
    EXPECT_NEAR(2.0 * 2000000, double(SamplesHolding(2)), 2.0 * 4 * 1414);
    EXPECT_EQ(2, m_Raster->GetTileValue(300, 300));
    EXPECT_EQ(0, m_Raster->GetTileValue(55, 55));
}

TEST_F(RasteriserTest, TileValueIsThePrimarySampleOfPixelTwoTwo)
{
    Init(16, 16, true);
    m_Raster->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    m_Raster->SetAccumulator(9);
    Fill(Rectangle(2, 2, 3, 3));
    EXPECT_EQ(9, m_Raster->GetTileValue(0, 0));
    m_Raster->SetAccumulator(-1);
    Fill(Rectangle(6, 6, 7, 7));
    EXPECT_EQ(65535, m_Raster->GetTileValue(1, 1));
    EXPECT_EQ(0, m_Raster->GetTileValue(1, 0));
    for (const auto &outside : {std::make_pair(-1, 0), std::make_pair(0, -1), std::make_pair(6, 0),
                                std::make_pair(0, 6), std::make_pair(100000, 100000)})
        EXPECT_EQ(0, m_Raster->GetTileValue(outside.first, outside.second));
}

namespace {

// A source of side x side pixels, each of its own level, 1 + x + side y.
constexpr int GradedSide = 12;
int GradedLevel(int x, int y)
{
    return 1 + x + GradedSide * y;
}
void FillGraded(TQuadRasteriser &source)
{
    source.Init(GradedSide, GradedSide, true);
    source.SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    for (int y = 0; y < GradedSide; ++y)
        for (int x = 0; x < GradedSide; ++x) {
            source.SetAccumulator(GradedLevel(x, y));
            const SAlignedQuad quad = Aligned(Rectangle(float(x), float(y), float(x + 1), float(y + 1)));
            source.FillQuad(quad.xs, quad.ys);
        }
}

// The primary sample of pixel (x, y), which lies at the pixel's centre.
int PrimarySampleOf(const TQuadRasteriser &raster, int x, int y)
{
    const TQuadRasteriser::STile &tile = raster.GetTile(x / 4, y / 4);
    const int block = (y % 4 / 2) * 2 + x % 4 / 2;
    // The pixels of a block: top-left, top-right, bottom-right, bottom-left.
    const int pixel = y % 2 == 0 ? x % 2 : 3 - x % 2;
    return tile.samples[block][2 * pixel];
}

} // namespace

// Each sample takes the primary sample of the source pixel it falls in, nothing beyond the
// source; a tile of one value is marked uniform, one beyond the source not at all.
// Every sample of the two rasters of one size is the same.
::testing::AssertionResult SameSamples(const TQuadRasteriser &expected, const TQuadRasteriser &written)
{
    for (int row = 0; row < expected.GetTilesY(); ++row)
        for (int column = 0; column < expected.GetTilesX(); ++column) {
            const auto &samples = expected.GetTile(column, row).samples;
            if (!std::equal(&samples[0][0], &samples[0][0] + 32, &written.GetTile(column, row).samples[0][0]))
                return ::testing::AssertionFailure() << "tile " << column << "," << row << " differs";
        }
    return ::testing::AssertionSuccess();
}

// A rectangle of whole pixels filled as such writes what a quad over the same pixels writes in
// the replace mode, both samples of each pixel, clipped to the raster and over what was there;
// the tiles it writes are written out.
TEST_F(RasteriserTest, FilledRectanglesWriteWhatAQuadOverTheirPixelsWrites)
{
    struct Case
    {
        const char *name;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{"one pixel", 5, 6, 6, 7},
                          {"across tiles", 1, 2, 11, 7},
                          {"over the raster's corner", -3, -2, 3, 5},
                          {"past its far edges", 9, 13, 40, 40},
                          {"empty", 4, 4, 4, 9},
                          {"turned inside out", 8, 8, 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQuadRasteriser quads;
        quads.Init(14, 15, true);
        Init(14, 15, true);
        // Something drawn before, which the rectangle partly covers.
        for (TQuadRasteriser *raster : {&quads, m_Raster.get()}) {
            raster->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
            raster->SetAccumulator(3);
            const SAlignedQuad before = Aligned(Rectangle(3, 3, 9, 12));
            raster->FillQuad(before.xs, before.ys);
        }
        m_Raster->FillRect(c.x0, c.y0, c.x1, c.y1, 9);
        quads.SetAccumulator(9);
        const int x0 = std::max(c.x0, 0), y0 = std::max(c.y0, 0), x1 = std::min(c.x1, 14), y1 = std::min(c.y1, 15);
        if (x0 < x1 && y0 < y1) {
            const SAlignedQuad rectangle = Aligned(Rectangle(float(x0), float(y0), float(x1), float(y1)));
            quads.FillQuad(rectangle.xs, rectangle.ys);
        }
        EXPECT_TRUE(SameSamples(quads, *m_Raster));
        for (int row = 0; row < quads.GetTilesY(); ++row)
            for (int column = 0; column < quads.GetTilesX(); ++column)
                if (quads.GetTile(column, row).flag & 1u)
                    EXPECT_TRUE(m_Raster->GetTile(column, row).flag & 1u) << "tile " << column << "," << row;
    }
}

// A block of pixels each with its own value writes what each pixel filled alone writes: whole
// tiles inside the raster, a block off the tiles' grid, one over the raster's edges; a pixel
// whose value is below 0 keeps what it had.
TEST_F(RasteriserTest, FilledPixelsEachTakeTheirOwnValue)
{
    struct Case
    {
        const char *name;
        int x0, y0, width, height;
    };
    const Case cases[] = {{"whole tiles", 4, 8, 8, 4},
                          {"off the tiles' grid", 3, 5, 6, 7},
                          {"over the raster's edges", -4, 12, 24, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint32> values(std::size_t(c.width * c.height));
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = k % 5 == 3 ? -1 : qint32(k % 17) * 1000;
        TQuadRasteriser alone;
        alone.Init(16, 16, true);
        Init(16, 16, true);
        for (TQuadRasteriser *raster : {&alone, m_Raster.get()})
            raster->FillRect(0, 0, 16, 16, 1);
        m_Raster->FillPixels(c.x0, c.y0, c.width, c.height, values.data());
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (values[std::size_t(y * c.width + x)] >= 0)
                    alone.FillRect(c.x0 + x, c.y0 + y, c.x0 + x + 1, c.y0 + y + 1, values[std::size_t(y * c.width + x)]);
        EXPECT_TRUE(SameSamples(alone, *m_Raster));
    }
}

TEST_F(RasteriserTest, SampledTilesTakeTheSourcePixelEachSampleFallsIn)
{
    constexpr int Side = GradedSide;
    TQuadRasteriser source;
    FillGraded(source);
    struct Case
    {
        const char *name;
        // u = (a x + c y + e) / q, v = (b x + d y + f) / q, q = g x + h y + i; samples where
        // 0 < q <= maxQ.
        float map[9];
        bool projective = false;
        float maxQ = std::numeric_limits<float>::max();
    };
    const Case cases[] = {{"the same pixels", {1, 0, 0, 1, 0, 0, 0, 0, 1}},
                          {"half the scale, shifted", {0.5f, 0, 0, 0.5f, 2, 3, 0, 0, 1}},
                          {"mirrored", {-1, 0, 0, 1, Side, 0, 0, 0, 1}},
                          {"turned a quarter", {0, 1, -1, 0, Side, 0, 0, 0, 1}},
                          {"twice the scale, partly beyond", {2, 0, 0, 2, -5, 1, 0, 0, 1}},
                          {"affine, through the weight", {1, 0, 0, 1, 1, 2, 0, 0, 2}, true},
                          {"perspective", {0.7f, 0.1f, -0.2f, 0.9f, 0.3f, 0.1f, 0.013f, 0.041f, 0.9f}, true},
                          {"perspective, beyond a weight", {1.1f, 0, 0.3f, 1, 0, 0.2f, 0, 0.11f, 0.35f}, true, 1.2f},
                          {"perspective, past the horizon", {1, 0, 0, 1, 0, 0, 0.01f, -0.09f, 1.03f}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Init(16, 16, true);
        if (c.projective)
            m_Raster->SampleTiles(source, c.map, c.maxQ);
        else
            m_Raster->SampleTiles(source, c.map);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The primary sample lies at the pixel's centre.
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float q = c.map[6] * px + c.map[7] * py + c.map[8];
                const float u = (c.map[0] * px + c.map[2] * py + c.map[4]) / q,
                            v = (c.map[1] * px + c.map[3] * py + c.map[5]) / q;
                const bool inside = q > 0 && q <= c.maxQ && u >= 0 && v >= 0 && u < Side && v < Side;
                const int expected = inside ? GradedLevel(int(u), int(v)) : 0;
                ASSERT_EQ(expected, PrimarySampleOf(*m_Raster, x, y)) << x << "," << y;
            }
    }
    // A tile wholly beyond the source is left unmarked, one of a single level is uniform, one
    // across the source's edge mixed.
    Init(16, 16, true);
    TQuadRasteriser plain;
    plain.Init(Side, Side, true);
    plain.SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    plain.SetAccumulator(7);
    const SAlignedQuad all = Aligned(Rectangle(0, 0, Side, Side));
    plain.FillQuad(all.xs, all.ys);
    const float shifted[6] = {1, 0, 0, 1, -6, 0};
    m_Raster->SampleTiles(plain, shifted);
    EXPECT_EQ(0u, m_Raster->GetTile(0, 0).flag);
    EXPECT_EQ(0, m_Raster->GetTile(0, 0).samples[1][3]);
    EXPECT_EQ(1u, m_Raster->GetTile(3, 1).flag);
    EXPECT_EQ(7, m_Raster->GetTile(3, 1).samples[2][5]);
    EXPECT_EQ(3u, m_Raster->GetTile(1, 0).flag);
}

// Sampled from several sources, each sample takes the one whose range holds its q, with that
// source's map; a sample beyond every range, or beyond its source, stays empty.
TEST_F(RasteriserTest, SamplesTakeTheSourceWhoseRangeHoldsTheirWeight)
{
    constexpr int Side = GradedSide;
    TQuadRasteriser far;
    FillGraded(far);
    TQuadRasteriser nearer;
    nearer.Init(2 * Side, 2 * Side, true);
    nearer.SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    nearer.SetAccumulator(500);
    const SAlignedQuad all = Aligned(Rectangle(0, 0, 2 * Side, 2 * Side));
    nearer.FillQuad(all.xs, all.ys);
    // q runs from 0.35 at the top to 2.1 at the bottom; the nearer source is twice as fine.
    const TQuadRasteriser::SSampledSource sources[] = {
        {&far, {1.1f, 0, 0.3f, 1, 0, 0.2f, 0, 0.11f, 0.35f}, 0.0f, 1.0f},
        {&nearer, {2.2f, 0, 0.6f, 2, -1, 0.4f, 0, 0.11f, 0.35f}, 1.0f, 1.6f}};
    Init(16, 16, true);
    m_Raster->SampleTiles(sources, 2);
    int fromEach[2] = {};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float q = 0.11f * py + 0.35f;
            int expected = 0;
            for (int s = 0; s < 2; ++s) {
                const float *m = sources[s].toSource;
                const float u = (m[0] * px + m[2] * py + m[4]) / q, v = (m[1] * px + m[3] * py + m[5]) / q;
                const int side = s == 0 ? Side : 2 * Side;
                if (q > sources[s].lowQ && q <= sources[s].highQ && u >= 0 && v >= 0 && u < side && v < side) {
                    expected = s == 0 ? GradedLevel(int(u), int(v)) : 500;
                    ++fromEach[s];
                }
            }
            ASSERT_EQ(expected, PrimarySampleOf(*m_Raster, x, y)) << x << "," << y;
        }
    // Both sources served, and the rows beyond both ranges stayed empty.
    EXPECT_GT(fromEach[0], 0);
    EXPECT_GT(fromEach[1], 0);
    EXPECT_EQ(0, m_Raster->GetTile(0, 3).samples[3][4]);
}

TEST_F(RasteriserTest, QuadBuffersAreCulledByTheirBoundsAndFilledQuadByQuad)
{
    Init(64, 64, false);
    TQuadBuffer buffer;
    const float value = 1.0f;
    buffer.AddQuad({{8, 8}, {16, 8}, {16, 16}, {8, 16}}, &value);
    buffer.AddQuad({{40, 8}, {48, 8}, {48, 24}, {40, 24}}, &value);
    EXPECT_TRUE(m_Raster->IsBufferVisible(&buffer));
    EXPECT_FALSE(m_Raster->IsBufferVisible(nullptr));

    m_Raster->ClearTiles(1);
    m_Raster->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeExact);
    m_Raster->ResetAccumulator();
    m_Raster->RasteriseQuadBuffer(&buffer);
    EXPECT_EQ(2 * (64 + 128), m_Raster->GetAccumulatedCount());
    m_Raster->ResetAccumulator();
    m_Raster->RasteriseQuadAt(&buffer, 1);
    EXPECT_EQ(2 * 128, m_Raster->GetAccumulatedCount());
    m_Raster->RasteriseQuadBuffer(nullptr);
    EXPECT_EQ(2 * 128, m_Raster->GetAccumulatedCount());

    struct SCase
    {
        QTransform transform;
        bool visible;
    };
    const SCase cases[] = {
        {QTransform::fromTranslate(50, 0), true},   // straddles the right edge
        {QTransform::fromTranslate(60, 0), false},  // wholly to the right
        {QTransform::fromTranslate(-50, 0), false}, // wholly to the left
        {QTransform::fromTranslate(0, 50), true},
        {QTransform(1, 0, 0, 0, 1, 0, 0, 0, 200), false}, // beyond the far plane
    };
    for (const SCase &c : cases) {
        m_Raster->SetTransform(c.transform);
        EXPECT_EQ(c.visible, m_Raster->IsBufferVisible(&buffer)) << c.transform.dx() << "," << c.transform.dy();
    }
}

// Passes of quads thinner than a pixel, each with its own level, drawn as strips and quad
// by quad. Only a sample within a hair of an edge may go another way (where the quads
// themselves do not quite agree on whose it is): at most one covered sample in 50 differs,
// and so does at most one pixel in 50.
TEST(RasteriserStrips, AStripDrawsWhatItsQuadsDrawQuadByQuad)
{
    struct SCase
    {
        const char *name;
        QTransform view;
        bool aliased;
        int mode;
        bool goodIndex;
    };
    // A whole field's scale; turned; the same scale carried in the weight, as the scene's top
    // view has it; the perspective view of a far field; a poor index; a field larger than the
    // view, whose strips the raster's edges cut.
    const QTransform whole = QTransform::fromScale(0.15, 0.15) * QTransform::fromTranslate(40, 30);
    const QTransform turned = QTransform().rotate(33) * whole;
    const QTransform perspective = QTransform(0.25, 0, 0.0004, 0, 0.25, 0.0011, 40, 10, 1.0);
    const SCase cases[] = {
        {"whole field", whole, false, TQuadRasteriser::WriteAdd, true},
        {"aliased", whole, true, TQuadRasteriser::WriteAdd, true},
        {"turned, highest wins", turned, false, TQuadRasteriser::WriteMax, true},
        {"scale in the weight", QTransform(0.6, 0, 0, 0, 0.6, 0, 160, 120, 4.0), false, TQuadRasteriser::WriteAdd,
         true},
        {"perspective", perspective, false, TQuadRasteriser::WriteAdd, true},
        {"poor index", turned, false, TQuadRasteriser::WriteAdd, false},
        {"past the raster's edges", QTransform::fromScale(0.4, 0.4) * QTransform::fromTranslate(-6, -20), false,
         TQuadRasteriser::WriteAdd, true},
    };
    std::mt19937 random(93);
    std::uniform_int_distribution<int> level(1, 300);
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        TQuadRasteriser strips;
        TQuadRasteriser quads;
        for (TQuadRasteriser *raster : {&strips, &quads}) {
            raster->Init(128, 96, c.aliased);
            raster->SetTransform(c.view);
            raster->SetModes(c.mode, TQuadRasteriser::EdgeExact);
            raster->SetValueRange(0, 400);
        }
        long covered = 0;
        long differing = 0;
        int drawnAsStrips = 0;
        // Passes of 12 m beside one another, quads of 1.2 m along them; on the raster the
        // quads run clockwise.
        for (int pass = 0; pass < 6; ++pass) {
            const float x0 = 12.0f * float(pass), x1 = x0 + 12.0f;
            const int count = 300;
            std::vector<SAlignedQuad> passQuads;
            std::vector<quint16> levels;
            std::vector<float> cuts;
            for (int q = 0; q < count; ++q) {
                // Neighbours share their corners, as a recorded pass's quads do.
                const float y0 = 1.2f * float(q), y1 = 1.2f * float(q + 1);
                passQuads.push_back(Aligned(Rectangle(x0, y0, x1, y1)));
                levels.push_back(level(random));
                if (q + 1 < count) {
                    // Positive towards the next quad, at larger y.
                    cuts.insert(cuts.end(), {0.0f, 1.0f, -y1});
                }
            }
            const SAlignedQuad whole = Aligned(Rectangle(x0, 0.0f, x1, 1.2f * float(count)));
            const float axis[4] = {0.5f * (x0 + x1), 1.2f, 0.0f, c.goodIndex ? 1.0f / 1.2f : 0.0f};
            std::vector<quint16> guesses(count - 1);
            for (int g = 0; g < count - 1; ++g)
                guesses[std::size_t(g)] = quint16(c.goodIndex ? g + 1 : 0);
            const TQuadRasteriser::SStripIndex index {axis, guesses.data()};
            // As the map draws a strip the clip planes cut.
            const bool asStrip = strips.RasteriseStrip(whole.xs, whole.ys, cuts.data(), levels.data(), count, index);
            drawnAsStrips += asStrip ? 1 : 0;
            for (int q = 0; q < count; ++q)
                for (TQuadRasteriser *raster : {&strips, &quads})
                    if (raster == &quads || !asStrip) {
                        raster->SetAccumulator(levels[std::size_t(q)]);
                        raster->RasteriseQuad(passQuads[std::size_t(q)].xs, passQuads[std::size_t(q)].ys);
                    }
        }
        for (int row = 0; row < quads.GetTilesY(); ++row)
            for (int column = 0; column < quads.GetTilesX(); ++column)
                for (int k = 0; k < 32; ++k) {
                    const quint16 expected = (&quads.GetTile(column, row).samples[0][0])[k];
                    covered += expected != 0 ? 1 : 0;
                    differing += (&strips.GetTile(column, row).samples[0][0])[k] != expected ? 1 : 0;
                }
        EXPECT_GE(drawnAsStrips, 3);
        EXPECT_GT(covered, 1000);
        EXPECT_LE(differing * 50, covered);

        for (TQuadRasteriser *raster : {&strips, &quads})
            for (int value = 1; value <= 400; value += 4)
                raster->SetColorRange(QColor(value % 256, (3 * value) % 256, 255 - value % 256), value, value + 3);
        std::vector<quint32> stripImage(128 * 96, 0xFF000000u);
        std::vector<quint32> quadImage = stripImage;
        strips.ResolveTiles(stripImage.data(), 128, 96, 0);
        quads.ResolveTiles(quadImage.data(), 128, 96, 0);
        long pixels = 0;
        for (std::size_t i = 0; i < quadImage.size(); ++i)
            pixels += stripImage[i] != quadImage[i] ? 1 : 0;
        EXPECT_LE(pixels * 50, long(quadImage.size()));
        EXPECT_GT(std::count(quadImage.begin(), quadImage.end(), 0xFF000000u), 0);
    }
}

// A strip that a clip rectangle smaller than the raster cuts, or one in a write mode of
// another kind, is left to the caller to draw quad by quad.
TEST(RasteriserStrips, AStripTheClipCutsIsLeftToBeDrawnQuadByQuad)
{
    TQuadRasteriser raster;
    raster.Init(64, 64, false);
    raster.SetModes(TQuadRasteriser::WriteAdd, TQuadRasteriser::EdgeExact);
    const float cuts[3] = {0.0f, 1.0f, -30.0f};
    const quint16 levels[2] = {5, 6};
    const float axis[4] = {};
    const quint16 guesses[1] = {0};
    const TQuadRasteriser::SStripIndex index {axis, guesses};
    const SAlignedQuad inside = Aligned(Rectangle(10, 10, 20, 50));
    const SAlignedQuad cut = Aligned(Rectangle(50, 10, 80, 50));
    const SAlignedQuad outside = Aligned(Rectangle(70, 10, 80, 50));
    raster.SetClipRect(0, 60, 0, 64);
    EXPECT_FALSE(raster.RasteriseStrip(cut.xs, cut.ys, cuts, levels, 2, index));
    EXPECT_TRUE(raster.RasteriseStrip(outside.xs, outside.ys, cuts, levels, 2, index));
    EXPECT_EQ(0, raster.GetTileValue(12, 5));
    raster.SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
    EXPECT_FALSE(raster.RasteriseStrip(inside.xs, inside.ys, cuts, levels, 2, index));
    raster.SetModes(TQuadRasteriser::WriteAdd, TQuadRasteriser::EdgeExact);
    EXPECT_TRUE(raster.RasteriseStrip(inside.xs, inside.ys, cuts, levels, 2, index));
    // Tile (3, 5) holds pixel (14, 22), before the cut at y = 30; tile (3, 9) pixel (14, 38).
    EXPECT_EQ(5, raster.GetTileValue(3, 5));
    EXPECT_EQ(6, raster.GetTileValue(3, 9));
}

// Two rasters fed the same work, one through the vector paths and one through the
// plain ones, must agree bit for bit.
class RasteriserCrossCheck : public ::testing::TestWithParam<std::tuple<int, bool, int>>
{
};

Corners RandomQuad(std::mt19937 &random)
{
    std::uniform_real_distribution<float> centre(-8.0f, 72.0f);
    std::uniform_real_distribution<float> radius(0.0f, 24.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_int_distribution<int> shape(0, 12);
    const float cx = centre(random);
    const float cy = centre(random);
    Corners corners;
    const int kind = shape(random);
    // Corners by increasing angle around the centre (clockwise, y down), on a grid.
    const auto around = [&](std::uniform_real_distribution<float> &radii, float grid) {
        std::array<float, 4> angles;
        for (float &a : angles)
            a = angle(random);
        std::sort(angles.begin(), angles.end());
        for (int i = 0; i < 4; ++i) {
            const float r = radii(random);
            corners[i] = {std::round((cx + r * std::cos(angles[i])) * grid) / grid,
                          std::round((cy + r * std::sin(angles[i])) * grid) / grid};
        }
    };
    if (kind >= 10) {
        // Smaller than a pixel, as quads are on a whole field's view: many cover no sample,
        // and corners on a 1/64 grid put edges on sample lines.
        std::uniform_real_distribution<float> small(0.0f, 0.8f);
        around(small, 64);
    } else if (kind < 7) {
        around(radius, 256);
    } else {
        // Anything: reversed, self-crossing, degenerate.
        for (auto &corner : corners)
            corner = {cx + radius(random) - 12, cy + radius(random) - 12};
        if (kind == 9)
            corners[3] = corners[0];
    }
    return corners;
}

TEST_P(RasteriserCrossCheck, VectorFillerMatchesThePlainOne)
{
    const int mode = std::get<0>(GetParam());
    const bool aliased = std::get<1>(GetParam());
    const int edgeMode = std::get<2>(GetParam());
    TQuadRasteriser vector;
    TQuadRasteriser plain;
    std::mt19937 random(1234 + mode * 10 + aliased * 100 + edgeMode);
    std::uniform_int_distribution<int> value(-40, 40);
    for (TQuadRasteriser *raster : {&vector, &plain}) {
        raster->Init(64, 64, aliased);
        raster->SetModes(mode, edgeMode);
        raster->ClearTiles(3);
    }
    for (int i = 0; i < 3000; ++i) {
        const SAlignedQuad quad = Aligned(RandomQuad(random));
        const int v = value(random);
        vector.SetAccumulator(v);
        plain.SetAccumulator(v);
        if (i % 500 == 0) {
            // Now and then start over on a mixed background.
            vector.ClearTiles(i % 1000 == 0 ? 0 : 2);
            plain.ClearTiles(i % 1000 == 0 ? 0 : 2);
        }
        vector.FillQuad(quad.xs, quad.ys);
        plain.FillQuadScalar(quad.xs, quad.ys);
        ASSERT_EQ(plain.GetAccumulatedCount(), vector.GetAccumulatedCount()) << "quad " << i;
    }
    for (int row = 0; row < vector.GetTilesY(); ++row)
        for (int column = 0; column < vector.GetTilesX(); ++column)
            ASSERT_EQ(0, std::memcmp(&vector.GetTile(column, row), &plain.GetTile(column, row), 68))
                << column << "," << row;
}

std::string CrossCheckName(const ::testing::TestParamInfo<RasteriserCrossCheck::ParamType> &info)
{
    static const char *const writes[] = {"Add", "Max", "Count", "IfEmpty", "Replace"};
    static const char *const edges[] = {"Grow", "Shrink", "Exact"};
    return std::string(writes[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "_Aliased_" : "_Plain_")
        + edges[std::get<2>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(
    AllFillers, RasteriserCrossCheck,
    ::testing::Combine(::testing::Values(TQuadRasteriser::WriteAdd, TQuadRasteriser::WriteMax,
                                         TQuadRasteriser::WriteCount, TQuadRasteriser::WriteIfEmpty,
                                         TQuadRasteriser::WriteReplace),
                       ::testing::Bool(),
                       ::testing::Values(TQuadRasteriser::EdgeExact, TQuadRasteriser::EdgeGrow,
                                         TQuadRasteriser::EdgeShrink)),
    CrossCheckName);

TEST(RasteriserWriters, VectorWritersMatchThePlainOnes)
{
    for (bool aliased : {true, false}) {
        TQuadRasteriser vector;
        TQuadRasteriser plain;
        std::mt19937 random(aliased ? 7 : 8);
        std::uniform_int_distribution<int> value(-300, 1200);
        std::uniform_int_distribution<int> component(0, 255);
        for (TQuadRasteriser *raster : {&vector, &plain}) {
            raster->Init(62, 58, aliased);
            raster->SetValueRange(0, 1000);
        }
        for (int range = 0; range < 12; ++range) {
            const QColor colour(component(random), component(random), component(random), component(random));
            const int from = value(random);
            const int to = value(random);
            vector.SetColorRange(colour, from, to);
            plain.SetColorRange(colour, from, to);
        }
        std::vector<quint32> vectorImage(62 * 58);
        for (quint32 &pixel : vectorImage)
            pixel = 0xFF000000u | (quint32(random()) & 0xFFFFFFu);
        std::vector<quint32> plainImage = vectorImage;

        for (int frame = 0; frame < 4; ++frame) {
            for (TQuadRasteriser *raster : {&vector, &plain})
                raster->SetModes(frame % 2 ? TQuadRasteriser::WriteAdd : TQuadRasteriser::WriteMax,
                                 TQuadRasteriser::EdgeExact);
            for (int i = 0; i < 400; ++i) {
                const SAlignedQuad quad = Aligned(RandomQuad(random));
                const int v = value(random);
                for (TQuadRasteriser *raster : {&vector, &plain}) {
                    raster->SetAccumulator(v);
                    raster->FillQuadScalar(quad.xs, quad.ys);
                }
            }
            const int clear = frame == 2 ? 5 : 0;
            vector.ResolveTiles(vectorImage.data(), 62, 58, clear);
            plain.ResolveTilesScalar(plainImage.data(), 62, 58, clear);
            ASSERT_EQ(plainImage, vectorImage) << aliased << " frame " << frame;
        }
    }
}

using RasteriserDeathTest = RasteriserTest;

TEST_F(RasteriserDeathTest, FailedAllocationEndsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            TQuadRasteriser raster;
            raster.Init(1 << 22, 1 << 22, false);
        },
        "tile array");
}

} // namespace
