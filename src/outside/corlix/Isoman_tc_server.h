#ifndef ISOMAN_TC_SERVER_H
#define ISOMAN_TC_SERVER_H

#include "Task.h"

#include <QMutex>
#include <QSet>

namespace Isoman::TC {

// The stack's task-controller server: the one task it runs at a time. Any thread; each
// call stands alone.
class Server
{
public:
    // Starts the selected task's logging with the ISO 11783-10 time type of the start;
    // nothing while a task runs.
    void start_task(int time_type);
    // Ends the running task; nothing while none runs.
    void stop_task();
    bool task_status() const;
    // The time type the running task was started with; 0 while none runs.
    int task_time_type() const;
    // The task the server logs into while it runs: a started task's status is running,
    // a stopped one's paused. A default task deselects; nothing changes while one runs.
    void select_task(const ::TC::Task_data::Elements::Client::Task &task);
    ::TC::Task_data::Elements::Client::Task selected_task() const;
    // The devices connected to the task controller, by NAME, as their working sets
    // come onto the bus and leave it.
    QSet<quint64> get_connected_devices() const;
    void connect_device(quint64 name);
    void disconnect_device(quint64 name);

private:
    mutable QMutex m_mutex;
    bool m_running = false;
    int m_timeType = 0;
    ::TC::Task_data::Elements::Client::Task m_selected;
    QSet<quint64> m_connected;
};

} // namespace Isoman::TC

#endif
