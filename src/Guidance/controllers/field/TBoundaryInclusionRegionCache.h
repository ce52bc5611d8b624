#ifndef TBOUNDARYINCLUSIONREGIONCACHE_H
#define TBOUNDARYINCLUSIONREGIONCACHE_H

#include "TWorldPoint.h"

#include <QObject>
#include <QReadWriteLock>

#include <memory>
#include <vector>

class TBoundaryController;
class TCelledQuadBuffer;

// The active field's regions as ready geometry for section control and the map: the
// inclusion region (the work region) and the section-control limit region of the limit
// mode (parameter 9131: 0 unlimited, 1 field boundary, 2 safety zone, 3 headland) as
// triangulated quads in 100 m cells, the headland polygons and the inclusion area.
// Recomputed in the boundary controller's worker thread whenever the boundaries, the job
// regions, the headland or the limit mode change. A buffer is replaced, never edited:
// readers hold GetLock() for reading while they use what they got.
class TBoundaryInclusionRegionCache : public QObject
{
    Q_OBJECT

public:
    using TPolygonSet = std::vector<std::vector<TWorldPoint>>;

    // The controller whose region polygons the cache keeps; none keeps empty regions.
    explicit TBoundaryInclusionRegionCache(const TBoundaryController *controller = nullptr);
    ~TBoundaryInclusionRegionCache() override;

    QReadWriteLock &GetLock() const { return m_Lock; }
    // Never null; empty while there is no region.
    TCelledQuadBuffer *GetInclusionRegion() const { return m_InclusionRegion.get(); }
    // The inclusion region in limit mode 1 (read at each call), else the limit region.
    TCelledQuadBuffer *GetLimitRegion() const;
    // Square metres, holes counted negative.
    float GetInclusionArea() const { return m_InclusionArea; }
    TPolygonSet CopyHeadlandPolygons() const { return m_HeadlandPolygons; }
    // A limit mode is chosen, auto section control (feature 14) is enabled and the limit
    // is not switched off (parameter 9130).
    bool IsLimitInForce() const;
    // Feature 72.
    bool IsLimitFeatureAvailable() const;
    // The headland polygons as quads in 100 m cells; never null, empty without headland.
    TCelledQuadBuffer *GetHeadlandRegion() const { return m_HeadlandRegion.get(); }

    // The results of a computation, each built outside the lock, swapped in under it and
    // announced; groups as FillQuadBufferFromRegion takes them (none: a polygon per ring).
    void StoreInclusionRegion(const TPolygonSet &polygons, const std::vector<int> &groups = {});
    void StoreLimitRegion(const TPolygonSet &polygons, const std::vector<int> &groups = {});
    void StoreHeadlandPolygons(const TPolygonSet &polygons);

    // Fills buffer with the rings, one polygon (outer ring and its holes) per run of
    // equal group indexes, each quad of value 1.
    static void FillQuadBufferFromRegion(TCelledQuadBuffer &buffer, const TPolygonSet &rings,
                                         const std::vector<int> &groups);

signals:
    void HeadlandChanged();
    void ASCLimitChanged();
    void InclusionChanged();

public slots:
    void OnASCLimitChanged();
    void OnActiveInclusionRegionChanged();
    void OnHeadlandChanged();

private:
    void UpdateHeadlandPolygons();
    TPolygonSet ComputeRegion(float offset, bool exclusionsBeforeOffset, bool flaggedExclusionsOnly,
                              std::vector<int> *groups) const;
    // The headland width while the central controller's headland is enabled, else 0.
    float EnabledHeadlandWidth() const;

    const TBoundaryController *const m_Controller;
    mutable QReadWriteLock m_Lock;
    std::unique_ptr<TCelledQuadBuffer> m_InclusionRegion;
    std::unique_ptr<TCelledQuadBuffer> m_LimitRegion;
    TPolygonSet m_HeadlandPolygons;
    float m_InclusionArea = 0.0f;
    std::unique_ptr<TCelledQuadBuffer> m_HeadlandRegion;
};

#endif
