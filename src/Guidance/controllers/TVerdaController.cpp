#include "TVerdaController.h"

#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TUserLogAccessor.h"

TVerdaController *VerdaControllerPtr = nullptr;

namespace {

// The reverse toggle's entries share one filter and carry no source.
constexpr int ReverseLogCategory = 255;
constexpr int ReverseLogKind = 1;
constexpr int ReverseLogFlag = 0;
constexpr int ReverseLogLevel = 9;

bool IsReverseLogEnabled()
{
    return ConfigManager->IsUserLogEnabled(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel);
}

void LogReverse(const QString &message)
{
    UserLogAccessorPtr->Log(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel, message, QString());
}

constexpr EParamID ReceiverTypeParam = EParamID(12570);
constexpr EParamID ReverseFromReceiverParam = EParamID(12664);

// Receiver types 2 and 5 are steering controllers with an integrated receiver, which
// detect the driving direction themselves.
bool IsIntegratedSteeringReceiver()
{
    const int type = ConfigManager->GetParam(ReceiverTypeParam).toInt();
    return type == 2 || type == 5;
}

} // namespace

TVerdaController::TVerdaController() : m_alarmManager(new TAlarmManager)
{
    VerdaControllerPtr = this;
}

TVerdaController::~TVerdaController()
{
    if (VerdaControllerPtr == this)
        VerdaControllerPtr = nullptr;
    delete m_alarmManager;
}

bool TVerdaController::IsReverseDetected() const
{
    return m_softwareReverse;
}

void TVerdaController::IsSoftwareReverseTogglePreempted(bool lock, bool manual)
{
    const bool moving = m_movingWithValidHeading && m_movingWithValidHeading(lock);
    if (moving) {
        if (manual && m_reverseTogglePreempted) {
            m_reverseTogglePreempted = false;
            if (IsReverseLogEnabled())
                LogReverse(QStringLiteral("IsSoftwareReverseTogglePreempted: false"));
            return;
        }
        if (!manual)
            m_reverseTogglePreempted = false;
    } else {
        m_reverseTogglePreempted = true;
        if (IsReverseLogEnabled())
            LogReverse(QStringLiteral("IsSoftwareReverseTogglePreempted: true"));
    }
    // The toolbar and the GPS chain may toggle at the same moment; neither toggle is lost.
    bool previous = m_softwareReverse;
    while (!m_softwareReverse.compare_exchange_weak(previous, !previous)) {
    }
    const bool reverse = !previous;
    if (IsReverseLogEnabled())
        LogReverse(QStringLiteral("IsSoftwareReverseDetected: %1").arg(reverse ? "true" : "false"));
}

bool TVerdaController::IsReverse(bool toggleAllowed)
{
    if (!IsIntegratedSteeringReceiver() && !ConfigManager->GetParam(ReverseFromReceiverParam).toBool()) {
        // The console's reverse switch decides; none is connected yet, so the vehicle
        // drives forward.
        return false;
    }
    return m_gpsAPI != nullptr && m_gpsAPI->CheckReverse(toggleAllowed);
}
