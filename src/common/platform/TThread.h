#ifndef TTHREAD_H
#define TTHREAD_H

#include "PlatformExport.h"

#include <QString>
#include <QThread>

class TThreadedObject;

// The operating-system thread of one TThreadedObject. Each run names the thread, runs
// the object's start-up work, serves the events of the objects living in the thread
// until it is told to quit, and then runs the object's clean-up work.
class PLATSHIM_EXPORT TThread : public QThread
{
    Q_OBJECT

public:
    // Moves object (when not null) into this thread, so its queued calls and timers are
    // served here from now on. Without an object the thread only names itself and
    // serves what is moved into it.
    TThread(TThreadedObject *object, const QString &name);

protected:
    void run() override;

private:
    TThreadedObject *const m_Object;
    const QString m_Name;
};

#endif
