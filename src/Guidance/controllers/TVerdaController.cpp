#include "TVerdaController.h"

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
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

} // namespace

TVerdaController::TVerdaController()
{
    VerdaControllerPtr = this;
}

TVerdaController::~TVerdaController()
{
    if (VerdaControllerPtr == this)
        VerdaControllerPtr = nullptr;
}

bool TVerdaController::IsReverseDetected() const
{
    return m_softwareReverse;
}

void TVerdaController::IsSoftwareReverseTogglePreempted(bool lock, bool manual)
{
    const bool moving = TGPSInfoProxy().IsMovingWithValidHeading(lock);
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
    // Neither a console reverse switch nor a receiver that detects reversing is
    // connected yet, so the vehicle drives forward.
    Q_UNUSED(toggleAllowed)
    return false;
}

int TVerdaController::SendGuidelineToReceiver(QByteArray &)
{
    // None of the links the console has yet knows a base position.
    return 0;
}

bool TVerdaController::SendPivotToSteering(const TWorldPoint &, double)
{
    // No steering link takes a pivot yet.
    return false;
}
