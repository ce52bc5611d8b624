#include "TTaskDataExporter.h"

#include "STaskNames.h"
#include "TJobExportRecord.h"
#include "TLoggingCoordinator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"

using TC::Task_data::Elements::Client::Element_man;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// The folder, relative to the destination, made when it is not there.
QString MakeFolder(const QDir &destination, const QString &relative)
{
    if (!destination.exists(relative))
        destination.mkpath(relative);
    return destination.absoluteFilePath(relative);
}

} // namespace

TExportFailedError TTaskDataExporter::ExportIsoXml(Task_data taskData, QStringList &)
{
    const QString folder = MakeFolder(m_Destination, QStringLiteral("TASKDATA/TASKDATA_%1").arg(m_Name));
    const QString path = folder + QStringLiteral("/TASKDATA.xml");
    bool saved = false;
    RunOnTaskDataThread([&taskData, &path, &saved] {
        Task_data root = taskData.get_root();
        if (!root.valid())
            return;
        root.data_xfer_origin().set(2, true);
        saved = root.get_element_man().save_to_xml(path.toUtf8(), false);
    });
    if (!saved)
        return ExportUnexpectedError;
    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(path);
    AddSteps(1);
    return ExportSuccess;
}

void TTaskDataExporter::ExportPdfReports(const TaskList &tasks, QStringList &)
{
    const QString folder = MakeFolder(m_Destination, QStringLiteral("TASKDATA_PDF/%1").arg(m_Name));
    for (const Task &task : tasks) {
        STaskNames names {QStringLiteral("NoClient"), QStringLiteral("---"),     QStringLiteral("NoFarm"),
                          QStringLiteral("---"),      QStringLiteral("NoField"), QStringLiteral("---"),
                          QStringLiteral("NoJob"),    QStringLiteral("---")};
        TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
        const QString jobFile = TSystemSettingsProxy().GetJobFilePath(names.ClientFileName, names.FarmFileName,
                                                                      names.FieldFileName, names.TaskFileName);
        TJobExportRecord record;
        if (record.Load(jobFile) == TJobExportResult::Success) {
            record.task = task;
            QString baseName;
            task.designator().get(baseName);
            if (baseName.isEmpty())
                baseName = task.get_id_as_string();
            baseName.replace(m_FileNameRegExp, QStringLiteral("x"));
            const QString report = folder + QLatin1Char('/') + baseName + TSystemSettings::PdfExtension;
            if (VerdaControllerPtr && VerdaControllerPtr->m_loggingCoordinator)
                VerdaControllerPtr->m_loggingCoordinator->WriteJobReportPdf({report}, record);
        }
        record.DeleteObjects();
        record.Clear();
        AddSteps(1);
    }
}
