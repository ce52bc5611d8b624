#include "TExportTaskData.h"

TExportTaskData::TExportTaskData(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TExportTaskData::SetTaskData(bool taskDataMode, const TC::Task_data::Elements::Client::Task_data &taskData)
{
    m_TaskDataMode = taskDataMode;
    m_TaskData = taskData;
}

void TExportTaskData::SetTasks(bool tasksGiven, const QList<TC::Task_data::Elements::Client::Task> &tasks)
{
    m_TasksGiven = tasksGiven;
    m_Tasks = tasks;
}

void TExportTaskData::SetExportFormatFlags(int flags)
{
    m_FormatFlags = flags & (CsvFormat | PdfFormat | ShapefileFormat);
}

void TExportTaskData::SetExportBehaviour(int behaviour)
{
    m_ExportBehaviour = behaviour;
}

void TExportTaskData::SetExportBehaviourVisible(bool visible)
{
    m_ShowExportBehaviour = visible;
}
