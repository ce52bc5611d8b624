#include "TVRCThread.h"

TVRCThread::TVRCThread()
    : TThreadedObject(QStringLiteral("VRCThread"))
{
}

TShapeFile *TVRCThread::GetChannelShapeFile(int) const
{
    return nullptr;
}

bool TVRCThread::IsAnyChannelLoaded() const
{
    return false;
}

bool TVRCThread::IsAnyChannelReady() const
{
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
