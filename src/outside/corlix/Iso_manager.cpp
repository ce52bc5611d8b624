#include "Iso_manager.h"

#include <QMutexLocker>

int Iso_manager::handle_manual_position(const Iso::Position *position)
{
    if (!position)
        return -1;
    QMutexLocker locker(&m_mutex);
    m_position = *position;
    ++m_count;
    return 0;
}

Iso::Position Iso_manager::manual_position() const
{
    QMutexLocker locker(&m_mutex);
    return m_position;
}

int Iso_manager::manual_position_count() const
{
    QMutexLocker locker(&m_mutex);
    return m_count;
}
