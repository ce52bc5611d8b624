#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TGuidanceInfoProxy.h"
#include "TSteeringAPI.h"

#include <functional>

using namespace VerdaControllerShared;

namespace {

// Receiver and steering-link events share one filter mask.
constexpr int LinkLogMask = 255;

// One entry, its message built only when the log filter takes it.
void LogLinkEntry(int category, int level, int code, const QString &source, const std::function<QString()> &message)
{
    if (!ConfigManager || !UserLogAccessorPtr || !ConfigManager->IsUserLogEnabled(LinkLogMask, category, level, code))
        return;
    UserLogAccessorPtr->Log(LinkLogMask, category, level, code, message(), source);
}

const QString ReceiverSource = QStringLiteral("GPS receiver");
const QString SteeringSource = QStringLiteral("Steering Controller");

} // namespace

void TVerdaController::LogDeviceLinkEvent(int event)
{
    m_pendingStatusEvent = event;

    // The steering texts: events 3 to 8 come only from the steering link, which exists
    // then; a missing one still gives an empty text rather than a crash.
    const auto steeringText = [this](QString (TSteeringAPI::*text)() const) {
        return [this, text] { return m_steeringAPI ? (m_steeringAPI->*text)() : QString(); };
    };
    const auto fixed = [](const char *text) { return [text] { return QString::fromLatin1(text); }; };
    const auto geometry = [&] {
        LogLinkEntry(2, 1, 18, SteeringSource, steeringText(&TSteeringAPI::GetVehicleGeometryMismatchText));
    };
    const auto profile = [&] {
        LogLinkEntry(2, 1, 19, SteeringSource, steeringText(&TSteeringAPI::GetVehicleProfileMismatchText));
    };
    const auto recheckGeometry = [&] {
        LogLinkEntry(2, 1, 20, SteeringSource, steeringText(&TSteeringAPI::GetRecheckGeometryMismatchText));
    };
    const auto recheckProfile = [&] {
        LogLinkEntry(2, 1, 21, SteeringSource, steeringText(&TSteeringAPI::GetRecheckProfileMismatchText));
    };

    switch (event) {
    case 1:
        // Without a receiver the steering may not stay engaged, whatever the log takes.
        TGuidanceInfoProxy().SetSteeringEngageInputs(false, false);
        LogLinkEntry(1, 0, 0, ReceiverSource, fixed("Disconnected"));
        break;
    case 2:
        LogLinkEntry(1, 0, 0, ReceiverSource, fixed("Connected"));
        break;
    case 3:
        geometry();
        break;
    case 4:
        profile();
        break;
    case 5:
        geometry();
        profile();
        break;
    case 6:
        recheckGeometry();
        break;
    case 7:
        recheckProfile();
        break;
    case 8:
        recheckGeometry();
        recheckProfile();
        break;
    case 9:
        LogLinkEntry(1, 0, 0, ReceiverSource, fixed("Ready"));
        LogLinkEntry(2, 1, 18, SteeringSource, fixed("Vehicle Geometry Matches"));
        LogLinkEntry(2, 1, 19, SteeringSource, fixed("Vehicle Profile Matches"));
        break;
    default:
        break;
    }
}
