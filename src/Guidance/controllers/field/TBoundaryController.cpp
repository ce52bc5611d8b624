/*
 * Owns the active field's boundaries: it loads and saves them, answers region queries, and gains
 * new rings from recording, shapefile import and driven coverage. One read-write lock guards the
 * boundary set, the partial recording and the background jobs' pointers, while region lists and
 * recording offsets live in the configuration. An edit changes the set under the write lock,
 * releases it, and then signals listeners and queues a save of a snapshot. Coverage and
 * nearby-field searches run as separate objects, on the worker thread if one is set, and a running
 * number rejects answers from replaced ones.
 */
#include "TBoundaryController.h"

#include "FieldStoreReport.h"

#include "ConsoleAccess.h"
#include "ConsoleIsoManager.h"
#include "ControllersNumbers.h"

#include "BoundaryHelpers.h"
#include "TAppFeatures.h"
#include "TBoundaryFromCoverage.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TFieldController.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TGlobalVehImplementState.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TSystemSettings.h"
#include "TTaskDataExporter.h"
#include "TTaskDataHelper.h"
#include "TThreadedObject.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "Task.h"

#include <QDir>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QSet>
#include <QVariant>
#include <QWriteLocker>
#include <QtConcurrent>

#include <algorithm>
#include <limits>

TBoundaryController *BoundaryControllerPtr = nullptr;

namespace {

constexpr EParamID ExcludedRegionsParam = EParamID(12725);
constexpr EParamID WorkRegionsParam = EParamID(12726);
constexpr EParamID KnownCategoriesParam = EParamID(12727);
constexpr EParamID LanguageParam = EParamID(12823);
constexpr EParamID PauseWithMasterParam = EParamID(12839);

constexpr int RecordingSideParam = 12676;
constexpr int SideOffsetParam = 12677;
constexpr int RecordingPositionParam = 12678;
constexpr int FrontOffsetParam = 12679;
constexpr int ImplementFront = 1;
constexpr int ImplementRear = 2;
// A boom shorter than this counts as this long, its extent widened evenly.
constexpr float ShortestBoom = 0.5f;

// Boundaries from coverage: the outline grows this far to close gaps, and smaller
// rings are dropped.
constexpr float CoverageGrowth = 1.0f;
constexpr float CoverageGrowthWithLimit = 5.0f;
constexpr float CoverageMinimumArea = 1.0f;
// A new ring matching an existing boundary but for this fraction of its area is not new.
constexpr float MatchingFraction = 0.1f;
// The languages whose field menu tells "no boundaries" apart from "all matched".
constexpr int LastLanguageWithNoRingMessage = 2;

const char PartialBoundaryFileName[] = "partialbdy";
const char SaveSource[] = "TBoundaryController::SaveBoundaries";

// Keeps the saves in the order they were asked for.
QMutex SaveOrderMutex;

// The first occurrence of a name keeps its place, so the list A, B, A becomes A, B.
QStringList WithoutDuplicatesAndEmpties(QStringList list)
{
    list.removeAll(QString());
    list.removeDuplicates();
    return list;
}

// The selected task's partfield; invalid without an ISO manager or a valid task.
TC::Task_data::Elements::Client::Partfield SelectedPartfield()
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso)
        return {};
    const TC::Task_data::Elements::Client::Task task = iso->GetSelectedTask();
    if (!task.valid())
        return {};
    return TC::Task_data::Elements::Client::Partfield(task.partfield().target());
}

// Whether the last boundary save failed: the saves run one at a time on the save pool.
bool BoundarySaveFailing = false;

// Runs on the save pool with its own copy of the set, so it needs no boundary lock. The folder is
// created first, as a field may not have one yet.
void SaveShapeFile(const TFieldBoundarySet &set, const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    const bool saved = BoundaryHelpers::SaveBoundaryToShapeFile(set, file);
    FieldStoreReport::Note(saved, BoundarySaveFailing, QStringLiteral("Field boundaries"), file,
                           QLatin1String(SaveSource));
}

// Retires an object that may still work in another thread: nothing of it reaches its
// receivers any more, and it is deleted in its own thread once it is done.
void Retire(QObject *&object)
{
    if (!object)
        return;
    object->disconnect();
    object->deleteLater();
    object = nullptr;
}

// The implement's edge along its direction of travel: the nearest boom start (front)
// or the furthest boom end (rear), measured back from the implement point. Without
// booms the implement point itself.
float ImplementEdge(const TGlobalVehImplementState &state, bool front)
{
    // Starts at the far end of the float range so that the first boom always replaces it; with no
    // booms this start value must not escape, hence the test at the return.
    float edge = front ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        float length = state.GetImplementDimensionC(boom);
        float start = state.GetLateralPoint(boom).x;
        if (length < ShortestBoom) {
            // Half of the missing length goes to each end: a boom from 1.0 to 1.2 is 0.3 short and
            // becomes 0.85 to 1.35.
            start += (length - ShortestBoom) * 0.5f;
            length = ShortestBoom;
        }
        edge = front ? std::min(edge, start) : std::max(edge, start + length);
    }
    return booms > 0 ? edge : 0.0f;
}

QSet<QString> ToSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

// Publishes the controller through the global pointer and wires the region cache to the signals
// that make its content stale. Without a ConfigManager the cache does not hear of changes to the
// limit mode.
TBoundaryController::TBoundaryController(TAppFeatures *features)
    : m_InclusionRegionCache(this)
    , m_Features(features)
{
    BoundaryControllerPtr = this;
    // The search result can cross threads in a queued connection, which Qt can only deliver for a
    // registered type.
    qRegisterMetaType<NearbyFieldData>("NearbyFieldData");
    // A single thread makes the queued saves run one after another in the order they were queued,
    // so an older snapshot cannot overwrite a newer one.
    m_SavePool.setMaxThreadCount(1);
    connect(this, &TBoundaryController::ActiveBoundaryChanged, &m_InclusionRegionCache,
            &TBoundaryInclusionRegionCache::OnActiveInclusionRegionChanged);
    connect(this, &TBoundaryController::InclusionRegionChanged, &m_InclusionRegionCache,
            &TBoundaryInclusionRegionCache::OnActiveInclusionRegionChanged);
    connect(this, &TBoundaryController::HeadlandChanged, &m_InclusionRegionCache,
            &TBoundaryInclusionRegionCache::OnHeadlandChanged);
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(LimitModeParam, &m_InclusionRegionCache, SLOT(OnASCLimitChanged()));
}

TBoundaryController::~TBoundaryController()
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        m_PartialBoundary.Flush();
        // Retire takes a reference to a QObject pointer, which a member of a derived pointer type
        // cannot bind to. It therefore clears only the local copy, and the member is reset by
        // hand.
        QObject *job = m_CoverageJob;
        Retire(job);
        m_CoverageJob = nullptr;
        QObject *finder = m_FieldFinder;
        Retire(finder);
        m_FieldFinder = nullptr;
        // Makes the number differ from the one held by any pending search answer, so an answer
        // already queued at its receiver is dropped there.
        ++*m_FieldSearchNumber;
    }
    // Lets saves that are still queued finish, so that edits made just before shutdown reach their
    // store.
    m_SavePool.waitForDone();
    // The pointer may name another controller by now, which must stay reachable.
    if (BoundaryControllerPtr == this)
        BoundaryControllerPtr = nullptr;
}

// Moves the region cache to the thread, after which signals sent to it from other threads arrive
// queued. Coverage jobs and field searches created later go there too; those created before stay
// where they are.
void TBoundaryController::SetWorkerThread(TThreadedObject *thread)
{
    m_WorkerThread = thread;
    if (thread)
        thread->MoveToThisThread(&m_InclusionRegionCache);
}

// Field and task data.

void TBoundaryController::LoadField(const QString &fieldFolder)
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        m_ActiveSet.Clear();
        BoundaryHelpers::LoadBoundariesFromShapeFiles(m_ActiveSet, fieldFolder,
                                                      TGPSInfoProxy().GetReferencePosition());
        m_FieldFolder = fieldFolder;
        // The tail of the field left behind reaches its own file before the switch.
        m_PartialBoundary.Flush();
        const QString partial = fieldFolder.isEmpty() ? QString()
                                                      : fieldFolder + "/" + TSystemSettings::BoundariesFolder + "/"
                + QLatin1String(PartialBoundaryFileName);
        m_PartialBoundary.Load(partial, TGPSInfoProxy().GetReferencePosition());
        // Points left over from an earlier session open as a paused recording, so new positions
        // are not added until recording is resumed.
        m_RecordingState = m_PartialBoundary.GetPoints().empty() ? NotRecording : RecordingPaused;
    }
    if (JobControllerPtr) {
        // Removing the connection first keeps it single. Otherwise, after two field loads, one
        // JobChanged would emit InclusionRegionChanged twice.
        disconnect(JobControllerPtr, &TJobController::JobChanged, this, &TBoundaryController::InclusionRegionChanged);
        connect(JobControllerPtr, &TJobController::JobChanged, this, &TBoundaryController::InclusionRegionChanged);
    }
    emit BoundaryRecordingStateChanged();
    emit InactiveBoundaryChanged();
    emit PartialBoundaryTailChanged();
    emit ActiveBoundaryChanged();
}

QString TBoundaryController::GetFieldFolder() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_FieldFolder;
}

// Changes only where later saves go. Nothing is reloaded or signalled, and the partial recording
// keeps the file it was loaded with.
void TBoundaryController::FollowFieldFolder(const QString &fieldFolder)
{
    QWriteLocker locker(&m_BoundaryLock);
    m_FieldFolder = fieldFolder;
}

// Without a valid partfield the active set stays as it is; the signals go out in either case.
void TBoundaryController::LoadTaskDataBoundaries()
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        const TC::Task_data::Elements::Client::Partfield partfield = SelectedPartfield();
        if (partfield.valid())
            TTaskDataHelper::LoadBoundaryFromPartfield(partfield, m_ActiveSet, TGPSInfoProxy().GetReferencePosition());
    }
    emit ActiveBoundaryChanged();
    emit InactiveBoundaryChanged();
}

// Queues up to two independent saves of the same snapshot, one into the selected task's partfield
// and one into the field folder. The caller must not hold the boundary lock for writing, because
// the snapshot is taken under a read lock.
void TBoundaryController::SaveBoundaries()
{
    // Held from the snapshot until both jobs are queued. Without it two threads could take
    // snapshots in one order and queue them in the other, leaving the older state on disk.
    QMutexLocker order(&SaveOrderMutex);
    TFieldBoundarySet snapshot;
    QString folder;
    {
        QReadLocker locker(&m_BoundaryLock);
        snapshot = m_ActiveSet;
        folder = m_FieldFolder;
    }
    // Fixed at the time of the call, so a task selected while the job waits does not receive this
    // field's boundaries.
    const TC::Task_data::Elements::Client::Partfield partfield = SelectedPartfield();
    // The task data is the ISO thread's: the save job hands the store to it rather than
    // change the live partfield beside it.
    if (partfield.valid())
        QtConcurrent::run(&m_SavePool, [partfield, snapshot] {
            TTaskDataExporter::RunOnTaskDataThread(
                [&partfield, &snapshot] { TTaskDataHelper::StoreBoundaryInPartfield(partfield, snapshot); });
        });
    if (!folder.isEmpty()) {
        const QString file = folder + "/" + TSystemSettings::BoundariesFolder + "/" + TSystemSettings::BoundariesFolder
            + TSystemSettings::ShpExtension;
        QtConcurrent::run(&m_SavePool, [snapshot, file] { SaveShapeFile(snapshot, file); });
    }
}

// Blocks the caller until the pool is empty, including saves that other threads have queued.
void TBoundaryController::WaitForSaves()
{
    m_SavePool.waitForDone();
}

// Queries on the active boundaries.

bool TBoundaryController::HasActiveBoundary() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_ActiveSet.GetBoundaryCount() > 0;
}

std::vector<int> TBoundaryController::GetBoundaryIds() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_ActiveSet.GetBoundaryIds();
}

// Hands out copies, so the caller can go on using the rings after the lock is released and the set
// has changed.
std::vector<std::vector<TWorldPoint>> TBoundaryController::GetBoundaryRings() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_ActiveSet.GetLocalRings();
}

TFieldBoundaryAttributes TBoundaryController::GetBoundaryAttributes(int id) const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_ActiveSet.GetBoundaryAttributes(id);
}

float TBoundaryController::GetBoundaryArea(int id) const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_ActiveSet.GetBoundaryArea(id);
}

QStringList TBoundaryController::GetBoundaryCategories() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_ActiveSet.GetCategories();
}

// Edits.

void TBoundaryController::SetBoundaryAttributes(int id, const TFieldBoundaryAttributes &attributes)
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        const TFieldBoundaryAttributes stored = m_ActiveSet.GetBoundaryAttributes(id);
        // Unchanged attributes end the call here, which spares the listeners a recalculation and
        // the store a save.
        if (stored.m_Category == attributes.m_Category && stored.m_Name == attributes.m_Name
            && stored.m_ExclusionHeadland == attributes.m_ExclusionHeadland
            && stored.m_RegionType == attributes.m_RegionType)
            return;
        m_ActiveSet.SetBoundaryAttributes(id, attributes);
    }
    // The outline is the same and only its part in the regions may differ, hence this signal and
    // not ActiveBoundaryChanged.
    emit InclusionRegionChanged();
    SaveBoundaries();
}

bool TBoundaryController::RemoveBoundary(int id)
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        m_ActiveSet.RemoveBoundary(id);
    }
    emit ActiveBoundaryChanged();
    SaveBoundaries();
    return true;
}

// The empty set is saved as well, so the boundaries do not come back with the next load. A
// recording in progress is not touched.
void TBoundaryController::ClearBoundaries()
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        m_ActiveSet.Clear();
    }
    emit ActiveBoundaryChanged();
    SaveBoundaries();
}

// Adds the file's rings to the existing boundaries with default attributes and without a check for
// duplicates. The result is false when no ring could be read; the signal and the save happen even
// then.
bool TBoundaryController::ImportBoundaryShapefile(const QString &path)
{
    bool imported = false;
    {
        QWriteLocker locker(&m_BoundaryLock);
        const std::vector<std::vector<TWorldPoint>> rings =
            BoundaryHelpers::ReadShapeFileRings(path, TGPSInfoProxy().GetReferencePosition(), nullptr);
        for (const std::vector<TWorldPoint> &ring : rings)
            m_ActiveSet.AddBoundaryFromRing(ring, TFieldBoundaryAttributes());
        imported = !rings.empty();
    }
    emit ActiveBoundaryChanged();
    SaveBoundaries();
    return imported;
}

// Categories and the job's regions. The lists are parameters, written without the
// boundary lock: it guards the controller's members only.

QStringList TBoundaryController::CategoriesInUse() const
{
    // Takes no lock itself: each caller already holds the boundary lock for reading.
    return m_ActiveSet.GetCategories();
}

// Stores the list as given; empty and repeated names are removed when it is read back.
void TBoundaryController::SetRegionSettings(const QStringList &categories)
{
    ConsoleSetParam(KnownCategoriesParam, categories);
}

QStringList TBoundaryController::GetRegionSettings() const
{
    return WithoutDuplicatesAndEmpties(ConsoleParam(KnownCategoriesParam).toStringList());
}

QStringList TBoundaryController::GetRegionSettingsForBoundaries() const
{
    QReadLocker locker(&m_BoundaryLock);
    // Stored categories come first, then those found only on boundaries: stored Wheat, Oats and
    // used Oats, Barley give Wheat, Oats, Barley.
    return WithoutDuplicatesAndEmpties(ConsoleParam(KnownCategoriesParam).toStringList() + CategoriesInUse());
}

// Both lists are written before the one signal, so listeners do not work with a new list beside an
// old one.
void TBoundaryController::SetInclusionRegions(const QStringList &workRegions, const QStringList &excludedRegions)
{
    ConsoleSetParam(ExcludedRegionsParam, excludedRegions);
    ConsoleSetParam(WorkRegionsParam, workRegions);
    emit InclusionRegionChanged();
}

void TBoundaryController::GetRegionsOfBoundaries(QStringList &workRegions, QStringList &excludedRegions) const
{
    QReadLocker locker(&m_BoundaryLock);
    excludedRegions = ConsoleParam(ExcludedRegionsParam).toStringList();
    // An absent parameter and a stored empty list mean different things: without the parameter
    // every category in use counts as work, while an empty list selects none.
    workRegions = ConfigManager && ConfigManager->HasParam(WorkRegionsParam)
        ? ConsoleParam(WorkRegionsParam).toStringList()
        : CategoriesInUse();
}

// The same rule as in GetRegionsOfBoundaries, given as sets for the geometry queries. The caller
// holds the boundary lock, since the fallback reads the active set.
void TBoundaryController::RegionSets(QSet<QString> &work, QSet<QString> &excluded) const
{
    excluded = ToSet(ConsoleParam(ExcludedRegionsParam).toStringList());
    work = ToSet(ConfigManager && ConfigManager->HasParam(WorkRegionsParam) ? ConsoleParam(WorkRegionsParam).toStringList()
                                                                            : CategoriesInUse());
}

bool TBoundaryController::IsPointInWorkRegion(const TWorldPoint &point) const
{
    QReadLocker locker(&m_BoundaryLock);
    QSet<QString> work;
    QSet<QString> excluded;
    RegionSets(work, excluded);
    return m_ActiveSet.IsPointInsideRegion(point, work, excluded);
}

// The region names and the geometry are read under one lock, so the categories used as fallback
// belong to the same boundaries that are combined here.
std::vector<std::vector<TWorldPoint>> TBoundaryController::ComputeRegion(float offset, bool exclusionsBeforeOffset,
                                                                         bool flaggedExclusionsOnly,
                                                                         std::vector<int> *groups) const
{
    QReadLocker locker(&m_BoundaryLock);
    QSet<QString> work;
    QSet<QString> excluded;
    RegionSets(work, excluded);
    return m_ActiveSet.ComputeRegion(work, excluded, offset, exclusionsBeforeOffset, flaggedExclusionsOnly, groups);
}

// Neighbouring fields.

std::vector<std::vector<TWorldPoint>> TBoundaryController::GetInactiveBoundaries() const
{
    // Held for the whole call, with the inactive lock taken inside it. Code that needs both locks
    // must keep this order, or two threads can block each other.
    QReadLocker locker(&m_BoundaryLock);
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    // With task data enabled the neighbours come from the ISO manager alone and are not cached;
    // without a manager there are none.
    if (VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled()) {
        TISO_Manager *iso = ConsoleIsoManager();
        return iso ? TTaskDataHelper::GetRelatedFieldBoundaries(iso, reference, MAX_REFERENCE_POINT_LENGTH)
                   : std::vector<std::vector<TWorldPoint>>();
    }
    const QString farm = QStringLiteral("%1/%2/%3/%4")
                             .arg(TSystemSettings::GetInternalDrivePath(), TSystemSettings::ClientsFolder,
                                  ConsoleParam(ActiveClientParam).toString(),
                                  ConsoleParam(ActiveFarmParam).toString());
    std::vector<std::vector<TWorldPoint>> rings;
    const QDir farmFolder(farm);
    if (!farmFolder.exists())
        return rings;
    const QString activeField = ConsoleParam(ActiveFieldParam).toString();
    // Each subfolder of the active farm is taken as a field. Sorting by name keeps the order of
    // the rings the same from call to call.
    for (const QFileInfo &field : farmFolder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (field.fileName() == activeField)
            continue;
        // A write lock even for a lookup, because a miss inserts. It is taken anew for each field,
        // so ClearInactiveBoundaries can get in between two of them.
        QWriteLocker inactive(&m_InactiveLock);
        const QString path = field.absoluteFilePath();
        auto cached = m_InactiveCache.find(path);
        // A field is read from disk once, and an empty result is cached too. Its rings stay
        // relative to the reference position of that moment until ClearInactiveBoundaries empties
        // the cache.
        if (cached == m_InactiveCache.end()) {
            TFieldBoundarySet set;
            BoundaryHelpers::LoadBoundariesFromShapeFiles(set, path, reference);
            cached = m_InactiveCache.insert(path, set);
        }
        for (const std::vector<TWorldPoint> &ring : cached->GetLocalRings())
            rings.push_back(ring);
    }
    return rings;
}

// Makes the next GetInactiveBoundaries call read the fields again, against the reference position
// valid then.
void TBoundaryController::ClearInactiveBoundaries()
{
    {
        QWriteLocker locker(&m_InactiveLock);
        m_InactiveCache.clear();
    }
    emit InactiveBoundaryChanged();
}

// Boundaries from coverage.

void TBoundaryController::CreateBoundariesFromCoverage(TPath *coveragePath)
{
    // Held to the end, so that a fast answer cannot look at the job or its number before both are
    // set.
    QWriteLocker locker(&m_BoundaryLock);
    QObject *previous = m_CoverageJob;
    Retire(previous);
    const float growth = m_Features && m_Features->IsAvailable(LimitFeature) ? CoverageGrowthWithLimit
                                                                             : CoverageGrowth;
    m_CoverageJob = new BoundaryHelpers::TBoundaryFromCoverage(coveragePath, growth, CoverageMinimumArea);
    connect(m_CoverageJob, &BoundaryHelpers::TBoundaryFromCoverage::Progress, this,
            &TBoundaryController::BoundaryFromCoverageProgress);
    // A retired job's answer may already wait in this thread's queue when the job is
    // disconnected; its sender is then gone, so only the job's number tells it apart
    // from the current job's answer (whose result it would otherwise read early).
    const quint64 job = ++m_CoverageJobNumber;
    // With this controller as the context, the answer runs in the controller's thread and is
    // dropped if the controller is gone.
    connect(m_CoverageJob, &BoundaryHelpers::TBoundaryFromCoverage::Complete, this, [this, job] {
        {
            QReadLocker locker(&m_BoundaryLock);
            if (job != m_CoverageJobNumber)
                return;
        }
        // Called after the read lock's block has ended, because the handler takes the same lock
        // for writing and would otherwise wait for itself.
        OnBoundaryFromCoverageComplete();
    });
    if (m_WorkerThread)
        m_WorkerThread->MoveToThisThread(m_CoverageJob);
    // Queued, so the calculation starts from the event loop of the thread the job lives in and not
    // inside this call.
    QMetaObject::invokeMethod(m_CoverageJob, "Calculate", Qt::QueuedConnection);
}

// Adds the finished job's new rings and reports how many there were. The job object stays in place
// until the next request or the destructor retires it.
void TBoundaryController::OnBoundaryFromCoverageComplete()
{
    int numAdded = 0;
    {
        QWriteLocker locker(&m_BoundaryLock);
        if (m_CoverageJob) {
            const std::vector<std::vector<TWorldPoint>> rings = m_CoverageJob->GetResult();
            // The rings are all compared with the old boundaries before the first is added, so
            // rings of one result are not matched against each other. The pointers stay valid
            // because the result list does not change.
            std::vector<const std::vector<TWorldPoint> *> added;
            for (const std::vector<TWorldPoint> &ring : rings) {
                if (!m_ActiveSet.IsDuplicateBoundary(ring, MatchingFraction))
                    added.push_back(&ring);
            }
            for (const std::vector<TWorldPoint> *ring : added)
                m_ActiveSet.AddBoundaryFromRing(*ring, TFieldBoundaryAttributes());
            numAdded = int(added.size());
            const int language = ConsoleParam(LanguageParam).toInt();
            // Of three rings with one already known, 2 is reported. No rings at all gives -1 for
            // languages 0 to 2 and 0 for others, while 0 also means that all rings matched.
            if (rings.empty() && language >= 0 && language <= LastLanguageWithNoRingMessage)
                numAdded = -1;
        }
    }
    emit BoundaryFromCoverageComplete(numAdded);
    emit ActiveBoundaryChanged();
    SaveBoundaries();
}

// The nearby-field search.

void TBoundaryController::FindNearbyField(QObject *receiver, const char *slot)
{
    QWriteLocker locker(&m_BoundaryLock);
    QObject *previous = m_FieldFinder;
    Retire(previous);
    m_FieldFinder = new TFieldFinder;
    if (m_WorkerThread)
        m_WorkerThread->MoveToThisThread(m_FieldFinder);
    // A replaced search may have answered already, its answer waiting in the receiver's
    // queue where disconnecting no longer reaches it: only the search's number tells it
    // from the current search's answer. The number outlives this controller, whose end
    // silences every search.
    const quint64 search = ++*m_FieldSearchNumber;
    const QMetaObject *type = receiver->metaObject();
    // SLOT() puts a code character before the signature, which slot + 1 skips. Normalising the
    // rest lets differences in spacing or const references still match.
    const QMetaMethod answer = type->method(type->indexOfMethod(QMetaObject::normalizedSignature(slot + 1)));
    if (!answer.isValid())
        qWarning("TBoundaryController::FindNearbyField: %s has no %s", type->className(), slot + 1);
    // The receiver is the context, so the lambda already runs in its thread and can invoke the
    // slot directly; the connection ends when the receiver is destroyed.
    connect(m_FieldFinder, &TFieldFinder::Finished, receiver,
            [current = m_FieldSearchNumber, search, receiver, answer](const NearbyFieldData &fieldData) {
                if (*current == search)
                    answer.invoke(receiver, Qt::DirectConnection, Q_ARG(NearbyFieldData, fieldData));
            });
    QMetaObject::invokeMethod(m_FieldFinder, "FindNearbyField", Qt::QueuedConnection);
}

// Boundary recording.

int TBoundaryController::GetRecordingState() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_RecordingState;
}

// Fails with the field controller's reason if that one objects; without a field controller
// recording is allowed. Points already held are kept, so starting after a pause continues the same
// line.
bool TBoundaryController::StartBoundaryRecording(QString &reason)
{
    if (FieldControllerPtr && !FieldControllerPtr->IsBoundaryRecordingAllowed(reason))
        return false;
    {
        QWriteLocker locker(&m_BoundaryLock);
        m_RecordingState = Recording;
    }
    emit BoundaryRecordingStateChanged();
    return true;
}

// Sets the state without asking the field controller, unlike StartBoundaryRecording, and leaves
// the recorded points alone.
void TBoundaryController::SetRecordingState(int state)
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        m_RecordingState = state;
    }
    emit BoundaryRecordingStateChanged();
}

void TBoundaryController::OnMasterSwitchChanged(bool on)
{
    // Only Recording and RecordingPaused are exchanged, so the master switch never begins a
    // recording. Switching on ends a pause whatever caused it.
    if (ConsoleParam(PauseWithMasterParam).toBool()) {
        QWriteLocker locker(&m_BoundaryLock);
        if (on && m_RecordingState == RecordingPaused)
            m_RecordingState = Recording;
        else if (!on && m_RecordingState == Recording)
            m_RecordingState = RecordingPaused;
    }
    emit BoundaryRecordingStateChanged();
}

// Positions that arrive while recording is paused or stopped are dropped. The signal is sent only
// when AddPoint reports true, and after the lock is released.
void TBoundaryController::AddRecordingPoint(const TWorldPoint &point)
{
    bool committed = false;
    {
        QWriteLocker locker(&m_BoundaryLock);
        if (m_RecordingState == Recording)
            committed = m_PartialBoundary.AddPoint(point);
    }
    if (committed)
        emit PartialBoundaryTailChanged();
}

// Turns the recorded points into a boundary and ends the recording. With fewer than three points
// no boundary is made, but the points are discarded and the state is reset all the same.
void TBoundaryController::CompleteBoundaryRecording()
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        std::vector<TWorldPoint> ring = m_PartialBoundary.GetPoints();
        const std::vector<TWorldPoint> tail = m_PartialBoundary.GetTail();
        // The tail is kept apart from the points; without it the ring would miss the last stretch
        // driven.
        ring.insert(ring.end(), tail.begin(), tail.end());
        if (ring.size() >= 3) {
            // Closes the ring by repeating its first point, so three recorded points give a ring
            // of four.
            ring.push_back(ring.front());
            // The job's own lists as stored: a recording inside a work region is an
            // exclusion only where the job says the region is work.
            const QSet<QString> excluded = ToSet(ConsoleParam(ExcludedRegionsParam).toStringList());
            const QSet<QString> work = ToSet(ConsoleParam(WorkRegionsParam).toStringList());
            // Tested before the new ring joins the set, which could otherwise count as its own
            // surroundings. Only the first point decides, so a ring that crosses a region's edge
            // is judged by where it began.
            const bool inside = m_ActiveSet.IsPointInsideRegion(ring.front(), work, excluded);
            const TBrandSpecifics *brand = m_Features ? m_Features->GetBrandSpecifics() : nullptr;
            TFieldBoundaryAttributes attributes;
            attributes.m_RegionType = inside ? RegionTypeExcluded : RegionTypeWork;
            // The headland flag can only be set on an exclusion, and only if the brand asks for it
            // by default.
            attributes.m_ExclusionHeadland = inside && brand && brand->UseExclusionHeadlandsByDefault();
            m_ActiveSet.AddBoundaryFromRing(ring, attributes);
        }
        m_RecordingState = NotRecording;
        m_PartialBoundary.Clear();
    }
    SaveBoundaries();
    emit PartialBoundaryTailChanged();
    emit BoundaryRecordingStateChanged();
    emit ActiveBoundaryChanged();
    if (VerdaControllerPtr) {
        // The headland is switched off before the swaths are updated, so the update already works
        // without it.
        VerdaControllerPtr->SetHeadlandActive(false);
        VerdaControllerPtr->UpdateSwaths();
    }
}

std::vector<TWorldPoint> TBoundaryController::GetPartialBoundaryPoints() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_PartialBoundary.GetPoints();
}

std::vector<TWorldPoint> TBoundaryController::GetPartialBoundaryTail() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_PartialBoundary.GetTail();
}

// Works out where the boundary point lies: a base on the implement or at the GPS position, moved
// along the direction of travel by the front offset and then sideways by the edge and side offset.
TBoundaryRecordingPoint TBoundaryController::GetVehicleBoundaryPoint() const
{
    const TGlobalVehImplementState state;
    TBoundaryRecordingPoint result;
    result.position = ConsoleParam(RecordingPositionParam).toInt();
    TWorldPoint base;
    if (result.position == ImplementFront || result.position == ImplementRear) {
        result.direction = state.GetImplementHeading();
        // The edge is measured backwards, hence the minus: an edge of 1.5 puts the base 1.5 behind
        // the implement point, one of -2 puts it 2 ahead.
        base = state.GetImplementPoint() - result.direction * ImplementEdge(state, result.position == ImplementFront);
    } else {
        result.direction = state.GetHeadingVector();
        base = state.GetGPSPosition();
    }
    const TWorldPoint &d = result.direction;
    base += d * ConsoleParam(FrontOffsetParam).toFloat();
    // Positive distances lie on the right-hand recording side.
    const TWorldPoint across(-d.y, d.x);
    const bool leftSide = ConsoleParam(RecordingSideParam).toInt() == 0;
    const float sideOffset = ConsoleParam(SideOffsetParam).toFloat();
    // A positive side offset moves the point outwards on either side: with edges at -3 and 3 and
    // an offset of 0.5, the left side gives -3.5 and the right side 3.5.
    const float lateral = GetImplementLateralEdge(leftSide) + (leftSide ? -sideOffset : sideOffset);
    result.point = base + across * lateral;
    return result;
}

// Gives the outermost edge over all booms, negative to the left. Two booms 6 wide with centres at
// -3 and 3 give -6 for the left edge and 6 for the right.
float TBoundaryController::GetImplementLateralEdge(bool leftEdge) const
{
    const int booms = ConsoleParam(BoomCountParam).toInt();
    // Without booms the implement has no width: the boundary runs through its point.
    if (booms < 1)
        return 0.0f;
    const TGlobalVehImplementState state;
    float edge = leftEdge ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    for (int boom = 0; boom < booms; ++boom) {
        const float centre = state.GetLateralPoint(boom).y;
        const float half = state.GetImplementDimension(boom) * 0.5f;
        edge = leftEdge ? std::min(edge, centre - half) : std::max(edge, centre + half);
    }
    return edge;
}

// 0 records on the left side, any other value on the right. This and the accessors below touch
// configuration parameters only and so take no boundary lock.
int TBoundaryController::GetBoundaryOffsetChoiceA() const
{
    return ConsoleParam(RecordingSideParam).toInt();
}

void TBoundaryController::SetBoundaryOffsetChoiceA(int side)
{
    ConsoleSetParam(RecordingSideParam, side);
}

// The sideways distance beyond the implement's edge; a negative one moves the point inwards.
float TBoundaryController::GetBoundaryOffsetValueA() const
{
    return ConsoleParam(SideOffsetParam).toFloat();
}

void TBoundaryController::SetBoundaryOffsetValueA(float offset)
{
    ConsoleSetParam(SideOffsetParam, double(offset));
}

// 1 is the implement's front and 2 its rear; other values record from the GPS position with the
// vehicle's heading.
int TBoundaryController::GetBoundaryOffsetChoiceB() const
{
    return ConsoleParam(RecordingPositionParam).toInt();
}

void TBoundaryController::SetBoundaryOffsetChoiceB(int position)
{
    ConsoleSetParam(RecordingPositionParam, position);
}

// The distance along the direction of travel, with positive values ahead of the chosen position.
float TBoundaryController::GetBoundaryOffsetValueB() const
{
    return ConsoleParam(FrontOffsetParam).toFloat();
}

void TBoundaryController::SetBoundaryOffsetValueB(float offset)
{
    ConsoleSetParam(FrontOffsetParam, double(offset));
}

// The flag is stored and the lock released before the layer update, so a redraw that asks for the
// flag gets the new value without waiting on this call.
void TBoundaryController::SetOffsetPreviewActive(bool active)
{
    {
        QWriteLocker locker(&m_BoundaryLock);
        m_OffsetPreviewActive = active;
    }
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateVehicleLayer();
}

bool TBoundaryController::IsOffsetPreviewActive() const
{
    QReadLocker locker(&m_BoundaryLock);
    return m_OffsetPreviewActive;
}
