#ifndef TBOUNDARYCONTROLLER_H
#define TBOUNDARYCONTROLLER_H

#include "TBoundaryInclusionRegionCache.h"
#include "TBoundaryRecordingPoint.h"
#include "TFieldBoundarySet.h"
#include "TFieldFinder.h"
#include "TPartialBoundary.h"
#include "TWorldPoint.h"

#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

class TAppFeatures;
class TPath;
class TThreadedObject;

namespace BoundaryHelpers {
class TBoundaryFromCoverage;
}

// The active field's boundaries while the console runs: loaded from the field folder (or
// the selected task's partfield), edited, imported, built from coverage and recorded
// while driving, and saved back after every change. It keeps the job's work and
// excluded region categories, computes the region polygons of section control, headland
// and map, serves the boundaries of the neighbouring fields and finds the field nearest
// the vehicle. Callers live in many threads: every operation on its members takes its
// locks, and signals are emitted after the locks are released.
class TBoundaryController : public QObject
{
    Q_OBJECT

public:
    // Recording states.
    static constexpr int RecordingPaused = 0;
    static constexpr int Recording = 1;
    static constexpr int NotRecording = 2;

    // Becomes the one controller behind BoundaryControllerPtr.
    explicit TBoundaryController(TAppFeatures *features);
    // Flushes the partial boundary first and waits for the saves still running.
    ~TBoundaryController() override;

    // The region cache, the coverage jobs and the nearby-field searches work in this
    // thread from now on.
    void SetWorkerThread(TThreadedObject *thread);
    TThreadedObject *GetWorkerThread() const { return m_WorkerThread; }
    TBoundaryInclusionRegionCache *GetInclusionRegionCache() { return &m_InclusionRegionCache; }
    TAppFeatures *GetFeatures() const { return m_Features; }
    void EmitInclusionRegionChanged() { emit InclusionRegionChanged(); }
    void EmitHeadlandChanged() { emit HeadlandChanged(); }

    // Field and task data.
    // Makes the boundaries and the partial boundary stored below the field folder the
    // active ones, in the plane of the current GPS reference point. Any thread.
    void LoadField(const QString &fieldFolder);
    QString GetFieldFolder() const;
    // The field's folder renamed, its boundaries as they are: saves from now on go to
    // fieldFolder, never to the old folder, which a save would make anew.
    void FollowFieldFolder(const QString &fieldFolder);
    // Replaces the active boundaries by the selected task's partfield polygons.
    void LoadTaskDataBoundaries();
    // Saves the active boundaries to the field's boundary shapefile and the selected
    // task's partfield, off the calling thread. Saves run one after the other in the
    // order asked, each on a snapshot taken now, so the last edit is the one on disk; a
    // failed save is logged.
    void SaveBoundaries();
    // Waits until every save asked for so far is done.
    void WaitForSaves();

    // Queries on the active boundaries.
    bool HasActiveBoundary() const;
    std::vector<int> GetBoundaryIds() const;
    std::vector<std::vector<TWorldPoint>> GetBoundaryRings() const;
    // The empty record for an id the set does not hold.
    TFieldBoundaryAttributes GetBoundaryAttributes(int id) const;
    // Square metres; 0 for an id the set does not hold.
    float GetBoundaryArea(int id) const;
    QStringList GetBoundaryCategories() const;

    // Edits; each is saved.
    // Only a record that differs from the stored one is stored and announced.
    void SetBoundaryAttributes(int id, const TFieldBoundaryAttributes &attributes);
    bool RemoveBoundary(int id);
    void ClearBoundaries();
    // Adds the outer rings of the polygon shapefile as work regions; false when it held none.
    bool ImportBoundaryShapefile(const QString &path);

    // Categories and the job's regions.
    void SetRegionSettings(const QStringList &categories);
    QStringList GetRegionSettings() const;
    QStringList GetRegionSettingsForBoundaries() const;
    void SetInclusionRegions(const QStringList &workRegions, const QStringList &excludedRegions);
    // The work regions are every category in use while the job has never stored its own.
    void GetRegionsOfBoundaries(QStringList &workRegions, QStringList &excludedRegions) const;
    // Inside a work boundary and outside every excluded one. Any thread.
    bool IsPointInWorkRegion(const TWorldPoint &point) const;
    // The work region's polygons, moved inwards by offset metres when it is above 0.
    // Excluded regions flagged for an exclusion headland are cut out before the offset;
    // the others before it too (exclusionsBeforeOffset), after it, or, with
    // flaggedExclusionsOnly, not at all. groups receives per ring the index of its
    // polygon.
    std::vector<std::vector<TWorldPoint>> ComputeRegion(float offset, bool exclusionsBeforeOffset,
                                                        bool flaggedExclusionsOnly, std::vector<int> *groups) const;

    // Neighbouring fields: the other fields of the active farm (or, with task data, the
    // partfields near the vehicle), each loaded once.
    std::vector<std::vector<TWorldPoint>> GetInactiveBoundaries() const;
    void ClearInactiveBoundaries();

    // Starts building boundaries from the coverage of path in the worker thread; a job
    // still running is retired and its answer dropped.
    void CreateBoundariesFromCoverage(TPath *coveragePath);

    // Starts a search for the field at the vehicle in the worker thread; its answer
    // reaches receiver's slot (taking NearbyFieldData). A search still running is
    // retired and its answer dropped.
    void FindNearbyField(QObject *receiver, const char *slot);

    // Boundary recording.
    int GetRecordingState() const;
    // Asks the field controller; false with its reason when it refuses.
    bool StartBoundaryRecording(QString &reason);
    void SetRecordingState(int state);
    // The master switch pauses and resumes recording when parameter 12839 asks for it.
    void OnMasterSwitchChanged(bool on);
    // Adds the point to the partial boundary while recording.
    void AddRecordingPoint(const TWorldPoint &point);
    // Closes the recorded points into a new boundary: an excluded region when it starts
    // inside the work region, else a work region. Fewer than 3 points add none.
    void CompleteBoundaryRecording();
    std::vector<TWorldPoint> GetPartialBoundaryPoints() const;
    // The points recorded but not yet committed, newest last.
    std::vector<TWorldPoint> GetPartialBoundaryTail() const;
    // The point at which the boundary is recorded now: at the vehicle's antenna or the
    // implement's front or rear edge (parameter 12678), moved forwards by parameter
    // 12679 and sideways to the implement's edge on the recording side (12676) plus
    // the side offset (12677). Takes no lock of the controller.
    TBoundaryRecordingPoint GetVehicleBoundaryPoint() const;
    // The outermost lateral offset of the implement's booms on the left or the right;
    // 0 without booms.
    float GetImplementLateralEdge(bool leftEdge) const;
    // The boundary offset settings: side (12676), side offset (12677), position (12678)
    // and front offset (12679).
    int GetBoundaryOffsetChoiceA() const;
    void SetBoundaryOffsetChoiceA(int side);
    float GetBoundaryOffsetValueA() const;
    void SetBoundaryOffsetValueA(float offset);
    int GetBoundaryOffsetChoiceB() const;
    void SetBoundaryOffsetChoiceB(int position);
    float GetBoundaryOffsetValueB() const;
    void SetBoundaryOffsetValueB(float offset);
    // While the offset screen is shown the vehicle layer marks the recording point.
    void SetOffsetPreviewActive(bool active);
    bool IsOffsetPreviewActive() const;

signals:
    void BoundaryRecordingStateChanged();
    // The region that section control and coverage count as inside the field changed
    // (the job, the region lists or a boundary's attributes, for one).
    void InclusionRegionChanged();
    // The headland's width or state changed: the region cache, the coordinator and the
    // map follow it.
    void HeadlandChanged();
    void ActiveBoundaryChanged();
    void InactiveBoundaryChanged();
    void PartialBoundaryTailChanged();
    // For the work-to-zero manager, which connects it as it does the job controller's;
    // never emitted here.
    void SetWorkToZeroActive(bool active);
    void BoundaryFromCoverageProgress(int percent);
    // The number of boundaries added; -1 when the coverage gave none at all.
    void BoundaryFromCoverageComplete(int numAdded);

public slots:
    void OnBoundaryFromCoverageComplete();

private:
    // The job's region lists as sets. Called with the boundary lock held.
    void RegionSets(QSet<QString> &work, QSet<QString> &excluded) const;
    QStringList CategoriesInUse() const;

    bool m_OffsetPreviewActive = false;
    QString m_FieldFolder;
    int m_RecordingState = NotRecording;
    TPartialBoundary m_PartialBoundary;
    BoundaryHelpers::TBoundaryFromCoverage *m_CoverageJob = nullptr;
    // Counts the jobs made; the current job's number.
    quint64 m_CoverageJobNumber = 0;
    TBoundaryInclusionRegionCache m_InclusionRegionCache;
    TFieldBoundarySet m_ActiveSet;
    mutable QMap<QString, TFieldBoundarySet> m_InactiveCache;
    TFieldFinder *m_FieldFinder = nullptr;
    // Counts the nearby-field searches made; the current search's number.
    std::shared_ptr<std::atomic<quint64>> m_FieldSearchNumber = std::make_shared<std::atomic<quint64>>(0);
    mutable QReadWriteLock m_InactiveLock;
    mutable QReadWriteLock m_BoundaryLock;
    TThreadedObject *m_WorkerThread = nullptr;
    TAppFeatures *m_Features = nullptr;
    // One thread: saves of one file never overtake or overlap each other.
    QThreadPool m_SavePool;
};

// The one boundary controller; null before it exists and after it is gone.
extern TBoundaryController *BoundaryControllerPtr;

#endif
