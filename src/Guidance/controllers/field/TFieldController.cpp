#include "TFieldController.h"

#include "TConfigManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"

namespace {

constexpr EParamID GuidanceModeParam = EParamID(12730);
constexpr float NoSpeed = -1.0f;

} // namespace

TFieldController::TFieldController() = default;

// The console places no condition of its own on the field yet.

bool TFieldController::CanStartBoundaryRecording(QString *) const
{
    return true;
}

bool TFieldController::IsActiveFieldReady(QString *) const
{
    return true;
}

bool TFieldController::CheckActiveField()
{
    return true;
}

bool TFieldController::IsSectionControlPermitted(int)
{
    return true;
}

int GetCurrentGuidanceMode()
{
    return ConfigManager ? ConfigManager->GetParam(GuidanceModeParam).toInt() : 0;
}

float GetGroundSpeed()
{
    const TGPSInfoProxy gps;
    if (gps.GetFixQuality() == 0)
        return NoSpeed;
    return gps.GetGPSDataEx().Speed;
}
