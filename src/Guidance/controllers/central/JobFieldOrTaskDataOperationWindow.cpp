#include "JobFieldOrTaskDataOperationWindow.h"

#include <QObject>

void ConnectJobFieldOrTaskDataOperationWindow(QObject *window, QObject *receiver)
{
    DisconnectJobFieldOrTaskDataOperationWindow(window, receiver);
    QObject::connect(window, SIGNAL(WindowShown()), receiver, SLOT(OnJobFieldOrTaskDataOperationStarted()),
                     Qt::DirectConnection);
    QObject::connect(window, SIGNAL(WindowHidden()), receiver, SLOT(OnJobFieldOrTaskDataOperationFinished()),
                     Qt::DirectConnection);
}

void DisconnectJobFieldOrTaskDataOperationWindow(QObject *window, QObject *receiver)
{
    QObject::disconnect(window, SIGNAL(WindowShown()), receiver, SLOT(OnJobFieldOrTaskDataOperationStarted()));
    QObject::disconnect(window, SIGNAL(WindowHidden()), receiver, SLOT(OnJobFieldOrTaskDataOperationFinished()));
}
