#ifndef TREMOTEASSISTANCEMANAGER_H
#define TREMOTEASSISTANCEMANAGER_H

#include "TRemoteAssistanceState.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QSocketNotifier;
class TMessageDialog;

// Starts and stops the remote-support service through which a dealer reaches the
// console, and holds back the safety-critical requests made while it runs until the
// operator confirms them at the console.
class TRemoteAssistanceManager : public TRemoteAssistanceState
{
    Q_OBJECT

public:
    TRemoteAssistanceManager();
    ~TRemoteAssistanceManager() override;

    // Whether the remote-support program runs: a process under the system root's /proc
    // whose program, the first word of its command line, is the program's path exactly.
    // A change since the last look is announced.
    bool IsRemoteAssistanceRunning() override;
    // False when the service does not run, respectively already runs.
    virtual bool StopRemoteAssistance();
    virtual bool StartRemoteAssistance();
    // Safety-critical requests, each answered by its confirmation: at once and accepted
    // while remote assistance does not run, else once the operator has decided.
    virtual void RequestDoubleClickEngage();
    virtual void RequestVirtualEngage();
    virtual void RequestMasterSwitch();
    // True when the key must go no further: the "Auto Brightness" key (Qt::Key_VolumeMute),
    // not auto-repeated, while a request is pending, and the window system's copy of a
    // press that the keypad already used to confirm. A window-system key confirms
    // nothing: a remote-support session can make those. The confirmation is a press of
    // that key read from the console's keypad device itself.
    virtual bool HandleKeyEvent(QKeyEvent *event);

    // The console's keypad as the kernel offers it, read for the confirming key.
    static const char KeypadDevice[];
    // The kernel's code of the "Auto Brightness" key.
    static constexpr int ConfirmKeyCode = 113;
    // The presses (not releases or repeats) of the key in a run of the kernel's input
    // records; a record cut off at the end is left for the next read.
    static int CountKeyPresses(const QByteArray &records, int keyCode);

    // The warning shown while requests wait; null until the first one.
    TMessageDialog *GetWarningDialog() const;

signals:
    void DoubleClickEngageConfirm(bool accepted);
    void VirtualEngageConfirm(bool accepted);
    void MasterSwitchConfirm(bool accepted);

public slots:
    void OnWarningCancel();

private slots:
    void OnKeypadReadable();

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

    void OpenKeypad();

    QPointer<TMessageDialog> m_WarningDialog;
    int m_Keypad = -1;
    QSocketNotifier *m_KeypadNotifier = nullptr;
    QByteArray m_KeypadRecords;
    // The window system's copy of the confirming press: whether it came while the request
    // still waited, and whether it is still to come after the keypad confirmed.
    bool m_KeyEchoSeen = false;
    bool m_KeyEchoExpected = false;
    bool m_Running = false;
    bool m_DoubleClickEngagePending = false;
    bool m_VirtualEngagePending = false;
    bool m_MasterSwitchPending = false;
};

#endif
