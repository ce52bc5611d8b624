#ifndef TYIELDMONITORTHREAD_H
#define TYIELDMONITORTHREAD_H

#include "TControllerThread.h"

// The thread of the yield engine, "YieldMonitorThread".
class TYieldMonitorThread : public TControllerThread
{
    Q_OBJECT

public:
    using TControllerThread::TControllerThread;

protected:
    TControllerEngine *CreateEngine() override;
};

#endif
