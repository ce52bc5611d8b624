#ifndef TLOGGINGCOORDINATOR_H
#define TLOGGINGCOORDINATOR_H

#include "TJobExportResult.h"
#include "TThreadedObject.h"

#include <QString>

#include <atomic>

class TQueue;
struct TJobExportOptions;
class TJobExportRecord;
class TJobReportContext;

// The low-priority thread "LoggingCoordinator" that does a job's slow file work away
// from the GUI thread and the GPS road: after a job load it restores the job's guidance
// patterns, field boundaries and recorded coverage, it stores the job information on
// request and runs the job exports. The central controller drives it through its
// LoggingCoordinatorSignal (the coordinator message numbering). A restore asked for
// before the GPS reference point exists is remembered and run once the point is set.
class TLoggingCoordinator : public TThreadedObject
{
    Q_OBJECT

public:
    static constexpr QThread::Priority ThreadPriority = QThread::LowPriority;

    TLoggingCoordinator();

    // Tells a running multi-job export to end after the job in hand, then stops the
    // thread.
    void Stop() override;

signals:
    void JobExportComplete(int errorResult);
    void CropvaneJobExportComplete(int errorResult);
    void ZenfaJobExportComplete(int errorResult);
    void NewPatternRestored(int guidanceMode);
    void NewGuideline();
    void RestoreGuidanceShapeFile();
    void ExportMultipleJobReportsInProgress();
    void ExportMultipleJobReportsCompleted(QVector<TJobExportResult *> results);
    void RestoreCoverageInProgressSignal();
    void RestoreCoverageCompletedSignal();
    void BoundaryRestored();

public slots:
    void OnReferencePointSet();
    void HandleMessage(int messageDomain, int messageType);

protected:
    void Initialise() override;
    void Finalise() override;

private:
    // Each restore waits, with its pending flag, until the GPS reference point exists.
    void RestoreABLine();
    void RestorePivot();
    void RestoreCurve();
    void RequestGuidanceShapeFileRestore();
    void RestoreBoundary();
    void RestoreCoverage();
    void StoreJobInformation();
    void RunPendingRestores();

    // The exports answer with a job export result code.
    void ExportActiveJob();
    void ExportMultipleJobReports();
    void HandleZenfaReportExport();
    void HandleCropvaneJobExport();
    TJobExportResult ExportJob(const QString &jobFolder, int targets, const TJobExportOptions &options);
    int ExportZenfaReport();
    int ExportCropvaneJob();

    // The data loader's queue, looked up on first use.
    TQueue *GetDataLoaderQueue();

    TQueue *m_DataLoaderQueue = nullptr;
    // Set by the thread that stops the coordinator, read between the jobs of an export.
    std::atomic<bool> m_StopRequested {false};
    // Restores asked for before the reference point was known.
    bool m_BoundaryRestorePending = false;
    bool m_ABLineRestorePending = false;
    bool m_PivotRestorePending = false;
    bool m_CurveRestorePending = false;
    bool m_GuidanceShapeFileRestorePending = false;
    bool m_CoverageRestorePending = false;

public:
    // --- The parts of a job export; each runs on the calling thread ----------------------
    // Target masks: bit 0 the USB drive, bit 2 the online farm-data service.
    static constexpr int UsbTarget = 1;
    static constexpr int OnlineTarget = 4;

    // Renders the record's job report once and copies it to every target path in turn;
    // a job export result code (12 for no targets).
    int WriteJobReportPdf(const QStringList &targets, const TJobExportRecord &record);
    void DrawCoveragePages(TJobReportContext &context);
    void DrawRateMapPages(TJobReportContext &context);
    // The job's boundaries and coverage as shapefiles for the targets; false when a
    // file could not be written or the drive is missing for the USB target.
    bool ExportBoundaryShapefiles(int targets, const TJobExportRecord &record);
    bool ExportCoverageShapefiles(int targets, const TJobExportRecord &record);
    // One polygon shapefile per rate channel (or one of the coverage) into each folder.
    bool WriteCoverageShapefiles(const TJobExportRecord &record, const QStringList &folders,
                                 const QString &baseName);
    // The job's task data in a new time-stamped folder of the drive's "TASKDATA" folder;
    // false when the drive is missing or a file could not be copied.
    bool CopyTaskDataToUsb(const QString &jobFolder);
    // The job's per-point data as CSV and INI and, with shapefiles asked for, its N-rate
    // map; false when the drive is missing for the USB target or a step failed.
    bool ExportPerPointDataAndNRate(int targets, const TJobExportOptions &options, const TJobExportRecord &record);
    static bool HasPerPointDataFile(const QString &jobFolder);

private:
    friend class TLoggingCoordinatorExportTest;
};

#endif
