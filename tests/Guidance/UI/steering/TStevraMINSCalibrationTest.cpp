/*
 * Takes the hydraulic minimums wizard from its start page through the left and right sides to the
 * result page, checking the commands sent, the parameters stored and the text shown. The fixture
 * scripts the controller: Status sets the calibration state, Reading the valve position, and Tick
 * moves the wizard's polling on. A side ends when a poll finds status 1, so a test sets the
 * answers first, ticks, and puts the status back to 0 for the next side. Parameters 12927 and
 * 12928 hold the two minimums in tenths of a percent, and 12938 tells whether the calibration was
 * completed.
 */
#include "SteeringWizardConsole.h"
#include "TStevraMINSCalibration.h"

#include <QLocale>

namespace stevra_mins_calibration_test {

namespace {

using Wizard = TStevraMINSCalibration;

const QString LeftText = QStringLiteral("Left turn hydraulic calibration in progress. Please Wait...");
const QString RightText = QStringLiteral("Right turn hydraulic calibration in progress. Please Wait...");

class TStevraMINSCalibrationTest : public SteeringWizardConsole<Wizard>
{
protected:
    void SetUp() override
    {
        SteeringWizardConsole::SetUp();
        Status(0);
    }

    void TearDown() override
    {
        // The default locale is shared by the whole process, so the German one must not outlive
        // the test that sets it.
        QLocale::setDefault(QLocale::c());
        SteeringWizardConsole::TearDown();
    }

    // The valve position the controller reads for the side from now on.
    void Reading(int side, double percent)
    {
        // The key has to match the call's text exactly: Reading(1, 23.46) answers
        // GetCalibrationValue(3,1). Side 1 is the left and side 2 the right, and the answer stays
        // until it is replaced.
        m_Fake->answers[QStringLiteral("GetCalibrationValue(3,%1)").arg(side)] = percent;
    }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }
    QStringList Log() const
    {
        QStringList entries;
        for (const SUserLogEntry &entry : m_Log.GetEntries())
            entries << entry.source + QLatin1Char('=') + entry.message;
        return entries;
    }
    // One side's polls until it answers finished.
    void FinishSide()
    {
        // A full interval contains a poll wherever the tick count stands. The status goes back to
        // 0 afterwards because the next side starts within the same ticks and would otherwise be
        // finished by its own first poll.
        Status(1);
        Tick(Wizard::PollInterval);
        Status(0);
    }
};

TEST_F(TStevraMINSCalibrationTest, BothSidesStoreTheirMinimumsAndTheEndShowsThemInOrder)
{
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Hydraulics Calibration"));
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_TRUE(Text().endsWith(QStringLiteral("moving straight ahead.\nPress Next to begin."))) << Text().toStdString();
    // Steering may not be engaged while the wizard is on the screen.
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());

    Next();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    EXPECT_EQ(Calls("StartCalibration"), QStringList {"StartCalibration(3,1)"});
    EXPECT_FALSE(m_Wizard->GetControlButton(TWizardWindow::NextButton)->isEnabled());
    EXPECT_FALSE(m_Wizard->GetControlButton(TWizardWindow::BackButton)->isHidden());

    // The valve position is read on every ninth tick.
    Reading(1, 23.46);
    // One tick short of the interval nothing has been read yet, so the text carries no value and
    // no command goes out.
    Tick(Wizard::PollInterval - 1);
    EXPECT_EQ(Text(), LeftText);
    EXPECT_TRUE(Calls("SetCalibrationValue").isEmpty());
    Tick();
    EXPECT_EQ(Text(), LeftText + QStringLiteral("\n\nValve position for minimum flow: 23.5%"));
    EXPECT_EQ(Calls("SetCalibrationValue"), QStringList {"SetCalibrationValue(3,1)"});

    FinishSide();
    // The reading is rounded to one decimal and stored as tenths: 23.46 is shown as 23.5 and
    // stored as 235, and 18.04 below becomes 18.0 and 180.
    EXPECT_EQ(Param(12927).toInt(), 235);
    EXPECT_EQ(Log(), QStringList {"Hydraulic Minimums Calibration 1 result=23.5"});
    EXPECT_EQ(Calls("ControlCalibration"), QStringList {"ControlCalibration(3,1)"});
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(Text(), RightText);
    EXPECT_EQ(Calls("StartCalibration").last(), QStringLiteral("StartCalibration(3,2)"));

    Reading(2, 18.04);
    FinishSide();
    EXPECT_EQ(Param(12928).toInt(), 180);
    EXPECT_EQ(Calls("ControlCalibration").last(), QStringLiteral("ControlCalibration(3,2)"));
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 4);
    EXPECT_EQ(Text(), QStringLiteral("Hydraulic calibration completed successfully!\n\n"
                                     "Left Valve Minimum: 23.5%\nRight Valve Minimum: 18.0%\n"));
    EXPECT_TRUE(Param(12938).toBool());
    EXPECT_FALSE(m_Wizard->GetOkButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetCancelButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetControlButton(TWizardWindow::NextButton)->isHidden());

    // After OK the next showing starts afresh.
    m_Wizard->GetOkButton()->click();
    m_Wizard->hide();
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Hydraulics Calibration"));
}

TEST_F(TStevraMINSCalibrationTest, TheValvePositionsTakeTheConsolesDecimalSymbol)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Reading(1, 23.46);
    Reading(2, 7.0);
    m_Wizard->ShowWindow(false);
    Next();
    Tick(Wizard::PollInterval);
    // The texts' own full stops stay.
    EXPECT_EQ(Text(), LeftText + QStringLiteral("\n\nValve position for minimum flow: 23,5%"));
    FinishSide();
    FinishSide();
    // One decimal is shown even for a whole number, so 7.0 reads 7,0.
    EXPECT_EQ(Text(), QStringLiteral("Hydraulic calibration completed successfully!\n\n"
                                     "Left Valve Minimum: 23,5%\nRight Valve Minimum: 7,0%\n"));
    // What is stored does not depend on the region.
    EXPECT_EQ(Param(12927).toInt(), 235);
}

TEST_F(TStevraMINSCalibrationTest, BackDuringTheRightSideRestartsTheLeftSide)
{
    m_Wizard->ShowWindow(false);
    Next();
    FinishSide();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 3);
    // Drops the left side's commands, so that the lists below hold only what Back causes.
    m_Fake->calls.clear();
    m_Wizard->GetControlButton(TWizardWindow::BackButton)->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    EXPECT_EQ(m_Wizard->GetStep(), 2);
    EXPECT_EQ(m_Wizard->GetPhase(), 1);
    EXPECT_EQ(Text(), LeftText);
    // Back ends the running right side, side 2, and starts side 1 again from its beginning.
    EXPECT_EQ(Calls("ControlCalibration"), QStringList {"ControlCalibration(3,2)"});
    EXPECT_EQ(Calls("StartCalibration"), QStringList {"StartCalibration(3,1)"});
    // Back is connected once however often the left side starts: one click, one command.
    m_Fake->calls.clear();
    m_Wizard->GetControlButton(TWizardWindow::BackButton)->click();
    EXPECT_EQ(Calls("ControlCalibration").size(), 1);
}

TEST_F(TStevraMINSCalibrationTest, ACancelStopsTheSideAndNoLaterPollStoresAnything)
{
    const int steps[] = {1, 2, 3};
    for (int step : steps) {
        m_Config.SetParam(EParamID(12938), true, false);
        m_Config.SetParam(EParamID(12927), 11, false);
        m_Config.SetParam(EParamID(12928), 12, false);
        // A confirmed cancel leaves a restart pending, so each pass opens on step 1 although the
        // pass before it stopped on a later step.
        m_Wizard->OnCancelConfirmed();
        m_Wizard->ShowWindow(false);
        if (step >= 2)
            Next();
        if (step == 3) {
            FinishSide();
            // Finishing the left side has just stored its minimum. The marker 11 is put back so
            // that a write after the cancel would show.
            m_Config.SetParam(EParamID(12927), 11, false);
        }
        ASSERT_EQ(m_Wizard->GetCurrentStep(), step);
        m_Fake->calls.clear();
        // This only opens the question; the side is stopped by the answer Yes.
        m_Wizard->OnCancel();
        ASSERT_FALSE(m_Wizard->GetCancelDialog()->isHidden());
        m_Wizard->GetCancelDialog()->OnYes();
        EXPECT_TRUE(m_Wizard->IsRestartPending()) << step;
        // The command names side 2 whichever step is cancelled, even the start page, where no side
        // has been started.
        EXPECT_EQ(Calls("ControlCalibration"), QStringList {"ControlCalibration(3,2)"}) << step;
        EXPECT_FALSE(Param(12938).toBool()) << step;

        // The controller finishing the abandoned side changes nothing.
        Status(1);
        // Three intervals give the wizard several chances to see the finished status, if it were
        // still polling.
        Tick(3 * Wizard::PollInterval);
        Status(0);
        EXPECT_FALSE(Param(12938).toBool()) << step;
        EXPECT_EQ(Param(12927).toInt(), 11) << step;
        EXPECT_EQ(Param(12928).toInt(), 12) << step;
        EXPECT_EQ(m_Wizard->GetCurrentStep(), step);
    }
}

TEST_F(TStevraMINSCalibrationTest, NoKeepsTheSideRunning)
{
    m_Wizard->ShowWindow(false);
    Next();
    m_Wizard->OnCancel();
    m_Wizard->GetCancelDialog()->GetAnswerButton(TMessageDialog::NoButton)->click();
    EXPECT_FALSE(m_Wizard->IsRestartPending());
    // The side was not disturbed by the question, so its finished status still leads on to the
    // right side.
    FinishSide();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
}

} // namespace

} // namespace stevra_mins_calibration_test
