/*
 * Walks the compass calibration wizard through its six steps with a scripted controller and
 * without real waiting. Next moves on from steps 1 to 3, the fetch timer decides on step 4, and
 * repeated ticks poll for the result in step 5. Answer sets the value that the wizard reads when a
 * timer or tick next runs, so it has to come before Fire or Tick. Commands shows what the wizard
 * sent. The wizard keeps its step over hiding and showing unless a restart is pending, which is
 * why tests that run several times cancel first.
 */
#include "SteeringWizardConsole.h"

#include "TGPSAPI.h"
#include "TStevraCompassCalibration.h"

#include <QObject>

namespace stevra_compass_calibration_test {

namespace {

using Wizard = TStevraCompassCalibration;

const QString Location = QStringLiteral("Compass calibration should take place on level ground");
const QString Success = QStringLiteral("Compass Calibration completed successfully!");
const QString Failure = QStringLiteral("Compass Calibration Failed! Please repeat the procedure.");
const QString HardwareFault =
    QStringLiteral("Compass Calibration failed due to hardware fault.  Contact your dealer for assistance.");

// A receiver that describes its last fault.
class TFaultyReceiver : public QObject, public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    QString GetReceiverInfoText() override { return QStringLiteral("MAG-ERR 17"); }
};

class TStevraCompassCalibrationTest : public SteeringWizardConsole<Wizard>
{
protected:
    void TearDown() override
    {
        // The hardware fault test points this at a receiver on its own stack, which no longer
        // exists when TearDown runs, so the pointer is cleared before the base takes the console
        // down.
        m_Controller->m_gpsAPI = nullptr;
        SteeringWizardConsole::TearDown();
    }

    void Answer(int value) { Status(value); }
    static void Fire(QTimer *timer)
    {
        // Shows that the wizard really started the delay. A failure leaves only this helper, and
        // the calling test goes on.
        ASSERT_TRUE(timer->isActive());
        // Stopped before the tick, so the timer looks expired to its handler and cannot fire a
        // second time by itself.
        timer->stop();
        SteeringScreenConsole::Tick(timer);
    }
    QPushButton *Button(int index) const { return m_Wizard->GetControlButton(index); }
    QStringList Commands() const { return Calls(QStringLiteral("ControlCalibration")); }
    // From showing to the controller's verdict on the drive, which answers the value.
    void DriveAndAnswer(int value)
    {
        // Showing gives step 1 and two Next clicks lead to step 3. There Next stays disabled until
        // the stop timer has fired, so firing it must come before the third click.
        m_Wizard->ShowWindow(false);
        Next();
        Next();
        Fire(m_Wizard->GetStopTimer());
        Next();
        Answer(value);
        Fire(m_Wizard->GetFetchTimer());
    }
    // From showing to the wait for the result in step 5, the drive accepted.
    void RunToResult()
    {
        // 50 lets the drive pass and opens step 5. The 0 set afterwards means no result yet, so
        // polling goes on until a test gives another answer.
        DriveAndAnswer(50);
        Answer(0);
    }
};

TEST_F(TStevraCompassCalibrationTest, ARunWalksTheDriveAndShowsTheControllersResult)
{
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Compass Calibration"));
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_TRUE(Text().startsWith(Location));
    EXPECT_TRUE(Button(Wizard::SecretButton)->isHidden());
    EXPECT_TRUE(Button(TWizardWindow::BackButton)->isHidden());
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());

    Next();
    // Entering step 2 sends the start command, while the first ControlCalibration goes out only on
    // entering step 3.
    EXPECT_EQ(m_Fake->calls.filter(QStringLiteral("StartCalibration")), QStringList {"StartCalibration(1,0)"});
    Next();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Drive straight ahead for approximately 100")));
    // A placeholder left in the text would mean that the distance was never filled in.
    EXPECT_FALSE(Text().contains(QStringLiteral("%1")));
    EXPECT_EQ(Commands(), QStringList {"ControlCalibration(1,1)"});
    // Next waits for the controller's two seconds.
    EXPECT_FALSE(Button(TWizardWindow::NextButton)->isEnabled());
    EXPECT_EQ(m_Wizard->GetStopTimer()->interval(), 2000);
    Fire(m_Wizard->GetStopTimer());
    EXPECT_EQ(Commands().last(), QStringLiteral("ControlCalibration(1,2)"));
    EXPECT_TRUE(Button(TWizardWindow::NextButton)->isEnabled());

    Next();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 4);
    EXPECT_FALSE(Button(TWizardWindow::NextButton)->isEnabled());
    Answer(50);
    Fire(m_Wizard->GetFetchTimer());
    EXPECT_EQ(Commands().last(), QStringLiteral("ControlCalibration(1,3)"));
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 5);

    // With 0 the wizard keeps waiting: 30 polls leave it in step 5. The first poll that reads 100
    // ends it.
    Answer(0);
    Tick(30);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 5);
    Answer(100);
    Tick();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 6);
    EXPECT_EQ(Text(), Success);
    EXPECT_FALSE(m_Wizard->GetOkButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetCancelButton()->isHidden());
    EXPECT_TRUE(Button(TWizardWindow::NextButton)->isHidden());

    // After OK the next showing starts afresh.
    m_Wizard->GetOkButton()->click();
    // OK only marks the restart. The step goes back to 1 at the next ShowWindow, and engaging is
    // allowed again once the wizard is hidden.
    EXPECT_TRUE(m_Wizard->IsRestartPending());
    m_Wizard->hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_TRUE(Text().startsWith(Location));
}

TEST_F(TStevraCompassCalibrationTest, TheResultPollEndsOnTheControllersAnswerOrAfterAHundredPolls)
{
    const struct
    {
        int answer;
        // The poll on which the wizard has to reach step 6. For the answer 0 that is 101: after
        // 100 polls it is still in step 5, and the next one reports the communication error. For
        // 100 and 37 it is the very first poll.
        int ticks;
        QString text;
    } cases[] = {
        {100, 1, Success},
        {37, 1, Failure},
        {0, 101, QStringLiteral("Compass Calibration Failed! Communication Error. Check connections with the GPS "
                                "receiver device.")},
    };
    for (const auto &c : cases) {
        // The row before ended in step 6. The cancel makes the next showing start at step 1, which
        // RunToResult relies on.
        m_Wizard->OnCancelConfirmed();
        RunToResult();
        Answer(c.answer);
        Tick(c.ticks - 1);
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 5) << c.answer;
        Tick();
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 6) << c.answer;
        EXPECT_EQ(Text(), c.text) << c.answer;
    }
}

TEST_F(TStevraCompassCalibrationTest, AHardwareFaultOffersToAcceptTheFaultyCalibration)
{
    TFaultyReceiver receiver;
    m_Controller->m_gpsAPI = &receiver;
    // The answer -1 keeps the wizard in step 4, with Next disabled and the fault text of the
    // receiver added below the message.
    DriveAndAnswer(-1);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 4);
    EXPECT_EQ(Text(), HardwareFault + QStringLiteral("\n\nTC702: MAG-ERR 17"));
    EXPECT_FALSE(Button(Wizard::SecretButton)->isHidden());
    EXPECT_FALSE(Button(TWizardWindow::NextButton)->isEnabled());

    // Accepting sends its own command, sets the parameter and starts the fetch again. The next
    // Fire would fail if the timer were not running.
    Button(Wizard::SecretButton)->click();
    EXPECT_TRUE(Button(Wizard::SecretButton)->isHidden());
    EXPECT_EQ(Commands().last(), QStringLiteral("ControlCalibration(1,4)"));
    EXPECT_TRUE(m_Config.GetParam(EParamID(13753)).toBool());
    Answer(50);
    Fire(m_Wizard->GetFetchTimer());
    EXPECT_EQ(Commands().last(), QStringLiteral("ControlCalibration(1,3)"));
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 5);

    // Without a receiver the fault line is empty.
    m_Controller->m_gpsAPI = nullptr;
    // A fresh run is needed, as the one above has already moved on to step 5.
    m_Wizard->OnCancelConfirmed();
    DriveAndAnswer(-1);
    EXPECT_EQ(Text(), HardwareFault + QStringLiteral("\n\nTC702: "));
}

TEST_F(TStevraCompassCalibrationTest, CancellingTellsTheControllerByStepAndStopsThePendingDelays)
{
    const struct
    {
        int step;
        QStringList commands;
        // The event expected after the cancel: none while still in step 1, and 1 from step 2 on,
        // when the controller has been told to start.
        int event;
    } cases[] = {
        {1, {}, 0},
        {2, {"ControlCalibration(1,1)"}, 1},
        {3, {}, 1},
        {4, {}, 1},
        {5, {}, 1},
    };
    for (const auto &c : cases) {
        m_Wizard->OnCancelConfirmed();
        // Takes away whatever event the cancel above or the previous row left, so that the value
        // read at the end belongs to this row.
        m_Controller->TakeSteeringSubsystemEvent();
        m_Wizard->ShowWindow(false);
        // Set ahead of the walk, because the fetch in step 4 reads it on the way to step 5.
        Answer(50);
        while (m_Wizard->GetCurrentStep() < c.step) {
            // Kept from before the moves, so that each round makes one step: in step 3 the stop
            // timer fires and then Next is clicked, while in step 4 the fetch timer alone moves
            // the wizard on.
            const int step = m_Wizard->GetCurrentStep();
            if (step == 3)
                Fire(m_Wizard->GetStopTimer());
            if (step == 4)
                Fire(m_Wizard->GetFetchTimer());
            else
                Next();
            // Without this a wizard that stays in its step would keep the loop running for ever.
            ASSERT_GT(m_Wizard->GetCurrentStep(), step);
        }
        // Drops the commands of the walk, so that the list compared below holds only those sent by
        // the cancel.
        m_Fake->calls.clear();
        m_Wizard->OnCancel();
        ASSERT_FALSE(m_Wizard->GetCancelDialog()->isHidden());
        // Asking changes nothing yet; only the Yes answer below marks the run for a restart.
        EXPECT_FALSE(m_Wizard->IsRestartPending());
        m_Wizard->GetCancelDialog()->OnYes();
        EXPECT_TRUE(m_Wizard->IsRestartPending()) << c.step;
        EXPECT_EQ(Commands(), c.commands) << c.step;
        EXPECT_EQ(m_Controller->TakeSteeringSubsystemEvent(), c.event) << c.step;
        // Nothing of the abandoned run is left to act on the next one.
        EXPECT_FALSE(m_Wizard->GetStopTimer()->isActive()) << c.step;
        EXPECT_FALSE(m_Wizard->GetFetchTimer()->isActive()) << c.step;
        Tick();
        EXPECT_EQ(m_Wizard->GetCurrentStep(), c.step);
    }
}

TEST_F(TStevraCompassCalibrationTest, NoOrAPlainHideResumesTheStepAndARestartStopsTheDelays)
{
    m_Wizard->ShowWindow(false);
    Next();
    Next();
    // Asked in step 3 while the stop delay is still running, so both the No answer and the hide
    // have a delay to keep or resume.
    m_Wizard->OnCancel();
    m_Wizard->GetCancelDialog()->GetAnswerButton(TMessageDialog::NoButton)->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_FALSE(m_Wizard->IsRestartPending());
    m_Wizard->hide();
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_TRUE(m_Wizard->GetStopTimer()->isActive());

    // A restart while a delay is pending: the delay belongs to the old run.
    m_Wizard->OnCancelConfirmed();
    // Started by hand, as the cancel has already stopped it. This way the showing itself has to
    // stop a delay that is still running.
    m_Wizard->GetStopTimer()->start();
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_FALSE(m_Wizard->GetStopTimer()->isActive());
}

} // namespace

} // namespace stevra_compass_calibration_test
