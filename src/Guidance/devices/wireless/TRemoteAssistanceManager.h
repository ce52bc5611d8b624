#ifndef TREMOTEASSISTANCEMANAGER_H
#define TREMOTEASSISTANCEMANAGER_H

#include "TRemoteAssistanceState.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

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
    // whose command line names the program. The processes are looked through on a thread
    // of the manager's own, at its construction, every ScanIntervalMs and at once after
    // each start and stop of the service; this reads what the last look found, and a
    // change is announced as it is found.
    bool IsRemoteAssistanceRunning() override;
    static constexpr int ScanIntervalMs = 2000;
    // The process the last look found naming the program: its number and command line;
    // empty while none does.
    QString SeenProcess() const { return m_Seen; }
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
    struct Scan;
    // What a look at the processes found, in the manager's thread; a look begun before
    // the latest start or stop of the service is out of date and dropped.
    void OnScanned(int generation, const QString &seen);
    void RequestScan();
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
    QString m_Seen;
    int m_ScanGeneration = 0;
    std::unique_ptr<Scan> m_Scan;
    bool m_DoubleClickEngagePending = false;
    bool m_VirtualEngagePending = false;
    bool m_MasterSwitchPending = false;
};

#endif
