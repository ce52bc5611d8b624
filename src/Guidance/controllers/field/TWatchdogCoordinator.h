#ifndef TWATCHDOGCOORDINATOR_H
#define TWATCHDOGCOORDINATOR_H

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// Keeps the console's hardware watchdog fed while the program runs and reports at
// start why the console was last reset, in its own thread "WatchdogCoordinator".
class TWatchdogCoordinator : public QThread
{
public:
    TWatchdogCoordinator() = default;

    // Writes the watchdog's start-up entries to the user log. Called once, before the
    // thread starts.
    void OpenDevice();
    // Ends the thread's loop, also one that has not begun yet; returns at once.
    void Stop();

protected:
    void run() override;

private:
    QMutex m_mutex;
    QWaitCondition m_stopped;
    bool m_stopRequested = false;
};

#endif
