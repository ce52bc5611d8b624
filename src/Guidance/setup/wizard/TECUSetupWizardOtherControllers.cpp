#include "TECUSetupWizard.h"

#include "ParamIds.h"
#include "TConfigManager.h"
#include "TRemoteViewECUManager.h"
#include "TVerdaController.h"

#include <algorithm>

// The small, fixed implement descriptions of other makers' controllers, of an implement
// controller seen through remote view and of the harvester's yield monitor.

namespace {

constexpr int RavenSprayer = 4;
constexpr int AmatronPlus = 6;
constexpr int BogballeSpreader = 8;
constexpr int Kverneland = 9;
constexpr int RateControlOnly = 2;
// The partners' implements are described as 10 m wide, whatever their sections.
constexpr float PartnerImplementWidth = 10.0f;
constexpr int YieldBooms = 2;
constexpr int YieldSectionsPerBoom = 50;
constexpr float YieldSectionWidth = 0.32f;
constexpr int YieldChannelType = 11;
constexpr int FieldStar2Monitor = 0;

constexpr EParamID SectionWidthParam = EParamID(1633);
constexpr EParamID SectionSwitchParam = EParamID(2833);
constexpr EParamID SectionOnDelayParam = EParamID(4033);
constexpr EParamID SectionOffDelayParam = EParamID(5233);
constexpr int FirstBoomSectionsParam = 48;
constexpr int FirstBoomWidthParam = 12;
constexpr EParamID SwitchCountParam = EParamID(54);
constexpr EParamID BogballeModelParam = EParamID(7098);
constexpr EParamID BidirectionalParam = EParamID(7099);
constexpr int FirstChannelUnitParam = 12380;
constexpr int FirstChannelBoomParam = 6843;

void Write(EParamID id, const QVariant &value)
{
    ConfigManager->SetParam(id, value, true);
}

void Write(int id, const QVariant &value)
{
    Write(EParamID(id), value);
}

} // namespace

void TECUSetupWizard::ApplyPartnerConfiguration()
{
    const bool rateOnly = m_implementControl == RateControlOnly;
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
    Write(ParamIds::FirstBoomSectionCount, controller);

    const int sections = m_sectionCount;
    const float width = PartnerImplementWidth / float(sections);
    const int channels = std::clamp(m_tankCount, 0, int(TankSlots));
    Write(ParamIds::TankCount, unsigned(channels));
    Write(ParamIds::BoomCount, 1);
    Write(FirstBoomSectionsParam, sections);
    Write(FirstBoomSectionsParam, sections);
    for (int section = 0; section < sections; ++section) {
        ConfigManager->SetParamIndexed(SectionWidthParam, 0, section, double(width), true);
        ConfigManager->SetParamIndexed(SectionSwitchParam, 0, section, 0, true);
    }
    Write(FirstBoomWidthParam, double(width * float(sections)));
    Write(SwitchCountParam, 1);
    for (int channel = 0; channel < channels; ++channel) {
        Write(ParamIds::FirstChannelType + channel, m_tankType[std::size_t(channel)]);
        Write(ParamIds::FirstChannelName + channel, m_tankName[std::size_t(channel)]);
    }
    if (m_ecuType == BogballeSpreader)
        Write(BogballeModelParam, m_bogballeModel);
    Write(BidirectionalParam, m_communicationMode != 0);
}

void TECUSetupWizard::ApplyRemoteViewEcuConfiguration()
{
    Write(ParamIds::TankCount, 1u);
    TVerdaController *controller = VerdaControllerPtr;
    TRemoteViewECUManager *remote = controller ? controller->m_remoteViewECUManager : nullptr;
    if (!remote)
        return;
    Write(ParamIds::FirstChannelType, remote->GetECUType());
    Write(ParamIds::FirstChannelName, remote->GetECUName());
}

void TECUSetupWizard::ApplyYieldMonitorConfiguration()
{
    Write(EParamID(7095), m_yieldMonitorType);
    Write(EParamID(7096), false);
    Write(EParamID(13782), true);
    Write(EParamID(13781), true);
    Write(ParamIds::TankCount, 5u);
    Write(ParamIds::BoomCount, YieldBooms);
    for (int boom = 0; boom < YieldBooms; ++boom) {
        Write(FirstBoomSectionsParam + boom, YieldSectionsPerBoom);
        Write(ParamIds::FirstBoomSectionCount + boom, YieldSectionsPerBoom);
        Write(FirstBoomWidthParam + boom, double(YieldSectionsPerBoom * YieldSectionWidth));
        for (int section = 0; section < YieldSectionsPerBoom; ++section) {
            ConfigManager->SetParamIndexed(SectionWidthParam, boom, section, double(YieldSectionWidth), true);
            ConfigManager->SetParamIndexed(SectionOnDelayParam, boom, section, 0, true);
            ConfigManager->SetParamIndexed(SectionOffDelayParam, boom, section, 0, true);
        }
    }
    Write(ParamIds::FirstBoomName, QStringLiteral("Combine"));
    Write(ParamIds::FirstBoomName + 1, QStringLiteral("Yield"));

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
        Write(ParamIds::FirstChannelType + channel, YieldChannelType);
        Write(ParamIds::FirstChannelName + channel, tr(c.name));
        Write(FirstChannelUnitParam + channel, c.unit);
        Write(FirstChannelBoomParam + channel, c.boom);
        ++channel;
    }
    if (m_yieldMonitorType == FieldStar2Monitor)
        Write(EParamID(6888), 13744);
}
