#ifndef TMODEMWIZARD_H
#define TMODEMWIZARD_H

#include "TWizardWindow.h"

class QPushButton;
class TMessageDialog;

// The wizard "Correction Source Setup" that readies the receiver's correction modem:
// it stops a running NTRIP link, detects the modem and waits for its parameters, or
// configures the modem and waits for it to synchronise. The mode set before showing
// chooses which of these steps run.
class TModemWizard : public TWizardWindow
{
    Q_OBJECT

public:
    enum EState
    {
        StartState,
        StopNtripState,
        DetectState,
        QueryState,
        ConfigureState,
        DoneState,
    };

    explicit TModemWizard(QWidget *parent);
    ~TModemWizard() override;

    void Setup() override;
    // The steps of the next showing: 0 stop NTRIP; 1 and 2 detect and query a radio or
    // cellular modem (2 restarts the link afterwards); 3 and 4 the same after stopping
    // NTRIP; 5 configure the modem.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    int GetState() const { return m_state; }

    static bool IsRadioModemType(const QString &type);
    static bool IsNtripCapableModemType(const QString &type);

    QPushButton *GetNextButton() const;
    TMessageDialog *GetCancelDialog() const { return m_cancelDialog; }
    TMessageDialog *GetDetectionFailedDialog() const { return m_detectionFailedDialog; }
    TMessageDialog *GetSyncFailedDialog() const { return m_syncFailedDialog; }

signals:
    void ModemWizardCancelled();
    void ModemWizardCompleted();
    void ModemWizardModemSynced();
    void ModemWizardModemSyncFailed();

public slots:
    void OnNext();
    void OnOK();
    void OnCancel() override;
    void OnCancelMessageConfirmed();
    void OnDetectionFailedMessageYes();
    void OnDetectionFailedMessageNo();
    void OnSyncFailedMessageYes();
    void OnSyncFailedMessageNo();
    void OnCalibrationTimerTimeout() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool HasStep(int state) const;
    void RefreshDisplay();
    void UpdateProgress();
    bool UsesRadioModem() const;
    // Hides the dialog and the wizard, then announces the end.
    void Abandon(TMessageDialog *dialog, void (TModemWizard::*signal)());

    int m_state = StartState;
    int m_mode = 0;
    int m_undetectedPolls = 0;
    int m_linkStatusFailures = 0;
    TMessageDialog *m_cancelDialog;
    TMessageDialog *m_detectionFailedDialog;
    TMessageDialog *m_syncFailedDialog;
};

#endif
