/*
 * Answers questions about the implement's channels, booms, seeder drives, rate sources and rate
 * units from configuration parameters. Many queries come in two forms: the short one builds a
 * TParamGetter for the active configuration and calls the one that takes a TBaseParamGetter, so
 * the same rules work for another source. The boom channel lists are filtered from
 * GetRateChannels, while GetRateChannelCount follows rules of its own. CheckCalibrationDrive is
 * the one method here that writes a parameter. Where a rate logic object is consulted, m_lock is
 * held, because the set-up replaces these objects.
 */
#include "TFeatureManager.h"
#include "TFeatureManagerShared.h"

#include "ECULogicEntryPoints.h"
#include "FeatureManagerParams.h"
#include "TBaseECURateLogic.h"
#include "TParamGetter.h"
#include "TParamPeeker.h"
#include "TSystemSettings.h"

#include <QReadLocker>

#include <algorithm>

using namespace FeatureManagerShared;

// Rate channels.

bool TFeatureManager::IsRateControlAvailable()
{
    return IsRateControlAvailable(TParamGetter());
}

// A positive entry 3 of the capabilities parameter lets the control mode decide alone, and modes 0
// and 2 have rate control. Otherwise the controller and implement types decide.
bool TFeatureManager::IsRateControlAvailable(const TBaseParamGetter &src)
{
    if (src.GetParamIndexed(Id(ImplementCapabilitiesParam), 3).toInt() > 0) {
        const int mode = ParamInt(src, ControlModeParam);
        return mode == 0 || mode == 2;
    }
    const int type = ControllerType(src);
    const bool controllerRates = type != ISOBUSController && type != NoController;
    switch (ImplementType(src)) {
    case Sprayer:
        return !IsSingleKind2Channel(src) && controllerRates;
    case Spreader:
    case Seeder:
        return controllerRates;
    default:
        return false;
    }
}

int TFeatureManager::GetRateChannelCount()
{
    return GetRateChannelCount(TParamGetter());
}

// Auxiliary channels are not counted here, although GetRateChannels appends them, so the length of
// that list cannot replace this count.
int TFeatureManager::GetRateChannelCount(const TBaseParamGetter &src)
{
    const int count = ProductChannelCount(src);
    if (ControllerType(src) == ISOBUSController || UsesYieldMonitorPanel() || IsKinletController(src))
        return count;
    switch (ImplementType(src)) {
    case Sprayer: {
        int rated = 0;
        for (int channel = 0; channel < count; ++channel) {
            // A sprayer channel counts by its own rate flag: flags 1, 0, 1 over three channels
            // give 2.
            if (src.GetParamIndexed(Id(ChannelRateParam), channel).toBool())
                ++rated;
        }
        return rated;
    }
    case Spreader:
        return ParamInt(src, SpreaderBinCountParam);
    case ImplementKind3:
        return IsSingleKind2Channel(src) ? 0 : count;
    case Seeder:
        // A shared tank takes one off the number: four tanks with sharing give 3.
        return ParamInt(src, SeederTankCountParam) - (src.GetParam(Id(SharedTankParam)).toBool() ? 1 : 0);
    default:
        return 0;
    }
}

QList<int> TFeatureManager::GetRateChannels(bool all)
{
    return GetRateChannels(TParamGetter(), all);
}

// Setting all lifts the enabled test for the product channels but not the tests by implement type.
// Product channels come in ascending order, with the auxiliary ones appended.
QList<int> TFeatureManager::GetRateChannels(const TBaseParamGetter &src, bool all)
{
    const int type = ControllerType(src);
    const bool everyChannel = type == ISOBUSController || type == HarvesterController || IsKinletController(src);
    const int implement = ImplementType(src);
    const int bins = ParamInt(src, SpreaderBinCountParam);
    QList<int> channels;
    const int count = ProductChannelCount(src);
    for (int channel = 0; channel < count; ++channel) {
        if (!all && !IsChannelEnabled(src, channel))
            continue;
        bool take = everyChannel;
        if (!everyChannel) {
            switch (implement) {
            case Sprayer:
            case ImplementKind3:
                take = ChannelKind(src, channel) != 2;
                break;
            case Spreader:
                // The bins take the lowest channel numbers: five channels and three bins give 0, 1
                // and 2.
                take = channel < bins;
                break;
            case Seeder:
                take = true;
                break;
            default:
                break;
            }
        }
        if (take)
            channels.append(channel);
    }
    // False is passed even when all is set, so auxiliary channels appear here just when their own
    // switch is on.
    return channels + GetAuxiliaryChannels(src, false);
}

QList<int> TFeatureManager::GetAuxiliaryChannels(bool all)
{
    return GetAuxiliaryChannels(TParamGetter(), all);
}

// With all set the auxiliary switch is ignored and the count alone matters. A count of 2 gives
// FirstAuxiliaryChannel and the number after it.
QList<int> TFeatureManager::GetAuxiliaryChannels(const TBaseParamGetter &src, bool all)
{
    QList<int> channels;
    if (!all && !src.GetParam(Id(AuxiliaryEnabledParam)).toBool())
        return channels;
    const int count = ParamInt(src, AuxiliaryCountParam);
    for (int index = 0; index < count; ++index)
        channels.append(FirstAuxiliaryChannel + index);
    return channels;
}

QList<QPair<int, EImplementBoomType>> TFeatureManager::GetBooms(QSet<EImplementBoomType> excluded)
{
    QList<QPair<int, EImplementBoomType>> booms;
    // A stored count above BoomCount is cut, because the boom's index is added to a parameter
    // number below and must stay within the block.
    const int count = qMin(Param(BoomCountParam), BoomCount);
    for (int boom = 0; boom < count; ++boom) {
        const auto type = static_cast<EImplementBoomType>(Param(BoomTypeParam + boom));
        // The pair keeps the boom's index, so excluding boom 1 of three leaves 0 and 2, not 0 and
        // 1.
        if (!excluded.contains(type))
            booms.append(qMakePair(boom, type));
    }
    return booms;
}

// An empty set means no restriction, so it returns the full list rather than an empty one.
QList<QPair<int, EImplementBoomType>> TFeatureManager::GetBoomsOfTypes(const QSet<EImplementBoomType> &types)
{
    QList<QPair<int, EImplementBoomType>> booms = GetBooms({});
    if (!types.isEmpty()) {
        const auto outside = [&](const QPair<int, EImplementBoomType> &boom) { return !types.contains(boom.second); };
        booms.erase(std::remove_if(booms.begin(), booms.end(), outside), booms.end());
    }
    return booms;
}

QList<int> TFeatureManager::GetBoomChannels(int boom, bool all)
{
    return GetBoomChannels(TParamGetter(), boom, all);
}

QList<int> TFeatureManager::GetBoomChannels(const TBaseParamGetter &src, int boom, bool all)
{
    QList<int> channels;
    for (int channel : GetRateChannels(src, all)) {
        // Only channels 0 to 8 have a boom parameter; the numbers after it are other
        // channel parameters.
        if (channel < ChannelCount && src.GetParamIndexed(Id(ChannelBoomParam), channel).toInt() == boom)
            channels.append(channel);
    }
    return channels;
}

// Looks at the product channels of the active configuration, so auxiliary channels are left out.
// Without enabledOnly, disabled channels count too.
int TFeatureManager::CountChannelsOfKinds(std::initializer_list<int> kinds, bool enabledOnly) const
{
    const TParamGetter active;
    const int count = ProductChannelCount(active);
    int counted = 0;
    for (int channel = 0; channel < count; ++channel) {
        if (enabledOnly && !IsChannelEnabled(active, channel))
            continue;
        const int kind = ChannelKind(active, channel);
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            ++counted;
    }
    return counted;
}

int TFeatureManager::CountChannelsOfKinds46(bool enabledOnly)
{
    return CountChannelsOfKinds({4, 6}, enabledOnly);
}

int TFeatureManager::CountLiquidChannels(bool enabledOnly)
{
    return CountChannelsOfKinds({0, 1, 7}, enabledOnly);
}

int TFeatureManager::CountNH3Channels(bool enabledOnly)
{
    return CountChannelsOfKinds({8}, enabledOnly);
}

// A channel passes when its first rate is above 0 and, for kinds 7 and 8, the second value that
// its rate mode asks for is too. With a first rate of 10 and a second value of 0, kind 7 in mode 3
// fails, while kind 0 passes.
bool TFeatureManager::HasPositiveRate(int channel, const QString &productKey)
{
    // The reads below add the channel to parameter numbers, so a channel outside the blocks would
    // reach other parameters.
    if (channel < 0 || channel >= Param(SeederTankCountParam) || channel >= ChannelCount)
        return false;
    // A product key changes the source of the first rate alone; the second value is still read
    // from the configuration.
    const double first = productKey.isEmpty()
        ? ConfigManager->GetParam(Id(ChannelFirstRateParam + channel)).toDouble()
        : ConfigManager->GetProductChannelValue(productKey, channel, 0).toDouble();
    const bool positive = first > 0;
    const int kind = Param(ChannelKindParam + channel);
    if (kind != 7 && kind != 8)
        return positive;
    int secondParam;
    switch (Param(ChannelRateModeParam + channel)) {
    case 3:
        secondParam = ChannelSecondRateAParam;
        break;
    case 1:
    case 2:
    case 4:
        secondParam = ChannelSecondRateBParam;
        break;
    default:
        return positive;
    }
    return positive && ConfigManager->GetParam(Id(secondParam + channel)).toDouble() > 0;
}

// Seeder drives.

int TFeatureManager::GetDriveECUKind(int drive)
{
    // Drives 0 to 3 give kind 1 and drives from 8 on give kind 2, while 4 to 7 depend on the
    // configuration. Drive 5 with configuration 3 gives 2; with a configuration outside 1 to 5 it
    // gives 0, as a negative drive does.
    if (drive < 0)
        return 0;
    if (drive <= 3)
        return 1;
    if (drive > 7)
        return 2;
    switch (Param(DriveECUConfigurationParam)) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 3:
        return 2;
    case 5:
        return 3;
    default:
        return 0;
    }
}

// Returns the lowest channel when several name the same drive, and -1 when none does.
int TFeatureManager::FindChannelOfDrive(int drive)
{
    // A negative drive number marks a channel without a drive; it names no drive.
    if (drive < 0)
        return -1;
    const int count = ProductChannelCount(TParamGetter());
    for (int channel = 0; channel < count; ++channel) {
        if (Param(ChannelDriveParam + channel) == drive)
            return channel;
    }
    return -1;
}

bool TFeatureManager::IsCalibrationDriveAllowed(int drive)
{
    const int channel = FindChannelOfDrive(drive);
    // With the calibration drive enabled, drive 0 is refused as soon as one tank has its
    // calibration flag set.
    if (drive == 0 && ConfigManager->GetParam(Id(CalibrationDriveEnabledParam)).toBool()) {
        const int tanks = Param(SeederTankCountParam);
        for (int tank = 0; tank < tanks; ++tank) {
            if (ConfigManager->GetParam(Id(TankCalibrationParam + tank)).toBool())
                return false;
        }
    }
    // Family 1 accepts drives on ECUs of any kind; the other families need kind 1.
    if (Param(ZephonFamilyParam) != 1 && GetDriveECUKind(drive) != 1)
        return false;
    // The test for -1 must come first: without a channel, the sum would address the parameter
    // before the block.
    if (channel == -1 || Param(ChannelDriveSourceParam + channel) == 2)
        return true;
    return Param(ChannelDriveModeParam + channel) == 2;
}

void TFeatureManager::CheckCalibrationDrive()
{
    const QVariant stored = ConfigManager->GetParam(Id(CalibrationDriveParam));
    // A missing value becomes -1, since converting it would give 0, which is a real drive.
    const int drive = stored.isValid() ? stored.toInt() : -1;
    // Clears the stored drive once the configuration no longer allows it. A negative value already
    // means no drive, so nothing is written for it.
    if (drive >= 0 && !IsCalibrationDriveAllowed(drive))
        ConfigManager->SetParam(Id(CalibrationDriveParam), -1, true);
}

// Down force.

int TFeatureManager::GetDownForceSetting()
{
    // A value stored for the job wins over the implement's, even when it is 0.
    return ConfigManager->HasParam(Id(JobDownForceParam)) ? Param(JobDownForceParam) : Param(ImplementDownForceParam);
}

int TFeatureManager::GetDownForceSetting(const TBaseParamGetter &implement, const TBaseParamGetter &job)
{
    return job.HasParam(Id(JobDownForceParam)) ? ParamInt(job, JobDownForceParam)
                                               : ParamInt(implement, ImplementDownForceParam);
}

// Rate sources.

bool TFeatureManager::IsRateSourceAllowed(int option, int channel)
{
    return RateSourceAllowed(option, channel, false);
}

bool TFeatureManager::IsRateSourceAllowedOnChannel(int option, int channel)
{
    return RateSourceAllowed(option, channel, true);
}

// Decides by channel kind which of the options 0 to 2 may be picked. Option 0 goes with
// prescription and option 1 with rate control; onChannel asks whether this channel is ready
// instead of whether prescription is available in general.
bool TFeatureManager::RateSourceAllowed(int option, int channel, bool onChannel)
{
    if (option < 0 || option > 2 || channel < 0 || channel >= ChannelCount)
        return false;
    // As lambdas the queries run just when the channel's kind and the option need them.
    const auto prescription = [&] { return onChannel ? IsVRCChannelReady(channel) : IsVRCAvailable(nullptr); };
    const auto rate = [this] { return IsRateControlAvailable(); };
    const auto notKinlet = [this] { return !UsesKinletPanel(); };
    switch (Param(ChannelKindParam + channel)) {
    case 0:
    case 4:
        return option == 0 ? prescription() : option == 1 ? rate() : notKinlet();
    case 3:
        return option == 1 ? rate() : option == 2 && notKinlet();
    case 5:
        // For kind 5, enabled task data can take the place of a prescription on the channel, and
        // it rules out option 1.
        if (option == 0)
            return prescription() || (onChannel && IsTaskDataEnabled());
        return option == 1 && rate() && !IsTaskDataEnabled();
    case 6:
        return option == 0 ? prescription() : option == 1 && rate();
    case 7:
    case 8:
        if (option == 2)
            return notKinlet() && IsThirdRateSourceAllowed(channel);
        return option == 0 ? prescription() : rate();
    case 10:
        return option != 0;
    default:
        return false;
    }
}

bool TFeatureManager::IsThirdRateSourceAllowed(int channel)
{
    // The restrictions concern a Zephon controller of family 0; other set-ups allow the option at
    // once.
    if (Param(ControllerTypeParam) != ZephonController || Param(ZephonFamilyParam) != 0)
        return true;
    switch (Param(ChannelDriveModeParam + channel)) {
    case 1:
        return false;
    case 0: {
        const QString model = ConfigManager->GetParam(Id(ChannelECUModelParam + channel)).toString();
        if (!model.contains(QLatin1String("J7W")) && !model.contains(QLatin1String("QSU-2")))
            return true;
        // Held over both the lookup and the status read, because DestroyECUInterfaces removes the
        // logic objects under the write lock.
        QReadLocker locker(&m_lock);
        const TBaseECURateLogic *logic = RateLogicLocked(channel);
        // A status of exactly -1 refuses the option; a channel without a logic object is allowed
        // it.
        return !(logic && logic->GetChannelStatus(0).Status == -1.0f);
    }
    default:
        return true;
    }
}

// What the map legends ask of the implement.

namespace {

constexpr int ChannelRateKindParam = 12380;
constexpr int ImplementType3 = 3;
constexpr int ImplementType6 = 6;

constexpr EUnitsContext LiquidPerArea = EUnitsContext(7);
constexpr EUnitsContext DryPerArea = EUnitsContext(6);
constexpr EUnitsContext DryPerHour = EUnitsContext(10);

// Writes both fields, so a unit without a context gets context 0 instead of keeping an old one.
void SetUnit(TUnits::TUnitInfo &unit, int type, EUnitsContext context = EUnitsContext(0))
{
    unit.unitsType = EUnitsType(type);
    unit.unitsContext = context;
}

} // namespace

bool TFeatureManager::HasRateChannels()
{
    return GetRateChannelCount() > 0;
}

void TFeatureManager::GetRateUnitInfo(int channel, TUnits::TUnitInfo &unit)
{
    GetRateUnitInfo(TParamGetter(), channel, TParamGetter(), unit);
}

// Implement types 3 and 6 settle the unit before the channel's kind is looked at. src2 matters for
// kind 10 alone, where a job's down force setting wins over the implement's: 0 gives unit 82,
// other values give 95. A kind that is not listed leaves the unit cleared.
void TFeatureManager::GetRateUnitInfo(const TBaseParamGetter &src, int channel, const TBaseParamGetter &src2,
                                      TUnits::TUnitInfo &unit)
{
    unit.Clear();
    const int selector = src.GetParamIndexed(Id(ChannelRateKindParam), channel).toInt();
    switch (ImplementType(src)) {
    case ImplementType3:
        SetUnit(unit, 126);
        return;
    case ImplementType6:
        GetSeederRateUnitInfo(selector, unit);
        return;
    default:
        break;
    }
    switch (ChannelKind(src, channel)) {
    case 0:
    case 7:
        SetUnit(unit, TUnits::GetLiquidVolumePerAreaUnits(), LiquidPerArea);
        break;
    case 1:
        SetUnit(unit, 33);
        break;
    case 4:
    case 6:
        SetUnit(unit, TUnits::GetDryVolumePerAreaUnits(), DryPerArea);
        break;
    case 8:
        SetUnit(unit, 104);
        break;
    case 10:
        SetUnit(unit, GetDownForceSetting(src, src2) != 0 ? 95 : 82);
        break;
    case 11:
        GetSeederRateUnitInfo(selector, unit);
        break;
    default:
        break;
    }
}

// Selector 99 sets just the custom text "%"; a selector that is not listed leaves the unit
// cleared, so nothing old stays in it.
void TFeatureManager::GetSeederRateUnitInfo(int selector, TUnits::TUnitInfo &unit)
{
    unit.Clear();
    switch (selector) {
    case 6:
        SetUnit(unit, TUnits::GetDryVolumePerAreaUnits(), DryPerArea);
        break;
    case 87:
        SetUnit(unit, TUnits::GetDryVolumePerHourUnits(), DryPerHour);
        break;
    case 99:
        unit.customUnit = QStringLiteral("%");
        break;
    case 151:
        SetUnit(unit, 19);
        break;
    default:
        break;
    }
}

bool TFeatureManager::IsPartnerController()
{
    // The leading :: picks the free function. Without it the name would find this method, which
    // takes no argument.
    return ::IsPartnerController(Param(ControllerTypeParam));
}

bool TFeatureManager::IsHarvesterController()
{
    return Param(ControllerTypeParam) == HarvesterController;
}

TBaseECUSpeedOutput *TFeatureManager::GetSpeedOutput()
{
    QReadLocker locker(&m_lock);
    return m_speedOutput;
}

namespace {

constexpr int ChannelModeValueAParam = 7811;

// The channel's value for its control mode: modes 1 and 2, 3 and 4 each keep their own;
// any other mode has none, which counts as present.
bool HasControlModeValue(const TBaseParamGetter &src, int channel)
{
    int id = 0;
    switch (ParamInt(src, ChannelRateModeParam + channel)) {
    case 1:
    case 2:
        id = ChannelModeValueAParam;
        break;
    case 3:
        id = ChannelSecondRateAParam;
        break;
    case 4:
        id = ChannelSecondRateBParam;
        break;
    default:
        return true;
    }
    // A missing value converts to 0 and so counts as absent, like a stored 0.
    return src.GetParam(Id(id + channel)).toDouble() > 0.0;
}

} // namespace

bool TFeatureManager::IsChannelCalibrated(int channel, const QString &profileName)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    // A profile named A is looked for as A/A plus the extension below the implements folder. The
    // object is built for an empty name too, but src then refers to the active configuration and
    // this one is not queried.
    const TParamPeeker stored(drive + TSystemSettings::ImplementsFolder + "/" + profileName + "/" + profileName
                              + TSystemSettings::IniExtension);
    const TParamGetter live;
    const TBaseParamGetter &src = profileName.isEmpty() ? static_cast<const TBaseParamGetter &>(live) : stored;
    if (channel < 0 || channel >= ParamInt(src, SeederTankCountParam))
        return false;
    if (src.GetParam(Id(ChannelFirstRateParam + channel)).toDouble() <= 0.0)
        return false;
    const int type = ParamInt(src, ChannelKindParam + channel);
    // Kinds other than 7 and 8 need no more than the first rate.
    return (type != 7 && type != 8) || HasControlModeValue(src, channel);
}
bool TFeatureManager::IsControllerType0Spreader() const
{
    return Param(6565) == 0 && Param(6564) == 1;
}

bool TFeatureManager::HasRateChannels(const TBaseParamGetter &src)
{
    return GetRateChannelCount(src) > 0;
}

QList<int> TFeatureManager::GetBoomRateChannels(const TBaseParamGetter &src, int boom, bool all)
{
    QList<int> channels;
    for (int channel : GetRateChannels(src, all)) {
        if (src.GetParamIndexed(EParamID(6843), channel).toInt() == boom)
            channels.append(channel);
    }
    return channels;
}

bool TFeatureManager::IsControllerTypeInRange(const TBaseParamGetter &src)
{
    const int type = ParamInt(src, 6565);
    // Both ends belong to the range, the same span for which KinletLibraryName has plug-in files:
    // 4 and 13 pass, 3 and 14 do not.
    return type >= 4 && type <= 13;
}
