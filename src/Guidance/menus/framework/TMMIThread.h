#ifndef TMMITHREAD_H
#define TMMITHREAD_H

#include <QString>
#include <QThread>

// The hard-key device's thread: its port, frame link and decoder live here. It only
// runs its event loop, under its own name.
class TMMIThread : public QThread
{
    Q_OBJECT

public:
    TMMIThread() = default;

    void SetName(const QString &name) { m_Name = name; }
    QString GetName() const { return m_Name; }

protected:
    void run() override;

private:
    QString m_Name;
};

#endif
