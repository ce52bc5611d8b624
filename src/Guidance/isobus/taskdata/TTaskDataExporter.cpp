#include "TTaskDataExporter.h"

#include "ConsoleIsoManager.h"

#include "TISO_Manager.h"
#include "TIsobusControllerServices.h"
#include "TTaskDataHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>
#include <QWriteLocker>

#include <atomic>
#include <memory>

using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// The exports started and not yet finished, for the console's stop to wait for.
struct SRunningExports {
    QMutex mutex;
    QWaitCondition ended;
    int count = 0;
};

SRunningExports &RunningExports()
{
    static SRunningExports running;
    return running;
}

// Counts one export from its start until its private folder is gone.
struct TExportRun {
    TExportRun() = default;
    TExportRun(const TExportRun &) = delete;
    TExportRun &operator=(const TExportRun &) = delete;
    ~TExportRun()
    {
        SRunningExports &running = RunningExports();
        QMutexLocker locker(&running.mutex);
        --running.count;
        running.ended.wakeAll();
    }
};

// The plain files of the folder, those matching one of the patterns when any
// are given.
void DeleteFiles(QDir folder, const QStringList &patterns)
{
    for (const QString &name : folder.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace

TTaskDataExporter::TTaskDataExporter(QObject *parent)
    : QObject(parent)
    , m_Destination(QString())
    , m_DecimalSeparator(QLatin1Char('.'))
    , m_FileNameRegExp(QStringLiteral("\\.|/"))
{
}

void TTaskDataExporter::StartExport(const QDir &destination, const QString &name, const Task_data &taskData,
                                    bool exportIsoXml, const QList<STaskExportItem> &items, QChar decimalSeparator,
                                    int behaviour)
{
    QWriteLocker locker(&m_Lock);
    m_Destination = destination;
    m_Name = name;
    m_TaskData = taskData;
    m_ExportIsoXml = exportIsoXml;
    m_Items = items;
    m_DecimalSeparator = decimalSeparator;
    m_Behaviour = behaviour;
    m_StopCount = TC::Task_data::Elements::Client::stop_count();
    {
        SRunningExports &running = RunningExports();
        QMutexLocker runningLocker(&running.mutex);
        ++running.count;
    }
    QMetaObject::invokeMethod(this, "ExportTasks", Qt::QueuedConnection);
}

bool TTaskDataExporter::WaitForExports(int timeoutMs)
{
    SRunningExports &running = RunningExports();
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    QMutexLocker locker(&running.mutex);
    while (running.count > 0) {
        if (deadline.hasExpired())
            return false;
        running.ended.wait(&running.mutex, deadline);
    }
    return true;
}

bool TTaskDataExporter::Stopped() const
{
    return TC::Task_data::Elements::Client::stop_requested()
        || TC::Task_data::Elements::Client::stop_count() != m_StopCount;
}

void TTaskDataExporter::ExportTasks()
{
    // Declared first, so that it ends last: after the private folder has gone.
    TExportRun run;
    if (Stopped()) {
        emit ExportFinished(ExportUnexpectedError, QStringList());
        return;
    }
    emit ExportStarted();
    if (IsobusControllerServices)
        IsobusControllerServices->StoreJob(false);

    TaskList csv;
    TaskList pdf;
    TaskList shapefiles;
    for (const STaskExportItem &item : qAsConst(m_Items)) {
        if (item.Formats & CsvFormat)
            csv.append(item.Task);
        if (item.Formats & PdfFormat)
            pdf.append(item.Task);
        if (item.Formats & ShapefileFormat)
            shapefiles.append(item.Task);
    }
    m_TotalSteps = csv.size() + pdf.size() + shapefiles.size() + (m_ExportIsoXml ? 2 : 0);
    m_DoneSteps = 0;
    AddSteps(0);

    // The writers of the forms write by path: into a private folder of the export's on the
    // destination's own drive (which holds what the export needs, where the temporary
    // folder may be a small RAM disk), whose content then moves into place below the drive's
    // root, which may be a stick with links anywhere.
    m_Target = QDir::cleanPath(m_Destination.absolutePath());
    TFileSystemHelper::TStaging staging(WalkRootOf(m_Target), m_Target);
    if (!staging.IsValid()) {
        qWarning("Task data export: no private folder to write in on %s", qPrintable(m_Target));
        emit ExportFinished(ExportUnexpectedError, QStringList());
        return;
    }
    m_Staging = &staging;
    m_Marked.clear();
    m_Destination = QDir(staging.Path());
    QStringList results;
    const bool csvWritten = csv.isEmpty()
        || (!Stopped()
            && InRoomOfEarlier(QStringLiteral("%1.csv").arg(m_Name), false, [&] { return ExportCsv(csv, results); }));
    const bool pdfWritten = pdf.isEmpty()
        || (!Stopped()
            && InRoomOfEarlier(QStringLiteral("TASKDATA_PDF/%1").arg(m_Name), true,
                               [&] { return ExportPdfReports(pdf, results); }));
    const bool shapefilesWritten = shapefiles.isEmpty()
        || (!Stopped()
            && InRoomOfEarlier(QStringLiteral("TASKDATA_SHAPE/%1").arg(m_Name), true,
                               [&] { return ExportShapefiles(shapefiles, results); }));
    // A form that was asked for and did not reach the destination fails the export, and
    // the internal task data is then kept whatever the behaviour asks.
    TExportFailedError result =
        csvWritten && pdfWritten && shapefilesWritten ? ExportSuccess : ExportUnexpectedError;
    TExportFailedError isoXml = ExportSuccess;
    if (m_ExportIsoXml && !Stopped()) {
        isoXml = ExportUnexpectedError;
        InRoomOfEarlier(QStringLiteral("TASKDATA/TASKDATA_%1").arg(m_Name), true, [&] {
            isoXml = ExportIsoXml(m_TaskData, results);
            return isoXml == ExportSuccess;
        });
        if (isoXml != ExportSuccess)
            result = isoXml;
    }
    // The forms move into place together, and only from an export the console's stop did
    // not cut short: a stop leaves nothing of the export at the destination, and its
    // private folder goes with whatever was written.
    if (Stopped()) {
        qWarning("Task data export: stopped by the console's stop; nothing was written below %s",
                 qPrintable(m_Target));
        result = ExportUnexpectedError;
    } else {
        // Begun, the moves are finished: the stop waits for them rather than leave half.
        const QStringList refused = PublishMarked();
        if (!refused.isEmpty())
            result = ExportUnexpectedError;
        if (m_ExportIsoXml && isoXml == ExportSuccess) {
            if (refused.contains(QStringLiteral("TASKDATA")))
                isoXml = ExportUnexpectedError;
            else
                AddSteps(1);
        }
    }
    if (m_ExportIsoXml && isoXml == ExportSuccess && result == ExportSuccess && !Stopped()) {
        ApplyBehaviour();
        AddSteps(1);
    }
    m_Destination = QDir(m_Target);
    m_Staging = nullptr;
    m_Marked.clear();
    emit ExportFinished(result, QStringList());
}

bool TTaskDataExporter::InRoomOfEarlier(const QString &relative, bool folder, const std::function<bool()> &form)
{
    const int done = m_DoneSteps;
    if (form())
        return true;
    // A stopped export tries nothing again: what it staged goes with its private folder as
    // it ends, which the stop waits for, rather than file by file here, which it does not.
    if (Stopped() || !m_Staging || !m_Staging->MakeRoomOfEarlier(relative, folder))
        return false;
    m_DoneSteps = done;
    return form();
}

void TTaskDataExporter::AddSteps(int steps)
{
    m_DoneSteps += steps;
    // An export of nothing has no steps: it stands at 0 until it finishes.
    const int progress = m_TotalSteps > 0 ? int(double(m_DoneSteps) / double(m_TotalSteps) * 100.0) : 0;
    emit Progress(progress);
}

void TTaskDataExporter::ApplyBehaviour()
{
    if (m_Behaviour == DeleteAllTaskData)
        DeleteAllInternalTaskData();
    else if (m_Behaviour == KeepOnlyCodingData)
        KeepOnlyInternalCodingData();
}

void TTaskDataExporter::DeleteAllInternalTaskData()
{
    const QString internal = TTaskDataHelper::GetInternalTaskDataXmlPath();
    if (!internal.isEmpty() && QFileInfo(internal).isFile())
        DeleteFiles(QFileInfo(internal).absoluteDir(), QStringList());
    TTaskDataHelper::CreateInternalTaskDataFile();
    if (TISO_Manager *manager = ConsoleIsoManager())
        manager->ResetTaskData();
}

void TTaskDataExporter::KeepOnlyInternalCodingData()
{
    Task_data taskData = m_TaskData;
    RunOnTaskDataThread([&taskData] {
        QList<Task> tasks;
        for (int index = 0; index < taskData.num_tasks(); ++index)
            tasks.append(taskData.get_tasks(index));
        for (const Task &task : qAsConst(tasks))
            taskData.remove_tasks(task);
    });
    const QString internal = TTaskDataHelper::GetInternalTaskDataXmlPath();
    if (!internal.isEmpty() && QFileInfo(internal).isFile())
        DeleteFiles(QFileInfo(internal).absoluteDir(),
                    {QStringLiteral("GRD*.bin"), QStringLiteral("TLG*.*"), QStringLiteral("TSK*.xml")});
    if (TISO_Manager *manager = ConsoleIsoManager()) {
        RunOnTaskDataThread([manager] { manager->SaveTaskData(false); });
        manager->ResetTaskData();
    }
}

void TTaskDataExporter::RunOnTaskDataThread(const std::function<void()> &work)
{
    TISO_Manager *manager = ConsoleIsoManager();
    if (!manager || !manager->isRunning() || QThread::currentThread() == manager->thread()) {
        work();
        return;
    }
    // Whoever claims the work runs it: the ISO thread, or this one when that
    // thread ends before it came to it (then nothing else works on the task
    // data).
    struct SState {
        std::atomic<bool> claimed {false};
        QSemaphore done;
    };
    auto state = std::make_shared<SState>();
    QMetaObject::invokeMethod(
        manager,
        [state, work] {
            if (state->claimed.exchange(true))
                return;
            work();
            state->done.release();
        },
        Qt::QueuedConnection);
    while (!state->done.tryAcquire(1, 20)) {
        if (!manager->isRunning() && !state->claimed.exchange(true)) {
            work();
            return;
        }
    }
}
