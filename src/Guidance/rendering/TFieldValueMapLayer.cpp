#include "TFieldValueMapLayer.h"

#include "TFieldValueMap.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TValueMapTile.h"
#include "TView.h"

#include <QRectF>
#include <QVector>

#include <algorithm>

bool g_renderElevImagesSmooth = false;

TFieldValueMapLayer::TFieldValueMapLayer(TScene *scene, TFieldValueMap *valueMap, ELayerType type, bool flag)
    : TLayer(scene)
    , m_ValueMap(valueMap)
    , m_LayerType(type)
    , m_Flag(flag)
{
}

void TFieldValueMapLayer::Render()
{
    if (!m_ValueMap)
        return;
    // Rotated and tilted views overlap neighbouring tiles by a centimetre so that no
    // background shows through the seams.
    const float margin = m_Scene->GetViewMode() != 0 ? 0.01f : 0.0f;
    // The tile pointers stay valid only while the map's mutex is held.
    m_ValueMap->LockMutex();
    QVector<TValueMapTile *> tiles;
    QVector<QImage> images;
    m_ValueMap->GetTiles(&tiles, &images);
    const int count = std::min(tiles.size(), images.size());
    const QTransform transform = m_View->GetTransform();
    for (int i = 0; i < count; ++i) {
        const TValueMapTile &tile = *tiles[i];
        const QRectF target(tile.X() - margin, tile.Y() - margin, tile.Width() + margin, tile.Height() + margin);
        m_Surface->DrawTransformedImage(images[i], target, transform, g_renderElevImagesSmooth);
    }
    m_ValueMap->UnlockMutex();
}
