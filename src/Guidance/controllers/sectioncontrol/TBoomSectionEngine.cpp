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

#include <algorithm>
#include <cmath>

namespace {

constexpr float MinimumDepth = 0.1f;
// Narrower sections do not set the grid's resolution.
constexpr float MinimumCountedWidth = 0.1f;
constexpr float NoNarrowest = 100.0f;
constexpr int MaximumGridCells = 200;
constexpr int PixelsPerCell = 4;
constexpr float MinimumLookAheadTime = 0.25f;

// Pixel values of the grid.
constexpr int Open = 0;
constexpr int Blocked = 1;

// The quad's samples are counted where the grid holds a value above 0.
constexpr int WriteMode = TQuadRasteriser::WriteReplace;
constexpr int GrownEdges = TQuadRasteriser::EdgeGrow;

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

    const float total = m_LookAheadTime;
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        TSection &section = m_Sections[i];
        const TDelays &delay = sectionDelays[i];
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
    m_Rasteriser->SetModes(WriteMode, GrownEdges);
    DrawRegion(region);
    DrawCoverage(coverage);

    m_Rasteriser->SetTransform(QTransform::fromScale(m_AcrossScale, m_AlongScale));
    m_Rasteriser->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeShrink);
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        m_Rasteriser->ResetAccumulator();
        m_Rasteriser->RasteriseQuadAt(m_SectionQuads.get(), int(i));
        result.Set(unsigned(i), IsSectionOn(int(i), m_Rasteriser->GetAccumulatedCount()));
    }
    return result;
}

void TBoomSectionEngine::DrawRegion(const TCelledQuadBuffer *region)
{
    if (!region) {
        m_Rasteriser->ClearTiles(Open);
        return;
    }
    m_Rasteriser->ClearTiles(Blocked);
    m_Rasteriser->SetAccumulator(Open);
    ForCellsAround(m_FrontPoint.ToCellPoint(), 1, [&](const TCellPoint &cell) {
        if (const TQuadBuffer *quads = region->GetCell(cell))
            m_Rasteriser->RasteriseQuadBuffer(quads);
    });
}

void TBoomSectionEngine::DrawCoverage(TPath *coverage)
{
    if (!coverage)
        return;
    QReadLocker locker(&coverage->lock);
    m_Rasteriser->SetAccumulator(Blocked);
    ForCellsAround(m_FrontPoint.ToCellPoint(), 1, [&](const TCellPoint &cell) {
        if (const TQuadBuffer *quads = coverage->GetCellBuffer(cell))
            m_Rasteriser->RasteriseQuadBuffer(quads);
        if (const TQuadBuffer *quads = coverage->GetSectionCellBuffer(cell, 0))
            m_Rasteriser->RasteriseQuadBuffer(quads);
    });
    TQuadBuffer pending(PendingQuadValues);
    coverage->AddCoverageQuad(&pending, 0, false);
    m_Rasteriser->RasteriseQuadBuffer(&pending);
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
