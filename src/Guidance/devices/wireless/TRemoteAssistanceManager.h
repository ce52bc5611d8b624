#ifndef TREMOTEASSISTANCEMANAGER_H
#define TREMOTEASSISTANCEMANAGER_H

#include <QObject>
#include <QPointer>

class QKeyEvent;
class TMessageDialog;

// Starts and stops the remote-support service through which a dealer reaches the
// console, and holds back the safety-critical requests made while it runs until the
// operator confirms them at the console.
class TRemoteAssistanceManager : public QObject
{
    Q_OBJECT

public:
    TRemoteAssistanceManager();
    ~TRemoteAssistanceManager() override;

    // Whether the remote-support program runs: a process under the system root's /proc
    // whose command line names it. A change since the last look is announced.
    virtual bool IsRemoteAssistanceRunning();
    // False when the service does not run, respectively already runs.
    virtual bool StopRemoteAssistance();
    virtual bool StartRemoteAssistance();
    // Safety-critical requests, each answered by its confirmation: at once and accepted
    // while remote assistance does not run, else once the operator has decided.
    virtual void RequestDoubleClickEngage();
    virtual void RequestVirtualEngage();
    virtual void RequestMasterSwitch();
    // True when the key confirmed the pending requests and must go no further: the
    // "Auto Brightness" key (Qt::Key_VolumeMute), not auto-repeated, while a request is
    // pending.
    virtual bool HandleKeyEvent(QKeyEvent *event);

    // The warning shown while requests wait; null until the first one.
    TMessageDialog *GetWarningDialog() const;

signals:
    void DoubleClickEngageConfirm(bool accepted);
    void VirtualEngageConfirm(bool accepted);
    void MasterSwitchConfirm(bool accepted);
    void RemoteAssistanceStarted();
    void RemoteAssistanceStopped();

public slots:
    void OnWarningCancel();

protected:
    // Runs the service's init script with the action and waits for it, however long it
    // takes (the service decides; what it did shows in the processes).
    virtual void RunServiceScript(const QString &action);

private:
    bool IsRequestPending() const;
    void ResolvePendingRequests(bool accepted);
    // Holds the pending requests back behind the warning, or accepts them at once.
    void HoldBackOrAccept();
    void ShowWarning();

    QPointer<TMessageDialog> m_WarningDialog;
    bool m_Running = false;
    bool m_DoubleClickEngagePending = false;
    bool m_VirtualEngagePending = false;
    bool m_MasterSwitchPending = false;
};

#endif
