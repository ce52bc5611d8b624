#include "Isoman_tc_server.h"

#include <QMutexLocker>

namespace Isoman::TC {

void Server::start_task(int time_type)
{
    QMutexLocker locker(&m_mutex);
    if (m_running)
        return;
    m_running = true;
    m_timeType = time_type;
    if (m_selected.valid())
        m_selected.status().set(::TC::Task_data::Elements::Client::Task::Running, true);
}

void Server::stop_task()
{
    QMutexLocker locker(&m_mutex);
    if (m_running && m_selected.valid())
        m_selected.status().set(::TC::Task_data::Elements::Client::Task::Paused, true);
    m_running = false;
    m_timeType = 0;
}

bool Server::task_status() const
{
    QMutexLocker locker(&m_mutex);
    return m_running;
}

int Server::task_time_type() const
{
    QMutexLocker locker(&m_mutex);
    return m_timeType;
}

void Server::select_task(const ::TC::Task_data::Elements::Client::Task &task)
{
    QMutexLocker locker(&m_mutex);
    if (!m_running)
        m_selected = task;
}

::TC::Task_data::Elements::Client::Task Server::selected_task() const
{
    QMutexLocker locker(&m_mutex);
    return m_selected;
}

QSet<quint64> Server::get_connected_devices() const
{
    QMutexLocker locker(&m_mutex);
    return m_connected;
}

void Server::connect_device(quint64 name)
{
    QMutexLocker locker(&m_mutex);
    m_connected.insert(name);
}

void Server::disconnect_device(quint64 name)
{
    QMutexLocker locker(&m_mutex);
    m_connected.remove(name);
}

void Server::set_options(int version, int booms, int sections, int channels, int optionBits)
{
    QMutexLocker locker(&m_mutex);
    m_options = Options {version, booms, sections, channels, optionBits};
}

Server::Options Server::options() const
{
    QMutexLocker locker(&m_mutex);
    return m_options;
}

void Server::set_numbering(int mode, quint8 number, int instance)
{
    QMutexLocker locker(&m_mutex);
    m_numberingMode = mode;
    m_number = number;
    m_numberingInstance = instance;
}

int Server::numbering_mode() const
{
    QMutexLocker locker(&m_mutex);
    return m_numberingMode;
}

quint8 Server::number() const
{
    QMutexLocker locker(&m_mutex);
    return m_number;
}

int Server::numbering_instance() const
{
    QMutexLocker locker(&m_mutex);
    return m_numberingInstance;
}

void Server::start()
{
    std::function<void()> handler;
    {
        QMutexLocker locker(&m_mutex);
        if (m_started)
            return;
        m_started = true;
        handler = m_startHandler;
    }
    if (handler)
        handler();
}

bool Server::started() const
{
    QMutexLocker locker(&m_mutex);
    return m_started;
}

void Server::start_manager()
{
    QMutexLocker locker(&m_mutex);
    m_managerStarted = true;
}

bool Server::manager_started() const
{
    QMutexLocker locker(&m_mutex);
    return m_managerStarted;
}

void Server::set_start_handler(std::function<void()> handler)
{
    QMutexLocker locker(&m_mutex);
    m_startHandler = std::move(handler);
}

} // namespace Isoman::TC
