#ifndef TBOUNDARYCONTROLLER_H
#define TBOUNDARYCONTROLLER_H

#include "TBoundaryInclusionRegionCache.h"

#include <QObject>

class TAppFeatures;
class TThreadedObject;

// The field boundaries of the console: the active boundary, the inactive ones and the
// region inside them.
class TBoundaryController : public QObject
{
    Q_OBJECT

public:
    // Becomes the one controller behind BoundaryControllerPtr.
    explicit TBoundaryController(TAppFeatures *features);
    ~TBoundaryController() override;

    // The region cache works in this thread from now on.
    void SetWorkerThread(TThreadedObject *thread);
    TThreadedObject *GetWorkerThread() const { return m_WorkerThread; }

    TBoundaryInclusionRegionCache *GetInclusionRegionCache() { return &m_InclusionRegionCache; }

private:
    TThreadedObject *m_WorkerThread = nullptr;
    TBoundaryInclusionRegionCache m_InclusionRegionCache;
};

// The one boundary controller; null before it exists and after it is gone.
extern TBoundaryController *BoundaryControllerPtr;

#endif
