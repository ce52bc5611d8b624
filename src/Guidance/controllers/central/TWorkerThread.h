#ifndef TWORKERTHREAD_H
#define TWORKERTHREAD_H

#include "TThreadedObject.h"

class QTimer;

// The central controller's main worker thread: background objects of the controller and
// of the screens are moved here so that their work stays off the GUI thread. It also
// keeps the console's 200 ms tick, which the main screen relays to the GUI thread.
class TWorkerThread : public TThreadedObject
{
    Q_OBJECT

public:
    static constexpr int TickInterval = 200; // ms

    explicit TWorkerThread(const QString &name);

protected:
    // Each run starts the tick again; the timer is made on the first run only.
    void Initialise() override;
    void Finalise() override;

private:
    QTimer *m_timer = nullptr;
};

#endif
