/*
 * Supplies the texts and state queries with which the generic calibration window presents this
 * procedure. It keeps no step of its own: the steering controller holds the stage, and every
 * answer here reads it afresh through GetStage. Stages 2 to 4 belong to the left side, 5 to 7 to
 * the right, 8 saves and 9 is the end.
 */
#include "TStevraMINSCalibration2.h"

#include "ConsoleNumbers.h"
#include "SteeringScreens.h"
#include "TConfigManager.h"
#include "TSteeringAPI.h"
#include "TUnits.h"

namespace {

constexpr int StevraMINSCalibration2HydraulicKind = 1;
constexpr int FinishedStage = 9;
constexpr EUnitsType StevraMINSCalibration2SpeedUnits = EUnitsType(13);

} // namespace

TStevraMINSCalibration2::TStevraMINSCalibration2(QWidget *parent)
    : TStevraGenericCalibration(parent, StevraMINSCalibration2HydraulicKind)
{
    SetTitle(tr("Minimum Calibration"));
}

// Without a steering interface the stage is 0. That value selects the initialising text, counts as
// the first stage and lets a cancel go through without confirmation.
int TStevraMINSCalibration2::GetStage()
{
    TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    return steering ? steering->GetControllerStateCodeB() : 0;
}

// The states come from the controller for this calibration kind; without an interface the list is
// empty.
QVector<int> TStevraMINSCalibration2::GetItemStates()
{
    TSteeringAPI *steering = SteeringScreens::SteeringInterface();
    return steering ? steering->GetSupportedOptions(StevraMINSCalibration2HydraulicKind).toVector() : QVector<int>();
}

QString TStevraMINSCalibration2::GetInitialisingText()
{
    return tr("Initialising hydraulics calibration. Please wait...");
}

// The stage can change between two calls, so the text fits the moment of the call and is not
// cached. Stage 0 and any number outside 1 to 9 fall through to the initialising text.
QString TStevraMINSCalibration2::GetInstructionText()
{
    switch (GetStage()) {
    case 1: {
        const bool metric = ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
        return tr("This procedure will calibrate the hydraulic steering system. The vehicle will turn automatically "
                  "to the left and right so reduce speed to approximately %1 and ensure the vehicle is in an open "
                  "area and moving straight ahead.")
                   .arg(TUnits::GetUnitValueString(StevraMINSCalibration2SpeedUnits, 0.5f, metric, -1, nullptr))
            + QLatin1Char('\n') + tr("Press Next to begin.");
    }
    case 2:
        return tr("Left turn hydraulic calibration in progress. Recentering...");
    case 3:
        return tr("Left turn hydraulic calibration in progress. Please Wait...");
    case 4:
        return tr("Automatic determination of left minimum complete.");
    case 5:
        return tr("Right turn hydraulic calibration in progress. Recentering...");
    case 6:
        return tr("Right turn hydraulic calibration in progress. Please Wait...");
    case 7:
        return tr("Automatic determination of right minimum complete.");
    case 8:
        return tr("Saving Calibration Data. Please wait...");
    case FinishedStage:
        return tr("Hydraulic calibration completed successfully!");
    default:
        return GetInitialisingText();
    }
}

// Stage 0 counts too, so the window is already on its first stage before the controller reports 1.
bool TStevraMINSCalibration2::IsFirstStage()
{
    const int stage = GetStage();
    return stage == 0 || stage == 1;
}

bool TStevraMINSCalibration2::IsFinished()
{
    return GetStage() == FinishedStage;
}

// Passes the end on to the controller and stores nothing itself; without an interface it does
// nothing.
void TStevraMINSCalibration2::OnFinished()
{
    if (TSteeringAPI *steering = SteeringScreens::SteeringInterface())
        steering->RequestControllerActionA();
}
