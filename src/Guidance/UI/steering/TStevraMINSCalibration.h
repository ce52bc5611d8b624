#ifndef TSTEVRAMINSCALIBRATION_H
#define TSTEVRAMINSCALIBRATION_H

#include "TWizardWindow.h"

#include <QString>

class TMessageDialog;

// The hydraulic minimums calibration wizard: the controller turns the vehicle left and
// then right while the driver moves slowly straight ahead, and finds for each side the
// valve position for minimum flow. The wizard shows the valve position while a side
// runs, stores each minimum as soon as its side ends and records the calibration as
// done at the end. Steering cannot engage while the wizard is up.
class TStevraMINSCalibration : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 44;
    static constexpr int FinishedStep = 4;
    // Ticks of 100 ms between two polls of a running side.
    static constexpr int PollInterval = 9;

    explicit TStevraMINSCalibration(QWidget *parent);

    void Setup() override;

    int GetCurrentStep() const { return m_Step; }
    int GetPhase() const { return m_Phase; }
    bool IsRestartPending() const { return m_Restart; }
    TMessageDialog *GetCancelDialog() const { return m_CancelDialog; }

public slots:
    void OnCancelConfirmed();
    void OnCancel() override;
    // Advances to the next step.
    void OnAction();
    void OnTimeoutMINS();
    void OnBackMINS();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Restart();
    void StartSide();
    void DisconnectTimer();
    void SendCalibrationCommand(int command);

    int m_Step = 0;
    bool m_Restart = true;
    int m_TickCount = 0;
    int m_Phase = 0;
    QString m_LeftPhaseText;
    QString m_RightPhaseText;
    TMessageDialog *m_CancelDialog;
    int m_StepCount = 4;
};

#endif
