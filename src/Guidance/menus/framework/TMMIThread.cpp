#include "TMMIThread.h"

#include "ThreadNaming.h"

void TMMIThread::run()
{
    NameCurrentThread(m_Name);
    exec();
}
