#include "TQuadRasteriser.h"

#include "TLocalTime.h"
#include "TQuadBuffer.h"

#include <QColor>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// For the steps every quad takes, which the compiler would otherwise call.
#define QUAD_INLINE [[gnu::always_inline]] inline

constexpr int TransformLaneCount = 9;
constexpr int AccumulatorLanes = 8;

// Corners further out than this cannot be held in 1/1024 pixel with room for the edge
// steps in 32 bits; such quads are not filled. The largest rasters are a few thousand
// pixels wide, and clipped corners never leave the raster.
constexpr float MaxCornerCoordinate = 32768.0f;

// Edge values far from zero are clamped to this magnitude before the 32-bit tile work.
// Every threshold, block step and sample offset is below 2^29 in magnitude for corners
// within MaxCornerCoordinate, so a clamped value decides every test as the exact one.
constexpr qint64 EdgeClamp = qint64(1) << 30;

// A clipped polygon grows by at most a third per plane, so six planes never take a
// quad beyond 17 vertices.
constexpr int MaxClipVertices = 32;

// The span below which a quad counts as small, in pixels, and how far left of or above
// the raster it may begin: then its corners lie within 16-bit steps of its first tile.
constexpr float SmallQuadSpan = 28.0f;
constexpr float SmallQuadMargin = -4.0f;

// A tile array of this size or more has pages of its own.
constexpr size_t MappedTileBytes = size_t(1) << 20;

void *AllocateAligned(size_t bytes, const char *what)
{
    void *block = nullptr;
    if (posix_memalign(&block, 16, std::max<size_t>(bytes, 16)) != 0)
        qFatal("TQuadRasteriser: cannot allocate the %s (%zu bytes)", what, bytes);
    return block;
}

#ifdef __SSE2__
// The primary samples lie in the low and the corner samples in the high halves of the
// 32-bit pixel lanes.
const __m128i LowSampleMask = _mm_set1_epi32(0x0000FFFF);
const __m128i HighSampleMask = _mm_set1_epi32(int(0xFFFF0000u));

bool AllGreater(__m128i values, __m128i thresholds)
{
    return _mm_movemask_epi8(_mm_cmpgt_epi32(values, thresholds)) == 0xFFFF;
}

__m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// The operation of a write mode on the eight samples of a block where mask is set.
template <int Mode>
void ApplyVector(quint16 *block, __m128i mask, __m128i &accumulator)
{
    __m128i *address = reinterpret_cast<__m128i *>(block);
    const __m128i samples = _mm_load_si128(address);
    switch (Mode) {
    case TQuadRasteriser::WriteAdd:
        _mm_store_si128(address, _mm_add_epi16(samples, _mm_and_si128(accumulator, mask)));
        break;
    case TQuadRasteriser::WriteMax:
        _mm_store_si128(address, Select(mask, _mm_max_epi16(samples, accumulator), samples));
        break;
    case TQuadRasteriser::WriteCount:
        // Subtracting the all-ones comparison result adds one.
        accumulator = _mm_sub_epi16(accumulator,
                                    _mm_and_si128(mask, _mm_cmpgt_epi16(samples, _mm_setzero_si128())));
        break;
    case TQuadRasteriser::WriteIfEmpty: {
        const __m128i empty = _mm_and_si128(mask, _mm_cmpeq_epi16(samples, _mm_setzero_si128()));
        _mm_store_si128(address, Select(empty, accumulator, samples));
        break;
    }
    case TQuadRasteriser::WriteReplace:
        _mm_store_si128(address, Select(mask, accumulator, samples));
        break;
    }
}

#endif

// The operation of a write mode on one sample.
template <int Mode>
void ApplyScalar(quint16 &sample, quint16 &accumulator)
{
    switch (Mode) {
    case TQuadRasteriser::WriteAdd:
        sample = quint16(sample + accumulator);
        break;
    case TQuadRasteriser::WriteMax:
        if (qint16(accumulator) > qint16(sample))
            sample = accumulator;
        break;
    case TQuadRasteriser::WriteCount:
        if (qint16(sample) > 0)
            accumulator = quint16(accumulator + 1);
        break;
    case TQuadRasteriser::WriteIfEmpty:
        if (sample == 0)
            sample = accumulator;
        break;
    case TQuadRasteriser::WriteReplace:
        sample = accumulator;
        break;
    }
}

} // namespace

// Everything about one quad that the tile walk needs, formed once per quad.
struct TQuadRasteriser::SQuadSetup
{
    // Left unset: the setups write every member, and a quad is set up for every fill.
    int x0;
    int y0;
    int xEnd;
    int yEnd;
    // Edge values at (x0, y0), and their steps to the next tile and tile row. The walk
    // runs in 64 bits, so that quads spanning thousands of pixels fill correctly.
    qint64 edge[4];
    qint64 tileStepX[4];
    qint64 tileStepY[4];
    alignas(16) qint32 tileReject[4];
    alignas(16) qint32 tileAccept[4];
    alignas(16) qint32 blockReject[4];
    alignas(16) qint32 blockAccept[4];
    // [block][edge]: the change of the edge value from the tile origin to each block.
    alignas(16) qint32 blockOffset[4][4];
    // [edge][pixel]: the change from the block origin to each sample.
    alignas(16) qint32 primaryOffset[4][4];
    alignas(16) qint32 cornerOffset[4][4];
};

#ifdef __SSE2__
// What the plain setup works out, for the four edges at once, one per lane, held in
// registers through the fill.
struct TQuadRasteriser::SQuadVectors
{
    int x0;
    int y0;
    int xEnd;
    int yEnd;
    __m128i X;
    __m128i Y;
    __m128i A;
    __m128i B;
    __m128i tileReject;
    __m128i tileAccept;
    __m128i blockReject;
    __m128i blockAccept;
    __m128i blockOffset[4];
    // [edge], one lane per pixel.
    __m128i primary[4];
    __m128i corner[4];
    // A quad that spans less than a few dozen pixels, as most do on a field's view, has
    // edge values and tile steps that fit in 32 bits: then smallEdge holds the edge values
    // at (x0, y0).
    bool small;
    __m128i smallEdge;
};
#endif

struct TQuadRasteriser::SClipVertex
{
    float x;
    float y;
    float w;
};

TQuadRasteriser::~TQuadRasteriser()
{
    Release();
}

void TQuadRasteriser::Init(int width, int height, bool aliased)
{
    Release();
    m_Shift = 0;
    m_Base = 0;
    m_EdgeMode = EdgeExact;
    m_Aliased = aliased;
    m_Width = width;
    m_Height = height;
    m_TilesX = width / 4 + 2;
    m_TilesY = height / 4 + 2;
    const size_t tileBytes = size_t(m_TilesX) * size_t(m_TilesY) * sizeof(STile);
    // Zeroed by the allocator: a large raster's pages are then only touched where it is drawn,
    // rather than all at once here. A large one is mapped on its own: malloc hands a block
    // freed before back from its heap, which calloc must clear whole (some 13 ms for a
    // perspective view's window). malloc's blocks and mapped pages are aligned for SSE.
    static_assert(alignof(std::max_align_t) >= 16, "tiles need 16-byte alignment");
    if (tileBytes >= MappedTileBytes) {
        void *pages = ::mmap(nullptr, tileBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_Tiles = pages == MAP_FAILED ? nullptr : static_cast<STile *>(pages);
        m_MappedTileBytes = m_Tiles ? tileBytes : 0;
    } else {
        m_Tiles = static_cast<STile *>(std::calloc(std::max<size_t>(tileBytes, 16), 1));
    }
    if (!m_Tiles)
        qFatal("TQuadRasteriser: cannot allocate the tile array (%zu bytes)", tileBytes);
    m_TransformLanes = static_cast<float *>(AllocateAligned(TransformLaneCount * 4 * sizeof(float), "transform"));
    m_Accumulator = static_cast<quint16 *>(AllocateAligned(AccumulatorLanes * sizeof(quint16), "accumulator"));
    m_ColorTable[0] = 0;
    SetModes(WriteAdd, EdgeExact);
    SetTransform(QTransform());
    SetClipRect(0.0f, float(width), 0.0f, float(height));
    SetDepthRange(0.0f, 100.0f);
}

void TQuadRasteriser::Release()
{
    if (m_MappedTileBytes > 0)
        ::munmap(m_Tiles, m_MappedTileBytes);
    else
        AlignedFree(m_Tiles);
    m_MappedTileBytes = 0;
    AlignedFree(m_TransformLanes);
    AlignedFree(m_Accumulator);
    m_Tiles = nullptr;
    m_TransformLanes = nullptr;
    m_Accumulator = nullptr;
}

void TQuadRasteriser::SetTransform(const QTransform &transform)
{
    const double coefficients[TransformLaneCount] = {transform.m11(), transform.m12(), transform.m13(),
                                                     transform.m21(), transform.m22(), transform.m23(),
                                                     transform.dx(),  transform.dy(),  transform.m33()};
    for (int i = 0; i < TransformLaneCount; ++i)
        std::fill(m_TransformLanes + 4 * i, m_TransformLanes + 4 * i + 4, float(coefficients[i]));
    const QTransform inverse = transform.inverted(&m_InverseValid);
    const double inverseCoefficients[TransformLaneCount] = {inverse.m11(), inverse.m12(), inverse.m13(),
                                                            inverse.m21(), inverse.m22(), inverse.m23(),
                                                            inverse.dx(),  inverse.dy(),  inverse.m33()};
    for (int i = 0; i < TransformLaneCount; ++i)
        m_Inverse[i] = float(inverseCoefficients[i]);
}

void TQuadRasteriser::SetClipRect(float xmin, float xmax, float ymin, float ymax)
{
    // The fill walks the tiles of whatever the clip lets through, so a rectangle beyond
    // the raster would write past the tile grid.
    auto clamp = [](float value, int limit) { return std::fmin(std::fmax(value, 0.0f), float(limit)); };
    m_ClipXMin = clamp(xmin, m_Width);
    m_ClipXMax = clamp(xmax, m_Width);
    m_ClipYMin = clamp(ymin, m_Height);
    m_ClipYMax = clamp(ymax, m_Height);
}

void TQuadRasteriser::SetDepthRange(float nearDepth, float farDepth)
{
    m_DepthNear = nearDepth;
    m_DepthFar = farDepth;
}

void TQuadRasteriser::SetModes(int writeMode, int edgeMode)
{
    m_WriteMode = writeMode;
    m_EdgeMode = edgeMode;
}

void TQuadRasteriser::SetValueRange(int minValue, int maxValue)
{
    const qint32 span = qint32(quint32(maxValue) - quint32(minValue));
    int shift = 0;
    while ((span >> shift) > 254)
        ++shift;
    m_Shift = shift;
    m_Base = qint32(quint32(minValue) + 1u - (quint32(1) << shift));
}

int TQuadRasteriser::GetLevel(quint16 value) const
{
    return Level(value);
}

void TQuadRasteriser::SetColorRange(const QColor &colour, int fromValue, int toValue)
{
    const qint64 first = (qint64(fromValue) - m_Base) >> m_Shift;
    const qint64 last = toValue <= 0 ? 256 : (qint64(toValue) - m_Base) >> m_Shift;
    if (last < first)
        return;
    quint32 entry;
    if (m_Aliased) {
        auto part = [](int component) { return quint32(0.75 * component); };
        entry = 0xFF000000u | (part(colour.red()) << 16) | (part(colour.green()) << 8) | part(colour.blue());
    } else {
        // A third of the premultiplied colour: the three samples that make up a pixel
        // add up to the whole.
        const float factor = float(colour.alpha()) / 768.0f;
        auto part = [factor](int component) { return quint32(factor * float(component)); };
        entry = (quint32(colour.alpha() / 3) << 24) | (part(colour.red()) << 16) | (part(colour.green()) << 8) |
                part(colour.blue());
    }
    for (qint64 level = std::max<qint64>(first, 1); level <= std::min<qint64>(last, 255); ++level)
        m_ColorTable[level] = entry;
}

void TQuadRasteriser::SetAccumulator(int value)
{
    std::fill(m_Accumulator, m_Accumulator + AccumulatorLanes, quint16(std::min(value, 0x7fff)));
}

void TQuadRasteriser::ResetAccumulator()
{
    std::fill(m_Accumulator, m_Accumulator + AccumulatorLanes, quint16(0));
}

int TQuadRasteriser::GetAccumulatedCount() const
{
    int sum = 0;
    for (int i = 0; i < AccumulatorLanes; ++i)
        sum += m_Accumulator[i];
    return sum;
}

int TQuadRasteriser::GetTileValue(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_TilesX || row >= m_TilesY)
        return 0;
    return GetTile(column, row).samples[3][0];
}

// Transform and clip

QUAD_INLINE int TQuadRasteriser::Outcodes(const float *xs, const float *ys, const float *ws, int *masks) const
{
    // masks[p]: the corners outside plane p, in the order near, far, left, right, top,
    // bottom. The answer ORs them all.
#ifdef __SSE2__
    const __m128 x = _mm_loadu_ps(xs);
    const __m128 y = _mm_loadu_ps(ys);
    const __m128 w = _mm_load_ps(ws);
    const __m128 planes[6] = {
        _mm_cmplt_ps(w, _mm_set1_ps(m_DepthNear)),
        _mm_cmplt_ps(_mm_set1_ps(m_DepthFar), w),
        _mm_cmplt_ps(x, _mm_mul_ps(_mm_set1_ps(m_ClipXMin), w)),
        _mm_cmplt_ps(_mm_mul_ps(_mm_set1_ps(m_ClipXMax), w), x),
        _mm_cmplt_ps(y, _mm_mul_ps(_mm_set1_ps(m_ClipYMin), w)),
        _mm_cmplt_ps(_mm_mul_ps(_mm_set1_ps(m_ClipYMax), w), y),
    };
    int any = 0;
    for (int p = 0; p < 6; ++p) {
        masks[p] = _mm_movemask_ps(planes[p]);
        any |= masks[p];
    }
    return any;
#else
    int any = 0;
    for (int p = 0; p < 6; ++p)
        masks[p] = 0;
    for (int i = 0; i < 4; ++i) {
        const bool outside[6] = {ws[i] < m_DepthNear,          m_DepthFar < ws[i],
                                 xs[i] < m_ClipXMin * ws[i],    m_ClipXMax * ws[i] < xs[i],
                                 ys[i] < m_ClipYMin * ws[i],    m_ClipYMax * ws[i] < ys[i]};
        for (int p = 0; p < 6; ++p)
            masks[p] |= outside[p] ? 1 << i : 0;
    }
    for (int p = 0; p < 6; ++p)
        any |= masks[p];
    return any;
#endif
}

QUAD_INLINE void TQuadRasteriser::TransformCorners(const float *xs, const float *ys, float *tx, float *ty, float *tw) const
{
    const float *lane = m_TransformLanes;
#ifdef __SSE2__
    const __m128 x = _mm_loadu_ps(xs);
    const __m128 y = _mm_loadu_ps(ys);
    // Lanes first, first + 3 and first + 6 hold the coefficients of x, y and 1.
    auto row = [lane, x, y](int first) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(lane + 4 * first), x),
                                     _mm_mul_ps(_mm_load_ps(lane + 4 * (first + 3)), y)),
                          _mm_load_ps(lane + 4 * (first + 6)));
    };
    _mm_store_ps(tx, row(0));
    _mm_store_ps(ty, row(1));
    _mm_store_ps(tw, row(2));
#else
    for (int i = 0; i < 4; ++i) {
        tx[i] = lane[0] * xs[i] + lane[12] * ys[i] + lane[24];
        ty[i] = lane[4] * xs[i] + lane[16] * ys[i] + lane[28];
        tw[i] = lane[8] * xs[i] + lane[20] * ys[i] + lane[32];
    }
#endif
}

void TQuadRasteriser::RasteriseQuad(const float *xs, const float *ys)
{
    alignas(16) float tx[4];
    alignas(16) float ty[4];
    alignas(16) float tw[4];
    TransformCorners(xs, ys, tx, ty, tw);

    int masks[6];
    if (Outcodes(tx, ty, tw, masks) == 0) {
#ifdef __SSE2__
        const __m128 w = _mm_load_ps(tw);
        _mm_store_ps(tx, _mm_div_ps(_mm_load_ps(tx), w));
        _mm_store_ps(ty, _mm_div_ps(_mm_load_ps(ty), w));
#else
        for (int i = 0; i < 4; ++i) {
            tx[i] /= tw[i];
            ty[i] /= tw[i];
        }
#endif
        FillQuad(tx, ty);
        return;
    }
    for (int mask : masks)
        if (mask == 0xF)
            return;
    ClipAndFill(tx, ty, tw, masks[0] | masks[1] << 4 | masks[2] << 8 | masks[3] << 12 | masks[4] << 16 |
                                masks[5] << 20);
}

void TQuadRasteriser::ClipAndFill(const float *xs, const float *ys, const float *ws, int outsideMasks)
{
    SClipVertex buffers[2][MaxClipVertices];
    SClipVertex *in = buffers[0];
    SClipVertex *out = buffers[1];
    for (int i = 0; i < 4; ++i)
        in[i] = SClipVertex{xs[i], ys[i], ws[i]};
    int count = 4;

    // Positive inside.
    auto distance = [this](int plane, const SClipVertex &v) {
        switch (plane) {
        case 0:
            return v.w - m_DepthNear;
        case 1:
            return m_DepthFar - v.w;
        case 2:
            return v.x - m_ClipXMin * v.w;
        case 3:
            return m_ClipXMax * v.w - v.x;
        case 4:
            return v.y - m_ClipYMin * v.w;
        default:
            return m_ClipYMax * v.w - v.y;
        }
    };

    for (int plane = 0; plane < 6; ++plane) {
        if (((outsideMasks >> (4 * plane)) & 0xF) == 0)
            continue;
        int emitted = 0;
        for (int i = 0; i < count; ++i) {
            const SClipVertex &current = in[i];
            const SClipVertex &next = in[(i + 1) % count];
            const float dCurrent = distance(plane, current);
            const float dNext = distance(plane, next);
            const bool currentInside = dCurrent > 0.0f;
            const bool nextInside = dNext > 0.0f;
            if (currentInside)
                out[emitted++] = current;
            if (currentInside != nextInside) {
                const float t = dNext / (dNext - dCurrent);
                out[emitted++] = SClipVertex{next.x + t * (current.x - next.x), next.y + t * (current.y - next.y),
                                             next.w + t * (current.w - next.w)};
            }
        }
        std::swap(in, out);
        count = emitted;
        if (count < 3)
            return;
    }
    FillClipped(in, count);
}

void TQuadRasteriser::FillClipped(SClipVertex *vertices, int count)
{
    // An odd polygon closes with a repeated vertex 0, which the fill takes as a
    // triangle.
    if (count % 2 == 1)
        vertices[count++] = vertices[0];
    for (int i = 0; i < count; ++i) {
        vertices[i].x /= vertices[i].w;
        vertices[i].y /= vertices[i].w;
    }
    alignas(16) float xs[4];
    alignas(16) float ys[4];
    xs[0] = vertices[0].x;
    ys[0] = vertices[0].y;
    for (int k = 1; k + 2 < count; k += 2) {
        for (int j = 1; j < 4; ++j) {
            xs[j] = vertices[k + j - 1].x;
            ys[j] = vertices[k + j - 1].y;
        }
        FillQuad(xs, ys);
    }
}

void TQuadRasteriser::RasteriseQuadAt(const TQuadBuffer *buffer, int index)
{
    RasteriseQuad(buffer->m_X.data() + 4 * index, buffer->m_Y.data() + 4 * index);
}

void TQuadRasteriser::RasteriseQuadBuffer(const TQuadBuffer *buffer)
{
    if (!buffer)
        return;
    // Every quad lies inside the buffer's bounds, and a plane that has all four corners
    // of the bounds outside has every point of them outside: the quads would each be
    // rejected in turn. The section engines hand over the nine cells around a footprint
    // that mostly covers part of one.
    if (buffer->m_QuadCount > 1 && !IsBufferVisible(buffer))
        return;
    for (int i = 0; i < buffer->m_QuadCount; ++i)
        RasteriseQuadAt(buffer, i);
}

bool TQuadRasteriser::IsBufferVisible(const TQuadBuffer *buffer) const
{
    if (!buffer)
        return false;
    alignas(16) const float xs[4] = {buffer->m_MinX, buffer->m_MaxX, buffer->m_MaxX, buffer->m_MinX};
    alignas(16) const float ys[4] = {buffer->m_MinY, buffer->m_MinY, buffer->m_MaxY, buffer->m_MaxY};
    alignas(16) float tx[4];
    alignas(16) float ty[4];
    alignas(16) float tw[4];
    TransformCorners(xs, ys, tx, ty, tw);
    int masks[6];
    Outcodes(tx, ty, tw, masks);
    return std::none_of(masks, masks + 6, [](int mask) { return mask == 0xF; });
}

// Fill

void TQuadRasteriser::SetEdgeStart(SQuadSetup &setup, int i, qint32 x, qint32 y, qint32 stepX, qint32 stepY) const
{
    const qint64 a = stepX;
    const qint64 b = stepY;
    qint64 e = a * (setup.x0 - (x >> 10)) + b * (setup.y0 - (y >> 10)) - ((a * (x & 1023)) >> 10) -
               ((b * (y & 1023)) >> 10);
    // Top-left rule: a sample exactly on a left or top edge is covered, one on any other
    // edge is not, so quads sharing an edge never both cover a sample on it.
    if (a > 0 || (a == 0 && b > 0))
        e += 1;
    // An edge of zero length, such as the repeated corner of a triangle, excludes nothing.
    if (a == 0 && b == 0)
        e += 1;
    const qint64 outward = -std::min<qint64>(0, 2 * a) - std::min<qint64>(0, 2 * b);
    if (m_EdgeMode == EdgeGrow)
        e += outward >> 6;
    else if (m_EdgeMode == EdgeShrink)
        e -= outward >> 6;
    setup.edge[i] = e;
    setup.tileStepX[i] = 4 * a;
    setup.tileStepY[i] = 4 * b;
}

bool TQuadRasteriser::PrepareQuad(const float *xs, const float *ys, SQuadSetup &setup) const
{
    qint32 X[4];
    qint32 Y[4];
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(xs[i]) <= MaxCornerCoordinate && std::fabs(ys[i]) <= MaxCornerCoordinate))
            return false;
        // Nearest, ties to even: the default rounding mode.
        X[i] = qint32(std::lrint(1024.0f * xs[i]));
        Y[i] = qint32(std::lrint(1024.0f * ys[i]));
    }
    qint32 A[4];
    qint32 B[4];
    bool anyStep = false;
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        A[i] = Y[i] - Y[next];
        B[i] = X[next] - X[i];
        anyStep = anyStep || A[i] != 0 || B[i] != 0;
    }
    if (!anyStep)
        return false;

    auto firstTile = [](float minimum) { return (minimum < 0.0f ? 0 : int(minimum)) & ~3; };
    setup.x0 = firstTile(*std::min_element(xs, xs + 4));
    setup.y0 = firstTile(*std::min_element(ys, ys + 4));
    setup.xEnd = std::min(int(*std::max_element(xs, xs + 4) + 1.0f), 4 * m_TilesX);
    setup.yEnd = std::min(int(*std::max_element(ys, ys + 4) + 1.0f), 4 * m_TilesY);

    for (int i = 0; i < 4; ++i) {
        const qint64 a = A[i];
        const qint64 b = B[i];
        SetEdgeStart(setup, i, X[i], Y[i], A[i], B[i]);

        setup.tileReject[i] = qint32(-std::max<qint64>(0, 4 * a) - std::max<qint64>(0, 4 * b));
        setup.tileAccept[i] = qint32(-std::min<qint64>(0, 4 * a) - std::min<qint64>(0, 4 * b));
        setup.blockReject[i] = qint32(-std::max<qint64>(0, 2 * a) - std::max<qint64>(0, 2 * b));
        setup.blockAccept[i] = qint32(-std::min<qint64>(0, 2 * a) - std::min<qint64>(0, 2 * b));
        setup.blockOffset[0][i] = 0;
        setup.blockOffset[1][i] = 2 * A[i];
        setup.blockOffset[2][i] = 2 * B[i];
        setup.blockOffset[3][i] = 2 * A[i] + 2 * B[i];

        const qint32 A1 = A[i];
        const qint32 B1 = B[i];
        const qint32 a1 = A1 >> 1;
        const qint32 a2 = A1 >> 2;
        const qint32 b1 = B1 >> 1;
        const qint32 b2 = B1 >> 2;
        const qint32 corner[4] = {a2 + b2, A1 + a1 + a2 + b2, A1 + a1 + a2 + B1 + b1 + b2, a2 + B1 + b1 + b2};
        const qint32 aliasedPrimary[4] = {a1 + b1, A1 + a1 + b1, A1 + a1 + B1 + b1, a1 + B1 + b1};
        const qint32 smoothPrimary[4] = {a1 + B1, A1 + b1, A1 + a1 + B1, A1 + B1 + b1};
        for (int j = 0; j < 4; ++j) {
            setup.cornerOffset[i][j] = corner[j];
            setup.primaryOffset[i][j] = m_Aliased ? aliasedPrimary[j] : smoothPrimary[j];
        }
    }
    return true;
}

#ifdef __SSE2__
namespace {

__m128i Max32(__m128i a, __m128i b)
{
    return Select(_mm_cmpgt_epi32(a, b), a, b);
}

__m128i Min32(__m128i a, __m128i b)
{
    return Select(_mm_cmpgt_epi32(a, b), b, a);
}

// out[i] lane j is rows[j] lane i.
void Transpose(const __m128i rows[4], __m128i out[4])
{
    const __m128i t0 = _mm_unpacklo_epi32(rows[0], rows[1]);
    const __m128i t1 = _mm_unpacklo_epi32(rows[2], rows[3]);
    const __m128i t2 = _mm_unpackhi_epi32(rows[0], rows[1]);
    const __m128i t3 = _mm_unpackhi_epi32(rows[2], rows[3]);
    out[0] = _mm_unpacklo_epi64(t0, t1);
    out[1] = _mm_unpackhi_epi64(t0, t1);
    out[2] = _mm_unpacklo_epi64(t2, t3);
    out[3] = _mm_unpackhi_epi64(t2, t3);
}

void Store(qint32 *out, __m128i values)
{
    _mm_store_si128(reinterpret_cast<__m128i *>(out), values);
}

// The low 16 bits of low and of high as the two halves of each 32-bit lane, for the
// multiply-adds of 16-bit pairs.
__m128i Pairs(__m128i low, __m128i high)
{
    return _mm_or_si128(_mm_and_si128(low, LowSampleMask), _mm_slli_epi32(high, 16));
}

// What SetEdgeStart works out in 64 bits, for the four edges at once, where the steps A and
// B and the distances from the corners to the first tile fit in 16 bits: then every
// product does.
__m128i SmallEdgeStart(__m128i X, __m128i Y, __m128i A, __m128i B, int x0, int y0, int edgeMode)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i fraction = _mm_set1_epi32(1023);
    const __m128i dx = _mm_sub_epi32(_mm_set1_epi32(x0), _mm_srai_epi32(X, 10));
    const __m128i dy = _mm_sub_epi32(_mm_set1_epi32(y0), _mm_srai_epi32(Y, 10));
    __m128i e = _mm_madd_epi16(Pairs(A, B), Pairs(dx, dy));
    e = _mm_sub_epi32(e, _mm_srai_epi32(_mm_madd_epi16(Pairs(A, zero), _mm_and_si128(X, fraction)), 10));
    e = _mm_sub_epi32(e, _mm_srai_epi32(_mm_madd_epi16(Pairs(B, zero), _mm_and_si128(Y, fraction)), 10));
    // The top-left rule and the edges of zero length: a true comparison is -1.
    const __m128i aZero = _mm_cmpeq_epi32(A, zero);
    const __m128i topLeft = _mm_or_si128(_mm_cmpgt_epi32(A, zero), _mm_and_si128(aZero, _mm_cmpgt_epi32(B, zero)));
    e = _mm_sub_epi32(e, topLeft);
    e = _mm_sub_epi32(e, _mm_and_si128(aZero, _mm_cmpeq_epi32(B, zero)));
    if (edgeMode == TQuadRasteriser::EdgeGrow || edgeMode == TQuadRasteriser::EdgeShrink) {
        const __m128i A2 = _mm_slli_epi32(A, 1);
        const __m128i B2 = _mm_slli_epi32(B, 1);
        const __m128i outward = _mm_srai_epi32(_mm_sub_epi32(_mm_sub_epi32(zero, Min32(zero, A2)), Min32(zero, B2)), 6);
        e = edgeMode == TQuadRasteriser::EdgeGrow ? _mm_add_epi32(e, outward) : _mm_sub_epi32(e, outward);
    }
    return e;
}

} // namespace

// The plain setup's work on the four edges at once, one per lane; the 64-bit edge values
// of larger quads stay plain. The cross-check of the two fillers holds the two setups to
// one another.
QUAD_INLINE bool TQuadRasteriser::PrepareQuadVector(const float *xs, const float *ys, SQuadVectors &v) const
{
    const __m128 x = _mm_loadu_ps(xs);
    const __m128 y = _mm_loadu_ps(ys);
    const __m128 limit = _mm_set1_ps(MaxCornerCoordinate);
    const __m128 signless = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // Fails for a NaN as well.
    const __m128 inside = _mm_and_ps(_mm_cmple_ps(_mm_and_ps(x, signless), limit),
                                     _mm_cmple_ps(_mm_and_ps(y, signless), limit));
    if (_mm_movemask_ps(inside) != 0xF)
        return false;
    // Nearest, ties to even, as the plain setup rounds; the scaling by 1024 is exact.
    const __m128 scale = _mm_set1_ps(1024.0f);
    const __m128i X = _mm_cvtps_epi32(_mm_mul_ps(x, scale));
    const __m128i Y = _mm_cvtps_epi32(_mm_mul_ps(y, scale));
    const __m128i nextX = _mm_shuffle_epi32(X, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128i nextY = _mm_shuffle_epi32(Y, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128i A = _mm_sub_epi32(Y, nextY);
    const __m128i B = _mm_sub_epi32(nextX, X);
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(A, zero), _mm_cmpeq_epi32(B, zero))) == 0xFFFF)
        return false;
    v.X = X;
    v.Y = Y;
    v.A = A;
    v.B = B;

    const __m128 minimum = _mm_min_ps(_mm_unpacklo_ps(x, y), _mm_unpackhi_ps(x, y));
    const __m128 maximum = _mm_max_ps(_mm_unpacklo_ps(x, y), _mm_unpackhi_ps(x, y));
    alignas(16) float low[4];
    alignas(16) float high[4];
    _mm_store_ps(low, _mm_min_ps(minimum, _mm_movehl_ps(minimum, minimum)));
    _mm_store_ps(high, _mm_max_ps(maximum, _mm_movehl_ps(maximum, maximum)));
    auto firstTile = [](float minimum) { return (minimum < 0.0f ? 0 : int(minimum)) & ~3; };
    v.x0 = firstTile(low[0]);
    v.y0 = firstTile(low[1]);
    v.xEnd = std::min(int(high[0] + 1.0f), 4 * m_TilesX);
    v.yEnd = std::min(int(high[1] + 1.0f), 4 * m_TilesY);

    const __m128i A2 = _mm_slli_epi32(A, 1);
    const __m128i B2 = _mm_slli_epi32(B, 1);
    const __m128i A4 = _mm_slli_epi32(A, 2);
    const __m128i B4 = _mm_slli_epi32(B, 2);
    // Every step and corner distance from the first tile fits in 16 bits, and the edge
    // values over the quad's tiles in 32.
    v.small = high[0] - low[0] < SmallQuadSpan && high[1] - low[1] < SmallQuadSpan && low[0] >= SmallQuadMargin &&
              low[1] >= SmallQuadMargin;
    if (v.small)
        v.smallEdge = SmallEdgeStart(X, Y, A, B, v.x0, v.y0, m_EdgeMode);
    v.tileReject = _mm_sub_epi32(_mm_sub_epi32(zero, Max32(zero, A4)), Max32(zero, B4));
    v.tileAccept = _mm_sub_epi32(_mm_sub_epi32(zero, Min32(zero, A4)), Min32(zero, B4));
    v.blockReject = _mm_sub_epi32(_mm_sub_epi32(zero, Max32(zero, A2)), Max32(zero, B2));
    v.blockAccept = _mm_sub_epi32(_mm_sub_epi32(zero, Min32(zero, A2)), Min32(zero, B2));
    v.blockOffset[0] = zero;
    v.blockOffset[1] = A2;
    v.blockOffset[2] = B2;
    v.blockOffset[3] = _mm_add_epi32(A2, B2);

    const __m128i a1 = _mm_srai_epi32(A, 1);
    const __m128i a2 = _mm_srai_epi32(A, 2);
    const __m128i b1 = _mm_srai_epi32(B, 1);
    const __m128i b2 = _mm_srai_epi32(B, 2);
    // A + A / 2 + A / 4 and the same of B: the far quarter of a block.
    const __m128i farA = _mm_add_epi32(_mm_add_epi32(A, a1), a2);
    const __m128i farB = _mm_add_epi32(_mm_add_epi32(B, b1), b2);
    const __m128i corner[4] = {_mm_add_epi32(a2, b2), _mm_add_epi32(farA, b2), _mm_add_epi32(farA, farB),
                               _mm_add_epi32(a2, farB)};
    Transpose(corner, v.corner);
    if (m_Aliased) {
        const __m128i nearA = _mm_add_epi32(A, a1);
        const __m128i nearB = _mm_add_epi32(B, b1);
        const __m128i primary[4] = {_mm_add_epi32(a1, b1), _mm_add_epi32(nearA, b1), _mm_add_epi32(nearA, nearB),
                                    _mm_add_epi32(a1, nearB)};
        Transpose(primary, v.primary);
    } else {
        const __m128i primary[4] = {_mm_add_epi32(a1, B), _mm_add_epi32(A, b1),
                                    _mm_add_epi32(_mm_add_epi32(A, a1), B), _mm_add_epi32(_mm_add_epi32(A, B), b1)};
        Transpose(primary, v.primary);
    }
    return true;
}
#endif

template <typename TTileFiller>
void TQuadRasteriser::WalkTiles(const SQuadSetup &setup, TTileFiller &filler)
{
    qint64 rowEdge[4];
    std::copy(setup.edge, setup.edge + 4, rowEdge);
    for (int ty = setup.y0; ty < setup.yEnd; ty += 4) {
        qint64 edge[4];
        std::copy(rowEdge, rowEdge + 4, edge);
        STile *tile = m_Tiles + (ty / 4) * m_TilesX + setup.x0 / 4;
        for (int tx = setup.x0; tx < setup.xEnd; tx += 4, ++tile) {
            alignas(16) qint32 clamped[4];
            for (int i = 0; i < 4; ++i) {
                clamped[i] = qint32(std::clamp(edge[i], -EdgeClamp, EdgeClamp));
                edge[i] += setup.tileStepX[i];
            }
            filler(*tile, clamped);
        }
        for (int i = 0; i < 4; ++i)
            rowEdge[i] += setup.tileStepY[i];
    }
}

#ifdef __SSE2__
// The walk over the tiles of a small quad, in 32 bits.
template <typename TTileFiller>
void TQuadRasteriser::WalkSmallTiles(const SQuadVectors &v, TTileFiller &filler)
{
    const __m128i stepX = _mm_slli_epi32(v.A, 2);
    const __m128i stepY = _mm_slli_epi32(v.B, 2);
    __m128i rowEdge = v.smallEdge;
    STile *row = m_Tiles + (v.y0 / 4) * m_TilesX + v.x0 / 4;
    for (int ty = v.y0; ty < v.yEnd; ty += 4, row += m_TilesX, rowEdge = _mm_add_epi32(rowEdge, stepY)) {
        __m128i edge = rowEdge;
        STile *tile = row;
        for (int tx = v.x0; tx < v.xEnd; tx += 4, ++tile, edge = _mm_add_epi32(edge, stepX))
            filler.Fill(*tile, edge);
    }
}

// The quad's constants held in registers for the whole walk.
template <int Mode>
class TQuadRasteriser::TVectorTileFiller
{
public:
    TVectorTileFiller(const SQuadVectors &v, __m128i accumulator)
        : m_TileReject(v.tileReject),
          m_TileAccept(v.tileAccept),
          m_BlockReject(v.blockReject),
          m_BlockAccept(v.blockAccept),
          m_Accumulator(accumulator)
    {
        for (int k = 0; k < 4; ++k) {
            m_BlockOffset[k] = v.blockOffset[k];
            m_Primary[k] = v.primary[k];
            m_Corner[k] = v.corner[k];
        }
    }

    void operator()(STile &tile, const qint32 *edgeValues) { Fill(tile, Load(edgeValues)); }

    void Fill(STile &tile, __m128i edge)
    {
        if (!AllGreater(edge, m_TileReject))
            return;
        tile.flag |= 1;
        const __m128i all = _mm_set1_epi32(-1);
        if (AllGreater(edge, m_TileAccept)) {
            for (int block = 0; block < 4; ++block)
                ApplyVector<Mode>(tile.samples[block], all, m_Accumulator);
            return;
        }
        for (int block = 0; block < 4; ++block) {
            const __m128i blockEdge = _mm_add_epi32(edge, m_BlockOffset[block]);
            if (!AllGreater(blockEdge, m_BlockReject))
                continue;
            if (AllGreater(blockEdge, m_BlockAccept))
                ApplyVector<Mode>(tile.samples[block], all, m_Accumulator);
            else
                ApplyVector<Mode>(tile.samples[block], Coverage(blockEdge), m_Accumulator);
        }
        tile.flag |= 3;
    }

    // Hands each block of the tile that the quad covers, with the covered samples' bits of
    // _mm_movemask_epi8, to a writer of a value per sample; the tile is marked mixed.
    template <typename TBlockWriter>
    void Cover(STile &tile, __m128i edge, TBlockWriter &writer) const
    {
        if (!AllGreater(edge, m_TileReject))
            return;
        tile.flag |= 3;
        const bool accepted = AllGreater(edge, m_TileAccept);
        for (int block = 0; block < 4; ++block) {
            if (accepted) {
                writer(tile, block, 0xFFFF);
                continue;
            }
            const __m128i blockEdge = _mm_add_epi32(edge, m_BlockOffset[block]);
            if (!AllGreater(blockEdge, m_BlockReject))
                continue;
            const int covered = AllGreater(blockEdge, m_BlockAccept) ? 0xFFFF : _mm_movemask_epi8(Coverage(blockEdge));
            if (covered != 0)
                writer(tile, block, covered);
        }
    }

    __m128i Accumulator() const { return m_Accumulator; }

private:
    static __m128i Load(const qint32 *values) { return _mm_load_si128(reinterpret_cast<const __m128i *>(values)); }

    // Per edge, its value broadcast against its four sample offsets; the AND over the
    // edges gives the covered pixels, primary samples into the low, corner samples into
    // the high halves.
    __m128i Coverage(__m128i blockEdge) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i edges[4] = {_mm_shuffle_epi32(blockEdge, 0x00), _mm_shuffle_epi32(blockEdge, 0x55),
                                  _mm_shuffle_epi32(blockEdge, 0xAA), _mm_shuffle_epi32(blockEdge, 0xFF)};
        __m128i primary = _mm_cmpgt_epi32(_mm_add_epi32(edges[0], m_Primary[0]), zero);
        __m128i corner = _mm_cmpgt_epi32(_mm_add_epi32(edges[0], m_Corner[0]), zero);
        for (int i = 1; i < 4; ++i) {
            primary = _mm_and_si128(primary, _mm_cmpgt_epi32(_mm_add_epi32(edges[i], m_Primary[i]), zero));
            corner = _mm_and_si128(corner, _mm_cmpgt_epi32(_mm_add_epi32(edges[i], m_Corner[i]), zero));
        }
        return _mm_or_si128(_mm_and_si128(primary, LowSampleMask), _mm_and_si128(corner, HighSampleMask));
    }

    __m128i m_TileReject;
    __m128i m_TileAccept;
    __m128i m_BlockReject;
    __m128i m_BlockAccept;
    __m128i m_BlockOffset[4];
    __m128i m_Primary[4];
    __m128i m_Corner[4];
    __m128i m_Accumulator;
};
#endif

#ifdef __SSE2__
template <int Mode>
QUAD_INLINE void TQuadRasteriser::FillVector(const SQuadVectors &v)
{
    const __m128i accumulator = _mm_load_si128(reinterpret_cast<const __m128i *>(m_Accumulator));
    TVectorTileFiller<Mode> filler(v, accumulator);
    if (v.small) {
        WalkSmallTiles(v, filler);
    } else {
        const SQuadSetup setup = WideSetup(v);
        WalkTiles(setup, filler);
    }
    _mm_store_si128(reinterpret_cast<__m128i *>(m_Accumulator), filler.Accumulator());
}

TQuadRasteriser::SQuadSetup TQuadRasteriser::WideSetup(const SQuadVectors &v) const
{
    SQuadSetup setup;
    setup.x0 = v.x0;
    setup.y0 = v.y0;
    setup.xEnd = v.xEnd;
    setup.yEnd = v.yEnd;
    alignas(16) qint32 corners[2][4];
    alignas(16) qint32 steps[2][4];
    Store(corners[0], v.X);
    Store(corners[1], v.Y);
    Store(steps[0], v.A);
    Store(steps[1], v.B);
    for (int i = 0; i < 4; ++i)
        SetEdgeStart(setup, i, corners[0][i], corners[1][i], steps[0][i], steps[1][i]);
    return setup;
}
#endif

template <int Mode>
void TQuadRasteriser::FillScalar(const SQuadSetup &setup)
{
    quint16 accumulator[AccumulatorLanes];
    std::copy(m_Accumulator, m_Accumulator + AccumulatorLanes, accumulator);

    auto applyBlock = [&accumulator](quint16 *block, const bool *covered) {
        for (int lane = 0; lane < AccumulatorLanes; ++lane)
            if (covered[lane])
                ApplyScalar<Mode>(block[lane], accumulator[lane]);
    };
    auto allAbove = [](const qint32 *values, const qint32 *thresholds) {
        for (int i = 0; i < 4; ++i)
            if (values[i] <= thresholds[i])
                return false;
        return true;
    };
    const bool all[AccumulatorLanes] = {true, true, true, true, true, true, true, true};

    auto fillTile = [&](STile &tile, const qint32 *edge) {
        if (!allAbove(edge, setup.tileReject))
            return;
        tile.flag |= 1;
        if (allAbove(edge, setup.tileAccept)) {
            for (int block = 0; block < 4; ++block)
                applyBlock(tile.samples[block], all);
            return;
        }
        for (int block = 0; block < 4; ++block) {
            qint32 blockEdge[4];
            for (int i = 0; i < 4; ++i)
                blockEdge[i] = edge[i] + setup.blockOffset[block][i];
            if (!allAbove(blockEdge, setup.blockReject))
                continue;
            if (allAbove(blockEdge, setup.blockAccept)) {
                applyBlock(tile.samples[block], all);
                continue;
            }
            bool covered[AccumulatorLanes];
            for (int pixel = 0; pixel < 4; ++pixel) {
                covered[2 * pixel] = true;
                covered[2 * pixel + 1] = true;
                for (int i = 0; i < 4; ++i) {
                    covered[2 * pixel] = covered[2 * pixel] && blockEdge[i] + setup.primaryOffset[i][pixel] > 0;
                    covered[2 * pixel + 1] =
                        covered[2 * pixel + 1] && blockEdge[i] + setup.cornerOffset[i][pixel] > 0;
                }
            }
            applyBlock(tile.samples[block], covered);
        }
        tile.flag |= 3;
    };
    WalkTiles(setup, fillTile);
    std::copy(accumulator, accumulator + AccumulatorLanes, m_Accumulator);
}

void TQuadRasteriser::FillQuad(const float *xs, const float *ys)
{
#ifdef __SSE2__
    SQuadVectors v;
    if (!PrepareQuadVector(xs, ys, v))
        return;
    switch (m_WriteMode) {
    case WriteAdd:
        FillVector<WriteAdd>(v);
        break;
    case WriteMax:
        FillVector<WriteMax>(v);
        break;
    case WriteCount:
        FillVector<WriteCount>(v);
        break;
    case WriteIfEmpty:
        FillVector<WriteIfEmpty>(v);
        break;
    case WriteReplace:
        FillVector<WriteReplace>(v);
        break;
    default:
        break;
    }
#else
    FillQuadScalar(xs, ys);
#endif
}

void TQuadRasteriser::FillQuadScalar(const float *xs, const float *ys)
{
    SQuadSetup setup;
    if (!PrepareQuad(xs, ys, setup))
        return;
    switch (m_WriteMode) {
    case WriteAdd:
        FillScalar<WriteAdd>(setup);
        break;
    case WriteMax:
        FillScalar<WriteMax>(setup);
        break;
    case WriteCount:
        FillScalar<WriteCount>(setup);
        break;
    case WriteIfEmpty:
        FillScalar<WriteIfEmpty>(setup);
        break;
    case WriteReplace:
        FillScalar<WriteReplace>(setup);
        break;
    default:
        break;
    }
}

bool TQuadRasteriser::RasteriseStrip(const float *xs, const float *ys, const float *cuts, const quint16 *levels, int count,
                                     const SStripIndex &index)
{
#ifdef __SSE2__
    if (!m_InverseValid || (m_WriteMode != WriteAdd && m_WriteMode != WriteMax) || count < 1)
        return false;
    alignas(16) float tx[4];
    alignas(16) float ty[4];
    alignas(16) float tw[4];
    TransformCorners(xs, ys, tx, ty, tw);
    int masks[6];
    // A strip that only the raster's own edges cut is walked over the raster's tiles alone,
    // which clips it as exactly: at the edges of a view filled with the job, most strips.
    const bool clipsToRaster = m_ClipXMin == 0.0f && m_ClipYMin == 0.0f && m_ClipXMax == float(m_Width)
                               && m_ClipYMax == float(m_Height);
    if (Outcodes(tx, ty, tw, masks) != 0) {
        if (std::any_of(masks, masks + 6, [](int mask) { return mask == 0xF; }))
            return true;
        if (!clipsToRaster || masks[0] != 0 || masks[1] != 0)
            return false;
    }
    const __m128 w = _mm_load_ps(tw);
    _mm_store_ps(tx, _mm_div_ps(_mm_load_ps(tx), w));
    _mm_store_ps(ty, _mm_div_ps(_mm_load_ps(ty), w));
    SQuadVectors v;
    if (!PrepareQuadVector(tx, ty, v))
        return false;
    v.xEnd = std::min(v.xEnd, m_Width);
    v.yEnd = std::min(v.yEnd, m_Height);

    const TVectorTileFiller<WriteAdd> filler(v, _mm_setzero_si128());
    const bool highestWins = m_WriteMode == WriteMax;
    const float *sampleX = m_Aliased ? AliasedSampleX : SmoothSampleX;
    const float *sampleY = m_Aliased ? AliasedSampleY : SmoothSampleY;
    const float *inverse = m_Inverse;
    // Each covered sample back on the source plane, where the cuts tell whose it is. The
    // searches of a block's samples run side by side and without branches on the data.
    const int cutCount = count - 1;
    // Within this distance of a cut, on the source plane, a sample lies on it: a 2048th of
    // the strip's pixel.
    const float sourceSpan = std::hypot(xs[2] - xs[0], ys[2] - ys[0]);
    const float rasterSpan = std::hypot(tx[2] - tx[0], ty[2] - ty[0]);
    const float tie = rasterSpan > 0.0f ? sourceSpan / rasterSpan / 2048.0f : 0.0f;
    const float tieSquared = tie * tie;
    const STile *lastTile = nullptr;
    float tileX = 0.0f;
    float tileY = 0.0f;
    // Without perspective no sample needs dividing: the scene's top view, inverted, carries
    // the zoom in its weight, which the other coefficients take over once for the strip.
    const bool affine = inverse[2] == 0.0f && inverse[5] == 0.0f && inverse[8] != 0.0f;
    __m128 inverseLanes[9];
    for (int i = 0; i < 9; ++i)
        inverseLanes[i] = _mm_set1_ps(affine && i % 3 != 2 ? inverse[i] / inverse[8] : inverse[i]);
    auto write = [&](STile &tile, int block, int covered) {
        if (&tile != lastTile) {
            const std::ptrdiff_t tileIndex = &tile - m_Tiles;
            tileX = float(int(tileIndex % m_TilesX) * 4);
            tileY = float(int(tileIndex / m_TilesX) * 4);
            lastTile = &tile;
        }
        // Every sample of the block back on the source plane at once, covered or not: four
        // lanes divide in the time of one.
        const __m128 blockX = _mm_set1_ps(tileX + float((block & 1) * 2));
        const __m128 blockY = _mm_set1_ps(tileY + float((block >> 1) * 2));
        alignas(16) float sourceX[8];
        alignas(16) float sourceY[8];
        for (int half = 0; half < 2; ++half) {
            const __m128 sx = _mm_add_ps(blockX, _mm_loadu_ps(sampleX + 4 * half));
            const __m128 sy = _mm_add_ps(blockY, _mm_loadu_ps(sampleY + 4 * half));
            __m128 px = _mm_add_ps(_mm_add_ps(_mm_mul_ps(inverseLanes[0], sx), _mm_mul_ps(inverseLanes[3], sy)),
                                   inverseLanes[6]);
            __m128 py = _mm_add_ps(_mm_add_ps(_mm_mul_ps(inverseLanes[1], sx), _mm_mul_ps(inverseLanes[4], sy)),
                                   inverseLanes[7]);
            if (!affine) {
                const __m128 sw = _mm_add_ps(
                    _mm_add_ps(_mm_mul_ps(inverseLanes[2], sx), _mm_mul_ps(inverseLanes[5], sy)), inverseLanes[8]);
                px = _mm_div_ps(px, sw);
                py = _mm_div_ps(py, sw);
            }
            _mm_store_ps(sourceX + 4 * half, px);
            _mm_store_ps(sourceY + 4 * half, py);
        }
        int lanes[8];
        int found[8];
        int n = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if ((covered & (1 << (2 * lane))) == 0)
                continue;
            lanes[n] = lane;
            ++n;
        }
        // found: how many cuts lie before the sample, from the index's guess on. A sample on
        // a cut, as far as the fill can tell, goes to the quad that has the cut as its top
        // or left edge, as the fill's rule has it.
        const auto beyond = [cuts, inverse, tieSquared](float px, float py, int cut) {
            const float *line = cuts + 3 * cut;
            const float d = line[0] * px + line[1] * py + line[2];
            if (d * d > tieSquared * (line[0] * line[0] + line[1] * line[1]))
                return d > 0.0f;
            // How the cut's value changes along the raster's x and y.
            const float alongX = line[0] * (inverse[0] - px * inverse[2]) + line[1] * (inverse[1] - py * inverse[2]);
            const float alongY = line[0] * (inverse[3] - px * inverse[5]) + line[1] * (inverse[4] - py * inverse[5]);
            return alongX > 0.0f || (alongX == 0.0f && alongY > 0.0f);
        };
        for (int i = 0; i < n; ++i) {
            const float x = sourceX[lanes[i]], y = sourceY[lanes[i]];
            const float t = (x - index.axis[0]) * index.axis[2] + (y - index.axis[1]) * index.axis[3];
            // Also for a t that is no number.
            const int guess = t > 0.0f ? int(std::min(t, float(std::max(0, cutCount - 1)))) : 0;
            int cut = cutCount > 0 ? index.guesses[guess] : 0;
            if (cut < cutCount && beyond(x, y, cut)) {
                for (++cut; cut < cutCount && beyond(x, y, cut);)
                    ++cut;
            } else {
                while (cut > 0 && !beyond(x, y, cut - 1))
                    --cut;
            }
            found[i] = cut;
        }
        quint16 *samples = tile.samples[block];
        for (int i = 0; i < n; ++i) {
            const quint16 value = quint16(std::min<int>(levels[found[i]], 0x7fff));
            quint16 &sample = samples[lanes[i]];
            if (!highestWins)
                sample = quint16(sample + value);
            else if (qint16(value) > qint16(sample))
                sample = value;
        }
    };
    struct SCover
    {
        const TVectorTileFiller<WriteAdd> &filler;
        decltype(write) &writer;
        void Fill(STile &tile, __m128i edge) { filler.Cover(tile, edge, writer); }
        void operator()(STile &tile, const qint32 *edge)
        {
            Fill(tile, _mm_load_si128(reinterpret_cast<const __m128i *>(edge)));
        }
    } cover {filler, write};
    if (v.small) {
        WalkSmallTiles(v, cover);
    } else {
        const SQuadSetup setup = WideSetup(v);
        WalkTiles(setup, cover);
    }
    return true;
#else
    Q_UNUSED(xs);
    Q_UNUSED(ys);
    Q_UNUSED(cuts);
    Q_UNUSED(levels);
    Q_UNUSED(count);
    Q_UNUSED(index);
    return false;
#endif
}
