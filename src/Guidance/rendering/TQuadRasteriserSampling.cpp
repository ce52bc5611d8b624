/*
 * Refills this raster's whole tile grid from other rasters. Each overload walks the grid tile by
 * tile, maps the 32 sample places of a tile onto a source and stores the primary sample found
 * there, or 0 outside the source. The projective form for one source hands over to the affine form
 * when its weight is constant, and otherwise to the form for several sources. Previous samples and
 * flags are overwritten while the sources are still being read, so a source must be a different
 * raster from the one being filled.
 */
#include "TQuadRasteriser.h"

#include <QtGlobal>

#include <algorithm>

// A raster's samples taken from other rasters: each sample mapped onto a source, affinely
// or projectively, takes the primary sample of the source's pixel it falls in.

quint16 TQuadRasteriser::PrimarySample(int x, int y) const
{
    // No bounds check is made here, so callers test the coordinates first. Pixel (5, 3) lies in
    // tile (1, 0), block 2, and as its row and column are both odd it is pixel 2 there:
    // samples[2][4].
    const STile &tile = m_Tiles[(y >> 2) * m_TilesX + (x >> 2)];
    const int block = ((y >> 1) & 1) * 2 + ((x >> 1) & 1);
    // The pixels of a block run top-left, top-right, bottom-right, bottom-left.
    const int pixel = (y & 1) != 0 ? 3 - (x & 1) : (x & 1);
    return tile.samples[block][2 * pixel];
}

// The places come out in the order of a tile's samples read as one run of 32, so index k here and
// samples[k] in the callers mean the same sample.
void TQuadRasteriser::TileSamplePlaces(float *x, float *y) const
{
    const float *sampleX = m_Aliased ? AliasedSampleX : SmoothSampleX;
    const float *sampleY = m_Aliased ? AliasedSampleY : SmoothSampleY;
    for (int block = 0; block < 4; ++block) {
        for (int s = 0; s < 8; ++s) {
            x[8 * block + s] = float((block & 1) * 2) + sampleX[s];
            y[8 * block + s] = float((block >> 1) * 2) + sampleY[s];
        }
    }
}

void TQuadRasteriser::SampleTiles(const TQuadRasteriser &source, const float *toSource)
{
    const float a = toSource[0], b = toSource[1], c = toSource[2], d = toSource[3], e = toSource[4],
                f = toSource[5];
    // Each sample's place from its tile's corner, on the source, in the order of the tile's
    // samples; and how far the samples of a tile reach.
    float offsetU[32];
    float offsetV[32];
    TileSamplePlaces(offsetU, offsetV);
    for (int k = 0; k < 32; ++k) {
        const float x = offsetU[k], y = offsetV[k];
        offsetU[k] = a * x + c * y;
        offsetV[k] = b * x + d * y;
    }
    // The extremes are taken over the mapped places themselves, so they hold for rotated and
    // mirrored maps as well, where the tile's corners may swap sides.
    const auto [lowU, highU] = std::minmax_element(offsetU, offsetU + 32);
    const auto [lowV, highV] = std::minmax_element(offsetV, offsetV + 32);
    const float width = float(source.m_Width), height = float(source.m_Height);
    // Rounded up, so a raster 10 pixels wide still samples its third, partly covered tile column.
    const int columns = (m_Width + 3) / 4, rows = (m_Height + 3) / 4;
    for (int row = 0; row < m_TilesY; ++row) {
        for (int column = 0; column < m_TilesX; ++column) {
            STile &tile = m_Tiles[row * m_TilesX + column];
            const float x = float(4 * column), y = float(4 * row);
            const float u0 = a * x + c * y + e, v0 = b * x + d * y + f;
            // A tile whose samples all miss the source is emptied without visiting them. The
            // comparisons are written negated so that a coordinate that is no number also ends up
            // here.
            if (row >= rows || column >= columns || !(u0 + *highU >= 0.0f) || !(u0 + *lowU < width)
                || !(v0 + *highV >= 0.0f) || !(v0 + *lowV < height)) {
                ResetTile(tile, 0);
                continue;
            }
            quint16 *samples = &tile.samples[0][0];
            quint16 any = 0;
            bool mixed = false;
            for (int k = 0; k < 32; ++k) {
                const float u = u0 + offsetU[k], v = v0 + offsetV[k];
                quint16 value = 0;
                // Testing for u >= 0 before the conversion matters: int() cuts towards zero, so
                // -0.5 would otherwise read pixel 0.
                if (u >= 0.0f && v >= 0.0f && u < width && v < height)
                    value = source.PrimarySample(int(u), int(v));
                samples[k] = value;
                any |= value;
                mixed = mixed || value != samples[0];
            }
            // The flag ends up as 0 for all zeros, 1 for one shared non-zero value and 3 for
            // differing samples. Resolve skips tiles with 0 and reads a single sample for 1, so a
            // wrong flag would drop or flatten the tile.
            tile.flag = (any != 0 ? 1u : 0u) | (mixed ? 2u : 0u);
        }
    }
}

void TQuadRasteriser::SampleTiles(const TQuadRasteriser &source, const float *toSource, float maxQ)
{
    const float g = toSource[6], h = toSource[7], i = toSource[8];
    // With g and h zero, q is i everywhere, so dividing the six coefficients by it once replaces a
    // division per sample: a = 4 and i = 2 give an affine a of 2.
    if (g == 0.0f && h == 0.0f && i > 0.0f && i <= maxQ) {
        const float affine[6] = {toSource[0] / i, toSource[1] / i, toSource[2] / i,
                                 toSource[3] / i, toSource[4] / i, toSource[5] / i};
        SampleTiles(source, affine);
        return;
    }
    SSampledSource only {&source, {}, 0.0f, maxQ};
    std::copy_n(toSource, 9, only.toSource);
    SampleTiles(&only, 1);
}

void TQuadRasteriser::SampleTiles(const SSampledSource *sources, int count)
{
    if (count < 1) {
        ClearTiles(0);
        return;
    }
    const float g = sources[0].toSource[6], h = sources[0].toSource[7], i = sources[0].toSource[8];
    float offsetX[32];
    float offsetY[32];
    TileSamplePlaces(offsetX, offsetY);
    const int columns = (m_Width + 3) / 4, rows = (m_Height + 3) / 4;
    for (int row = 0; row < m_TilesY; ++row) {
        for (int column = 0; column < m_TilesX; ++column) {
            STile &tile = m_Tiles[row * m_TilesX + column];
            const float x = float(4 * column), y = float(4 * row);
            // q is affine over the tile: its corners bound it. A tile within one source's
            // range takes that source for every sample; one across ranges asks for each.
            const float q0 = g * x + h * y + i;
            // The sample places lie between 0.25 and 3.75 pixels from the tile's corner, so the
            // corners at 0 and 4 enclose them.
            const float qs[4] = {q0, q0 + 4.0f * g, q0 + 4.0f * h, q0 + 4.0f * (g + h)};
            const auto [low, high] = std::minmax_element(qs, qs + 4);
            // With g = 0.1, h = 0 and q0 = 1, q runs from 1 to 1.4. For the ranges (0, 1.2] and
            // (1.2, 3], first becomes 0 and whole stays -1; the sample at x = 2.5 then has q =
            // 1.25 and takes the second source. Tiles beyond the raster never enter the loop and
            // are emptied through first < 0.
            int first = -1, whole = -1;
            for (int k = 0; k < count && row < rows && column < columns; ++k) {
                if (*high > sources[k].lowQ && *low <= sources[k].highQ) {
                    first = first < 0 ? k : first;
                    if (*low > sources[k].lowQ && *high <= sources[k].highQ)
                        whole = k;
                }
            }
            if (first < 0) {
                ResetTile(tile, 0);
                continue;
            }
            quint16 *samples = &tile.samples[0][0];
            quint16 any = 0;
            bool mixed = false;
            for (int k = 0; k < 32; ++k) {
                const float sx = x + offsetX[k], sy = y + offsetY[k];
                const float q = g * sx + h * sy + i;
                const SSampledSource *served = whole >= 0 ? sources + whole : nullptr;
                // Sources before first cannot reach this tile, so the search starts there. A
                // sample that falls in a gap between the ranges finds no source and becomes 0.
                for (int s = first; !served && s < count; ++s)
                    if (q > sources[s].lowQ && q <= sources[s].highQ)
                        served = sources + s;
                quint16 value = 0;
                if (served) {
                    const float *m = served->toSource;
                    // The division relies on the range that was matched: with lowQ at 0 or above,
                    // q is positive here.
                    const float u = (m[0] * sx + m[2] * sy + m[4]) / q, v = (m[1] * sx + m[3] * sy + m[5]) / q;
                    const TQuadRasteriser &source = *served->source;
                    if (u >= 0.0f && v >= 0.0f && u < float(source.m_Width) && v < float(source.m_Height))
                        value = source.PrimarySample(int(u), int(v));
                }
                samples[k] = value;
                any |= value;
                mixed = mixed || value != samples[0];
            }
            tile.flag = (any != 0 ? 1u : 0u) | (mixed ? 2u : 0u);
        }
    }
}
