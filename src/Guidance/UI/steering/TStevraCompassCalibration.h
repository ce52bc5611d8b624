#ifndef TSTEVRACOMPASSCALIBRATION_H
#define TSTEVRACOMPASSCALIBRATION_H

#include "TWizardWindow.h"

#include <QString>
#include <QStringList>
#include <QTimer>

class TMessageDialog;

// The compass calibration wizard: drive to a clear place, drive one and a half
// circles, drive straight about 100 m and stop, then wait for the controller's result.
// The controller does the calibrating; the wizard tells it which part of the drive is
// done and shows its answer. A controller that reports a hardware fault lets the
// operator accept the faulty calibration through a hidden button. Steering cannot
// engage while the wizard is up.
class TStevraCompassCalibration : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 42;
    static constexpr int SecretButton = 2;
    static constexpr int FinishedStep = 6;
    // Result polls of the last step before the controller counts as silent, 100 ms each.
    static constexpr int PollLimit = 100;
    // Between a command and the controller's next stage.
    static constexpr int SettleDelayMs = 2000;

    explicit TStevraCompassCalibration(QWidget *parent);

    void Setup() override;
    virtual void CreateTexts();

    int GetCurrentStep() const { return m_Step; }
    bool IsRestartPending() const { return m_Restart; }
    QTimer *GetStopTimer() { return &m_StopTimer; }
    QTimer *GetFetchTimer() { return &m_FetchTimer; }
    TMessageDialog *GetCancelDialog() const { return m_CancelDialog; }

public slots:
    void OnCancelConfirmed();
    void OnCancel() override;
    // Advances to the next step.
    void OnAction();
    void OnPreviousStep();
    void OnTimeout();
    void OnStopCalibration();
    void OnFetchResult();
    void OnSecretButton();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Restart();
    void DisconnectTimer();
    void SendCalibrationCommand(int command);

    int m_Step = 0;
    bool m_Restart = true;
    int m_PollCount = 0;
    int m_StepCount = 5;
    TMessageDialog *m_CancelDialog;
    QString m_ResultText;
    QStringList m_Texts;
    // The two settle delays. A confirmed cancel and every restart stop them, so that
    // an abandoned run cannot act on the next one.
    QTimer m_StopTimer {this};
    QTimer m_FetchTimer {this};
};

#endif
