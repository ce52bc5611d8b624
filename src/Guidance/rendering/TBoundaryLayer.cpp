/*
 * Tells what a picked boundary ring is, and lays a veil over the ground outside the limiting
 * region. The veil works by counting: tiles rest at a level that shows it, the region's quads
 * lower their samples by one, and compositing paints what is still raised. The rasteriser is sized
 * to the surface and keeps its tiles between frames, so each frame that writes to them must also
 * composite.
 */
#include "TBoundaryLayer.h"

#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TCelledQuadBuffer.h"
#include "TFieldBoundary.h"
#include "TMapLayerServices.h"
#include "TPickResult.h"
#include "TQuadRasteriser.h"
#include "TRenderSurface.h"
#include "TUnits.h"
#include "TView.h"

#include <QCoreApplication>
#include <QReadLocker>

namespace {

constexpr EFeature LimitFeature = EFeature(72);
// Units type of areas in the operator's units.
constexpr int AreaUnitsType = 8;
// Every level from 1 up shows the veil; the tiles rest at 1 between frames.
constexpr int VeilLevels = 20;
// A covered sample goes from 1 to 0 when the region adds -1, which takes it below the first
// visible level.
constexpr int VeilRestValue = 1;
const QColor VeilColour(60, 60, 60, 192);

QString RegionText(const TFieldBoundaryAttributes &attributes)
{
    switch (attributes.m_RegionType) {
    case 0:
        return QCoreApplication::translate("TBoundaryLayer", "Work Region");
    case 1:
        return QCoreApplication::translate("TBoundaryLayer", "Excluded Region");
    case 3:
        return attributes.m_Category;
    default:
        return QCoreApplication::translate("TBoundaryLayer", "Disabled");
    }
}

} // namespace

TBoundaryLayer::TBoundaryLayer(TScene *scene)
    : TLineStringLayer(scene, ActiveBoundaryLayer, true)
{
}

// The base pick has to succeed first, since it supplies the item id by which the attributes are
// looked up. The texts follow in fixed order: name, kind of region, area. An area of 25000 square
// metres is passed on as 2.5 hectares.
bool TBoundaryLayer::Pick(int x, int y, float radius, TPickResult &result)
{
    // Without the boundary feature there is nothing to tell about a ring.
    if (!MapLayerServicesPtr || !MapLayerServicesPtr->HasBoundaries() || !TLineStringLayer::Pick(x, y, radius, result))
        return false;
    TFieldBoundaryAttributes attributes;
    double area = 0.0;
    if (!MapLayerServicesPtr->GetBoundaryAttributes(result.itemId, attributes, area))
        return false;
    const double hectares = TUnits::ConvertSqMetersToHectares(area);
    result.texts.append(attributes.m_Name);
    result.texts.append(RegionText(attributes));
    result.texts.append(TUnits::GetAreaString(hectares, AreaUnitsType, -1, nullptr));
    return true;
}

TBoundaryActiveRegionLayer::TBoundaryActiveRegionLayer(TScene *scene)
    : TLayer(scene)
    , m_Rasteriser(std::make_unique<TQuadRasteriser>())
{
    InitRasteriser();
}

// Defined here because unique_ptr needs the complete rasteriser type to delete it, and the header
// only declares that type.
TBoundaryActiveRegionLayer::~TBoundaryActiveRegionLayer() = default;

void TBoundaryActiveRegionLayer::InitRasteriser()
{
    m_Width = m_Surface->GetWidth();
    m_Height = m_Surface->GetHeight();
    m_Rasteriser->Init(m_Width, m_Height, !USE_MAP_ANTIALIASED);
    m_Rasteriser->SetModes(TQuadRasteriser::WriteAdd, TQuadRasteriser::EdgeExact);
    m_Rasteriser->SetValueRange(0, VeilLevels);
    m_Rasteriser->SetColorRange(VeilColour, 0, VeilLevels);
    m_Rasteriser->ClearTiles(VeilRestValue);
}

// The size is compared after the base class has taken the scene. An unchanged size keeps the
// rasteriser and its tiles as they are.
void TBoundaryActiveRegionLayer::SetScene(TScene *scene)
{
    TLayer::SetScene(scene);
    if (m_Surface->GetWidth() != m_Width || m_Surface->GetHeight() != m_Height)
        InitRasteriser();
}

void TBoundaryActiveRegionLayer::Render()
{
    if (!MapLayerServicesPtr)
        return;
    MapLayerServicesPtr->UseBoundaryRegions([this](const TCelledQuadBuffer *headland, const TCelledQuadBuffer *limit,
                                                   bool limitInForce) {
        // With the feature available, a missing or empty headland suppresses the veil; without the
        // feature the headland is not consulted.
        const bool shown = limitInForce &&
            (!IsFeatureAvailable(LimitFeature) || (headland && !headland->GetOccupiedCells().empty()));
        // Only a frame that composites may lower the samples: the composite puts the tiles
        // back to rest, so a region written without one would sink below the veil level and
        // later clear the work region itself.
        if (!shown)
            return;
        // With no limit buffer nothing is lowered, so the veil covers the whole view.
        if (limit) {
            m_Rasteriser->SetAccumulator(-1);
            m_Rasteriser->SetTransform(m_View->GetTransform());
            const std::vector<TCellPoint> cells = limit->GetOccupiedCells();
            for (const TCellPoint &cell : cells) {
                if (const TQuadBuffer *buffer = limit->GetCell(cell))
                    m_Rasteriser->RasteriseQuadBuffer(buffer);
            }
        }
        m_Rasteriser->ResolveTiles(m_Surface->GetBackBits(), m_Surface->GetWidth(), m_Surface->GetHeight(),
                                   VeilRestValue);
    });
}
