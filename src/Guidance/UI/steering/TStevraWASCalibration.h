#ifndef TSTEVRAWASCALIBRATION_H
#define TSTEVRAWASCALIBRATION_H

#include "TWizardWindow.h"

#include <QString>
#include <QTimer>

class TMessageDialog;

// The wheel angle sensor calibration wizard: three phases, full lock left, full lock
// right and centre. The driver turns the wheel himself (manual procedure) or the
// controller steers while the driver drives forward slowly (automatic). The wizard
// tells the controller which phase to run, polls its answer, shows the live sensor
// reading and records the outcome; the controller does the calibrating. Steering
// cannot engage while the wizard is up.
class TStevraWASCalibration : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 43;
    // The last step: the calibration ended, successfully or not.
    static constexpr int FinishedStep = 9;
    // Polls of a phase before it counts as timed out, at 100 ms each.
    static constexpr int AutomaticTickLimit = 1500;
    static constexpr int ManualTickLimit = 20;
    // Between the recorded success and the verdict.
    static constexpr int SaveDelayMs = 5000;

    explicit TStevraWASCalibration(QWidget *parent);

    void Setup() override;

    int GetCurrentStep() const { return m_Step; }
    int GetPhase() const { return m_Phase; }
    bool IsAutomatic() const { return m_Automatic; }
    bool IsRestartPending() const { return m_Restart; }

public slots:
    void OnCancelConfirmed();
    void OnCancel() override;
    // Advances to the next step.
    void OnAction();
    void OnUpdateWASPosition();
    void OnTimeout();
    void WaitForEvent();
    void StopSoundFile();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Restart();
    void StartPhase();
    void DisconnectTimer();
    void ConnectTimer(void (TStevraWASCalibration::*slot)());
    void PlayStepSound();
    void GiveVerdict();
    // Each records the failure and ends the wizard.
    void ReportCrossCheckError();
    void ReportAutomaticTimeout();
    void ReportCommunicationError();
    void ReportFailure(const QString &text);
    void EndCalibration();
    void ShowFinishButtons();
    void SendCalibrationCommand(int command);
    QString ReceiverName() const;
    QString FirstPhaseText(bool metric) const;

    int m_Step = 0;
    bool m_Restart = true;
    int m_TickCount = 0;
    int m_Phase = 0;
    bool m_ReversedPolarity = false;
    QString m_InstructionText;
    TMessageDialog *m_CancelDialog;
    bool m_Automatic = false;
    int m_StepCount = 5;
    // The save delay of step 8. A confirmed cancel and every restart stop it, so that an
    // abandoned run cannot advance the next one.
    QTimer m_SaveTimer {this};
};

#endif
