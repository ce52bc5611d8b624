/*
 * Steps a wheel angle sensor calibration wizard through its nine steps against a scripted steering
 * link. Step 1 waits for the controller, phase n waits for Next in step 2n and runs in step 2n +
 * 1, step 8 saves and step 9 gives the verdict. The tests set the status the link answers with,
 * then deliver timer ticks by hand, and each tick lets the wizard act on that answer. Outcomes are
 * read from the step number, the instruction text, the recorded link calls and the user log.
 */
#include "SteeringScreenConsole.h"

#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSoundPlayer.h"
#include "TStevraWASCalibration.h"

#include <QPushButton>

namespace stevra_was_calibration_test {

namespace {

const QString InProgress = QStringLiteral("Calibration in progress, please wait...");
const QString ManualLeft = QStringLiteral("Please turn the steering wheel to full lock left and press \"Next\".");
const QString Reversed = QStringLiteral("Reversed Wheel Angle Sensor Polarity detected.  Repeating Step 1.\n\n");
const QString Success = QStringLiteral("Wheel Angle Sensor Calibration completed successfully!");
const QString NotDetected =
    QStringLiteral("Wheel Angle Sensor Not Detected. Please connect a Wheel Angle Sensor and try again.");

class TStevraWASCalibrationTest : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        SteeringScreenConsole::SetUp();
        m_Config.SetParam(EParamID(12742), true, false);
        m_Config.SetParam(EParamID(12764), 40, false);
        m_Config.SetParam(EParamID(12932), 0, false);
        // Chooses the procedure with hand-turned wheel locks. The wizard asks for this on showing,
        // so a test can change the answer and has it take effect in the next run.
        m_Fake->answers[QStringLiteral("IsManualWASCalibration")] = true;
        SetStatus(1);
        m_Screen = std::make_unique<TScreen>();
        m_Screen->SetSoundPlayer(&m_Player);
        // The global must point to a screen with a sound player before the wizard runs, since
        // finished phases are expected to play a sound through it.
        MainScreen = m_Screen.get();
        m_Wizard = new TStevraWASCalibration(&m_Background);
        m_Wizard->Setup();
        // Ticks come from the test alone.
        m_Wizard->GetTimer()->stop();
    }

    void TearDown() override
    {
        delete m_Wizard;
        MainScreen = nullptr;
        // The screen is dropped here, after the global is cleared, because m_Player is declared
        // after m_Screen and would otherwise be destroyed first, while the screen still had its
        // pointer.
        m_Screen.reset();
        SteeringScreenConsole::TearDown();
    }

    // What the controller answers to every status poll from now on.
    void SetStatus(int status) { m_Fake->answers[QStringLiteral("SetCalibrationValue")] = status; }
    // This overload hides the base's Tick, so the base version that takes a timer has to be called
    // by its qualified name.
    void Tick(int times = 1) { SteeringScreenConsole::Tick(m_Wizard->GetTimer(), times); }
    // A Qt button ignores click() while it is disabled, so calling this in a running phase, where
    // Next is disabled, moves nothing.
    void Next() { m_Wizard->GetControlButton(TWizardWindow::NextButton)->click(); }
    // Finds the save timer by its two traits, single shot and the save delay as interval. The
    // result is null if no child timer matches, and a second timer with the same traits would make
    // the match ambiguous.
    QTimer *SaveTimer() const
    {
        for (QTimer *timer : m_Wizard->findChildren<QTimer *>()) {
            if (timer->isSingleShot() && timer->interval() == TStevraWASCalibration::SaveDelayMs)
                return timer;
        }
        return nullptr;
    }
    // The save delay ending, as the event loop would deliver it.
    void SaveDelayEnds() { SteeringScreenConsole::Tick(SaveTimer()); }
    QString Text() const { return m_Wizard->GetInstructionText(); }
    // filter() keeps the entries that contain the name anywhere, in call order, so the name has to
    // be long enough to tell the calls apart.
    QStringList LinkCalls(const QString &name) const { return m_Fake->calls.filter(name); }
    // Collects the per-phase entries as "source=message", for example "Wheel Angle Sensor (WAS)
    // Calibration 2 result=1".
    QStringList PhaseLog() const
    {
        QStringList entries;
        for (const SUserLogEntry &entry : m_Log.GetEntries()) {
            if (entry.source.endsWith(QLatin1String(" result")))
                entries << entry.source + QLatin1Char('=') + entry.message;
        }
        return entries;
    }
    QStringList Results() const
    {
        QStringList results;
        for (const SUserLogEntry &entry : m_Log.GetEntries()) {
            // The exact match keeps the per-phase entries out, whose sources begin with the same
            // words but end in " result".
            if (entry.source == QLatin1String("Wheel Angle Sensor (WAS) Calibration"))
                results << entry.message;
        }
        return results;
    }
    // Runs from showing to the start of phase n (step 2n + 1) with every phase answered 1.
    void RunToPhase(int phase)
    {
        m_Wizard->ShowWindow(false);
        Tick();
        for (int done = 1; done < phase; ++done) {
            Next();
            Tick();
        }
        Next();
    }

    std::unique_ptr<TScreen> m_Screen;
    TSoundPlayer m_Player;
    TStevraWASCalibration *m_Wizard = nullptr;
};

TEST_F(TStevraWASCalibrationTest, ManualRunWalksEveryStepAndRecordsTheSuccessBeforeTheVerdict)
{
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Wheel Angle Sensor Calibration"));
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_FALSE(m_Wizard->IsAutomatic());
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    EXPECT_EQ(LinkCalls("StartCalibration"), QStringList {"StartCalibration(2,0)"});

    Tick();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    EXPECT_TRUE(m_Wizard->GetControlButton(TWizardWindow::NextButton)->isEnabled());
    // Step 2 is entered by the tick before; the instructions are checked after one more tick has
    // run in that step.
    Tick();
    EXPECT_TRUE(Text().startsWith(ManualLeft));
    for (int phase = 1; phase <= 3; ++phase) {
        Next();
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 2 * phase + 1);
        EXPECT_FALSE(m_Wizard->GetControlButton(TWizardWindow::NextButton)->isEnabled());
        Tick();
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 2 * phase + 2);
    }
    EXPECT_EQ(PhaseLog(), (QStringList {"Wheel Angle Sensor (WAS) Calibration 1 result=1",
                                        "Wheel Angle Sensor (WAS) Calibration 2 result=1",
                                        "Wheel Angle Sensor (WAS) Calibration 3 result=1"}));
    EXPECT_EQ(LinkCalls("ControlCalibration"),
              (QStringList {"ControlCalibration(2,1)", "ControlCalibration(2,2)", "ControlCalibration(2,3)"}));
    EXPECT_EQ(m_Player.GetPlayCount(), 3);
    EXPECT_EQ(m_Player.GetVolume(), 40);

    // Step 8: saved, the verdict five seconds later.
    EXPECT_EQ(Results(), QStringList {"Succeeded"});
    EXPECT_EQ(Text(), QStringLiteral("Saving Calibration Data. Please wait..."));
    ASSERT_NE(SaveTimer(), nullptr);
    EXPECT_TRUE(SaveTimer()->isActive());
    // Status ticks do not end the save step, however many arrive; the single-shot timer alone
    // leads on to step 9.
    Tick(30);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 8);
    SaveDelayEnds();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 9);
    EXPECT_EQ(Text(), Success);
    EXPECT_FALSE(m_Wizard->GetOkButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetCancelButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetControlButton(TWizardWindow::NextButton)->isHidden());
    EXPECT_EQ(LinkCalls("SetCalibrationOption"), QStringList {"SetCalibrationOption(2,true,true)"});
}

TEST_F(TStevraWASCalibrationTest, ReversedPolarityInTheFirstPhaseFlipsTheBitAndRepeatsThePhase)
{
    // The polarity is bit 1 of 12932 and is toggled while the other bits stay: 5 (101) becomes 7
    // (111), and 7 becomes 5 again.
    const std::pair<int, int> cases[] = {{0, 2}, {2, 0}, {5, 7}, {7, 5}};
    for (const auto &[before, after] : cases) {
        m_Config.SetParam(EParamID(12932), before, false);
        // Ends the run of the previous case, so that the next showing starts at step 1 instead of
        // resuming at the repeated step.
        m_Wizard->OnCancelConfirmed();
        SetStatus(1);
        RunToPhase(1);
        SetStatus(-1);
        Tick();
        EXPECT_EQ(m_Config.GetParam(EParamID(12932)).toInt(), after) << before;
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
        EXPECT_EQ(m_Wizard->GetPhase(), 1);
        Tick();
        EXPECT_TRUE(Text().startsWith(Reversed + ManualLeft)) << Text().toStdString();
        // A reversed phase is repeated, not finished, so it leaves no result entry.
        EXPECT_TRUE(PhaseLog().isEmpty());
    }
    // The phase runs again, and a second reversal flips the bit back.
    Next();
    Tick();
    EXPECT_EQ(m_Config.GetParam(EParamID(12932)).toInt(), 7);
}

TEST_F(TStevraWASCalibrationTest, ReversedPolarityInALaterPhaseCountsAsFinished)
{
    // In phase 2 the same -1 is logged as a result and the wizard moves on to step 6. The polarity
    // in 12932 stays 0, as the flip belongs to the first phase.
    RunToPhase(2);
    SetStatus(-1);
    Tick();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 6);
    EXPECT_EQ(PhaseLog().last(), QStringLiteral("Wheel Angle Sensor (WAS) Calibration 2 result=-1"));
    EXPECT_EQ(m_Config.GetParam(EParamID(12932)).toInt(), 0);
}

TEST_F(TStevraWASCalibrationTest, APhaseThatNeverFinishesTimesOutByTheProcedure)
{
    struct SCase
    {
        bool manual;
        int limit;
        const char *text;
    };
    const SCase cases[] = {
        {true, TStevraWASCalibration::ManualTickLimit, "Communication Error"},
        {false, TStevraWASCalibration::AutomaticTickLimit, "Please stop the vehicle."},
    };
    for (const SCase &c : cases) {
        m_Wizard->OnCancelConfirmed();
        m_Fake->answers[QStringLiteral("IsManualWASCalibration")] = c.manual;
        SetStatus(1);
        RunToPhase(1);
        // During a phase 0 means not finished yet, unlike in step 1, where it lets the wizard go
        // on to step 2.
        SetStatus(0);
        // The log grows across the cases, so the later check looks at the entries added from here
        // on.
        const int before = Results().size();
        // The limit itself is still allowed: after exactly that many ticks the phase is running,
        // and one further tick ends it as failed and sends the abort command -1.
        Tick(c.limit);
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 3) << c.manual;
        Tick();
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 9) << c.manual;
        EXPECT_TRUE(Text().contains(QLatin1String(c.text))) << Text().toStdString();
        EXPECT_EQ(Results().mid(before), QStringList {"Failed"});
        EXPECT_EQ(LinkCalls("ControlCalibration").last(), QStringLiteral("ControlCalibration(2,-1)"));
    }
}

TEST_F(TStevraWASCalibrationTest, WaitingForTheControllerEndsOrWaitsByItsAnswer)
{
    // Asked to drive forward, the wizard waits as long as it takes.
    SetStatus(-3);
    m_Wizard->ShowWindow(false);
    Tick(50);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_TRUE(Text().startsWith(QLatin1String("Please drive forward in a straight line.")));
    SetStatus(0);
    Tick();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);

    // Any other refusal gets ten polls, then the sensor counts as missing.
    m_Wizard->OnCancelConfirmed();
    SetStatus(-5);
    m_Wizard->ShowWindow(false);
    // The count starts afresh with the new run, so the 50 polls answered with -3 above do not use
    // up any of these ten.
    Tick(10);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    Tick();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 9);
    EXPECT_EQ(Text(), NotDetected);

    m_Wizard->OnCancelConfirmed();
    SetStatus(-2);
    m_Wizard->ShowWindow(false);
    Tick();
    EXPECT_TRUE(Text().startsWith(QLatin1String("Please wait for steering profile to be synchronized with ")));
    // None of the three runs reached a phase, so even the one that ended at step 9 leaves no
    // result in the log.
    EXPECT_TRUE(Results().isEmpty());
}

TEST_F(TStevraWASCalibrationTest, WithoutSteeringInterfaceTheSensorIsNotDetected)
{
    DropSteeringInterface();
    m_Wizard->ShowWindow(false);
    // One tick is enough here: with no interface to poll, the ten-poll allowance does not apply.
    Tick();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 9);
    EXPECT_EQ(Text(), NotDetected);
    EXPECT_TRUE(Results().isEmpty());
}

TEST_F(TStevraWASCalibrationTest, ControllerRefusalsOfAPhaseEndTheRunAsFailed)
{
    // These answers end a running phase on the first poll. The meaning depends on the step: -2 in
    // step 1 asks to wait for the profile to be synchronized, whereas here it fails the run.
    const std::pair<int, const char *> cases[] = {
        {-4, "Steering controller is not initialized."},
        {-2, "is not fully initialized.  Please drive forward in a straight line for approximately "},
        {-7, "Compass is not properly calibrated."},
    };
    for (const auto &[status, text] : cases) {
        m_Wizard->OnCancelConfirmed();
        const int before = Results().size();
        SetStatus(1);
        RunToPhase(2);
        SetStatus(status);
        Tick();
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 9) << status;
        EXPECT_TRUE(Text().contains(QLatin1String(text))) << Text().toStdString();
        EXPECT_EQ(Results().mid(before), QStringList {"Failed"});
    }
}

TEST_F(TStevraWASCalibrationTest, LiveReadingIsCutTowardZero)
{
    RunToPhase(1);
    // Truncation and flooring differ below zero: -12.9 has to show as -12, where flooring would
    // give -13. Status 0 keeps the phase running, so the live reading stays on the screen.
    for (const auto &[reading, shown] : {std::pair<double, const char *> {12.9, "12"}, {-12.9, "-12"}, {0.4, "0"}}) {
        m_Fake->answers[QStringLiteral("GetCalibrationValue")] = reading;
        SetStatus(0);
        Tick();
        EXPECT_EQ(Text(), InProgress + QStringLiteral("\n\nWheel Angle Sensor: ") + QLatin1String(shown));
    }
}

TEST_F(TStevraWASCalibrationTest, ConfirmedCancelAbortsAndRecordsAFailureOnlyOnceAPhaseRan)
{
    m_Wizard->ShowWindow(false);
    Tick();
    m_Wizard->GetCancelButton()->click();
    EXPECT_FALSE(m_Wizard->IsRestartPending());
    auto *dialog = m_Wizard->findChild<TMessageDialog *>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->OnYes();
    EXPECT_TRUE(m_Wizard->isHidden());
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    EXPECT_EQ(LinkCalls("ControlCalibration"), QStringList {"ControlCalibration(2,-1)"});
    EXPECT_TRUE(Results().isEmpty());

    m_Fake->calls.clear();
    RunToPhase(1);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    m_Wizard->GetCancelButton()->click();
    dialog->OnYes();
    // Entering step 3 has not sent the phase command yet; that goes out with the next tick.
    // Without one, the abort is the sole command, yet the run already counts as failed because
    // phase 1 was entered.
    EXPECT_EQ(LinkCalls("ControlCalibration"), QStringList {"ControlCalibration(2,-1)"});
    EXPECT_EQ(Results(), QStringList {"Failed"});
}

TEST_F(TStevraWASCalibrationTest, AnsweringNoKeepsTheStep)
{
    RunToPhase(1);
    m_Wizard->GetCancelButton()->click();
    auto *dialog = m_Wizard->findChild<TMessageDialog *>();
    emit dialog->No();
    dialog->HideWindow();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_TRUE(m_Wizard->isVisible());
    // Hiding alone does not end a run: the next showing resumes at step 3, in contrast to OK or a
    // confirmed cancel.
    m_Wizard->HideWindow();
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
}

TEST_F(TStevraWASCalibrationTest, CrossCheckTroubleCodeTurnsTheSavedRunIntoAFailure)
{
    RunToPhase(3);
    Tick();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 8);
    // The trouble code becomes active during the save delay, after "Succeeded" was logged. That
    // entry stays, and the verdict adds "Failed" behind it.
    Activate(1056);
    SaveDelayEnds();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 9);
    EXPECT_TRUE(Text().startsWith(QLatin1String("Wheel Angle Sensor Calibration Failed! Parameter Cross Check Error.")));
    EXPECT_EQ(Results(), (QStringList {"Succeeded", "Failed"}));
}

TEST_F(TStevraWASCalibrationTest, ShowingAfterOkStartsAnewAndAsksForTheProcedureAgain)
{
    RunToPhase(3);
    Tick();
    SaveDelayEnds();
    m_Wizard->GetOkButton()->click();
    EXPECT_TRUE(m_Wizard->isHidden());
    m_Fake->answers[QStringLiteral("IsManualWASCalibration")] = false;
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_TRUE(m_Wizard->IsAutomatic());
    // The first tick leaves step 1 and the second runs in step 2, whose text now describes the
    // automatic procedure.
    Tick(2);
    EXPECT_TRUE(Text().contains(QLatin1String("Remove hands from the steering wheel")));
    EXPECT_TRUE(Text().contains(QLatin1String("Drive forward at approximately 2")));
}

TEST_F(TStevraWASCalibrationTest, ACancelledSaveDoesNotAdvanceTheNextRun)
{
    RunToPhase(3);
    Tick();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 8);
    m_Wizard->GetCancelButton()->click();
    m_Wizard->findChild<TMessageDialog *>()->OnYes();
    // Status -5 holds the new run in step 1 for its first ten polls, so an advance could come only
    // from a save timer left running by the cancelled run.
    SetStatus(-5);
    m_Wizard->ShowWindow(false);
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_FALSE(SaveTimer()->isActive());
}

} // namespace

} // namespace stevra_was_calibration_test
