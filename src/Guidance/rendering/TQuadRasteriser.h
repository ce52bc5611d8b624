#ifndef TQUADRASTERISER_H
#define TQUADRASTERISER_H

#include <QtGlobal>

#include <algorithm>
#include <vector>

class QColor;
class QTransform;
class TQuadBuffer;

// A software rasteriser for quadrilaterals. Quads are transformed, clipped and filled
// into a grid of 4 × 4-pixel tiles holding two 16-bit samples per pixel; a write mode
// decides how a quad changes the samples it covers. The grid is then composited into a
// 32-bit image through a colour table indexed by value levels, read back tile by tile,
// or used only to count covered samples.
//
// One instance is used by one thread at a time.
class TQuadRasteriser
{
public:
    enum EQuadWriteMode { WriteAdd = 0, WriteMax = 1, WriteCount = 2, WriteIfEmpty = 3, WriteReplace = 4 };
    // How far the edges of a quad move before it is filled: a little outwards, a little
    // inwards, or not at all.
    enum EQuadEdgeMode { EdgeGrow = 0, EdgeShrink = 1, EdgeExact = 2 };

    // A tile: four 2 × 2 blocks (top-left, top-right, bottom-left, bottom-right), each
    // with the pixels top-left, top-right, bottom-right, bottom-left; per pixel first
    // the primary and then the corner sample. Padded so that every tile and block is one
    // aligned 128-bit vector.
    struct alignas(16) STile
    {
        quint16 samples[4][8];
        // Bit 0: the writers write the tile out; bit 1: its samples may differ.
        quint32 flag;
        quint32 padding[3];
    };

    TQuadRasteriser() = default;
    ~TQuadRasteriser();
    TQuadRasteriser(const TQuadRasteriser &) = delete;
    TQuadRasteriser &operator=(const TQuadRasteriser &) = delete;

    // An empty raster of width × height pixels; aliased false samples anti-aliased.
    void Init(int width, int height, bool aliased);
    void Release();

    void SetTransform(const QTransform &transform);
    // Kept within the raster.
    void SetClipRect(float xmin, float xmax, float ymin, float ymax);
    // The range of the homogeneous weight outside which geometry is cut off.
    void SetDepthRange(float nearDepth, float farDepth);
    // A write mode outside the enumeration makes every later quad fill nothing.
    void SetModes(int writeMode, int edgeMode);
    // Chooses how values map to colour levels; precedes the SetColorRange calls.
    void SetValueRange(int minValue, int maxValue);
    // Colours the levels of fromValue to toValue; toValue ≤ 0 means up to the last one.
    void SetColorRange(const QColor &colour, int fromValue, int toValue);

    void ClearTiles(int value);
    // Both samples of every pixel x0 <= x < x1, y0 <= y < y1 that lies in the raster take the
    // value: a coarse raster written square by square, as a pixel each, rather than from quads.
    void FillRect(int x0, int y0, int x1, int y1, int value);
    // The same for a block of width × height pixels from (x0, y0), each taking its own value
    // (row by row); a pixel whose value is below 0 is left as it is.
    void FillPixels(int x0, int y0, int width, int height, const qint32 *values);
    // The tiles as they stand, and the tiles set back to such a copy of a raster of the
    // same size: what a frame drew can serve the next frames of the same view.
    void CopyTiles(std::vector<STile> &copy) const;
    void SetTiles(const std::vector<STile> &copy);
    void SetAccumulator(int value);
    void ResetAccumulator();
    int GetAccumulatedCount() const;

    // Corners in drawing order, in the transform's source coordinates; xs and ys are
    // 16-byte aligned. Only quads running clockwise on the raster are filled.
    void RasteriseQuad(const float *xs, const float *ys);
    void RasteriseQuadAt(const TQuadBuffer *buffer, int index);
    void RasteriseQuadBuffer(const TQuadBuffer *buffer);
    // A strip of count quads that continue one another, drawn as the one quad of corners xs
    // and ys (aligned) in which the quads lie, each covered sample taking the level of the
    // quad it falls in: quad k lies behind the k cuts before it, cut k being the line
    // (a, b, c) = cuts[3k..3k+2] of the source plane, a x + b y + c > 0 beyond it. Much
    // faster than quad by quad where the quads are thinner than a pixel; a sample within a
    // hair of a cut may take the neighbour's level. False, with nothing drawn, where the
    // strip must be drawn quad by quad: it is cut by a depth plane or by a clip rectangle
    // smaller than the raster, the write mode is neither WriteAdd nor WriteMax, or the
    // transform has no inverse.
    // The index tells where to start looking: a point (x, y) lies about
    // t = (x - axis[0]) axis[2] + (y - axis[1]) axis[3] cuts along, and at least guesses[t]
    // cuts lie before t; a poor index only costs time.
    struct SStripIndex
    {
        const float *axis;
        const quint16 *guesses;
    };
    bool RasteriseStrip(const float *xs, const float *ys, const float *cuts, const quint16 *levels, int count,
                        const SStripIndex &index);
    // False when the buffer's bounding box lies wholly outside one clip plane.
    bool IsBufferVisible(const TQuadBuffer *buffer) const;

    // Sets every tile to the samples of source where the affine map toSource = {a, b, c, d, e,
    // f}, (u, v) = (a x + c y + e, b x + d y + f), takes this raster's sample places: each the
    // primary sample of the source pixel it falls in, none outside the source. What is drawn
    // after adds to them as to drawn quads.
    void SampleTiles(const TQuadRasteriser &source, const float *toSource);
    // The same through the projective map toSource = {a, b, c, d, e, f, g, h, i}: (u, v) =
    // ((a x + c y + e) / q, (b x + d y + f) / q), q = g x + h y + i, at the sample places where
    // 0 < q <= maxQ; the other samples are left empty, to be drawn.
    void SampleTiles(const TQuadRasteriser &source, const float *toSource, float maxQ);
    // The same from several sources, each serving the sample places where lowQ < q <= highQ:
    // their maps share q (g, h and i of the first), their ranges do not overlap.
    struct SSampledSource
    {
        const TQuadRasteriser *source;
        float toSource[9];
        float lowQ;
        float highQ;
    };
    void SampleTiles(const SSampledSource *sources, int count);

    // Composites the written tiles into the image (row stride width × 4 bytes) and
    // resets them to clearValue.
    void ResolveTiles(quint32 *bits, int width, int height, int clearValue);
    // The tile's value: the primary sample of its pixel (2, 2); 0 outside the grid.
    int GetTileValue(int column, int row) const;

    // Fills one quad already in raster coordinates into the tiles. Corners that are no
    // number or lie further than 32768 pixels out fill nothing.
    void FillQuad(const float *xs, const float *ys);

    // Plain C++ forms of the filler and the writers, which the vector forms must match.
    void FillQuadScalar(const float *xs, const float *ys);
    void ResolveTilesScalar(quint32 *bits, int width, int height, int clearValue);

    // For reading the raster back.
    int GetTilesX() const { return m_TilesX; }
    int GetTilesY() const { return m_TilesY; }
    const STile &GetTile(int column, int row) const { return m_Tiles[row * m_TilesX + column]; }
    quint32 GetColorEntry(int level) const { return m_ColorTable[level]; }
    int GetLevel(quint16 value) const;

private:
    struct SQuadSetup;
    struct SQuadVectors;
    struct SClipVertex;
    template <int Mode>
    class TVectorTileFiller;

    // The edge value of edge i, from corner (x, y) in 1/1024 pixel, at the first tile's
    // origin, and its steps to the next tile and tile row; x0 and y0 are set.
    void SetEdgeStart(SQuadSetup &setup, int i, qint32 x, qint32 y, qint32 stepX, qint32 stepY) const;
    bool PrepareQuad(const float *xs, const float *ys, SQuadSetup &setup) const;
    template <typename TTileFiller>
    void WalkTiles(const SQuadSetup &setup, TTileFiller &filler);
#ifdef __SSE2__
    bool PrepareQuadVector(const float *xs, const float *ys, SQuadVectors &v) const;
    template <typename TTileFiller>
    void WalkSmallTiles(const SQuadVectors &v, TTileFiller &filler);
    template <int Mode>
    void FillVector(const SQuadVectors &v);
    SQuadSetup WideSetup(const SQuadVectors &v) const;
#endif
    template <int Mode>
    void FillScalar(const SQuadSetup &setup);
    void ClipAndFill(const float *xs, const float *ys, const float *ws, int outsideMasks);
    void FillClipped(SClipVertex *vertices, int count);
    void TransformCorners(const float *xs, const float *ys, float *tx, float *ty, float *tw) const;
    int Outcodes(const float *xs, const float *ys, const float *ws, int *masks) const;

    template <typename TWriter>
    void Resolve(quint32 *bits, int width, int height, int clearValue, TWriter &writer);
    void ResetTile(STile &tile, int clearValue);
    // Both samples of the pixel, which lies in the raster, take the value (at least 0).
    void SetPixel(int x, int y, int value);
    // Where a tile's 32 samples lie from its corner, in pixels, in the order of its samples.
    void TileSamplePlaces(float *x, float *y) const;
    // The primary sample of pixel (x, y), which lies in the raster.
    quint16 PrimarySample(int x, int y) const;
    // The colour table's entry of a sample: defined here, since the tile code calls it too
    // and an inline member must be defined in every source that uses it.
    [[gnu::always_inline]] int Level(quint16 value) const
    {
        return int(std::clamp<qint64>((qint64(value) - m_Base) >> m_Shift, 0, 255));
    }

    // Where the samples of a block lie from its corner, in pixels: the primary and then the
    // corner sample of each pixel, as the fill's sample offsets place them.
    static constexpr float SmoothSampleX[8] = {0.5f, 0.25f, 1.0f, 1.75f, 1.5f, 1.75f, 1.0f, 0.25f};
    static constexpr float SmoothSampleY[8] = {1.0f, 0.25f, 0.5f, 0.25f, 1.0f, 1.75f, 1.5f, 1.75f};
    static constexpr float AliasedSampleX[8] = {0.5f, 0.25f, 1.5f, 1.75f, 1.5f, 1.75f, 0.5f, 0.25f};
    static constexpr float AliasedSampleY[8] = {0.5f, 0.25f, 0.5f, 0.25f, 1.5f, 1.75f, 1.5f, 1.75f};

    quint32 m_ColorTable[256] = {};
    qint32 m_TilesX = 0;
    qint32 m_TilesY = 0;
    STile *m_Tiles = nullptr;
    // The size of the tiles' own pages; 0 for tiles from the heap.
    size_t m_MappedTileBytes = 0;
    float *m_TransformLanes = nullptr;
    // The inverse transform's coefficients in the order of the transform lanes.
    float m_Inverse[9] = {};
    bool m_InverseValid = false;
    quint16 *m_Accumulator = nullptr;
    qint32 m_Shift = 0;
    qint32 m_Base = 0;
    float m_ClipXMin = 0.0f;
    float m_ClipYMin = 0.0f;
    float m_ClipXMax = 0.0f;
    float m_ClipYMax = 0.0f;
    float m_DepthNear = 0.0f;
    float m_DepthFar = 0.0f;
    qint32 m_WriteMode = WriteAdd;
    qint32 m_EdgeMode = EdgeExact;
    bool m_Aliased = false;
    // The raster size, which bounds the clip rectangle.
    int m_Width = 0;
    int m_Height = 0;
};

#endif
