#ifndef TREMOTEASSISTANCEWIZARD_H
#define TREMOTEASSISTANCEWIZARD_H

#include "TMessageDialog.h"
#include "TWizardWindow.h"

#include <QString>

#include <array>

class QPushButton;
class QTimer;
class TRemoteAssistanceManager;

// Leads the operator to remote assistance: makes sure the console has a wired or
// wireless network (asking for the wireless network wizard when it has none), offers a
// restart when remote assistance already runs, starts it and tells which values of the
// remote-support window to note.
class TRemoteAssistanceWizard : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int StepCount = 5;
    // The remote-support program's marker of its accepted licence: it starts quicker
    // once that is done.
    static constexpr const char *LicenceMarker = "/data/teamviewer7/profile/.set_accept_eula";
    static constexpr int QuickStartWait = 5000;
    static constexpr int FirstStartWait = 15000;
    static constexpr int NetworkPollPeriod = 200;

    explicit TRemoteAssistanceWizard(QWidget *parent);

    void Setup() override;

    virtual bool IsRemoteAssistanceRunning();
    virtual bool StopRemoteAssistance();

    int GetCurrentStep() const { return m_step; }
    float GetProgress() const { return m_progress; }
    QString GetStepText(int step) const { return m_texts.at(std::size_t(step)); }
    TMessageDialog *GetAbortDialog() { return &m_abortDialog; }
    QPushButton *GetNextButton() const { return m_next; }
    QTimer *GetNetworkPoll() const { return m_networkPoll; }
    QTimer *GetStartTimeout() const { return m_startTimeout; }
    bool IsWaitingForWireless() const { return m_waitingForWireless; }

    // Whether "eth0", or with the wireless networking feature "wlan0", has an address.
    static bool IsNetworkPresent();

signals:
    void WizardCancelled();
    void RequireWireless();

public slots:
    void OnNext();
    void OnOK();
    void OnCancel() override;
    void OnCancelMessageConfirmed();
    void OnRemoteAssistanceStartTimeout();
    void OnEthernetTimeout();
    void OnWirelessNetworkWizardFinished();

protected:
    void showEvent(QShowEvent *event) override;
    // The network test the steps use; a test may answer for the interfaces.
    virtual bool HasNetwork() const { return IsNetworkPresent(); }

private:
    void UpdateStep();
    // From steps 1 and 2 once a network is there: a restart offered, or the start.
    void LeaveForStart();

    TMessageDialog m_abortDialog;
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    std::array<QString, StepCount + 1> m_texts;
    int m_step = 1;
    float m_progress = 0;
    QTimer *m_networkPoll = nullptr;
    QTimer *m_startTimeout = nullptr;
    bool m_waitingForWireless = false;
    TRemoteAssistanceManager *const m_manager;
};

#endif
