/*
 * Runs the two controller-driven calibrations, minimum and wheel angle sensor, through one fixture
 * template with a clock and an update timer under the test's control. Wait only moves the clock
 * and Pass only runs the update, so a time limit takes effect at the first Pass after a Wait.
 * Stage, Items and the other answers stay in force until replaced, and each pass reads them to
 * choose state, step and text. Start brings a wizard into RunningState, from where the stages
 * decide whether the run goes on, succeeds or fails.
 */
#include "SteeringScreenConsole.h"

#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TStevraMINSCalibration2.h"
#include "TStevraWASCalibration2.h"

#include <QSignalSpy>

namespace {

const QString Initialising = QStringLiteral("Initialising hydraulics calibration. Please wait...");

// A controller-run calibration on the steering screens' console; its passes run only
// when the test ticks, and its clock moves only when the test moves it.
template <typename TWizard>
class GenericCalibrationTest : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        SteeringScreenConsole::SetUp();
        m_Config.SetParam(EParamID(12742), true, false);
        // Position and steering profile ready.
        m_Fake->answers[QStringLiteral("GetControllerReading")] = 1.0;
        m_Wizard = std::make_unique<TWizard>(&m_Background);
        // Set before Setup, so the wizard goes by the test's clock from the start. The lambda
        // holds the fixture, which outlives the wizard because TearDown destroys it.
        m_Wizard->SetClock([this] { return m_Now; });
        m_Wizard->Setup();
    }

    void TearDown() override
    {
        // The wizard is destroyed while the console it was built on is still up.
        m_Wizard.reset();
        SteeringScreenConsole::TearDown();
    }

    void Open()
    {
        m_Wizard->ShowWindow(false);
        // Showing starts the timer, and left running it could add passes that the test did not ask
        // for.
        m_Wizard->GetUpdateTimer().stop();
    }
    void Pass(int times = 1) { Tick(&m_Wizard->GetUpdateTimer(), times); }
    void Wait(int milliseconds) { m_Now += milliseconds; }
    // The controller commands of this calibration sent so far, as "kind,command".
    QStringList Commands() const
    {
        QStringList commands;
        for (const QString &call : m_Fake->calls) {
            // Takes what stands between the brackets: SetControllerModes(1,0) becomes "1,0". Other
            // calls are left out, so queries made by the passes do not disturb the comparisons.
            if (call.startsWith(QLatin1String("SetControllerModes")))
                commands << call.mid(call.indexOf(QLatin1Char('(')) + 1).chopped(1);
        }
        return commands;
    }
    // Through the handshake into the running state.
    void Start()
    {
        Open();
        // The first pass after the start delay sends the reset, and the second, a retry interval
        // later, sends the begin. The extra 50 ms matter because a wait of exactly the limit is
        // not enough.
        Wait(TStevraGenericCalibration::StartDelay + 50);
        Pass();
        Wait(TStevraGenericCalibration::HandshakeRetry + 50);
        Pass();
        ASSERT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::RunningState);
    }
    void Stage(const char *query, int stage) { m_Fake->answers[QLatin1String(query)] = stage; }
    void Items(const QVariantList &items) { m_Fake->answers[QStringLiteral("GetSupportedOptions")] = items; }
    // The instruction on the page (the variants' hook of that name gives the one to show).
    QString Shown() const { return static_cast<const TWizardWindow &>(*m_Wizard).GetInstructionText(); }
    TPushButton *Next() const { return m_Wizard->GetControlButton(TWizardWindow::NextButton); }

    std::unique_ptr<TWizard> m_Wizard;
    // In milliseconds and moved only by Wait.
    qint64 m_Now = 1000000;
};

using TStevraMINSCalibration2Test = GenericCalibrationTest<TStevraMINSCalibration2>;
using TStevraWASCalibration2Test = GenericCalibrationTest<TStevraWASCalibration2>;

} // namespace

TEST_F(TStevraMINSCalibration2Test, TheHandshakeResetsAfterASecondAndBeginsUntilAccepted)
{
    // The controller refuses the mode commands, so the handshake has to repeat itself.
    m_Fake->answers[QStringLiteral("SetControllerModes")] = false;
    Open();
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Minimum Calibration"));
    EXPECT_EQ(Shown(), Initialising);
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::StartDelayState);
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    // Passes without any time gone by must send nothing, however many there are.
    Pass(3);
    EXPECT_TRUE(Commands().isEmpty());

    // Exactly the delay is still too early, and one millisecond more sends the reset "1,1". The
    // limit itself therefore counts as waiting.
    Wait(TStevraGenericCalibration::StartDelay);
    Pass();
    EXPECT_TRUE(Commands().isEmpty()) << "not before the second is over";
    Wait(1);
    Pass();
    EXPECT_EQ(Commands(), QStringList {"1,1"});
    // The reset is sent once and not again on each pass.
    Pass();
    EXPECT_EQ(Commands(), QStringList {"1,1"});
    // The same interval separates the reset from the first begin and one begin from the next.
    Wait(TStevraGenericCalibration::HandshakeRetry + 50);
    Pass();
    // Refused: asked again 1.5 s later.
    EXPECT_EQ(Commands(), (QStringList {"1,1", "1,0"}));
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::HandshakeState);
    m_Fake->answers[QStringLiteral("SetControllerModes")] = true;
    // The controller would accept now, but the interval since the refused begin has not passed, so
    // nothing is sent and the count stays at 2.
    Pass();
    EXPECT_EQ(Commands().size(), 2);
    Wait(TStevraGenericCalibration::HandshakeRetry + 50);
    Pass();
    EXPECT_EQ(Commands(), (QStringList {"1,1", "1,0", "1,0"}));
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::RunningState);
}

TEST_F(TStevraMINSCalibration2Test, NextWaitsForTheControllerAndTheStepFollowsTheStages)
{
    // Both answers are set before Start, so the stage and items the wizard first meets in the
    // running state are known. Next is disabled with them.
    Stage("GetControllerStateCodeB", 1);
    Items({0, 1});
    Start();
    Pass();
    EXPECT_TRUE(Shown().startsWith(QLatin1String("This procedure will calibrate")));
    EXPECT_EQ(m_Wizard->GetDisplayedStep(), 1);
    EXPECT_FALSE(Next()->isEnabled());
    // The items change from 0 and 1 to 2 and 0, and that change enables Next.
    Items({2, 0});
    Pass();
    ASSERT_TRUE(Next()->isEnabled());
    // Only the command of the click should be compared, without those of the handshake.
    m_Fake->calls.clear();
    Next()->click();
    EXPECT_EQ(Commands(), QStringList {"1,2"});
    // A click disables Next until the controller reports something new, so a second click cannot
    // send the command twice for one stage.
    EXPECT_FALSE(Next()->isEnabled());
    // The same items in another order are no change.
    Items({0, 2});
    Pass();
    EXPECT_FALSE(Next()->isEnabled());

    // The step follows the stage and not a count of the passes: it falls back to 1 with stage 1,
    // and stage 7 shows step 2. A null text leaves the instruction unchecked. Each row is a new
    // stage, so Next has to be enabled again although the items stay the same.
    const struct
    {
        int stage;
        int step;
        const char *text;
    } stages[] = {{2, 2, "Left turn hydraulic calibration in progress. Recentering..."},
                  {3, 3, "Left turn hydraulic calibration in progress. Please Wait..."},
                  {1, 1, nullptr},
                  {7, 2, "Automatic determination of right minimum complete."}};
    for (const auto &s : stages) {
        SCOPED_TRACE(s.stage);
        Stage("GetControllerStateCodeB", s.stage);
        Pass();
        EXPECT_EQ(m_Wizard->GetDisplayedStep(), s.step);
        EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step %1").arg(s.step));
        if (s.text) {
            EXPECT_EQ(Shown(), QString::fromLatin1(s.text));
        }
        EXPECT_TRUE(Next()->isEnabled());
    }

    // Stage 9 ends this calibration.
    Stage("GetControllerStateCodeB", 9);
    Pass();
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::SucceededState);
    EXPECT_EQ(Shown(), QStringLiteral("Hydraulic calibration completed successfully!"));
    EXPECT_EQ(m_Fake->calls.filter("RequestControllerActionA").size(), 1);
    // The stage is still 9 on this pass, and the closing action must not be sent again.
    Pass();
    EXPECT_EQ(m_Fake->calls.filter("RequestControllerActionA").size(), 1);
    EXPECT_FALSE(Next()->isVisible());
    EXPECT_TRUE(m_Wizard->GetOkButton()->isVisible());
    EXPECT_FALSE(m_Wizard->GetCancelButton()->isVisible());
    m_Fake->calls.clear();
    // OK sends "1,2" once more, stops the passes and lets steering engage again.
    m_Wizard->GetOkButton()->click();
    EXPECT_EQ(Commands(), QStringList {"1,2"});
    EXPECT_FALSE(m_Wizard->GetUpdateTimer().isActive());
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

TEST_F(TStevraMINSCalibration2Test, CancelAsksOnlyWhileTheControllerRunsTheCalibration)
{
    const struct
    {
        int stage;
        // At stage 0 the click cancels at once. At stage 3 it only opens the question, and nothing
        // is sent before Yes.
        bool confirmation;
    } cases[] = {{0, false}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        Stage("GetControllerStateCodeB", c.stage);
        Open();
        // Drops what the row before and the showing sent, so that the list holds only the command
        // of the cancel.
        m_Fake->calls.clear();
        QSignalSpy cancelled(m_Wizard.get(), &TWindow::Cancel);
        m_Wizard->GetCancelButton()->click();
        EXPECT_EQ(m_Wizard->GetCancelDialog().isVisible(), c.confirmation);
        if (c.confirmation) {
            EXPECT_TRUE(m_Wizard->isVisible());
            EXPECT_TRUE(Commands().isEmpty());
            m_Wizard->GetCancelDialog().GetAnswerButton(TMessageDialog::YesButton)->click();
        }
        // Both ways end alike: one reset to the controller, one Cancel signal and a hidden wizard.
        EXPECT_EQ(Commands(), QStringList {"1,1"});
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_FALSE(m_Wizard->isVisible());
    }
}

TEST_F(TStevraWASCalibration2Test, BlockingConditionsKeepItFromStarting)
{
    // Overrides the ready value from SetUp. The state is checked below without a Pass, so the
    // showing itself has to find the wizard not ready.
    m_Fake->answers[QStringLiteral("GetControllerReading")] = 0.0;
    Open();
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Wheel Angle Sensor Calibration"));
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::WaitingState);
    EXPECT_EQ(Shown(),
              QStringLiteral("Please drive forward in a straight line.  Once system is ready calibration procedure "
                             "will begin."));
    m_Fake->answers[QStringLiteral("GetControllerReading")] = 1.0;
    // Once ready, the wizard enters the start delay and does not go straight to the handshake.
    Pass();
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::StartDelayState);
    EXPECT_EQ(Shown(), QStringLiteral("Initialising WAS calibration. Please wait..."));
}

TEST_F(TStevraWASCalibration2Test, TheLastStageShowsTheSavingTextForFiveSecondsBeforeSuccess)
{
    Start();
    Stage("GetControllerStateCodeA", 2);
    // The key includes the arguments, so it answers for this one value, which must appear below
    // the instruction of stage 2.
    m_Fake->answers[QStringLiteral("GetCalibrationValue(2,0)")] = 1.25;
    Pass();
    EXPECT_EQ(Shown(),
              QStringLiteral("Please turn the steering wheel to full lock left and press \"Next\".\n\nWheel Angle "
                             "Sensor: 1.25"));
    // The last stage leads to the saving text first and not directly to success.
    Stage("GetControllerStateCodeA", 16);
    Pass();
    EXPECT_EQ(m_Wizard->GetStatus(), TStevraWASCalibration2::SavingStatus);
    EXPECT_EQ(Shown(), QStringLiteral("Saving Calibration Data. Please wait..."));
    // The first wait ends 500 ms short of the saving time and must change nothing. The next 600 ms
    // take it 100 ms past the limit, and the pass after that reports success.
    Wait(TStevraWASCalibration2::SavingTime - 500);
    Pass();
    EXPECT_EQ(Shown(), QStringLiteral("Saving Calibration Data. Please wait..."));
    Wait(600);
    Pass();
    EXPECT_EQ(m_Wizard->GetStatus(), TStevraWASCalibration2::SucceededStatus);
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::SucceededState);
    EXPECT_EQ(Shown(), QStringLiteral("Wheel Angle Sensor Calibration completed successfully!"));
    // Both calls are expected once over the whole run, although several passes saw the last stage.
    EXPECT_EQ(m_Fake->calls.filter("RequestControllerActionB").size(), 1);
    EXPECT_EQ(m_Fake->calls.filter("QueryControllerState").size(), 1);
    EXPECT_TRUE(m_Wizard->GetOkButton()->isVisible());
}

TEST_F(TStevraWASCalibration2Test, AStopOfTheControllerFailsTheRun)
{
    Start();
    // A working stage is seen first, so the 0 that follows means a stop in the middle of the run.
    // Stage 9, which ends the minimum calibration, is an ordinary stage here.
    Stage("GetControllerStateCodeA", 9);
    Pass();
    Stage("GetControllerStateCodeA", 0);
    Pass();
    EXPECT_EQ(m_Wizard->GetStatus(), TStevraWASCalibration2::FailedStatus);
    EXPECT_EQ(m_Wizard->GetState(), TStevraGenericCalibration::FailedState);
    EXPECT_EQ(Shown(),
              QStringLiteral("Calibration has unexpectedly stopped. Please repeat the calibration procedure."));
    // After a failure Cancel is the way out; OK and Next stay hidden.
    EXPECT_FALSE(m_Wizard->GetOkButton()->isVisible());
    EXPECT_TRUE(m_Wizard->GetCancelButton()->isVisible());
    EXPECT_FALSE(Next()->isVisible());
}
