#include "TThreadedObject.h"

#include "TThread.h"

TThreadedObject::TThreadedObject(const QString &name)
    : m_Thread(std::make_unique<TThread>(this, name))
{
}

TThreadedObject::~TThreadedObject() = default;

void TThreadedObject::start(QThread::Priority priority)
{
    m_Thread->start(priority);
}

void TThreadedObject::Stop()
{
    emit AboutToStop();
    m_Thread->quit();
}

bool TThreadedObject::wait()
{
    return m_Thread->wait();
}

bool TThreadedObject::isRunning() const
{
    return m_Thread->isRunning();
}

void TThreadedObject::MoveToThisThread(QObject *object)
{
    if (object)
        object->moveToThread(m_Thread.get());
}
