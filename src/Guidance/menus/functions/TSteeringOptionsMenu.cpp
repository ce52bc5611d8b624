/*
 * Adds five auto-steer elements to a map canvas menu and ties each to a slot that opens its
 * window. The constructor registers the elements and keeps their ids; a press then reaches its
 * slot by name. Four of the slots just hand a screen number to ShowScreen, while the status slot
 * first changes how its window behaves. RefreshMenu touches the wheel-angle-sensor element alone,
 * whose visibility follows two console parameters.
 */
#include "TSteeringOptionsMenu.h"

#include "ConsoleAccess.h"
#include "MenuFunctionsShared.h"
#include "TConfigManager.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSteeringStatusScreen.h"
#include "TWindow.h"

namespace {

constexpr int TuningScreen = 25;
constexpr int AdvancedTuningScreen = 26;
constexpr int WASTuningScreen = 27;
constexpr int CalibrationScreen = 28;
constexpr int StatusScreen = 61;
constexpr EParamID WheelAngleSensorParam = EParamID(13752);
constexpr EParamID SteeringControllerParam = EParamID(12913);
// The RVC-70 electric steering-wheel controller.
constexpr int RVC70Controller = 1;

} // namespace

TSteeringOptionsMenu::TSteeringOptionsMenu(TCanvas *canvas, TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("SteeringOptionsMenu"), userLevels)
{
    // The activation carries the slot name as text, which the compiler does not check: a renamed
    // slot needs the same change here, or the press no longer reaches it.
    m_statusId = AddRecipeElement(EControl(20), SteeringMMIGroup(), QT_TR_NOOP("Auto Steer Status"),
                                  "AutoSteerStatus", false, QStringLiteral("steeringerrors"),
                                  TActivationConfig(this, "OnStevraStatus", ElementHideAllMenus));
    m_tuningId = AddRecipeElement(EControl(21), SteeringMMIGroup(), QT_TR_NOOP("Auto Steer Tuning Parameters"),
                                  "AutoSteerTuning", false, QStringLiteral("steering_tuning"),
                                  TActivationConfig(this, "OnStevraTuning", ElementHideAllMenus));
    m_calibrationId = AddRecipeElement(EControl(22), SteeringMMIGroup(), QT_TR_NOOP("Auto Steer Calibration"),
                                       "AutoSteerCalibration", false, QStringLiteral("calibration"),
                                       TActivationConfig(this, "OnStevraCalibration", ElementHideAllMenus));
    m_wasTuningId = AddRecipeElement(EControl(23), SteeringMMIGroup(), QT_TR_NOOP("Wheel Angle Sensor Tuning"),
                                     "StevraWASTuning", false, QStringLiteral("WheelAngleSensorTuning"),
                                     TActivationConfig(this, "OnStevraWASTuning", ElementHideAllMenus));
    m_advancedTuningId = AddRecipeElement(EControl(24), SteeringMMIGroup(), QT_TR_NOOP("Advanced Auto Steer Tuning"),
                                          "StevraAdvancedTuning", false, QStringLiteral("AdvancedTuning"),
                                          TActivationConfig(this, "OnStevraAdvancedTuning", ElementHideAllMenus));
}

void TSteeringOptionsMenu::RefreshMenu()
{
    ChangeElements([this] {
        // The header starts the id at -1, so a refresh before the element exists changes nothing.
        if (m_wasTuningId == -1)
            return true;
        // Sensor on with controller 1 shows the element; sensor on with another controller number,
        // or sensor off, hides it.
        if (TElementState *wasTuning = GetElementState(m_wasTuningId)) {
            // The controller is asked only once the sensor is on.
            const bool shown =
                ConsoleParam(WheelAngleSensorParam).toBool() && ConsoleParam(SteeringControllerParam).toInt() == RVC70Controller;
            wasTuning->SetVisible(shown);
        }
        return true;
    });
}

void TSteeringOptionsMenu::OnStevraWASTuning()
{
    ShowScreen(WASTuningScreen);
}

void TSteeringOptionsMenu::OnStevraAdvancedTuning()
{
    ShowScreen(AdvancedTuningScreen);
}

void TSteeringOptionsMenu::OnStevraTuning()
{
    ShowScreen(TuningScreen);
}

void TSteeringOptionsMenu::OnStevraStatus()
{
    TWindow *window = TScreenNavigator::GetScreen(StatusScreen);
    // The status interface is no QObject, so qobject_cast cannot reach it. A null window also
    // casts to null, so the one test below covers both a missing window and one of another type.
    auto *status = dynamic_cast<TSteeringStatusScreen *>(window);
    if (!status)
        return;
    // Opened from the menu, the window stays until the operator closes it.
    status->SetAutomaticPopupEnabled(false);
    window->ShowWindow(false);
}

void TSteeringOptionsMenu::OnStevraCalibration()
{
    ShowScreen(CalibrationScreen);
}
