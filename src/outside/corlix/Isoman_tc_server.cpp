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
}

void Server::stop_task()
{
    QMutexLocker locker(&m_mutex);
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

} // namespace Isoman::TC
