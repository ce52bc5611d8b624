/*
 * A step counter carries the wheel angle sensor calibration from detecting the sensor through
 * three measuring phases to saving and a verdict. OnAction is the one place that moves it forward,
 * whether called by the Next button, by a polling slot or by the save timer. Steps 2, 4 and 6 wait
 * for the driver, while 3, 5 and 7 each run a phase that OnTimeout polls. The slots connected to
 * the shared timer decide what a tick does, so steps swap them as they change. Failures jump to
 * the final step, where only OK is offered, and m_Restart decides whether the next showing begins
 * afresh.
 */
#include "TStevraWASCalibration.h"

#include "ConsoleNumbers.h"
#include "SteeringScreens.h"
#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSoundPlayer.h"
#include "TSteeringAPI.h"
#include "TSteeringSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QShowEvent>

using SteeringScreens::SteeringInterface;

namespace {

// The calibration kind of the wheel angle sensor at the steering interface.
constexpr int SensorKind = 2;
// Goes to ControlCalibration in the place where a phase number stands otherwise.
constexpr int AbortCommand = -1;

constexpr EParamID SteeringConfigurationParam = EParamID(12932);
// The bit of the steering configuration that reverses the sensor's polarity.
constexpr int SensorPolarityBit = 2;

constexpr int SteeringComponent = 2;
constexpr int CrossCheckTroubleCode = 1056;

// Phase status answers of the controller.
constexpr int Running = 0;
// In phase 1 this answer flips the polarity setting and repeats the step; in phases 2 and 3 it
// ends the phase as a positive answer does.
constexpr int ReversedPolarity = -1;
constexpr int ProfileNotSynchronised = -2;
constexpr int DriveForwardFirst = -3;
constexpr int NotInitialised = -4;

// Without a configuration the texts fall back to non-metric units.
bool StevraWASCalibrationMetric()
{
    return ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
}

} // namespace

TStevraWASCalibration::TStevraWASCalibration(QWidget *parent)
    : TWizardWindow(parent)
    , m_CancelDialog(new TMessageDialog(this, tr("Cancel Calibration"),
                                        tr("Are you sure you want to cancel the calibration in progress?"),
                                        TMessageDialog::YesNoDialog, false, QPixmap()))
{
    m_CancelDialog->hide();
    m_SaveTimer.setSingleShot(true);
    m_SaveTimer.setInterval(SaveDelayMs);
    // The save timer fires once and so takes the wizard from the saving step to the verdict
    // without a button press.
    connect(&m_SaveTimer, &QTimer::timeout, this, &TStevraWASCalibration::OnAction);
}

void TStevraWASCalibration::Setup()
{
    TWizardWindow::Setup();
    m_CancelDialog->SetupIfRequired();
    connect(GetControlButton(NextButton), &QPushButton::clicked, this, &TStevraWASCalibration::OnAction);
    // OK shares the slot with Next. It is shown only in the final step, where OnAction does not
    // advance but marks the next showing for a restart.
    connect(GetOkButton(), &QPushButton::clicked, this, &TStevraWASCalibration::OnAction);
    connect(m_CancelDialog, &TMessageDialog::Yes, this, &TStevraWASCalibration::OnCancelConfirmed);
    // This single timer serves the detection, the live reading and the phase polling. The save
    // timer is separate, so DisconnectTimer does not touch it.
    UseTimer(100);
}

void TStevraWASCalibration::showEvent(QShowEvent *event)
{
    // Steering must not engage while this window is up; hideEvent lifts the ban again.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // A run that was merely hidden goes on where it was, because m_Restart stays false until the
    // run is finished or cancelled.
    if (m_Restart)
        Restart();
    TWizardWindow::showEvent(event);
}

void TStevraWASCalibration::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TWizardWindow::hideEvent(event);
}

void TStevraWASCalibration::Restart()
{
    SetupIfRequired();
    SetTitle(tr("Wheel Angle Sensor Calibration"));
    SetTitleIcon(QStringLiteral("Wheel-Angle-Sensor"));
    // Slots left over from an earlier run would otherwise keep polling and could advance the new
    // one.
    DisconnectTimer();
    m_SaveTimer.stop();
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(NextButton, true);
    // Next stays disabled until the sensor has answered, which is when step 2 enables it.
    GetControlButton(NextButton)->setEnabled(false);
    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), false);
    // OnAction counts up before it acts, so starting from 0 makes the call below enter step 1.
    m_Step = 0;
    m_ReversedPolarity = false;
    SetInstructionText(QString());
    // Without a steering interface the procedure stays as it was; the run fails at once.
    if (const TSteeringAPI *steering = SteeringInterface())
        m_Automatic = !steering->IsManualWASCalibration();
    OnAction();
    m_Restart = false;
}

// Raises the step and then does the work of the step just entered. Since several sources call it,
// each step must remove the polling slots that no longer belong to it, or one of them would
// advance the wizard again.
void TStevraWASCalibration::OnAction()
{
    const bool metric = StevraWASCalibrationMetric();
    // Reached when OK is pressed at the end; the step stays and the next showing starts over.
    if (m_Step == FinishedStep) {
        m_Restart = true;
        return;
    }
    TSteeringAPI *steering = SteeringInterface();
    ++m_Step;
    switch (m_Step) {
    case 1:
        SetStep(0, m_StepCount);
        if (steering)
            steering->StartCalibration(SensorKind, 0);
        // Counts the polls of WaitForEvent from zero, so the sensor gets its full number of tries.
        m_TickCount = 0;
        ConnectTimer(&TStevraWASCalibration::WaitForEvent);
        break;
    case 2:
        disconnect(GetTimer(), &QTimer::timeout, this, &TStevraWASCalibration::WaitForEvent);
        GetControlButton(NextButton)->setEnabled(true);
        m_Phase = 1;
        SetStep(1, m_StepCount);
        // Only stored here. OnUpdateWASPosition puts it on screen at the next tick, together with
        // the current reading.
        m_InstructionText = FirstPhaseText(metric);
        ConnectTimer(&TStevraWASCalibration::OnUpdateWASPosition);
        break;
    case 3:
    case 5:
    case 7:
        // Must come before StartPhase, which connects the slots for the phase; the other way round
        // they would be dropped again.
        DisconnectTimer();
        StartPhase();
        m_InstructionText = tr("Calibration in progress, please wait...");
        break;
    case 4:
    case 6: {
        PlayStepSound();
        GetControlButton(NextButton)->setEnabled(true);
        // Sets the phase that the next step starts: step 4 prepares phase 2 for step 5, and step 6
        // prepares phase 3 for step 7.
        m_Phase = m_Step == 4 ? 2 : 3;
        SetStep(m_Phase, m_StepCount);
        const QString ready = QStringLiteral("\n\n") + tr("Press \"Next\" when ready.");
        if (m_Step == 4)
            m_InstructionText = m_Automatic
                                    ? tr("Vehicle will turn to full lock right and drive in a circle.") + ready
                                    : tr("Please turn the steering wheel to full lock right and press \"Next\".");
        else
            m_InstructionText = m_Automatic ? tr("The vehicle will begin driving in a straight line.") + ready
                                            : tr("Please centre the steering wheel and press \"Next\".");
        ConnectTimer(&TStevraWASCalibration::OnUpdateWASPosition);
        break;
    }
    case 8:
        DisconnectTimer();
        PlayStepSound();
        m_TickCount = 0;
        SetStep(4, m_StepCount);
        GetControlButton(NextButton)->setEnabled(false);
        // Provisional, since the verdict is still to come: GiveVerdict sets the result back to
        // false if the cross check trouble code is active after the wait.
        TSteeringSettingsProxy().SetWASCalibrationResult(true);
        SetInstructionText(tr("Saving Calibration Data. Please wait..."));
        m_SaveTimer.start();
        break;
    case FinishedStep:
        GiveVerdict();
        break;
    default:
        break;
    }
    repaint();
}

QString TStevraWASCalibration::FirstPhaseText(bool metric) const
{
    QString text;
    // Set when OnTimeout has sent the wizard back, so the driver learns why the same instruction
    // appears again.
    if (m_ReversedPolarity)
        text = tr("Reversed Wheel Angle Sensor Polarity detected.  Repeating Step 1.\n\n");
    if (m_Automatic) {
        const QString speed = TUnits::GetUnitValueString(EUnitsType(13), 2.0f, metric, -1, nullptr);
        text += tr("Please perform calibration in an open space on level ground. Drive forward at approximately %1.")
                    .arg(speed)
                + QStringLiteral("\n\n")
                + tr("Remove hands from the steering wheel as the vehicle will turn left automatically.")
                + QStringLiteral("\n\n") + tr("Press \"Next\" when ready.");
    } else {
        text += tr("Please turn the steering wheel to full lock left and press \"Next\".");
    }
    return text;
}

void TStevraWASCalibration::StartPhase()
{
    // The time limit applies to each phase by itself, so the count starts anew.
    m_TickCount = 0;
    GetControlButton(NextButton)->setEnabled(false);
    ConnectTimer(&TStevraWASCalibration::OnUpdateWASPosition);
    // Both slots hang on the same timer: one keeps the reading on screen while the other asks
    // whether the phase is done.
    ConnectTimer(&TStevraWASCalibration::OnTimeout);
    if (TSteeringAPI *steering = SteeringInterface())
        steering->StartCalibration(SensorKind, m_Phase);
}

void TStevraWASCalibration::OnUpdateWASPosition()
{
    if (TSteeringAPI *steering = SteeringInterface()) {
        // Whole units, cut toward zero.
        const int reading = static_cast<int>(steering->GetCalibrationValue(SensorKind, 0));
        // Built from the stored instruction at each tick, so the readings replace one another
        // instead of piling up.
        SetInstructionText(m_InstructionText + QStringLiteral("\n\n") + tr("Wheel Angle Sensor:")
                           + QStringLiteral(" %1").arg(reading));
    }
    repaint();
}

void TStevraWASCalibration::WaitForEvent()
{
    if (m_Step != 1)
        return;
    // Takes the count before raising it, so polls runs from 0. The controller is asked at 0 to 9,
    // ten times, and the eleventh tick gives up. Without a steering interface the first tick does.
    const int polls = m_TickCount++;
    TSteeringAPI *steering = SteeringInterface();
    if (polls > 9 || !steering) {
        SetInstructionText(
            tr("Wheel Angle Sensor Not Detected. Please connect a Wheel Angle Sensor and try again."));
        DisconnectTimer();
        EndCalibration();
        return;
    }
    // Used here as a query: the returned status matters. Zero or more means the sensor was found,
    // and a negative answer not handled below is simply asked again at the next tick.
    const int status = steering->SetCalibrationValue(SensorKind, 0);
    if (status >= 0) {
        OnAction();
    } else if (status == ProfileNotSynchronised) {
        SetInstructionText(tr("Please wait for steering profile to be synchronized with %1 and try again.")
                               .arg(ReceiverName()));
        DisconnectTimer();
        EndCalibration();
    } else if (status == DriveForwardFirst) {
        SetInstructionText(tr("Please drive forward in a straight line.  Once system is ready calibration "
                              "procedure will begin."));
        // The driver may take as long as he needs to get the system ready.
        m_TickCount = 0;
    }
}

// Polls the running phase. Zero keeps waiting, a result moves to the next step, and the remaining
// negative answers end the run with a message.
void TStevraWASCalibration::OnTimeout()
{
    const int limit = m_Automatic ? AutomaticTickLimit : ManualTickLimit;
    const int polls = m_TickCount++;
    // The limit is the number of polls made: with a limit of 3 the fourth tick would report the
    // failure without asking again.
    if (polls >= limit) {
        if (m_Automatic)
            ReportAutomaticTimeout();
        else
            ReportCommunicationError();
        return;
    }
    TSteeringAPI *steering = SteeringInterface();
    // A missing interface is tolerated here, as the count goes on and the limit ends the phase in
    // time.
    if (!steering)
        return;
    const int status = steering->SetCalibrationValue(SensorKind, m_Phase);
    if (status == Running)
        return;
    if (status == ReversedPolarity && m_Phase == 1) {
        m_ReversedPolarity = true;
        if (ConfigManager) {
            const int bits = ConfigManager->GetParam(SteeringConfigurationParam).toInt();
            // Exclusive or turns the bit over and leaves the others alone: 5 becomes 7, and 7
            // becomes 5.
            ConfigManager->SetParam(SteeringConfigurationParam, bits ^ SensorPolarityBit, true);
        }
        // Phase 1 runs in step 3, so going back two gives 1, and OnAction then enters step 2 with
        // the first instruction again.
        m_Step -= 2;
        DisconnectTimer();
        OnAction();
        return;
    }
    if (status > 0 || status == ReversedPolarity) {
        if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 2, 1, 3))
            UserLogAccessorPtr->AddEntry(2, 1, 3, QString::number(status),
                                         QStringLiteral("Wheel Angle Sensor (WAS) Calibration %1 result").arg(m_Phase));
        // Sends the number of the phase just ended, before OnAction can set m_Phase to the next
        // one.
        steering->ControlCalibration(SensorKind, m_Phase);
        // Takes this slot off the timer first; otherwise it would go on polling while the next
        // step waits for the driver.
        DisconnectTimer();
        OnAction();
        return;
    }
    if (status == NotInitialised)
        ReportFailure(tr("Steering controller is not initialized."));
    else if (status == ProfileNotSynchronised)
        ReportFailure(tr("%1 is not fully initialized.  Please drive forward in a straight line for approximately %2 "
                         "and then repeat the calibration procedure.")
                          .arg(ReceiverName(), TUnits::GetDistanceStringAdaptive(StevraWASCalibrationMetric(), 100.0f, false, true)));
    else
        ReportFailure(tr("Compass is not properly calibrated.  Please repeat the compass calibration before "
                         "attempting wheel angle sensor calibration again."));
}

void TStevraWASCalibration::GiveVerdict()
{
    // Checked only now, after the saving delay, so a trouble code raised in the meantime still
    // turns the outcome into a failure.
    if (TroubleCodeManager
        && TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(SteeringComponent), CrossCheckTroubleCode)) {
        ReportCrossCheckError();
        return;
    }
    SetInstructionText(tr("Wheel Angle Sensor Calibration completed successfully!"));
    SetStep(5, m_StepCount);
    ShowFinishButtons();
    DisconnectTimer();
}

void TStevraWASCalibration::ReportCrossCheckError()
{
    ReportFailure(tr("Wheel Angle Sensor Calibration Failed! Parameter Cross Check Error. Please repeat the "
                     "calibration procedure."));
}

void TStevraWASCalibration::ReportAutomaticTimeout()
{
    ReportFailure(tr("Wheel Angle Sensor Calibration Failed!  Please stop the vehicle. Power cycle the display and "
                     "the %1 and restart the wheel angle sensor calibration procedure before moving the vehicle.")
                      .arg(ReceiverName()));
}

void TStevraWASCalibration::ReportCommunicationError()
{
    ReportFailure(tr("Wheel Angle Sensor Calibration Failed! Communication Error. Check connections between the %1 "
                     "device and steering subsystem and power cycle steering subsystem.")
                      .arg(ReceiverName()));
}

// The way out for failures once a phase has begun. Removing the polling slots keeps the message on
// screen, since OnUpdateWASPosition would overwrite it at the next tick.
void TStevraWASCalibration::ReportFailure(const QString &text)
{
    SetInstructionText(text);
    TSteeringSettingsProxy().SetWASCalibrationResult(false);
    DisconnectTimer();
    EndCalibration();
}

// Jumps to the final step from wherever the run stood and tells the steering interface to abort.
// It leaves the timer and the stored result alone: callers disconnect the timer themselves, and a
// failed detection records no result.
void TStevraWASCalibration::EndCalibration()
{
    m_Step = FinishedStep;
    SetStep(5, m_StepCount);
    SendCalibrationCommand(AbortCommand);
    ShowFinishButtons();
}

void TStevraWASCalibration::ShowFinishButtons()
{
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(NextButton, false);
    SetButtonVisibility(GetCancelButton(), false);
    SetButtonVisibility(GetOkButton(), true);
}

void TStevraWASCalibration::SendCalibrationCommand(int command)
{
    if (TSteeringAPI *steering = SteeringInterface())
        steering->ControlCalibration(SensorKind, command);
}

QString TStevraWASCalibration::ReceiverName() const
{
    const QString fallback = tr("GPS receiver");
    return VerdaControllerPtr ? VerdaControllerPtr->GetReceiverName(fallback, fallback) : fallback;
}

void TStevraWASCalibration::PlayStepSound()
{
    if (!MainScreen)
        return;
    // Without a configuration the volume passed is 0.
    if (TSoundPlayer *player = MainScreen->GetSoundPlayer())
        player->Play(0, ConfigManager ? ConfigManager->GetParam(VolumeParam).toInt() : 0);
}

void TStevraWASCalibration::StopSoundFile()
{
    if (MainScreen) {
        if (TSoundPlayer *player = MainScreen->GetSoundPlayer())
            player->Stop();
    }
}

void TStevraWASCalibration::OnCancel()
{
    // Nothing is stopped yet, so answering No leaves the run as it is, and showing the window
    // again does not restart it.
    m_Restart = false;
    m_CancelDialog->ShowWindow(true);
}

void TStevraWASCalibration::OnCancelConfirmed()
{
    m_Restart = true;
    DisconnectTimer();
    // Cancelling during the saving step would otherwise still let the timer call OnAction and
    // produce a verdict.
    m_SaveTimer.stop();
    // Outside steps 1 to 8 the run has not begun or has already ended, so there is nothing to
    // abort.
    if (m_Step >= 1 && m_Step <= 8) {
        SendCalibrationCommand(AbortCommand);
        // From step 3 on a phase has been started, so the result is recorded as failed, also over
        // the provisional success of step 8. Cancelling in step 1 or 2 leaves the earlier result
        // standing.
        if (m_Step >= 3)
            TSteeringSettingsProxy().SetWASCalibrationResult(false);
    }
    // Calls the base directly, because this class's own OnCancel would ask the question again.
    TWizardWindow::OnCancel();
}

void TStevraWASCalibration::DisconnectTimer()
{
    // The null slot removes whatever this object has connected to the timer's timeout, so callers
    // need not know which slots are active.
    if (GetTimer())
        disconnect(GetTimer(), &QTimer::timeout, this, nullptr);
}

void TStevraWASCalibration::ConnectTimer(void (TStevraWASCalibration::*slot)())
{
    SetupIfRequired();
    // The unique connection keeps a slot from running twice per tick when a step connects it
    // again.
    connect(GetTimer(), &QTimer::timeout, this, slot, Qt::UniqueConnection);
}
