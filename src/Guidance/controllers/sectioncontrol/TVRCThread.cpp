#include "TVRCThread.h"

TVRCThread::TVRCThread() : TThreadedObject(QStringLiteral("VRCThread"))
{
}

TVRCThread::~TVRCThread() = default;

bool TVRCThread::IsAnyChannelReady() const
{
    // No channel has been given a prescription source yet.
    return false;
}

bool TVRCThread::IsChannelReady(int) const
{
    return false;
}

// No channel has been given a prescription source yet: no source, no table, no task.
int TVRCThread::GetChannelSourceType(int) const
{
    return 0;
}

int TVRCThread::GetChannelRateColumn(int) const
{
    return 0;
}

TDbfFileProxy *TVRCThread::GetChannelDbfProxy(int) const
{
    return nullptr;
}

QPair<double, double> TVRCThread::GetChannelIsoXmlRateRange(int) const
{
    return {0.0, 0.0};
}

void TVRCThread::Initialise()
{
}

void TVRCThread::Finalise()
{
}

// No prescription is followed yet, so the position needs no rate looked up.
void TVRCThread::OnGPSDataAvailable()
{
}
