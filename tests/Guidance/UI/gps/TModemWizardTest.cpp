/*
 * Walks the modem wizard through its modes with a scripted receiver in place of hardware. The
 * fixture hangs that receiver on the controller, then a test shows the wizard in a mode, starts it
 * with Next and calls the poll slot by hand, so that no test waits for the real timer. Between
 * polls the test changes the scripted answers and checks the state reached, the recorded receiver
 * calls, the dialogs and the signals. The controller keeps only a plain pointer to the receiver,
 * so it has to be withdrawn before the receiver or the controller goes.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TMessageDialog.h"
#include "TModemWizard.h"
#include "TStevraAPI.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The wizard beside the central controller, whose receiver interface the test scripts.
class TModemWizardTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        m_Controller->m_gpsAPI = &m_Receiver;
        // This stored 16 is the source that EachModeRunsItsSteps expects back as
        // "SetCorrectionLinkSource 16" when a mode restarts the link.
        m_Config.SetParam(EParamID(12571), 16, false);
        m_Wizard = std::make_unique<TModemWizard>(nullptr);
        m_Wizard->Setup();
    }

    void TearDown() override
    {
        // SetUp in reverse: the wizard goes while the controller and receiver still exist, and the
        // pointer is cleared before the base fixture tears down.
        m_Wizard.reset();
        m_Controller->m_gpsAPI = nullptr;
        ControllerConsole::TearDown();
    }

    void Show(int mode)
    {
        m_Wizard->SetMode(mode);
        m_Wizard->ShowWindow(true);
    }

    // Polls until the wizard leaves its state, at most that many times; the number of
    // polls it took, -1 when it stayed.
    int PollUntilItMoves(int limit)
    {
        // Taken once before the loop, so only a change caused by these polls counts, not one made
        // by an earlier Next.
        const int state = m_Wizard->GetState();
        for (int poll = 1; poll <= limit; ++poll) {
            // Calling the slot directly polls even while the timer is inactive, so a test can also
            // show that a poll then changes nothing.
            m_Wizard->OnCalibrationTimerTimeout();
            if (m_Wizard->GetState() != state)
                return poll;
        }
        return -1;
    }

    // Counts whole entries, argument included: "SetCorrectionLinkSource 0" does not match
    // "SetCorrectionLinkSource 16".
    int Count(const QString &call) const { return m_Receiver.calls.count(call); }

    TScriptedReceiver m_Receiver;
    std::unique_ptr<TModemWizard> m_Wizard;
};

TEST_F(TModemWizardTest, EachModeRunsItsSteps)
{
    struct SCase
    {
        int mode;
        QList<int> states;
    };
    // The states are 0 start, 1 stop NTRIP, 2 detect, 3 query, 4 configure and 5 done. The list
    // begins with the state entered by Next, so the start state is not in it.
    const SCase cases[] = {
        {0, {1, 5}}, {1, {2, 3, 5}}, {2, {2, 3, 5}}, {3, {1, 2, 3, 5}}, {4, {1, 2, 3, 5}}, {5, {4, 5}},
    };
    // A receiver whose link stops, whose modem is found idle with its parameters read.
    m_Receiver.modemInfo = true;
    // Status 15 lets the stop step finish, as 0 does in later tests, whereas 3 means the link
    // still runs.
    m_Receiver.modemStatus = 15;
    // "idle" ends both the detection and the synchronisation of mode 5, so one script serves all
    // six modes.
    m_Receiver.modemState = QStringLiteral("idle");
    m_Receiver.modemType = QStringLiteral("satel");
    for (const SCase &c : cases) {
        // The receiver and wizard are reused for every mode; without this the counts below would
        // include the calls of earlier modes.
        m_Receiver.calls.clear();
        Show(c.mode);
        // The previous mode ended in the done state, so this also proves that showing the wizard
        // again starts it over.
        ASSERT_EQ(m_Wizard->GetState(), 0);
        m_Wizard->GetNextButton()->click();
        QList<int> states = {m_Wizard->GetState()};
        // For mode 3 the list starts as {1} and grows by 2, 3 and 5. A wizard stuck for three
        // polls ends the loop, so it fails the comparison instead of hanging the test.
        while (m_Wizard->GetState() != TModemWizard::DoneState && PollUntilItMoves(3) > 0)
            states.append(m_Wizard->GetState());
        EXPECT_EQ(states, c.states) << c.mode;
        EXPECT_FALSE(m_Wizard->IsCalibrationTimerActive()) << c.mode;
        EXPECT_EQ(m_Wizard->GetProgressBar()->value(), 100);
        // Modes 2 and 4 start the configured correction link again when done.
        EXPECT_EQ(Count(QStringLiteral("SetCorrectionLinkSource 16")), c.mode == 2 || c.mode == 4 ? 1 : 0) << c.mode;
        EXPECT_EQ(Count(QStringLiteral("StartModemSync")), c.mode == 5 ? 1 : 0) << c.mode;

        // Created after the run and anew for each mode, so the spies count only what the OK click
        // emits.
        QSignalSpy completed(m_Wizard.get(), &TModemWizard::ModemWizardCompleted);
        QSignalSpy synced(m_Wizard.get(), &TModemWizard::ModemWizardModemSynced);
        m_Wizard->GetOkButton()->click();
        EXPECT_EQ(completed.count(), c.mode == 5 ? 0 : 1) << c.mode;
        EXPECT_EQ(synced.count(), c.mode == 5 ? 1 : 0) << c.mode;
        EXPECT_FALSE(m_Wizard->isVisible());
    }
}

TEST_F(TModemWizardTest, StoppingNtripWaitsForTheLinkOrSixFailedReads)
{
    Show(0);
    m_Wizard->OnNext();
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("Stopping NTRIP Please Wait"));
    EXPECT_EQ(Count(QStringLiteral("SetCorrectionLinkSource 0")), 1);
    EXPECT_TRUE(m_Wizard->IsCalibrationTimerActive());
    // With a maximum of 0 a QProgressBar shows a busy indicator, as the length of this wait is
    // unknown.
    EXPECT_EQ(m_Wizard->GetProgressBar()->maximum(), 0);

    // A link still running is told again to stop.
    m_Receiver.modemInfo = true;
    m_Receiver.modemStatus = 3;
    EXPECT_EQ(PollUntilItMoves(4), -1);
    // One request came from Next and one from each of the four polls: 1 + 4 = 5.
    EXPECT_EQ(Count(QStringLiteral("SetCorrectionLinkSource 0")), 5);

    m_Receiver.modemInfo = false;
    // Reads fail from here on, and the sixth failure in a row is taken as stopped, so a silent
    // receiver cannot hold the wizard for ever.
    EXPECT_EQ(PollUntilItMoves(10), 6);
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("NTRIP Stopped"));
}

TEST_F(TModemWizardTest, DetectionRestartsAfterElevenUndetectedPolls)
{
    Show(1);
    m_Wizard->OnNext();
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::DetectState);
    EXPECT_EQ(Count(QStringLiteral("StartModemDetection")), 1);
    // The script's default state is "undet". Ten such polls only wait; the eleventh, made below,
    // asks for detection again.
    EXPECT_EQ(PollUntilItMoves(10), -1);
    EXPECT_EQ(Count(QStringLiteral("StartModemDetection")), 1);
    m_Wizard->OnCalibrationTimerTimeout();
    EXPECT_EQ(Count(QStringLiteral("StartModemDetection")), 2);

    // Only the exact state texts count.
    m_Receiver.modemState = QStringLiteral("Idle");
    EXPECT_EQ(PollUntilItMoves(3), -1);
    m_Receiver.modemState = QStringLiteral("idle");
    EXPECT_EQ(PollUntilItMoves(1), 1);
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::QueryState);
}

TEST_F(TModemWizardTest, QueryWaitsForARadioTypeAndItsParameters)
{
    m_Receiver.modemState = QStringLiteral("idle");
    m_Receiver.modemType = QStringLiteral("freewave");
    m_Receiver.radioParameters = false;
    m_Receiver.modemInfo = true;
    m_Receiver.modemStatus = 0;
    Show(3);
    m_Wizard->OnNext();
    // The first poll leaves the stop step because status 0 is accepted, and the second leaves
    // detection because the modem is already idle.
    ASSERT_EQ(PollUntilItMoves(1), 1);
    ASSERT_EQ(PollUntilItMoves(1), 1);
    ASSERT_EQ(m_Wizard->GetState(), TModemWizard::QueryState);
    EXPECT_EQ(PollUntilItMoves(2), -1);
    // Each of the two polls in the query state asked again, with false recorded as 0.
    EXPECT_EQ(Count(QStringLiteral("RequestModemParameters 0")), 2);
    m_Receiver.modemType = QStringLiteral("gprs");
    m_Receiver.radioParameters = true;
    // Parameters alone are not enough: "gprs" is no radio type, so mode 3 goes on waiting until
    // the type changes.
    EXPECT_EQ(PollUntilItMoves(3), -1);
    m_Receiver.modemType = QStringLiteral("satel");
    EXPECT_EQ(PollUntilItMoves(1), 1);
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::DoneState);

    EXPECT_TRUE(TModemWizard::IsRadioModemType(QStringLiteral("freewave")));
    EXPECT_FALSE(TModemWizard::IsNtripCapableModemType(QStringLiteral("freewave")));
    EXPECT_TRUE(TModemWizard::IsNtripCapableModemType(QStringLiteral("duhf2")));
    // The type texts are matched with their case, so "Satel" is not "satel".
    EXPECT_FALSE(TModemWizard::IsRadioModemType(QStringLiteral("Satel")));
}

TEST_F(TModemWizardTest, FailedDetectionOffersARetry)
{
    QSignalSpy cancelled(m_Wizard.get(), &TModemWizard::ModemWizardCancelled);
    Show(4);
    m_Wizard->OnNext();
    m_Receiver.modemInfo = true;
    m_Receiver.modemStatus = 0;
    ASSERT_EQ(PollUntilItMoves(1), 1);
    ASSERT_EQ(m_Wizard->GetState(), TModemWizard::DetectState);
    m_Receiver.modemState = QStringLiteral("failed");
    m_Wizard->OnCalibrationTimerTimeout();
    EXPECT_TRUE(m_Wizard->GetDetectionFailedDialog()->isVisible());
    // Polling rests while the question is open, so the state cannot change before the operator
    // answers.
    EXPECT_FALSE(m_Wizard->IsCalibrationTimerActive());

    // Yes detects again without stopping NTRIP a second time.
    m_Receiver.calls.clear();
    m_Wizard->GetDetectionFailedDialog()->OnYes();
    EXPECT_FALSE(m_Wizard->GetDetectionFailedDialog()->isVisible());
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::DetectState);
    EXPECT_EQ(m_Receiver.calls, QStringList({QStringLiteral("StartModemDetection")}));
    EXPECT_TRUE(m_Wizard->IsCalibrationTimerActive());

    // The scripted state is still "failed", so a single poll brings the question back for the No
    // answer.
    m_Wizard->OnCalibrationTimerTimeout();
    m_Wizard->GetDetectionFailedDialog()->GetAnswerButton(TMessageDialog::NoButton)->click();
    EXPECT_FALSE(m_Wizard->isVisible());
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(TModemWizardTest, FailedSynchronisationOffersARetry)
{
    QSignalSpy failed(m_Wizard.get(), &TModemWizard::ModemWizardModemSyncFailed);
    Show(5);
    // Cancel is already disabled in mode 5 before Next is pressed.
    EXPECT_FALSE(m_Wizard->GetCancelButton()->isEnabled());
    m_Wizard->OnNext();
    m_Receiver.modemState = QStringLiteral("failed");
    m_Wizard->OnCalibrationTimerTimeout();
    ASSERT_TRUE(m_Wizard->GetSyncFailedDialog()->isVisible());
    m_Wizard->GetSyncFailedDialog()->OnYes();
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::ConfigureState);
    // One start came from Next and one from Yes.
    EXPECT_EQ(Count(QStringLiteral("StartModemSync")), 2);

    m_Wizard->OnCalibrationTimerTimeout();
    m_Wizard->GetSyncFailedDialog()->GetAnswerButton(TMessageDialog::NoButton)->click();
    EXPECT_FALSE(m_Wizard->isVisible());
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(TModemWizardTest, CancelAsksFirstAndStopsThePolling)
{
    QSignalSpy cancelled(m_Wizard.get(), &TModemWizard::ModemWizardCancelled);
    Show(2);
    m_Wizard->OnNext();
    m_Wizard->GetCancelButton()->click();
    ASSERT_TRUE(m_Wizard->GetCancelDialog()->isVisible());
    EXPECT_TRUE(m_Wizard->isVisible());
    // The question alone does not pause the work; polling ends only when the cancel is confirmed.
    EXPECT_TRUE(m_Wizard->IsCalibrationTimerActive());

    // Cancel in the question resumes.
    m_Wizard->GetCancelDialog()->OnCancel();
    EXPECT_TRUE(m_Wizard->isVisible());
    EXPECT_EQ(cancelled.count(), 0);

    m_Wizard->GetCancelButton()->click();
    m_Wizard->GetCancelDialog()->OnOk();
    EXPECT_FALSE(m_Wizard->isVisible());
    EXPECT_EQ(cancelled.count(), 1);
    // A hidden wizard polls no more, so it cannot restart the link behind the operator.
    EXPECT_FALSE(m_Wizard->IsCalibrationTimerActive());

    // Showing the wizard again resets the step but keeps the mode, so mode 2 is back at its first
    // prompt.
    m_Wizard->ShowWindow(true);
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::StartState);
    EXPECT_EQ(m_Wizard->GetMode(), 2);
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("Detect Modem to continue"));
}

TEST_F(TModemWizardTest, WithoutAReceiverItWaitsAtTheFirstStep)
{
    m_Controller->m_gpsAPI = nullptr;
    Show(3);
    m_Wizard->OnNext();
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::StopNtripState);
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("Attempting to stop NTRIP..."));
    // Next enters the step but starts no timer, and the polls made by hand below leave the state
    // alone.
    EXPECT_FALSE(m_Wizard->IsCalibrationTimerActive());
    EXPECT_EQ(PollUntilItMoves(10), -1);
    EXPECT_TRUE(m_Receiver.calls.isEmpty());
}

// The Sable-4 through the steering link over the stand-in controller library, which has
// no modem: detection is asked for and the wizard keeps waiting for it.
TEST_F(TModemWizardTest, TheIntegratedReceiverWithoutAModemKeepsDetecting)
{
    TStevraAPI stevra(5);
    ASSERT_TRUE(stevra.IsSteeringLinkAvailable());
    m_Controller->m_gpsAPI = &stevra;
    EXPECT_TRUE(stevra.HasRadioModemParameters());
    EXPECT_TRUE(stevra.HasCellularModemParameters());
    Show(1);
    m_Wizard->OnNext();
    EXPECT_EQ(m_Wizard->GetState(), TModemWizard::DetectState);
    // Twelve polls go past the eleventh, where detection is asked for again, so the restart is
    // covered with this receiver too.
    EXPECT_EQ(PollUntilItMoves(12), -1);
    m_Wizard->HideWindow();
    // The receiver is local and dies before TearDown runs, so it must be withdrawn from the
    // controller here.
    m_Controller->m_gpsAPI = nullptr;
}

} // namespace
