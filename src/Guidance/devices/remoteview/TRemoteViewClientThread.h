#ifndef TREMOTEVIEWCLIENTTHREAD_H
#define TREMOTEVIEWCLIENTTHREAD_H

#include <QThread>

// A thread that brings the remote-view applications' display into the console. The
// windows look at the kind before they attach: they know how to use a VNC client only.
class TRemoteViewClientThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int VncClientKind = 1;

    TRemoteViewClientThread(QObject *parent, int clientKind)
        : QThread(parent)
        , m_ClientKind(clientKind)
    {
    }

    int GetClientKind() const { return m_ClientKind; }

    // Asks the thread to end; returns at once.
    virtual void Stop() = 0;

private:
    const int m_ClientKind;
};

#endif
