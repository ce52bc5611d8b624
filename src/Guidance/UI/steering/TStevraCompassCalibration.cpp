/*
 * Walks the operator through the compass calibration as a counter of steps that OnAction raises by
 * one. Next, the fetch timer and the result poll all lead into OnAction, so each step's case also
 * sets up what will trigger the following one. A run goes 1 place, 2 circles, 3 straight drive, 4
 * saving, 5 polling, 6 result. Commands go to the controller through the steering interface, which
 * is looked up anew for each use and may be null. m_Restart decides whether showing the window
 * begins a new run or resumes the current step.
 */
#include "TStevraCompassCalibration.h"

#include "ConsoleNumbers.h"
#include "SteeringScreens.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSteeringAPI.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QShowEvent>

using SteeringScreens::SteeringInterface;

namespace {

constexpr int CompassKind = 1;
constexpr EParamID FaultyCalibrationAcceptedParam = EParamID(13753);
// The steering controller's event that the steering subsystem needs a power cycle.
constexpr int PowerCycleEvent = 1;

// The controller's commands and queries of the compass calibration.
constexpr int CirclesDoneCommand = 1;
constexpr int StraightDriveCommand = 2;
constexpr int StoreCommand = 3;
constexpr int AcceptFaultyCommand = 4;
// Queries go out through SetCalibrationValue, whose return value is the answer. They share numbers
// with the commands above but not the call.
constexpr int DriveResultQuery = 2;
constexpr int CalibrationResultQuery = 3;

// Answers to the queries.
constexpr int DriveAccepted = 50;
constexpr int HardwareFault = -1;
constexpr int StillBusy = 0;
constexpr int Succeeded = 100;

// The values index m_Texts, so their order must match the order in which CreateTexts fills the
// list. A text inserted in one place only would shift the messages after it.
enum ETextIndex
{
    SuccessText,
    FailureText,
    CommunicationErrorText,
    LocationText,
    CircleText,
    StraightText,
    SavingText,
    HardwareFaultText,
};

} // namespace

TStevraCompassCalibration::TStevraCompassCalibration(QWidget *parent)
    : TWizardWindow(parent)
    , m_CancelDialog(new TMessageDialog(this, tr("Cancel Calibration"),
                                        tr("Are you sure you want to cancel the calibration in progress?"),
                                        TMessageDialog::YesNoDialog, false, QPixmap()))
{
    m_CancelDialog->hide();
    for (QTimer *timer : {&m_StopTimer, &m_FetchTimer}) {
        // Each start gives one action, 2000 ms later.
        timer->setSingleShot(true);
        timer->setInterval(SettleDelayMs);
    }
    connect(&m_StopTimer, &QTimer::timeout, this, &TStevraCompassCalibration::OnStopCalibration);
    connect(&m_FetchTimer, &QTimer::timeout, this, &TStevraCompassCalibration::OnFetchResult);
    CreateTexts();
}

void TStevraCompassCalibration::CreateTexts()
{
    const QString fallback = tr("GPS receiver");
    const QString receiver = VerdaControllerPtr ? VerdaControllerPtr->GetReceiverName(fallback, fallback) : fallback;
    m_Texts.clear();
    // The receiver name goes into the communication error only. The %1 in the straight drive text
    // stays open until step 3 fills in the distance.
    m_Texts << tr("Compass Calibration completed successfully!")
            << tr("Compass Calibration Failed! Please repeat the procedure.")
            << tr("Compass Calibration Failed! Communication Error. Check connections with the %1 device.").arg(receiver)
            << tr("Compass calibration should take place on level ground away from sources of high voltage and large "
                  "metal objects (such as sheds). Please drive to such a location and then press the \"Next\" button "
                  "to begin compass calibration.")
            << tr("Drive in a circle - the direction of travel does not matter. Once one and half revolutions have "
                  "been completed, press the \"Next\" button.")
            << tr("Drive straight ahead for approximately %1 then stop the vehicle. Once the vehicle is stationary "
                  "press the \"Next\" button.")
            << tr("Saving Calibration Data. Please wait...")
            << tr("Compass Calibration failed due to hardware fault.  Contact your dealer for assistance.");
}

void TStevraCompassCalibration::Setup()
{
    TWizardWindow::Setup();
    SetTitle(tr("Compass Calibration"));
    SetTitleIcon(QStringLiteral("CompassCalibration"));
    AddControlButton(SecretButton, QString(), tr("Use Faulty Compass Calibration", "ToolTip"));
    // Shown only after the controller has answered with a hardware fault.
    SetButtonVisibility(SecretButton, false);
    connect(GetControlButton(BackButton), &QPushButton::clicked, this, &TStevraCompassCalibration::OnPreviousStep);
    connect(GetControlButton(NextButton), &QPushButton::clicked, this, &TStevraCompassCalibration::OnAction);
    connect(GetControlButton(SecretButton), &QPushButton::clicked, this, &TStevraCompassCalibration::OnSecretButton);
    connect(GetOkButton(), &QPushButton::clicked, this, &TStevraCompassCalibration::OnAction);
    m_CancelDialog->SetupIfRequired();
    connect(m_CancelDialog, &TMessageDialog::Yes, this, &TStevraCompassCalibration::OnCancelConfirmed);
    UseTimer(100);
}

void TStevraCompassCalibration::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Built again on each show to pick up the receiver name as it is now.
    CreateTexts();
    if (m_Restart)
        Restart();
    Refresh();
    TWizardWindow::showEvent(event);
}

void TStevraCompassCalibration::hideEvent(QHideEvent *event)
{
    // Releases the lock taken in showEvent. The two must stay paired, or steering stays locked
    // after the wizard is gone.
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TWizardWindow::hideEvent(event);
}

void TStevraCompassCalibration::Restart()
{
    // The lines below use the control buttons, so setup has to be done by now.
    SetupIfRequired();
    m_StopTimer.stop();
    m_FetchTimer.stop();
    m_ResultText.clear();
    m_Restart = false;
    // OnAction raises this to 1, so a run opens with the instruction about the place.
    m_Step = 0;
    SetButtonVisibility(GetOkButton(), false);
    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(NextButton, true);
    GetControlButton(NextButton)->setEnabled(true);
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(SecretButton, false);
    OnAction();
}

void TStevraCompassCalibration::OnAction()
{
    // Reached by OK on the result page. The step stays at 6, and the next show starts over from 0.
    if (m_Step == FinishedStep) {
        m_Restart = true;
        return;
    }
    TSteeringAPI *steering = SteeringInterface();
    QPushButton *next = GetControlButton(NextButton);
    ++m_Step;
    switch (m_Step) {
    case 1:
        DisconnectTimer();
        SetStep(1, m_StepCount);
        SetInstructionText(m_Texts.value(LocationText));
        break;
    case 2:
        // Without a steering interface the wizard still moves on. If it stays missing, the run
        // ends at the poll limit with the communication error.
        if (steering)
            steering->StartCalibration(CompassKind, 0);
        SetStep(2, m_StepCount);
        SetInstructionText(m_Texts.value(CircleText));
        break;
    case 3: {
        SetStep(3, m_StepCount);
        const bool metric = ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
        SetInstructionText(
            m_Texts.value(StraightText).arg(TUnits::GetDistanceStringAdaptive(metric, 100.0f, true, true)));
        // The settle delay separates this command from the straight drive one that
        // OnStopCalibration sends. Next stays disabled until then, so step 4 cannot begin before
        // the second command is out.
        SendCalibrationCommand(CirclesDoneCommand);
        m_StopTimer.start();
        next->setEnabled(false);
        break;
    }
    case 4:
        m_PollCount = 0;
        SetStep(4, m_StepCount);
        next->setEnabled(false);
        SetInstructionText(m_Texts.value(SavingText));
        // With Next disabled, the run moves on only through OnFetchResult.
        m_FetchTimer.start();
        break;
    case 5:
        TGlobalVehImplementState().ResetPositionState();
        m_PollCount = 0;
        // The unique connection keeps a tick from polling twice if the slot is already connected.
        connect(GetTimer(), &QTimer::timeout, this, &TStevraCompassCalibration::OnTimeout, Qt::UniqueConnection);
        next->setEnabled(false);
        break;
    case FinishedStep:
        SetStep(5, m_StepCount);
        SetButtonVisibility(GetOkButton(), true);
        SetButtonVisibility(GetCancelButton(), false);
        SetButtonVisibility(NextButton, false);
        DisconnectTimer();
        // OnTimeout has set this text before calling OnAction.
        SetInstructionText(m_ResultText);
        break;
    default: break;
    }
    Refresh();
}

void TStevraCompassCalibration::OnPreviousStep()
{
    // The drive cannot be undone: Back stays hidden and does nothing.
}

void TStevraCompassCalibration::OnStopCalibration()
{
    SendCalibrationCommand(StraightDriveCommand);
    GetControlButton(NextButton)->setEnabled(true);
}

void TStevraCompassCalibration::OnFetchResult()
{
    TSteeringAPI *steering = SteeringInterface();
    if (!steering) {
        OnAction();
        return;
    }
    const int value = steering->SetCalibrationValue(CompassKind, DriveResultQuery);
    // Only an accepted drive is followed by the store command. Other answers, except a hardware
    // fault, also go on to step 5, where the poll fetches the verdict.
    if (value == DriveAccepted) {
        SendCalibrationCommand(StoreCommand);
        OnAction();
    } else if (value == HardwareFault) {
        // The step stays at 4 with Next disabled. The operator either accepts the faulty
        // calibration, which asks for the drive result again, or cancels.
        SetButtonVisibility(SecretButton, true);
        TGPSAPI *receiver = VerdaControllerPtr ? VerdaControllerPtr->m_gpsAPI : nullptr;
        SetInstructionText(m_Texts.value(HardwareFaultText)
                           + QStringLiteral("\n\nTC702: %1").arg(receiver ? receiver->GetReceiverInfoText() : QString()));
    } else {
        OnAction();
    }
}

void TStevraCompassCalibration::OnSecretButton()
{
    // Hidden at once so that one fault is accepted once. The step is still 4, and a second
    // hardware fault at the next fetch brings the button back.
    SetButtonVisibility(SecretButton, false);
    SendCalibrationCommand(AcceptFaultyCommand);
    if (ConfigManager)
        ConfigManager->SetParam(FaultyCalibrationAcceptedParam, true, true);
    m_FetchTimer.start();
}

void TStevraCompassCalibration::OnTimeout()
{
    // Counted before anything else, so ticks without an interface or with a busy controller use up
    // the limit too. Polls 0 to 99 may ask, and the 101st tick gives up, about 10 seconds after
    // step 5 began.
    const int poll = m_PollCount++;
    if (poll >= PollLimit) {
        m_ResultText = m_Texts.value(CommunicationErrorText);
    } else {
        TSteeringAPI *steering = SteeringInterface();
        if (!steering)
            return;
        const int value = steering->SetCalibrationValue(CompassKind, CalibrationResultQuery);
        if (value == StillBusy)
            return;
        // The answer is final here: 100 is success, and any other value that is not 0 is shown as
        // a failure.
        m_ResultText = m_Texts.value(value == Succeeded ? SuccessText : FailureText);
    }
    DisconnectTimer();
    OnAction();
}

void TStevraCompassCalibration::OnCancel()
{
    // Until the cancel is confirmed the run stays as it is: the timers keep going, and showing the
    // window again resumes at the current step.
    m_Restart = false;
    m_CancelDialog->ShowWindow(true);
}

void TStevraCompassCalibration::OnCancelConfirmed()
{
    m_Restart = true;
    m_StopTimer.stop();
    m_FetchTimer.stop();
    DisconnectTimer();
    // In step 2 the circle stage is still open, and this command ends it. From step 3 on it has
    // already been sent.
    if (m_Step == 2)
        SendCalibrationCommand(CirclesDoneCommand);
    // The calibration is started in step 2, so a cancel in step 1 needs no power cycle.
    if (m_Step >= 2 && VerdaControllerPtr)
        VerdaControllerPtr->SetSteeringSubsystemEvent(PowerCycleEvent);
    SetButtonVisibility(SecretButton, false);
    TWizardWindow::OnCancel();
}

void TStevraCompassCalibration::DisconnectTimer()
{
    // Drops every slot this wizard has on the timer, not just OnTimeout. The timer itself is not
    // stopped.
    if (GetTimer())
        disconnect(GetTimer(), &QTimer::timeout, this, nullptr);
}

void TStevraCompassCalibration::SendCalibrationCommand(int command)
{
    if (TSteeringAPI *steering = SteeringInterface())
        steering->ControlCalibration(CompassKind, command);
}
