#ifndef TBOUNDARYLAYER_H
#define TBOUNDARYLAYER_H

#include "TLineStringLayer.h"

#include <memory>

class TQuadRasteriser;

// The rings of the active boundary set, by boundary id; a touch on one tells its name,
// the kind of region and its area.
class TBoundaryLayer : public TLineStringLayer
{
    Q_OBJECT

public:
    explicit TBoundaryLayer(TScene *scene);

    bool Pick(int x, int y, float radius, TPickResult &result) override;
};

// A translucent dark veil over every part of the view outside the region to which
// section control is limited, so that the ground the implement will work stays clear.
class TBoundaryActiveRegionLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TBoundaryActiveRegionLayer(TScene *scene);
    ~TBoundaryActiveRegionLayer() override;

    // The veil follows a new surface size.
    void SetScene(TScene *scene) override;
    void Render() override;
    ELayerType GetLayerType() const override { return ActiveRegionLayer; }

private:
    void InitRasteriser();

    std::unique_ptr<TQuadRasteriser> m_Rasteriser;
    int m_Width = 0;
    int m_Height = 0;
};

#endif
