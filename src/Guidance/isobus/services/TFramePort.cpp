/*
 * Buffers the frames of one peer between two threads. The link's thread appends and emits
 * readyRead; the queued connection brings that into the port's own thread, where it goes out again
 * as ReadDataReady. Writes pass straight to the link and fail once the link is gone.
 */
#include "TFramePort.h"

#include "TCommBuffer.h"
#include "TFrameLinkClient.h"

#include <algorithm>

TFramePort::TFramePort(const QString &name, TFrameLinkClient *client)
    : m_received(std::make_unique<TCommBuffer>(ReceiveBufferSize))
    , m_client(client)
{
    m_name = name;
    m_parameter = BitRate;
    m_isOpen = true;
    connect(this, &TFramePort::readyRead, this, &TFramePort::readData, Qt::QueuedConnection);
}

TFramePort::~TFramePort()
{
    if (TFrameLinkClient *client = m_client.data())
        client->ForgetPort(this);
}

bool TFramePort::open(const QString &, int)
{
    return true;
}

int TFramePort::Read(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    return std::max(0, m_received->Read(buffer, size));
}

int TFramePort::Write(const char *data, int length)
{
    return m_client && m_client->SendToECU(GetName(), data, length) ? 1 : 0;
}

void TFramePort::AppendReceived(const char *data, int length)
{
    if (!data || length <= 0)
        return;
    if (m_received->Write(data, length))
        emit readyRead(length);
}

void TFramePort::OnThreadFinished()
{
    // Without a thread the port gets no more queued calls, and another thread may then delete it.
    moveToThread(nullptr);
}

void TFramePort::readData(int NumberOfBytesTransferred)
{
    emit ReadDataReady(NumberOfBytesTransferred);
}
