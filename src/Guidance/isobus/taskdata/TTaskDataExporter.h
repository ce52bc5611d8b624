#ifndef TTASKDATAEXPORTER_H
#define TTASKDATAEXPORTER_H

#include "TExportFailedError.h"
#include "TFileSystemHelper.h"

#include "Task.h"

#include <QChar>
#include <QDir>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QRegExp>
#include <QString>
#include <QStringList>

#include <functional>

// One task of an export with the forms it is written in (EExportFormat bits).
struct STaskExportItem {
    TC::Task_data::Elements::Client::Task Task;
    int Formats = 0;
};

// Writes tasks of the console's task data to a destination folder: a CSV
// summary, a PDF report per task, shapefiles, and the whole task data as an ISO
// 11783-10 TASKDATA folder, after which the internal task data can be emptied.
// The caller moves the exporter into a worker thread of its own and calls
// StartExport; the export runs there and reports through the three signals.
class TTaskDataExporter : public QObject {
    Q_OBJECT

public:
    enum EExportFormat {
        CsvFormat = 1,
        PdfFormat = 2,
        ShapefileFormat = 4
    };
    // What happens to the internal task data after a successful ISO XML export.
    enum EExportBehaviour {
        KeepAllTaskData = 0,
        DeleteAllTaskData = 1,
        KeepOnlyCodingData = 2
    };

    explicit TTaskDataExporter(QObject *parent = nullptr);

    // Stores the export's parameters and queues the export on the exporter's
    // thread; returns at once. Not again before ExportFinished has arrived.
    // A stop of the console (the task data's stop) ends a running export between its
    // steps: nothing of it reaches the destination and the task data is kept.
    void StartExport(const QDir &destination, const QString &name,
                     const TC::Task_data::Elements::Client::Task_data &taskData, bool exportIsoXml,
                     const QList<STaskExportItem> &items, QChar decimalSeparator, int behaviour);

signals:
    void ExportStarted();
    void Progress(int progress);
    // results is always empty.
    void ExportFinished(TExportFailedError error, QStringList results);

public:
    // Runs work where the live task data may be changed: on the ISO manager's
    // thread, which serves the task controller on the same elements, while that
    // thread runs; here otherwise. Returns when the work is done.
    static void RunOnTaskDataThread(const std::function<void()> &work);
    // Waits up to timeoutMs for the exports started and not yet finished, their private
    // folders taken away; true when none runs any more. For the console's stop, once the
    // task data's stop is requested.
    static bool WaitForExports(int timeoutMs);

private slots:
    void ExportTasks();

private:
    using TaskList = QList<TC::Task_data::Elements::Client::Task>;

    // The forms, each adding its share of the progress steps and answering whether what
    // it wrote reached the destination. They write by path into the export's private
    // folder on the destination's drive (m_Destination while the export runs) and then
    // Publish it.
    bool ExportCsv(const TaskList &tasks, QStringList &results);
    bool ExportPdfReports(const TaskList &tasks, QStringList &results);
    bool ExportShapefiles(const TaskList &tasks, QStringList &results);
    TExportFailedError ExportIsoXml(TC::Task_data::Elements::Client::Task_data taskData, QStringList &results);

    // form() once more when it failed for want of the room an earlier export of the same
    // name takes at relative (a folder, or a file) below m_Target (TStaging::MakeRoomOfEarlier): an export again
    // needs no more room than the export. Its progress steps count once.
    bool InRoomOfEarlier(const QString &relative, bool folder, const std::function<bool()> &form);
    // Marks the file or folder relative, written into the private folder, to be moved
    // below m_Target once every form is written; false without a private folder.
    bool Publish(const QString &relative);
    // Moves what was marked to the same place below m_Target, never through a link,
    // names kept as written; gives what was refused, of which nothing is then there.
    QStringList PublishMarked();
    // Whether the console's stop asks the export to end: one asked for since the export
    // began, even when it is over by now.
    bool Stopped() const;
    // The folder the target is walked from: the drive's own when the target is on it (any
    // folder of a stick may be a link to anywhere), else the target itself.
    static QString WalkRootOf(const QString &target);

    void ApplyBehaviour();
    void DeleteAllInternalTaskData();
    void KeepOnlyInternalCodingData();
    void AddSteps(int steps);
    QReadWriteLock m_Lock;
    QDir m_Destination;
    // Where the export goes, while m_Destination is its private folder.
    QString m_Target;
    TFileSystemHelper::TStaging *m_Staging = nullptr;
    QStringList m_Marked;
    // The console's stops asked for when the export began.
    quint64 m_StopCount = 0;
    QString m_Name;
    TC::Task_data::Elements::Client::Task_data m_TaskData;
    bool m_ExportIsoXml = false;
    QList<STaskExportItem> m_Items;
    int m_TotalSteps = 0;
    int m_DoneSteps = 0;
    QChar m_DecimalSeparator;
    int m_Behaviour = KeepAllTaskData;
    QRegExp m_FileNameRegExp;
};

#endif
