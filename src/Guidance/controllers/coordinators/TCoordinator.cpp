#include "TCoordinator.h"

#include "CoordinatorMessage.h"
#include "TGPSInfoProxy.h"
#include "TQueue.h"
#include "TSatelliteInfoProxy.h"
#include "ThreadNaming.h"

#include <memory>

TCoordinator::TCoordinator() = default;

// The queue lives until the process ends: senders keep its handle and a thread may be
// blocked on it.
TCoordinator::~TCoordinator() = default;

TQueue *TCoordinator::CreateQueue()
{
    m_queue = TQueue::CreateQueue(GetMessageSize(), GetQueueDepth(), GetQueueName(), nullptr);
    return m_queue;
}

void TCoordinator::Stop()
{
    m_running = false;
}

int TCoordinator::GetMessageSize() const
{
    return MessageSize;
}

int TCoordinator::GetQueueDepth() const
{
    return QueueDepth;
}

void TCoordinator::run()
{
    NameCurrentThread(GetQueueName());
    m_running = true;
    if (!m_queue)
        return;
    const int size = GetMessageSize();
    const std::unique_ptr<quint16[]> buffer(new quint16[size_t(size + 1) / 2]);
    while (m_running) {
        unsigned int status = 0;
        const int length = m_queue->ReceiveMsg(buffer.get(), size, TQueue::WaitForever, &status);
        HandleMessage(buffer.get(), length);
    }
    // Whatever is still queued stays unread.
}

void TCoordinator::HandleMessage(const quint16 *message, int length)
{
    if (length <= 0)
        return;
    const quint16 domain = CoordinatorMessage::GetMessageDomain(message);
    const quint16 type = CoordinatorMessage::GetMessageType(message);
    switch (domain) {
    case CoordinatorMessage::ControlDomain:
        if (type == CoordinatorMessage::QuitType)
            Stop();
        break;
    case CoordinatorMessage::GPSDomain:
        if (type == CoordinatorMessage::EpochType)
            HandleEpoch();
        else if (type == CoordinatorMessage::ReferenceType)
            HandleReferenceData(TGPSInfoProxy().GetReferenceData());
        break;
    case CoordinatorMessage::JobDomain:
    case CoordinatorMessage::DisplayDomain:
        if (type == CoordinatorMessage::SettingsChangedType)
            HandleSettingsChanged();
        break;
    default:
        break;
    }
}

// Three snapshots, each taken under its own proxy's lock, not one consistent state.
void TCoordinator::HandleEpoch()
{
    const TSatelliteInfoProxy satellites;
    const TGPSInfoProxy gps;
    HandleGPSData(gps.GetGPSDataEx());
    HandlePosition(gps.GetUTMPosition());
    HandleSatelliteSummary(satellites.GetSatelliteSummary());
}

void TCoordinator::HandlePosition(const TGPSUTMPosition &)
{
}

void TCoordinator::HandleGPSData(const TGPSDataEx &)
{
}

void TCoordinator::HandleSettingsChanged()
{
}

void TCoordinator::HandleSatelliteSummary(const TSatelliteSummary &)
{
}

void TCoordinator::HandleReferenceData(const TGPSReferenceData &)
{
}
