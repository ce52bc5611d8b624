#ifndef TVNCCLIENTTHREAD_H
#define TVNCCLIENTTHREAD_H

#include <QMutex>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>

// The client of a remote display, served in its own thread: it shows the display
// server at the given address (vnc://host:port) in the remote-view windows.
class TVncClientThread : public QThread
{
    Q_OBJECT

public:
    TVncClientThread(QObject *parent, const QUrl &url);

    QString GetHost() const;
    int GetPort() const;

    // Asks the thread to finish; returns at once.
    void Stop();

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_finishing;
    bool m_finishRequested = false;
    QString m_host;
    int m_port;
};

#endif
