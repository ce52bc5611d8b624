/*
 * Judges whether an implement profile fits the console's capabilities and whether its channel
 * selections agree with each other. ValidateImplementCapabilities reads the profile through the
 * small helpers, applies the limits from m_features and hands the channel kinds to the profile
 * checks, which add the type and control mode and call the plain checks. The plain checks take
 * bare values, so they can be used without a profile. Mind the results: the channel and name
 * checks return true for a problem, while ValidateImplementCapabilities and
 * CheckECUControlAssignment return true for success.
 */
#include "TFeatureManager.h"

#include "ControllersNumbers.h"
#include "TFeatureManagerShared.h"

#include "CondensedDescription.h"
#include "ECULogicEntryPoints.h"
#include "FeatureManagerParams.h"
#include "TAppFeatures.h"

#include <algorithm>

using namespace FeatureManagerShared;

namespace {

// A profile has at most nine product channels.
constexpr int ProfileMaxChannels = 9;

constexpr int MainTankKind = 0;

QVariant ProfileParam(const QString &profilePath, int id)
{
    // Without a configuration manager the result is an invalid QVariant, which the conversions in
    // this code turn into 0 or an empty text.
    return ConfigManager ? ConfigManager->GetParamFromFile(Id(id), profilePath) : QVariant();
}

int ProfileInt(const QString &profilePath, int id)
{
    return ProfileParam(profilePath, id).toInt();
}

// Whether a profile path names a profile whose implement type is not type: such a
// profile is not judged by the checks of that type.
bool IsOtherImplementType(const QString &profilePath, int type)
{
    // An empty path does not count as another type, so the sprayer and the spreader checks both
    // apply to it.
    return !profilePath.isEmpty() && ProfileInt(profilePath, ImplementTypeParam) != type;
}

} // namespace

bool TFeatureManager::ValidateImplementCapabilities(const QString &profilePath, QString *error)
{
    // Without m_features the limits are those of a default-constructed capabilities object.
    const SRateSectionCapabilities capabilities =
        m_features ? m_features->GetRateSectionCapabilities() : SRateSectionCapabilities();
    const int controllerType = ProfileInt(profilePath, ControllerTypeParam);
    const int channelCount = ProfileInt(profilePath, ChannelCountParam);
    // Unread entries stay 0, which equals MainTankKind. The checks must therefore get
    // knownChannels as their bound; scanning the full array would find main tanks that the profile
    // does not have.
    int kinds[ProfileMaxChannels] = {};
    // Keeps the array index within nine entries: a stored count of 12 gives 9 and -1 gives 0. The
    // tank limits further down use the uncut channelCount.
    const int knownChannels = qBound(0, channelCount, ProfileMaxChannels);
    for (int channel = 0; channel < knownChannels; ++channel)
        kinds[channel] = ProfileInt(profilePath, ChannelKindParam + channel);
    const int sectionControlChannel = ProfileInt(profilePath, SectionControlChannelParam);
    const int wheelSensorChannel = ProfileInt(profilePath, WheelSensorChannelParam);

    *error = QString();
    const int booms = ProfileInt(profilePath, BoomCountParam);
    for (int boom = 0; boom < booms; ++boom) {
        // The first boom above the limit ends the validation, whatever the controller type is.
        if (ProfileInt(profilePath, FirstSectionCountParam + boom) > capabilities.maxSections) {
            *error = tr("Console supports a maximum of %1 sections").arg(capabilities.maxSections);
            return false;
        }
    }

    if (controllerType == ZephonController) {
        if (IsOtherImplementType(profilePath, Seeder))
            return true;
        if (!capabilities.seederSupported) {
            *error = tr("Seeder implement profile is not supported on this console.");
            return false;
        }
        // The cast makes a negative count very large, so it fails the limit instead of passing as
        // a small one.
        if (unsigned(channelCount) > capabilities.maxSeederTanks) {
            *error += tr("Console supports a maximum of %1 seeder tanks.\n").arg(capabilities.maxSeederTanks);
            return false;
        }
        return true;
    }
    if (controllerType != TarkelController)
        return true;

    bool result = true;
    // A lone channel of kind 2 is no main tank, so the main-tank checks give way to one rule: both
    // selectors must name channel 0, the one channel there is.
    if (channelCount == 1 && kinds[0] == 2) {
        result = sectionControlChannel == 0 && wheelSensorChannel == 0;
    } else {
        // The checks return true for a problem, hence the negations. The chain stops at the first
        // problem, so error holds that message and no later check overwrites it.
        result = !CheckMainTankPresentInProfile(error, kinds, knownChannels, profilePath)
            && !CheckSectionControlChannelInProfile(error, sectionControlChannel, kinds, knownChannels, profilePath)
            && !CheckWheelSensorChannelInProfile(error, wheelSensorChannel, kinds, knownChannels, profilePath);
    }
    if (!IsOtherImplementType(profilePath, Sprayer)) {
        // An unsupported type ends the validation and replaces earlier messages, while an exceeded
        // tank limit adds its text and lets the remaining checks run.
        if (!capabilities.sprayerSupported) {
            *error = tr("Sprayer implement profile is not supported on this console.");
            return false;
        }
        if (unsigned(channelCount) > capabilities.maxSprayerTanks) {
            *error += tr("Console supports a maximum of %1 sprayer tanks.\n").arg(capabilities.maxSprayerTanks);
            result = false;
        }
    }
    if (!IsOtherImplementType(profilePath, Spreader)) {
        if (!capabilities.spreaderSupported) {
            *error = tr("Spreader implement profile is not supported on this console.");
            return false;
        }
        if (ProfileParam(profilePath, SpreaderBinCountParam).toUInt() > capabilities.maxSpreaderBins) {
            *error += tr("Console supports a maximum of %1 spreader bins.\n").arg(capabilities.maxSpreaderBins);
            result = false;
        }
    }
    // Each entry of the expanded description of boom 0 counts as one ECU: three entries pass a
    // limit of 3 and fail a limit of 2.
    const int ecus = FromCondensed(ProfileParam(profilePath, CondensedBoom0Param).toString()).size();
    if (ecus > capabilities.maxSectionControlECUs) {
        *error += tr("Console supports a maximum of %1 Tarkels for section control.\n")
                      .arg(capabilities.maxSectionControlECUs);
        return false;
    }
    return result;
}

// Returns true when the main tank is missing. A sprayer in control mode 0 or 2 needs one: kinds
// {1, 0} pass, {1, 1} fail, and an empty list fails too.
bool TFeatureManager::CheckMainTankPresent(QString *error, const int *kinds, int count, int implementType,
                                           int controlMode)
{
    if (implementType != Sprayer || (controlMode != 0 && controlMode != 2))
        return false;
    if (std::find(kinds, kinds + count, MainTankKind) != kinds + count)
        return false;
    *error = tr("There must be at least one main tank in the implement.");
    return true;
}

bool TFeatureManager::CheckMainTankPresentInProfile(QString *error, const int *kinds, int count,
                                                    const QString &profilePath)
{
    const int implementType = profilePath.isEmpty() ? 0 : ProfileInt(profilePath, ImplementTypeParam);
    return CheckMainTankPresent(error, kinds, count, implementType,
                                ProfileInt(profilePath, ControlModeParam));
}

// Returns true for a problem. Unless skip is set, the range is tested in every control mode, and
// this must come before kinds is indexed; the main-tank rule applies in mode 0 alone.
bool TFeatureManager::CheckSectionControlChannel(QString *error, int channel, const int *kinds, int count, bool skip,
                                                 int controlMode)
{
    if (skip)
        return false;
    if (channel < 0 || channel >= count) {
        *error = tr("The channel selected for section control is not a valid channel number.");
        return true;
    }
    if (controlMode != 0 || kinds[channel] == MainTankKind)
        return false;
    *error = tr("The channel selected for section control must be a main tank.");
    return true;
}

bool TFeatureManager::CheckSectionControlChannelInProfile(QString *error, int channel, const int *kinds, int count,
                                                          const QString &profilePath)
{
    if (IsOtherImplementType(profilePath, Sprayer))
        return false;
    const int controlMode = profilePath.isEmpty() ? 0 : ProfileInt(profilePath, ControlModeParam);
    return CheckSectionControlChannel(error, channel, kinds, count, false, controlMode);
}

// Returns true for a problem. Outside control modes 0 and 2 nothing is tested, not even the range,
// unlike in CheckSectionControlChannel; within them the channel must be a main tank.
bool TFeatureManager::CheckWheelSensorChannel(QString *error, int channel, const int *kinds, int count, bool skip,
                                              int controlMode)
{
    if (skip || (controlMode != 0 && controlMode != 2))
        return false;
    if (channel < 0 || channel >= count) {
        *error = tr("The channel selected for the wheel sensor is not a valid channel number.");
        return true;
    }
    if (kinds[channel] == MainTankKind)
        return false;
    *error = tr("The channel selected for the wheel sensor must be a main tank.");
    return true;
}

bool TFeatureManager::CheckWheelSensorChannelInProfile(QString *error, int channel, const int *kinds, int count,
                                                       const QString &profilePath)
{
    if (IsOtherImplementType(profilePath, Sprayer))
        return false;
    return CheckWheelSensorChannel(error, channel, kinds, count, false,
                                   ProfileInt(profilePath, ControlModeParam));
}

// Returns true when two names are equal. Comparing each name with those after it covers each pair
// once; the comparison is case-sensitive, so "A" and "a" may stand together.
bool TFeatureManager::CheckUniqueChannelNames(QString *error, const QString *names, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (names[i] == names[j]) {
                *error = tr("Channel names must be unique.");
                return true;
            }
        }
    }
    return false;
}

// Returns true when the name is taken; for a free name error is left as it was.
bool TFeatureManager::CheckNameNotUsed(QString *error, const QString &name, const QString *used, int count)
{
    for (int i = 0; i < count; ++i) {
        if (used[i] == name) {
            *error = tr("The name %1 is already being used.").arg(name);
            return true;
        }
    }
    return false;
}

// Returns true when the assignment is valid, the reverse of the name checks above. Section {1, 0}
// with rate {0, 1} gives both ECUs a task but neither has both, so it fails; with rate {1, 1} it
// passes. A count of 0 fails as well.
bool TFeatureManager::CheckECUControlAssignment(QString *error, const bool *section, const bool *rate,
                                                unsigned count)
{
    bool both = false;
    for (unsigned i = 0; i < count; ++i) {
        if (!section[i] && !rate[i]) {
            *error = tr("Each ECU must be configured for Section and/or Rate Control.");
            return false;
        }
        both = both || (section[i] && rate[i]);
    }
    if (!both) {
        *error = tr("There must be at least one ECU configured for both Section and Rate Control.");
        return false;
    }
    return true;
}

// A stored selection wins over the default. Its presence decides, not its value, so a stored 0 is
// used too.
int TFeatureManager::GetRateSelection() const
{
    if (ConfigManager->HasParam(Id(RateSelectionParam)))
        return Param(RateSelectionParam);
    return Param(DefaultRateSelectionParam);
}
