#include "TPathLayer.h"

#include "TCelledQuadBuffer.h"
#include "TPath.h"
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"
#include "TScene.h"
#include "TView.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The rasters a large job's frames take their samples from: the job's overviews, which a top
// view samples whole and a perspective view beyond a depth, and the windows of the bands nearer
// than that; how each is laid out, drawn over frames and kept, and what stands in meanwhile.

namespace {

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

} // namespace

bool TPathLayer::PrepareOverview(const std::vector<float> &depths)
{
    // A report's layer draws one frame, which the overview would only make slower. The
    // coverage alone joins into strips of one level that a frame draws faster than it
    // samples the overview.
    m_SampledOverview = -1;
    m_SampledStandIn = false;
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
    // The level this view draws, whose stand-in shows the job while no overview serves it.
    const int viewLevel = int(band(weight)) - 1;
    // The frame that lays the stand-in out draws no part of an overview: the stand-in takes a
    // frame's share of the time.
    const bool standInAfresh = m_DrawnEveryTick && !m_StandIn.raster && m_StandInFits;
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
    // view's frames then show the first overview as far as it is drawn, with the cells of the
    // view it lacks, or, where those are more than a frame draws, the job's stand-in; a layer
    // that is not drawn every tick draws it whole, since no later frame might finish it. The
    // first overview is the one drawn furthest.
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
    // any is done, the first one as far as it is drawn; -1 where none does (the stand-in serves).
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
            return SampleStandIn(viewLevel);
        m_Provisional = true;
    } else {
        SOverview &own = m_Overviews[std::size_t(ownIndex)];
        own.used = m_Frame;
        // A new raster takes a frame's share of the time to set up: its cells are drawn from the
        // next frame on, but for the first overview's, which shows the job from its first frame.
        // While none is done, the first goes on whatever scale is shown.
        if (firstOverview && !standInAfresh) {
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
                return SampleStandIn(viewLevel);
        }
    }
    SOverview &overview = m_Overviews[std::size_t(chosen)];
    // A stand-in not yet done lacks cells this view shows: where they hold more quads than the
    // frame draws itself, it draws its view's cells into the overview first, a step more, so
    // that the view comes whole sooner.
    if (!overview.ready && ViewQuadsUndrawn(overview, UndrawnStepQuads) > UndrawnStepQuads) {
        if (!standInAfresh) {
            PutViewCellsFirst(overview);
            DrawOverviewStep(overview, OverviewStepQuads);
        }
        // Still more than the frame draws itself: the masks' raster shows the whole view.
        if (!overview.ready && ViewQuadsUndrawn(overview, UndrawnStepQuads) > UndrawnStepQuads)
            return SampleStandIn(viewLevel);
    }
    if (!SampleTopView(overview))
        return false;
    m_SampledOverview = chosen;
    m_DrawUndrawn = !overview.ready;
    return true;
}

bool TPathLayer::SampleTopView(const SOverview &raster)
{
    bool invertible = false;
    const QTransform toRaster = m_Transform.inverted(&invertible) * raster.transform;
    if (!invertible || !(toRaster.m33() != 0.0))
        return false;
    const double w = toRaster.m33();
    const double affine[6] = {toRaster.m11(), toRaster.m12(), toRaster.m21(),
                              toRaster.m22(), toRaster.dx(),  toRaster.dy()};
    for (int i = 0; i < 6; ++i)
        m_ToOverview[i] = float(affine[i] / w);
    m_ToOverview[6] = 0.0f;
    m_ToOverview[7] = 0.0f;
    m_ToOverview[8] = 1.0f;
    m_SampleLimit = std::numeric_limits<float>::max();
    return true;
}

bool TPathLayer::SampleStandIn(int level)
{
    const SOverview *standIn = PrepareStandIn(level);
    if (!standIn || !SampleTopView(*standIn))
        return false;
    m_SampledStandIn = true;
    m_Provisional = true;
    m_WorkLeft = true;
    return true;
}

bool TPathLayer::SampleFarStandIn(const std::vector<float> &depths, double finest)
{
    // Beyond where the windows' finest band would begin, as the overview and its windows will
    // serve the view: the part nearer than that is drawn from the quads, as it will be then.
    const float lastLevel = depths[depths.size() - 2];
    float nearWeight = FarWeight(m_Transform, m_Width, m_Height, float(finest));
    double scale = finest;
    for (int k = 0; k < WindowScales; ++k) {
        scale *= 2.0;
        if (!(1.0 / scale >= double(lastLevel)))
            break;
        nearWeight = std::min(nearWeight, FarWeight(m_Transform, m_Width, m_Height, float(scale)));
    }
    nearWeight = std::max(lastLevel, nearWeight);
    if (!(nearWeight < std::numeric_limits<float>::max()))
        return false;
    const SOverview *standIn = PrepareStandIn(int(depths.size()) - 2);
    TQuadRasteriser::SSampledSource source {};
    if (!standIn || !SampledSource(*standIn, 0.0f, 1.0f / nearWeight, source))
        return false;
    m_Sampled.push_back(source);
    m_SampleLimit = 1.0f / nearWeight;
    m_FarDepth = nearWeight;
    m_SampledStandIn = true;
    m_Provisional = true;
    m_WorkLeft = true;
    return true;
}

bool TPathLayer::SampledSource(const SOverview &raster, float lowQ, float highQ,
                               TQuadRasteriser::SSampledSource &source) const
{
    bool invertible = false;
    const QTransform toRaster = m_Transform.inverted(&invertible) * raster.transform;
    if (!invertible)
        return false;
    // Scaled so that the weight of the map, q, is one over the view's weight.
    const double projective[9] = {toRaster.m11(), toRaster.m12(), toRaster.m21(), toRaster.m22(), toRaster.dx(),
                                  toRaster.dy(),  toRaster.m13(), toRaster.m23(), toRaster.m33()};
    source = {raster.raster.get(), {}, lowQ, highQ};
    for (int i = 0; i < 9; ++i)
        source.toSource[i] = float(projective[i] * raster.pixelsPerMetre);
    return true;
}

TPathLayer::SOverview *TPathLayer::PrepareStandIn(int level)
{
    using SCellMask = TCelledQuadBuffer::SCellMask;
    const int slot = ValueSlot();
    const TCelledQuadBuffer *sets[2] = {
        level >= 0 && level < m_Path->GetLevelCount() ? m_Path->GetSectionQuadBuffer(level) : nullptr,
        m_Path->GetQuadBufferRoot()};
    // Hands each cell that holds quads to take, with its buffer.
    const auto eachCell = [&sets](auto take) {
        for (const TCelledQuadBuffer *cells : sets) {
            if (!cells)
                continue;
            for (const TCellPoint &cell : cells->m_Cells) {
                const TQuadBuffer *buffer = cells->GetCell(cell);
                if (buffer && buffer->m_QuadCount > 0)
                    take(*cells, cell, buffer);
            }
        }
    };
    // The cells' span, a cell more on each side for the quads that reach over their cell.
    int lowColumn = std::numeric_limits<int>::max(), lowRow = lowColumn;
    int highColumn = std::numeric_limits<int>::lowest(), highRow = highColumn;
    eachCell([&](const TCelledQuadBuffer &, const TCellPoint &cell, const TQuadBuffer *) {
        lowColumn = std::min(lowColumn, cell.column - 1);
        lowRow = std::min(lowRow, cell.row - 1);
        highColumn = std::max(highColumn, cell.column + 2);
        highRow = std::max(highRow, cell.row + 2);
    });
    // A job spread wider than the overview's largest raster has none (some 15,000 ha).
    m_StandInFits = !(double(highColumn - lowColumn) * double(highRow - lowRow) * SCellMask::CellSquares
                          * SCellMask::CellSquares
                      > OverviewPixels);
    if (lowColumn > highColumn || !m_StandInFits)
        return nullptr;
    constexpr float cellSize = TCellPoint::CellSize;
    constexpr int squares = SCellMask::CellSquares;
    SOverview &standIn = m_StandIn;
    const float minX = float(lowColumn) * cellSize, minY = float(lowRow) * cellSize;
    const float maxX = float(highColumn) * cellSize, maxY = float(highRow) * cellSize;
    const bool shrunk = std::any_of(standIn.quads.begin(), standIn.quads.end(),
                                    [](const auto &written) { return written.first->m_QuadCount < written.second; });
    if (!standIn.raster || level != m_StandInLevel || slot != m_StandInSlot || shrunk || minX < standIn.minX
        || minY < standIn.minY || maxX > standIn.maxX || maxY > standIn.maxY) {
        standIn = SOverview();
        standIn.pixelsPerMetre = 1.0 / double(SCellMask::SquareSize);
        standIn.minX = minX;
        standIn.minY = minY;
        standIn.maxX = maxX;
        standIn.maxY = maxY;
        standIn.transform = QTransform(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, -minX, -minY, double(SCellMask::SquareSize));
        standIn.raster = std::make_unique<TQuadRasteriser>();
        standIn.raster->Init((highColumn - lowColumn) * squares, (highRow - lowRow) * squares, true);
        m_StandInLevel = level;
        m_StandInSlot = slot;
    }
    standIn.used = m_Frame;
    standIn.ready = true;
    TQuadRasteriser &raster = *standIn.raster;
    const auto levelOfQuad = [&](const TQuadBuffer *buffer, int q) { return LevelOf(QuadValue(buffer, q, slot)); };
    // The raster's corner, which a job that grew within it keeps, and the pixel of the field's
    // place, as the raster's transform takes it.
    const int firstColumn = int(std::lround(standIn.minX / cellSize)), firstRow = int(std::lround(standIn.minY / cellSize));
    const auto pixel = [&](float metres, float origin) { return std::floor((metres - origin) / SCellMask::SquareSize); };
    struct SCachedLevel
    {
        double value = std::numeric_limits<double>::quiet_NaN();
        int level = 0;
    };
    SCachedLevel cache[256];
    eachCell([&](const TCelledQuadBuffer &cells, const TCellPoint &cell, const TQuadBuffer *buffer) {
        int &written = standIn.quads[buffer];
        if (written == buffer->m_QuadCount)
            return;
        const SCellMask *mask = cells.GetCellMask(cell);
        int from = 0;
        if (mask && mask->masked && mask->generation == buffer->GetGeneration()
            && mask->marked <= buffer->m_QuadCount) {
            from = mask->marked;
            const int x0 = (cell.column - firstColumn) * squares - SCellMask::Margin;
            const int y0 = (cell.row - firstRow) * squares - SCellMask::Margin;
            // Neighbouring squares mostly hold quads of one value, and a job few values: a
            // value's level is looked up once a cell, as far as the cache holds them.
            std::int32_t levels[SCellMask::Side * SCellMask::Side];
            int lastQuad = -1;
            int lastQuadLevel = 0;
            bool anyEmpty = false;
            for (int k = 0; k < SCellMask::Side * SCellMask::Side; ++k) {
                const std::uint16_t marked = mask->last[std::size_t(k)];
                const int quad = marked == SCellMask::None ? -1 : int(marked);
                levels[k] = -1;
                if (quad < 0 || quad >= buffer->m_QuadCount)
                    continue;
                // A quad mostly touches the squares beside one another.
                if (quad == lastQuad) {
                    levels[k] = lastQuadLevel;
                    continue;
                }
                lastQuad = quad;
                const double value = QuadValue(buffer, quad, slot);
                std::uint64_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                SCachedLevel &cached = cache[(bits * 0x9e3779b97f4a7c15ull) >> 56];
                if (!(cached.value == value)) {
                    cached.value = value;
                    cached.level = LevelOf(value);
                }
                levels[k] = lastQuadLevel = cached.level;
                anyEmpty = anyEmpty || cached.level <= 0;
            }
            // A quad that shows nothing may have been the last over a square that quads before
            // it show: such a cell's quads are placed one by one.
            if (anyEmpty)
                from = 0;
            else
                raster.FillPixels(x0, y0, SCellMask::Side, SCellMask::Side, levels);
        }
        // The quads the mask does not hold, each over the squares its bounding box touches.
        for (int q = from; q < buffer->m_QuadCount; ++q) {
            const float *xs = buffer->m_X.data() + 4 * q;
            const float *ys = buffer->m_Y.data() + 4 * q;
            const float x0 = pixel(std::min({xs[0], xs[1], xs[2], xs[3]}), standIn.minX);
            const float x1 = pixel(std::max({xs[0], xs[1], xs[2], xs[3]}), standIn.minX);
            const float y0 = pixel(std::min({ys[0], ys[1], ys[2], ys[3]}), standIn.minY);
            const float y1 = pixel(std::max({ys[0], ys[1], ys[2], ys[3]}), standIn.minY);
            const float most = float(std::max(raster.GetTilesX(), raster.GetTilesY()) * 4);
            // Also what is no number; a quad that shows nothing leaves what those before it show.
            const int level = levelOfQuad(buffer, q);
            if (!(x0 <= x1 && y0 <= y1 && x1 >= 0.0f && y1 >= 0.0f && x0 < most && y0 < most) || level <= 0)
                continue;
            raster.FillRect(int(std::max(x0, 0.0f)), int(std::max(y0, 0.0f)), int(std::min(x1, most)) + 1,
                            int(std::min(y1, most)) + 1, level);
        }
        written = buffer->m_QuadCount;
    });
    return &standIn;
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

void TPathLayer::DrawUndrawnCells(const SOverview &overview, bool joinedKept)
{
    if (ViewQuadsUndrawn(overview, UndrawnStepQuads) > UndrawnStepQuads)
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
        return SampleFarStandIn(depths, finest);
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
    TQuadRasteriser::SSampledSource far {};
    if (!SampledSource(overview, 0.0f, 1.0f / farDepth, far))
        return false;
    m_SampleLimit = 1.0f / farDepth;
    m_FarDepth = farDepth;
    m_SampledOverview = chosen;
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
        TQuadRasteriser::SSampledSource source {};
        if (!SampledSource(sampled, 1.0f / served, 1.0f / nearWeight, source))
            break;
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
        m_Rasteriser->SampleTiles(m_SampledStandIn ? *m_StandIn.raster : *m_Overviews[std::size_t(m_SampledOverview)].raster,
                                  m_ToOverview, m_SampleLimit);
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
