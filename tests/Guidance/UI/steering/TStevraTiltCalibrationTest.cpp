/*
 * Drives the mounting bias calibration wizard through whole runs and checks its steps, texts,
 * layout and the calls it sends to the steering controller. A run places A at the origin and B
 * some 70 m further on, then alternates between turning round at one point and steering a pass to
 * the other until the reported progress is enough. The fixture supplies position, heading and
 * progress, and each tick lets the wizard decide whether to move on, so these must be set before
 * the tick. The controller is a fake that records its calls and gives prepared answers. The
 * fixture also swaps the global navigation state for its own and puts the old one back at the end.
 */
#include "SteeringWizardConsole.h"
#include "TStevraTiltCalibration.h"

#include "TABLinePatternProxy.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "TProgressBar.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TVehImplementState.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include <cmath>

namespace stevra_tilt_calibration_test {

namespace {

using Wizard = TStevraTiltCalibration;

const QString RollBiasSource = QStringLiteral("Mounting Bias Calibration Roll Bias");
const QString FinishedText =
    QStringLiteral("Mounting Bias Calibration of the Steering System has completed successfully!");

// The wizard beside the guideline controller on a field whose frame is known, in the
// AB line guidance mode, with a fix that the repeatability checks accept. The test
// moves the vehicle and turns its heading; the wizard's ticks come when it says so.
class TStevraTiltCalibrationTest : public SteeringWizardConsole<Wizard>
{
protected:
    void SetUp() override
    {
        // The global is pointed at the fixture's state before the base SetUp, so that what is
        // created there already works with m_State.
        m_PreviousState = NavigationSettings;
        NavigationSettings = &m_State;
        SteeringWizardConsole::SetUp();
        TUnitAbbreviations::Initialize();
        TGPSInfoProxy().Reset();
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        reference.Height = 40.0;
        TGPSInfoProxy().SetReferenceData(reference);
        TSystemSettingsProxy settings;
        settings.SetActiveFieldPath(m_Drive.filePath(QStringLiteral("Clients/C/F/North/North.ini")));
        settings.SetActiveABLine(QStringLiteral("Line"));
        // The path is read after the field and the line are both set, and its folder is created so
        // that a line can be stored there.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings.GetActiveABLinePath()).absolutePath()));
        m_Config.SetParam(EParamID(72), 0, false);
        m_Config.SetParam(EParamID(12571), 0, false);
        // Value 0 is the AB line mode. Tests that need to begin in another mode set this parameter
        // themselves before they show the wizard.
        m_Config.SetParam(EParamID(12730), 0, false);
        // Cleared before the guideline controller is made, so no line from an earlier test is
        // there when it starts.
        TABLinePatternProxy().Reset(false);
        m_Guidelines = std::make_unique<TGuidelineController>(nullptr);
        // The starting pose is the origin, facing east, so that a run along the east axis follows
        // a 90 degree line.
        Drive(0, 0, 90);
        Progress(0);
    }

    // The global pointer is restored last, so the steps before it still run on m_State. It has to
    // be restored, because m_State is destroyed with the fixture.
    void TearDown() override
    {
        SteeringWizardConsole::TearDown();
        m_Guidelines.reset();
        TABLinePatternProxy().Reset(false);
        TSystemSettingsProxy settings;
        settings.SetActiveABLinePath(QString());
        settings.SetActiveFieldPath(QString());
        TGPSInfoProxy().Reset();
        NavigationSettings = m_PreviousState;
    }

    // The vehicle east and north of the field's origin, heading in degrees; the fix is
    // a plain one, so the heading is taken as it comes.
    void Drive(float east, float north, float headingDegrees)
    {
        // World y grows to the south, so north is negated and the direction is (sin, -cos): 90
        // degrees gives (1, 0) for east, 0 degrees gives (0, -1) for north. The fix record gets
        // the same heading in radians, so that both sources agree.
        const double heading = headingDegrees * M_PI / 180.0;
        TGlobalVehImplementState().UpdatePosition(TWorldPoint(east, -north),
                                                  TWorldPoint(float(std::sin(heading)), float(-std::cos(heading))));
        TGPSDataEx record;
        record.FixQuality = 1;
        record.Heading = float(heading);
        TGPSInfoProxy().SetGPSDataEx(record, true);
    }
    void DriveAndTick(float east, float north, float heading)
    {
        Drive(east, north, heading);
        Tick();
    }
    // The progress the controller reports from now on.
    void Progress(int percent) { Status(percent); }

    // A run from A at the origin eastwards to B at 71 m, turned round at B: the wizard
    // waits at step 4 for the first steered pass.
    void RunToFirstPass()
    {
        m_Wizard->ShowWindow(false);
        m_Wizard->GetControlButton(Wizard::AButton)->click();
        ASSERT_EQ(m_Wizard->GetCurrentStep(), 2);
        DriveAndTick(71, 0, 90);
        ASSERT_EQ(m_Wizard->GetCurrentStep(), 3);
        // 0.5 m from B and facing back along the line, which meets both conditions for leaving
        // step 3: a distance below 2 m and a reversed heading.
        DriveAndTick(70.5, 0, 270);
        ASSERT_EQ(m_Wizard->GetCurrentStep(), 4);
    }
    // The four moves below assume A at 0 m and B at about 71 m. Arrivals stop 1 m short of the
    // point with the heading of the pass; turns stand 0.5 m from it with the heading reversed.
    void ArriveAtA() { DriveAndTick(1, 0, 270); }
    void TurnAtA() { DriveAndTick(0.5, 0, 90); }
    void ArriveAtB() { DriveAndTick(70, 0, 90); }
    void TurnAtB() { DriveAndTick(70.5, 0, 270); }

    QString Indicator() const { return m_Wizard->GetStepCaption(); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }
    // Returns the messages logged under exactly this source, in the order they were logged.
    QStringList Log(const QString &source) const
    {
        QStringList messages;
        for (const SUserLogEntry &entry : m_Log.GetEntries()) {
            if (entry.source == source)
                messages << entry.message;
        }
        return messages;
    }

    TVehImplementState m_State;
    TVehImplementState *m_PreviousState = nullptr;
    std::unique_ptr<TGuidelineController> m_Guidelines;
};

TEST_F(TStevraTiltCalibrationTest, ARunPlacesBAfterSeventyMetresAndEndsAtBOnFullProgress)
{
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Mounting Bias Calibration"));
    EXPECT_EQ(Text(), QStringLiteral("Please position the vehicle at the starting point for the calibration. "
                                     "When Ready Press A."));
    EXPECT_EQ(Indicator(), QStringLiteral("Step 1 of 7"));
    // This parameter is on while a run is open. OK and a confirmed Cancel both turn it off again.
    EXPECT_TRUE(Param(12915).toBool());
    // Steering must engage during the passes.
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    EXPECT_FALSE(m_Wizard->GetOkButton()->isEnabled());

    m_Wizard->GetControlButton(Wizard::AButton)->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    // The pattern state follows the points: 1 once A is placed, 2 once B is placed, and 0 after
    // the next showing has cleared the line.
    EXPECT_EQ(TABLinePatternProxy().GetState(), 1);
    EXPECT_TRUE(m_Wizard->GetControlButton(Wizard::AButton)->isHidden());
    EXPECT_EQ(Text(), QStringLiteral("Drive 70.00 m in a straight track. Point B will be placed automatically."));

    // B waits for more than 70 m.
    DriveAndTick(70, 0, 88);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    EXPECT_EQ(m_Wizard->GetStatusLine(), QStringLiteral("Distance To A: 70.00 m"));
    DriveAndTick(70.01f, 0, 91);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(TABLinePatternProxy().GetState(), 2);
    // The line takes the vehicle's heading at the moment B is placed. It is not the 88 degrees of
    // the tick before, nor the 90 degrees of the direction from A to B.
    EXPECT_FLOAT_EQ(m_Wizard->GetLineHeading(), 91.0f);

    // Turned round at B, but arriving needs less than 2 m.
    DriveAndTick(68, 0, 271);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(m_Wizard->GetStatusLine(), QStringLiteral("Heading: 271.0 - Distance To B: 2.01 m"));
    EXPECT_TRUE(Calls("StartCalibration").isEmpty());
    DriveAndTick(68.02f, 0, 271);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 4);
    // The controller is told to start on entering step 4, after the line is complete and the
    // vehicle has turned.
    EXPECT_EQ(Calls("StartCalibration"), QStringList {"StartCalibration(0,1)"});
    EXPECT_EQ(Text(), QStringLiteral("Please engage steering and drive to Point A maintaining a speed of 2.0 km/h."));

    Progress(40);
    DriveAndTick(30, 0, 270);
    EXPECT_EQ(m_Wizard->GetProgress(), 40);
    EXPECT_EQ(m_Wizard->GetCalibrationProgressBar()->value(), 40);
    ArriveAtA();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 5);
    TurnAtA();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 6);

    // The answer has more digits than the log keeps: 0.0123456789 is recorded as 0.012346.
    m_Fake->answers[QStringLiteral("GetCalibrationValue(0,1)")] = 0.0123456789;
    // Emptied before the last pass, so the lists checked below hold just what the end of the run
    // sends.
    m_Fake->calls.clear();
    // Set before the arrival, because the tick at B decides by the progress whether the run ends
    // or goes on.
    Progress(100);
    ArriveAtB();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), Wizard::FinishedStep);
    EXPECT_EQ(Indicator(), QStringLiteral("Step 7 of 7"));
    EXPECT_EQ(Text(), FinishedText);
    EXPECT_EQ(Log(RollBiasSource), QStringList {"0.012346"});
    // The pair true, false records a success; a cancelled run sends false, true.
    EXPECT_EQ(Calls("SetCalibrationOption"), QStringList {"SetCalibrationOption(0,true,false)"});
    EXPECT_EQ(Calls("ControlCalibration"), QStringList {"ControlCalibration(0,1)"});
    EXPECT_TRUE(m_Wizard->GetOkButton()->isEnabled());
    EXPECT_TRUE(m_Wizard->GetCancelButton()->isHidden());

    m_Wizard->GetOkButton()->click();
    EXPECT_FALSE(Param(12915).toBool());
    EXPECT_TRUE(m_Wizard->isHidden());
    // The next showing starts a new run and discards the line of the last one.
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_EQ(Indicator(), QStringLiteral("Step 1 of 7"));
    EXPECT_EQ(TABLinePatternProxy().GetState(), 0);
}

TEST_F(TStevraTiltCalibrationTest, TheHeadingMustLieWithinFiveDegreesEitherSideOfNorthAlike)
{
    // The offset is added to the line's heading: 90 + 180 = 270, so 274.9 is 4.9 degrees off and
    // passes, while 275 and 265 are exactly 5 off and fail. Across north the shorter way round
    // counts: 359 is 3 degrees from 2 and passes, 356 is 6 away and fails.
    const struct
    {
        float line;
        float heading;
        int offset;
        bool aligned;
    } cases[] = {
        {90, 274.9f, 180, true}, {90, 275.0f, 180, false}, {90, 265.0f, 180, false}, {90, 94.5f, 0, true},
        {2, 359.0f, 0, true},    {358, 1.0f, 0, true},     {2, 356.0f, 0, false},    {0, 180.0f, 180, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.heading << " " << c.offset);
        // Ends the run of the previous row, so that A can be placed anew for this one.
        m_Wizard->OnCancelConfirmed();
        m_Wizard->ShowWindow(false);
        Drive(0, 0, c.line);
        m_Wizard->GetControlButton(Wizard::AButton)->click();
        const double line = c.line * M_PI / 180.0;
        // 71 m along the line under test, enough for B to be placed. For a line of 2 degrees that
        // is about 2.5 m east and 71 m north.
        DriveAndTick(float(71 * std::sin(line)), float(71 * std::cos(line)), c.line);
        ASSERT_EQ(m_Wizard->GetCurrentStep(), 3);
        // Asked directly, without moving the vehicle. Step 3 is needed first, because the line has
        // its heading only once B is placed.
        EXPECT_EQ(m_Wizard->IsHeadingAligned(c.heading, c.offset), c.aligned);
    }
}

TEST_F(TStevraTiltCalibrationTest, TooLittleProgressAddsPassesUntilEnoughAtA)
{
    RunToFirstPass();
    Progress(30);
    ArriveAtA();
    TurnAtA();
    // Not enough at B: one more turn there and a pass to A.
    ArriveAtB();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 7);
    // Steps 7 and 8 are the extra turn at B and the pass to A, so the total grows from 7 to 9.
    EXPECT_EQ(Indicator(), QStringLiteral("Step 7 of 9"));
    TurnAtB();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 8);
    // Not enough at A either: back to turning at A, and two more steps.
    Progress(79);
    ArriveAtA();
    // The internal step goes back to 5, but the caption keeps counting: it is the ninth step of
    // the run, and the total grows by two again.
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 5);
    EXPECT_EQ(Indicator(), QStringLiteral("Step 9 of 11"));
    TurnAtA();
    ArriveAtB();
    TurnAtB();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 8);

    // 80 at A is enough: the bar fills and success is what is recorded.
    m_Fake->calls.clear();
    Progress(80);
    ArriveAtA();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), Wizard::FinishedStep);
    // The second round went through captions 10, 11 and 12, with the total raised to 13 at B.
    // Ending at A makes this the last step, so both numbers agree.
    EXPECT_EQ(Indicator(), QStringLiteral("Step 13 of 13"));
    EXPECT_EQ(m_Wizard->GetCalibrationProgressBar()->value(), 100);
    EXPECT_EQ(Text(), FinishedText);
    EXPECT_EQ(Calls("SetCalibrationOption"), QStringList {"SetCalibrationOption(0,true,false)"});

    m_Wizard->GetOkButton()->click();
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(Indicator(), QStringLiteral("Step 1 of 7"));
    EXPECT_EQ(m_Wizard->GetCalibrationProgressBar()->value(), 0);
}

TEST_F(TStevraTiltCalibrationTest, APointTheGuidanceRefusesKeepsTheRunAtItsFirstStep)
{
    // Without a fix the guidance refuses the point.
    TGPSDataEx record;
    // Replaces the usable fix that SetUp gave through Drive.
    record.FixQuality = 0;
    TGPSInfoProxy().SetGPSDataEx(record, true);
    m_Wizard->ShowWindow(false);
    m_Wizard->GetControlButton(Wizard::AButton)->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
    EXPECT_EQ(Indicator(), QStringLiteral("Step 1 of 7"));
    // The button stays, so the user can press A again once the guidance accepts a point.
    EXPECT_FALSE(m_Wizard->GetControlButton(Wizard::AButton)->isHidden());
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Please position the vehicle")));
}

TEST_F(TStevraTiltCalibrationTest, ACancelRestoresControlledTrafficAndRecordsFailureOnceAIsPlaced)
{
    SetFeatureAvailable(18, true);
    // The controller gets a plain pointer to the fixture's feature set. It is taken back at the
    // end of the test, before the fixture goes.
    m_Controller->m_features = m_Features.get();
    m_Features->SetEnabled(EFeature(18), true);
    for (bool placed : {false, true}) {
        SCOPED_TRACE(placed);
        // Each pass begins in mode 5 with the feature on. Showing the wizard turns the feature off
        // and sets mode 0, and a cancel has to bring both back.
        m_Config.SetParam(EParamID(12730), 5, false);
        ASSERT_TRUE(IsFeatureEnabled(EFeature(18)));
        m_Wizard->ShowWindow(false);
        EXPECT_FALSE(IsFeatureEnabled(EFeature(18)));
        EXPECT_EQ(Param(12730).toInt(), 0);
        if (placed)
            m_Wizard->GetControlButton(Wizard::AButton)->click();
        m_Fake->calls.clear();

        // No keeps the run.
        m_Wizard->GetCancelButton()->click();
        ASSERT_FALSE(m_Wizard->GetCancelDialog()->isHidden());
        m_Wizard->GetCancelDialog()->GetAnswerButton(TMessageDialog::NoButton)->click();
        EXPECT_TRUE(Calls("ControlCalibration").isEmpty());
        EXPECT_FALSE(m_Wizard->IsRestartPending());

        m_Wizard->GetCancelButton()->click();
        m_Wizard->GetCancelDialog()->OnYes();
        EXPECT_TRUE(m_Wizard->isHidden());
        EXPECT_TRUE(m_Wizard->IsRestartPending());
        // The controller is told to stop in both passes, but a failure is recorded only where A
        // had been placed.
        EXPECT_EQ(Calls("ControlCalibration"), QStringList {"ControlCalibration(0,1)"});
        EXPECT_EQ(Calls("SetCalibrationOption"),
                  placed ? QStringList {"SetCalibrationOption(0,false,true)"} : QStringList());
        EXPECT_TRUE(IsFeatureEnabled(EFeature(18)));
        EXPECT_EQ(Param(12730).toInt(), 5);
        EXPECT_FALSE(Param(12915).toBool());
    }
    m_Controller->m_features = nullptr;
}

TEST_F(TStevraTiltCalibrationTest, WithoutControlledTrafficTheRunSwitchesToTheABLineAndLeavesTheModeThere)
{
    // The feature is not enabled here, so nothing is remembered: mode 3 becomes 0 on showing and
    // is still 0 after the cancel.
    m_Config.SetParam(EParamID(12730), 3, false);
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(Param(12730).toInt(), 0);
    m_Wizard->OnCancel();
    m_Wizard->GetCancelDialog()->OnYes();
    EXPECT_EQ(Param(12730).toInt(), 0);
}

TEST_F(TStevraTiltCalibrationTest, OnASmallScreenTheStepIconLeadsInsteadOfTheDiagram)
{
    // The layout below holds for heights up to 600, so the test makes sure it runs on such a
    // screen.
    ASSERT_LE(SCREEN_HEIGHT, 600);
    m_Wizard->ShowWindow(false);
    for (QLabel *label : {m_Wizard->GetALabel(), m_Wizard->GetBLabel(), m_Wizard->GetDirectionLabel()})
        EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(m_Wizard->GetStepIconLabel()->isHidden());
    EXPECT_FALSE(m_Wizard->GetControlButton(Wizard::ViewButton)->isHidden());

    // One icon is taken at each of steps 1 to 6. Steps 3 and 5 share the turning icon, as they are
    // the same action at either end.
    QStringList icons {m_Wizard->GetStepIcon()};
    m_Wizard->GetControlButton(Wizard::AButton)->click();
    icons << m_Wizard->GetStepIcon();
    DriveAndTick(71, 0, 90);
    icons << m_Wizard->GetStepIcon();
    TurnAtB();
    icons << m_Wizard->GetStepIcon();
    ArriveAtA();
    icons << m_Wizard->GetStepIcon();
    TurnAtA();
    icons << m_Wizard->GetStepIcon();
    EXPECT_EQ(icons, QStringList({"DriveToA.png", "DriveToB.png", "TriggerUTurn.png", "BtoA.png", "TriggerUTurn.png",
                                  "AtoB.png"}));
    EXPECT_TRUE(m_Wizard->GetDirectionLabel()->isHidden());
    // The name alone would not show that the image could be loaded, so the label's pixmap is
    // checked as well.
    EXPECT_FALSE(m_Wizard->GetStepIconLabel()->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(TStevraTiltCalibrationTest, OnALargeScreenTheDiagramShowsAndTheSizeFollowsThePanel)
{
    // 600 is the last height that counts as small and has a preset size of 390; 768 gets the
    // diagram and a preset of 0.
    const struct
    {
        int height;
        int width;
    } panels[] = {{600, 390}, {768, 0}};
    for (const auto &panel : panels) {
        SCOPED_TRACE(panel.height);
        // Set before the wizard is built, because the preset size is checked right after Setup.
        // The fixture's m_Wizard was built for another height, so each panel gets its own, which
        // leaves m_Background at the end of the pass.
        SCREEN_HEIGHT = panel.height;
        Wizard wizard(&m_Background);
        wizard.Setup();
        wizard.GetTimer()->stop();
        EXPECT_EQ(wizard.GetPresetSize(), panel.width);
        wizard.ShowWindow(false);
        EXPECT_EQ(wizard.GetControlButton(Wizard::ViewButton)->isHidden(), panel.height > 600);
        EXPECT_EQ(wizard.GetStepIconLabel()->isHidden(), panel.height > 600);
        if (panel.height > 600) {
            for (QLabel *label : {wizard.GetALabel(), wizard.GetBLabel(), wizard.GetDirectionLabel()})
                EXPECT_FALSE(label->isHidden());
        }
    }
}

TEST_F(TStevraTiltCalibrationTest, TheNarrowViewKeepsTheStatusUnderTheBarAndTheEndWidensIt)
{
    const struct
    {
        int height;
        int width;
        bool anchoredLeft;
    } panels[] = {{480, 120, false}, {272, 110, true}};
    for (const auto &panel : panels) {
        SCOPED_TRACE(panel.height);
        // The same wizard serves both panels, so it has to follow the screen height after it was
        // built.
        SCREEN_HEIGHT = panel.height;
        m_Wizard->OnCancelConfirmed();
        m_Wizard->ShowWindow(false);
        Drive(0, 0, 90);
        m_Wizard->GetControlButton(Wizard::AButton)->click();
        // Kept before the view is narrowed, to compare with the window when the run ends.
        const int fullWidth = m_Wizard->width();
        const int fullX = m_Wizard->x();

        m_Wizard->GetControlButton(Wizard::ViewButton)->click();
        EXPECT_FALSE(m_Wizard->IsFullView());
        EXPECT_EQ(m_Wizard->width(), panel.width);
        // The small panel puts the strip at the left edge. Otherwise its right edge meets the
        // toolbar, moved right by half the shadow width.
        EXPECT_EQ(m_Wizard->x(), panel.anchoredLeft ? 0 : SCREEN_WIDTH + WINDOW_SHADOW / 2 - WINDOW_TOOLBAR_WIDTH - panel.width);
        // The narrow view has no room for the text, so the title carries the step caption instead.
        EXPECT_EQ(m_Wizard->GetTitle(), Indicator());
        EXPECT_TRUE(Text().isEmpty());
        EXPECT_TRUE(m_Wizard->GetOkButton()->isHidden());
        EXPECT_TRUE(m_Wizard->GetCancelButton()->isHidden());
        EXPECT_FALSE(m_Screen->IsWindowCoversMap());

        // The status line is painted below the progress bar.
        DriveAndTick(20, 0, 90);
        ASSERT_EQ(m_Wizard->GetStatusLine(), QStringLiteral("Distance To A: 20.00 m"));
        const QRect status = m_Wizard->GetStatusRect();
        // The bar's geometry is relative to the content widget. It is moved into the wizard's
        // coordinates, in which the status rectangle is given.
        const QRect bar = m_Wizard->GetCalibrationProgressBar()->geometry().translated(
            m_Wizard->GetContentWidget()->geometry().topLeft());
        EXPECT_GT(status.top(), bar.bottom());
        QImage image(m_Wizard->size(), QImage::Format_ARGB32);
        // A new QImage has undefined content, so it is filled with black first. The white pixels
        // counted below then come from painting.
        image.fill(Qt::black);
        m_Wizard->render(&image);
        int white = 0;
        // bottom() and right() of a QRect still lie inside it, hence the <= in both loops.
        for (int y = status.top(); y <= status.bottom(); ++y) {
            for (int x = status.left(); x <= status.right(); ++x)
                white += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        }
        EXPECT_GT(white, 0);

        // The end of the run brings the full window back where it was.
        DriveAndTick(71, 0, 90);
        TurnAtB();
        // Full progress is reported from the first pass on, yet the run does not end at A: the
        // turn there and the pass to B still follow.
        Progress(100);
        ArriveAtA();
        TurnAtA();
        ArriveAtB();
        ASSERT_EQ(m_Wizard->GetCurrentStep(), Wizard::FinishedStep);
        EXPECT_TRUE(m_Wizard->IsFullView());
        EXPECT_EQ(m_Wizard->width(), fullWidth);
        EXPECT_EQ(m_Wizard->x(), fullX);
        EXPECT_EQ(Text(), FinishedText);
        EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Mounting Bias Calibration"));
        EXPECT_TRUE(m_Screen->IsWindowCoversMap());
        // Only the small panel dims the rest of the screen behind the full view.
        EXPECT_EQ(m_Screen->HasModalFadeout(m_Wizard), panel.anchoredLeft);
        EXPECT_TRUE(m_Wizard->GetControlButton(Wizard::ViewButton)->isHidden());
        // The veil of the full view goes with the window.
        m_Wizard->GetOkButton()->click();
        EXPECT_FALSE(m_Screen->HasModalFadeout(m_Wizard));
    }
}

TEST_F(TStevraTiltCalibrationTest, EachShowingRebuildsTheTextsInTheUnitsOfTheDay)
{
    // Changed after the wizard was set up, so the text can follow only if it is built on showing.
    // 70 / 0.3048 = 229.66, shown as 229.7 ft with one decimal, where metres have two.
    m_Config.SetParam(EParamID(12742), false, false);
    m_Wizard->ShowWindow(false);
    m_Wizard->GetControlButton(Wizard::AButton)->click();
    EXPECT_EQ(Text(), QStringLiteral("Drive 229.7 ft in a straight track. Point B will be placed automatically."));
}

} // namespace

} // namespace stevra_tilt_calibration_test
