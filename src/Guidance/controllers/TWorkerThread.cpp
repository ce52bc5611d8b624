#include "TWorkerThread.h"

TWorkerThread::TWorkerThread(const QString &name)
    : TThreadedObject(name)
{
}

void TWorkerThread::Initialise()
{
}

void TWorkerThread::Finalise()
{
}
