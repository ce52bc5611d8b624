#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "CoordinatorMessage.h"

#include <QMutexLocker>

using namespace VerdaControllerShared;

// The export requests of the job controller. The logging coordinator takes the options,
// the selection and the jobs back with GetExportFlags, GetExportSelection and
// TakeExportJobList when it handles the posted message.

void TVerdaController::RequestJobExport(int target, TJobExportOptions &options)
{
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Export job"));
    m_jobExportDone = false;
    {
        QMutexLocker locker(&m_exportMutex);
        m_exportOptions = options;
        m_exportSelection = 1 << target;
    }
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::ExportJobType);
}

void TVerdaController::RequestMultipleJobReportsExport(const QList<QFileInfo> &jobs, TJobExportOptions &options,
                                                       int targetMask)
{
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Export multiple jobs"));
    m_jobExportDone = false;
    {
        QMutexLocker locker(&m_exportMutex);
        m_exportFiles = jobs;
        m_exportOptions = options;
        m_exportSelection = targetMask;
    }
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::ExportMultipleJobsType);
}

void TVerdaController::RequestCropvaneJobExport()
{
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Export data-exchange job"));
    m_cropvaneExportDone = false;
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::ExportDataExchangeType);
}
