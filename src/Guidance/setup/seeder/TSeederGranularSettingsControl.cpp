#include "TSeederGranularSettingsControl.h"

namespace {

constexpr int MeteringDriveParam = 6852;
constexpr int DriveTypeParam = 7343;
constexpr int NoDrive = -1;
constexpr int LastChannel = 8;

int IntParam(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)).toInt() : 0;
}

} // namespace

bool TSeederGranularSettingsControl::HasMeteringDrive(int channel)
{
    return IntParam(MeteringDriveParam + channel) != NoDrive;
}

// Only the drive types 1 and 3 carry control settings.
bool TSeederGranularSettingsControl::IsChannelTabAllowed(int channel)
{
    if (channel < 0 || channel > LastChannel || !HasMeteringDrive(channel))
        return false;
    const int type = IntParam(DriveTypeParam + channel);
    return type == 1 || type == 3;
}

bool TSeederGranularSettingsControl::CanLinkChannels(int a, int b)
{
    return IntParam(DriveTypeParam + a) == IntParam(DriveTypeParam + b);
}
