#ifndef ISOMAN_TC_SERVER_H
#define ISOMAN_TC_SERVER_H

#include "Isoman_implement_manager.h"
#include "Task.h"

#include <QMutex>
#include <QSet>

#include <functional>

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

    // How the server announces itself: the ISO 11783-10 version and the server's
    // capabilities, kept as given.
    struct Options
    {
        int version = 0;
        int booms = 0;
        int sections = 0;
        int channels = 0;
        int option_bits = 0;
    };
    void set_options(int version, int booms, int sections, int channels, int optionBits);
    Options options() const;
    // The server's number among the task controllers on the bus.
    void set_numbering(int mode, quint8 number, int instance);
    int numbering_mode() const;
    quint8 number() const;
    int numbering_instance() const;
    // Claims the server's own NAME on the ISO bus and sends its status message every
    // two seconds from then on.
    void start();
    bool started() const;
    // The server takes clients from now on.
    void start_manager();
    bool manager_started() const;
    Implement_manager *implement_manager() { return &m_implementManager; }
    // What start() asks of the stack.
    void set_start_handler(std::function<void()> handler);

private:
    mutable QMutex m_mutex;
    bool m_running = false;
    int m_timeType = 0;
    ::TC::Task_data::Elements::Client::Task m_selected;
    QSet<quint64> m_connected;
    Options m_options;
    int m_numberingMode = 0;
    quint8 m_number = 0;
    int m_numberingInstance = 0;
    bool m_started = false;
    bool m_managerStarted = false;
    std::function<void()> m_startHandler;
    Implement_manager m_implementManager;
};

} // namespace Isoman::TC

#endif
