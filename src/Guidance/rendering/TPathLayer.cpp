#include "TPathLayer.h"

#include "MapParameters.h"
#include "ScreenGlobals.h"
#include "TCelledQuadBuffer.h"
#include "TGlobalVehImplementState.h"
#include "TPath.h"
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QReadLocker>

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
    m_DisplayType = displayType;
    m_Channel = channel;
    m_PathIndex = pathIndex;
    const bool highestWins =
        displayType == GPSQualityDisplay ||
        (displayType == AppliedRateDisplay && channel >= 0 &&
         MapParameters::GetInt(ChannelTypeParam + channel) == HighestWinsChannelType);
    m_Rasteriser->SetModes(highestWins ? TQuadRasteriser::WriteMax : TQuadRasteriser::WriteAdd,
                           TQuadRasteriser::EdgeExact);
}

void TPathLayer::SetColorMapping(const TColorMapper &mapper)
{
    m_ColorMapper = mapper;
}

void TPathLayer::Render()
{
    if (!m_Path)
        return;
    m_HighlightLoadedCoverage = MapParameters::GetBool(HighlightLoadedCoverageParam);
    BuildColorTable();
    m_Rasteriser->SetTransform(m_View->GetTransform());
    const TGlobalVehImplementState state;
    const TWorldPoint direction = state.GetImplementHeading();
    TQuadBuffer live(LiveValuesPerQuad);
    {
        QReadLocker locker(&m_Path->lock);
        const int levels = m_Path->GetLevelCount();
        float nearDepth = 0.0f;
        for (int level = 0; level < levels; ++level) {
            // The coarser levels draw only the far part of a perspective view.
            const float farDepth = level + 1 < levels ? m_Path->GetLevelThreshold(level + 1) / 20.0f
                                                      : std::numeric_limits<float>::max();
            DrawCells(m_Path->GetSectionQuadBuffer(level), nearDepth, farDepth);
            live.Clear();
            m_Path->AddLiveCoverage(&live, level, state.GetSectionPoint(m_Path->index), direction);
            DrawQuadBuffer(&live);
            nearDepth = farDepth;
        }
        DrawCells(m_Path->GetQuadBufferRoot(), 0.0f, std::numeric_limits<float>::max());
    }
    m_Rasteriser->ResolveTiles(m_Surface->GetBackBits(), m_Surface->GetWidth(), m_Surface->GetHeight(), 0);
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

void TPathLayer::DrawCells(const TCelledQuadBuffer *cells, float nearDepth, float farDepth)
{
    m_Rasteriser->SetDepthRange(nearDepth, farDepth);
    if (!cells)
        return;
    for (const TCellPoint &cell : cells->m_Cells) {
        if (const TQuadBuffer *buffer = cells->GetCell(cell))
            DrawQuadBuffer(buffer);
    }
}

int TPathLayer::ValueSlot() const
{
    if (m_DisplayType == AppliedRateDisplay && m_Channel >= 0)
        return m_Path->GetSectionState(m_Channel);
    if (m_DisplayType == GPSQualityDisplay)
        return GPSQualitySlot;
    return m_HighlightLoadedCoverage ? MarkerSlot : -1;
}

void TPathLayer::DrawQuadBuffer(const TQuadBuffer *buffer)
{
    if (buffer->m_QuadCount > SmallBufferQuads && !m_Rasteriser->IsBufferVisible(buffer))
        return;
    const int slot = ValueSlot();
    const double highest = m_ColorMapper.GetHighestValue();
    for (int q = 0; q < buffer->m_QuadCount; ++q) {
        double value = CoverageValue;
        if (slot >= 0)
            value = slot < buffer->m_ValuesPerQuad ? buffer->m_Values[q * buffer->m_ValuesPerQuad + slot] : 0.0;
        m_Rasteriser->SetAccumulator(m_ColorMapper.GetValueScaled(value, highest));
        m_Rasteriser->RasteriseQuadAt(buffer, q);
    }
}
