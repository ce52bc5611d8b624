/*
 * Answers whether the implement is ready to work: calibrated, its control interfaces ready and its
 * fans fast enough. IsImplementCalibrated picks the check for the implement type. Each check walks
 * the rate channels or bins, while a readiness override on any channel it covers lifts the whole
 * result. The file-local helpers test single calibration values. AreControlInterfacesReady and
 * IsFanSpeedSufficient are separate questions and don't depend on the calibration result.
 * Everything is read fresh from the console parameters and the feature manager, and no result is
 * kept between calls.
 */
#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TFeatureManager.h"
#include "TVerdaControllerShared.h"

using namespace VerdaControllerShared;

namespace {

constexpr EParamID SpreaderChannelParam = EParamID(6574);
constexpr EParamID FirstTankEnabledParam = EParamID(6834);
constexpr EParamID FirstControlModeParam = EParamID(7766);
// The channel or bin number is added to these ids, and the four bases lie nine apart: index 8 of
// the first is 7144, while index 9 would be 7145, the start of the second. An index must therefore
// stay below nine.
constexpr EParamID FirstCalibrationParam = EParamID(7136);
constexpr EParamID SecondCalibrationParam = EParamID(7145);
constexpr EParamID ThirdCalibrationParam = EParamID(7154);
constexpr EParamID FourthCalibrationParam = EParamID(7163);
constexpr EParamID FirstCalibrationSelectorParam = EParamID(7352);
constexpr EParamID FirstModeValueParam = EParamID(7811);
constexpr EParamID ThirdModeValueParam = EParamID(7775);
constexpr EParamID FourthModeValueParam = EParamID(7820);
constexpr EParamID SpreaderBinCountParam = EParamID(12186);
constexpr EParamID FourValueBinsParam = EParamID(12281);
constexpr EParamID SpreaderSettingAParam = EParamID(12347);
constexpr EParamID SpreaderSettingBParam = EParamID(12351);
constexpr EParamID FirstFourthValueOnlyParam = EParamID(12352);
constexpr EParamID GroundSpeedSourceParam = EParamID(6517);
constexpr EParamID SecondGroupParam = EParamID(9580);
constexpr EParamID SecondGroupAskedParam = EParamID(9588);
constexpr EParamID SecondGroupCountParam = EParamID(9589);
constexpr EParamID FanStartSpeedParam = EParamID(9631);
constexpr EParamID FirstFanMonitoredParam = EParamID(9448);

constexpr int OwnSectionRateController = 0;
constexpr int SprayerType = 0;
constexpr int SpreaderType = 1;
constexpr int SeederType = 4;
// Booms of this type have no section interface to ask.
constexpr int BoomWithoutInterface = 3;
constexpr int WheelSensorSpeedSource = 1;
// The second channel group's channels follow the first group's eight.
constexpr int SecondGroupFirstChannel = 8;

bool IsCalibrated(EParamID base, int index)
{
    // Strictly above zero: a value of 0 or below counts as not calibrated.
    return ConsoleParam(EParamID(base + index)).toDouble() > 0.0;
}

bool IsWheelFactorCalibrated()
{
    return ConsoleParam(WheelFactorParam).toDouble() > 0.0;
}

// The calibration values one sprayer channel needs: the value of its control mode, then
// by its channel type the first value or, for type 1, as many as its selector asks.
bool IsSprayerChannelCalibrated(int channel)
{
    // Control modes 1 and 2 share one value, 3 and 4 have their own, and any other mode needs
    // none. A missing value ends the check before the channel type is looked at.
    switch (ConsoleParam(EParamID(FirstControlModeParam + channel)).toInt()) {
    case 1:
    case 2:
        if (!IsCalibrated(FirstModeValueParam, channel))
            return false;
        break;
    case 3:
        if (!IsCalibrated(ThirdModeValueParam, channel))
            return false;
        break;
    case 4:
        if (!IsCalibrated(FourthModeValueParam, channel))
            return false;
        break;
    default:
        break;
    }
    switch (ConsoleParam(EParamID(FirstRateChannelTypeParam + channel)).toInt()) {
    case 0:
        return IsCalibrated(FirstCalibrationParam, channel);
    case 1: {
        const int needed = ConsoleParam(EParamID(FirstCalibrationSelectorParam + channel)).toInt();
        // Selector 3 needs the third, second and first values, 2 needs the second and first, and 1
        // just the first. With 0 or less the channel passes without any.
        if (needed <= 0)
            return true;
        if (needed == 3 && !IsCalibrated(ThirdCalibrationParam, channel))
            return false;
        if (needed >= 2 && !IsCalibrated(SecondCalibrationParam, channel))
            return false;
        return IsCalibrated(FirstCalibrationParam, channel);
    }
    default:
        // Channel types other than 0 and 1 need no further value, so the control mode's value
        // alone has decided.
        return true;
    }
}

bool IsSpreaderBinCalibrated(int bin, bool fourValues)
{
    if (!fourValues)
        return IsCalibrated(FirstCalibrationParam, bin);
    // The flag is kept per bin, so in one spreader some bins may need only the fourth value while
    // others need all four.
    if (ConsoleParam(EParamID(FirstFourthValueOnlyParam + bin)).toBool())
        return IsCalibrated(FourthCalibrationParam, bin);
    return IsCalibrated(FirstCalibrationParam, bin) && IsCalibrated(SecondCalibrationParam, bin)
           && IsCalibrated(ThirdCalibrationParam, bin) && IsCalibrated(FourthCalibrationParam, bin);
}

} // namespace

bool TVerdaController::IsAnyReadinessOverridden(int count)
{
    if (!m_featureManager)
        return false;
    // One overridden channel is enough. Channels without a rate logic are skipped, and a count of
    // 0 gives false.
    for (int channel = 0; channel < count; ++channel) {
        const TBaseECURateLogic *logic = m_featureManager->GetRateLogic(channel);
        if (logic && logic->IsReadinessOverridden())
            return true;
    }
    return false;
}

bool TVerdaController::PassesWheelFactorStep(bool result)
{
    // The factor is asked for only when a wheel sensor exists and is the chosen speed source. The
    // step can turn a good result into a bad one, but never the reverse.
    if (m_featureManager && m_featureManager->GetWheelSensor()
        && ConsoleParam(GroundSpeedSourceParam).toInt() == WheelSensorSpeedSource)
        return result && IsWheelFactorCalibrated();
    return result;
}

bool TVerdaController::IsSprayerCalibrated()
{
    bool result = true;
    bool overridden = false;
    const int channels = ConsoleParam(TankCountParam).toInt();
    if (m_featureManager && m_featureManager->IsRateControlAvailable() && channels >= 1) {
        overridden = IsAnyReadinessOverridden(channels);
        // An override skips the loop, and the first channel that fails ends it. Without rate
        // control or channels the result stays true, and only the wheel factor can fail.
        for (int channel = 0; !overridden && result && channel < channels; ++channel)
            result = IsSprayerChannelCalibrated(channel);
    }
    // The override is joined last, so it also outweighs a missing wheel factor.
    return PassesWheelFactorStep(result) || overridden;
}

bool TVerdaController::IsSpreaderCalibrated()
{
    bool result = true;
    bool overridden = false;
    if (m_featureManager && m_featureManager->IsRateControlAvailable()) {
        const int bins = ConsoleParam(SpreaderBinCountParam).toInt();
        overridden = IsAnyReadinessOverridden(bins);
        if (!overridden) {
            const bool fourValues = ConsoleParam(FourValueBinsParam).toBool();
            // With four values per bin, at least one of the two settings must differ from zero. If
            // both are 0, the result is false and no bin is looked at.
            result = !fourValues || ConsoleParam(SpreaderSettingAParam).toDouble() != 0.0
                     || ConsoleParam(SpreaderSettingBParam).toDouble() != 0.0;
            for (int bin = 0; result && bin < bins; ++bin)
                result = IsSpreaderBinCalibrated(bin, fourValues);
        }
    }
    return PassesWheelFactorStep(result) || overridden;
}

bool TVerdaController::IsSpreaderChannelReady()
{
    const TBaseECURateLogic *logic =
        m_featureManager ? m_featureManager->GetRateLogic(ConsoleParam(SpreaderChannelParam).toInt()) : nullptr;
    // A missing rate logic counts as not ready, so the caller goes on to the calibration check.
    return logic && !logic->GetStatus().ApplicationHeld;
}

bool TVerdaController::IsSeederCalibrated()
{
    bool result = true;
    bool overridden = false;
    if (m_featureManager && m_featureManager->IsRateControlAvailable()) {
        const int channels = m_featureManager->GetRateChannelCount();
        if (channels >= 1)
            overridden = IsAnyReadinessOverridden(channels);
        for (int channel = 0; !overridden && result && channel < channels; ++channel) {
            // Channels that are not enabled are passed over, so an unused one without calibration
            // does not hold the seeder back.
            if (ConsoleParam(EParamID(FirstTankEnabledParam + channel)).toBool())
                result = m_featureManager->IsChannelCalibrated(channel, QString());
        }
    }
    // Unlike the sprayer and the spreader, the seeder needs its wheel factor whether or
    // not the implement reports a wheel sensor.
    if (ConsoleParam(GroundSpeedSourceParam).toInt() == WheelSensorSpeedSource)
        return overridden || (IsWheelFactorCalibrated() && result);
    return overridden || result;
}

bool TVerdaController::AreControlInterfacesReady()
{
    const int controller = ConsoleParam(ControllerTypeParam).toInt();
    // Controllers outside this group are not asked about anything here and count as ready.
    const bool ownLogic =
        controller == OwnSectionRateController || controller == SeederController
        || (m_featureManager && (m_featureManager->IsPartnerController() || m_featureManager->IsHarvesterController()));
    bool ready = true;
    if (!ownLogic || !m_featureManager)
        return ready;
    // Every interface is asked, also after one has failed, so that each reports.
    const auto ask = [&ready](bool answer) { ready = answer && ready; };
    for (int tank = 0; tank < ConsoleParam(TankCountParam).toInt(); ++tank) {
        const TBaseECURateLogic *logic = m_featureManager->GetRateLogic(tank);
        if (logic && ConsoleParam(EParamID(FirstTankEnabledParam + tank)).toBool())
            ask(logic->IsReady());
    }
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        // The boom is left out rather than counted as failed. The same holds for a boom whose
        // logic is missing.
        if (ConsoleParam(EParamID(FirstBoomTypeParam + boom)).toInt() == BoomWithoutInterface)
            continue;
        if (const TBaseECULogic *logic = m_featureManager->GetECULogic(boom))
            ask(logic->IsReady());
    }
    if (ConsoleParam(SecondGroupParam).toBool() && ConsoleParam(SecondGroupAskedParam).toBool()) {
        const int channels = ConsoleParam(SecondGroupCountParam).toInt();
        for (int index = 0; index < channels; ++index) {
            // Index 0 of the second group is rate logic 8 and index 3 is 11. Without the offset
            // the first group's channels would be asked again.
            if (const TBaseECURateLogic *logic = m_featureManager->GetRateLogic(index + SecondGroupFirstChannel))
                ask(logic->IsReady());
        }
    }
    return ready;
}

bool TVerdaController::IsImplementCalibrated()
{
    // These controllers pass without a calibration check, whatever implement type the profile
    // names, so this must stay ahead of the switch.
    if (m_featureManager && (m_featureManager->IsPartnerController() || m_featureManager->IsHarvesterController()))
        return true;
    switch (ConsoleParam(ImplementTypeParam).toInt()) {
    case SeederType:
        return IsSeederCalibrated();
    case SprayerType:
        return IsSprayerCalibrated();
    case SpreaderType:
        // A spreader channel that is not held is enough by itself. The calibration values are read
        // only when it isn't ready.
        return IsSpreaderChannelReady() || IsSpreaderCalibrated();
    default:
        // An implement type without a check of its own counts as not calibrated.
        return false;
    }
}

bool TVerdaController::IsFanSpeedSufficient()
{
    const double startSpeed = ConsoleParam(FanStartSpeedParam).toDouble();
    // A start speed of 0 turns the check off, as does missing rate control.
    if (!m_featureManager || !m_featureManager->IsRateControlAvailable() || startSpeed == 0.0)
        return true;
    if (IsAnyReadinessOverridden(m_featureManager->GetRateChannelCount()))
        return true;
    // Asked separately because the loop above ends before the channel count: with a count of 8 it
    // covers 0 to 7 and leaves out channel 8.
    if (const TBaseECURateLogic *logic = m_featureManager->GetRateLogic(SecondGroupFirstChannel)) {
        if (logic->IsReadinessOverridden())
            return true;
    }
    const TBaseECUSeederDeviceLogic *seeder = m_featureManager->GetSeederDeviceLogic();
    const int fans = ConsoleParam(FanCountParam).toInt();
    for (int fan = 0; seeder && fan < fans; ++fan) {
        // With a start speed of 3000, a monitored fan at 2900 fails and one at exactly 3000
        // passes. Fans that aren't monitored don't count, and without a seeder logic the loop
        // doesn't run, so the answer is true.
        if (ConsoleParam(EParamID(FirstFanMonitoredParam + fan)).toBool() && seeder->GetFanSpeed(fan) < startSpeed)
            return false;
    }
    return true;
}
