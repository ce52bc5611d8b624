/*
 * Holds the active boundaries and their field folder behind one read-write lock. LoadField
 * replaces both under the write lock and then announces the change; the getters hand out copies
 * taken under the read lock. The region cache is kept apart from that lock and is moved to the
 * worker thread by SetWorkerThread.
 */
#include "TBoundaryController.h"

#include "BoundaryHelpers.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TThreadedObject.h"

#include <QReadLocker>
#include <QWriteLocker>

TBoundaryController *BoundaryControllerPtr = nullptr;

TBoundaryController::TBoundaryController(TAppFeatures *)
{
    BoundaryControllerPtr = this;
}

TBoundaryController::~TBoundaryController()
{
    if (BoundaryControllerPtr == this)
        BoundaryControllerPtr = nullptr;
}

void TBoundaryController::SetWorkerThread(TThreadedObject *thread)
{
    m_WorkerThread = thread;
    // A null thread is only remembered; the cache then stays in the thread it is in.
    if (thread)
        thread->MoveToThisThread(&m_InclusionRegionCache);
}

void TBoundaryController::LoadField(const QString &fieldFolder)
{
    {
        QWriteLocker locker(&m_Lock);
        // Empties the set first, so that no boundary of the former field stays in it.
        m_ActiveSet.Clear();
        BoundaryHelpers::LoadBoundariesFromShapeFiles(m_ActiveSet, fieldFolder, TGPSInfoProxy().GetReferencePosition());
        m_FieldFolder = fieldFolder;
    }
    // Emitted after the lock is released: a directly connected slot may call the getters, and
    // their read lock would deadlock against a write lock still held by this thread.
    emit ActiveBoundaryChanged();
}

QString TBoundaryController::GetFieldFolder() const
{
    QReadLocker locker(&m_Lock);
    return m_FieldFolder;
}

TFieldBoundarySet TBoundaryController::GetActiveBoundaries() const
{
    QReadLocker locker(&m_Lock);
    return m_ActiveSet;
}
