#ifndef TEXPORTTASKDATA_H
#define TEXPORTTASKDATA_H

#include "TExportFailedError.h"
#include "TTaskDataExportScreen.h"
#include "TTaskWindow.h"

#include "Task.h"

#include <QList>
#include <QPair>
#include <QStringList>

class TMessageDialog;
class TProgressDialog;
class TPropertyWidget;
class TTaskDataExporter;

// The task window that exports the console's task data, or the report of chosen tasks,
// to the USB drive: the ISO XML task data (task data only) and the chosen CSV, PDF and
// shapefile forms, and what becomes of the console's task data afterwards. The export
// runs on a worker thread of its own while a progress dialog follows it. Its callers
// fill it before they show it, in this order: the title, optionally the export
// behaviour and whether it is offered, the task data, the tasks and the formats.
class TExportTaskData : public TTaskWindow, public TTaskDataExportScreen
{
    Q_OBJECT

public:
    // What becomes of the console's task data after an export.
    enum EExportBehaviour
    {
        KeepAllBehaviour = 0,
        DeleteAllBehaviour = 1,
        KeepCodingDataBehaviour = 2,
    };
    // Format bits.
    enum EFormat
    {
        CsvFormat = 1,
        PdfFormat = 2,
        ShapefileFormat = 4,
    };

    explicit TExportTaskData(QWidget *parent);
    ~TExportTaskData() override;

    void Setup() override;
    void MakeSystemConnections() override;

    // taskDataMode: the whole task data with its ISO XML; false for a task report.
    void SetTaskData(bool taskDataMode, const TC::Task_data::Elements::Client::Task_data &taskData) override;
    // tasksGiven with an empty list: every task of the task data.
    void SetTasks(bool tasksGiven, const QList<TC::Task_data::Elements::Client::Task> &tasks) override;
    void SetExportFormatFlags(int flags) override;
    void SetExportBehaviour(int behaviour) override;
    void SetExportBehaviourVisible(bool visible) override;

    bool IsTaskDataMode() const { return m_TaskDataMode; }
    const TC::Task_data::Elements::Client::Task_data &GetTaskData() const { return m_TaskData; }
    bool AreTasksGiven() const { return m_TasksGiven; }
    const QList<TC::Task_data::Elements::Client::Task> &GetTasks() const { return m_Tasks; }
    // The OR of the chosen formats' bits.
    int GetExportFormatFlags() const;
    int GetExportBehaviour() const { return m_ExportBehaviour; }
    bool IsExportBehaviourVisible() const { return m_ShowExportBehaviour; }
    bool IsExportRunning() const { return m_ExportRunning; }

    TPropertyWidget *GetFormatsWidget() const { return m_FormatsWidget; }
    TPropertyWidget *GetExportBehaviourWidget() const { return m_ExportBehaviourWidget; }
    TMessageDialog *GetMessageDialog() const { return m_MessageDialog; }
    TMessageDialog *GetTaskActiveDialog() const { return m_TaskActiveDialog; }
    TProgressDialog *GetProgressDialog() const { return m_ProgressDialog; }
    TTaskDataExporter *GetExporter() const { return m_Exporter; }

signals:
    void ExportTaskDataComplete(TExportFailedError errorCode);

public slots:
    void OnOk() override;
    void OnDoneWithExportTaskData();
    void OnUserFormatsChanged();
    void OnExportFinished(TExportFailedError errorCode, QStringList results);
    void OnExportBehaviourChanged();
    void SetProgress(int progress);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool IsExportBehaviourShown() const { return m_TaskDataMode && m_ShowExportBehaviour; }
    void ShowRefusal(const QString &title, const QString &message);
    // The progress window, where the operator sees it.
    void ShowProgress();
    void Close();

    bool m_TaskDataMode = true;
    bool m_TasksGiven = false;
    int m_ExportBehaviour = DeleteAllBehaviour;
    QList<QPair<QString, int>> m_Formats;
    TMessageDialog *m_MessageDialog = nullptr;
    TMessageDialog *m_TaskActiveDialog = nullptr;
    TProgressDialog *m_ProgressDialog = nullptr;
    TTaskDataExporter *m_Exporter = nullptr;
    TPropertyWidget *m_FormatsWidget = nullptr;
    TPropertyWidget *m_ExportBehaviourWidget = nullptr;
    TC::Task_data::Elements::Client::Task_data m_TaskData;
    QList<TC::Task_data::Elements::Client::Task> m_Tasks;
    bool m_ShowExportBehaviour = true;
    TExportFailedError m_LastResult = ExportSuccess;
    // From OnOk until the exporter's result has arrived.
    bool m_ExportRunning = false;
    // The operator closed the progress dialog before the result came: the result is
    // reported when it arrives.
    bool m_ResultAwaited = false;
};

#endif
