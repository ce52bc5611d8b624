#include "TBoomSectionEngine.h"

#include "ControllersNumbers.h"

#include "CellNeighbourhood.h"
#include "TCelledQuadBuffer.h"
#include "TCellPoint.h"
#include "TPath.h"
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"

#include <QReadLocker>
#include <QTransform>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr float MinimumDepth = 0.1f;
// Narrower sections do not set the grid's resolution.
constexpr float MinimumCountedWidth = 0.1f;
constexpr float NoNarrowest = 100.0f;
constexpr int MaximumGridCells = 200;
constexpr int PixelsPerCell = 4;
constexpr float MinimumLookAheadTime = 0.25f;

// The label of a sample outside every footprint.
constexpr std::int16_t NoSection = -1;

// Pixel values of the grid.
constexpr int Open = 0;
constexpr int Blocked = 1;

// The quad's samples are counted where the grid holds a value above 0.
constexpr int WriteMode = TQuadRasteriser::WriteReplace;
constexpr int GrownEdges = TQuadRasteriser::EdgeGrow;

// Bit k set where sample k of a block (one aligned vector of eight) holds a value above 0.
unsigned BlockedSamples(const quint16 *samples)
{
#ifdef __SSE2__
    const __m128i values = _mm_load_si128(reinterpret_cast<const __m128i *>(samples));
    // Two mask bits a sample: the odd ones are kept, packed into a byte.
    const __m128i above = _mm_cmpgt_epi16(values, _mm_setzero_si128());
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(above, _mm_setzero_si128())));
#else
    unsigned blocked = 0;
    for (int k = 0; k < 8; ++k)
        blocked |= qint16(samples[k]) > 0 ? 1u << k : 0u;
    return blocked;
#endif
}

// The bits set in a byte.
int SamplesIn(unsigned bits)
{
    bits = (bits & 0x55u) + ((bits >> 1) & 0x55u);
    bits = (bits & 0x33u) + ((bits >> 2) & 0x33u);
    return int((bits & 0x0Fu) + (bits >> 4));
}

int GridCells(float extent)
{
    return std::clamp(int(std::trunc(extent)), 1, MaximumGridCells);
}

float LargestOf(const std::vector<TBoomSectionEngine::TDelays> &delays, float TBoomSectionEngine::TDelays::*part)
{
    float largest = 0.0f;
    for (const TBoomSectionEngine::TDelays &delay : delays)
        largest = std::max(largest, delay.*part);
    return largest;
}

} // namespace

TBoomSectionEngine::TBoomSectionEngine() = default;

TBoomSectionEngine::~TBoomSectionEngine()
{
    if (m_Rasteriser)
        m_Rasteriser->Release();
}

void TBoomSectionEngine::SetSectionWidths(const std::vector<float> &widths)
{
    if (widths.size() != m_Sections.size()) {
        m_Sections.resize(widths.size());
        m_DecisionsAhead.clear();
        m_Dirty = true;
    }
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A NaN never compares equal, so it always counts as a change.
        if (!(m_Sections[i].Width == widths[i])) {
            m_Sections[i].Width = widths[i];
            m_Dirty = true;
        }
    }
}

void TBoomSectionEngine::SetSectionDelays(const std::vector<TDelays> &sectionDelays,
                                          const std::vector<TDelays> &channelDelays)
{
    if (sectionDelays.size() != m_Sections.size())
        return;
    const float channelOn = LargestOf(channelDelays, &TDelays::first);
    const float channelOff = LargestOf(channelDelays, &TDelays::second);
    const float channelLongest = std::max(channelOn, channelOff);

    float budget = 0.0f;
    for (const TDelays &delay : sectionDelays)
        budget = std::max(budget, std::max(delay.first, delay.second) + channelLongest);
    m_LookAheadTime = std::max(budget, MinimumLookAheadTime);

    // A command goes out its valve's delay before the ground it is for: one that turns
    // on is cut short by the off delay coming after it, so the bare ground must last
    // twice the off delay for the valve to be told "on" for its on and off delays
    // together; the covered ground must last twice the on delay likewise.
    float hold = 0.0f;
    for (const TDelays &delay : sectionDelays)
        hold = std::max(hold, 2.0f * std::max(delay.first + channelOn, delay.second + channelOff));
    m_HoldTime = hold;

    const float total = m_LookAheadTime;
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        TSection &section = m_Sections[i];
        const TDelays &delay = sectionDelays[i];
        section.BareToTurnOn = 2.0f * (delay.second + channelOff);
        section.CoveredToTurnOff = 2.0f * (delay.first + channelOn);
        section.DecisionScheduler.SetTimes(total - delay.first, total - delay.second);
        section.RequestScheduler.SetTimes(channelOn, channelOff);
        section.ChannelSchedulers.resize(channelDelays.size());
        for (std::size_t j = 0; j < channelDelays.size(); ++j) {
            section.ChannelSchedulers[j].SetTimes(total - channelDelays[j].first - delay.first,
                                                  total - channelDelays[j].second - delay.second);
        }
    }
}

void TBoomSectionEngine::SetOverlapPercentages(int inner, int outer)
{
    m_InnerPercentage = inner;
    m_InnerComplement = 100 - inner;
    m_OuterPercentage = outer;
    m_OuterComplement = 100 - outer;
}

void TBoomSectionEngine::SetEdgeMargin(float margin)
{
    if (margin != m_EdgeMargin) {
        m_EdgeMargin = margin;
        m_Dirty = true;
    }
}

void TBoomSectionEngine::SetSectionGeometry(const TWorldPoint &point, const TWorldPoint &direction, float depth)
{
    m_Direction = direction;
    m_FrontPoint = point + std::max(MinimumDepth - depth, 0.0f) * direction;
    const float used = std::max(depth, MinimumDepth);
    if (used != m_Depth) {
        m_Depth = used;
        m_Dirty = true;
    }
}

void TBoomSectionEngine::SetRequestedStates(const TBoomSectionState &states)
{
    for (std::size_t i = 0; i < m_Sections.size(); ++i)
        m_Sections[i].Requested = states.Get(unsigned(i));
}

void TBoomSectionEngine::SizeCoverageGrid()
{
    float sum = 0.0f;
    float narrowest = NoNarrowest;
    for (const TSection &section : m_Sections) {
        sum += section.Width;
        if (section.Width >= MinimumCountedWidth)
            narrowest = std::min(narrowest, section.Width);
    }
    const float scale = narrowest < 1.0f ? 1.0f / narrowest : 1.0f;
    const float trim = std::min(m_EdgeMargin, narrowest / 2.0f);
    m_GridWidth = sum - 2.0f * trim;
    // Without a positive width the scales would be infinite or negative; no grid is
    // built and every section stays off.
    if (!(m_GridWidth > 0.0f)) {
        if (m_Rasteriser)
            m_Rasteriser->Release();
        m_Rasteriser.reset();
        m_SectionQuads.reset();
        m_SampleSections.clear();
        return;
    }

    const int columns = GridCells(scale * m_GridWidth);
    const int rows = GridCells(m_Depth);
    if (m_Rasteriser)
        m_Rasteriser->Release();
    m_Rasteriser = std::make_unique<TQuadRasteriser>();
    m_Rasteriser->Init(PixelsPerCell * columns, PixelsPerCell * rows, false);
    m_Rasteriser->SetModes(TQuadRasteriser::WriteAdd, GrownEdges);
    m_AcrossScale = float(PixelsPerCell * columns) / m_GridWidth;
    m_AlongScale = float(PixelsPerCell * rows) / m_Depth;

    m_SectionQuads = std::make_unique<TQuadBuffer>(1);
    float x = 0.0f;
    const std::size_t last = m_Sections.size() - 1;
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        // The outer ends are trimmed; a single section only once.
        const float width = m_Sections[i].Width - ((i == 0 || i == last) ? trim : 0.0f);
        const float value = float(i + 1);
        m_SectionQuads->AddQuad({TWorldPoint(x, 0.0f), TWorldPoint(x + width, 0.0f), TWorldPoint(x + width, m_Depth),
                                 TWorldPoint(x, m_Depth)},
                                &value);
        x += width;
    }

    m_Rasteriser->SetTransform(QTransform::fromScale(m_AcrossScale, m_AlongScale));
    m_Rasteriser->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeShrink);
    m_Rasteriser->ClearTiles(Blocked);
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        m_Rasteriser->ResetAccumulator();
        m_Rasteriser->RasteriseQuadAt(m_SectionQuads.get(), int(i));
        m_Sections[i].FootprintPixels = m_Rasteriser->GetAccumulatedCount();
    }
    LabelSamples();
}

// Counting a footprint takes as long as setting up its quad, once for every section each
// epoch; reading the grid once takes a fraction of that. The footprints are drawn with
// the rule they are counted with, each with its own value: where every footprint then
// holds as many samples as its count found, no sample is counted for two and each
// section's samples are exactly those its quad counts.
void TBoomSectionEngine::LabelSamples()
{
    m_SampleSections.clear();
    const std::size_t sections = m_Sections.size();
    if (sections >= std::size_t(std::numeric_limits<std::int16_t>::max()))
        return;
    m_Rasteriser->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeShrink);
    m_Rasteriser->ClearTiles(Open);
    for (std::size_t i = 0; i < sections; ++i) {
        m_Rasteriser->SetAccumulator(int(i + 1));
        m_Rasteriser->RasteriseQuadAt(m_SectionQuads.get(), int(i));
    }
    std::vector<std::int16_t> labels;
    std::vector<int> counts(sections, 0);
    for (int row = 0; row < m_Rasteriser->GetTilesY(); ++row) {
        for (int column = 0; column < m_Rasteriser->GetTilesX(); ++column) {
            const TQuadRasteriser::STile &tile = m_Rasteriser->GetTile(column, row);
            for (int k = 0; k < 32; ++k) {
                const int value = tile.samples[k / 8][k % 8];
                labels.push_back(std::int16_t(value - 1));
                if (value > 0)
                    ++counts[std::size_t(value - 1)];
            }
        }
    }
    m_Rasteriser->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeShrink);
    for (std::size_t i = 0; i < sections; ++i) {
        if (counts[i] != m_Sections[i].FootprintPixels)
            return;
    }
    m_SampleSections = std::move(labels);
    // Each block of eight samples as the footprints it holds a part of, with the samples
    // of each.
    m_BlockParts.clear();
    m_BlockPartEnds.clear();
    for (std::size_t first = 0; first < m_SampleSections.size(); first += 8) {
        const std::size_t begin = m_BlockParts.size();
        for (std::size_t k = 0; k < 8; ++k) {
            const std::int16_t section = m_SampleSections[first + k];
            if (section == NoSection)
                continue;
            auto known = std::find_if(m_BlockParts.begin() + std::ptrdiff_t(begin), m_BlockParts.end(),
                                      [section](const SBlockPart &part) { return part.section == section; });
            if (known == m_BlockParts.end()) {
                m_BlockParts.push_back({section, 0, 0});
                known = m_BlockParts.end() - 1;
            }
            known->samples = std::uint8_t(known->samples | 1u << k);
        }
        for (auto part = m_BlockParts.begin() + std::ptrdiff_t(begin); part != m_BlockParts.end(); ++part)
            part->count = std::uint8_t(SamplesIn(part->samples));
        m_BlockPartEnds.push_back(std::uint32_t(m_BlockParts.size()));
    }
}

void TBoomSectionEngine::CountBlocked()
{
    m_BlockedCounts.assign(m_Sections.size(), 0);
    const SBlockPart *part = m_BlockParts.data();
    const std::uint32_t *end = m_BlockPartEnds.data();
    for (int row = 0; row < m_Rasteriser->GetTilesY(); ++row) {
        for (int column = 0; column < m_Rasteriser->GetTilesX(); ++column) {
            const TQuadRasteriser::STile &tile = m_Rasteriser->GetTile(column, row);
            // Most tiles lie wholly in open or wholly in covered ground.
            const SBlockPart *tileEnd = m_BlockParts.data() + end[3];
            if (part == tileEnd) {
                end += 4;
                continue;
            }
            const unsigned tileBlocked = BlockedSamples(tile.samples[0]) | BlockedSamples(tile.samples[1]) << 8
                | BlockedSamples(tile.samples[2]) << 16 | BlockedSamples(tile.samples[3]) << 24;
            if (tileBlocked == 0u) {
                part = tileEnd;
                end += 4;
                continue;
            }
            if (tileBlocked == 0xFFFFFFFFu) {
                for (; part != tileEnd; ++part)
                    m_BlockedCounts[std::size_t(part->section)] += part->count;
                end += 4;
                continue;
            }
            for (int b = 0; b < 4; ++b, ++end) {
                const SBlockPart *last = m_BlockParts.data() + *end;
                if (part == last)
                    continue;
                const unsigned blocked = tileBlocked >> (8 * b) & 0xFFu;
                if (blocked == 0) {
                    part = last;
                } else if (blocked == 0xFFu) {
                    for (; part != last; ++part)
                        m_BlockedCounts[std::size_t(part->section)] += part->count;
                } else {
                    for (; part != last; ++part)
                        m_BlockedCounts[std::size_t(part->section)] += SamplesIn(blocked & part->samples);
                }
            }
        }
    }
}

TBoomSectionState TBoomSectionEngine::ComputeSectionStates(const TCelledQuadBuffer *region, TPath *coverage)
{
    if (m_Dirty) {
        m_Dirty = false;
        SizeCoverageGrid();
    }
    TBoomSectionState result(unsigned(m_Sections.size()), false);
    if (!m_Rasteriser)
        return result;

    // World to grid: across along the left normal from the footprint's first end, and
    // back from the front point against the direction.
    const TWorldPoint normal(-m_Direction.y, m_Direction.x);
    const TWorldPoint origin = m_FrontPoint - (m_GridWidth / 2.0f) * normal;
    const double m11 = double(m_AcrossScale) * normal.x;
    const double m21 = double(m_AcrossScale) * normal.y;
    const double m12 = -double(m_AlongScale) * m_Direction.x;
    const double m22 = -double(m_AlongScale) * m_Direction.y;
    m_Rasteriser->SetTransform(QTransform(m11, m12, m21, m22, -(m11 * origin.x + m21 * origin.y),
                                          -(m12 * origin.x + m22 * origin.y)));
    const TWorldPoint across = m_GridWidth * normal;
    const TWorldPoint back = -m_Depth * m_Direction;
    m_Corners = {origin, origin + across, origin + across + back, origin + back};
    m_Box.minX = m_Box.maxX = origin.x;
    m_Box.minY = m_Box.maxY = origin.y;
    for (const TWorldPoint &corner : m_Corners) {
        m_Box.minX = std::min(m_Box.minX, corner.x);
        m_Box.maxX = std::max(m_Box.maxX, corner.x);
        m_Box.minY = std::min(m_Box.minY, corner.y);
        m_Box.maxY = std::max(m_Box.maxY, corner.y);
    }
    m_Rasteriser->SetModes(WriteMode, GrownEdges);
    DrawRegion(region);
    DrawCoverage(coverage);

    if (!m_SampleSections.empty()) {
        CountBlocked();
        for (std::size_t i = 0; i < m_Sections.size(); ++i)
            result.Set(unsigned(i), IsSectionOn(int(i), m_BlockedCounts[i]));
        return result;
    }
    m_Rasteriser->SetTransform(QTransform::fromScale(m_AcrossScale, m_AlongScale));
    m_Rasteriser->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeShrink);
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        m_Rasteriser->ResetAccumulator();
        m_Rasteriser->RasteriseQuadAt(m_SectionQuads.get(), int(i));
        result.Set(unsigned(i), IsSectionOn(int(i), m_Rasteriser->GetAccumulatedCount()));
    }
    return result;
}

// A region's cell whose quads cover this much of it lies wholly inside the region: its
// pieces do not overlap.
constexpr float CellArea = TCellPoint::CellSize * TCellPoint::CellSize;
constexpr float FilledCellSlack = 0.01f;

// Quads are gathered this far around the footprint, and gathered again once the
// footprint comes within a pixel's reach of the edge of what was gathered.
constexpr float NearMargin = 10.0f;

// A quad that misses the footprint by more than a pixel or two, the most its grown
// edges reach, draws nothing into the grid.
float TBoomSectionEngine::NearReach() const
{
    return std::max({0.5f, 2.0f / m_AcrossScale, 2.0f / m_AlongScale});
}

void TBoomSectionEngine::GatherNear(SNearQuads &near, const void *owner, const std::vector<const TQuadBuffer *> &buffers)
{
    const float reach = NearReach();
    const TCellPoint cell = m_FrontPoint.ToCellPoint();
    bool again = !near.quads || near.owner != owner || !(near.cell == cell) || near.sources.size() != buffers.size()
        || m_Box.minX - reach < near.box.minX || m_Box.minY - reach < near.box.minY || m_Box.maxX + reach > near.box.maxX
        || m_Box.maxY + reach > near.box.maxY;
    for (std::size_t i = 0; i < buffers.size() && !again; ++i) {
        const SNearSource &source = near.sources[i];
        const TQuadBuffer *buffer = buffers[i];
        again = source.buffer != buffer
            || (buffer && (source.generation != buffer->GetGeneration() || buffer->m_QuadCount < source.seen));
    }
    if (again) {
        if (!near.quads)
            near.quads = std::make_unique<TQuadBuffer>(1);
        near.quads->Clear();
        near.owner = owner;
        near.cell = cell;
        near.box.minX = m_Box.minX - NearMargin;
        near.box.minY = m_Box.minY - NearMargin;
        near.box.maxX = m_Box.maxX + NearMargin;
        near.box.maxY = m_Box.maxY + NearMargin;
        near.sources.assign(buffers.size(), SNearSource());
        for (std::size_t i = 0; i < buffers.size(); ++i) {
            near.sources[i].buffer = buffers[i];
            near.sources[i].generation = buffers[i] ? buffers[i]->GetGeneration() : 0;
        }
    }
    const float value = 1.0f;
    std::vector<TWorldPoint> corners(4);
    for (SNearSource &source : near.sources) {
        const TQuadBuffer *buffer = source.buffer;
        if (!buffer)
            continue;
        for (int q = source.seen; q < buffer->m_QuadCount; ++q) {
            const float *xs = buffer->m_X.data() + 4 * q;
            const float *ys = buffer->m_Y.data() + 4 * q;
            if (std::max({xs[0], xs[1], xs[2], xs[3]}) < near.box.minX || std::min({xs[0], xs[1], xs[2], xs[3]}) > near.box.maxX
                || std::max({ys[0], ys[1], ys[2], ys[3]}) < near.box.minY
                || std::min({ys[0], ys[1], ys[2], ys[3]}) > near.box.maxY)
                continue;
            for (int k = 0; k < 4; ++k)
                corners[std::size_t(k)] = TWorldPoint(xs[k], ys[k]);
            near.quads->AddQuad(corners, &value);
        }
        source.seen = buffer->m_QuadCount;
    }
}

void TBoomSectionEngine::DrawRegion(const TCelledQuadBuffer *region)
{
    if (!region) {
        m_Rasteriser->ClearTiles(Open);
        return;
    }
    // Mostly the footprint lies in cells the region fills whole: all of it is open.
    const float reach = NearReach();
    bool filled = true;
    ForCellsAround(m_FrontPoint.ToCellPoint(), 1, [&](const TCellPoint &cell) {
        if (!filled || TCellPoint::CellMax(cell.column) < m_Box.minX - reach
            || TCellPoint::CellMin(cell.column) > m_Box.maxX + reach || TCellPoint::CellMax(cell.row) < m_Box.minY - reach
            || TCellPoint::CellMin(cell.row) > m_Box.maxY + reach)
            return;
        const TQuadBuffer *quads = region->GetCell(cell);
        filled = quads && std::fabs(quads->GetArea()) >= CellArea - FilledCellSlack;
    });
    const bool inside = filled && m_Box.minX - reach >= TCellPoint::CellMin(m_FrontPoint.ToCellPoint().column - 1)
        && m_Box.maxX + reach <= TCellPoint::CellMax(m_FrontPoint.ToCellPoint().column + 1)
        && m_Box.minY - reach >= TCellPoint::CellMin(m_FrontPoint.ToCellPoint().row - 1)
        && m_Box.maxY + reach <= TCellPoint::CellMax(m_FrontPoint.ToCellPoint().row + 1);
    if (inside) {
        m_Rasteriser->ClearTiles(Open);
        return;
    }
    m_Rasteriser->ClearTiles(Blocked);
    m_Rasteriser->SetAccumulator(Open);
    m_NearCells.clear();
    ForCellsAround(m_FrontPoint.ToCellPoint(), 1,
                   [&](const TCellPoint &cell) { m_NearCells.push_back(region->GetCell(cell)); });
    GatherNear(m_NearRegion, region, m_NearCells);
    // Mostly the footprint lies well inside one of the region's quads: all of it is open.
    const TQuadBuffer &quads = *m_NearRegion.quads;
    for (int q = 0; q < quads.m_QuadCount; ++q) {
        if (HoldsFootprint(quads.m_X.data() + 4 * q, quads.m_Y.data() + 4 * q)) {
            m_Rasteriser->ClearTiles(Open);
            return;
        }
    }
    m_Rasteriser->RasteriseQuadBuffer(&quads);
}

// Whether the convex quad holds the footprint with room to spare: more than its drawn
// edges grow by, so that every sample of the grid would be drawn.
bool TBoomSectionEngine::HoldsFootprint(const float *xs, const float *ys) const
{
    const float reach = NearReach();
    double area = 0.0;
    for (int k = 0; k < 4; ++k)
        area += double(xs[k]) * ys[(k + 1) % 4] - double(xs[(k + 1) % 4]) * ys[k];
    if (area == 0.0)
        return false;
    const double turn = area > 0.0 ? 1.0 : -1.0;
    for (int k = 0; k < 4; ++k) {
        const double ex = double(xs[(k + 1) % 4]) - xs[k];
        const double ey = double(ys[(k + 1) % 4]) - ys[k];
        const double length = std::hypot(ex, ey);
        // The repeated corner of a triangle.
        if (length < 1e-6)
            continue;
        for (const TWorldPoint &corner : m_Corners) {
            // Distance to the inner side of the edge.
            const double inside = turn * (ex * (double(corner.y) - ys[k]) - ey * (double(corner.x) - xs[k])) / length;
            if (inside <= double(reach))
                return false;
        }
    }
    return true;
}

void TBoomSectionEngine::DrawCoverage(TPath *coverage)
{
    if (!coverage)
        return;
    QReadLocker locker(&coverage->lock);
    m_Rasteriser->SetAccumulator(Blocked);
    m_NearCells.clear();
    ForCellsAround(m_FrontPoint.ToCellPoint(), 1, [&](const TCellPoint &cell) {
        m_NearCells.push_back(coverage->GetCellBuffer(cell));
        m_NearCells.push_back(coverage->GetSectionCellBuffer(cell, 0));
    });
    GatherNear(m_NearCoverage, coverage, m_NearCells);
    m_Rasteriser->RasteriseQuadBuffer(m_NearCoverage.quads.get());
    if (!m_PendingQuads)
        m_PendingQuads = std::make_unique<TQuadBuffer>(PendingQuadValues);
    m_PendingQuads->Clear();
    coverage->AddCoverageQuad(m_PendingQuads.get(), 0, false);
    m_Rasteriser->RasteriseQuadBuffer(m_PendingQuads.get());
}

// On while the blocked share of the footprint is below the percentage, with one pixel
// of tolerance on either side.
bool TBoomSectionEngine::IsSectionOn(int section, int blocked) const
{
    const bool outer = section == 0 || section == int(m_Sections.size()) - 1;
    const int percentage = outer ? m_OuterPercentage : m_InnerPercentage;
    const int complement = outer ? m_OuterComplement : m_InnerComplement;
    const int open = std::max(m_Sections[section].FootprintPixels - blocked - 1, 0);
    return open * percentage - std::max(blocked - 1, 0) * complement > 0;
}

void TBoomSectionEngine::UpdateSchedulers(const TBoomSectionState &computed, float dt)
{
    if (computed.Size() == 0 || computed.Size() != m_Sections.size())
        return;
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        TSection &section = m_Sections[i];
        const bool on = computed.Get(unsigned(i));
        section.DecisionScheduler.Update(on, dt);
        for (TOnOffEventScheduler &channel : section.ChannelSchedulers)
            channel.Update(on, dt);
        section.RequestScheduler.Update(section.Requested, dt);
    }
}

TBoomSectionState TBoomSectionEngine::HoldDecision(const TBoomSectionState &computed, const TWorldPoint &point,
                                                   float speed)
{
    if (computed.Size() != m_Sections.size())
        return TBoomSectionState(unsigned(m_Sections.size()), false);
    if (!m_DecisionsAhead.empty())
        m_Travelled += double((point - m_LastPoint).Length());
    m_LastPoint = point;
    const double here = m_Travelled;
    m_DecisionsAhead.push_back({here + double(speed) * double(m_HoldTime), computed});
    // The oldest decision kept is the last one taken at or behind the ground here.
    while (m_DecisionsAhead.size() > 1 && m_DecisionsAhead[1].at <= here)
        m_DecisionsAhead.pop_front();

    TBoomSectionState held(unsigned(m_Sections.size()), false);
    const TBoomSectionState &oldest = m_DecisionsAhead.front().states;
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        TSection &section = m_Sections[i];
        // Mostly the ground here already says the state held.
        if (oldest.Get(unsigned(i)) == section.Held) {
            held.Set(unsigned(i), section.Held);
            continue;
        }
        const bool other = !section.Held;
        const double reach = here + double(speed) * double(section.Held ? section.CoveredToTurnOff : section.BareToTurnOn);
        // Each decision stands for the ground from where it was taken to where the next
        // one was: every one of them up to the reach must say the other state.
        bool switches = true;
        for (std::size_t k = 0; k < m_DecisionsAhead.size() && switches; ++k) {
            if (k > 0 && m_DecisionsAhead[k].at > reach)
                break;
            switches = m_DecisionsAhead[k].states.Get(unsigned(i)) == other;
        }
        if (switches)
            section.Held = other;
        held.Set(unsigned(i), section.Held);
    }
    return held;
}

TBoomSectionState TBoomSectionEngine::GetScheduledStates() const
{
    TBoomSectionState states(unsigned(m_Sections.size()), false);
    for (std::size_t i = 0; i < m_Sections.size(); ++i)
        states.Set(unsigned(i), m_Sections[i].DecisionScheduler.State() && m_Sections[i].RequestScheduler.State());
    return states;
}

TBoomSectionState TBoomSectionEngine::GetChannelStates(unsigned channel) const
{
    TBoomSectionState states(unsigned(m_Sections.size()), false);
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        const TSection &section = m_Sections[i];
        states.Set(unsigned(i), channel < section.ChannelSchedulers.size()
                                    && section.ChannelSchedulers[channel].State() && section.Requested);
    }
    return states;
}
