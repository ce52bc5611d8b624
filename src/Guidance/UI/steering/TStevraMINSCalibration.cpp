/*
 * Walks the operator through four steps held in one counter, which OnAction raises by one and then
 * acts on. Next starts the left side; after that the timer slot takes over, polling the running
 * side and calling OnAction itself when the side ends. Back, a confirmed cancel and Restart take
 * the poll slot off the timer before they change anything else about the run. m_Restart decides
 * whether showing the window begins again at step 1 or leaves the current step as it is.
 */
#include "TStevraMINSCalibration.h"

#include "ConsoleNumbers.h"
#include "SteeringScreens.h"
#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSteeringAPI.h"
#include "TSteeringSettingsProxy.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"

#include <QPixmap>
#include <QShowEvent>
#include <QTimer>

using SteeringScreens::SteeringInterface;

namespace {

constexpr int HydraulicKind = 3;
// The side numbers also serve as commands: a side that ends by itself sends its own number, so the
// end of the right side sends the same 2 as StopCommand.
constexpr int LeftSide = 1;
constexpr int RightSide = 2;
// Ends the running side; Back and a cancel send it whichever side runs.
constexpr int StopCommand = 2;
constexpr EParamID LeftMinimumParam = EParamID(12927);
constexpr EParamID RightMinimumParam = EParamID(12928);

// One decimal; shown with the console's decimal symbol.
QString Percent(double value)
{
    // QString::number writes a full stop whatever the locale, so the user log gets this form and
    // the screen gets the converted one from ShownPercent.
    return QString::number(value, 'f', 1);
}

QString ShownPercent(double value)
{
    return TUnits::InternalToDisplayableFloatStr(Percent(value));
}

} // namespace

// The two phase texts are kept as members because each poll rebuilds the whole instruction text
// from them and appends the current valve position.
TStevraMINSCalibration::TStevraMINSCalibration(QWidget *parent)
    : TWizardWindow(parent)
    , m_LeftPhaseText(tr("Left turn hydraulic calibration in progress. Please Wait..."))
    , m_RightPhaseText(tr("Right turn hydraulic calibration in progress. Please Wait..."))
    , m_CancelDialog(new TMessageDialog(this, tr("Cancel Calibration"),
                                        tr("Are you sure you want to cancel the calibration in progress?"),
                                        TMessageDialog::YesNoDialog, false, QPixmap()))
{
    m_CancelDialog->hide();
}

void TStevraMINSCalibration::Setup()
{
    TWizardWindow::Setup();
    m_CancelDialog->SetupIfRequired();
    // Next and OK share one slot. On the last step, where OK is the button shown, OnAction
    // advances no further and just arms a restart.
    connect(GetControlButton(NextButton), &QPushButton::clicked, this, &TStevraMINSCalibration::OnAction);
    connect(GetOkButton(), &QPushButton::clicked, this, &TStevraMINSCalibration::OnAction);
    connect(m_CancelDialog, &TMessageDialog::Yes, this, &TStevraMINSCalibration::OnCancelConfirmed);
    UseTimer(100);
}

void TStevraMINSCalibration::showEvent(QShowEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Showing the window again in the middle of a run must not reset it, so the steps restart only
    // when a finish or a confirmed cancel has asked for it, or on the first show.
    if (m_Restart)
        Restart();
    TWizardWindow::showEvent(event);
}

void TStevraMINSCalibration::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TWizardWindow::hideEvent(event);
}

void TStevraMINSCalibration::Restart()
{
    SetupIfRequired();
    SetTitle(tr("Minimum Calibration"));
    SetTitleIcon(QStringLiteral("MinsCalibration"));
    // A poll left connected from an earlier run would go on polling its side while step 1 is on
    // screen.
    DisconnectTimer();
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(NextButton, true);
    GetControlButton(NextButton)->setEnabled(true);
    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), false);
    // OnAction increments before it acts, so 0 here leads to step 1.
    m_Step = 0;
    m_StepCount = 4;
    OnAction();
    m_Restart = false;
}

void TStevraMINSCalibration::OnAction()
{
    // The counter stays at 4, and the next show starts the wizard over.
    if (m_Step == FinishedStep) {
        m_Restart = true;
        return;
    }
    // Callers that want a given step set m_Step to the one before it: Restart sets 0 to reach step
    // 1, OnBackMINS sets 1 to reach step 2.
    ++m_Step;
    switch (m_Step) {
    case 1: {
        SetButtonVisibility(GetCancelButton(), true);
        SetTitle(tr("Hydraulics Calibration"));
        SetStep(1, m_StepCount);
        SetButtonVisibility(NextButton, true);
        GetControlButton(NextButton)->setEnabled(true);
        const bool metric = ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
        const QString speed = TUnits::GetUnitValueString(EUnitsType(13), 0.5f, metric, -1, nullptr);
        SetInstructionText(tr("This procedure will calibrate the hydraulic steering system. The vehicle will turn "
                              "automatically to the left and right so reduce speed to approximately %1 and ensure the "
                              "vehicle is in an open area and moving straight ahead.")
                               .arg(speed)
                           + QStringLiteral("\n") + tr("Press Next to begin."));
        break;
    }
    case 2: {
        m_Phase = LeftSide;
        SetStep(2, m_StepCount);
        QPushButton *back = GetControlButton(BackButton);
        SetButtonVisibility(BackButton, true);
        back->setEnabled(true);
        // Back leads into this step again, and a second connection would make one click run
        // OnBackMINS twice, starting the left side two times.
        disconnect(back, &QPushButton::clicked, this, &TStevraMINSCalibration::OnBackMINS);
        connect(back, &QPushButton::clicked, this, &TStevraMINSCalibration::OnBackMINS);
        StartSide();
        SetInstructionText(m_LeftPhaseText);
        break;
    }
    // Reached from the poll slot, as Next is disabled while a side runs. Back stays connected from
    // step 2 and repeats the left side from here.
    case 3:
        m_Phase = RightSide;
        SetStep(3, m_StepCount);
        StartSide();
        SetInstructionText(m_RightPhaseText);
        break;
    case FinishedStep: {
        SetButtonVisibility(GetCancelButton(), false);
        TSteeringAPI *steering = SteeringInterface();
        // Both minimums are read back from the steering interface; without one they show as zero.
        const double left = steering ? steering->GetCalibrationValue(HydraulicKind, LeftSide) : 0.0;
        const double right = steering ? steering->GetCalibrationValue(HydraulicKind, RightSide) : 0.0;
        SetStep(4, m_StepCount);
        SetButtonVisibility(BackButton, false);
        SetButtonVisibility(NextButton, false);
        SetButtonVisibility(GetOkButton(), true);
        TSteeringSettingsProxy().SetHydraulicCalibrationDone(true);
        // Each arg call binds to its own literal, so the two numbers cannot mix. The second
        // percent sign has no digit after it and is printed: 12.5 gives "12.5%".
        SetInstructionText(tr("Hydraulic calibration completed successfully!") + QStringLiteral("\n\n")
                           + tr("Left Valve Minimum:") + QStringLiteral(" %1%\n").arg(ShownPercent(left))
                           + tr("Right Valve Minimum:") + QStringLiteral(" %1%\n").arg(ShownPercent(right)));
        break;
    }
    default: break;
    }
    update();
}

// m_Phase must be set before this call, since it selects the side to start. Without a steering
// interface nothing starts and the polls return early, so the step stays until Back or a cancel.
void TStevraMINSCalibration::StartSide()
{
    m_TickCount = 0;
    GetControlButton(NextButton)->setEnabled(false);
    // A duplicate connection would count every tick twice and halve the time between polls.
    connect(GetTimer(), &QTimer::timeout, this, &TStevraMINSCalibration::OnTimeoutMINS, Qt::UniqueConnection);
    if (TSteeringAPI *steering = SteeringInterface())
        steering->StartCalibration(HydraulicKind, m_Phase);
}

void TStevraMINSCalibration::OnTimeoutMINS()
{
    // Ticks one to eight return here and the ninth polls, which makes one poll every 900 ms.
    if (m_TickCount++ < PollInterval - 1)
        return;
    m_TickCount = 0;
    TSteeringAPI *steering = SteeringInterface();
    if (!steering)
        return;
    // Used here as a status query despite its name: 0 means the side is still running, anything
    // else ends it.
    const int status = steering->SetCalibrationValue(HydraulicKind, m_Phase);
    const double value = steering->GetCalibrationValue(HydraulicKind, m_Phase);
    // Only the number takes the decimal symbol: the texts' own full stops stay.
    SetInstructionText((m_Phase == LeftSide ? m_LeftPhaseText : m_RightPhaseText) + QStringLiteral("\n\n")
                       + tr("Valve position for minimum flow: %1%").arg(ShownPercent(value)));
    if (status == 0)
        return;
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 2, 1, 4))
        UserLogAccessorPtr->AddEntry(2, 1, 4, Percent(value),
                                     QStringLiteral("Hydraulic Minimums Calibration %1 result").arg(m_Phase));
    SendCalibrationCommand(m_Phase);
    // Stored as whole tenths of a percent, rounded to the nearest: 12.36 becomes 124.1 and is cut
    // to 124.
    if (ConfigManager)
        ConfigManager->SetParam(m_Phase == LeftSide ? LeftMinimumParam : RightMinimumParam, int(value * 10.0 + 0.5),
                                true);
    // The order matters: for the left side OnAction starts the right one and connects this slot
    // again, and disconnecting afterwards would leave the right side without polls.
    DisconnectTimer();
    OnAction();
}

// Goes back to the start of the left side from either side. A left minimum already stored remains
// until the repeated run replaces it.
void TStevraMINSCalibration::OnBackMINS()
{
    DisconnectTimer();
    SendCalibrationCommand(StopCommand);
    m_Step = 1;
    OnAction();
}

// Just asks. The poll stays connected, so a running side continues behind the question and can
// even finish, and declining leaves the wizard where it is.
void TStevraMINSCalibration::OnCancel()
{
    m_Restart = false;
    m_CancelDialog->ShowWindow(true);
}

void TStevraMINSCalibration::OnCancelConfirmed()
{
    m_Restart = true;
    // A side that finished after the cancel would store its minimum and mark the
    // abandoned calibration as done.
    DisconnectTimer();
    // Step 0 means the wizard has not been shown yet, so there is nothing to stop. Cancelling on
    // the introduction also sends the stop and clears the done mark.
    if (m_Step >= 1 && m_Step <= FinishedStep) {
        SendCalibrationCommand(StopCommand);
        TSteeringSettingsProxy().SetHydraulicCalibrationDone(false);
    }
    // The base class handles the cancel only now, after the operator has said yes.
    TWizardWindow::OnCancel();
}

void TStevraMINSCalibration::DisconnectTimer()
{
    // The null slot removes every connection from the timeout to this object; the timer itself is
    // not stopped.
    if (GetTimer())
        disconnect(GetTimer(), &QTimer::timeout, this, nullptr);
}

void TStevraMINSCalibration::SendCalibrationCommand(int command)
{
    if (TSteeringAPI *steering = SteeringInterface())
        steering->ControlCalibration(HydraulicKind, command);
}
