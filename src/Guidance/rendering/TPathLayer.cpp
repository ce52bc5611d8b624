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
    m_StandIn = SOverview();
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
                    DrawUndrawnCells(m_Overviews[std::size_t(m_SampledOverview)], m_JoinsView);
                // A perspective view's near part is drawn.
                if (m_FarDepth < std::numeric_limits<float>::max())
                    DrawRecorded(false);
                else if (m_CountKept && m_SampledOverview >= 0)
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
    m_HighestLevel = std::max(0, high);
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
    const auto levelOf = [this](double value) { return LevelOf(value); };
    // Runs of quads share their value; its level is looked up once per run.
    double lastValue = CoverageValue;
    int lastLevel = levelOf(CoverageValue);
    TJoinedQuad joined;
    int joinedLevel = 0;
    bool pending = false;
    for (int q = first; q < buffer->m_QuadCount; ++q) {
        const double value = QuadValue(buffer, q, slot);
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

double TPathLayer::QuadValue(const TQuadBuffer *buffer, int q, int slot)
{
    if (slot < 0)
        return CoverageValue;
    return slot < buffer->m_ValuesPerQuad ? double(buffer->m_Values[q * buffer->m_ValuesPerQuad + slot]) : 0.0;
}

int TPathLayer::LevelOf(double value) const
{
    // Levels above the scale's highest take its level, as GetValueScaled(value, highest)
    // gives them.
    return std::clamp(m_ColorMapper.GetValueScaled(value), 0, m_HighestLevel);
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
