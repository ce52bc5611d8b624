#ifndef HELDFILECOPY_H
#define HELDFILECOPY_H

#include "TFileCopyTask.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <atomic>

// Holds a file copy task in the middle of its first file, in the thread the task works in,
// so that a test sees what the GUI thread does meanwhile. A task that still lives in the
// GUI thread is moved into a thread of the hold's own for the while, and back at the end.
class THeldFileCopy
{
public:
    explicit THeldFileCopy(TFileCopyTask *task) : m_Task(task), m_Gui(QThread::currentThread())
    {
        if (m_Task->thread() == m_Gui) {
            m_Thread.start();
            m_Task->moveToThread(&m_Thread);
        }
        // Direct: the report runs where it is made, which tells the thread that copies.
        m_Connection = QObject::connect(
            m_Task, &TFileCopyTask::Progress, m_Task,
            [this](int, int, int) {
                if (QThread::currentThread() == m_Gui) {
                    ++m_GuiReports;
                } else if (!m_HeldOnce.exchange(true)) {
                    m_Held.release();
                    m_Release.tryAcquire(1, 60000);
                }
            },
            Qt::DirectConnection);
    }

    ~THeldFileCopy()
    {
        Release();
        QObject::disconnect(m_Connection);
        if (m_Thread.isRunning()) {
            QThread *const gui = m_Gui;
            TFileCopyTask *const task = m_Task;
            QMetaObject::invokeMethod(task, [task, gui] { task->moveToThread(gui); }, Qt::BlockingQueuedConnection);
            m_Thread.quit();
            m_Thread.wait();
        }
    }

    THeldFileCopy(const THeldFileCopy &) = delete;
    THeldFileCopy &operator=(const THeldFileCopy &) = delete;

    // Serves the GUI thread's events until the copy is held; false when it never reported
    // from a thread other than the GUI's.
    bool WaitUntilHeld(int timeoutMs = 60000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_Held.tryAcquire(1, 10)) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

    // Whether a 10 ms timer of the GUI thread fires three times while the copy is held:
    // false when the GUI thread waits on the copy.
    static bool GuiServesItsTimer(int timeoutMs = 30000)
    {
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        const QDeadlineTimer deadline(timeoutMs);
        while (ticks < 3 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return ticks >= 3;
    }

    // Lets the held copy go on, or a copy not held yet pass.
    void Release()
    {
        if (!m_Released.exchange(true))
            m_Release.release();
    }

    // How often the task reported from the GUI thread.
    int GuiReports() const { return m_GuiReports; }

private:
    TFileCopyTask *const m_Task;
    QThread *const m_Gui;
    QThread m_Thread;
    QMetaObject::Connection m_Connection;
    QSemaphore m_Held;
    QSemaphore m_Release;
    std::atomic<bool> m_HeldOnce {false};
    std::atomic<bool> m_Released {false};
    std::atomic<int> m_GuiReports {0};
};

#endif
