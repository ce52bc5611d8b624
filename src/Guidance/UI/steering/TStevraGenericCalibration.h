#ifndef TSTEVRAGENERICCALIBRATION_H
#define TSTEVRAGENERICCALIBRATION_H

#include "TMessageDialog.h"
#include "TWizardWindow.h"

#include <QTimer>
#include <QVector>

#include <functional>

class QHideEvent;
class QShowEvent;

// A wizard for a calibration whose sequence the steering controller runs by itself:
// after a fixed handshake (a reset, then begin until accepted) the wizard follows the
// controller's stage, shows its instruction and lets the operator advance while the
// controller waits for it. The variants say what the stages mean.
class TStevraGenericCalibration : public TWizardWindow
{
    Q_OBJECT

public:
    enum EState
    {
        WaitingState = 0,
        StartDelayState = 1,
        HandshakeState = 2,
        RunningState = 3,
        SucceededState = 4,
        FailedState = 5,
    };

    static constexpr int TickInterval = 200;
    static constexpr int StartDelay = 1000;
    static constexpr int HandshakeRetry = 1500;

    // kind 0 is the wheel angle sensor calibration, 1 the hydraulic one.
    TStevraGenericCalibration(QWidget *parent, int kind);

    void Setup() override;
    void ShowWindow(bool modal) override;

    int GetState() const { return m_state; }
    int GetDisplayedStep() const { return m_displayedStep; }
    TMessageDialog &GetCancelDialog() { return m_cancelDialog; }
    QTimer &GetUpdateTimer() { return m_timer; }
    // The clock the handshake's and the variants' delays are measured by, in
    // milliseconds; the console's monotonic clock unless a test drives its own.
    void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

public slots:
    void OnOk() override;
    void OnCancel() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    virtual void RefreshData() {}
    virtual void OnStart() {}
    virtual bool IsReady() { return true; }
    virtual bool HasFailed() { return false; }
    virtual void OnFinished() {}
    virtual QVector<int> GetItemStates() = 0;
    virtual QString GetInitialisingText() = 0;
    virtual QString GetInstructionText() = 0;
    virtual bool IsCancelConfirmationNeeded() = 0;
    virtual int GetStage() = 0;
    // The stage starts the step count again.
    virtual bool IsFirstStage() = 0;
    virtual bool IsFinished() = 0;

    // 0 begin, 1 reset or abort, 2 advance or accept; false without a steering interface.
    bool ControlCalibration(int command);
    qint64 Now() const { return m_clock(); }

private slots:
    void OnTimer();
    void OnNext();
    void OnCancelConfirmed();

private:
    void UpdateCalibration();
    void EnterState(int state);

    const int m_kind;
    int m_lastStage = -1;
    int m_displayedStep = 1;
    int m_state = WaitingState;
    std::function<qint64()> m_clock;
    // When the state was entered, by the clock; -1 before the wizard is first shown.
    qint64 m_stateStart = -1;
    QVector<int> m_itemStates;
    TMessageDialog m_cancelDialog;
    QTimer m_timer;
};

#endif
