#ifndef TBOUNDARYINCLUSIONREGIONCACHE_H
#define TBOUNDARYINCLUSIONREGIONCACHE_H

#include <QObject>

// The region inside the active boundary and outside its headland, recomputed in the
// boundary controller's worker thread whenever the boundary or the headland changes.
class TBoundaryInclusionRegionCache : public QObject
{
    Q_OBJECT

public:
    TBoundaryInclusionRegionCache();

signals:
    // The headland rings have been recomputed.
    void HeadlandChanged();
};

#endif
