/*
 * Creates the yield engine without a parent, since Qt can't move a QObject with a parent to
 * another thread.
 */
#include "TYieldMonitorThread.h"

#include "TYieldMonitorEngine.h"

TControllerEngine *TYieldMonitorThread::CreateEngine()
{
    return new TYieldMonitorEngine(nullptr);
}
