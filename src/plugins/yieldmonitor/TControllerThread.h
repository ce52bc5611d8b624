#ifndef TCONTROLLERTHREAD_H
#define TCONTROLLERTHREAD_H

#include <QString>
#include <QThread>

class TControllerEngine;

// A thread that owns one controller engine and runs the event loop in which the engine's
// queued work is done. Initialise creates the engine and moves it in; Finalise, after the
// loop has ended, finalises and deletes it.
class TControllerThread : public QThread
{
    Q_OBJECT

public:
    explicit TControllerThread(QObject *parent = nullptr);
    // Leaves the engine alone: Finalise deletes it.
    ~TControllerThread() override;

    void run() override;
    virtual void Initialise(QString name);
    virtual void Finalise();

    TControllerEngine *GetEngine() const { return m_Engine; }

protected:
    virtual TControllerEngine *CreateEngine() = 0;

private:
    TControllerEngine *m_Engine = nullptr;
    QString m_Name;
};

#endif
