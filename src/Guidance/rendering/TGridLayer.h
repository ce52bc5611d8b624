#ifndef TGRIDLAYER_H
#define TGRIDLAYER_H

#include "TLayer.h"

class TQuad;
class TSegment;

// The 100 m grid of the field plane: the borders of the cells the visible area touches,
// in the layer colour.
class TGridLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TGridLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return GridLayer; }

private:
    // Clipped to the view before projection; direct lines are clipped by the image.
    void DrawClipped(const TQuad &view, const TSegment &line, bool antialiasSteep);
    void DrawDirect(const TSegment &line);
};

#endif
