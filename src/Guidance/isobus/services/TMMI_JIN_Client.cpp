#include "TMMI_JIN_Client.h"

#include "TMMIPort.h"

#include <QMutexLocker>
#include <QThread>

TMMI_JIN_Client::~TMMI_JIN_Client()
{
    for (TMMIPort *port : qAsConst(m_MMIPorts))
        port->deleteLater();
}

void TMMI_JIN_Client::StartDiscovery(int kind)
{
    if (kind != MMIDeviceKind)
        return;
    QMutexLocker locker(&m_Lock);
    m_Discovering = true;
    m_Discovered.clear();
}

QStringList TMMI_JIN_Client::GetDiscoveredNames(int kind)
{
    QStringList names;
    if (kind != MMIDeviceKind)
        return names;
    QMutexLocker locker(&m_Lock);
    m_Discovering = false;
    for (quint64 name : m_Discovered)
        names.append(QString::number(name, 16));
    return names;
}

TPort *TMMI_JIN_Client::CreatePort(const QString &name, QThread *thread)
{
    quint64 deviceName = 0;
    if (!ParseName(name, deviceName))
        return nullptr;
    QMutexLocker locker(&m_Lock);
    if (TMMIPort *existing = m_MMIPorts.value(deviceName))
        return existing;
    auto *port = new TMMIPort(deviceName, [this](quint64 device, const char *data, int length) {
        return Send(device, data, length);
    });
    if (thread) {
        port->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, port, &TMMIPort::OnThreadFinished, Qt::DirectConnection);
    }
    m_MMIPorts.insert(deviceName, port);
    return port;
}

void TMMI_JIN_Client::ReleasePort(const QString &name)
{
    quint64 deviceName = 0;
    if (!ParseName(name, deviceName))
        return;
    TMMIPort *port = nullptr;
    {
        QMutexLocker locker(&m_Lock);
        port = m_MMIPorts.take(deviceName);
    }
    delete port;
}

bool TMMI_JIN_Client::IsLocalNameClaimed() const
{
    QMutexLocker locker(&m_Lock);
    return m_NameClaimed;
}

void TMMI_JIN_Client::BusLocalNameClaimed(bool claimed)
{
    QMutexLocker locker(&m_Lock);
    m_NameClaimed = claimed;
}

void TMMI_JIN_Client::BusDeviceSeen(quint64 deviceName)
{
    QMutexLocker locker(&m_Lock);
    if (m_Discovering)
        m_Discovered.insert(deviceName);
}

void TMMI_JIN_Client::BusDeviceMessage(quint64 deviceName, const QByteArray &data)
{
    // Held while delivering, so a port being released is never written to.
    QMutexLocker locker(&m_Lock);
    if (TMMIPort *port = m_MMIPorts.value(deviceName))
        port->ReceiveMessage(data.constData(), data.size());
}

void TMMI_JIN_Client::SetBusSend(SendFunction send)
{
    QMutexLocker locker(&m_Lock);
    m_BusSend = std::move(send);
}

bool TMMI_JIN_Client::Send(quint64 deviceName, const char *data, int length)
{
    SendFunction send;
    {
        QMutexLocker locker(&m_Lock);
        // Nothing leaves before the console's own NAME is claimed on the bus.
        if (!m_NameClaimed || !m_BusSend)
            return false;
        send = m_BusSend;
    }
    return send(deviceName, QByteArray(data, length));
}
