#ifndef TPARAMLISTENER_H
#define TPARAMLISTENER_H

#include "TConfigManager.h"

#include <QObject>
#include <QThread>
#include <QVector>

// Records the change notifications it hears and the thread that delivered them.
class TParamListener : public QObject
{
    Q_OBJECT

public:
    QVector<int> ids;
    int bareCalls = 0;
    QThread *lastThread = nullptr;

public slots:
    void OnParamChanged(EParamID id)
    {
        ids.append(id);
        lastThread = QThread::currentThread();
    }

    void OnChanged() { ++bareCalls; }
};

#endif
