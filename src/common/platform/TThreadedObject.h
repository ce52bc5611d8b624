#ifndef TTHREADEDOBJECT_H
#define TTHREADEDOBJECT_H

#include "PlatformExport.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class TThread;

// A long-lived worker that owns one named operating-system thread and lives in it: its
// queued slots, calls by method name and timers are all served by that thread.
//
// The object is moved into its thread while the base is being constructed, so a
// subclass creates the QObject children it needs in Initialise(), or creates them
// without parent and hands them to MoveToThisThread().
//
// The owner calls Stop() and then wait() before deleting the object: the destructor
// neither stops nor waits, and deleting an object whose thread still runs is not allowed.
class PLATSHIM_EXPORT TThreadedObject : public QObject
{
    Q_OBJECT

public:
    explicit TThreadedObject(const QString &name);
    ~TThreadedObject() override;

    // A stopped thread may be started again; every run repeats Initialise and Finalise.
    virtual void start(QThread::Priority priority = QThread::InheritPriority);

    // Emits AboutToStop() on the calling thread, then asks the worker's event loop to end
    // after the event it is serving; returns at once. The worker then runs Finalise().
    virtual void Stop();

    // Blocks until the thread has finished, without a time limit.
    virtual bool wait();

    virtual bool isRunning() const;

    // Moves object (when not null), created on another thread, into the worker thread.
    virtual void MoveToThisThread(QObject *object);

signals:
    void AboutToStop();
    void AboutToInitialize();
    void Initialized();
    void AboutToFinalize();
    void Finalized();

protected:
    // The subclass's start-up and clean-up work, run on the worker thread at the start
    // and at the end of each run.
    virtual void Initialise() = 0;
    virtual void Finalise() = 0;

private:
    friend class TThread;

    const std::unique_ptr<TThread> m_Thread;
};

#endif
