/*
 * Gives one engine its own thread and event loop. Initialise must come before start, because run
 * reads the name.
 */
#include "TControllerThread.h"

#include "TControllerEngine.h"
#include "ThreadNameProxy.h"

#include <sys/prctl.h>

TControllerThread::TControllerThread(QObject *parent)
    : QThread(parent)
{
}

TControllerThread::~TControllerThread() = default;

void TControllerThread::run()
{
    // The kernel keeps the first 15 bytes of the name.
    const QByteArray name = m_Name.toLocal8Bit();
    prctl(PR_SET_NAME, name.constData(), 0, 0, 0);
    if (ThreadNameProxy *proxy = ThreadNameProxy::proxy())
        proxy->SetThreadName(name.constData());
    exec();
}

void TControllerThread::Initialise(QString name)
{
    m_Name = name;
    m_Engine = CreateEngine();
    // Qt cannot move an object that has a parent, so CreateEngine must return a parentless engine.
    if (m_Engine != nullptr)
        m_Engine->moveToThread(this);
}

void TControllerThread::Finalise()
{
    if (m_Engine == nullptr)
        return;
    m_Engine->Finalise();
    delete m_Engine;
    m_Engine = nullptr;
}
