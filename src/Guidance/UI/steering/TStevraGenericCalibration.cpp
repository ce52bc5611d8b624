/*
 * Follows by polling a calibration that the controller runs by itself: each tick of m_timer runs
 * UpdateCalibration, which rereads the data through the variant's virtual methods and moves a
 * small state machine on. The states go from waiting through start delay and handshake to running
 * and succeeded, and a failure can cut in at any point. Next only sends a command, whose effect
 * shows at a later tick. ShowWindow resets the run, so the same wizard can be opened again.
 */
#include "TStevraGenericCalibration.h"

#include "SteeringScreens.h"
#include "TGuidanceInfoProxy.h"
#include "TPushButton.h"
#include "TLocalTime.h"
#include "TSteeringAPI.h"

#include <QHideEvent>
#include <QPixmap>
#include <QShowEvent>

#include <algorithm>

namespace {

enum ECommand
{
    BeginCommand = 0,
    ResetCommand = 1,
    AdvanceCommand = 2,
};

// Next is enabled only when at least one item is in this state.
constexpr int WaitingItem = 2;

} // namespace

TStevraGenericCalibration::TStevraGenericCalibration(QWidget *parent, int kind)
    : TWizardWindow(parent), m_kind(kind), m_clock(&TLocalTime::getCurrentTime),
      m_cancelDialog(nullptr, tr("Cancel Calibration"),
                     tr("Are you sure you want to cancel the calibration in progress?"), TMessageDialog::YesNoDialog,
                     false, QPixmap())
{
}

bool TStevraGenericCalibration::ControlCalibration(int command)
{
    TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    // False without an interface and also when the call itself reports false. The handshake
    // retries in both cases.
    return steering && steering->SetControllerModes(m_kind, command);
}

void TStevraGenericCalibration::Setup()
{
    TWizardWindow::Setup();
    connect(&m_cancelDialog, &TMessageDialog::Yes, this, &TStevraGenericCalibration::OnCancelConfirmed);
    connect(GetControlButton(NextButton), &QPushButton::clicked, this, &TStevraGenericCalibration::OnNext);
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(GetOkButton(), false);
    SetButtonVisibility(GetCancelButton(), true);
    connect(&m_timer, &QTimer::timeout, this, &TStevraGenericCalibration::OnTimer);
    UpdateCalibration();
}

void TStevraGenericCalibration::ShowWindow(bool modal)
{
    TWizardWindow::ShowWindow(modal);
    m_timer.start(TickInterval);
    OnStart();
    m_displayedStep = 1;
    // Makes the update below count as a stage change, unless the variant itself reports -1.
    m_lastStage = -1;
    m_itemStates.clear();
    m_state = WaitingState;
    m_stateStart = Now();
    GetControlButton(NextButton)->setEnabled(false);
    UpdateCalibration();
}

void TStevraGenericCalibration::showEvent(QShowEvent *event)
{
    // No engaging while the controller calibrates.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    TWizardWindow::showEvent(event);
}

void TStevraGenericCalibration::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TWizardWindow::hideEvent(event);
}

void TStevraGenericCalibration::OnTimer()
{
    UpdateCalibration();
}

void TStevraGenericCalibration::EnterState(int state)
{
    m_state = state;
    m_stateStart = Now();
}

void TStevraGenericCalibration::UpdateCalibration()
{
    // Taken before the failure check can change the state, so that a failure also counts as a
    // change and disables Next.
    const int stateBefore = m_state;
    RefreshData();
    TPushButton *next = GetControlButton(NextButton);
    if (IsFinished()) {
        const bool failed = HasFailed();
        if (failed)
            m_state = FailedState;
        next->hide();
        GetOkButton()->setVisible(!failed);
        GetCancelButton()->setVisible(failed);
    } else {
        next->show();
        GetOkButton()->hide();
        GetCancelButton()->show();
    }
    const int stage = GetStage();
    const bool stageChanged = stage != m_lastStage;
    m_lastStage = stage;
    // The start is still -1 when Setup updates before the first show, and no time counts as passed
    // then.
    const qint64 elapsed = m_stateStart < 0 ? 0 : Now() - m_stateStart;

    switch (m_state) {
    case WaitingState:
        if (IsReady()) {
            EnterState(StartDelayState);
            SetInstructionText(GetInitialisingText());
        } else {
            SetInstructionText(GetInstructionText());
        }
        break;
    case StartDelayState:
        // Strictly greater: with exact 200 ms ticks, 1000 does not pass and the reset goes out at
        // 1200 ms.
        if (elapsed > StartDelay) {
            ControlCalibration(ResetCommand);
            EnterState(HandshakeState);
        }
        break;
    case HandshakeState:
        if (elapsed > HandshakeRetry) {
            // A refused begin restarts the wait and is tried again after it, with no limit on the
            // number of tries.
            if (ControlCalibration(BeginCommand))
                EnterState(RunningState);
            else
                m_stateStart = Now();
        }
        break;
    case RunningState:
        SetInstructionText(GetInstructionText());
        // The count follows changes, not the stage's number: from step 2 a new stage shows 3, and
        // a first stage goes back to 1.
        if (stageChanged)
            m_displayedStep = IsFirstStage() ? 1 : m_displayedStep + 1;
        if (IsFinished()) {
            // Leaving the running state means OnFinished is called once per run.
            EnterState(SucceededState);
            OnFinished();
        }
        break;
    default:
        SetInstructionText(GetInstructionText());
        break;
    }

    QVector<int> items = GetItemStates();
    // Sorted so that the same states in another order do not count as a change.
    std::sort(items.begin(), items.end());
    // OnNext disables Next after an accepted advance. Without this check the next tick could
    // enable it again while the controller still reports the old item states, and a second press
    // would send another advance.
    if (stageChanged || items != m_itemStates || m_state != stateBefore) {
        next->setEnabled(m_state == RunningState && items.contains(WaitingItem));
        m_itemStates = items;
    }
    SetStep(m_displayedStep, -1);
}

void TStevraGenericCalibration::OnNext()
{
    if (ControlCalibration(AdvanceCommand))
        GetControlButton(NextButton)->setEnabled(false);
}

void TStevraGenericCalibration::OnOk()
{
    ControlCalibration(AdvanceCommand);
    m_timer.stop();
    TWizardWindow::OnOk();
}

void TStevraGenericCalibration::OnCancel()
{
    // The timer runs on while the question is open, so the wizard still follows the controller if
    // the operator answers no.
    if (IsCancelConfirmationNeeded()) {
        m_cancelDialog.ShowWindow(false);
        return;
    }
    m_timer.stop();
    ControlCalibration(ResetCommand);
    TWizardWindow::OnCancel();
}

void TStevraGenericCalibration::OnCancelConfirmed()
{
    ControlCalibration(ResetCommand);
    m_timer.stop();
    TWizardWindow::OnCancel();
}
