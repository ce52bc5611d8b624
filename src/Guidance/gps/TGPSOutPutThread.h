#ifndef TGPSOUTPUTTHREAD_H
#define TGPSOUTPUTTHREAD_H

#include <QThread>

// The thread the NMEA re-output runs in, apart from the GPS coordinator's.
class TGPSOutPutThread : public QThread
{
public:
    using QThread::QThread;

protected:
    void run() override;
};

#endif
