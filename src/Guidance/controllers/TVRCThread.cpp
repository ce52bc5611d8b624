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
