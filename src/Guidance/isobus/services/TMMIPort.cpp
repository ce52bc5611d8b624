#include "TMMIPort.h"

#include "TCommBuffer.h"
#include "TMMI_JIN_Client.h"

#include <algorithm>

TMMIPort::TMMIPort(const QString &name, TMMI_JIN_Client *client)
    : m_received(std::make_unique<TCommBuffer>(ReceiveBufferSize))
    , m_client(client)
{
    m_name = name;
    m_parameter = BitRate;
    m_isOpen = true;
    connect(this, &TMMIPort::readyRead, this, &TMMIPort::readData, Qt::QueuedConnection);
}

TMMIPort::~TMMIPort()
{
    if (TMMI_JIN_Client *client = m_client.data())
        client->ForgetPort(this);
}

bool TMMIPort::open(const QString &, int)
{
    return true;
}

int TMMIPort::Read(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    return std::max(0, m_received->Read(buffer, size));
}

int TMMIPort::Write(const char *data, int length)
{
    return m_client && m_client->SendToECU(GetName(), data, length) ? 1 : 0;
}

void TMMIPort::AppendReceived(const char *data, int length)
{
    if (!data || length <= 0)
        return;
    if (m_received->Write(data, length))
        emit readyRead(length);
}

void TMMIPort::OnThreadFinished()
{
    moveToThread(nullptr);
}

void TMMIPort::readData(int NumberOfBytesTransferred)
{
    emit ReadDataReady(NumberOfBytesTransferred);
}
