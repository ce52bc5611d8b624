#ifndef TREMOTEASSISTANCEMANAGER_H
#define TREMOTEASSISTANCEMANAGER_H

#include <QObject>

// Starts and stops the remote-support service through which a dealer reaches the
// console.
class TRemoteAssistanceManager : public QObject
{
    Q_OBJECT

public:
    TRemoteAssistanceManager();
};

#endif
