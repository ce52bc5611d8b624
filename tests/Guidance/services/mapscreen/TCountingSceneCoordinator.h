#ifndef TCOUNTINGSCENECOORDINATOR_H
#define TCOUNTINGSCENECOORDINATOR_H

#include "TSceneCoordinator.h"

#include <QMetaObject>

#include <atomic>

// A real scene coordinator on its own running thread that counts the "UpdateMap"
// requests it receives by name instead of drawing them.
class TCountingSceneCoordinator : public TSceneCoordinator
{
    Q_OBJECT

public:
    explicit TCountingSceneCoordinator(int view)
        : TSceneCoordinator(QStringLiteral("CountingScene%1").arg(view), view, view != 0, nullptr, nullptr)
    {
        start();
    }

    ~TCountingSceneCoordinator() override
    {
        Stop();
        wait();
    }

    // The requests served so far, once every request queued before the call is served.
    int Requests()
    {
        QMetaObject::invokeMethod(this, [] {}, Qt::BlockingQueuedConnection);
        return m_Requests;
    }

public slots:
    void UpdateMap() { ++m_Requests; }

private:
    std::atomic<int> m_Requests {0};
};

#endif
