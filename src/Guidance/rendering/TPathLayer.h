#ifndef TPATHLAYER_H
#define TPATHLAYER_H

#include "ECoverageDisplayType.h"
#include "TColorMapper.h"
#include "TLayer.h"

#include <memory>

class TCelledQuadBuffer;
class TPath;
class TQuadBuffer;
class TQuadRasteriser;

// The recorded coverage of one coverage path, in the colours of its colour scale. It
// draws through the tile rasteriser rather than the painter: quads accumulate levels
// in the tiles, and the tiles are composited into the back image once per frame.
class TPathLayer : public TLayer
{
    Q_OBJECT

public:
    // viewIndex: the map view that owns the layer, 0 for an off-screen report image.
    TPathLayer(TScene *scene, int viewIndex);
    ~TPathLayer() override;

    // What the layer draws: the coverage marker (display type 0), the GPS quality (1)
    // or the applied rate of a channel (2). Overlapping coverage adds up its levels,
    // except for the GPS quality and rate channels of type 11, where the higher wins.
    void SetPath(TPath *path, ECoverageDisplayType displayType, int channel, int pathIndex);
    void SetColorMapping(const TColorMapper &mapper);

    void RenderPass1() override {}
    // A new scene of another size gets a raster of its size.
    void SetScene(TScene *scene) override;
    void Render() override;
    ELayerType GetLayerType() const override { return CoverageLayer; }

private:
    void InitRasteriser();
    void BuildColorTable();
    // The cells of a buffer that may be null, between the two depths.
    void DrawCells(const TCelledQuadBuffer *cells, float nearDepth, float farDepth);
    void DrawQuadBuffer(const TQuadBuffer *buffer);
    // The position of the drawn value among a quad's values; -1 for the constant 10.
    int ValueSlot() const;

    TPath *m_Path = nullptr;
    std::unique_ptr<TQuadRasteriser> m_Rasteriser;
    int m_Width = 0;
    int m_Height = 0;
    ECoverageDisplayType m_DisplayType = CoverageDisplay;
    int m_Channel = -1;
    int m_ViewIndex;
    bool m_HighlightLoadedCoverage = false;
    TColorMapper m_ColorMapper {10.0};
    int m_PathIndex = 0;
};

#endif
