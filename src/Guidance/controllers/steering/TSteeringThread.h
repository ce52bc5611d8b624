#ifndef TSTEERINGTHREAD_H
#define TSTEERINGTHREAD_H

#include <QThread>

// The event-loop thread "SteeringThread" that the steering-controller link and its
// ports work in.
class TSteeringThread : public QThread
{
public:
    using QThread::QThread;

protected:
    void run() override;
};

#endif
