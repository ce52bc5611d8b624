#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "CoordinatorMessage.h"

#include <QMutexLocker>

using namespace VerdaControllerShared;

void TVerdaController::ExportMultipleJobs(const QList<QFileInfo> &jobs, const TJobExportOptions &options,
                                          int selection)
{
    LogFiltered(16, 0, 1, 10, QString(), QStringLiteral("Export multiple jobs"));
    m_jobExportDone = false;
    {
        QMutexLocker locker(&m_exportMutex);
        m_exportFiles = jobs;
        m_exportOptions = options;
        m_exportSelection = selection;
    }
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::ExportMultipleJobsType);
}

void TVerdaController::ExportJob(int destination, const TJobExportOptions &options)
{
    LogFiltered(16, 0, 1, 10, QString(), QStringLiteral("Export job"));
    m_jobExportDone = false;
    {
        QMutexLocker locker(&m_exportMutex);
        m_exportOptions = options;
        // One bit per destination; the shift is taken modulo the word's width.
        m_exportSelection = int(1u << (unsigned(destination) & 31u));
    }
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::ExportJobType);
}

void TVerdaController::ExportCropvaneJob()
{
    LogFiltered(16, 0, 1, 11, QString(), QStringLiteral("Export Cropvane job"));
    m_cropvaneExportDone = false;
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::ExportDataExchangeType);
}

void TVerdaController::OnJobExportComplete(int success)
{
    m_jobExportDone = true;
    emit JobExportComplete(success);
}

// The results belong to the logging coordinator's export: passed on, never copied or
// freed here.
void TVerdaController::OnExportMultipleJobReportsCompleted(QVector<TJobExportResult *> results)
{
    m_jobExportDone = true;
    emit ExportMultipleJobReportsCompleted(results);
}

void TVerdaController::OnCropvaneJobExportComplete(int success)
{
    m_cropvaneExportDone = true;
    emit CropvaneJobExportComplete(success);
}

void TVerdaController::OnZenfaJobExportComplete(int success)
{
    emit ZenfaJobExportComplete(success);
}
