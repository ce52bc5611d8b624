/*
 * Follows the steering controller through a wheel angle sensor calibration and turns its stage
 * numbers into instructions and a verdict. RefreshData does the main work: it reads the
 * controller's stage, collects whatever blocks or breaks the run, and moves m_status from checking
 * through running and saving to success or failure. The instruction text is built from the status,
 * displayed stage and conditions it leaves behind, so it is as fresh as the last refresh. OnStart
 * puts that state back before a new run.
 */
#include "TStevraWASCalibration2.h"

#include "ConsoleNumbers.h"
#include "SteeringScreens.h"
#include "TConfigManager.h"
#include "TSteeringAPI.h"
#include "TTroubleCodeManager.h"
#include "TUnits.h"
#include "TVerdaController.h"

namespace {

constexpr int WheelAngleSensorKind = 0;
constexpr int SavedStage = 16;
constexpr int SavingStage = 15;

// The numbers double as a priority: GetInstructionText walks from the first value to the last and
// shows the first condition present. A new entry must lie between PositionNotReady and
// UnexpectedStop, or the bounds of that walk must move with it.
enum EStevraWASCalibration2Condition
{
    PositionNotReady = 0,
    StevraWASCalibration2ProfileNotSynchronised = 1,
    ControllerNotInitialised = 2,
    CompassNotCalibrated = 3,
    CrossCheckError = 4,
    UnexpectedStop = 5,
};

constexpr int StevraWASCalibration2CrossCheckTroubleCode = 1056;
constexpr int StevraWASCalibration2SteeringComponent = 2;

// A free function has no tr() of its own; borrowing the class's keeps the text in that class's
// translation context. Without a controller object the generic name is returned.
QString ReceiverName()
{
    const QString fallback = TStevraWASCalibration2::tr("GPS receiver");
    return VerdaControllerPtr ? VerdaControllerPtr->GetReceiverName(fallback, fallback) : fallback;
}

} // namespace

TStevraWASCalibration2::TStevraWASCalibration2(QWidget *parent)
    : TStevraGenericCalibration(parent, WheelAngleSensorKind)
{
    SetTitle(tr("Wheel Angle Sensor Calibration"));
}

// RefreshData detects a change against the previous stage. Starting from 0 means a controller
// still resting at 0 counts as unchanged, not as a run that stopped.
void TStevraWASCalibration2::OnStart()
{
    m_conditions.clear();
    m_status = CheckingStatus;
    m_previousStage = 0;
    m_displayedStage = 0;
}

void TStevraWASCalibration2::RefreshData()
{
    TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    // Without a steering interface the status and conditions stay as they were; only the stages
    // fall back to 0, which makes the text the initialising one during a run.
    if (!steering) {
        m_previousStage = 0;
        m_displayedStage = 0;
        return;
    }
    const int stage = steering->GetControllerStateCodeA();
    const bool changed = stage != m_previousStage;
    m_previousStage = stage;

    // The set is built anew on each refresh, so a condition that has cleared drops out by itself.
    QSet<int> conditions;
    // Needs a drop to 0, for example from 4, and holds for that one refresh: on the next the
    // previous stage is 0 too. After success a return to 0 is expected and ignored.
    if (changed && stage == 0 && m_status != SucceededStatus)
        conditions.insert(UnexpectedStop);
    if (steering->GetControllerReading(9) <= 0.0)
        conditions.insert(PositionNotReady);
    if (steering->GetControllerReading(10) <= 0.0)
        conditions.insert(StevraWASCalibration2ProfileNotSynchronised);
    // The trouble code is consulted only from saving onwards, so one already active beforehand
    // neither blocks the start nor stops a running calibration.
    if ((m_status == SavingStatus || m_status == FailedStatus) && TroubleCodeManager
        && TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(StevraWASCalibration2SteeringComponent), StevraWASCalibration2CrossCheckTroubleCode))
        conditions.insert(CrossCheckError);

    switch (m_status) {
    case CheckingStatus:
        // Leaving the checking status takes a refresh with no condition at all. Until then the
        // stored set tells the driver what is being waited for.
        if (conditions.isEmpty())
            m_status = RunningStatus;
        m_conditions = conditions;
        break;
    case RunningStatus:
        // The wait starts on the refresh where 16 first appears. A 16 that was already there when
        // checking ended is no change and does not count as a new result.
        if (stage == SavedStage) {
            // The controller is done; whether it kept the result shows over the next seconds.
            if (changed) {
                m_savingStart = Now();
                m_displayedStage = SavingStage;
                m_status = SavingStatus;
            }
        } else {
            // The conditions are copied at the moment of failure and not updated afterwards, so
            // the reason stays on screen even if its cause clears.
            if (!conditions.isEmpty()) {
                m_status = FailedStatus;
                m_conditions = conditions;
            }
            m_displayedStage = stage;
        }
        break;
    case SavingStatus:
        // The verdict falls on the first refresh past the wait: with a start at 20000, 25000 is
        // still too early and 25001 decides. What counts is the conditions found on that refresh.
        if (m_savingStart >= 0 && Now() - m_savingStart > SavingTime) {
            if (!conditions.isEmpty()) {
                m_status = FailedStatus;
                m_conditions = conditions;
            } else {
                m_status = SucceededStatus;
            }
            m_displayedStage = stage;
        }
        break;
    // Failure is final until OnStart; only the displayed stage keeps following the controller.
    case FailedStatus:
        m_displayedStage = stage;
        break;
    default:
        break;
    }
}

void TStevraWASCalibration2::OnFinished()
{
    if (TSteeringAPI *steering = SteeringScreens::SteeringInterface()) {
        steering->RequestControllerActionB();
        steering->QueryControllerState();
    }
}

// While saving and after a failure the list is fixed to the single entry 1. Otherwise it comes
// from the controller's supported options, and is empty without a steering interface.
QVector<int> TStevraWASCalibration2::GetItemStates()
{
    if (m_status == SavingStatus || m_status == FailedStatus)
        return {1};
    TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    return steering ? steering->GetSupportedOptions(WheelAngleSensorKind).toVector() : QVector<int>();
}

QString TStevraWASCalibration2::GetInitialisingText()
{
    return tr("Initialising WAS calibration. Please wait...");
}

bool TStevraWASCalibration2::IsCancelConfirmationNeeded()
{
    return m_status == RunningStatus || m_status == SavingStatus;
}

// Stages 1 and 8 are the opening prompts of the manual and automatic procedures; 0 means no stage
// has been reported yet.
bool TStevraWASCalibration2::IsFirstStage()
{
    return m_displayedStage == 0 || m_displayedStage == 1 || m_displayedStage == 8;
}

QString TStevraWASCalibration2::ConditionText(int condition) const
{
    switch (condition) {
    case PositionNotReady:
        // The same condition reads differently by status: before the start it is a request to keep
        // driving, after a failure an instruction to drive the given distance and begin again.
        if (m_status == CheckingStatus)
            return tr("Please drive forward in a straight line.  Once system is ready calibration procedure will "
                      "begin.");
        return tr("%1 is not fully initialized.  Please drive forward in a straight line for approximately %2 and "
                  "then repeat the calibration procedure.")
            .arg(ReceiverName(),
                 TUnits::GetDistanceStringAdaptive(ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool(),
                                                   100.0f, false, true));
    case StevraWASCalibration2ProfileNotSynchronised:
        return tr("Please wait for steering profile to be synchronized with %1 and try again.").arg(ReceiverName());
    case ControllerNotInitialised:
        return tr("Steering controller is not initialized.");
    case CompassNotCalibrated:
        return tr("Compass is not properly calibrated.  Please repeat the compass calibration before attempting "
                  "wheel angle sensor calibration again.");
    case CrossCheckError:
        return tr("Wheel Angle Sensor Calibration Failed! Parameter Cross Check Error. Please repeat the "
                  "calibration procedure.");
    case UnexpectedStop:
        return tr("Calibration has unexpectedly stopped. Please repeat the calibration procedure.");
    default:
        return QString();
    }
}

// Stages 1 to 7 belong to the manual procedure and 8 to 14 to the automatic one; both end in
// saving and saved. An unknown stage gives an empty string, which GetInstructionText replaces with
// the initialising text.
QString TStevraWASCalibration2::StageText(int stage) const
{
    switch (stage) {
    case 1:
        return tr("Press \"Next\" to start manual WAS calibration.");
    case 2:
        return tr("Please turn the steering wheel to full lock left and press \"Next\".");
    case 3:
        return tr("Reversed Wheel Angle Sensor Polarity detected. \n\nPlease turn the steering wheel to full lock "
                  "left and press \"Next\".");
    case 4:
        return tr("Please turn the steering wheel to full lock right and press \"Next\".");
    case 5:
        return tr("Please centre the steering wheel and press \"Next\".");
    case 6:
        return tr("Please turn the steering wheel half way to full lock left and press \"Next\".");
    case 7:
        return tr("Please turn the steering wheel half way to full lock right and press \"Next\".");
    case 8:
        return tr("Press \"Next\" to start automatic WAS calibration.");
    case 9:
        return tr("Please perform calibration in an open space on level ground. Drive forward. Remove hands from "
                  "the steering wheel as the vehicle will turn left automatically. Press \"Next\" when ready.");
    case 10:
        return tr("Please drive vehicle forward at walking pace. During this time, the vehicle will be commanded to "
                  "turn left in a circle.");
    case 11:
        return tr("Vehicle will turn to full lock right and drive in a circle. Press \"Next\" when ready.");
    case 12:
        return tr("Please drive vehicle forward at walking pace. During this time the vehicle will be commanded to "
                  "turn right in a circle.");
    case 13:
        return tr("The vehicle will begin driving in a straight line. Press \"Next\" when ready.");
    case 14:
        return tr("Please drive vehicle forward at walking pace. During this time, the vehicle will be commanded to "
                  "drive straight.");
    case SavingStage:
        return tr("Saving Calibration Data. Please wait...");
    case SavedStage:
        return tr("Wheel Angle Sensor Calibration completed successfully!");
    default:
        return QString();
    }
}

QString TStevraWASCalibration2::GetInstructionText()
{
    const QString failed = tr("Calibration Failed. Please repeat the calibration procedure.");
    if (m_status == CheckingStatus || m_status == FailedStatus) {
        // A QSet has no order, so the walk goes over the enum instead. With PositionNotReady and
        // UnexpectedStop both present, the position text wins.
        for (int condition = PositionNotReady; condition <= UnexpectedStop; ++condition) {
            if (m_conditions.contains(condition))
                return ConditionText(condition);
        }
        return failed;
    }
    if (m_status > SucceededStatus)
        return failed;

    QString text = StageText(m_displayedStage);
    if (text.isEmpty())
        text = GetInitialisingText();
    // The manual steps show the sensor's reading as the driver turns the wheel.
    const bool withReading = m_displayedStage >= 2 && m_displayedStage <= 7;
    TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    // Six significant digits without trailing zeros: 12.345678 is shown as 12.3457 and 12.5 as
    // 12.5.
    if (withReading && steering)
        text += QStringLiteral("\n\n") + tr("Wheel Angle Sensor: ")
            + QString::number(steering->GetCalibrationValue(2, 0), 'g', 6);
    return text;
}
