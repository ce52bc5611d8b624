#ifndef TWORKERTHREAD_H
#define TWORKERTHREAD_H

#include "TThreadedObject.h"

// The central controller's main worker thread: background objects of the controller and
// of the screens are moved here so that their work stays off the GUI thread.
class TWorkerThread : public TThreadedObject
{
    Q_OBJECT

public:
    explicit TWorkerThread(const QString &name);

protected:
    void Initialise() override;
    void Finalise() override;
};

#endif
