#ifndef TTASKDATAEXPORTSCREEN_H
#define TTASKDATAEXPORTSCREEN_H

#include <QList>

namespace TC::Task_data::Elements::Client {
class Task;
class Task_data;
} // namespace TC::Task_data::Elements::Client

// The window that exports task data or a task report, prepared by the data-exchange
// functions before they show it.
class TTaskDataExportScreen
{
public:
    virtual void SetTaskData(bool taskDataMode, const TC::Task_data::Elements::Client::Task_data &taskData) = 0;
    virtual void SetTasks(bool tasksGiven, const QList<TC::Task_data::Elements::Client::Task> &tasks) = 0;
    virtual void SetExportFormatFlags(int flags) = 0;
    virtual void SetExportBehaviour(int behaviour) = 0;
    virtual void SetExportBehaviourVisible(bool visible) = 0;

protected:
    ~TTaskDataExportScreen() = default;
};

#endif
