/*
 * Paints coloured rate quads over the map from one of two sources, chosen by m_State. A shapefile
 * source is prepared in SetShapefileSource, as grid quads if the data yields them and otherwise as
 * polygon quads from a small cache. A task source is prepared while rendering: RenderTask places
 * the treatment bounds and requests an image, OnImageLoaded turns it into grid quads, and a later
 * frame draws them. Both ways end in DrawQuads, which colours by m_ColorMapper. Both sources share
 * m_GridQuads.
 */
#include "TVRCShapeFileLayer.h"

#include "ScreenGlobals.h"
#include "TDbfFileProxy.h"
#include "TGPSInfoProxy.h"
#include "TMapLayerServices.h"
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"
#include "TRenderSurface.h"
#include "TShapeFile.h"
#include "TView.h"

#include <QPolygonF>

#include <cmath>

namespace {

// The prescription maps' thread, null while there is none.
TMapLayerServices *PrescriptionThread()
{
    // The global is read once, so the pointer tested is the pointer returned.
    TMapLayerServices *services = MapLayerServicesPtr;
    return services && services->HasPrescriptionThread() ? services : nullptr;
}

} // namespace

TVRCShapeFileLayer::TVRCShapeFileLayer(TScene *scene, int viewIndex)
    : TShapeFileLayer(scene)
    , m_Rasteriser(std::make_unique<TQuadRasteriser>())
    , m_GridQuads(std::make_unique<TQuadBuffer>(1))
    , m_ViewIndex(viewIndex)
{
    InitRasteriser();
}

TVRCShapeFileLayer::~TVRCShapeFileLayer()
{
    m_Rasteriser->Release();
    // The cache owns the polygon buffers; m_PolygonQuads only points at one of them.
    for (const auto &entry : m_PolygonCache)
        delete entry.second;
}

void TVRCShapeFileLayer::InitRasteriser()
{
    m_Rasteriser->Init(m_Surface->GetWidth(), m_Surface->GetHeight(), !USE_MAP_ANTIALIASED);
    m_Rasteriser->SetModes(TQuadRasteriser::WriteReplace, TQuadRasteriser::EdgeExact);
}

void TVRCShapeFileLayer::SetScene(TScene *scene)
{
    // Read before the base call, which can change the surface; the rasteriser is set up again only
    // when the size differs.
    const int width = m_Surface->GetWidth();
    const int height = m_Surface->GetHeight();
    TShapeFileLayer::SetScene(scene);
    if (m_Surface->GetWidth() != width || m_Surface->GetHeight() != height)
        InitRasteriser();
}

TColorMapper TVRCShapeFileLayer::FetchColorMapping() const
{
    const auto mapping = MapLayerServicesPtr
        ? MapLayerServicesPtr->GetColorMapping(m_ViewIndex, m_Channel, AppliedRateDisplay)
        : std::nullopt;
    // Without services, or without a mapping for the channel, the last mapping stays in use.
    return mapping ? *mapping : m_ColorMapper;
}

void TVRCShapeFileLayer::SetShapefileSource(TDbfFileProxy *dbf, unsigned rateColumn, TShapeFileProxy *shapeFile,
                                            int channel)
{
    QString shapeName;
    if (shapeFile) {
        TShapeFileReadLock locker(shapeFile);
        shapeName = shapeFile->GetFileName();
    }
    // A proxy can hold another file than before, so the names are compared as well as the
    // pointers.
    if (channel == m_Channel && dbf == m_Dbf && (!dbf || dbf->GetFileName() == m_DbfName) && rateColumn == m_RateIndex &&
        shapeFile == m_ShapeFile && shapeName == m_FileName)
        return;
    m_State = ShapefileSource;
    m_DbfName = dbf ? dbf->GetFileName() : QString();
    m_Dbf = dbf;
    m_RateIndex = rateColumn;
    m_Channel = channel;
    SetShapeFile(shapeFile);
    // Needs m_Channel to be set already, since the mapping is looked up by channel.
    m_ColorMapper = FetchColorMapping();
    RebuildGridQuads();
    // RenderShapefile prefers grid quads, so the polygons are not needed then.
    if (m_GridQuads->m_QuadCount > 0)
        return;
    // Not a grid: the triangulated polygons, kept for the last few files.
    m_PolygonQuads = nullptr;
    if (!m_ShapeFile || !m_Dbf || !m_ShapeFile->IsOpen() || !m_Dbf->IsLoaded())
        return;
    TShapeFileReadLock locker(m_ShapeFile);
    const QString name = m_ShapeFile->GetFileName();
    for (const auto &entry : m_PolygonCache) {
        if (entry.first == name) {
            m_PolygonQuads = entry.second;
            return;
        }
    }
    m_PolygonQuads = BuildPolygonQuads(m_ShapeFile, m_Dbf, 0.1f);
    m_PolygonCache.append({name, m_PolygonQuads});
    // Drops the oldest entry. The buffer just appended is the last one, so m_PolygonQuads stays
    // valid.
    if (m_PolygonCache.size() > PolygonCacheSize)
        delete m_PolygonCache.takeFirst().second;
}

void TVRCShapeFileLayer::SetTaskSource(unsigned index)
{
    m_State = TaskSource;
    m_RateIndex = index;
}

void TVRCShapeFileLayer::Clear()
{
    if (m_State == ShapefileSource) {
        SetShapefileSource(nullptr, 0, nullptr, 0);
    } else if (m_State == TaskSource) {
        m_State = NoSource;
        // Makes the next task rendering place the bounds and request an image again.
        m_Dirty = true;
    }
}

void TVRCShapeFileLayer::Render()
{
    if (m_State == ShapefileSource)
        RenderShapefile();
    else if (m_State == TaskSource)
        RenderTask();
}

QColor TVRCShapeFileLayer::ApplyColorAttribute(const QColor &colour, double attribute)
{
    QColor adjusted = colour;
    // Scales the opacity linearly with the attribute: 100 gives 0.75 of the colour's own alpha, 50
    // gives 0.45 and 0 gives 0.15.
    adjusted.setAlphaF(colour.alphaF() * (0.75 - 0.6 * (1.0 - attribute / 100.0)));
    return adjusted;
}

void TVRCShapeFileLayer::DrawQuads(const TQuadBuffer *buffer, int valueIndex)
{
    if (!buffer || buffer->m_QuadCount == 0)
        return;
    const double lowest = m_ColorMapper.GetLowestValue();
    const double highest = m_ColorMapper.GetHighestValue();
    const int low = m_ColorMapper.GetValueScaled(lowest);
    // One step above the highest scaled value, so that the highest value itself still falls below
    // the start of the high colour.
    const int top = m_ColorMapper.GetValueScaled(highest) + 1;
    const double attribute = m_ColorMapper.GetColorAttribute();
    m_Rasteriser->SetValueRange(0, top);
    if (lowest > 0.0)
        m_Rasteriser->SetColorRange(ApplyColorAttribute(m_ColorMapper.GetLowColor(), attribute), 0, low);
    const std::vector<TColorMapping> mappings = m_ColorMapper.GetMappings();
    for (size_t i = 0; i < mappings.size(); ++i) {
        // Only the last band gets the extra step, to match top: if its upper bound is the highest
        // value and scales to 500, both end at 501.
        const int end = m_ColorMapper.GetValueScaled(mappings[i].upperBound) + (i + 1 == mappings.size() ? 1 : 0);
        m_Rasteriser->SetColorRange(ApplyColorAttribute(mappings[i].color, attribute),
                                    m_ColorMapper.GetValueScaled(mappings[i].lowerBound), end);
    }
    m_Rasteriser->SetColorRange(ApplyColorAttribute(m_ColorMapper.GetHighColor(), attribute), top, -1);
    m_Rasteriser->SetTransform(m_View->GetTransform());
    // A value index beyond the quads' values reads the last one the quads have.
    const int slot = std::clamp(valueIndex, 0, buffer->m_ValuesPerQuad - 1);
    for (int i = 0; i < buffer->m_QuadCount; ++i) {
        // The values lie quad after quad: with 3 values per quad, slot 2 of quad 4 is at 4 * 3 + 2
        // = 14.
        const float value = buffer->m_Values[size_t(i) * size_t(buffer->m_ValuesPerQuad) + size_t(slot)];
        m_Rasteriser->SetAccumulator(m_ColorMapper.GetValueScaled(value, highest));
        m_Rasteriser->RasteriseQuadAt(buffer, i);
    }
    // The surface's pixels are handed over only here, once every quad has been rasterised.
    m_Rasteriser->ResolveTiles(m_Surface->GetBackBits(), m_Surface->GetWidth(), m_Surface->GetHeight(), 0);
}

void TVRCShapeFileLayer::RenderShapefile()
{
    const TColorMapper mapping = FetchColorMapping();
    if (m_GridQuads->m_QuadCount > 0) {
        if (m_Dirty || !mapping.AreValueRangesEqual(m_ColorMapper)) {
            m_ColorMapper = mapping;
            m_Dirty = false;
            RebuildGridQuads();
        }
        DrawQuads(m_GridQuads.get(), 0);
    } else if (m_PolygonQuads && m_PolygonQuads->m_QuadCount > 0) {
        m_ColorMapper = mapping;
        // Polygon quads carry several values each, so the rate column is chosen at drawing time;
        // grid quads are read at slot 0.
        DrawQuads(m_PolygonQuads, int(m_RateIndex));
    }
    m_ColorMapper = mapping;
}

void TVRCShapeFileLayer::RenderTask()
{
    TMapLayerServices *thread = PrescriptionThread();
    if (!thread)
        return;
    const TColorMapper mapping = FetchColorMapping();
    const bool rangesEqual = mapping.AreValueRangesEqual(m_ColorMapper);
    m_ColorMapper = mapping;
    if (!rangesEqual || m_Dirty || !m_Placed || m_LastIndex != int(m_RateIndex)) {
        m_GridQuads->Clear();
        m_LastIndex = int(m_RateIndex);
        const QRectF *bounds = thread->GetTreatmentBounds();
        if (!bounds)
            return;
        // x and width along the longitude, y and height along the latitude.
        const TGPSInfoProxy gps;
        // Stops at the first corner that cannot be converted. While m_Placed is false, the next
        // frame comes back into this block and tries again.
        m_Placed = gps.LatLonToWorldPoint(m_CornerA, bounds->y(), bounds->x()) &&
            gps.LatLonToWorldPoint(m_CornerB, bounds->y() + bounds->height(), bounds->x()) &&
            gps.LatLonToWorldPoint(m_CornerC, bounds->y() + bounds->height(), bounds->x() + bounds->width()) &&
            gps.LatLonToWorldPoint(m_CornerD, bounds->y(), bounds->x() + bounds->width());
        // A and C are opposite corners, so their differences give the extent, cut to whole units:
        // x from -120.4 to 310.9 gives 431.
        m_Width = int(std::fabs(m_CornerC.x - m_CornerA.x));
        m_Height = int(std::fabs(m_CornerC.y - m_CornerA.y));
        // Cleared before the request, so that an answer arriving at once is not overwritten and
        // nothing is drawn until the image is there.
        m_ImageReady = false;
        m_Dirty = false;
        ++m_ImageRequests;
        thread->RequestPrescriptionImage(this, m_RateIndex, GetColor(), m_Width, m_Height);
        if (!m_Placed)
            return;
    }
    if (m_Placed && m_ImageReady && m_GridQuads->m_QuadCount > 0)
        DrawQuads(m_GridQuads.get(), 0);
}

void TVRCShapeFileLayer::OnImageLoaded(QImage image)
{
    TMapLayerServices *thread = PrescriptionThread();
    if (!thread)
        return;
    // quadToQuad pairs the corners by position, so both polygons have to list them in the same
    // order.
    const QPolygonF pixels({QPointF(0, image.height()), QPointF(0, 0), QPointF(image.width(), 0),
                            QPointF(image.width(), image.height())});
    const QPointF b(m_CornerB.x, m_CornerB.y);
    const QPolygonF plane({b + QPointF(0, m_Height), b, b + QPointF(m_Width, 0), b + QPointF(m_Width, m_Height)});
    QTransform transform;
    const bool mapped = !image.isNull() && QTransform::quadToQuad(pixels, plane, transform);
    const QPair<double, double> range = thread->GetChannelIsoXmlRateRange(m_Channel);
    // Emptied even when the image is null or the mapping fails; RenderTask then finds no quads and
    // draws nothing, although m_ImageReady is set.
    m_GridQuads->Clear();
    if (mapped)
        BuildImageQuads(image, transform, range.first, range.second);
    m_ImageReady = true;
}
