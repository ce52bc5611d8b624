/*
 * Writes complete implement descriptions for setups in which the operator enters few details or
 * none. Each of the three methods stands alone and stores a channel count together with the
 * channels it can describe; the partner and yield monitor methods also lay out booms and sections.
 * Values go out through GPSSetupRows::SetParam, with per-section values going to ConfigManager by
 * boom and section index. Parameters that belong to a list are addressed as the first id plus the
 * boom or channel number, so the counts written must agree with the entries filled.
 */
#include "TECUSetupWizard.h"

#include "GPSSetupRows.h"
#include "ParamIds.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TRemoteViewECUManager.h"
#include "TVerdaController.h"

#include <algorithm>

// The small, fixed implement descriptions of other makers' controllers, of an implement
// controller seen through remote view and of the harvester's yield monitor.

namespace {

// Compared with m_ecuType, next to the named ECU types used in the same switch.
constexpr int AmatronPlus = 6;
constexpr int Kverneland = 9;
constexpr int RateControlOnly = 2;
// The partners' implements are described as 10 m wide, whatever their sections.
constexpr float PartnerImplementWidth = 10.0f;
constexpr int YieldBooms = 2;
constexpr int YieldSectionsPerBoom = 50;
constexpr float YieldSectionWidth = 0.32f;
constexpr int YieldChannelType = 11;
constexpr int FieldStar2Monitor = 0;

constexpr EParamID SectionSwitchParam = EParamID(2833);
constexpr EParamID SectionOnDelayParam = EParamID(4033);
constexpr EParamID SectionOffDelayParam = EParamID(5233);
constexpr int FirstBoomSectionsParam = 48;
constexpr int FirstBoomWidthParam = 12;
constexpr EParamID BogballeModelParam = EParamID(7098);
constexpr EParamID BidirectionalParam = EParamID(7099);
constexpr int FirstChannelUnitParam = 12380;
constexpr int FirstChannelBoomParam = 6843;

} // namespace

void TECUSetupWizard::ApplyPartnerConfiguration()
{
    const bool rateOnly = m_implementControl == RateControlOnly;
    // Stays 1 for types without a case of their own, and for AmatronPlus and BogballeSpreader when
    // only the rate is controlled. With section control, AmatronPlus gets 31 instead.
    int controller = 1;
    switch (m_ecuType) {
    case RavenSprayer:
        controller = 10;
        break;
    case AmatronPlus:
        controller = rateOnly ? 1 : 31;
        break;
    case BogballeSpreader:
        controller = rateOnly ? 1 : 8;
        break;
    case Kverneland:
        controller = 13;
        break;
    default:
        break;
    }
    GPSSetupRows::SetParam(ParamIds::FirstBoomSectionCount, controller);

    const int sections = m_sectionCount;
    // The fixed width is shared out evenly: 8 sections are 1.25 m each, and the boom width written
    // below multiplies back to 10 m.
    const float width = PartnerImplementWidth / float(sections);
    // Limits the loop below to the entries that m_tankType and m_tankName have, and keeps the
    // stored count equal to the channels written.
    const int channels = std::clamp(m_tankCount, 0, int(TankSlots));
    GPSSetupRows::SetParam(ParamIds::TankCount, unsigned(channels));
    GPSSetupRows::SetParam(ParamIds::BoomCount, 1);
    GPSSetupRows::SetParam(FirstBoomSectionsParam, sections);
    GPSSetupRows::SetParam(FirstBoomSectionsParam, sections);
    for (int section = 0; section < sections; ++section) {
        ConfigManager->SetParamIndexed(SectionWidthParam, 0, section, double(width), true);
        ConfigManager->SetParamIndexed(SectionSwitchParam, 0, section, 0, true);
    }
    GPSSetupRows::SetParam(FirstBoomWidthParam, double(width * float(sections)));
    // A single switch goes with the switch value 0 that each section received above.
    GPSSetupRows::SetParam(SwitchCountParam, 1);
    for (int channel = 0; channel < channels; ++channel) {
        GPSSetupRows::SetParam(ParamIds::FirstChannelType + channel, m_tankType[std::size_t(channel)]);
        GPSSetupRows::SetParam(ParamIds::FirstChannelName + channel, m_tankName[std::size_t(channel)]);
    }
    if (m_ecuType == BogballeSpreader)
        GPSSetupRows::SetParam(BogballeModelParam, m_bogballeModel);
    // Any communication mode other than 0 is stored as true.
    GPSSetupRows::SetParam(BidirectionalParam, m_communicationMode != 0);
}

void TECUSetupWizard::ApplyRemoteViewEcuConfiguration()
{
    // Written before the manager is looked up, so one channel is described even without remote
    // view; its type and name then keep their stored values.
    GPSSetupRows::SetParam(ParamIds::TankCount, 1u);
    TVerdaController *controller = VerdaControllerPtr;
    TRemoteViewECUManager *remote = controller ? controller->m_remoteViewECUManager : nullptr;
    if (!remote)
        return;
    GPSSetupRows::SetParam(ParamIds::FirstChannelType, remote->GetECUType());
    GPSSetupRows::SetParam(ParamIds::FirstChannelName, remote->GetECUName());
}

void TECUSetupWizard::ApplyYieldMonitorConfiguration()
{
    GPSSetupRows::SetParam(EParamID(7095), m_yieldMonitorType);
    GPSSetupRows::SetParam(EParamID(7096), false);
    GPSSetupRows::SetParam(EParamID(13782), true);
    GPSSetupRows::SetParam(EParamID(13781), true);
    // Must match the number of entries in the channels table below, which fills one channel per
    // entry.
    GPSSetupRows::SetParam(ParamIds::TankCount, 5u);
    GPSSetupRows::SetParam(ParamIds::BoomCount, YieldBooms);
    for (int boom = 0; boom < YieldBooms; ++boom) {
        GPSSetupRows::SetParam(FirstBoomSectionsParam + boom, YieldSectionsPerBoom);
        GPSSetupRows::SetParam(ParamIds::FirstBoomSectionCount + boom, YieldSectionsPerBoom);
        // 50 sections of 0.32 m make 16 m for each boom, stored in parameters 12 and 13.
        GPSSetupRows::SetParam(FirstBoomWidthParam + boom, double(YieldSectionsPerBoom * YieldSectionWidth));
        for (int section = 0; section < YieldSectionsPerBoom; ++section) {
            ConfigManager->SetParamIndexed(SectionWidthParam, boom, section, double(YieldSectionWidth), true);
            ConfigManager->SetParamIndexed(SectionOnDelayParam, boom, section, 0, true);
            ConfigManager->SetParamIndexed(SectionOffDelayParam, boom, section, 0, true);
        }
    }
    // These positions are what the boom column of the channels table refers to: 0 is "Combine" and
    // 1 is "Yield".
    GPSSetupRows::SetParam(ParamIds::FirstBoomName, QStringLiteral("Combine"));
    GPSSetupRows::SetParam(ParamIds::FirstBoomName + 1, QStringLiteral("Yield"));

    // The position in this table is the channel number. "Moisture" is channel 2, so its unit 99
    // goes to parameter 12382 and its boom 1 to parameter 6845.
    const struct
    {
        const char *name;
        int unit;
        int boom;
    } channels[] = {
        {QT_TR_NOOP("Wet Yield"), 6, 1}, {QT_TR_NOOP("Dry Yield"), 6, 1}, {QT_TR_NOOP("Moisture"), 99, 1},
        {QT_TR_NOOP("Raw Yield"), 87, 0}, {QT_TR_NOOP("Cut Rate"), 151, 0},
    };
    int channel = 0;
    for (const auto &c : channels) {
        GPSSetupRows::SetParam(ParamIds::FirstChannelType + channel, YieldChannelType);
        // QT_TR_NOOP only marks the table's texts for translation; the lookup happens here, in the
        // language in use when the configuration is applied.
        GPSSetupRows::SetParam(ParamIds::FirstChannelName + channel, tr(c.name));
        GPSSetupRows::SetParam(FirstChannelUnitParam + channel, c.unit);
        GPSSetupRows::SetParam(FirstChannelBoomParam + channel, c.boom);
        ++channel;
    }
    // Written for this monitor type only; the others leave the parameter as it is. The editing of
    // seeders uses the same id for the capacity of the first tank.
    if (m_yieldMonitorType == FieldStar2Monitor)
        GPSSetupRows::SetParam(EParamID(6888), 13744);
}
