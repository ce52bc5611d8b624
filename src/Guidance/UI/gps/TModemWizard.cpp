/*
 * Walks the user and the receiver through the steps of one mode, a row of the Steps table, with
 * m_state as the current step. OnNext moves to the mode's next step, redraws the page and gives
 * the receiver the command for it. The timer then polls the receiver in OnCalibrationTimerTimeout,
 * which calls OnNext when the step is finished or opens a dialog when detection or configuration
 * failed. The retry slots set m_state back and call OnNext again, while a refusal hides the wizard
 * and emits a signal. The mode has to be set before showing, since the first page already depends
 * on it.
 */
#include "TModemWizard.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "TCellularModemInfo.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QProgressBar>

namespace {

// Bounds both the walk in OnNext and the column index in HasStep, so it has to stay the last value
// of EState, and Steps needs one column for each state up to it.
constexpr int LastState = TModemWizard::DoneState;
// Detection is started again after this many polls in which the modem stayed undetected.
constexpr int UndetectedPollLimit = 10;
// Stopping NTRIP goes on after this many polls in which the receiver gave no modem status.
constexpr int LinkStatusFailureLimit = 5;

// The steps of each mode: start, stop NTRIP, detect, query, configure, done.
constexpr bool Steps[6][6] = {
    {true, true, false, false, false, true},  {true, false, true, true, false, true},
    {true, false, true, true, false, true},   {true, true, true, true, false, true},
    {true, true, true, true, false, true},    {true, false, false, false, true, true},
};

// Puts a blank line between two sentences that are translated separately, so the layout stays out
// of the translated texts.
QString Joined(const QString &first, const QString &second)
{
    return first + QStringLiteral("\n\n") + second;
}

} // namespace

// The dialogs are only built here; Setup prepares and connects them. Each gets the wizard as its
// parent, and the destructor deletes none of them itself.
TModemWizard::TModemWizard(QWidget *parent)
    : TWizardWindow(parent)
    , m_cancelDialog(new TMessageDialog(
          this, tr("Abort Setup"),
          Joined(tr("Are you sure you want to abort correction source setup?"),
                 tr("Press \"Okay\" to abort or \"Cancel\" to resume.")),
          TMessageDialog::OkCancelDialog, false, QPixmap()))
    , m_detectionFailedDialog(new TMessageDialog(
          this, tr("Modem Detection Failed"),
          Joined(tr("Modem detection failed, do you want to try again"),
                 tr("Press \"Yes\" to try again or \"No\" to cancel.")),
          TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_syncFailedDialog(new TMessageDialog(
          this, tr("Modem configuration failed"),
          Joined(tr("Modem configuration failed to sync do you want to try again"),
                 tr("Press \"Yes\" to try again or \"No\" to cancel.")),
          TMessageDialog::YesNoDialog, false, QPixmap()))
{
}

TModemWizard::~TModemWizard() = default;

void TModemWizard::Setup()
{
    // Comes before the connections below, because Qt calls the slots of a signal in the order in
    // which they were connected.
    TWizardWindow::Setup();
    SetTitle(tr("Correction Source Setup"));
    SetTextVerticalOffset(11);
    GetProgressBar()->setVisible(true);
    PositionControlButtons();
    // The base closes the wizard on Okay before the wizard announces the end.
    connect(GetNextButton(), &QPushButton::clicked, this, &TModemWizard::OnNext);
    connect(GetOkButton(), &QPushButton::clicked, this, &TModemWizard::OnOK);
    m_cancelDialog->SetupIfRequired();
    m_detectionFailedDialog->SetupIfRequired();
    m_syncFailedDialog->SetupIfRequired();
    connect(m_cancelDialog, &TWindow::Ok, this, &TModemWizard::OnCancelMessageConfirmed);
    connect(m_detectionFailedDialog, &TMessageDialog::Yes, this, &TModemWizard::OnDetectionFailedMessageYes);
    connect(m_detectionFailedDialog, &TMessageDialog::No, this, &TModemWizard::OnDetectionFailedMessageNo);
    connect(m_syncFailedDialog, &TMessageDialog::Yes, this, &TModemWizard::OnSyncFailedMessageYes);
    connect(m_syncFailedDialog, &TMessageDialog::No, this, &TModemWizard::OnSyncFailedMessageNo);
    UseCalibrationTimer(1000);
}

// The mode picks a row of Steps without a further check, so it is held to the six rows: -1 becomes
// 0 and 7 becomes 5.
void TModemWizard::SetMode(int mode)
{
    m_mode = qBound(0, mode, 5);
}

// The comparison is exact and case-sensitive: "fh915" is found, "FH915" is not.
bool TModemWizard::IsRadioModemType(const QString &type)
{
    static const QStringList types = {QStringLiteral("arwest"), QStringLiteral("fh915"), QStringLiteral("freewave"),
                                      QStringLiteral("satel"), QStringLiteral("duhf2")};
    return types.contains(type);
}

bool TModemWizard::IsNtripCapableModemType(const QString &type)
{
    return IsRadioModemType(type) && type != QLatin1String("freewave");
}

QPushButton *TModemWizard::GetNextButton() const
{
    return GetControlButton(NextButton);
}

// The range is tested before the table is read, so a state outside the columns counts as a step
// the mode lacks.
bool TModemWizard::HasStep(int state) const
{
    return state >= 0 && state <= LastState && Steps[m_mode][state];
}

// Modes 1 and 3 ask for the radio parameters; the other two modes with a query step, 2 and 4, ask
// for the cellular ones.
bool TModemWizard::UsesRadioModem() const
{
    return m_mode == 1 || m_mode == 3;
}

// Every showing begins again at StartState, whatever step the last one ended on. Setup has to be
// done first, as the buttons are used right after it.
void TModemWizard::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    SetButtonVisibility(BackButton, false);
    // Next takes the place of Okay. The two can share it because RefreshDisplay shows Next on the
    // start page and Okay on the last one, hiding the other each time.
    if (QPushButton *next = GetNextButton())
        next->move(GetOkButton()->pos());
    m_state = StartState;
    RefreshDisplay();
    TWizardWindow::showEvent(event);
}

// Derives the texts, buttons and progress bar from m_state and m_mode alone, so it can be called
// after any change of state. It sends nothing to the receiver.
void TModemWizard::RefreshDisplay()
{
    QString title;
    QString instruction;
    switch (m_state) {
    case StartState:
        switch (m_mode) {
        case 0:
            title = tr("Stop NTRIP to continue");
            instruction = tr("NTRIP will need to be stopped before continuing, press \"Next\" to stop NTRIP or "
                             "'Cancel' to abort the setup.");
            break;
        case 1:
        case 2:
            title = tr("Detect Modem to continue");
            instruction = tr("The modem needs to be detected before continuing, press \"Next\" to start modem "
                             "detection or 'Cancel' to abort the setup.");
            break;
        case 3:
        case 4:
            title = tr("Stop NTRIP and detect Modem to continue");
            instruction = tr("NTRIP needs to be stopped and the modem detected before continuing, press \"Next\" to "
                             "start or 'Cancel' to abort the setup.");
            break;
        default:
            title = tr("Configure the modem");
            instruction = tr("The modem needs to be configured, press \"Next\" to start the configuration process.");
            break;
        }
        break;
    case StopNtripState:
        title = tr("Stopping NTRIP Please Wait");
        instruction = tr("Attempting to stop NTRIP...");
        break;
    case DetectState:
        title = tr("Detecting modem Please Wait");
        instruction = tr("Attempting to detect the modem...");
        break;
    case QueryState:
        title = tr("Querying modem Please Wait");
        instruction = tr("Attempting to retrieve modem parameters...");
        break;
    case ConfigureState:
        title = tr("Configuring modem Please Wait");
        instruction = tr("Attempting to configure the modem parameters...");
        break;
    // Only DoneState gets here, since OnNext does not redraw once the state has passed LastState.
    default:
        if (m_mode == 0) {
            title = tr("NTRIP Stopped");
            instruction = tr("NTRIP stopped succesfully, press \"Okay\" to continue.");
        } else if (m_mode == 5) {
            title = tr("Modem configuration complete");
            instruction = tr("The modem has successfully been configured, press \"Okay\" to continue.");
        } else {
            title = tr("Modem detection complete");
            instruction = tr("The modem has been detected, press \"Okay\" to continue.");
        }
        break;
    }
    SetStepTitle(title);
    SetInstructionText(instruction);
    // States count from 0 and steps from 1: StartState is step 1 and DoneState step 6, also in
    // modes that skip steps between them.
    SetStep(m_state + 1, -1);

    QPushButton *next = GetNextButton();
    if (m_state == StartState) {
        SetButtonVisibility(next, true);
        next->setEnabled(true);
        SetButtonVisibility(GetCancelButton(), true);
        // Mode 5 offers no way out on its start page; the user can only go on with Next.
        GetCancelButton()->setEnabled(m_mode != 5);
        SetButtonVisibility(GetOkButton(), false);
    } else if (m_state >= StopNtripState && m_state <= QueryState) {
        SetButtonVisibility(next, true);
        next->setEnabled(false);
        SetButtonVisibility(GetCancelButton(), true);
        GetCancelButton()->setEnabled(true);
        SetButtonVisibility(GetOkButton(), false);
    } else if (m_state == DoneState) {
        SetButtonVisibility(next, false);
        SetButtonVisibility(GetCancelButton(), false);
        SetButtonVisibility(GetOkButton(), true);
        GetOkButton()->setEnabled(true);
    }
    UpdateProgress();
    // Unlike update(), repaint() draws at once, so the new page is visible before OnNext goes on
    // to call the receiver.
    repaint();
}

void TModemWizard::UpdateProgress()
{
    QProgressBar *bar = GetProgressBar();
    if (m_state == StartState) {
        bar->setRange(0, 100);
        bar->setValue(0);
    } else if (m_state == DoneState) {
        bar->setRange(0, 100);
        bar->setValue(100);
    } else {
        // An empty range turns a QProgressBar into a busy indicator, as these steps have no known
        // length.
        bar->setRange(0, 0);
    }
}

// Serves the Next button, the polls and the retry slots alike. The state moves first, and the
// switch then acts on the step just entered.
void TModemWizard::OnNext()
{
    // Skips the steps the mode lacks: mode 0 goes 0, 1, 5, mode 3 goes 0, 1, 2, 3, 5 and mode 5
    // goes 0, 4, 5. Called in DoneState, the loop ends at 6, which is handled below by stopping
    // the timer.
    do
        ++m_state;
    while (m_state <= LastState && !HasStep(m_state));
    if (m_state <= LastState)
        RefreshDisplay();
    TGPSAPI *receiver = ConsoleReceiver();
    if (!receiver)
        return;
    if (m_state > LastState) {
        StopCalibrationTimer();
        return;
    }
    switch (m_state) {
    case StopNtripState:
        // The failures are counted per step, so an earlier attempt must not shorten this one.
        m_linkStatusFailures = 0;
        receiver->SetCorrectionLinkSource(0);
        StartCalibrationTimer();
        break;
    case DetectState:
        // A model that is already known needs no new detection; the polls then just read the modem
        // state.
        if (receiver->GetModemModel() == QLatin1String("undet"))
            receiver->StartModemDetection();
        m_undetectedPolls = 0;
        StartCalibrationTimer();
        break;
    case QueryState:
        // The first question only prompts the receiver; the polls use the answers.
        if (UsesRadioModem())
            receiver->HasRadioModemParameters();
        else
            receiver->HasCellularModemParameters();
        StartCalibrationTimer();
        break;
    case ConfigureState:
        receiver->StartModemSync();
        StartCalibrationTimer();
        break;
    case DoneState:
        // These modes put the configured link source back; in mode 4 the stop step had set it to
        // 0. Without a configuration manager it stays 0.
        if (m_mode == 2 || m_mode == 4)
            receiver->SetCorrectionLinkSource(
                ConfigManager ? ConfigManager->GetParam(EParamID(CorrectionSourceParam)).toInt() : 0);
        StopCalibrationTimer();
        break;
    default:
        break;
    }
}

// One poll of the current step. Without a receiver nothing is asked and the step does not change.
void TModemWizard::OnCalibrationTimerTimeout()
{
    TGPSAPI *receiver = ConsoleReceiver();
    if (receiver) {
        switch (m_state) {
        case StopNtripState: {
            TCellularModemInfo info;
            // Failed readings add up over the whole step, and a good one in between does not clear
            // them. With a limit of 5, the sixth failure moves on.
            if (!receiver->GetModemInfo(info)) {
                if (++m_linkStatusFailures > LinkStatusFailureLimit)
                    OnNext();
            } else if (info.status == 0 || info.status == 15) {
                OnNext();
            } else {
                // The link still reports another status, so the request to stop is repeated on
                // each such poll.
                receiver->SetCorrectionLinkSource(0);
            }
            break;
        }
        case DetectState: {
            const QString state = receiver->GetModemState();
            if (state == QLatin1String("undet")) {
                // With a limit of 10, the eleventh undetected poll starts detection again and the
                // count begins anew.
                if (++m_undetectedPolls > UndetectedPollLimit) {
                    m_undetectedPolls = 0;
                    receiver->StartModemDetection();
                }
            } else if (state == QLatin1String("failed")) {
                // Polling stops before the dialog opens; otherwise the next poll would find the
                // same failure and open it again.
                StopCalibrationTimer();
                m_detectionFailedDialog->ShowWindow(true);
            } else if (state == QLatin1String("idle")) {
                StopCalibrationTimer();
                OnNext();
            }
            break;
        }
        case QueryState:
            if (IsRadioModemType(receiver->GetModemModel())) {
                // Asks the same question as OnNext did on entering the step. While the answer is
                // no, the parameters are requested again on each poll.
                const bool ready =
                    UsesRadioModem() ? receiver->HasRadioModemParameters() : receiver->HasCellularModemParameters();
                if (ready)
                    OnNext();
                else
                    receiver->RequestModemParameters(false);
            }
            break;
        case ConfigureState: {
            const QString state = receiver->GetModemState();
            if (state == QLatin1String("failed")) {
                StopCalibrationTimer();
                m_syncFailedDialog->ShowWindow(true);
            } else if (state == QLatin1String("idle")) {
                // The timer needs no stopping here, because OnNext enters DoneState, which stops
                // it.
                OnNext();
            }
            break;
        }
        default:
            break;
        }
    }
    UpdateProgress();
}

// Mode 5 has its own signal, so a listener can tell a configured modem from a finished stop or
// detection.
void TModemWizard::OnOK()
{
    if (m_mode == 5)
        emit ModemWizardModemSynced();
    else
        emit ModemWizardCompleted();
}

// The polls are not stopped here, so the current step can go on, and even finish, behind the
// question.
void TModemWizard::OnCancel()
{
    m_cancelDialog->ShowWindow(true);
}

// Both windows are hidden before the signal goes out, so a directly connected slot can open
// another window without these in front. The signal is passed as a member pointer because the
// endings differ only in it.
void TModemWizard::Abandon(TMessageDialog *dialog, void (TModemWizard::*signal)())
{
    dialog->HideWindow();
    HideWindow();
    emit(this->*signal)();
}

void TModemWizard::OnCancelMessageConfirmed()
{
    Abandon(m_cancelDialog, &TModemWizard::ModemWizardCancelled);
}

void TModemWizard::OnDetectionFailedMessageYes()
{
    m_detectionFailedDialog->HideWindow();
    // Stepping on from StopNtripState leads to DetectState in each of the modes 1 to 4, so a retry
    // repeats the detection without stopping NTRIP again.
    m_state = StopNtripState;
    OnNext();
}

void TModemWizard::OnDetectionFailedMessageNo()
{
    Abandon(m_detectionFailedDialog, &TModemWizard::ModemWizardCancelled);
}

void TModemWizard::OnSyncFailedMessageYes()
{
    m_syncFailedDialog->HideWindow();
    // From the start, mode 5 steps straight to ConfigureState, which starts the synchronisation
    // again.
    m_state = StartState;
    OnNext();
}

void TModemWizard::OnSyncFailedMessageNo()
{
    // Ends with its own signal rather than the cancel signal, so a failed configuration can be
    // told from an abandoned one.
    Abandon(m_syncFailedDialog, &TModemWizard::ModemWizardModemSyncFailed);
}
