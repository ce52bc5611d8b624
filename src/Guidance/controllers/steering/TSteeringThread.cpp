#include "TSteeringThread.h"

#include "ThreadNaming.h"

void TSteeringThread::run()
{
    NameCurrentThread(QStringLiteral("SteeringThread"));
    exec();
}
