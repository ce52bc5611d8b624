#include "TTarkelPort.h"

#include "TCommBuffer.h"
#include "TJIN_Client.h"

#include <algorithm>

TTarkelPort::TTarkelPort(const QString &name, TJIN_Client *client)
    : m_received(std::make_unique<TCommBuffer>(ReceiveBufferSize))
    , m_client(client)
{
    m_name = name;
    m_parameter = BitRate;
    m_isOpen = true;
    connect(this, &TTarkelPort::readyRead, this, &TTarkelPort::readData, Qt::QueuedConnection);
}

TTarkelPort::~TTarkelPort()
{
    if (TJIN_Client *client = m_client.data())
        client->ForgetPort(this);
}

bool TTarkelPort::open(const QString &, int)
{
    return true;
}

int TTarkelPort::Read(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    return std::max(0, m_received->Read(buffer, size));
}

int TTarkelPort::Write(const char *data, int length)
{
    return m_client && m_client->SendToECU(GetName(), data, length) ? 1 : 0;
}

void TTarkelPort::AppendReceived(const char *data, int length)
{
    if (!data || length <= 0)
        return;
    if (m_received->Write(data, length))
        emit readyRead(length);
}

void TTarkelPort::OnThreadFinished()
{
    moveToThread(nullptr);
}

void TTarkelPort::readData(int NumberOfBytesTransferred)
{
    emit ReadDataReady(NumberOfBytesTransferred);
}
