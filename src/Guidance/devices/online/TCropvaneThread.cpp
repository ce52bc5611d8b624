#include "TCropvaneThread.h"

TCropvaneThread::TCropvaneThread()
    : TThreadedObject(QStringLiteral("CropvaneThread"))
{
}

// The service's client is made when a login is asked for; the thread has nothing to
// set up before that.
void TCropvaneThread::Initialise()
{
}

void TCropvaneThread::Finalise()
{
}
