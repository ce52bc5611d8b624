#include "TVncClientThread.h"

#include "ThreadNaming.h"

#include <QMutexLocker>

TVncClientThread::TVncClientThread(QObject *parent, const QUrl &url)
    : QThread(parent)
    , m_host(url.host())
    , m_port(url.port())
{
}

QString TVncClientThread::GetHost() const
{
    QMutexLocker locker(&m_mutex);
    return m_host;
}

int TVncClientThread::GetPort() const
{
    QMutexLocker locker(&m_mutex);
    return m_port;
}

void TVncClientThread::Stop()
{
    QMutexLocker locker(&m_mutex);
    m_finishRequested = true;
    m_finishing.wakeAll();
}

// The frame-buffer protocol is not spoken yet: the thread holds the client's place
// until it is asked to finish.
void TVncClientThread::run()
{
    NameCurrentThread(QStringLiteral("VncClientThread"));
    QMutexLocker locker(&m_mutex);
    while (!m_finishRequested)
        m_finishing.wait(&m_mutex);
}
