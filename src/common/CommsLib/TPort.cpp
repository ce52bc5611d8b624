/*
 * Gives the default refusal to close, and reads name and parameter under the shared lock.
 */
#include "TPort.h"

#include <QReadLocker>

TPort::TPort() = default;

TPort::~TPort() = default;

bool TPort::close()
{
    return false;
}

QString TPort::GetName() const
{
    QReadLocker locker(&m_lock);
    return m_name;
}

int TPort::GetParameter() const
{
    QReadLocker locker(&m_lock);
    return m_parameter;
}
