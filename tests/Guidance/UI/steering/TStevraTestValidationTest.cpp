/*
 * Runs the steering performance test wizard through its buttons and checks the status lines,
 * result text and dialogs it answers with. The fixture points the base console's m_Engine at the
 * test object inside the wizard, so the tests can compare the state of that object with what the
 * window says. The wizard's own timer is stopped, and Tick fires its timeout by hand. A typical
 * case shows the window, presses a test button, steps the vehicle along the line and then looks at
 * what the wizard offers for export or leaving.
 */
#include "../../services/system/PerformanceTestConsole.h"

#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TStevraTestValidation.h"

#include <QTimer>
#include <QWidget>

namespace stevra_test_validation_test {

namespace {

using Wizard = TStevraTestValidation;

// The wizard on a main background beside the linked steering controller, on the
// performance test's console; its ticks come when the test says so.
class TStevraTestValidationTest : public PerformanceTestConsole
{
protected:
    void SetUp() override
    {
        PerformanceTestConsole::SetUp();
        m_Background.resize(800, 480);
        m_Background.show();
        m_Wizard = new Wizard(&m_Background);
        m_Wizard->Setup();
        // Stopped after Setup, so that real time cannot slip a tick in between two checks.
        m_Wizard->GetTimer()->stop();
        m_Engine = &m_Wizard->GetPerformanceTest();
    }

    // The log is discarded while the wizard's test still exists. m_Engine then goes back to the
    // console's own test before the wizard is deleted, so the base class does not clean up through
    // a pointer into a destroyed object. Deleting the wizard here also takes it out of
    // m_Background's children before that member is destroyed.
    void TearDown() override
    {
        m_Engine->DiscardLog();
        m_Engine = &m_OwnTest;
        delete m_Wizard;
        PerformanceTestConsole::TearDown();
    }

    // The timeout signal is private to QTimer, so it is invoked by name. The direct connection
    // runs the connected slots before Tick returns, and a stopped timer makes no difference to
    // that.
    void Tick() { QMetaObject::invokeMethod(m_Wizard->GetTimer(), "timeout", Qt::DirectConnection); }
    void Press(Wizard::ETestButton button) { m_Wizard->GetTestButton(button)->click(); }
    // Asks for the widget's own hidden flag, not isVisible(), so a hidden parent does not count. A
    // null widget counts as not shown.
    bool Shown(QWidget *widget) const { return widget && !widget->isHidden(); }
    QPushButton *Export() const { return m_Wizard->GetControlButton(Wizard::ExportButton); }
    // A right parallel test driven onto the line and through its distance.
    void RunParallelTest()
    {
        m_Wizard->ShowWindow(false);
        TGuidanceInfoProxy().SetSteeringPatternFlag(true);
        Press(Wizard::ParallelRightButton);
        ASSERT_EQ(m_Engine->GetTestType(), TPerformanceTest::RightParallelTest);
        // The run starts 1.5 m off the line and is within 0.02 m from the second step on. The last
        // step, at 1010 m, lies beyond the 1000 m that the test measures from the point where the
        // line was acquired.
        Step(0, 1.5f);
        Step(1, 0.01f);
        Step(5, 0.02f);
        Step(9, 0.0f);
        Step(1010, 0.0f);
    }

    QWidget m_Background;
    Wizard *m_Wizard = nullptr;
};

TEST_F(TStevraTestValidationTest, EachButtonStartsItsTestAndTheStatusFollowsIt)
{
    // Each row pairs a button with the type number the engine must report and the first status
    // text. The right approach test is last on purpose: it is still running after the loop, and
    // the live status checks go on from it.
    const struct
    {
        Wizard::ETestButton button;
        int type;
        const char *started;
    } buttons[] = {
        {Wizard::ParallelLeftButton, 2, "Parallel Test: Started"},
        {Wizard::ParallelRightButton, 1, "Parallel Test: Started"},
        {Wizard::ApproachLeftButton, 3, "Approach Test: Started"},
        {Wizard::ApproachRightButton, 4, "Approach Test: Started"},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.type);
        // Ends the test of the previous row, so each row starts from the selection screen.
        m_Wizard->OnCancelConfirmed();
        m_Wizard->ShowWindow(false);
        EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Select A Test"));
        Press(b.button);
        EXPECT_EQ(m_Engine->GetTestType(), b.type);
        EXPECT_EQ(m_Wizard->GetStatusLine1(), QLatin1String(b.started));
        EXPECT_EQ(m_Wizard->GetStatusLine2(), QStringLiteral("(Press back button to abort)"));
        EXPECT_FALSE(Shown(m_Wizard->GetTestButton(b.button)));
        EXPECT_TRUE(Shown(m_Wizard->GetControlButton(TWizardWindow::BackButton)));
        EXPECT_FALSE(Shown(m_Wizard->GetOkButton()));
    }

    // The live status: engaging, approaching, then on the line with whole metres left.
    Tick();
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Approach Test: Engaging"));
    TGuidanceInfoProxy().SetSteeringPatternFlag(true);
    // The status is read after two ticks, which leaves open what it says after the first.
    Tick();
    Tick();
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Approach Test: Approaching"));
    m_Wizard->GetControlButton(TWizardWindow::BackButton)->click();
    EXPECT_EQ(m_Wizard->GetStatusLine2(), QStringLiteral("Current Pattern Test"));
    // Back only requests the abort: without a further tick the engine is still in the middle of
    // it.
    EXPECT_TRUE(m_Engine->IsAborting());
}

TEST_F(TStevraTestValidationTest, OnLineShowsTheWholeMetresLeft)
{
    m_Wizard->ShowWindow(false);
    TGuidanceInfoProxy().SetSteeringPatternFlag(true);
    Press(Wizard::ParallelRightButton);
    Step(0, 1.5f);
    Step(1, 0.01f);
    Step(5, 0.01f);
    Step(9, 0.01f);
    ASSERT_EQ(m_Engine->GetState(), TPerformanceTest::OnLine);
    // 987.1 m after acquiring, 12.9 m are left.
    Drive(992.1f, 0, 90, 3.0);
    TGuidanceInfoProxy().SetCrossTrackError(0.0f);
    Tick();
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Parallel Test: On Line (12)"));
}

TEST_F(TStevraTestValidationTest, APassToPassTestNeedsAGuidancePattern)
{
    m_Wizard->ShowWindow(false);
    // No pattern flag is set yet. The parallel and approach tests start in that state, as the
    // first test shows, but this one is refused and the engine keeps type 0.
    Press(Wizard::Repeat4cmButton);
    EXPECT_TRUE(Shown(m_Wizard->GetResultDialog()));
    EXPECT_EQ(m_Wizard->GetResultDialog()->GetTitle(), QStringLiteral("Error"));
    EXPECT_EQ(m_Wizard->GetResultDialog()->GetMessage(),
              QStringLiteral("Please select a guidance pattern before starting test"));
    EXPECT_EQ(m_Engine->GetTestType(), 0);
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Select A Test"));

    TGuidanceInfoProxy().SetSteeringPatternFlag(true);
    // The error dialog is still open here. click() triggers the button from code, so the dialog
    // does not stand in its way.
    Press(Wizard::Repeat10cmButton);
    EXPECT_EQ(m_Engine->GetTestType(), 6);
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Pass to Pass Test (10cm): Started"));
}

TEST_F(TStevraTestValidationTest, TheResultsAreShownAndExportedOnceUnlessAskedAgain)
{
    RunParallelTest();
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Results:"));
    EXPECT_TRUE(m_Wizard->GetStatusLine2().isEmpty());
    const QStringList lines = m_Wizard->GetInstructionText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("XTrack Min: 0.000m"));
    // The largest error is the 0.02 m of the step at 5 m. The 1.5 m of the first step does not
    // count, as the vehicle was not on the line yet.
    EXPECT_EQ(lines[1], QStringLiteral("XTrack Max: 0.020m"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("XTrack 2Sig: ")));
    // This value carries no unit, unlike the minimum and maximum above.
    EXPECT_FALSE(lines[3].endsWith(QLatin1Char('m')));
    // The log keeps 0.833 m/s of the 3 km/h.
    EXPECT_EQ(lines[6], QStringLiteral("Average Speed 2.999 km/hr"));
    ASSERT_TRUE(Shown(Export()));
    EXPECT_TRUE(Export()->isEnabled());

    Export()->click();
    EXPECT_EQ(m_Wizard->GetResultDialog()->GetTitle(), QStringLiteral("Test Results Saved"));
    const QString first = m_Wizard->GetResultDialog()->GetMessage();
    EXPECT_TRUE(first.startsWith(QStringLiteral("Exported results to TEST_PARALLEL_RIGHT_"))) << first.toStdString();
    // Hidden by hand, so that the dialog being shown later proves a second export. Its title alone
    // would not, as it still reads the same from the first one.
    m_Wizard->GetResultDialog()->hide();

    // Again: asked first, then exported at the next tick.
    Export()->click();
    EXPECT_TRUE(Shown(m_Wizard->GetSaveAgainDialog()));
    EXPECT_FALSE(Shown(m_Wizard->GetResultDialog()));
    m_Wizard->GetSaveAgainDialog()->OnYes();
    Tick();
    EXPECT_TRUE(Shown(m_Wizard->GetResultDialog()));
    EXPECT_EQ(m_Wizard->GetResultDialog()->GetTitle(), QStringLiteral("Test Results Saved"));

    // Exported, the wizard leaves without asking.
    m_Wizard->GetOkButton()->click();
    EXPECT_TRUE(m_Wizard->isHidden());
    EXPECT_FALSE(Shown(m_Wizard->GetNotSavedDialog()));
}

TEST_F(TStevraTestValidationTest, UnsavedResultsAreGuardedWhileADriveIsThere)
{
    RunParallelTest();
    m_Wizard->GetCancelButton()->click();
    ASSERT_TRUE(Shown(m_Wizard->GetNotSavedDialog()));
    m_Wizard->GetNotSavedDialog()->GetAnswerButton(TMessageDialog::NoButton)->click();
    EXPECT_FALSE(m_Wizard->isHidden());
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Results:"));

    m_Wizard->GetCancelButton()->click();
    m_Wizard->GetNotSavedDialog()->OnYes();
    EXPECT_TRUE(m_Wizard->isHidden());
    // Leaving with Yes gives the results up, and the temporary log is deleted with them.
    EXPECT_FALSE(QFile::exists(TSystemSettingsProxy().GetPerformanceTempLogPath()));
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetStatusLine1(), QStringLiteral("Select A Test"));
    // Closed and shown again, a Cancel no longer asks.
    m_Wizard->GetCancelButton()->click();
    EXPECT_FALSE(Shown(m_Wizard->GetCancelDialog()));
    EXPECT_TRUE(m_Wizard->isHidden());
}

TEST_F(TStevraTestValidationTest, WithoutADriveTheExportIsDisabledAndLeavingDoesNotAsk)
{
    RunParallelTest();
    // Removing the folder stands for pulling out the drive.
    ASSERT_TRUE(QDir(UsbFolder()).removeRecursively());
    Tick();
    EXPECT_FALSE(Export()->isEnabled());
    // A disabled button ignores click(), so the handler is called directly to reach the failure
    // message.
    m_Wizard->OnExportTest();
    EXPECT_EQ(m_Wizard->GetResultDialog()->GetTitle(), QStringLiteral("Test Results Not Saved"));
    EXPECT_EQ(m_Wizard->GetResultDialog()->GetMessage(), QStringLiteral("Error exporting results"));
    // The drive comes back: the button is usable at the next tick.
    ASSERT_TRUE(QDir().mkpath(UsbFolder()));
    Tick();
    EXPECT_TRUE(Export()->isEnabled());
    // No tick follows, so the button state of the last tick, which was enabled, cannot be what
    // decides whether leaving asks.
    ASSERT_TRUE(QDir(UsbFolder()).removeRecursively());
    m_Wizard->GetOkButton()->click();
    EXPECT_TRUE(m_Wizard->isHidden());
    EXPECT_FALSE(Shown(m_Wizard->GetNotSavedDialog()));
    // Nobody was asked about the results, so the log stays, unlike after a Yes in the test above.
    EXPECT_TRUE(QFile::exists(TSystemSettingsProxy().GetPerformanceTempLogPath()));
}

TEST_F(TStevraTestValidationTest, AStartedTestMakesCancelAskUntilTheWizardCloses)
{
    m_Wizard->ShowWindow(false);
    Press(Wizard::ApproachLeftButton);
    m_Wizard->GetControlButton(TWizardWindow::BackButton)->click();
    // The tick comes after the abort request and before Cancel. The question is still asked,
    // because it depends on a test having been started since the window was shown.
    Tick();
    m_Wizard->GetCancelButton()->click();
    EXPECT_TRUE(Shown(m_Wizard->GetCancelDialog()));
    EXPECT_EQ(m_Wizard->GetCancelDialog()->GetMessage(),
              QStringLiteral("Are you sure you want to cancel the calibration in progress?"));
    m_Wizard->GetCancelDialog()->OnYes();
    EXPECT_TRUE(m_Wizard->isHidden());
}

} // namespace

} // namespace stevra_test_validation_test
