#include "TSeederGranularSettingsDrive.h"

#include "TSeederGranularSettingsControl.h"

bool TSeederGranularSettingsDrive::IsChannelTabAllowed(int channel)
{
    return TSeederGranularSettingsControl::HasMeteringDrive(channel);
}
