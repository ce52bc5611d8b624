#include "TWorkerThread.h"

#include "TScreen.h"

#include <QTimer>

TWorkerThread::TWorkerThread(const QString &name)
    : TThreadedObject(name)
{
}

void TWorkerThread::Initialise()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(TickInterval);
        if (MainScreen)
            connect(m_timer, &QTimer::timeout, MainScreen, &TScreen::WorkerThreadTimer200msTimeout);
    }
    m_timer->start();
}

void TWorkerThread::Finalise()
{
    m_timer->stop();
}
