#ifndef TWATCHDOGCOORDINATOR_H
#define TWATCHDOGCOORDINATOR_H

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// Keeps the console's hardware watchdog fed while the program runs and reports at
// start why the console was last reset, in its own thread "WatchdogCoordinator".
// The device is fed only while the liveness word is 0: each feed sets it to 1, and
// the console's GUI thread clears it once a second, so a hung GUI stops the feeding
// and lets the hardware reset the console.
class TWatchdogCoordinator : public QThread
{
public:
    TWatchdogCoordinator() = default;

    // Opens the device when the watchdog is enabled and writes the start-up entries
    // to the user log. Called once, before the thread starts.
    void OpenDevice();
    // Ends the thread's loop, also one that has not begun yet; returns at once.
    void Stop();

    // Clears the given bits of the liveness word, allowing the next feed. Any thread.
    static void ClearFlags(int mask);
    // The liveness word, read under its mutex.
    static int GetFlags();

    // The open device, -1 when none.
    static int fd;
    // The liveness word; guarded by Mutex.
    static int flags;
    static QMutex Mutex;

protected:
    void run() override;

private:
    void FeedIfAlive();

    QMutex m_mutex;
    QWaitCondition m_stopped;
    bool m_stopRequested = false;
    // Written by OpenDevice before the thread starts.
    bool m_deviceOpen = false;
};

#endif
