#ifndef TEXPORTTASKDATA_H
#define TEXPORTTASKDATA_H

#include "TTaskWindow.h"

#include "Task.h"

#include <QList>

// The task window that exports task data, or the report of chosen tasks, to the USB
// drive. Its callers fill it before they show it, in this order: the title, optionally
// the export behaviour and whether it is offered, the task data, the tasks and the
// formats. This far the window keeps what it is given; the format and mode rows and the
// export itself are not part of it yet.
class TExportTaskData : public TTaskWindow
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

    // taskDataMode: the whole task data with its ISO XML; false for a task report.
    void SetTaskData(bool taskDataMode, const TC::Task_data::Elements::Client::Task_data &taskData);
    // tasksGiven with an empty list: every task of the task data.
    void SetTasks(bool tasksGiven, const QList<TC::Task_data::Elements::Client::Task> &tasks);
    void SetExportFormatFlags(int flags);
    void SetExportBehaviour(int behaviour);
    void SetExportBehaviourVisible(bool visible);

    bool IsTaskDataMode() const { return m_TaskDataMode; }
    const TC::Task_data::Elements::Client::Task_data &GetTaskData() const { return m_TaskData; }
    bool AreTasksGiven() const { return m_TasksGiven; }
    const QList<TC::Task_data::Elements::Client::Task> &GetTasks() const { return m_Tasks; }
    int GetExportFormatFlags() const { return m_FormatFlags; }
    int GetExportBehaviour() const { return m_ExportBehaviour; }
    bool IsExportBehaviourVisible() const { return m_ShowExportBehaviour; }

private:
    bool m_TaskDataMode = true;
    bool m_TasksGiven = false;
    int m_ExportBehaviour = DeleteAllBehaviour;
    int m_FormatFlags = 0;
    bool m_ShowExportBehaviour = true;
    TC::Task_data::Elements::Client::Task_data m_TaskData;
    QList<TC::Task_data::Elements::Client::Task> m_Tasks;
};

#endif
