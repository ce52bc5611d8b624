#include "TTaskDataExporter.h"

#include "ConsoleIsoManager.h"
#include "STaskNames.h"
#include "TISO_Manager.h"
#include "TIsobusControllerServices.h"
#include "TJobExportRecord.h"
#include "TJobExportResult.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TFileSystemHelper.h"
#include "TTaskDataHelper.h"

#include "Task_data_summary.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using TC::Task_data::Elements::Client::Element_man;
using TC::Task_data::Elements::Client::Partfield;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// The folder, relative to the export's private folder, made when it is not there.
QString MakeFolder(const QDir &destination, const QString &relative)
{
    if (!destination.exists(relative))
        destination.mkpath(relative);
    return destination.absoluteFilePath(relative);
}

// The task's names over the placeholders of what it lacks.
STaskNames TaskNames(const Task &task)
{
    STaskNames names {QStringLiteral("NoClient"), QStringLiteral("---"),     QStringLiteral("NoFarm"),
                      QStringLiteral("---"),      QStringLiteral("NoField"), QStringLiteral("---"),
                      QStringLiteral("NoJob"),    QStringLiteral("---")};
    TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
    return names;
}

// The first AB-line file anywhere below the folder, in the order the file system gives.
QFileInfo FirstABLineFile(const QString &folder)
{
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isFile() && entry.suffix() == QLatin1String("ini"))
            return entry;
    }
    return QFileInfo();
}

} // namespace

QString TTaskDataExporter::WalkRootOf(const QString &target)
{
    QString drive;
    if (TSystemSettingsProxy().GetExternalDrivePath(drive) && !drive.isEmpty()) {
        const QString root = QDir::cleanPath(drive);
        if (target == root || target.startsWith(root + QLatin1Char('/')))
            return root;
    }
    return target;
}

bool TTaskDataExporter::Publish(const QString &relative)
{
    if (!m_Staging)
        return false;
    // A form written again (in the room of an earlier export) is moved once.
    if (!m_Marked.contains(relative))
        m_Marked.append(relative);
    return true;
}

QStringList TTaskDataExporter::PublishMarked()
{
    QStringList refused;
    for (const QString &relative : qAsConst(m_Marked)) {
        // The names stay as written: task controllers look for "TASKDATA.XML" in capitals.
        if (m_Staging && m_Staging->Publish(relative))
            continue;
        qWarning("Task data export: %s could not be written below %s", qPrintable(relative), qPrintable(m_Target));
        refused.append(relative);
    }
    return refused;
}

bool TTaskDataExporter::ExportCsv(const TaskList &tasks, QStringList &)
{
    // The summary covers the whole task data; the tasks only count for the progress.
    const QString name = QStringLiteral("%1.csv").arg(m_Name);
    // A summary that could not be written fails the export.
    const QString folder = m_Destination.absolutePath();
    const Task_data taskData = m_TaskData;
    const QChar decimal = QLatin1Char(m_DecimalSeparator.toLatin1());
    bool written = false;
    RunOnTaskDataThread([&] {
        // The console's own worked area stands in where a task's implements logged none.
        QHash<QString, double> workedAreas;
        if (const TISO_Manager *manager = ConsoleIsoManager()) {
            const Task selected = manager->GetSelectedTask();
            const double worked = manager->GetConsoleWorkedArea(selected);
            if (worked >= 0.0)
                workedAreas.insert(selected.get_id_as_string(), worked);
        }
        written = TC::Task_data::Elements::Enhanced::Task_data(taskData).write_csv_summary(folder, QLatin1Char(';'),
                                                                                            decimal, name, workedAreas);
    });
    written = written && Publish(name);
    AddSteps(tasks.size());
    return written;
}

bool TTaskDataExporter::ExportShapefiles(const TaskList &tasks, QStringList &)
{
    const QString relative = QStringLiteral("TASKDATA_SHAPE/%1").arg(m_Name);
    MakeFolder(m_Destination, relative);
    QList<Partfield> fields;
    QHash<QString, QString> fieldFolders;
    RunOnTaskDataThread([&] {
        // Each field once, found in one step: tens of thousands of tasks each on a field of
        // its own would otherwise compare every field with all before it.
        QSet<const void *> listed;
        for (const Task &task : tasks) {
            if (Stopped())
                return;
            const Partfield partfield(task.partfield().target());
            if (partfield.valid() && !listed.contains(partfield.node().get())) {
                listed.insert(partfield.node().get());
                fields.append(partfield);
            }
            const STaskNames names = TaskNames(task);
            if (partfield.valid())
                fieldFolders.insert(partfield.get_id_as_string(), QStringLiteral("%1/%2/%3").arg(
                                                                      names.ClientFileName, names.FarmFileName,
                                                                      names.FieldFileName));
        }
    });
    const QString clients = TSystemSettings::GetInternalDrivePath() + QLatin1Char('/') +
                            TSystemSettingsProxy().GetCFFRoot() + QLatin1Char('/') + TSystemSettings::ClientsFolder;
    const int n = tasks.size();
    const int count = fields.size();
    for (int j = 1; j <= count; ++j) {
        if (Stopped())
            return false;
        const Partfield &partfield = fields[j - 1];
        QString fileName;
        QString id;
        RunOnTaskDataThread([&] {
            fileName = partfield.designator().get();
            id = partfield.get_id_as_string();
        });
        if (fileName.isEmpty())
            fileName = id;
        fileName.replace(m_FileNameRegExp, QStringLiteral("x"));
        const QString base = m_Destination.absoluteFilePath(relative + QLatin1Char('/') + fileName);
        RunOnTaskDataThread([&] {
            TTaskDataHelper::WritePartfieldShapefiles(partfield, base, QStringLiteral("_boundary"),
                                                      QStringLiteral("_exzone"));
        });
        const auto folder = fieldFolders.constFind(id);
        if (folder != fieldFolders.cend()) {
            const QString lines = clients + QLatin1Char('/') + *folder + QLatin1Char('/') + TSystemSettings::ABLinesFolder;
            const QFileInfo line = QDir(lines).exists() ? FirstABLineFile(lines) : QFileInfo();
            if (line.isFile())
                TTaskDataHelper::WriteABLineShapefile(line, base, QStringLiteral("_line"));
        }
        emit Progress(int((double(m_DoneSteps) + double(j) * n / count) / m_TotalSteps * 100.0));
    }
    const bool published = Publish(relative);
    AddSteps(n);
    return published;
}

TExportFailedError TTaskDataExporter::ExportIsoXml(Task_data taskData, QStringList &)
{
    const QString folder = MakeFolder(m_Destination, QStringLiteral("TASKDATA/TASKDATA_%1").arg(m_Name));
    // The standard's upper-case name, which readers on case-sensitive systems look for.
    const QString path = folder + QLatin1Char('/') + TSystemSettings::TaskDataXml;
    bool saved = false;
    bool allocated = false;
    RunOnTaskDataThread([&taskData, &path, &saved, &allocated] {
        Task_data root = taskData.get_root();
        if (!root.valid())
            return;
        root.data_xfer_origin().set(2, true);
        TTaskDataHelper::StampConsoleRootAttributes(root);
        saved = root.get_element_man().save_to_xml(path.toUtf8(), false);
        for (int index = 0; saved && !allocated && index < root.num_tasks(); ++index) {
            const Task task = root.get_tasks(index);
            allocated = task.num_time_logs() > 0 && task.num_product_allocation() > 0;
        }
    });
    if (!saved || Stopped())
        return ExportUnexpectedError;
    // The allocations go beside the time logs they were in force for: a pass over the
    // whole written document, which a set of planned tasks without logs does not need.
    if (allocated)
        TTaskDataHelper::InsertProductAllocationsAtTimeLogs(path);
    // Its step counts once it is in place.
    return Publish(QStringLiteral("TASKDATA")) ? ExportSuccess : ExportUnexpectedError;
}

bool TTaskDataExporter::ExportPdfReports(const TaskList &tasks, QStringList &)
{
    const QString relative = QStringLiteral("TASKDATA_PDF/%1").arg(m_Name);
    const QString folder = MakeFolder(m_Destination, relative);
    for (const Task &task : tasks) {
        if (Stopped())
            return false;
        const STaskNames names = TaskNames(task);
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
            if (IsobusControllerServices)
                IsobusControllerServices->WriteJobReportPdf(report, record);
        }
        record.DeleteObjects();
        record.Clear();
        AddSteps(1);
    }
    return Publish(relative);
}
