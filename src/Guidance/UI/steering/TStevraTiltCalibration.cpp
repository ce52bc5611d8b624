/*
 * Leads the driver through a mounting bias calibration on an AB line that the run lays down
 * itself. The timer calls OnRefresh, which compares position and heading with the stored points
 * and calls OnAction when the current step is fulfilled; OnAction moves m_Step on and does the
 * entry work of the new step. Steps 5 to 8 repeat until the steering controller reports enough
 * progress, while m_DisplayedStep and m_StepCount keep the shown numbering rising. Restart
 * prepares guidance for a run, and OnOk or OnCancelConfirmed must close it so that guidance is
 * restored. On small screens the window can also shrink to a narrow strip that leaves the map in
 * view.
 */
#include "TStevraTiltCalibration.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "GuidanceImages.h"
#include "ScreenGlobals.h"
#include "SteeringImages.h"
#include "SteeringScreens.h"
#include "TABLinePatternProxy.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "TMessageDialog.h"
#include "TProgressBar.h"
#include "TPushButton.h"
#include "TRenderUtils.h"
#include "TScreen.h"
#include "TSteeringAPI.h"
#include "TSteeringSettingsProxy.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>

#include <cmath>

using SteeringScreens::SteeringInterface;

namespace {

constexpr int MountingBiasKind = 0;
// The argument of every mounting bias call: start, progress, roll bias and the end.
constexpr int MountingBiasValue = 1;
constexpr EParamID StevraTiltCalibrationGuidanceModeParam = EParamID(12730);
constexpr EParamID RunOpenParam = EParamID(12915);
constexpr int ABLineGuidanceMode = 0;

// Progress the controller must report for the run to end on arriving at B, or at A.
constexpr int EnoughProgressAtB = 100;
// The lower limit applies at A and to the recorded result. A progress of 85 on reaching B leads to
// another turn and pass, while the same 85 on reaching A in step 8 ends the run.
constexpr int EnoughProgressAtA = 80;
// Half the width of the window in which a heading counts as along the line.
constexpr int HeadingTolerance = 5;

constexpr int FullViewTextOffset = 121;
constexpr int SmallScreenTextOffset = 68;
constexpr int NarrowWidth = 110;
constexpr int NarrowWidthLargerScreen = 120;
constexpr int TinyScreenHeight = 272;
const QRect FullViewProgressBar(170, 12, 110, 20);

const QString IconFolder = QStringLiteral(":/Icons/Resources/");
const QString DriveToAIcon = QStringLiteral("DriveToA.png");
const QString DriveToBIcon = QStringLiteral("DriveToB.png");
const QString TurnIcon = QStringLiteral("TriggerUTurn.png");
const QString BToAIcon = QStringLiteral("BtoA.png");
const QString AToBIcon = QStringLiteral("AtoB.png");
const QString RightIcon = QStringLiteral("Right.png");
const QString LeftIcon = QStringLiteral("Left.png");

const QString RollBiasSource = QStringLiteral("Mounting Bias Calibration Roll Bias");

// Without a configuration the answer is false, so distances and speeds are then requested in
// non-metric units.
bool Metric()
{
    return ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
}

void SetRunOpen(bool open)
{
    if (ConfigManager)
        ConfigManager->SetParam(RunOpenParam, open, true);
}

TWorldPoint VehiclePosition()
{
    return TGlobalVehImplementState().GetVehicleReferencePoint();
}

// The run reads the state as follows: 0 means there is no line, any other value after marking A
// means A was accepted, and 2 means B is set too and the line is complete.
int ABLineState()
{
    return TABLinePatternProxy().GetState();
}

// Marks the AB line's next point at the vehicle.
void SetABPointAtVehicle()
{
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->SetABPoint(TGuidelineController::VehiclePosition, TGuidelineController::VehiclePosition);
}

// The guideline controller has precedence; the other controller is used when that one is absent.
// With neither, the mode stays as it is.
void SetGuidanceMode(int mode)
{
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->SetGuidanceMode(EGuidanceMode(mode));
    else if (VerdaControllerPtr)
        VerdaControllerPtr->SetGuidanceMode(mode);
}

void DiscardPatterns()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->CreateDefaultPatterns();
}

void StevraTiltCalibrationUpdateSwaths()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateSwaths();
}

// Distances carry their unit: the texts name no unit of their own.
QString Distance(float metres)
{
    return TUnits::GetDistanceStringAdaptive(Metric(), metres, true, false);
}

} // namespace

TStevraTiltCalibration::TStevraTiltCalibration(QWidget *parent)
    : TWizardWindow(parent)
    , m_CancelDialog(new TMessageDialog(this, tr("Cancel Calibration"),
                                        tr("Are you sure you want to cancel the calibration in progress?"),
                                        TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_ProgressBar(new TProgressBar(GetContentWidget()))
    , m_ALabel(new QLabel(GetContentWidget()))
    , m_BLabel(new QLabel(GetContentWidget()))
    , m_DirectionLabel(new QLabel(GetContentWidget()))
    , m_StepIconLabel(new QLabel(GetContentWidget()))
    , m_SmallScreen(SCREEN_HEIGHT <= 600)
{
    // The images are registered before anything loads a pixmap from the resource folder, as Setup
    // and SetStepIcon do later.
    RegisterGuidanceImages();
    RegisterSteeringImages();
    m_CancelDialog->hide();
    if (SCREEN_HEIGHT == 600) {
        SetPresetSize(390);
        SetWindowContentHeight(270);
    }
    BuildStepTexts();
}

// The texts are looked up by m_Step - 1, so their order is that of the steps, and index 8 is the
// closing message EndRun shows. The list is cleared first because it is rebuilt on each show,
// which lets a changed unit setting reach the texts.
void TStevraTiltCalibration::BuildStepTexts()
{
    const bool metric = Metric();
    const QString speed = TUnits::GetUnitValueString(EUnitsType(13), 2.0f, metric, -1, nullptr);
    const QString distance = Distance(PointBDistance);
    m_StepTexts.clear();
    m_StepTexts << tr("Please position the vehicle at the starting point for the calibration. When Ready Press A.")
                << tr("Drive %1 in a straight track. Point B will be placed automatically.").arg(distance)
                << tr("Turn the vehicle around and position it on Point B.")
                << tr("Please engage steering and drive to Point A maintaining a speed of %1.").arg(speed)
                << tr("Turn the vehicle around and position it on point A.")
                << tr("Please engage steering and drive to Point B maintaining a speed of %1.").arg(speed)
                << tr("Turn the vehicle around and position it on Point B.")
                << tr("Please engage steering and drive to Point A maintaining a speed of %1.").arg(speed)
                << tr("Mounting Bias Calibration of the Steering System has completed successfully!");
}

void TStevraTiltCalibration::Setup()
{
    TWizardWindow::Setup();
    SetTitle(tr("Mounting Bias Calibration"));
    SetTitleIcon(QStringLiteral("ReceiverTilt"));
    SetTextVerticalOffset(m_SmallScreen ? SmallScreenTextOffset : FullViewTextOffset);

    m_ProgressBar->setRange(0, 100);
    PlaceProgressBarForFullView();
    m_ProgressBar->show();
    // The two-point QRect includes both corners, so 10 to 55 is 46 pixels wide. The diagram is for
    // larger screens; small ones show the step icon instead.
    const struct
    {
        QLabel *label;
        const char *picture;
        QRect place;
    } diagram[] = {
        {m_ALabel, "APoint.png", QRect(QPoint(10, 60), QPoint(55, 105))},
        {m_BLabel, "BPoint.png", QRect(QPoint(245, 60), QPoint(290, 105))},
        {m_DirectionLabel, "Right.png", QRect(QPoint(127, 60), QPoint(172, 105))},
    };
    for (const auto &part : diagram) {
        part.label->setPixmap(QPixmap(IconFolder + QLatin1String(part.picture)));
        part.label->setGeometry(part.place);
        part.label->setVisible(!m_SmallScreen);
    }
    // Must name the picture just loaded into the direction label, since SetDirectionPicture
    // compares against it to decide whether to load anything.
    m_DirectionPicture = RightIcon;
    m_StepIconLabel->setAlignment(Qt::AlignCenter);
    PlaceStepIconForFullView();
    m_StepIconLabel->setVisible(m_SmallScreen);

    AddControlButton(ViewButton, QStringLiteral("ViewIcons_topview"),
                     tr("Change window size to view or hide the map", "ToolTip"));
    SetButtonVisibility(ViewButton, m_SmallScreen);
    connect(GetControlButton(ViewButton), &QPushButton::clicked, this, &TStevraTiltCalibration::OnToggleView);
    AddControlButton(AButton, QStringLiteral("APoint"), tr("Place A at current vehicle position", "ToolTip"));
    connect(GetControlButton(AButton), &QPushButton::clicked, this, &TStevraTiltCalibration::OnAction);
    // Steps advance by the vehicle's position, apart from the press on A that starts the run, so
    // Next and Back have no part here.
    SetButtonVisibility(NextButton, false);
    SetButtonVisibility(BackButton, false);

    m_CancelDialog->SetupIfRequired();
    connect(m_CancelDialog, &TMessageDialog::Yes, this, &TStevraTiltCalibration::OnCancelConfirmed);
    // Arrival is tested every 25 ms, about 40 times a second, which also bounds how late B is
    // placed after the distance has been driven.
    UseTimer(25);
    connect(GetTimer(), &QTimer::timeout, this, &TStevraTiltCalibration::OnRefresh);
    PositionControlButtons();
}

void TStevraTiltCalibration::showEvent(QShowEvent *event)
{
    // The texts have to be rebuilt before either branch, as both put one of them on display.
    // Without m_Restart the run continues at its current step.
    BuildStepTexts();
    if (m_Restart)
        Restart();
    else
        ShowStepText();
    TWizardWindow::showEvent(event);
    AnchorToRightEdge();
}

// Puts the counters, buttons and guidance into the state step 1 expects. The count of 7 is the
// shortest run: steps 1 to 6 and the finish, provided progress is sufficient on reaching B in step
// 6.
void TStevraTiltCalibration::Restart()
{
    SetupIfRequired();
    m_Restart = false;
    m_Progress = 0;
    m_ProgressBar->setValue(0);
    m_Step = 1;
    m_DisplayedStep = 1;
    m_StepCount = 7;

    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), true);
    // OK stays disabled until EndRun, which leaves Cancel as the way out of an unfinished run.
    GetOkButton()->setEnabled(false);
    TPushButton *aButton = GetControlButton(AButton);
    aButton->SetIcon(QStringLiteral("APoint"), QSize(-1, -1), true);
    SetButtonVisibility(BackButton, false);
    SetButtonVisibility(aButton, true);

    SetStep(1, m_StepCount);
    SetInstructionText(m_StepTexts.value(0));
    m_StatusLine.clear();

    SetStepIcon(DriveToAIcon);
    m_StepIconLabel->setVisible(m_SmallScreen);
    SetButtonVisibility(ViewButton, m_SmallScreen);

    SetRunOpen(true);
    // With controlled traffic on, the current guidance mode is saved before the feature is
    // switched off, and the flag tells RestoreGuidance to bring both back. Without a configuration
    // the previously saved mode is kept.
    if (IsFeatureEnabled(ControlledTrafficFeature)) {
        m_ControlledTrafficSwitchedOff = true;
        m_SavedGuidanceMode = ConfigManager ? ConfigManager->GetParam(StevraTiltCalibrationGuidanceModeParam).toInt() : m_SavedGuidanceMode;
        if (VerdaControllerPtr)
            VerdaControllerPtr->SetControlledTrafficEnabled(false);
    } else {
        m_ControlledTrafficSwitchedOff = false;
        if (ConfigManager && ConfigManager->GetParam(StevraTiltCalibrationGuidanceModeParam).toInt() != ABLineGuidanceMode)
            SetGuidanceMode(ABLineGuidanceMode);
    }
    // The run builds its own AB line: an existing one is discarded.
    if (ABLineState() != 0) {
        DiscardPatterns();
        StevraTiltCalibrationUpdateSwaths();
    }
}

// Reached from the A button in step 1 and from OnRefresh afterwards. It advances first and then
// switches on the new step, so each case holds what happens on entering that step. To jump
// elsewhere, a caller sets m_Step to one less than the target.
void TStevraTiltCalibration::OnAction()
{
    if (m_Step <= 8)
        ++m_Step;
    TPushButton *aButton = GetControlButton(AButton);
    switch (m_Step) {
    case 2:
        TSteeringSettingsProxy().SetCalibrationModeFlag(true);
        SetABPointAtVehicle();
        // If A was not accepted, the run falls back to step 1. The displayed step is set to 0
        // because the increment after the switch brings it to 1 again.
        if (ABLineState() != 0) {
            m_PointA = VehiclePosition();
            SetButtonVisibility(aButton, false);
            SetStepIcon(DriveToBIcon);
        } else {
            m_Step = 1;
            m_DisplayedStep = 0;
        }
        break;
    case 3:
        SetABPointAtVehicle();
        // B counts only when the line is complete. Otherwise the partial line is discarded and the
        // A button comes back, so the driver can start over from step 1.
        if (ABLineState() == 2) {
            m_PointB = VehiclePosition();
            StevraTiltCalibrationUpdateSwaths();
            SetStepIcon(TurnIcon);
        } else {
            m_Step = 1;
            m_DisplayedStep = 0;
            aButton->SetIcon(QStringLiteral("APoint"), QSize(-1, -1), true);
            SetButtonVisibility(aButton, true);
            DiscardPatterns();
        }
        break;
    case 4:
        // The controller is started once per run. A repeated pass sets m_Step to 4 and lets
        // OnAction move on to 5, so this case is not entered again and the progress gathered so
        // far is not restarted.
        if (TSteeringAPI *steering = SteeringInterface())
            steering->StartCalibration(MountingBiasKind, MountingBiasValue);
        SetStepIcon(BToAIcon);
        break;
    case 5:
    case 7: SetStepIcon(TurnIcon); break;
    case 6: SetStepIcon(AToBIcon); break;
    case 8: SetStepIcon(BToAIcon); break;
    case FinishedStep: EndRun(); break;
    default: break;
    }
    // Counted apart from m_Step, which jumps back on repeated passes. With one extra turn and pass
    // to A, the run finishes as step 9 of 9; if progress is short there too, the count grows to 11
    // and the next turn shows as 9 of 11.
    ++m_DisplayedStep;
    SetStep(m_DisplayedStep, m_StepCount);
    ShowStepText();
}

void TStevraTiltCalibration::EndRun()
{
    if (TSteeringAPI *steering = SteeringInterface()) {
        // The roll bias is read and logged before ControlCalibration ends the calibration below.
        if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(255, 2, 0, 12))
            UserLogAccessorPtr->AddEntry(
                2, 0, 12, QString::number(steering->GetCalibrationValue(MountingBiasKind, MountingBiasValue), 'f', 6),
                RollBiasSource);
        TSteeringSettingsProxy settings;
        settings.SetCalibrationModeFlag(false);
        // A run only ends on enough progress; one rule for both ends, so that a run
        // that ends showing success is also recorded as one.
        settings.SetMountingBiasCalibrationResult(m_Progress >= EnoughProgressAtA, false);
        steering->ControlCalibration(MountingBiasKind, MountingBiasValue);
    }
    m_StepIconLabel->hide();
    SetButtonVisibility(ViewButton, false);
    // The closing message and the OK button belong to the full view, so a narrow window is widened
    // first. Cancel must be hidden after this, since OnToggleView makes both buttons visible
    // again.
    if (!m_FullView)
        OnToggleView();
    SetButtonVisibility(GetCancelButton(), false);
    GetOkButton()->setEnabled(true);
    SetInstructionText(m_StepTexts.value(8));
}

void TStevraTiltCalibration::OnRefresh()
{
    m_VehiclePosition = VehiclePosition();
    const float toA = m_VehiclePosition.DistanceTo(m_PointA);
    const float toB = m_VehiclePosition.DistanceTo(m_PointB);
    // The heading arrives in radians and is used in degrees from here on: 1.5708 becomes about
    // 90.0.
    const float heading = float(double(TGPSInfoProxy().GetHeading()) * 180.0 / M_PI);
    const QString headingText = TUnits::InternalToDisplayableFloatStr(QString::asprintf("%.1f", double(heading)));
    const QString toAText = Distance(toA);
    const QString toBText = Distance(toB);
    const QString distanceLine = QStringLiteral("%0 %1");
    const QString turnLine = QStringLiteral("%0 %1 - %2 %3");
    const bool direction = !m_SmallScreen;

    switch (m_Step) {
    case 1:
        m_StatusLine.clear();
        SetDirectionPicture(RightIcon);
        m_DirectionLabel->setVisible(direction);
        m_DirectionLabel->setEnabled(false);
        m_ALabel->setEnabled(true);
        m_BLabel->setEnabled(false);
        break;
    case 2:
        m_StatusLine = distanceLine.arg(tr("Distance To A:"), toAText);
        m_ALabel->setEnabled(false);
        m_BLabel->setEnabled(true);
        m_DirectionLabel->setEnabled(true);
        // B is placed on the first tick beyond the set distance from A. The heading at that moment
        // becomes the direction of the line from A to B, against which the later turns are
        // measured.
        if (toA > PointBDistance) {
            OnAction();
            m_LineHeading = heading;
        }
        break;
    case 3:
    case 7:
        m_StatusLine = turnLine.arg(tr("Heading:"), headingText, tr("Distance To B:"), toBText);
        m_ALabel->setEnabled(false);
        m_BLabel->setEnabled(true);
        m_DirectionLabel->setVisible(false);
        // Both conditions are needed. Just after B is placed the vehicle still stands on it, so
        // distance alone would end the turn at once; the offset of 180 demands that it now faces
        // back towards A.
        if (IsHeadingAligned(heading, 180) && toB < ArrivalDistance)
            OnAction();
        break;
    case 4:
    case 8:
        m_StatusLine = distanceLine.arg(tr("Distance To A:"), toAText);
        SetDirectionPicture(LeftIcon);
        m_DirectionLabel->setVisible(direction);
        m_ALabel->setEnabled(true);
        m_BLabel->setEnabled(true);
        ReadProgress();
        if (toA < ArrivalDistance) {
            // Step 4 shares this case but moves on to the turn at A whatever the progress is; the
            // decision to finish or repeat is made in step 8.
            if (m_Step == 8) {
                // Another pass B, A unless the controller has seen enough.
                if (m_Progress >= EnoughProgressAtA) {
                    // A run may finish here with 80 percent, so the bar is filled to match the
                    // success message.
                    m_ProgressBar->setValue(100);
                } else {
                    // Two more steps are announced, the turn at A and the pass to B. Setting
                    // m_Step to 4 makes OnAction enter step 5.
                    m_StepCount += 2;
                    m_Step = 4;
                }
            }
            OnAction();
        }
        break;
    case 5:
        m_StatusLine = turnLine.arg(tr("Heading:"), headingText, tr("Distance To A:"), toAText);
        m_ALabel->setEnabled(true);
        m_BLabel->setEnabled(false);
        m_DirectionLabel->setVisible(false);
        // At A the vehicle must face along the line again, so the heading is compared without an
        // offset. As at B, being near the point is not enough.
        if (IsHeadingAligned(heading, 0) && toA < ArrivalDistance)
            OnAction();
        break;
    case 6:
        m_StatusLine = distanceLine.arg(tr("Distance To B:"), toBText);
        SetDirectionPicture(RightIcon);
        m_DirectionLabel->setVisible(direction);
        m_ALabel->setEnabled(true);
        m_BLabel->setEnabled(true);
        ReadProgress();
        if (toB < ArrivalDistance) {
            // Enough progress ends the run here; else one more turn at B and pass to A.
            if (m_Progress >= EnoughProgressAtB)
                m_Step = 8;
            else
                m_StepCount += 2;
            OnAction();
        }
        break;
    case FinishedStep:
        m_StatusLine.clear();
        m_ALabel->setEnabled(false);
        m_BLabel->setEnabled(false);
        m_DirectionLabel->setEnabled(false);
        break;
    default: break;
    }
}

void TStevraTiltCalibration::ReadProgress()
{
    // Despite its name, the call is used here to read the progress. Without a steering interface
    // the last value stays; the bar is clamped to 0 to 100, while the step decisions use the
    // unclamped number.
    if (TSteeringAPI *steering = SteeringInterface())
        m_Progress = steering->SetCalibrationValue(MountingBiasKind, MountingBiasValue);
    m_ProgressBar->setValue(qBound(0, m_Progress, 100));
}

bool TStevraTiltCalibration::IsHeadingAligned(float heading, int offset) const
{
    // The offset turns a return heading into the line's own direction. With a line heading of 359
    // and a vehicle heading of 181, this gives 361 % 360 = 1; the difference of -358 is then
    // folded to 2, which is aligned.
    const int turned = (int(heading) + offset) % 360;
    // Compared as an angle, so that 359 and 1 degree lie 2 degrees apart.
    double difference = std::fmod(double(turned) - double(m_LineHeading), 360.0);
    if (difference > 180.0)
        difference -= 360.0;
    else if (difference <= -180.0)
        difference += 360.0;
    // Both bounds are exclusive, so a difference of exactly 5 degrees does not count. The vehicle
    // heading was cut to whole degrees above, while the line heading keeps its fraction.
    return -HeadingTolerance < difference && difference < HeadingTolerance;
}

void TStevraTiltCalibration::OnOk()
{
    m_Restart = true;
    RestoreGuidance();
    SetRunOpen(false);
    RemoveVeil();
    TWizardWindow::OnOk();
}

void TStevraTiltCalibration::OnCancel()
{
    // Asking does not end the run: if the window is hidden and shown while the question is open,
    // it resumes at the same step. The restart is requested once the driver confirms.
    m_Restart = false;
    m_CancelDialog->ShowWindow(true);
}

void TStevraTiltCalibration::OnCancelConfirmed()
{
    // Closes the run as EndRun and OnOk together would, but without success. The calibration mode
    // flag is cleared even in step 1, because a failed attempt to place A or B leaves it set.
    m_Restart = true;
    TSteeringSettingsProxy settings;
    settings.SetCalibrationModeFlag(false);
    // Once A is placed a run was begun: it is recorded as failed.
    if (m_Step > 1)
        settings.SetMountingBiasCalibrationResult(false, true);
    if (TSteeringAPI *steering = SteeringInterface())
        steering->ControlCalibration(MountingBiasKind, MountingBiasValue);
    RestoreGuidance();
    SetRunOpen(false);
    RemoveVeil();
    TWizardWindow::OnCancel();
}

// Acts when Restart switched controlled traffic off; otherwise it leaves guidance as it is. The
// feature is enabled first and the saved mode set after it.
void TStevraTiltCalibration::RestoreGuidance()
{
    if (!m_ControlledTrafficSwitchedOff)
        return;
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetControlledTrafficEnabled(true);
    SetGuidanceMode(m_SavedGuidanceMode);
}

void TStevraTiltCalibration::RemoveVeil()
{
    // The full view veils the map on the smallest panels; the veil goes with the window.
    if (MainScreen)
        MainScreen->RemoveModalFadeout(this);
}

void TStevraTiltCalibration::SetStep(int step, int count)
{
    TWizardWindow::SetStep(step, count);
    // In the narrow view the title is the step caption, so it has to follow each change of step.
    UpdateTitle();
}

void TStevraTiltCalibration::UpdateTitle()
{
    SetTitle(m_FullView ? tr("Mounting Bias Calibration") : GetStepCaption());
}

void TStevraTiltCalibration::ShowStepText()
{
    // The narrow strip shows no instruction, just the icon and the status line. In the finished
    // step the index is 8, the same text EndRun sets, so OnAction calling this afterwards changes
    // nothing.
    SetInstructionText(m_FullView ? m_StepTexts.value(m_Step - 1) : QString());
}

void TStevraTiltCalibration::SetStepIcon(const QString &name)
{
    m_StepIcon = name;
    m_StepIconLabel->setPixmap(QPixmap(IconFolder + name));
}

void TStevraTiltCalibration::SetDirectionPicture(const QString &name)
{
    // OnRefresh calls this on many ticks with the same name; returning early avoids loading the
    // pixmap 40 times a second.
    if (m_DirectionPicture == name)
        return;
    m_DirectionPicture = name;
    m_DirectionLabel->setPixmap(QPixmap(IconFolder + name));
}

void TStevraTiltCalibration::PlaceProgressBarForFullView()
{
    m_ProgressBar->setGeometry(FullViewProgressBar);
}

void TStevraTiltCalibration::PlaceStepIconForFullView()
{
    // Derived from the progress bar, so the bar has to be placed first. In the full view its right
    // edge is 170 + 110 - 1 = 279, and the icon starts at 280. On content narrower than that, the
    // width becomes 0 and not negative.
    const int left = m_ProgressBar->geometry().right() + 1;
    m_StepIconLabel->setGeometry(left, 0, qMax(0, GetContentWidget()->width() - left), STANDARD_ICON_SIZE);
}

void TStevraTiltCalibration::OnToggleView()
{
    m_FullView = !m_FullView;
    UpdateTitle();
    const bool tinyScreen = SCREEN_HEIGHT <= TinyScreenHeight;
    if (!m_FullView) {
        // Width and position are saved before setFixedWidth changes them, for the way back to the
        // full view.
        m_SavedWidth = width();
        m_SavedX = x();
        SetButtonVisibility(GetCancelButton(), false);
        SetButtonVisibility(GetOkButton(), false);
        SetInstructionText(QString());
        SetStepDisplayed(false);
        setFixedWidth(tinyScreen ? NarrowWidth : NarrowWidthLargerScreen);
        const int contentWidth = GetContentWidget()->width();
        // The corners are inclusive, so the bar is 20 pixels high and keeps the same margin on
        // both sides.
        m_ProgressBar->setGeometry(QRect(QPoint(BUTTON_BLANK_AREA, 5), QPoint(contentWidth - 1 - BUTTON_BLANK_AREA, 24)));
        m_StepIconLabel->setGeometry(0, 100, contentWidth, STANDARD_ICON_SIZE);
        if (tinyScreen && MainScreen)
            MainScreen->RemoveModalFadeout(this);
        if (MainScreen)
            MainScreen->SetWindowCoversMap(false);
        AnchorToRightEdge();
    } else {
        // setFixedWidth pinned both minimum and maximum to the narrow width; unless they are
        // released, the resize below would be held to that width. A preset width is then fixed
        // again and takes precedence over the saved one.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        if (GetPresetSize() > 0)
            setFixedWidth(GetPresetSize());
        move(m_SavedX, y());
        resize(m_SavedWidth, height());
        PlaceProgressBarForFullView();
        PlaceStepIconForFullView();
        SetButtonVisibility(GetCancelButton(), true);
        SetButtonVisibility(GetOkButton(), true);
        ShowStepText();
        SetStepDisplayed(true);
        if (MainScreen) {
            MainScreen->SetWindowCoversMap(true);
            if (tinyScreen)
                MainScreen->AddModalFadeout(this, modalFadeoutColor);
        }
        raise();
    }
    // Runs last because the narrow layout takes its sizes from the new content width and from the
    // bottom of the moved bar.
    PositionControlButtons();
    update();
}

void TStevraTiltCalibration::AnchorToRightEdge()
{
    if (m_FullView)
        return;
    // The smallest panels put the strip at the left border. Elsewhere the left edge is computed
    // from the current width, so that the right edge stays beside the toolbar; this is why
    // resizeEvent calls it again.
    const int left = SCREEN_HEIGHT <= TinyScreenHeight ? 0
                                                       : SCREEN_WIDTH + WINDOW_SHADOW / 2 - WINDOW_TOOLBAR_WIDTH - width();
    move(left, y());
}

void TStevraTiltCalibration::PositionControlButtons()
{
    if (m_FullView) {
        TWizardWindow::PositionControlButtons();
        for (int index : {int(AButton), int(ViewButton)}) {
            if (TPushButton *button = GetControlButton(index)) {
                // The narrow view fixes the size of these two buttons. The limits must be lifted
                // here, or they would keep the strip's size in the full view.
                button->setMinimumSize(0, 0);
                button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            }
        }
        return;
    }
    const int contentWidth = GetContentWidget()->width();
    if (TPushButton *aButton = GetControlButton(AButton)) {
        // The A button sits directly below the bar, across the whole width of the strip.
        aButton->move(0, m_ProgressBar->geometry().bottom() + 1);
        aButton->setFixedSize(contentWidth, TASK_WINDOW_CONTROLS_HEIGHT);
    }
    if (TPushButton *view = GetControlButton(ViewButton))
        view->setFixedSize(contentWidth, TASK_WINDOW_CONTROLS_HEIGHT);
}

void TStevraTiltCalibration::resizeEvent(QResizeEvent *event)
{
    TWizardWindow::resizeEvent(event);
    AnchorToRightEdge();
}

QRect TStevraTiltCalibration::ContentRect() const
{
    return GetContentWidget()->geometry();
}

QRect TStevraTiltCalibration::GetStatusRect() const
{
    const QRect content = ContentRect();
    if (m_FullView)
        return QRect(QPoint(content.x() + 10, content.y() + 43), QPoint(content.right(), content.y() + 60));
    // The narrow text area hangs from the bar: with its bottom at 24 the text runs from 29 to 98,
    // ending just above the step icon at 100. Moving the bar or the icon affects this fit.
    const int barBottom = m_ProgressBar->geometry().bottom();
    return QRect(QPoint(content.x() + 5, content.y() + barBottom + 5),
                 QPoint(content.right() - 5, content.y() + barBottom + 74));
}

void TStevraTiltCalibration::paintEvent(QPaintEvent *event)
{
    TWizardWindow::paintEvent(event);
    QPainter painter(this);
    const QColor white(Qt::white);
    if (m_FullView) {
        const QRect content = ContentRect();
        // The caption ends at 169 within the content, one pixel before the full-view bar begins.
        // The content offset is added because the painter draws on the window, while the bar is
        // placed relative to the content widget.
        TRenderUtils::RenderTextInsideRect(
            &painter, QRect(QPoint(content.x() + 10, content.y() + 15), QPoint(content.x() + 169, content.y() + 32)),
            Qt::AlignLeft | Qt::AlignVCenter, tr("Calibration Progress:"), STANDARD_FONT_SIZE, MINIMUM_FONT_SIZE,
            white);
        TRenderUtils::RenderTextInsideRect(&painter, GetStatusRect(), Qt::AlignLeft | Qt::AlignVCenter, m_StatusLine,
                                           STANDARD_FONT_SIZE, MINIMUM_FONT_SIZE, white);
    } else {
        // The narrow strip wraps the line over the room below the bar.
        TRenderUtils::RenderText(&painter, GetStatusRect(), Qt::AlignLeft | Qt::AlignVCenter, m_StatusLine, true,
                                 MINIMUM_FONT_SIZE, white, false, true);
    }
}
