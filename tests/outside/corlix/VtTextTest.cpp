#include "Iso_vt_painter.h"
#include "Iso_vt_pool.h"
#include "VtPoolSample.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vt_text_test {

using namespace Iso::VT;
using VtPoolSample::Object;

namespace {

constexpr quint16 WorkingSetId = 0;
constexpr quint16 MaskId = 1000;
constexpr quint16 TextId = 4000;
constexpr quint16 FontId = 9100;
constexpr quint16 None = 0xFFFF;
constexpr int BoxX = 10, BoxY = 10;

// A working set whose mask shows one output string in a white box at (10, 10), black
// text of the font size, wrapping, with the justification given.
Object_pool TextPool(int width, int height, quint8 fontSize, quint8 justification, const QByteArray &text)
{
    QByteArray bytes;
    bytes += Object(WorkingSetId, 0).U8(1).U8(1).U16(MaskId).U8(0).U8(0).U8(1).Bytes("en").Encoded();
    bytes += Object(MaskId, 1).U8(1).U16(None).U8(1).U8(0).Bytes(VtPoolSample::Children({{TextId, BoxX, BoxY}})).Encoded();
    bytes += Object(TextId, 11)
                 .U16(width)
                 .U16(height)
                 .U8(1)
                 .U16(FontId)
                 .U8(0x02)
                 .U16(None)
                 .U8(justification)
                 .U16(text.size())
                 .Bytes(text)
                 .U8(0)
                 .Encoded();
    bytes += Object(FontId, 23).U8(0).U8(fontSize).U8(0).U8(0).U8(0).Encoded();
    Object_pool pool;
    EXPECT_EQ(pool.add(bytes).codes, 0);
    return pool;
}

// The columns of the leftmost and rightmost ink in the rows; -1 when none.
QPair<int, int> InkColumns(const QImage &image, int top, int bottom)
{
    int left = -1, right = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = left < 0 ? x : qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

// The first and last rows with ink in the columns; -1 when none.
QPair<int, int> InkRows(const QImage &image, int left, int right)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < right; ++x) {
            if (qGray(image.pixel(x, y)) < 200) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    return {top, bottom};
}

} // namespace

// A string in a box five characters of font size 3 (12 x 16 pixels) wide: every
// character takes its 12-pixel cell, the string wraps where the box is full ("AAAA" and
// "BB CC"), and each line is centred on its own.
TEST(VtText, AStringIsDrawnAtItsFontSizeWrappedWhereTheBoxIsFullAndEachLineJustified)
{
    struct SCase
    {
        const char *what;
        quint8 justification;
        // Where each line's cells begin, from the box's left edge.
        int firstLine;
        int secondLine;
    };
    const SCase cases[] = {
        {"left", 0x00, 0, 0},
        {"middle", 0x01, 6, 0},
        {"right", 0x02, 12, 0},
    };
    constexpr int Cell = 12, Rows = 16;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Object_pool pool = TextPool(5 * Cell, 3 * Rows, 3, c.justification, "AAAA BB CC");
        const QImage image = Painter(pool).mask(MaskId, 200, nullptr);
        // Each glyph lies inside its cell, at most half a cell in from its edges.
        const QPair<int, int> first = InkColumns(image, BoxY, BoxY + Rows);
        EXPECT_GE(first.first, BoxX + c.firstLine);
        EXPECT_LE(first.first, BoxX + c.firstLine + Cell / 2);
        EXPECT_LT(first.second, BoxX + c.firstLine + 4 * Cell);
        EXPECT_GE(first.second, BoxX + c.firstLine + 4 * Cell - Cell / 2);
        const QPair<int, int> second = InkColumns(image, BoxY + Rows, BoxY + 2 * Rows);
        EXPECT_GE(second.first, BoxX + c.secondLine);
        EXPECT_LE(second.first, BoxX + c.secondLine + Cell / 2);
        EXPECT_LT(second.second, BoxX + c.secondLine + 5 * Cell);
        EXPECT_GE(second.second, BoxX + c.secondLine + 5 * Cell - Cell / 2);
        EXPECT_EQ(InkColumns(image, BoxY + 2 * Rows, BoxY + 3 * Rows).first, -1) << "no third line";
    }
}

// Font size 5 (16 x 24): ten characters take 160 pixels.
TEST(VtText, TheFontSizeSetsTheCharacterPitch)
{
    const Object_pool pool = TextPool(200, 30, 5, 0x00, "MMMMMMMMMM");
    const QImage image = Painter(pool).mask(MaskId, 240, nullptr);
    const QPair<int, int> ink = InkColumns(image, BoxY, BoxY + 24);
    EXPECT_LE(ink.first, BoxX + 16 / 2);
    EXPECT_LT(ink.second, BoxX + 160);
    EXPECT_GE(ink.second, BoxX + 160 - 16 / 2);
}

// In the font sizes whose cells are taller than wide a glyph as tall as the font's lines
// ("|") stays whole in its own row: one fitted to the cell's width alone is taller than
// the row, so that it is cut or runs into the next line.
TEST(VtText, EachLineOfAFontSizeFitsItsRow)
{
    struct SCase
    {
        quint8 fontSize;
        int width;
        int height;
    };
    const SCase cases[] = {{0, 6, 8}, {2, 8, 12}, {3, 12, 16}, {5, 16, 24}, {6, 24, 32}, {8, 32, 48}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(int(c.fontSize));
        // One character a line: the bar on the first, nothing on the second, the bar on the
        // third.
        const Object_pool pool = TextPool(c.width, 3 * c.height, c.fontSize, 0x00, "|\n \n|");
        const QImage image = Painter(pool).mask(MaskId, 240, nullptr);
        const QPair<int, int> first = InkRows(image.copy(0, 0, image.width(), BoxY + c.height), BoxX, BoxX + c.width);
        ASSERT_GE(first.first, BoxY) << "the first line shows nothing";
        EXPECT_GT(first.second - first.first + 1, c.height / 2) << "the bar is drawn as tall as the font";
        EXPECT_TRUE(first.first > BoxY || first.second < BoxY + c.height - 1)
            << "the bar fills its row from edge to edge: cut at " << first.first - BoxY << ".."
            << first.second - BoxY;
        const QPair<int, int> gap = InkRows(image.copy(0, BoxY + c.height, image.width(), c.height), BoxX, BoxX + c.width);
        EXPECT_EQ(gap.first, -1) << "a line runs into the empty one below it";
        const QPair<int, int> third = InkRows(image.copy(0, BoxY + 2 * c.height, image.width(), c.height), BoxX,
                                              BoxX + c.width);
        EXPECT_GE(third.first, 0) << "the third line shows nothing";
    }
}

} // namespace vt_text_test
