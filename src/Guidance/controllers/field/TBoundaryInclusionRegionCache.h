#ifndef TBOUNDARYINCLUSIONREGIONCACHE_H
#define TBOUNDARYINCLUSIONREGIONCACHE_H

#include "TWorldPoint.h"

#include <QObject>
#include <QReadWriteLock>

#include <memory>
#include <vector>

class TCelledQuadBuffer;

// The region inside the active boundary and outside its headland, recomputed in the
// boundary controller's worker thread whenever the boundary or the headland changes:
// the inclusion region, the section-control limit region, the headland rings and the
// inclusion area. Readers hold GetLock() for reading while they use what they got.
class TBoundaryInclusionRegionCache : public QObject
{
    Q_OBJECT

public:
    using TPolygonSet = std::vector<std::vector<TWorldPoint>>;

    TBoundaryInclusionRegionCache();
    ~TBoundaryInclusionRegionCache() override;

    QReadWriteLock &GetLock() const { return m_Lock; }
    // Never null; empty while there is no region.
    TCelledQuadBuffer *GetInclusionRegion() const { return m_InclusionRegion.get(); }
    // The inclusion region when the limit mode (parameter 9131) is field boundary, else
    // the limit region of the mode.
    TCelledQuadBuffer *GetLimitRegion() const;
    // Square metres.
    float GetInclusionArea() const { return m_InclusionArea; }
    TPolygonSet CopyHeadlandPolygons() const { return m_HeadlandPolygons; }

    // The results of a computation, each stored under the write lock and announced.
    void StoreInclusionRegion(const TPolygonSet &polygons);
    void StoreLimitRegion(const TPolygonSet &polygons);
    void StoreHeadlandPolygons(const TPolygonSet &polygons);

signals:
    // The headland rings have been recomputed.
    void HeadlandChanged();
    void ASCLimitChanged();
    void InclusionChanged();

private:
    mutable QReadWriteLock m_Lock;
    std::unique_ptr<TCelledQuadBuffer> m_InclusionRegion;
    std::unique_ptr<TCelledQuadBuffer> m_LimitRegion;
    float m_InclusionArea = 0.0f;
    TPolygonSet m_HeadlandPolygons;
};

#endif
