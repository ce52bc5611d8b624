#ifndef TREMOTEASSISTANCESTATE_H
#define TREMOTEASSISTANCESTATE_H

#include <QObject>

// Whether a dealer's remote-support session runs, as the virtual terminal follows it: the
// remote assistance manager is one.
class TRemoteAssistanceState : public QObject
{
    Q_OBJECT

public:
    explicit TRemoteAssistanceState(QObject *parent = nullptr) : QObject(parent) {}

    // A change since the last look is announced.
    virtual bool IsRemoteAssistanceRunning() = 0;

signals:
    void RemoteAssistanceStarted();
    void RemoteAssistanceStopped();
};

#endif
