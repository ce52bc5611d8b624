#ifndef TECULOGICTHREAD_H
#define TECULOGICTHREAD_H

#include <QMutex>
#include <QString>
#include <QThread>

// A named event-loop thread that ECU logic objects are moved into.
class TECULogicThread : public QThread
{
public:
    explicit TECULogicThread(QObject *parent = nullptr);

    // Takes effect at the next start.
    void SetName(const QString &name);
    // Ends the event loop; the thread finishes once the current event is done.
    void Stop();

protected:
    void run() override;

private:
    mutable QMutex m_nameMutex;
    QString m_name;
};

#endif
