/*
 * Handles the tile grid as a whole: it clears tiles, writes plain pixel values into them, copies
 * them out and back, and composites them into a 32-bit image. The tile flag ties these steps
 * together: whatever stores samples also sets it, and Resolve uses it to skip empty tiles and to
 * shorten the work for uniform ones. Resolve turns samples into colours through the colour table
 * and passes them, four pixels at a time, to a writer chosen by the sampling mode, in vector or
 * plain form. Each tile it writes out is then reset, so its samples can be resolved once.
 */
#include "TQuadRasteriser.h"

#include <QtGlobal>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The tiles as a whole: cleared, kept and handed back, and resolved into the image.

namespace {

// Pixel (x, y) of a tile for pixel j of block b.
int PixelColumn(int block, int pixel)
{
    // Pixels run clockwise from the top left, so 1 and 2 form the right column, and 2 and 3 the
    // bottom row. Block 2, pixel 3 is thus column 0, row 3.
    return (block & 1) * 2 + (pixel == 1 || pixel == 2 ? 1 : 0);
}

int PixelRow(int block, int pixel)
{
    return (block >> 1) * 2 + (pixel >= 2 ? 1 : 0);
}

// Source-over of a premultiplied colour, byte by byte.
quint32 CompositeScalar(quint32 pixel, quint32 colour)
{
    // Taken from 256 rather than 255 so that the shift by 8 is exact at alpha 0: 256 × p >> 8
    // gives p back and the pixel is unchanged. At alpha 255 the factor is 1 and the old byte
    // vanishes. With alpha 128, c = 100 and p = 200 the result is 100 + 100 = 200.
    const quint32 inverse = 256 - (colour >> 24);
    quint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 c = (colour >> shift) & 0xFF;
        const quint32 p = (pixel >> shift) & 0xFF;
        result |= std::min<quint32>(255, c + ((inverse * p) >> 8)) << shift;
    }
    return result;
}

// A quarter of the old pixel, without alpha, plus the entry (which holds three
// quarters of the colour).
quint32 QuarterPlus(quint32 pixel, quint32 colour)
{
    // The mask removes the two bits that each byte's shift pushes into the byte below it, and the
    // old alpha. An old byte adds at most 63, so with an entry byte of up to 191, three quarters
    // of 255, nothing carries into the next byte.
    return ((pixel >> 2) & 0x3f3f3fu) + colour;
}

#ifdef __SSE2__
// Four pixels of CompositeScalar at once; the saturating add at the end stands for its limit of
// 255.
void CompositeRowVector(quint32 *pixels, const quint32 *colours)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i *>(colours));
    const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(colour, 24));
    const __m128i inverse16 = _mm_packs_epi32(inverse, inverse);
    // The unpacking repeats each pixel's factor for its four bytes: i0 i0 i1 i1 i2 i2 i3 i3
    // becomes four times i0 and four times i1 in the low half, and i2 and i3 in the high half.
    const __m128i pairs = _mm_unpacklo_epi16(inverse16, inverse16);
    const __m128i inverseLow = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i inverseHigh = _mm_unpackhi_epi32(pairs, pairs);

    __m128i *address = reinterpret_cast<__m128i *>(pixels);
    const __m128i old = _mm_loadu_si128(address);
    // The largest product, 255 × 256 = 65280, still fits 16 unsigned bits, which is why the low
    // half of the product and a logical shift are enough.
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(old, zero), inverseLow), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(old, zero), inverseHigh), 8);
    _mm_storeu_si128(address, _mm_adds_epu8(colour, _mm_packus_epi16(low, high)));
}

void QuarterPlusRowVector(quint32 *pixels, const quint32 *colours, const quint32 *written)
{
    __m128i *address = reinterpret_cast<__m128i *>(pixels);
    const __m128i old = _mm_loadu_si128(address);
    const __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i *>(colours));
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i *>(written));
    const __m128i blended = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(old, 2), _mm_set1_epi32(0x3f3f3f)), colour);
    // Unwritten pixels are stored back with their old value, so all four are touched in memory
    // even where the mask is zero.
    _mm_storeu_si128(address, _mm_or_si128(_mm_and_si128(mask, blended), _mm_andnot_si128(mask, old)));
}
#endif

} // namespace

void TQuadRasteriser::ClearTiles(int value)
{
    STile *end = m_Tiles + size_t(m_TilesX) * size_t(m_TilesY);
    for (STile *tile = m_Tiles; tile != end; ++tile)
        ResetTile(*tile, value);
}

// The coordinates are not checked; FillRect and FillPixels clip before calling.
void TQuadRasteriser::SetPixel(int x, int y, int value)
{
    STile &tile = m_Tiles[(y >> 2) * m_TilesX + (x >> 2)];
    // As PrimarySample reads it: blocks and their pixels in the tile's order.
    const int block = ((y >> 1) & 1) * 2 + ((x >> 1) & 1);
    const int pixel = (y & 1) != 0 ? 3 - (x & 1) : (x & 1);
    // Limited before the cast, which would otherwise wrap: 70000 would become 4464 instead of
    // 32767.
    const quint16 sample = quint16(std::min(value, 0x7fff));
    tile.samples[block][2 * pixel] = sample;
    tile.samples[block][2 * pixel + 1] = sample;
    // Bit 1 is needed because the rest of the tile may hold something else; with bit 0 alone
    // Resolve would spread one sample over all 16 pixels.
    tile.flag |= 3u;
}

void TQuadRasteriser::FillRect(int x0, int y0, int x1, int y1, int value)
{
    // Unlike in FillPixels, a negative value does not leave pixels alone but writes 0.
    value = std::max(value, 0);
    for (int y = std::max(y0, 0); y < std::min(y1, m_Height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, m_Width); ++x)
            SetPixel(x, y, value);
}

void TQuadRasteriser::FillPixels(int x0, int y0, int width, int height, const qint32 *values)
{
    // Whole tiles inside the raster, as a job's stand-in writes its cells, tile by tile: where
    // each of a tile's pixels keeps its two samples, by its place in the tile.
    if (x0 >= 0 && y0 >= 0 && (x0 | y0 | width | height) % 4 == 0 && x0 + width <= m_Width
        && y0 + height <= m_Height) {
        // The offset of each pixel's primary sample in the run of 32, indexed by 4 × row + column.
        // Pixel (2, 1) is entry 6, which holds 14: block 1 starts at 8 and its pixel 3 adds 6.
        // This must agree with the order that SetPixel and PrimarySample compute.
        static constexpr int Offsets[16] = {0, 2, 8, 10, 6, 4, 14, 12, 16, 18, 24, 26, 22, 20, 30, 28};
        for (int ty = 0; ty < height / 4; ++ty) {
            for (int tx = 0; tx < width / 4; ++tx) {
                STile &tile = m_Tiles[(y0 / 4 + ty) * m_TilesX + x0 / 4 + tx];
                quint16 *samples = &tile.samples[0][0];
                bool any = false;
                for (int py = 0; py < 4; ++py) {
                    const qint32 *row = values + (4 * ty + py) * width + 4 * tx;
                    for (int px = 0; px < 4; ++px) {
                        if (row[px] < 0)
                            continue;
                        const quint16 sample = quint16(std::min(row[px], 0x7fff));
                        const int offset = Offsets[4 * py + px];
                        samples[offset] = sample;
                        samples[offset + 1] = sample;
                        any = true;
                    }
                }
                // A tile whose cells are all negative keeps its flag, so an empty one is still
                // skipped by Resolve.
                if (any)
                    tile.flag |= 3u;
            }
        }
        return;
    }
    for (int y = std::max(y0, 0); y < std::min(y0 + height, m_Height); ++y) {
        // Shifted by x0 so that the raster's x indexes the row directly. With x0 = -2, the first
        // visible pixel x = 0 reads cell 2, and the two cells left of the raster are passed over.
        const qint32 *row = values + (y - y0) * width - x0;
        for (int x = std::max(x0, 0); x < std::min(x0 + width, m_Width); ++x)
            if (row[x] >= 0)
                SetPixel(x, y, row[x]);
    }
}

void TQuadRasteriser::CopyTiles(std::vector<STile> &copy) const
{
    // The flags travel with the samples, so a restored tile resolves as the original would have.
    copy.assign(m_Tiles, m_Tiles + size_t(m_TilesX) * size_t(m_TilesY));
}

void TQuadRasteriser::SetTiles(const std::vector<STile> &copy)
{
    // A copy with another number of tiles is ignored and the raster stays as it was. Just the
    // count is compared, so the caller answers for the same number of columns.
    if (copy.size() == size_t(m_TilesX) * size_t(m_TilesY))
        std::copy(copy.begin(), copy.end(), m_Tiles);
}

void TQuadRasteriser::ResetTile(STile &tile, int clearValue)
{
    std::fill(&tile.samples[0][0], &tile.samples[0][0] + 32, quint16(clearValue));
    // Flag 1 marks a uniform tile that is to be drawn; after clearing to 0 the tile counts as
    // empty and is skipped.
    tile.flag = clearValue > 0 ? 1 : 0;
}

// Resolve

namespace {

// The colours of a tile's 16 pixels, row by row, and which pixels the aliased writer
// changes.
struct STileColours
{
    // Indexed by 4 × row + column within the tile, so each group of four is one image row for a
    // writer. The written masks are filled in aliased mode alone; the smooth writers ignore them.
    alignas(16) quint32 colour[16];
    alignas(16) quint32 written[16];
};

} // namespace

template <typename TWriter>
void TQuadRasteriser::Resolve(quint32 *bits, int width, int height, int clearValue, TWriter &writer)
{
    // Rounded down, since a writer changes four pixels at once: in an image 10 pixels wide, two
    // tile columns are drawn, and the last two pixels stay untouched.
    const int rows = std::min(m_TilesY, height >> 2);
    const int columns = std::min(m_TilesX, width >> 2);
    STileColours colours;
    for (int row = 0; row < rows; ++row) {
        STile *tile = m_Tiles + row * m_TilesX;
        for (int column = 0; column < columns; ++column, ++tile) {
            // A skipped tile is not reset either, so clearValue reaches just the tiles that were
            // written out.
            if (tile->flag == 0)
                continue;
            const bool uniform = tile->flag == 1;
            if (m_Aliased) {
                for (int block = 0; block < 4; ++block) {
                    for (int pixel = 0; pixel < 4; ++pixel) {
                        const quint16 value = uniform ? tile->samples[0][0] : tile->samples[block][2 * pixel];
                        const int index = PixelRow(block, pixel) * 4 + PixelColumn(block, pixel);
                        colours.colour[index] = m_ColorTable[Level(value)];
                        // A value of 0 means nothing was drawn at the pixel, so the old image
                        // shows through unblended.
                        colours.written[index] = value != 0 ? 0xFFFFFFFFu : 0;
                    }
                }
            } else if (uniform) {
                // The entries are small enough that three of them never carry into the
                // next byte.
                std::fill(colours.colour, colours.colour + 16, 3 * m_ColorTable[Level(tile->samples[0][1])]);
            } else {
                // Each pixel takes its own corner sample and the two samples on its
                // borders with the other pixels of its block. Blocks equal to the one
                // before them reuse its colours; the first compares with zeros.
                quint16 previous[8] = {};
                quint32 previousColours[4] = {};
                for (int block = 0; block < 4; ++block) {
                    const quint16 *samples = tile->samples[block];
                    if (!std::equal(samples, samples + 8, previous)) {
                        // Primary samples 0 to 3 lie on the left, top, right and bottom inner
                        // borders of the block. Pixel p uses p and p + 1, and the remainder wraps
                        // pixel 3 round to samples 3 and 0.
                        for (int pixel = 0; pixel < 4; ++pixel)
                            previousColours[pixel] = m_ColorTable[Level(samples[2 * pixel + 1])] +
                                                     m_ColorTable[Level(samples[2 * pixel])] +
                                                     m_ColorTable[Level(samples[2 * ((pixel + 1) % 4)])];
                        std::copy(samples, samples + 8, previous);
                    }
                    for (int pixel = 0; pixel < 4; ++pixel)
                        colours.colour[PixelRow(block, pixel) * 4 + PixelColumn(block, pixel)] =
                            previousColours[pixel];
                }
            }
            // The image width is the row stride: for width 100, tile row 2 and column 3 start at
            // pixel 2 × 4 × 100 + 12 = 812.
            quint32 *pixels = bits + size_t(row) * 4 * size_t(width) + size_t(column) * 4;
            for (int y = 0; y < 4; ++y)
                writer(pixels + size_t(y) * size_t(width), colours.colour + 4 * y, colours.written + 4 * y);
            ResetTile(*tile, clearValue);
        }
    }
}

// Both forms share Resolve and differ in the writer alone, so a change to one blend must be
// repeated in its vector or scalar counterpart to keep the results equal.
void TQuadRasteriser::ResolveTiles(quint32 *bits, int width, int height, int clearValue)
{
#ifdef __SSE2__
    if (m_Aliased) {
        auto writer = [](quint32 *pixels, const quint32 *colours, const quint32 *written) {
            QuarterPlusRowVector(pixels, colours, written);
        };
        Resolve(bits, width, height, clearValue, writer);
    } else {
        auto writer = [](quint32 *pixels, const quint32 *colours, const quint32 *) {
            CompositeRowVector(pixels, colours);
        };
        Resolve(bits, width, height, clearValue, writer);
    }
#else
    ResolveTilesScalar(bits, width, height, clearValue);
#endif
}

void TQuadRasteriser::ResolveTilesScalar(quint32 *bits, int width, int height, int clearValue)
{
    if (m_Aliased) {
        auto writer = [](quint32 *pixels, const quint32 *colours, const quint32 *written) {
            for (int x = 0; x < 4; ++x)
                if (written[x])
                    pixels[x] = QuarterPlus(pixels[x], colours[x]);
        };
        Resolve(bits, width, height, clearValue, writer);
    } else {
        auto writer = [](quint32 *pixels, const quint32 *colours, const quint32 *) {
            for (int x = 0; x < 4; ++x)
                pixels[x] = CompositeScalar(pixels[x], colours[x]);
        };
        Resolve(bits, width, height, clearValue, writer);
    }
}
