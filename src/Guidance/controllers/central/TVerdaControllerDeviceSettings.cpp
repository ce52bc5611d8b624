#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "GpsNumbers.h"
#include "TGPSAPI.h"
#include "TSteeringAPI.h"
#include "TVerdaControllerShared.h"

using namespace VerdaControllerShared;

namespace {

constexpr EParamID LBandRegionParam = EParamID(12572);
constexpr EParamID CDGPSRegionParam = EParamID(12573);
constexpr EParamID RTKProtocolParam = EParamID(12574);
constexpr EParamID CorrectionBaudRateParam = EParamID(12575);
constexpr EParamID LBandFrequencyParam = EParamID(12597);
constexpr EParamID LBandBaudRateParam = EParamID(12598);
constexpr EParamID LBandServiceIdParam = EParamID(12599);
constexpr EParamID LBandScramblerParam = EParamID(12600);
constexpr EParamID CDGPSFrequencyParam = EParamID(12601);
constexpr EParamID GuidelineTriggerModeParam = EParamID(12728);

constexpr int CDGPSSource = 10;
constexpr int LastCorrectionSource = 22;
constexpr int CDGPSBaudRate = 4800;
constexpr int GPSTriggeredRecording = 2;

// The sources whose set-up asks region, frequency, baud rate, service id and scrambler.
bool IsLBandSource(int source)
{
    switch (source) {
    case 7:
    case 8:
    case 9:
    case 17:
    case 18:
    case 19:
    case 22:
        return true;
    default:
        return false;
    }
}

QByteArray Latin1Param(EParamID id)
{
    return ConsoleParam(id).toString().toLatin1();
}

} // namespace

void TVerdaController::ApplyCorrectionSettings()
{
    TCorrectionSettings settings;
    settings.source = ConsoleParam(CorrectionSourceParam).toInt();
    if (IsLBandSource(settings.source)) {
        settings.frequency = ConsoleParam(LBandFrequencyParam).toInt();
        settings.baudRate = ConsoleParam(LBandBaudRateParam).toInt();
        settings.region = ConsoleParam(LBandRegionParam).toInt();
        settings.serviceId = Latin1Param(LBandServiceIdParam);
        settings.scramblerVector = Latin1Param(LBandScramblerParam);
    } else if (settings.source == CDGPSSource) {
        settings.frequency = ConsoleParam(CDGPSFrequencyParam).toInt();
        settings.baudRate = CDGPSBaudRate;
        settings.region = ConsoleParam(CDGPSRegionParam).toInt();
    } else if (settings.source >= 0 && settings.source <= LastCorrectionSource) {
        settings.baudRate = ConsoleParam(CorrectionBaudRateParam).toInt();
    }
    if (!m_gpsAPI)
        return;
    settings.option = ConsoleParam(RTKProtocolParam).toInt();
    settings.glonassEnabled = m_gpsAPI->IsGlonassEnabled();
    settings.settingFlagA = m_gpsAPI->GetSettingFlagA();
    settings.settingFlagB = m_gpsAPI->GetSettingFlagB();
    settings.sourceSettingFlag = m_gpsAPI->GetSourceSettingFlag(settings.source);
    m_gpsAPI->SetupSBAS(settings);
}

void TVerdaController::SetAdaptiveCurveRecordingFlag(bool flag)
{
    if (ConsoleParam(GuidanceModeParam).toInt() != AdaptiveCurveMode
        || ConsoleParam(GuidelineTriggerModeParam).toInt() != GPSTriggeredRecording)
        return;
    if (m_steeringAPI && m_steeringAPI->IsRecording())
        m_steeringAPI->SetRecordingOption(flag);
}
