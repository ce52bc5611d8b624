#ifndef TREMOTEASSISTANCEMANAGER_H
#define TREMOTEASSISTANCEMANAGER_H

#include "TRemoteAssistanceState.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QSocketNotifier;
class QTimer;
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

    // A look at the processes under a /proc folder: the one that names the program, as
    // "<number>: <command line>", or empty. Called at construction and on the manager's
    // own thread.
    using ProcessLook = std::function<QString(const QString &processes)>;

    // Whether the remote-support program runs: a process under the system root's /proc
    // whose command line names the program. The processes are looked through on a thread
    // of the manager's own, at its construction, every ScanIntervalMs, at once after each
    // start and stop of the service and after each request; this reads what the last look
    // found, and a change is announced as it is found. After the console started the
    // service it runs until a look has seen the program and then found it gone, or until
    // a look StartSettleMs after the start still finds none: the program may take a while
    // to appear (the wizard waits up to 15 s for a first start).
    bool IsRemoteAssistanceRunning() override;
    static constexpr int ScanIntervalMs = 2000;
    static constexpr int StartSettleMs = 30000;
    // How long a request waits for the look taken after it before the operator is asked.
    static constexpr int AnswerBoundMs = 500;
    // The process the last look found naming the program: its number and command line;
    // empty while none does.
    QString SeenProcess() const { return m_Seen; }
    // False when the service does not run, respectively already runs.
    virtual bool StopRemoteAssistance();
    virtual bool StartRemoteAssistance();
    // Safety-critical requests, each answered by its confirmation: accepted once a look at
    // the processes taken after the request found no remote-support program, else once
    // the operator has decided. The look is asked for at the request; when none has
    // answered within AnswerBoundMs, the operator is asked.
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
    // Looks at the processes with the look given instead of the system's, waits for an
    // answer that long before asking the operator, and for a started program that long.
    explicit TRemoteAssistanceManager(ProcessLook look, int answerBoundMs = AnswerBoundMs,
                                      int startSettleMs = StartSettleMs);

    // Runs the service's init script with the action and waits for it, however long it
    // takes (the service decides; what it did shows in the processes).
    virtual void RunServiceScript(const QString &action);

private:
    struct Scan;
    // What a look at the processes found, in the manager's thread, with the number of the
    // latest look asked for when it began; a look begun before the latest start or stop
    // of the service is out of date and dropped.
    void OnScanned(int asked, const QString &seen);
    // Asks for a look and gives its number.
    int RequestScan();
    void OnAnswerBound();
    bool IsRequestPending() const;
    bool IsWarningShown() const;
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
    // The console started the service and no look has seen the program since.
    bool m_AwaitingProgram = false;
    QString m_Seen;
    int m_ScanAsked = 0;
    // The look asked for at the latest start or stop, and at the latest request.
    int m_ServiceScan = 0;
    int m_RequestScan = 0;
    // The look asked for once a started program has had its time to appear; 0 before.
    int m_SettleScan = 0;
    QTimer *m_AnswerBound = nullptr;
    QTimer *m_StartSettle = nullptr;
    std::unique_ptr<Scan> m_Scan;
    bool m_DoubleClickEngagePending = false;
    bool m_VirtualEngagePending = false;
    bool m_MasterSwitchPending = false;
};

#endif
