#include "TPathLayer.h"

#include "MapParameters.h"
#include "ScreenGlobals.h"
#include "TCelledQuadBuffer.h"
#include "TMapLayerServices.h"
#include "TPath.h"
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QReadLocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int HighlightLoadedCoverageParam = 12836;
// The channel type of each rate channel: the base plus the channel.
constexpr int ChannelTypeParam = 6816;
constexpr int HighestWinsChannelType = 11;
// A quad of the live coverage carries as many values as any path hands out.
constexpr int LiveValuesPerQuad = 10;
// The value every quad of the plain coverage map draws with.
constexpr double CoverageValue = 10.0;
constexpr int GPSQualitySlot = 1;
constexpr int MarkerSlot = 0;
// Larger buffers are first tested as a whole against the view.
constexpr int SmallBufferQuads = 3;
// A whole field on screen puts several quads of a pass into each pixel. Neighbouring quads
// of one level are drawn as one where the joined quad's edges pass within this fraction of
// a pixel of every corner they leave out, so that it fills the samples the single quads
// fill, apart from samples closer than that to an edge.
constexpr float JoinPixelFraction = 1.0f / 256.0f;
// Where the quads of a run that continue one another are thinner than about half a pixel
// (this many times the metres that the join tolerance makes a 256th of a pixel, which is
// a third to two thirds of a pixel), the run is drawn as one quad whose samples each look
// up the quad they fall in.
constexpr float StripQuadPixels = 1.0f;
// On a perspective view, a strip whose quads cover fewer pixels than this each on the screen.
constexpr float StripPerspectiveQuadPixels = 4.0f;
// A strip's levels and guesses are 16 bits: the rasteriser writes no level above this, and a
// strip is cut where its guesses would no longer fit.
constexpr int MaxStripLevel = 0x7fff;
constexpr int MaxStripQuads = 0xffff;
// A top view that would draw this many recorded quads takes them from the overview: some
// 360 ha of 1.2 m quads, where a fresh frame of the whole job takes several milliseconds.
constexpr long OverviewQuads = 1L << 18;
// The overview's largest raster, in pixels (some 20 MB of tiles), and the scales of view it
// serves: from its own down to a quarter of it, so that zoom steps keep it.
constexpr double OverviewPixels = double(1L << 22);
constexpr double OverviewScales = 4.0;
// How far the overview reaches beyond the job, so that the coverage still to come rarely
// makes it drawn anew: an eighth of the job's extent, at least a cell.
constexpr float OverviewMarginShare = 0.125f;
constexpr float OverviewMinMargin = 100.0f;
// A perspective view's bands nearer than its far part take windows two and four times as
// fine as the far part's overview. A window reaches so many of its pixels beyond its band's
// box on each side, fewer where the raster would be too large, but never fewer than twice the
// edge: once the band comes within the edge of the window's side (64 m at a pixel a metre,
// some 20 s at 3 m/s before it would leave), a window is started anew about it.
constexpr int WindowScales = 2;
constexpr double WindowMarginPixels = 256.0;
constexpr double WindowEdgePixels = 64.0;
// A window is drawn in smaller parts than an overview: a perspective view's frame meanwhile
// draws the band's quads as well.
constexpr long WindowStepQuads = 1L << 13;
// How many recorded quads a frame draws into an overview still being drawn: a few milliseconds
// of a frame, where the whole 3000 ha job takes some 200 ms.
constexpr long OverviewStepQuads = 1L << 15;
// How many quads a frame that samples the first overview before it is done draws itself, of the
// cells in its view the overview does not hold yet: a view zoomed in on a job still opening
// shows every cell it holds, with room in the frame for the overview's own step.
constexpr long UndrawnStepQuads = 1L << 17;

// The least weight of the view beyond which an overview of the scale serves it as the top view's
// overview serves a top view: there a metre along either axis of the field is no more than the
// overview's pixels a metre on the screen, so that a sample taken from the overview's pixel
// lies within half a pixel of the view on each axis. A metre's length on the screen divided by
// the weight is the norm of an affine function of the screen place, whose largest value over
// the part of the screen beyond a weight lies at a corner of that part. Infinite where no part
// of the raster is served.
float FarWeight(const QTransform &view, int width, int height, float scale)
{
    bool invertible = false;
    const QTransform inverse = view.inverted(&invertible);
    if (!invertible || !(scale > 0.0f))
        return std::numeric_limits<float>::max();
    // One over the view's weight at a screen place.
    const auto q = [&](double x, double y) { return inverse.m13() * x + inverse.m23() * y + inverse.m33(); };
    const auto stretch = [&](double x, double y) {
        return std::max(std::hypot(view.m11() - x * view.m13(), view.m12() - y * view.m13()),
                        std::hypot(view.m21() - x * view.m23(), view.m22() - y * view.m23()));
    };
    // The most any corner of the raster's part with 0 <= q <= limit stretches a metre; -1 where
    // the part is empty.
    const auto mostStretch = [&](double limit) {
        const double xs[4] = {0.0, double(width), double(width), 0.0};
        const double ys[4] = {0.0, 0.0, double(height), double(height)};
        double most = -1.0;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const double qi = q(xs[i], ys[i]), qj = q(xs[j], ys[j]);
            if (qi >= 0.0 && qi <= limit)
                most = std::max(most, stretch(xs[i], ys[i]));
            // Where the edge crosses either bound.
            for (const double bound : {0.0, limit}) {
                if ((qi - bound) * (qj - bound) < 0.0) {
                    const double t = (bound - qi) / (qj - qi);
                    most = std::max(most, stretch(xs[i] + t * (xs[j] - xs[i]), ys[i] + t * (ys[j] - ys[i])));
                }
            }
        }
        return most;
    };
    // The stretch over the weight falls as the weight grows: halve the span in the logarithm.
    const auto serves = [&](double weight) {
        const double most = mostStretch(1.0 / weight);
        return most >= 0.0 && most / weight <= double(scale);
    };
    double low = 1e-4, high = 1e7;
    if (!serves(high))
        return std::numeric_limits<float>::max();
    for (int step = 0; step < 60; ++step) {
        const double middle = std::sqrt(low * high);
        (serves(middle) ? high : low) = middle;
    }
    return float(high);
}

// The box on the field plane of the raster's places where low < q <= high, q one over the
// view's weight there (inverse: the view's transform inverted); false where no place of the
// raster lies between. Both bounds are lines on the screen, and q is above zero between them,
// so the field's part is the convex hull of the cut rectangle's corners mapped.
bool BandOnField(const QTransform &inverse, int width, int height, double low, double high, QRectF &box)
{
    const auto q = [&](const QPointF &p) { return inverse.m13() * p.x() + inverse.m23() * p.y() + inverse.m33(); };
    std::vector<QPointF> polygon {{0.0, 0.0}, {double(width), 0.0}, {double(width), double(height)}, {0.0, double(height)}};
    const auto cut = [&](double bound, double side) {
        std::vector<QPointF> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const QPointF &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
            const double da = side * (q(a) - bound), db = side * (q(b) - bound);
            if (da >= 0.0)
                kept.push_back(a);
            if ((da >= 0.0) != (db >= 0.0))
                kept.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon.swap(kept);
    };
    cut(low, 1.0);
    cut(high, -1.0);
    if (polygon.empty())
        return false;
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const QPointF &place : polygon) {
        if (!(q(place) > 0.0))
            return false;
        const QPointF field = inverse.map(place);
        minX = std::min(minX, field.x());
        minY = std::min(minY, field.y());
        maxX = std::max(maxX, field.x());
        maxY = std::max(maxY, field.y());
    }
    box = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
}

float Cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

// Twice the signed area of a simple quad, from its diagonals.
float Winding(const float *xs, const float *ys)
{
    return Cross(xs[2] - xs[0], ys[2] - ys[0], xs[3] - xs[1], ys[3] - ys[1]);
}

bool HasRepeatedCorner(const float *xs, const float *ys)
{
    for (int i = 0; i < 4; ++i)
        if (xs[i] == xs[(i + 1) & 3] && ys[i] == ys[(i + 1) & 3])
            return true;
    return false;
}

// Corners computed apart for two quads may differ in their last bits.
bool IsSameCorner(float ax, float ay, float bx, float by, float tolerance)
{
    return std::fabs(ax - bx) <= tolerance && std::fabs(ay - by) <= tolerance;
}

// One long edge of a joined quad: the direction of its first piece from its fixed first
// corner, and how far along it the edge reaches. While every corner of the edge lies within
// half the tolerance of that line, the straight edge from the first corner to the last one
// passes within the tolerance of each corner it leaves out.
struct TEdgeLine
{
    float ux = 0.0f, uy = 0.0f;
    float reach = 0.0f;
};

// Whether the edge from f, now ending at d, may go on to e: the line starts with the first
// piece when the edge has none.
bool ExtendEdge(TEdgeLine &line, float fx, float fy, float dx, float dy, float ex, float ey, float halfTolerance)
{
    if (line.reach <= 0.0f) {
        const float length = std::sqrt((dx - fx) * (dx - fx) + (dy - fy) * (dy - fy));
        if (!(length > 0.0f))
            return false;
        line = {(dx - fx) / length, (dy - fy) / length, length};
    }
    const float wx = ex - fx, wy = ey - fy;
    const float along = line.ux * wx + line.uy * wy;
    if (!(along > line.reach) || !(std::fabs(Cross(line.ux, line.uy, wx, wy)) <= halfTolerance))
        return false;
    line.reach = along;
    return true;
}

// A quad that the quads after it are joined onto while they continue it: each next quad
// shares the edge that the last one added, and the joined quad's two long edges stay
// straight. Two convex quads of one winding on either side of a shared edge never overlap,
// so the joined quad fills each of their samples once.
class TJoinedQuad
{
public:
    void Start(const float *xs, const float *ys)
    {
        std::copy(xs, xs + 4, m_X);
        std::copy(ys, ys + 4, m_Y);
        m_Joins = 0;
        m_Winding = Winding(xs, ys);
        m_Closed = HasRepeatedCorner(xs, ys) || m_Winding == 0.0f;
        m_Lines[0] = m_Lines[1] = TEdgeLine();
    }

    bool Join(const float *xs, const float *ys, float tolerance)
    {
        if (m_Closed)
            return false;
        if (m_Joins > 0)
            return JoinAlong(xs, ys, m_Edge, m_Corner, tolerance);
        // The first join fixes the edge; a pass's next quad mostly joins where the last
        // pass's quads did.
        if (JoinAlong(xs, ys, m_Edge, m_Corner, tolerance))
            return true;
        for (int i = 0; i < 4; ++i)
            for (int m = 0; m < 4; ++m)
                if ((i != m_Edge || m != m_Corner) && JoinAlong(xs, ys, i, m, tolerance))
                    return true;
        return false;
    }

    const float *X() const { return m_X; }
    const float *Y() const { return m_Y; }
    // The line between the quad joined last and the quads before it, then the middle of
    // their shared edge.
    const float *Cut() const { return m_Cut; }

private:
    // Joins along this quad's edge from corner i, which the other quad runs the other way
    // from its corner m.
    bool JoinAlong(const float *xs, const float *ys, int i, int m, float tolerance)
    {
        const int i1 = (i + 1) & 3, i2 = (i + 2) & 3, i3 = (i + 3) & 3;
        const int m1 = (m + 1) & 3, m2 = (m + 2) & 3, m3 = (m + 3) & 3;
        if (!IsSameCorner(xs[m], ys[m], m_X[i1], m_Y[i1], tolerance)
            || !IsSameCorner(xs[m1], ys[m1], m_X[i], m_Y[i], tolerance))
            return false;
        // A quad whose far edge is a point would leave the joined quad without one; one of
        // the other winding lies where the long edges cross, and is not drawn at all.
        if ((xs[m2] == xs[m3] && ys[m2] == ys[m3]) || !(Winding(xs, ys) * m_Winding > 0.0f))
            return false;
        TEdgeLine first = m_Lines[0], second = m_Lines[1];
        const float halfTolerance = 0.5f * tolerance;
        if (!ExtendEdge(first, m_X[i3], m_Y[i3], m_X[i], m_Y[i], xs[m2], ys[m2], halfTolerance)
            || !ExtendEdge(second, m_X[i2], m_Y[i2], m_X[i1], m_Y[i1], xs[m3], ys[m3], halfTolerance))
            return false;
        m_Lines[0] = first;
        m_Lines[1] = second;
        // The shared edge, as a line positive towards the quad joined on.
        const float nx = m_Y[i] - m_Y[i1], ny = m_X[i1] - m_X[i];
        const float sign = nx * (xs[m2] - m_X[i]) + ny * (ys[m2] - m_Y[i]) < 0.0f ? -1.0f : 1.0f;
        m_Cut[0] = sign * nx;
        m_Cut[1] = sign * ny;
        m_Cut[2] = -sign * (nx * m_X[i] + ny * m_Y[i]);
        m_Cut[3] = 0.5f * (m_X[i] + m_X[i1]);
        m_Cut[4] = 0.5f * (m_Y[i] + m_Y[i1]);
        m_X[i] = xs[m2];
        m_Y[i] = ys[m2];
        m_X[i1] = xs[m3];
        m_Y[i1] = ys[m3];
        m_Edge = i;
        m_Corner = m;
        ++m_Joins;
        return true;
    }

    alignas(16) float m_X[4];
    alignas(16) float m_Y[4];
    int m_Joins = 0;
    // The sign of the first quad's turn: the quads joined onto it turn the same way.
    float m_Winding = 0.0f;
    bool m_Closed = false;
    int m_Edge = 0;
    int m_Corner = 0;
    TEdgeLine m_Lines[2];
    float m_Cut[5] = {};
};

void PrefetchRange(const void *data, std::size_t bytes)
{
    const char *first = static_cast<const char *>(data);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(first + offset);
}

QColor Faded(QColor colour)
{
    colour.setAlphaF(colour.alphaF() * 0.75);
    return colour;
}

} // namespace

TPathLayer::TPathLayer(TScene *scene, int viewIndex)
    : TLayer(scene)
    , m_Rasteriser(std::make_unique<TQuadRasteriser>())
    , m_ViewIndex(viewIndex)
{
    InitRasteriser();
}

TPathLayer::~TPathLayer() = default;

void TPathLayer::InitRasteriser()
{
    m_Width = m_Surface->GetWidth();
    m_Height = m_Surface->GetHeight();
    m_Rasteriser->Init(m_Width, m_Height, !USE_MAP_ANTIALIASED);
    ForgetDrawn();
    std::vector<TQuadRasteriser::STile>().swap(m_KeptTiles);
    m_ViewShown = false;
}

void TPathLayer::SetScene(TScene *scene)
{
    TLayer::SetScene(scene);
    if (m_Surface->GetWidth() == m_Width && m_Surface->GetHeight() == m_Height)
        return;
    // The raster keeps its size: a larger view would show coverage in the old area only.
    InitRasteriser();
    if (m_Path)
        SetPath(m_Path, m_DisplayType, m_Channel, m_PathIndex);
}

void TPathLayer::SetPath(TPath *path, ECoverageDisplayType displayType, int channel, int pathIndex)
{
    m_Path = path;
    m_JoinedCells.clear();
    ForgetDrawn();
    m_DisplayType = displayType;
    m_Channel = channel;
    m_PathIndex = pathIndex;
    const bool highestWins =
        displayType == GPSQualityDisplay ||
        (displayType == AppliedRateDisplay && channel >= 0 &&
         MapParameters::GetInt(ChannelTypeParam + channel) == HighestWinsChannelType);
    m_WriteMode = highestWins ? TQuadRasteriser::WriteMax : TQuadRasteriser::WriteAdd;
    m_Rasteriser->SetModes(m_WriteMode, TQuadRasteriser::EdgeExact);
}

void TPathLayer::SetColorMapping(const TColorMapper &mapper)
{
    m_ColorMapper = mapper;
    m_JoinedCells.clear();
    ForgetDrawn();
}

void TPathLayer::ForgetDrawn()
{
    ForgetKeptTiles();
    m_Overviews.clear();
    m_Windows.clear();
    m_Bands.clear();
    m_Sampled.clear();
    m_SampledOverview = -1;
}

bool TPathLayer::IsBuildingOverview() const
{
    return m_WorkLeft;
}

void TPathLayer::ForgetKeptTiles()
{
    // The copy keeps its room: a view that moves forgets it every frame.
    m_TilesKept = false;
    m_KeptQuads.clear();
    m_KeptTiles.clear();
}

void TPathLayer::Render()
{
    if (!m_Path)
        return;
    const bool highlight = MapParameters::GetBool(HighlightLoadedCoverageParam);
    if (highlight != m_HighlightLoadedCoverage || m_Path->GetClearCount() != m_JoinedClearCount) {
        m_JoinedCells.clear();
        ForgetDrawn();
        m_JoinedClearCount = m_Path->GetClearCount();
    }
    m_HighlightLoadedCoverage = highlight;
    ++m_Frame;
    BuildColorTable();
    m_Transform = m_View->GetTransform();
    m_Rasteriser->SetTransform(m_Transform);
    m_DrawnLevel = -1;
    const TVehImplementState state =
        MapLayerServicesPtr ? MapLayerServicesPtr->GetVehicleImplementState() : TVehImplementState();
    const TWorldPoint direction = state.GetImplementHeading();
    TQuadBuffer live(LiveValuesPerQuad);
    {
        QReadLocker locker(&m_Path->lock);
        const int levels = m_Path->GetLevelCount();
        // The coarser levels draw only the far part of a perspective view.
        std::vector<float> depths {0.0f};
        for (int level = 1; level < levels; ++level)
            depths.push_back(m_Path->GetLevelThreshold(level) / 20.0f);
        depths.push_back(std::numeric_limits<float>::max());
        // Only a view shown twice in a row is kept: the copy of a moving view's tiles would
        // serve no frame.
        const bool depthsChanged = depths != m_LevelDepths;
        const bool viewStayed = m_ViewShown && !depthsChanged && m_Transform == m_ShownTransform;
        m_ShownTransform = m_Transform;
        m_ViewShown = true;
        m_LevelDepths = depths;
        if (depthsChanged || !(m_Transform == m_KeptTransform))
            ForgetKeptTiles();
        const bool fromOverview = PrepareOverview(depths);
        // A frame drawn while the view's overview is being drawn shows it coarser or draws the
        // quads: a view that stays takes its overview once it is done.
        if (m_Provisional)
            ForgetKeptTiles();
        // Writes add up or keep the higher level, so the recorded quads may go first and
        // the live coverage after them.
        if (m_TilesKept)
            m_Rasteriser->SetTiles(m_KeptTiles);
        const std::size_t keptQuads = m_KeptQuads.size();
        m_CountKept = viewStayed;
        bool drawn = m_TilesKept && DrawRecorded(true);
        if (!drawn) {
            if (m_TilesKept)
                m_Rasteriser->ClearTiles(0);
            ForgetKeptTiles();
            if (fromOverview) {
                SampleOverview();
                // The overview stands in before it is done: the cells it does not hold yet are
                // drawn beside its samples.
                if (m_DrawUndrawn)
                    DrawUndrawnCells(m_Overviews[std::size_t(m_SampledOverview)], UndrawnStepQuads, m_JoinsView);
                // A perspective view's near part is drawn.
                if (m_FarDepth < std::numeric_limits<float>::max())
                    DrawRecorded(false);
                else if (m_CountKept)
                    m_KeptQuads = m_Overviews[std::size_t(m_SampledOverview)].quads;
            } else {
                DrawRecorded(false);
            }
        }
        if (viewStayed && !m_Provisional && (!m_TilesKept || m_KeptQuads.size() != keptQuads || m_NewQuadsDrawn)) {
            m_Rasteriser->CopyTiles(m_KeptTiles);
            m_KeptTransform = m_Transform;
            m_TilesKept = true;
        }
        for (int level = 0; level < levels; ++level) {
            m_Rasteriser->SetDepthRange(depths[size_t(level)], depths[size_t(level) + 1]);
            live.Clear();
            m_Path->AddLiveCoverage(&live, level, state.GetSectionPoint(m_Path->index), direction);
            DrawQuadBuffer(&live, false);
        }
    }
    m_Rasteriser->ResolveTiles(m_Surface->GetBackBits(), m_Surface->GetWidth(), m_Surface->GetHeight(), 0);
}

bool TPathLayer::PrepareOverview(const std::vector<float> &depths)
{
    // A report's layer draws one frame, which the overview would only make slower. The
    // coverage alone joins into strips of one level that a frame draws faster than it
    // samples the overview.
    m_SampledOverview = -1;
    m_Sampled.clear();
    m_Provisional = false;
    m_DrawUndrawn = false;
    m_JoinsView = false;
    m_WorkLeft = false;
    m_FarDepth = std::numeric_limits<float>::max();
    if ((m_Frame < 2 && !m_DrawnEveryTick) || m_DisplayType == CoverageDisplay)
        return false;
    const QTransform &t = m_Transform;
    const double weight = t.m33();
    if (!(weight > 0.0))
        return false;
    // The levels that this view's weight draws, and the root's cells, which every view draws.
    const auto band = [&depths](double w) {
        return std::upper_bound(depths.begin(), depths.end(), float(w)) - depths.begin();
    };
    const auto drawnHere = [&](int level) {
        return depths[size_t(level)] <= weight && weight < depths[size_t(level) + 1];
    };
    long quads = 0;
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    const auto measure = [&](const TCelledQuadBuffer *cells) {
        if (!cells)
            return;
        for (const TCellPoint &cell : cells->m_Cells) {
            const TQuadBuffer *buffer = cells->GetCell(cell);
            if (!buffer || buffer->m_QuadCount == 0)
                continue;
            quads += buffer->m_QuadCount;
            minX = std::min(minX, buffer->m_MinX);
            minY = std::min(minY, buffer->m_MinY);
            maxX = std::max(maxX, buffer->m_MaxX);
            maxY = std::max(maxY, buffer->m_MaxY);
        }
    };
    for (int level = 0; level < m_Path->GetLevelCount(); ++level)
        if (drawnHere(level))
            measure(m_Path->GetSectionQuadBuffer(level));
    measure(m_Path->GetQuadBufferRoot());
    if (quads < OverviewQuads) {
        m_Overviews.clear();
        m_Windows.clear();
        return false;
    }
    // Overviews that no longer hold the whole job, or hold other levels, serve no view again.
    m_Overviews.erase(std::remove_if(m_Overviews.begin(), m_Overviews.end(),
                                     [&](const SOverview &o) {
                                         return o.depths != depths || minX < o.minX || minY < o.minY
                                                || maxX > o.maxX || maxY > o.maxY;
                                     }),
                      m_Overviews.end());
    const float margin = std::max(OverviewMinMargin, OverviewMarginShare * std::max(maxX - minX, maxY - minY));
    const double extentX = double(maxX - minX + 2.0f * margin), extentY = double(maxY - minY + 2.0f * margin);
    // The scale's overview, laid out over the job; null where its raster would be too large.
    const auto addOverview = [&](double scale) -> SOverview * {
        const double width = std::ceil(extentX * scale), height = std::ceil(extentY * scale);
        if (width * height > OverviewPixels)
            return nullptr;
        // The scale shown longest ago makes room.
        if (m_Overviews.size() >= KeptOverviews)
            m_Overviews.erase(std::min_element(m_Overviews.begin(), m_Overviews.end(),
                                               [](const SOverview &a, const SOverview &b) { return a.used < b.used; }));
        SOverview &overview = m_Overviews.emplace_back();
        overview.pixelsPerMetre = scale;
        overview.minX = minX - margin;
        overview.minY = minY - margin;
        overview.maxX = maxX + margin;
        overview.maxY = maxY + margin;
        overview.depths = depths;
        // Laid out like the top view, which carries its scale in the weight.
        overview.transform = QTransform(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, -overview.minX, -overview.minY, 1.0 / scale);
        // The samples at the pixels' centres.
        overview.raster = std::make_unique<TQuadRasteriser>();
        overview.raster->Init(int(width), int(height), true);
        overview.raster->SetModes(m_WriteMode, TQuadRasteriser::EdgeExact);
        RestartOverview(overview);
        return &overview;
    };
    // A top view: the weight does not change over the job, and the view keeps the overview's
    // turn (quads that run clockwise on the one run clockwise on the other).
    const double reach = std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
    if ((std::fabs(t.m13()) + std::fabs(t.m23())) * reach > 1e-6 * weight) {
        // A perspective view takes its far part from the finest overview the raster allows.
        double finest = std::ldexp(1.0, int(std::floor(0.5 * std::log2(OverviewPixels / (extentX * extentY)))));
        while (std::ceil(extentX * finest) * std::ceil(extentY * finest) > OverviewPixels)
            finest *= 0.5;
        return PrepareFarOverview(depths, [&]() { return addOverview(finest); }, finest);
    }
    // A top view takes no window: its rasters go.
    m_Windows.clear();
    const double a = t.m11() / weight, b = t.m12() / weight, c = t.m21() / weight, d = t.m22() / weight;
    if (!(a * d - b * c > 0.0))
        return false;
    const double pixelsPerMetre = std::max(std::hypot(a, b), std::hypot(c, d));
    // The levels of an overview's scale are the view's: it may be sampled, if coarser or finer.
    const auto holdsView = [&](const SOverview &o) { return band(1.0 / o.pixelsPerMetre) == band(weight); };
    const auto serving = std::find_if(m_Overviews.begin(), m_Overviews.end(), [&](const SOverview &o) {
        return holdsView(o) && o.pixelsPerMetre >= pixelsPerMetre && o.pixelsPerMetre <= OverviewScales * pixelsPerMetre;
    });
    std::ptrdiff_t ownIndex = serving - m_Overviews.begin();
    bool created = false;
    if (serving == m_Overviews.end()) {
        ownIndex = -1;
        int exponent = 0;
        const double mantissa = std::frexp(pixelsPerMetre, &exponent);
        const double scale = std::ldexp(1.0, mantissa == 0.5 ? exponent - 1 : exponent);
        if (band(1.0 / scale) == band(weight) && addOverview(scale)) {
            ownIndex = std::ptrdiff_t(m_Overviews.size()) - 1;
            created = true;
        }
    }
    // Until one overview is done, nothing but the quads could show the job, and a frame of the
    // quads joins them at the view's scale, which takes about as long as a whole overview. A map
    // view's frames then show the first overview as far as it is drawn, the job appearing over
    // a few frames; a layer that is not drawn every tick draws it whole, since no later frame
    // might finish it. The first overview is the one drawn furthest.
    const bool firstOverview =
        std::none_of(m_Overviews.begin(), m_Overviews.end(), [](const SOverview &o) { return o.ready; });
    const auto furthest = [&]() {
        int index = -1;
        for (std::size_t i = 0; i < m_Overviews.size(); ++i)
            if (holdsView(m_Overviews[i])
                && (index < 0 || m_Overviews[i].next > m_Overviews[std::size_t(index)].next))
                index = int(i);
        return index;
    };
    const auto firstBeingDrawn = [&]() {
        const int index = firstOverview && m_DrawnEveryTick ? furthest() : -1;
        return index >= 0 && m_Overviews[std::size_t(index)].next > 0 ? index : -1;
    };
    // Meanwhile the nearest scale whose overview is done serves, brought up to date; before
    // any is done, the first one as far as it is drawn; -1 where none does.
    const auto nearestDone = [&]() {
        int nearestIndex = -1;
        double nearest = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < m_Overviews.size(); ++i) {
            const SOverview &o = m_Overviews[i];
            const double apart = std::fabs(std::log2(o.pixelsPerMetre / pixelsPerMetre));
            if (o.ready && holdsView(o) && apart < nearest) {
                nearest = apart;
                nearestIndex = int(i);
            }
        }
        if (nearestIndex < 0)
            return firstBeingDrawn();
        SOverview &other = m_Overviews[std::size_t(nearestIndex)];
        other.used = m_Frame;
        if (!DrawIntoOverview(other)) {
            RestartOverview(other);
            return -1;
        }
        return nearestIndex;
    };
    int chosen = int(ownIndex);
    if (ownIndex < 0) {
        // A view too near for an overview of its own draws its quads, joined at its scale; the
        // overviews stay for the scales it comes back to. Until the cells it shows are joined,
        // a few a frame, the nearest overview shows it coarser.
        if (JoinViewCells(OverviewStepQuads))
            return false;
        m_WorkLeft = true;
        m_JoinsView = true;
        chosen = nearestDone();
        if (chosen < 0)
            return false;
        m_Provisional = true;
    } else {
        SOverview &own = m_Overviews[std::size_t(ownIndex)];
        own.used = m_Frame;
        // A new raster takes a frame's share of the time to set up: its cells are drawn from the
        // next frame on, but for the first overview's, which shows the job from its first frame.
        // While none is done, the first goes on whatever scale is shown.
        if (firstOverview) {
            const int first = furthest();
            SOverview &drawn = m_Overviews[std::size_t(first < 0 ? ownIndex : first)];
            PutViewCellsFirst(drawn);
            DrawOverviewStep(drawn, m_DrawnEveryTick ? OverviewStepQuads : std::numeric_limits<long>::max());
        } else if (!own.ready && !created) {
            DrawOverviewStep(own, OverviewStepQuads);
        }
        // A cell that was replaced leaves the overview drawn afresh.
        if (own.ready && !DrawIntoOverview(own))
            RestartOverview(own);
        m_Provisional = !own.ready;
        if (own.ready) {
            // A frame of a view whose overview is done carries on with the overview of another
            // scale shown lately.
            SOverview *building = nullptr;
            for (SOverview &o : m_Overviews)
                if (!o.ready && (!building || o.used > building->used))
                    building = &o;
            if (building) {
                DrawOverviewStep(*building, OverviewStepQuads);
                m_WorkLeft = !building->ready;
            }
        } else {
            m_WorkLeft = true;
            chosen = nearestDone();
            if (chosen < 0)
                return false;
        }
    }
    SOverview &overview = m_Overviews[std::size_t(chosen)];
    // A stand-in not yet done lacks cells this view shows: where they hold more quads than the
    // frame draws itself, it draws its view's cells into the overview first, a step more, so
    // that the view comes whole sooner.
    if (!overview.ready && ViewQuadsUndrawn(overview, UndrawnStepQuads) > UndrawnStepQuads) {
        PutViewCellsFirst(overview);
        DrawOverviewStep(overview, OverviewStepQuads);
    }
    bool invertible = false;
    const QTransform toOverview = t.inverted(&invertible) * overview.transform;
    if (!invertible || !(toOverview.m33() != 0.0))
        return false;
    const double w = toOverview.m33();
    const double affine[6] = {toOverview.m11(), toOverview.m12(), toOverview.m21(),
                              toOverview.m22(), toOverview.dx(),  toOverview.dy()};
    for (int i = 0; i < 6; ++i)
        m_ToOverview[i] = float(affine[i] / w);
    m_ToOverview[6] = 0.0f;
    m_ToOverview[7] = 0.0f;
    m_ToOverview[8] = 1.0f;
    m_SampleLimit = std::numeric_limits<float>::max();
    m_SampledOverview = chosen;
    m_DrawUndrawn = !overview.ready;
    return true;
}

void TPathLayer::PutViewCellsFirst(SOverview &overview)
{
    // The view's transform is the rasteriser's while the frame prepares its overview.
    const auto shown = [this](const std::pair<int, int> &entry) {
        const TQuadBuffer *buffer = PendingCell(entry);
        return buffer && m_Rasteriser->IsBufferVisible(buffer);
    };
    std::stable_partition(overview.pending.begin() + std::ptrdiff_t(overview.next), overview.pending.end(), shown);
}

const TQuadBuffer *TPathLayer::PendingCell(const std::pair<int, int> &entry) const
{
    const auto [level, index] = entry;
    const TCelledQuadBuffer *cells = level < 0 ? m_Path->GetQuadBufferRoot() : m_Path->GetSectionQuadBuffer(level);
    if (!cells || std::size_t(index) >= cells->m_Cells.size())
        return nullptr;
    return cells->GetCell(cells->m_Cells[std::size_t(index)]);
}

long TPathLayer::ViewQuadsUndrawn(const SOverview &overview, long most) const
{
    long count = 0;
    for (std::size_t i = overview.next; i < overview.pending.size() && count <= most; ++i) {
        const TQuadBuffer *buffer = PendingCell(overview.pending[i]);
        if (buffer && m_Rasteriser->IsBufferVisible(buffer))
            count += std::max(1, buffer->m_QuadCount);
    }
    return count;
}

void TPathLayer::DrawUndrawnCells(const SOverview &overview, long quads, bool joinedKept)
{
    if (ViewQuadsUndrawn(overview, quads) > quads)
        return;
    // The overview's samples lie up to half of its pixel from their place: where they reach over
    // a cell drawn here, adding its level there would show a rate neither has. The cells fill
    // only what the samples leave empty, their own overlaps shown at one level meanwhile.
    m_Rasteriser->SetModes(TQuadRasteriser::WriteIfEmpty, TQuadRasteriser::EdgeExact);
    for (std::size_t i = overview.next; i < overview.pending.size(); ++i) {
        const TQuadBuffer *buffer = PendingCell(overview.pending[i]);
        if (!buffer || !m_Rasteriser->IsBufferVisible(buffer))
            continue;
        const int level = overview.pending[i].first;
        m_Rasteriser->SetDepthRange(level < 0 ? 0.0f : m_LevelDepths[size_t(level)],
                                    level < 0 ? std::numeric_limits<float>::max() : m_LevelDepths[size_t(level) + 1]);
        DrawQuadBuffer(buffer, joinedKept);
    }
    m_Rasteriser->SetModes(m_WriteMode, TQuadRasteriser::EdgeExact);
}

template <typename AddOverview>
bool TPathLayer::PrepareFarOverview(const std::vector<float> &depths, AddOverview addOverview, double finest)
{
    // The far part holds the last level alone, whose quads the overview holds where its scale
    // draws them.
    const float lastLevel = depths[depths.size() - 2];
    const auto holdsFar = [lastLevel](const SOverview &o) { return 1.0 / o.pixelsPerMetre >= double(lastLevel); };
    const auto own = std::find_if(m_Overviews.begin(), m_Overviews.end(),
                                  [&](const SOverview &o) { return o.pixelsPerMetre == finest && holdsFar(o); });
    bool stepped = false;
    if (own != m_Overviews.end()) {
        own->used = m_Frame;
        stepped = !own->ready;
        if (!own->ready)
            DrawOverviewStep(*own, OverviewStepQuads);
        m_WorkLeft = !own->ready;
    } else if (1.0 / finest >= double(lastLevel) && addOverview()) {
        // A new raster takes a frame's share of the time: its cells are drawn from the next frame on.
        m_Overviews.back().used = m_Frame;
        m_WorkLeft = true;
    }
    // The finest overview done serves the most of the view.
    int chosen = -1;
    for (std::size_t i = 0; i < m_Overviews.size(); ++i) {
        const SOverview &o = m_Overviews[i];
        if (o.ready && holdsFar(o)
            && (chosen < 0 || o.pixelsPerMetre > m_Overviews[std::size_t(chosen)].pixelsPerMetre))
            chosen = int(i);
    }
    if (chosen < 0)
        return false;
    SOverview &overview = m_Overviews[std::size_t(chosen)];
    const float farDepth =
        std::max(lastLevel, FarWeight(m_Transform, m_Width, m_Height, float(overview.pixelsPerMetre)));
    if (!(farDepth < std::numeric_limits<float>::max()))
        return false;
    overview.used = m_Frame;
    if (!DrawIntoOverview(overview)) {
        RestartOverview(overview);
        return false;
    }
    bool invertible = false;
    const QTransform toOverview = m_Transform.inverted(&invertible) * overview.transform;
    if (!invertible)
        return false;
    // Scaled so that the weight of the map, q, is one over the view's weight.
    const double scale = overview.pixelsPerMetre;
    const double projective[9] = {toOverview.m11(), toOverview.m12(), toOverview.m21(),
                                  toOverview.m22(), toOverview.dx(),  toOverview.dy(),
                                  toOverview.m13(), toOverview.m23(), toOverview.m33()};
    for (int i = 0; i < 9; ++i)
        m_ToOverview[i] = float(projective[i] * scale);
    m_SampleLimit = 1.0f / farDepth;
    m_FarDepth = farDepth;
    m_SampledOverview = chosen;
    TQuadRasteriser::SSampledSource far {overview.raster.get(), {}, 0.0f, m_SampleLimit};
    std::copy_n(m_ToOverview, 9, far.toSource);
    m_Sampled.push_back(far);
    // The windows serve from the finest overview on, and draw no part in a frame that drew
    // one of it.
    if (overview.pixelsPerMetre == finest)
        m_FarDepth = PrepareWindows(depths, overview, farDepth, stepped);
    else
        m_Windows.clear();
    return true;
}

float TPathLayer::PrepareWindows(const std::vector<float> &depths, const SOverview &far, float farDepth, bool stepped)
{
    // Windows of other levels serve no view again.
    m_Windows.erase(std::remove_if(m_Windows.begin(), m_Windows.end(),
                                   [&](const SOverview &w) { return w.depths != depths; }),
                    m_Windows.end());
    bool invertible = false;
    const QTransform inverse = m_Transform.inverted(&invertible);
    if (!invertible)
        return farDepth;
    const float lastLevel = depths[depths.size() - 2];
    // No quad lies outside the far overview's part of the field: a band is empty beyond it.
    const QRectF job(QPointF(double(far.minX), double(far.minY)), QPointF(double(far.maxX), double(far.maxY)));
    float served = farDepth;
    double scale = far.pixelsPerMetre;
    // The raster that served the band beyond: it stands in for a band whose window is being
    // drawn, or which has left its window in a turn, as the nearest raster done (its samples lie
    // within a pixel of their place on either axis, and the frame is not kept for a view that
    // stays).
    const SOverview *standIn = &far;
    for (int k = 0; k < WindowScales; ++k) {
        scale *= 2.0;
        // The window's own weight draws the last level alone, as the band does.
        if (!(1.0 / scale >= double(lastLevel)))
            break;
        const float nearWeight = std::max(lastLevel, FarWeight(m_Transform, m_Width, m_Height, float(scale)));
        QRectF box;
        if (!(nearWeight < served)
            || !BandOnField(inverse, m_Width, m_Height, 1.0 / double(served), 1.0 / double(nearWeight), box))
            break;
        box = box.intersected(job);
        if (box.isEmpty())
            break;
        SOverview *window = PrepareWindow(depths, scale, box, stepped);
        if (!window && standIn->window && !HoldsBox(*standIn, box, 2.0 / standIn->pixelsPerMetre))
            standIn = &far;
        const SOverview &sampled = window ? *window : *standIn;
        m_Provisional = m_Provisional || !window;
        const QTransform toWindow = inverse * sampled.transform;
        const double projective[9] = {toWindow.m11(), toWindow.m12(), toWindow.m21(), toWindow.m22(), toWindow.dx(),
                                      toWindow.dy(),  toWindow.m13(), toWindow.m23(), toWindow.m33()};
        TQuadRasteriser::SSampledSource source {sampled.raster.get(), {}, 1.0f / served, 1.0f / nearWeight};
        for (int i = 0; i < 9; ++i)
            source.toSource[i] = float(projective[i] * sampled.pixelsPerMetre);
        m_Sampled.push_back(source);
        served = nearWeight;
        if (window)
            standIn = window;
    }
    // A window this frame neither showed nor drew serves no band of the view: it goes.
    m_Windows.erase(std::remove_if(m_Windows.begin(), m_Windows.end(),
                                   [this](const SOverview &w) { return w.used != m_Frame; }),
                    m_Windows.end());
    return served;
}

TPathLayer::SOverview *TPathLayer::PrepareWindow(const std::vector<float> &depths, double scale, const QRectF &box,
                                                 bool &stepped)
{
    const double edge = WindowEdgePixels / scale;
    // Two of the window's pixels inside its edge: every sample of the band falls in a pixel of it.
    const double pixels = 2.0 / scale;
    const auto holds = [&box](const SOverview &w, double inset) { return HoldsBox(w, box, inset); };
    // The newest done that holds the box serves; the one being drawn goes on.
    int done = -1, building = -1;
    for (std::size_t i = 0; i < m_Windows.size(); ++i) {
        const SOverview &w = m_Windows[i];
        if (w.pixelsPerMetre != scale)
            continue;
        if (!w.ready)
            building = int(i);
        else if (holds(w, pixels))
            done = int(i);
    }
    // One the band left before it was done serves nothing.
    if (building >= 0 && !holds(m_Windows[std::size_t(building)], pixels)) {
        m_Windows.erase(m_Windows.begin() + building);
        if (done > building)
            --done;
        building = -1;
    }
    const auto pixelsWith = [&](double margin) {
        return std::ceil((box.width() + 2.0 * margin) * scale) * std::ceil((box.height() + 2.0 * margin) * scale);
    };
    double margin = WindowMarginPixels / scale;
    while (margin > 2.0 * edge && pixelsWith(margin) > OverviewPixels)
        margin = std::max(2.0 * edge, 0.75 * margin);
    const bool nearEdge = done < 0 || !holds(m_Windows[std::size_t(done)], edge);
    // A band that sweeps over the field, as in a turn, would leave a window before it is done:
    // one is started, and drawn, where the band stayed about where it was the frame before.
    SBand &last = m_Bands[scale];
    const bool steady = last.frame + 1 == m_Frame && std::fabs(box.center().x() - last.box.center().x()) < edge / 8.0
                        && std::fabs(box.center().y() - last.box.center().y()) < edge / 8.0
                        && std::fabs(box.width() - last.box.width()) < edge / 8.0
                        && std::fabs(box.height() - last.box.height()) < edge / 8.0;
    last.box = box;
    last.frame = m_Frame;
    // Where a window is wanted, the next frame asks again.
    const bool wanted = building < 0 && nearEdge && pixelsWith(margin) <= OverviewPixels;
    m_WorkLeft = m_WorkLeft || wanted;
    if (wanted && steady) {
        SOverview &window = m_Windows.emplace_back();
        window.window = true;
        window.pixelsPerMetre = scale;
        window.minX = float(box.left() - margin);
        window.minY = float(box.top() - margin);
        window.maxX = float(box.right() + margin);
        window.maxY = float(box.bottom() + margin);
        window.depths = depths;
        window.transform = QTransform(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, -window.minX, -window.minY, 1.0 / scale);
        window.raster = std::make_unique<TQuadRasteriser>();
        window.raster->Init(int(std::ceil((box.width() + 2.0 * margin) * scale)),
                            int(std::ceil((box.height() + 2.0 * margin) * scale)), true);
        window.raster->SetModes(m_WriteMode, TQuadRasteriser::EdgeExact);
        RestartOverview(window);
        // A new raster takes a frame's share of the time: its cells are drawn from the next frame on.
        window.used = m_Frame;
        m_WorkLeft = true;
        return done < 0 ? nullptr : ServeWindow(m_Windows[std::size_t(done)]);
    }
    if (building >= 0) {
        SOverview &window = m_Windows[std::size_t(building)];
        window.used = m_Frame;
        if (!stepped && steady) {
            DrawOverviewStep(window, WindowStepQuads);
            stepped = true;
        }
        m_WorkLeft = m_WorkLeft || !window.ready;
        if (window.ready) {
            // The newer window takes over; the one it replaces goes.
            if (done >= 0) {
                m_Windows.erase(m_Windows.begin() + done);
                if (building > done)
                    --building;
            }
            done = building;
        }
    }
    return done < 0 ? nullptr : ServeWindow(m_Windows[std::size_t(done)]);
}

bool TPathLayer::HoldsBox(const SOverview &raster, const QRectF &box, double inset)
{
    return double(raster.minX) + inset <= box.left() && box.right() <= double(raster.maxX) - inset
           && double(raster.minY) + inset <= box.top() && box.bottom() <= double(raster.maxY) - inset;
}

TPathLayer::SOverview *TPathLayer::ServeWindow(SOverview &window)
{
    window.used = m_Frame;
    if (!DrawIntoOverview(window)) {
        RestartOverview(window);
        m_WorkLeft = true;
        return nullptr;
    }
    return &window;
}

void TPathLayer::RestartOverview(SOverview &overview)
{
    // A raster that holds no quad is clear: a new one's pages are left untouched.
    if (!overview.quads.empty())
        overview.raster->ClearTiles(0);
    overview.quads.clear();
    overview.pending.clear();
    overview.next = 0;
    overview.ready = false;
    // Every level's cells, as DrawRecorded draws them: those of levels the overview's scale
    // does not draw are only counted.
    const auto add = [&overview](const TCelledQuadBuffer *cells, int level) {
        if (!cells)
            return;
        for (std::size_t c = 0; c < cells->m_Cells.size(); ++c) {
            // A window draws the cells that reach into it and holds the others as they are:
            // what they gain later is drawn into it as recorded quads, where it falls.
            const TQuadBuffer *buffer = overview.window ? cells->GetCell(cells->m_Cells[c]) : nullptr;
            if (buffer
                && (buffer->m_QuadCount == 0 || buffer->m_MaxX < overview.minX || buffer->m_MinX > overview.maxX
                    || buffer->m_MaxY < overview.minY || buffer->m_MinY > overview.maxY)) {
                overview.quads[buffer] = buffer->m_QuadCount;
                continue;
            }
            overview.pending.emplace_back(level, int(c));
        }
    };
    for (int level = 0; level < m_Path->GetLevelCount(); ++level)
        add(m_Path->GetSectionQuadBuffer(level), level);
    add(m_Path->GetQuadBufferRoot(), -1);
}

void TPathLayer::DrawOverviewStep(SOverview &overview, long quads)
{
    QTransform view;
    bool countKept = false;
    SwapInOverview(overview, view, countKept);
    long drawn = 0;
    while (overview.next < overview.pending.size() && drawn < quads) {
        const int level = overview.pending[overview.next].first;
        const TQuadBuffer *buffer = PendingCell(overview.pending[overview.next++]);
        if (!buffer)
            continue;
        const float nearDepth = level < 0 ? 0.0f : m_LevelDepths[size_t(level)];
        const float farDepth = level < 0 ? std::numeric_limits<float>::max() : m_LevelDepths[size_t(level) + 1];
        m_Rasteriser->SetDepthRange(nearDepth, farDepth);
        DrawQuadBuffer(buffer, true);
        m_KeptQuads[buffer] = buffer->m_QuadCount;
        const bool drawnHere = nearDepth <= m_Transform.m33() && m_Transform.m33() < farDepth;
        drawn += drawnHere ? std::max(1, buffer->m_QuadCount) : 1;
    }
    SwapOutOverview(overview, view, countKept);
    if (overview.next >= overview.pending.size()) {
        std::vector<std::pair<int, int>>().swap(overview.pending);
        overview.next = 0;
        overview.ready = true;
    }
}

void TPathLayer::SampleOverview()
{
    if (!m_Sampled.empty())
        m_Rasteriser->SampleTiles(m_Sampled.data(), int(m_Sampled.size()));
    else
        m_Rasteriser->SampleTiles(*m_Overviews[std::size_t(m_SampledOverview)].raster, m_ToOverview, m_SampleLimit);
}

void TPathLayer::SwapInOverview(SOverview &overview, QTransform &view, bool &countKept)
{
    std::swap(m_Rasteriser, overview.raster);
    std::swap(m_KeptQuads, overview.quads);
    view = m_Transform;
    countKept = m_CountKept;
    m_Transform = overview.transform;
    m_Rasteriser->SetTransform(m_Transform);
    m_CountKept = true;
    m_DrawnLevel = -1;
}

void TPathLayer::SwapOutOverview(SOverview &overview, const QTransform &view, bool countKept)
{
    m_Transform = view;
    m_CountKept = countKept;
    m_DrawnLevel = -1;
    std::swap(m_KeptQuads, overview.quads);
    std::swap(m_Rasteriser, overview.raster);
}

bool TPathLayer::DrawIntoOverview(SOverview &overview)
{
    QTransform view;
    bool countKept = false;
    SwapInOverview(overview, view, countKept);
    const bool drawn = DrawRecorded(true);
    SwapOutOverview(overview, view, countKept);
    return drawn;
}

bool TPathLayer::DrawRecorded(bool sinceKept)
{
    m_NewQuadsDrawn = false;
    const int levels = m_Path->GetLevelCount();
    for (int level = 0; level < levels; ++level)
        if (!DrawCells(m_Path->GetSectionQuadBuffer(level), m_LevelDepths[size_t(level)],
                       m_LevelDepths[size_t(level) + 1], sinceKept))
            return false;
    return DrawCells(m_Path->GetQuadBufferRoot(), 0.0f, std::numeric_limits<float>::max(), sinceKept);
}

void TPathLayer::BuildColorTable()
{
    const int low = m_ColorMapper.GetValueScaled(m_ColorMapper.GetLowestValue());
    const int high = m_ColorMapper.GetValueScaled(m_ColorMapper.GetHighestValue());
    m_Rasteriser->SetValueRange(0, high + 1);
    if (m_ColorMapper.GetLowestValue() > 0.0)
        m_Rasteriser->SetColorRange(Faded(m_ColorMapper.GetLowColor()), 0, low);
    const std::vector<TColorMapping> mappings = m_ColorMapper.GetMappings();
    for (size_t i = 0; i < mappings.size(); ++i) {
        // The last range includes its end value.
        const int end = m_ColorMapper.GetValueScaled(mappings[i].upperBound) + (i + 1 == mappings.size() ? 1 : 0);
        m_Rasteriser->SetColorRange(Faded(mappings[i].color), m_ColorMapper.GetValueScaled(mappings[i].lowerBound),
                                    end);
    }
    m_Rasteriser->SetColorRange(Faded(m_ColorMapper.GetHighColor()), high + 1, -1);
}

bool TPathLayer::DrawCells(const TCelledQuadBuffer *cells, float nearDepth, float farDepth, bool sinceKept)
{
    // Beyond the far depth the view took the overview's samples; the quads recorded since
    // then are drawn over them whole.
    if (!sinceKept)
        farDepth = std::min(farDepth, m_FarDepth);
    if (!(nearDepth < farDepth)) {
        if (cells && m_CountKept)
            for (const TCellPoint &cell : cells->m_Cells)
                if (const TQuadBuffer *buffer = cells->GetCell(cell))
                    m_KeptQuads[buffer] = buffer->m_QuadCount;
        return true;
    }
    m_Rasteriser->SetDepthRange(nearDepth, farDepth);
    if (!cells)
        return true;
    for (const TCellPoint &cell : cells->m_Cells) {
        const TQuadBuffer *buffer = cells->GetCell(cell);
        if (!buffer)
            continue;
        if (!sinceKept) {
            DrawQuadBuffer(buffer, true);
            if (m_CountKept)
                m_KeptQuads[buffer] = buffer->m_QuadCount;
            continue;
        }
        int &kept = m_KeptQuads[buffer];
        if (buffer->m_QuadCount < kept) {
            return false;
        } else if (buffer->m_QuadCount > kept
                   && (buffer->m_QuadCount <= SmallBufferQuads || m_Rasteriser->IsBufferVisible(buffer))) {
            // The quads recorded since, each alone.
            JoinQuads(
                buffer, 0.0f, [this](const float *xs, const float *ys, int level) { DrawJoinedQuad(xs, ys, level); },
                kept);
            m_NewQuadsDrawn = true;
        }
        kept = buffer->m_QuadCount;
    }
    return true;
}

int TPathLayer::ValueSlot() const
{
    if (m_DisplayType == AppliedRateDisplay && m_Channel >= 0)
        return m_Path->GetSectionState(m_Channel);
    if (m_DisplayType == GPSQualityDisplay)
        return GPSQualitySlot;
    return m_HighlightLoadedCoverage ? MarkerSlot : -1;
}

void TPathLayer::DrawQuadBuffer(const TQuadBuffer *buffer, bool stored)
{
    if (buffer->m_QuadCount > SmallBufferQuads && !m_Rasteriser->IsBufferVisible(buffer))
        return;
    const float tolerance = JoinTolerance(buffer);
    if (!stored) {
        JoinQuads(buffer, tolerance, [this](const float *xs, const float *ys, int level) {
            DrawJoinedQuad(xs, ys, level);
        });
        return;
    }
    // The cell's quads, joined for this scale, serve the frames until the cell grows or
    // the scale changes by half. Where few quads join, the cell's own quads are drawn with
    // their levels, which are worked out once.
    const int slot = ValueSlot();
    SJoinedCell &cell = JoinedCell(buffer, tolerance, slot);
    if (cell.quadCount != buffer->m_QuadCount || cell.tolerance != tolerance || cell.slot != slot)
        JoinCell(buffer, cell, tolerance, slot);
    if (!cell.joined) {
        DrawStrips(buffer, cell);
        return;
    }
    alignas(16) float xs[4];
    alignas(16) float ys[4];
    for (std::size_t q = 0; q < cell.levels.size(); ++q) {
        std::copy_n(cell.x.data() + 4 * q, 4, xs);
        std::copy_n(cell.y.data() + 4 * q, 4, ys);
        DrawJoinedQuad(xs, ys, cell.levels[q]);
    }
}

void TPathLayer::JoinCell(const TQuadBuffer *buffer, SJoinedCell &cell, float tolerance, int slot)
{
    cell.quadCount = buffer->m_QuadCount;
    cell.tolerance = tolerance;
    cell.slot = slot;
    cell.x.clear();
    cell.y.clear();
    cell.levels.clear();
    cell.runs.reset();
    // A cell of which more than every other quad stays alone (rates that change from quad to
    // quad) is drawn from its runs: its joined quads are not kept once that is clear.
    const std::size_t most = std::size_t(buffer->m_QuadCount) / 2;
    bool fewJoin = !(tolerance > 0.0f);
    if (!fewJoin)
        JoinQuads(buffer, tolerance, [&cell, &fewJoin, most](const float *xs, const float *ys, int level) {
            if (fewJoin || cell.levels.size() == most) {
                fewJoin = true;
                return;
            }
            cell.x.insert(cell.x.end(), xs, xs + 4);
            cell.y.insert(cell.y.end(), ys, ys + 4);
            cell.levels.push_back(level);
        });
    cell.joined = !fewJoin;
    if (cell.joined)
        return;
    std::vector<float>().swap(cell.x);
    std::vector<float>().swap(cell.y);
    std::vector<int>().swap(cell.levels);
    auto runs = std::make_shared<SStripRuns>();
    runs->levels.reserve(std::size_t(buffer->m_QuadCount));
    JoinQuads(buffer, 0.0f, [&runs](const float *, const float *, int level) {
        runs->levels.push_back(quint16(std::min(level, MaxStripLevel)));
    });
    JoinStrips(buffer, tolerance, *runs);
    cell.runs = SharedRuns(buffer, cell, std::move(runs));
}

bool TPathLayer::IsCellJoined(const TQuadBuffer *buffer, float tolerance, int slot) const
{
    const auto kept = m_JoinedCells.find(buffer);
    if (kept == m_JoinedCells.end())
        return false;
    return std::any_of(std::begin(kept->second.scales), std::end(kept->second.scales), [&](const SJoinedCell &cell) {
        return cell.quadCount == buffer->m_QuadCount && cell.tolerance == tolerance && cell.slot == slot;
    });
}

bool TPathLayer::JoinViewCells(long quads)
{
    const int slot = ValueSlot();
    long joined = 0;
    bool all = true;
    const auto join = [&](const TCelledQuadBuffer *cells, float nearDepth, float farDepth) {
        if (!cells)
            return;
        m_Rasteriser->SetDepthRange(nearDepth, farDepth);
        for (const TCellPoint &point : cells->m_Cells) {
            const TQuadBuffer *buffer = cells->GetCell(point);
            if (!buffer || (buffer->m_QuadCount > SmallBufferQuads && !m_Rasteriser->IsBufferVisible(buffer)))
                continue;
            const float tolerance = JoinTolerance(buffer);
            if (IsCellJoined(buffer, tolerance, slot))
                continue;
            if (joined >= quads) {
                all = false;
                return;
            }
            JoinCell(buffer, JoinedCell(buffer, tolerance, slot), tolerance, slot);
            joined += std::max(1, buffer->m_QuadCount);
        }
    };
    for (int level = 0; level < m_Path->GetLevelCount() && all; ++level)
        join(m_Path->GetSectionQuadBuffer(level), m_LevelDepths[size_t(level)], m_LevelDepths[size_t(level) + 1]);
    if (all)
        join(m_Path->GetQuadBufferRoot(), 0.0f, std::numeric_limits<float>::max());
    return all;
}

TPathLayer::SJoinedCell &TPathLayer::JoinedCell(const TQuadBuffer *buffer, float tolerance, int slot)
{
    SJoinedScales &kept = m_JoinedCells[buffer];
    int chosen = -1;
    for (int k = 0; k < KeptScales; ++k) {
        SJoinedCell &cell = kept.scales[k];
        // The cell has grown: what it kept no longer shows it.
        if (cell.quadCount >= 0 && cell.quadCount != buffer->m_QuadCount)
            cell = SJoinedCell();
        if (cell.quadCount == buffer->m_QuadCount && cell.tolerance == tolerance && cell.slot == slot)
            chosen = k;
    }
    if (chosen < 0) {
        // The scale drawn longest ago makes room; an empty one first.
        chosen = 0;
        for (int k = 1; k < KeptScales; ++k) {
            const bool empty = kept.scales[k].quadCount < 0, chosenEmpty = kept.scales[chosen].quadCount < 0;
            if ((empty && !chosenEmpty) || (empty == chosenEmpty && kept.used[k] < kept.used[chosen]))
                chosen = k;
        }
    }
    kept.used[chosen] = m_Frame;
    return kept.scales[chosen];
}

std::shared_ptr<const TPathLayer::SStripRuns> TPathLayer::SharedRuns(const TQuadBuffer *buffer,
                                                                   const SJoinedCell &cell,
                                                                   std::shared_ptr<const SStripRuns> runs)
{
    const auto sameStrip = [](const SStrip &a, const SStrip &b) {
        return a.first == b.first && a.count == b.count && a.cut == b.cut && a.spacing == b.spacing
               && std::equal(a.axis, a.axis + 4, b.axis) && a.guess == b.guess;
    };
    const auto same = [&sameStrip](const SStripRuns &a, const SStripRuns &b) {
        return a.levels == b.levels && a.cuts == b.cuts && a.stripX == b.stripX && a.stripY == b.stripY
               && a.guesses == b.guesses
               && std::equal(a.strips.begin(), a.strips.end(), b.strips.begin(), b.strips.end(), sameStrip);
    };
    for (const SJoinedCell &other : m_JoinedCells[buffer].scales)
        if (&other != &cell && other.runs && other.quadCount == cell.quadCount && other.slot == cell.slot
            && same(*other.runs, *runs))
            return other.runs;
    return runs;
}

void TPathLayer::DrawQuads(const float *xs, const float *ys, const quint16 *levels, int count)
{
    for (int q = 0; q < count; ++q) {
        if (levels[q] != m_DrawnLevel) {
            m_Rasteriser->SetAccumulator(levels[q]);
            m_DrawnLevel = levels[q];
        }
        m_Rasteriser->RasteriseQuad(xs + 4 * q, ys + 4 * q);
    }
}

void TPathLayer::JoinStrips(const TQuadBuffer *buffer, float tolerance, SStripRuns &runs) const
{
    runs.strips.clear();
    runs.stripX.clear();
    runs.stripY.clear();
    runs.cuts.clear();
    runs.guesses.clear();
    if (!(tolerance > 0.0f))
        return;
    std::vector<float> cuts;
    std::vector<float> middles;
    cuts.reserve(3 * std::size_t(buffer->m_QuadCount));
    TJoinedQuad joined;
    SStrip strip;
    const auto finish = [&]() {
        const std::size_t firstCut = std::size_t(strip.cut);
        const int cutCount = strip.count - 1;
        if (cutCount > 0) {
            // The axis from the first cut's middle to the last one's, scaled so that a point
            // at cut k's middle lies k along it.
            const float ox = middles[2 * firstCut], oy = middles[2 * firstCut + 1];
            const float dx = middles[middles.size() - 2] - ox, dy = middles.back() - oy;
            const float squared = dx * dx + dy * dy;
            const float scale = cutCount > 1 && squared > 0.0f ? float(cutCount - 1) / squared : 0.0f;
            strip.axis[0] = ox;
            strip.axis[1] = oy;
            strip.axis[2] = scale * dx;
            strip.axis[3] = scale * dy;
            strip.spacing = std::sqrt(squared) / float(std::max(1, cutCount - 1));
            // guesses[g]: how many cuts' middles lie before g + 1/2 along the axis, what a
            // point between g and g + 1 mostly lies behind.
            strip.guess = int(runs.guesses.size());
            int before = 0;
            for (int g = 0; g < cutCount; ++g) {
                while (before < cutCount) {
                    const float *middle = middles.data() + 2 * (firstCut + std::size_t(before));
                    if (!((middle[0] - ox) * strip.axis[2] + (middle[1] - oy) * strip.axis[3] < float(g) + 0.5f))
                        break;
                    ++before;
                }
                runs.guesses.push_back(quint16(before));
            }
        } else {
            strip.spacing = std::numeric_limits<float>::infinity();
        }
        runs.strips.push_back(strip);
        runs.stripX.insert(runs.stripX.end(), joined.X(), joined.X() + 4);
        runs.stripY.insert(runs.stripY.end(), joined.Y(), joined.Y() + 4);
    };
    for (int q = 0; q < buffer->m_QuadCount; ++q) {
        const float *xs = buffer->m_X.data() + 4 * q;
        const float *ys = buffer->m_Y.data() + 4 * q;
        if (strip.count > 0 && strip.count < MaxStripQuads && joined.Join(xs, ys, tolerance)) {
            cuts.insert(cuts.end(), joined.Cut(), joined.Cut() + 3);
            middles.insert(middles.end(), joined.Cut() + 3, joined.Cut() + 5);
            ++strip.count;
            continue;
        }
        if (strip.count > 0)
            finish();
        joined.Start(xs, ys);
        strip = SStrip();
        strip.first = q;
        strip.count = 1;
        strip.cut = int(cuts.size() / 3);
    }
    if (strip.count > 0)
        finish();
    // Few joins: the cell's quads alone are no slower.
    if (2 * runs.strips.size() > std::size_t(buffer->m_QuadCount)) {
        std::vector<SStrip>().swap(runs.strips);
        std::vector<float>().swap(runs.stripX);
        std::vector<float>().swap(runs.stripY);
        std::vector<quint16>().swap(runs.guesses);
        return;
    }
    runs.cuts.swap(cuts);
}

void TPathLayer::DrawStrips(const TQuadBuffer *buffer, const SJoinedCell &cell)
{
    const float *xs = buffer->m_X.data();
    const float *ys = buffer->m_Y.data();
    const SStripRuns &runs = *cell.runs;
    if (runs.strips.empty()) {
        DrawQuads(xs, ys, runs.levels.data(), buffer->m_QuadCount);
        return;
    }
    const float thinnest = StripQuadPixels * cell.tolerance / JoinPixelFraction;
    // A perspective view judges a cell's join tolerance at its corner nearest to the eye, while
    // most of its strips' quads lie further off and smaller. There a strip whose quads are small
    // on the screen is drawn as one too: the lookups of their few samples take less than
    // setting up and filling each quad alone.
    const QTransform &t = m_Transform;
    const double reach = std::max({std::fabs(buffer->m_MinX), std::fabs(buffer->m_MaxX), std::fabs(buffer->m_MinY),
                                   std::fabs(buffer->m_MaxY)});
    const bool perspective = (std::fabs(t.m13()) + std::fabs(t.m23())) * reach > 1e-6 * t.m33();
    const float m11 = float(t.m11()), m12 = float(t.m12()), m13 = float(t.m13());
    const float m21 = float(t.m21()), m22 = float(t.m22()), m23 = float(t.m23());
    const float m31 = float(t.dx()), m32 = float(t.dy()), m33 = float(t.m33());
    const auto smallOnScreen = [&](std::size_t k, const SStrip &strip) {
        const float *x = runs.stripX.data() + 4 * k;
        const float *y = runs.stripY.data() + 4 * k;
        float sx[4], sy[4];
        for (int i = 0; i < 4; ++i) {
            const float w = m13 * x[i] + m23 * y[i] + m33;
            if (!(w > 0.0f))
                return false;
            sx[i] = (m11 * x[i] + m21 * y[i] + m31) / w;
            sy[i] = (m12 * x[i] + m22 * y[i] + m32) / w;
        }
        const float area = 0.5f * std::fabs((sx[2] - sx[0]) * (sy[3] - sy[1]) - (sy[2] - sy[0]) * (sx[3] - sx[1]));
        return area < StripPerspectiveQuadPixels * float(strip.count);
    };
    const auto thin = [&](std::size_t k) {
        const SStrip &strip = runs.strips[k];
        return strip.spacing < thinnest
               || (perspective && std::isfinite(strip.spacing) && smallOnScreen(k, strip));
    };
    // A strip's samples look up its cuts, guesses and levels in no order the processor can
    // foresee: the next strip's are fetched while this one is drawn.
    const auto prefetch = [&runs](std::size_t k) {
        const SStrip &strip = runs.strips[k];
        PrefetchRange(runs.cuts.data() + 3 * strip.cut, 3 * sizeof(float) * std::size_t(strip.count - 1));
        PrefetchRange(runs.guesses.data() + strip.guess, sizeof(quint16) * std::size_t(strip.count - 1));
        PrefetchRange(runs.levels.data() + strip.first, sizeof(quint16) * std::size_t(strip.count));
    };
    bool nextThin = thin(0);
    if (nextThin)
        prefetch(0);
    alignas(16) float stripX[4];
    alignas(16) float stripY[4];
    for (std::size_t k = 0; k < runs.strips.size(); ++k) {
        const bool thisThin = nextThin;
        nextThin = k + 1 < runs.strips.size() && thin(k + 1);
        if (nextThin)
            prefetch(k + 1);
        const SStrip &strip = runs.strips[k];
        const quint16 *levels = runs.levels.data() + strip.first;
        if (thisThin) {
            std::copy_n(runs.stripX.data() + 4 * k, 4, stripX);
            std::copy_n(runs.stripY.data() + 4 * k, 4, stripY);
            const TQuadRasteriser::SStripIndex index {strip.axis, runs.guesses.data() + strip.guess};
            if (m_Rasteriser->RasteriseStrip(stripX, stripY, runs.cuts.data() + 3 * strip.cut, levels, strip.count,
                                             index))
                continue;
        }
        DrawQuads(xs + 4 * strip.first, ys + 4 * strip.first, levels, strip.count);
    }
}

template <typename Take>
void TPathLayer::JoinQuads(const TQuadBuffer *buffer, float tolerance, Take take, int first) const
{
    const int slot = ValueSlot();
    // Levels above the scale's highest take its level, as GetValueScaled(value, highest)
    // gives them.
    const int highestLevel = std::max(0, m_ColorMapper.GetValueScaled(m_ColorMapper.GetHighestValue()));
    const auto levelOf = [&](double value) {
        return std::clamp(m_ColorMapper.GetValueScaled(value), 0, highestLevel);
    };
    // Runs of quads share their value; its level is looked up once per run.
    double lastValue = CoverageValue;
    int lastLevel = levelOf(CoverageValue);
    TJoinedQuad joined;
    int joinedLevel = 0;
    bool pending = false;
    for (int q = first; q < buffer->m_QuadCount; ++q) {
        double value = CoverageValue;
        if (slot >= 0)
            value = slot < buffer->m_ValuesPerQuad ? buffer->m_Values[q * buffer->m_ValuesPerQuad + slot] : 0.0;
        if (value != lastValue) {
            lastValue = value;
            lastLevel = levelOf(value);
        }
        const float *xs = buffer->m_X.data() + 4 * q;
        const float *ys = buffer->m_Y.data() + 4 * q;
        if (tolerance <= 0.0f) {
            take(xs, ys, lastLevel);
            continue;
        }
        if (pending && lastLevel == joinedLevel && joined.Join(xs, ys, tolerance))
            continue;
        if (pending)
            take(joined.X(), joined.Y(), joinedLevel);
        joined.Start(xs, ys);
        joinedLevel = lastLevel;
        pending = true;
    }
    if (pending)
        take(joined.X(), joined.Y(), joinedLevel);
}

void TPathLayer::DrawJoinedQuad(const float *xs, const float *ys, int level)
{
    if (level != m_DrawnLevel) {
        m_Rasteriser->SetAccumulator(level);
        m_DrawnLevel = level;
    }
    m_Rasteriser->RasteriseQuad(xs, ys);
}

float TPathLayer::JoinTolerance(const TQuadBuffer *buffer) const
{
    if (buffer->m_QuadCount < 2)
        return 0.0f;
    // The largest magnification of the view over the buffer's box, in pixels per metre: a
    // perspective view magnifies most at the corner nearest to the eye.
    double pixelsPerMetre = 0.0;
    const double xs[2] = {buffer->m_MinX, buffer->m_MaxX};
    const double ys[2] = {buffer->m_MinY, buffer->m_MaxY};
    const QTransform &t = m_Transform;
    for (double x : xs) {
        for (double y : ys) {
            const double w = t.m13() * x + t.m23() * y + t.m33();
            if (!(w > 1e-6))
                return 0.0f;
            const double sx = t.m11() * x + t.m21() * y + t.dx();
            const double sy = t.m12() * x + t.m22() * y + t.dy();
            // The derivatives of (sx / w, sy / w) by x and by y.
            const double a = (t.m11() * w - sx * t.m13()) / (w * w), b = (t.m21() * w - sx * t.m23()) / (w * w);
            const double c = (t.m12() * w - sy * t.m13()) / (w * w), d = (t.m22() * w - sy * t.m23()) / (w * w);
            pixelsPerMetre = std::max(pixelsPerMetre, std::sqrt(a * a + b * b + c * c + d * d));
        }
    }
    if (!(pixelsPerMetre > 0.0) || !std::isfinite(pixelsPerMetre))
        return 0.0f;
    // Rounded down to a power of two, so that a view that moves a little keeps its cells'
    // joined quads.
    int exponent = 0;
    std::frexp(JoinPixelFraction / pixelsPerMetre, &exponent);
    return float(std::ldexp(1.0, exponent - 1));
}
