/*
 * Answers questions about the GPS receiver: some with a plain "nothing to report", others from the
 * configuration, the receiver's own getters or the controller services. It also judges heading
 * jumps for reverse detection and turns numeric codes into display names. The controller services
 * may be absent, so each use of them is guarded by a null check.
 */
#include "TGPSAPI.h"

#include "GpsNumbers.h"

#include "CorrectionSourceNames.h"
#include "SRTKLinkStatus.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGpsControllerServices.h"
#include "TReceiverCorrectionInfo.h"
#include "TUserLogAccessor.h"

#include <QObject>

#include <cmath>

namespace {

constexpr EParamID CorrectionOptionParam = EParamID(12574);
constexpr EParamID CorrectionBaudRateParam = EParamID(12575);

// A heading jump above a quarter turn counts as a change of driving direction; the
// comparison is made in float, like the headings.
constexpr float ReverseHeadingJump = 1.5707964f;

// The reverse test's entries share one filter and carry no source.
constexpr int ReverseLogCategory = 255;
constexpr int ReverseLogKind = 1;
constexpr int ReverseLogFlag = 0;
constexpr int ReverseLogLevel = 9;

void LogReverseTest(const QString &message)
{
    if (ConfigManager->IsUserLogEnabled(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel))
        UserLogAccessorPtr->Log(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel, message,
                                QString());
}

// Only the exact text "n/a" is translated; a real version or number passes through unchanged.
QString TranslatedUnknown(const QString &text)
{
    return text == QLatin1String("n/a") ? QObject::tr("n/a") : text;
}

} // namespace

bool TGPSAPI::GetRTKDiagnostics(SRTKLinkStatus &status)
{
    // Only the state is cleared. The links keep whatever the caller had in them, so the false
    // result has to be checked before they are read.
    status.state = 0;
    return false;
}

bool TGPSAPI::GetCorrectionInfo(TReceiverCorrectionInfo &info)
{
    info.subscriptionId = 0;
    info.flags = 0;
    return false;
}

const QString &TGPSAPI::GetStatusMessage()
{
    // The reference returned is to the member, so its text can change later; copy it to keep it.
    m_StatusMessage.clear();
    return m_StatusMessage;
}

// Compares the last two headings while the vehicle is fast enough, and reports a large jump to the
// controller services. The answer does not come from that comparison but from the services, asked
// afterwards; without them it is false.
bool TGPSAPI::CheckReverse(bool toggleAllowed)
{
    static const QString speedTooLow = QStringLiteral("TGPSAPI::SpeedTooLow");
    static const QString headingAbsDiff = QStringLiteral("TGPSAPI::HeadingAbsDiff: %1");

    // The caller holds the GPS information's lock.
    TGPSInfoProxy gpsInfo;
    if (!gpsInfo.IsAboveReverseDetectionSpeed(false)) {
        LogReverseTest(speedTooLow);
    } else {
        float previous = gpsInfo.GetPreviousHeading(false);
        float last = gpsInfo.GetLastHeading(false);
        // Has to come before the subtraction: as plain numbers 0.1 and 6.2 rad are 6.1 apart,
        // though the directions differ by only about 0.18.
        TGPSInfoProxy::NormaliseHeadingPair(previous, last);
        const float difference = std::fabs(previous - last);
        // Logged in degrees, whether or not the jump is large enough to act on: 3.1 rad appears as
        // about 177.6.
        LogReverseTest(headingAbsDiff.arg(difference * 180.0 / M_PI));
        // A jump of 1.6 rad passes and one of 1.5 does not. The call's own result is not used
        // here.
        if (difference > ReverseHeadingJump && toggleAllowed && GpsControllerServicesPtr != nullptr)
            GpsControllerServicesPtr->IsSoftwareReverseTogglePreempted(false, false);
    }
    return GpsControllerServicesPtr != nullptr && GpsControllerServicesPtr->IsReverseDetected();
}

QString TGPSAPI::GetFixTypeName(int fixType)
{
    // Codes 0 to 8 are the fix qualities of the NMEA GGA sentence; 9 and 1000 to 1003 lie outside
    // that range. The names are looked up at each call, so they follow the language now installed.
    switch (fixType) {
    case 0: return QObject::tr("No GPS");
    case 1: return QObject::tr("GPS");
    case 2: return QObject::tr("DGPS");
    case 3: return QObject::tr("PPS");
    case 4: return QObject::tr("RTK");
    case 5: return QObject::tr("Float RTK");
    case 6: return QObject::tr("Estimated");
    case 7: return QObject::tr("Manual Input");
    case 8: return QObject::tr("Simulation");
    case 9: return QObject::tr("SBAS");
    case 1000: return QObject::tr("OmniSTAR VBS");
    case 1001: return QObject::tr("OmniSTAR XP");
    case 1002: return QObject::tr("OmniSTAR HP");
    case 1003: return QObject::tr("OmniSTAR G2");
    default: return QObject::tr("Unknown");
    }
}

void TGPSAPI::LoadCorrectionSettings(TCorrectionSettings &settings)
{
    settings.source = ConfigManager->GetParam(CorrectionSourceParam).toInt();
    settings.option = ConfigManager->GetParam(CorrectionOptionParam).toInt();
    settings.baudRate = ConfigManager->GetParam(CorrectionBaudRateParam).toInt();
    settings.glonassEnabled = IsGlonassEnabled();
    settings.settingFlagA = GetSettingFlagA();
    settings.settingFlagB = GetSettingFlagB();
    // Needs the source read above, so that the flag belongs to the source being returned.
    settings.sourceSettingFlag = GetSourceSettingFlag(settings.source);
}

void TGPSAPI::NotifyFirmwareVersion(const QString &version)
{
    // With no services present the version is not kept here for a later call.
    if (GpsControllerServicesPtr != nullptr)
        GpsControllerServicesPtr->GPSReceiverFirmwareVersionChanged(version);
}

QString TGPSAPI::GetReceiverFirmwareVersionText()
{
    return TranslatedUnknown(GetFirmwareVersion());
}

QString TGPSAPI::GetReceiverSerialNumberText()
{
    return TranslatedUnknown(GetSerialNumber());
}

QString TGPSAPI::GetReceiverIdText()
{
    return TranslatedUnknown(GetReceiverId());
}

const QString &TGPSAPI::GetCorrectionSourceName(int source)
{
    // Static, so that the reference returned for a source outside the table stays valid after the
    // call.
    static const QString none;
    if (source < 0 || source >= CorrectionSourceCount)
        return none;
    return CorrectionSourceStrArray[source];
}
