#ifndef TFIELDVALUEMAPLAYER_H
#define TFIELDVALUEMAPLAYER_H

#include "TLayer.h"

class TFieldValueMap;

// Whether field value map tiles are scaled smoothly; false, and set by nothing here.
extern bool g_renderElevImagesSmooth;

// A field value map, such as crop-sensor readings, placed on the map as the map's own
// ready-painted tile images.
class TFieldValueMapLayer : public TLayer
{
    Q_OBJECT

public:
    // The map stays its owner's; flag is the creating view's, kept with the layer.
    TFieldValueMapLayer(TScene *scene, TFieldValueMap *valueMap, ELayerType type, bool flag);

    void Render() override;
    ELayerType GetLayerType() const override { return m_LayerType; }

private:
    TFieldValueMap *m_ValueMap;
    ELayerType m_LayerType;
    bool m_Flag;
};

#endif
