#ifndef TBOUNDARYCONTROLLER_H
#define TBOUNDARYCONTROLLER_H

#include "TBoundaryInclusionRegionCache.h"
#include "TFieldBoundarySet.h"

#include <QObject>
#include <QReadWriteLock>
#include <QString>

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

    // Makes the boundaries stored below the field folder the active ones, in the plane
    // of the current GPS reference point. Any thread.
    void LoadField(const QString &fieldFolder);
    QString GetFieldFolder() const;
    TFieldBoundarySet GetActiveBoundaries() const;

signals:
    void ActiveBoundaryChanged();

private:
    mutable QReadWriteLock m_Lock;
    QString m_FieldFolder;
    TFieldBoundarySet m_ActiveSet;
    TThreadedObject *m_WorkerThread = nullptr;
    TBoundaryInclusionRegionCache m_InclusionRegionCache;
};

// The one boundary controller; null before it exists and after it is gone.
extern TBoundaryController *BoundaryControllerPtr;

#endif
