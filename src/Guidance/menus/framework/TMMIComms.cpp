#include "TMMIComms.h"

#include "TCommBuffer.h"
#include "TConnection.h"
#include "TPort.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>

TMMIComms::TMMIComms(TConnection *connection, QThread *thread)
    : m_Connection(connection)
    , m_TransmitQueue(std::make_unique<TCommBuffer>(TransmitQueueSize))
{
    moveToThread(thread);
    if (thread)
        connect(thread, &QThread::finished, this, &TMMIComms::OnThreadFinished, Qt::DirectConnection);
}

TMMIComms::~TMMIComms() = default;

void TMMIComms::ConnectPort()
{
    TPort *port = m_Connection ? m_Connection->GetReadPort() : nullptr;
    if (!port)
        return;
    // The signal belongs to the concrete port classes, not to TPort.
    QObject::disconnect(port, SIGNAL(ReadDataReady(int)), nullptr, nullptr);
    connect(port, SIGNAL(ReadDataReady(int)), this, SLOT(OnMMIDataAvailable(int)));
}

void TMMIComms::SetPortConnected(bool connectPort)
{
    if (connectPort) {
        ConnectPort();
        return;
    }
    if (TPort *port = m_Connection ? m_Connection->GetReadPort() : nullptr)
        QObject::disconnect(port, SIGNAL(ReadDataReady(int)), nullptr, nullptr);
}

QString TMMIComms::GetPortName() const
{
    TPort *port = m_Connection ? m_Connection->GetReadPort() : nullptr;
    return port ? port->GetName() : QString();
}

void TMMIComms::SendCommand(unsigned char value)
{
    {
        QMutexLocker locker(&m_CommandLock);
        m_CommandFrame = {0x80, 0xFF, value, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        m_TransmitQueue->Write(reinterpret_cast<const char *>(m_CommandFrame.data()), FrameSize);
    }
    SendQueuedFrame();
}

void TMMIComms::WriteFrame()
{
    {
        QMutexLocker locker(&m_CommandLock);
        m_TransmitQueue->Write(reinterpret_cast<const char *>(m_CommandFrame.data()), FrameSize);
    }
    SendQueuedFrame();
}

void TMMIComms::SendQueuedFrame()
{
    QMutexLocker locker(&m_SendLock);
    const int taken = m_TransmitQueue->Read(reinterpret_cast<char *>(m_TransmitStaging.data()), FrameSize);
    // A short take would send the rest of an older command with it.
    if (taken != FrameSize || !m_Connection)
        return;
    m_Connection->Write(reinterpret_cast<const char *>(m_TransmitStaging.data()), FrameSize);
}

void TMMIComms::OnMMIDataAvailable(int count)
{
    if (!m_Connection || count <= 0)
        return;
    // The port announces each CAN message of the box with its own length, and one
    // message is one status frame. A message of another length is taken out whole and
    // dropped: completed with the next message's bytes it would press keys that nobody
    // pressed.
    if (count != FrameSize) {
        char discarded[FrameSize];
        int left = count;
        while (left > 0) {
            const int read = m_Connection->Read(discarded, std::min(left, FrameSize));
            if (read <= 0)
                break;
            left -= read;
        }
        qWarning("TMMIComms: hard-key frame of %d bytes dropped", count);
        return;
    }
    const int read = m_Connection->Read(reinterpret_cast<char *>(m_ReceiveStaging.data()), FrameSize);
    if (read <= 0)
        return;
    if (read != FrameSize) {
        m_ReceiveStaging.fill(0);
        qWarning("TMMIComms: hard-key frame of %d bytes dropped", read);
        return;
    }
    m_ReceiveFrame = m_ReceiveStaging;
    m_ReceiveStaging.fill(0);
    emit MMIDataAvailable();
    if (m_TransmitQueue->GetUsed() > 0)
        SendQueuedFrame();
}

void TMMIComms::OnThreadFinished()
{
    moveToThread(nullptr);
}
