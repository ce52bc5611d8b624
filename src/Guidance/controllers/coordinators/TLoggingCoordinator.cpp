/*
 * Turns coordinator messages into restores, exports and the storing of job information, and
 * answers through signals. A restore asks DeferUntilReference first; without a reference point it
 * leaves just its pending flag, and OnReferencePointSet later runs the flagged ones, boundary
 * first and coverage last. The line, pivot and curve restores load the active file, clear the
 * steering path, send the new pattern to the steering and then emit NewGuideline. The coverage
 * restore goes over the booms twice, because the flush shared by the booms must be resolved
 * between naming the files and opening them.
 */
#include "TLoggingCoordinator.h"

#include "ConsoleObjects.h"
#include "ControllersNumbers.h"

#include "CoordinatorMessage.h"
#include "FeatureQueries.h"
#include "TABLinePatternProxy.h"
#include "TASCCoordinator.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TCoverageFile.h"
#include "TCurvePatternProxy.h"
#include "TDataLoader.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobExportOptions.h"
#include "TJobInfo.h"
#include "TPath.h"
#include "TPivotPatternProxy.h"
#include "TQueue.h"
#include "TSteeringAPI.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TWorldModel.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMetaObject>
#include <QReadLocker>
#include <QWriteLocker>

namespace {

// The guidance modes a restored pattern is announced with.
constexpr int ABLineMode = 0;

bool IsReferenceDataReceived()
{
    return TGPSInfoProxy().IsReferenceDataReceived();
}

// A restore that runs before the reference point only remembers that it is due.
bool DeferUntilReference(bool &pending)
{
    // With the reference known the flag is left as it is; the calling restore lowers it after its
    // own work.
    if (IsReferenceDataReceived())
        return false;
    pending = true;
    return true;
}

void ClearSteeringPath()
{
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->ClearPath();
}

} // namespace

TLoggingCoordinator::TLoggingCoordinator() : TThreadedObject(QStringLiteral("LoggingCoordinator"))
{
    // The multi-job report results cross threads; the vector is copied and freed, the
    // results themselves belong to the receiver.
    qRegisterMetaType<QVector<TJobExportResult *>>("QVector<TJobExportResult*>");
}

void TLoggingCoordinator::Stop()
{
    // Set before the base class call, so that an export loop still holding the thread sees it
    // ahead of its next job and returns.
    m_StopRequested = true;
    TThreadedObject::Stop();
}

void TLoggingCoordinator::Initialise()
{
}

void TLoggingCoordinator::Finalise()
{
}

void TLoggingCoordinator::OnReferencePointSet()
{
    RunPendingRestores();
}

void TLoggingCoordinator::HandleMessage(int messageDomain, int messageType)
{
    // The numbers are compared as 16-bit values, so bits above the low 16 play no part.
    const quint16 domain = quint16(messageDomain);
    const quint16 type = quint16(messageType);
    if (domain == CoordinatorMessage::FieldDomain) {
        if (type == CoordinatorMessage::RestoreBoundaryType)
            RestoreBoundary();
        return;
    }
    if (domain != CoordinatorMessage::JobDomain)
        return;
    // A pattern is announced even when its restore waits for the reference point.
    switch (type) {
    case CoordinatorMessage::RestoreABLineType:
        RestoreABLine();
        emit NewPatternRestored(ABLineMode);
        break;
    case CoordinatorMessage::RestorePivotType:
        RestorePivot();
        emit NewPatternRestored(PivotMode);
        break;
    case CoordinatorMessage::RestoreCurveType:
        RestoreCurve();
        // One stored curve serves both curve modes, so listeners of either mode must hear of it.
        emit NewPatternRestored(AdaptiveCurveMode);
        emit NewPatternRestored(IdenticalCurveMode);
        break;
    case CoordinatorMessage::RestoreCoverageType:
        RestoreCoverage();
        break;
    case CoordinatorMessage::ExportJobType:
        ExportActiveJob();
        break;
    case CoordinatorMessage::StoreJobInformationType:
        StoreJobInformation();
        break;
    case CoordinatorMessage::ExportPlanningRecordType:
        HandleZenfaReportExport();
        break;
    case CoordinatorMessage::ExportDataExchangeType:
        HandleCropvaneJobExport();
        break;
    case CoordinatorMessage::RestoreGuidanceShapefileType:
        RequestGuidanceShapeFileRestore();
        // Unlike the other restores this one has no fixed mode: it is announced with the guidance
        // mode configured at this moment.
        emit NewPatternRestored(ConfigManager->GetParam(GuidanceModeParam).toInt());
        break;
    case CoordinatorMessage::ExportMultipleJobsType:
        ExportMultipleJobReports();
        break;
    default:
        // The data loader takes the job-based maps message itself.
        break;
    }
}

void TLoggingCoordinator::RestoreABLine()
{
    if (DeferUntilReference(m_ABLineRestorePending))
        return;
    TABLinePatternProxy().Load(TSystemSettingsProxy().GetActiveABLinePath());
    m_ABLineRestorePending = false;
    // The old path must go before the new line is sent; clearing afterwards could wipe what the
    // steering has just received.
    ClearSteeringPath();
    VerdaControllerPtr->SendABLineToSteering();
    emit NewGuideline();
    VerdaControllerPtr->UpdateSwaths();
    // Queued, so the slot runs in the event loop of the controller's thread and this thread does
    // not wait for it. The slot is found by name at run time: renaming it in the controller would
    // still compile here, but the call would fail.
    QMetaObject::invokeMethod(VerdaControllerPtr, "OnABLineRestored", Qt::QueuedConnection);
}

void TLoggingCoordinator::RestorePivot()
{
    if (DeferUntilReference(m_PivotRestorePending))
        return;
    TPivotPatternProxy().Load(TSystemSettingsProxy().GetActivePivotPath());
    m_PivotRestorePending = false;
    ClearSteeringPath();
    VerdaControllerPtr->SendPivotToSteering();
    emit NewGuideline();
}

void TLoggingCoordinator::RestoreCurve()
{
    if (DeferUntilReference(m_CurveRestorePending))
        return;
    TCurvePatternProxy().Load(TSystemSettingsProxy().GetActiveCurvePath(), TGPSInfoProxy().GetReferencePosition(),
                              true);
    ClearSteeringPath();
    VerdaControllerPtr->SendCurveToSteering();
    emit NewGuideline();
    m_CurveRestorePending = false;
}

// The controlled-traffic manager loads the shapefile when it hears the signal.
void TLoggingCoordinator::RequestGuidanceShapeFileRestore()
{
    if (DeferUntilReference(m_GuidanceShapeFileRestorePending))
        return;
    emit RestoreGuidanceShapeFile();
    m_GuidanceShapeFileRestorePending = false;
}

void TLoggingCoordinator::RestoreBoundary()
{
    if (DeferUntilReference(m_BoundaryRestorePending))
        return;
    const QString fieldPath = TSystemSettingsProxy().GetActiveFieldPath();
    // With no active field the folder is empty, and the boundary controller is still called with
    // it.
    const QString folder = fieldPath.isEmpty() ? QString() : QFileInfo(fieldPath).absolutePath();
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->LoadField(folder);
    // Where the headland feature is available, a restored boundary switches the headland off
    // before the swaths are updated.
    if (IsFeatureAvailable(HeadlandFeature))
        VerdaControllerPtr->SetHeadlandActive(false);
    VerdaControllerPtr->UpdateSwaths();
    m_BoundaryRestorePending = false;
    emit BoundaryRestored();
}

void TLoggingCoordinator::RestoreCoverage()
{
    if (DeferUntilReference(m_CoverageRestorePending))
        return;
    const TSystemSettingsProxy settings;
    const QString coverageFile = settings.GetActiveCoveragePath();
    // A configured count above TPath::BoomCount is cut, so the loops below do not index PathPtr
    // beyond that number.
    const int boomCount = qMin(ConfigManager->GetParam(BoomCountParam).toInt(), int(TPath::BoomCount));
    int jobLogNumber = 0;
    {
        // The number is copied and the job lock released before a path lock is taken, so this
        // method does not hold the two together.
        QReadLocker locker(&JobInfoPtr->GetLock());
        jobLogNumber = JobInfoPtr->GetJobLogNumber();
    }

    bool large = false;
    for (int i = 0; i < boomCount; ++i) {
        TPath *path = PathPtr[i];
        QWriteLocker locker(&path->lock);
        // The flush comes before SetFileName, while the path still has its previous file name.
        path->FlushSegments(true);
        // The coverage file learns the boom's sections when it is opened. Section control
        // sets them only with its first epoch, which may come after this restore: without
        // them every sample would be stored with no section on.
        path->SetSectionWidths(TASCCoordinator::GetSectionWidths(i));
        path->SetFileName(coverageFile, boomCount);
        // One large file is enough to turn on progress reporting for the whole restore, whichever
        // boom it belongs to.
        large = large || TPath::IsLargeCoverageFile(coverageFile, i);
    }
    if (large)
        emit RestoreCoverageInProgressSignal();

    // A cut in the middle of a flush of several booms is undone for all of them before
    // any reads its coverage.
    TCoverageFile::ResolveJointFlush(coverageFile, boomCount);

    const int activePath = ConfigManager->GetParam(ActivePathParam).toInt();
    const QString implement = settings.GetActiveImplement();
    const QString vehicle = settings.GetActiveVehicle();
    bool anyLoaded = false;
    // The second pass opens the files. The write lock is taken per boom, so other threads can use
    // the remaining paths while one boom loads.
    for (int j = 0; j < boomCount; ++j) {
        TPath *path = PathPtr[j];
        QWriteLocker locker(&path->lock);
        path->FlushSegments(true);
        // Per-boom loading progress only where it is worth showing.
        if (large) {
            // Disconnecting first keeps the connection single; a second one would deliver each
            // progress report twice. It is removed again after Open, as progress matters just
            // during the load.
            disconnect(path, &TPath::UpdateLoadingCoverageProgress, VerdaControllerPtr,
                       &TVerdaController::LoadingCoverageProgress);
            // Queued, so the controller's slot does not run inside this loop, where the path's
            // write lock is held.
            connect(path, &TPath::UpdateLoadingCoverageProgress, VerdaControllerPtr,
                    &TVerdaController::LoadingCoverageProgress, Qt::QueuedConnection);
        }
        bool loaded = false;
        // The guide-lock goes to the boom of the active path alone; the other booms get a null
        // pointer.
        path->Open(coverageFile, implement, vehicle, TGPSInfoProxy().GetReferencePosition(), jobLogNumber, loaded,
                   j == activePath ? ConsoleGuidelock() : nullptr);
        if (large) {
            disconnect(path, &TPath::UpdateLoadingCoverageProgress, VerdaControllerPtr,
                       &TVerdaController::LoadingCoverageProgress);
        }
        // This connection outlives the restore, unlike the progress one. Removing it first keeps a
        // repeated restore from doubling it.
        disconnect(path, &TPath::CoverageAdded, VerdaControllerPtr, &TVerdaController::OnCoverageAdded);
        connect(path, &TPath::CoverageAdded, VerdaControllerPtr, &TVerdaController::OnCoverageAdded,
                Qt::QueuedConnection);
        anyLoaded = anyLoaded || loaded;
    }
    if (large)
        emit RestoreCoverageCompletedSignal();

    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        // One boom with stored coverage is enough for the job to count as in progress.
        JobInfoPtr->SetJobInProgress(anyLoaded);
    }
    m_CoverageRestorePending = false;
    VerdaControllerPtr->SetJobLoadComplete(true);
    // The data loader is asked for the job's maps after the booms are opened and the job is marked
    // as loaded, not before.
    if (IsFeatureAvailable(PerPointDataFeature)) {
        PostQueueMessage(CoordinatorMessage::JobDomain, CoordinatorMessage::LoadJobBasedMapsType,
                         GetDataLoaderQueue(), nullptr, 0, TQueue::WaitForever);
    }
}

void TLoggingCoordinator::StoreJobInformation()
{
    QWriteLocker locker(&JobInfoPtr->GetLock());
    // With no active job the request does nothing.
    if (!TSystemSettingsProxy().GetActiveJob().isEmpty())
        JobInfoPtr->StoreToSettings();
}

void TLoggingCoordinator::RunPendingRestores()
{
    // Without this check a call that comes too early would just make the flagged restores set
    // their flags again.
    if (!IsReferenceDataReceived())
        return;
    // NewPatternRestored is not emitted on this road, because HandleMessage already announced the
    // pattern when its restore was asked for. Each restore lowers its own flag, so a second call
    // does not repeat it.
    if (m_BoundaryRestorePending)
        RestoreBoundary();
    if (m_ABLineRestorePending)
        RestoreABLine();
    if (m_PivotRestorePending)
        RestorePivot();
    if (m_CurveRestorePending)
        RestoreCurve();
    if (m_GuidanceShapeFileRestorePending)
        RequestGuidanceShapeFileRestore();
    if (m_CoverageRestorePending)
        RestoreCoverage();
}

TQueue *TLoggingCoordinator::GetDataLoaderQueue()
{
    // A lookup that finds nothing is not remembered as an answer: the pointer stays null and the
    // next call looks again.
    if (!m_DataLoaderQueue)
        m_DataLoaderQueue = TQueue::FindQueue(TDataLoader::QueueName);
    return m_DataLoaderQueue;
}

void TLoggingCoordinator::ExportActiveJob()
{
    const TSystemSettingsProxy settings;
    if (settings.GetActiveJob().isEmpty()) {
        emit JobExportComplete(TJobExportResult::NoActiveJob);
        return;
    }
    const QString jobFolder = QFileInfo(settings.GetActiveJobPath()).absolutePath();
    // This signal carries the result code alone, whereas the multi-job export hands over whole
    // result objects.
    emit JobExportComplete(
        ExportJob(jobFolder, VerdaControllerPtr->GetExportSelection(), VerdaControllerPtr->GetExportFlags())
            .errorResult);
}

void TLoggingCoordinator::ExportMultipleJobReports()
{
    QList<QFileInfo> jobs;
    // Without a list to take, neither the in-progress nor the completed signal is sent.
    if (!VerdaControllerPtr->TakeExportJobList(jobs))
        return;
    emit ExportMultipleJobReportsInProgress();
    // Targets and options are read once, so the jobs of one run share them even if the selection
    // changes meanwhile.
    const int targets = VerdaControllerPtr->GetExportSelection();
    const TJobExportOptions options = VerdaControllerPtr->GetExportFlags();
    QVector<TJobExportResult *> results;
    for (const QFileInfo &job : jobs) {
        if (m_StopRequested) {
            // No completed signal follows a stop, so no receiver takes over the results gathered
            // so far and they must be freed here.
            qDeleteAll(results);
            return;
        }
        results.append(new TJobExportResult(ExportJob(job.absoluteFilePath(), targets, options)));
    }
    emit ExportMultipleJobReportsCompleted(results);
}

void TLoggingCoordinator::HandleZenfaReportExport()
{
    // Unlike a restore, an export asked for too early is not remembered: it is answered at once
    // with StillLoading.
    emit ZenfaJobExportComplete(IsReferenceDataReceived() ? ExportZenfaReport() : TJobExportResult::StillLoading);
}

void TLoggingCoordinator::HandleCropvaneJobExport()
{
    // Readiness is judged here by the field value map, not by the reference point.
    emit CropvaneJobExportComplete(WorldModel.m_FieldValueMap.IsValid() ? ExportCropvaneJob()
                                                                        : TJobExportResult::StillLoading);
}
