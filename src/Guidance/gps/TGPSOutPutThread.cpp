/*
 * Names the thread from inside it, then runs its event loop.
 */
#include "TGPSOutPutThread.h"

#include "ThreadNaming.h"

void TGPSOutPutThread::run()
{
    NameCurrentThread(QStringLiteral("GPSOutputThread"));
    exec();
}
