#ifndef LAYERFRAME_H
#define LAYERFRAME_H

#include "TLayer.h"
#include "TScene.h"

#include <QColor>

// Draws one frame of a layer over a black background: seen from above (view mode 0)
// unless another mode is given, at the given zoom.
inline void RenderLayerFrame(TScene &scene, TLayer &layer, int viewMode = 0, float zoom = 1.0f)
{
    scene.SetViewMode(viewMode);
    scene.SetZoom(zoom);
    scene.SetBackgroundColor(Qt::black);
    scene.BeginFrame();
    scene.ClearFrame();
    layer.Render();
}

#endif // LAYERFRAME_H
