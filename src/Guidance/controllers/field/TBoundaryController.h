#ifndef TBOUNDARYCONTROLLER_H
#define TBOUNDARYCONTROLLER_H

#include "TBoundaryInclusionRegionCache.h"
#include "TBoundaryRecordingPoint.h"
#include "TFieldBoundarySet.h"
#include "TWorldPoint.h"

#include <QObject>
#include <QReadWriteLock>
#include <QString>

#include <vector>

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
    // The active set holds at least one boundary.
    bool HasActiveBoundary() const;

private:
    mutable QReadWriteLock m_Lock;
    QString m_FieldFolder;
    TFieldBoundarySet m_ActiveSet;
    TThreadedObject *m_WorkerThread = nullptr;
    TBoundaryInclusionRegionCache m_InclusionRegionCache;
    int m_RecordingState = 0;
    std::vector<TBoundaryRecordingPoint> m_RecordedPoints;

    // Boundary recording, as far as the map shows it.
public:
    // The points recorded but not yet committed, newest last.
    std::vector<TWorldPoint> GetPartialBoundaryTail() const;
    // The point at which the boundary is recorded now: at the vehicle's antenna or the
    // implement's front or rear edge (parameter 12678), moved forwards by parameter
    // 12679 and sideways to the implement's edge on the recording side (12676) plus
    // the side offset (12677). Takes no lock of the controller.
    TBoundaryRecordingPoint GetVehicleBoundaryPoint() const;
    // 1 while a boundary is being recorded, 0 otherwise.
    int GetRecordingState() const;
    // Appends a point to the boundary being recorded.
    void AddRecordedPoint(const TBoundaryRecordingPoint &point);
    // The outermost lateral offset of the implement's booms on the left or the right;
    // 0 without booms.
    float GetImplementLateralEdge(bool leftEdge) const;

    // The work region of the active boundaries: inside a work boundary and outside every
    // excluded one. Any thread, under the controller's read lock.
    bool IsPointInWorkRegion(const TWorldPoint &point) const;
    // The work region's rings (outer rings counter-clockwise, holes clockwise), moved
    // inwards by offset metres when it is above 0. The exclusion options and groups are
    // taken as given; every excluded boundary is cut out.
    std::vector<std::vector<TWorldPoint>> ComputeRegion(float offset, bool exclusionsBeforeOffset,
                                                        bool flaggedExclusionsOnly,
                                                        const std::vector<int> *groups) const;
    // The implement started (true) or stopped working. With parameter 12839 set, a
    // paused recording (state 0) resumes and a running one (state 1) pauses; the state
    // change is announced in every case.
    void OnImplementWorking(bool working);

signals:
    void ActiveBoundaryChanged();
    void InactiveBoundaryChanged();
    void PartialBoundaryTailChanged();
    // The headland's width or state changed: the region cache, the coordinator and the
    // map follow it.
    void HeadlandChanged();
    // The region that section control and coverage count as inside the field changed
    // (the guidance boom's width, for one).
    void InclusionRegionChanged();
    void BoundaryRecordingStateChanged();
};

// The one boundary controller; null before it exists and after it is gone.
extern TBoundaryController *BoundaryControllerPtr;

#endif
