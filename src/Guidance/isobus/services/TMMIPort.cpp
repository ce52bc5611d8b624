#include "TMMIPort.h"

#include "TCommBuffer.h"

#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>

TMMIPort::TMMIPort(quint64 deviceName, SendFunction send)
    : m_DeviceName(deviceName)
    , m_Send(std::move(send))
    , m_Received(std::make_unique<TCommBuffer>(ReceiveBufferSize))
{
    m_name = QString::number(deviceName, 16);
    m_isOpen = true;
    // The bus delivers in its own thread; readers hear of the bytes in the port's.
    connect(this, &TMMIPort::readyRead, this, &TMMIPort::OnReadyRead, Qt::QueuedConnection);
}

TMMIPort::~TMMIPort() = default;

bool TMMIPort::open(const QString &name, int parameter)
{
    QWriteLocker lock(&m_lock);
    m_name = name;
    m_parameter = parameter;
    return m_isOpen;
}

bool TMMIPort::close()
{
    m_isOpen = false;
    return true;
}

int TMMIPort::Read(char *buffer, int size)
{
    if (!m_isOpen || !buffer || size <= 0)
        return 0;
    return std::max(0, m_Received->Read(buffer, size));
}

int TMMIPort::Write(const char *data, int length)
{
    if (!m_isOpen || !data || length <= 0 || !m_Send)
        return 0;
    const int count = std::min(length, MaxMessageLength);
    return m_Send(m_DeviceName, data, count) ? count : 0;
}

void TMMIPort::ReceiveMessage(const char *data, int length)
{
    if (!m_isOpen || !data || length <= 0)
        return;
    if (m_Received->Write(data, length))
        emit readyRead(length);
}

void TMMIPort::OnThreadFinished()
{
    close();
}

void TMMIPort::OnReadyRead(int count)
{
    emit ReadDataReady(count);
}
