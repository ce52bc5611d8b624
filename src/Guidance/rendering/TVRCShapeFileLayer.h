#ifndef TVRCSHAPEFILELAYER_H
#define TVRCSHAPEFILELAYER_H

#include "TColorMapper.h"
#include "TShapeFileLayer.h"
#include "TWorldPoint.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QTransform>

#include <memory>
#include <vector>

class TDbfFileProxy;
class TQuadBuffer;
class TQuadRasteriser;

// The prescription map of one rate channel, every zone in the colour its target rate
// has in the channel's colour mapping. It draws from a prescription shapefile with its
// table, or from the prescription of a task that the prescription-map thread renders
// into an image. Either becomes quads of one value once, when the source or the colour
// ranges change; every frame the quads are rasterised into the back image.
class TVRCShapeFileLayer : public TShapeFileLayer
{
    Q_OBJECT

public:
    TVRCShapeFileLayer(TScene *scene, int viewIndex);
    ~TVRCShapeFileLayer() override;

    // The raster follows a new surface size.
    void SetScene(TScene *scene) override;
    void Render() override;
    ELayerType GetLayerType() const override { return PrescriptionLayer; }

    void SetShapefileSource(TDbfFileProxy *dbf, unsigned rateColumn, TShapeFileProxy *shapeFile, int channel);
    // The channel stays that of the last shapefile source.
    void SetTaskSource(unsigned index);
    void Clear();

    enum EState { NoSource = 0, ShapefileSource = 1, TaskSource = 2 };
    int GetState() const { return m_State; }
    // The quads drawn now: those of a grid or a task image, else those of the polygons.
    const TQuadBuffer *GetGridQuads() const { return m_GridQuads.get(); }
    const TQuadBuffer *GetPolygonQuads() const { return m_PolygonQuads; }
    int GetCachedFileCount() const { return m_PolygonCache.size(); }
    int GetGridRebuildCount() const { return m_GridRebuilds; }
    int GetImageRequestCount() const { return m_ImageRequests; }

    // Raster and quad limits of a grid.
    static constexpr int MaxRasterSize = 4000;
    static constexpr int BlockSize = 32;
    static constexpr int PolygonCacheSize = 4;

    // The mapping's bands with one added below and one above its range.
    static std::vector<TColorMapping> ExtendMappings(TColorMapper mapper);
    static int FindMappingIndex(const std::vector<TColorMapping> &bands, bool zeroAllowed, double value);
    // The alpha of the colour scaled by the mapping's colour attribute, 0 to 100.
    static QColor ApplyColorAttribute(const QColor &colour, double attribute);

public slots:
    void OnImageLoaded(QImage image);

private:
    void InitRasteriser();
    TColorMapper FetchColorMapping() const;
    void RenderShapefile();
    void RenderTask();
    void DrawQuads(const TQuadBuffer *buffer, int valueIndex);
    void RebuildGridQuads();
    TQuadBuffer *BuildPolygonQuads(TShapeFileProxy *shapeFile, TDbfFileProxy *dbf, float tolerance) const;
    void BuildImageQuads(const QImage &image, const QTransform &transform, double minimum, double maximum);
    void SubdivideTiles(int column, int row, int size, int pixelsPerTile, int tilesAcross, int tilesDown,
                        const QTransform &transform, const TQuadRasteriser &rasteriser,
                        const std::vector<TColorMapping> &bands);
    void SubdivideImage(int x, int y, int size, double maximum, double minimum, const QTransform &transform,
                        const QImage &image, const std::vector<TColorMapping> &bands);
    void AddBandQuad(const QTransform &transform, const QRectF &pixels, const std::vector<TColorMapping> &bands,
                     int band);

    TDbfFileProxy *m_Dbf = nullptr;
    unsigned m_RateIndex = 0;
    std::unique_ptr<TQuadRasteriser> m_Rasteriser;
    std::unique_ptr<TQuadBuffer> m_GridQuads;
    TQuadBuffer *m_PolygonQuads = nullptr;
    // Oldest first; owns its buffers.
    QList<QPair<QString, TQuadBuffer *>> m_PolygonCache;
    QString m_DbfName;
    int m_Channel = 0;
    TColorMapper m_ColorMapper {10.0};
    bool m_ImageReady = false;
    int m_LastIndex = -1;
    bool m_Placed = false;
    int m_Width = 0;
    int m_Height = 0;
    TWorldPoint m_CornerA;
    TWorldPoint m_CornerB;
    TWorldPoint m_CornerC;
    TWorldPoint m_CornerD;
    int m_State = NoSource;
    int m_ViewIndex;
    bool m_Dirty = false;
    int m_GridRebuilds = 0;
    int m_ImageRequests = 0;
};

#endif
