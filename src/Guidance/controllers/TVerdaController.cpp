#include "TVerdaController.h"

#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TSteeringAPI.h"
#include "TUserLogAccessor.h"

#include <QMutexLocker>

#include <cmath>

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

} // namespace

TVerdaController::TVerdaController() : m_alarmManager(new TAlarmManager)
{
    VerdaControllerPtr = this;
}

namespace {

// Start-up error numbers of the brand statuses that stop the console.
int BrandStartupErrorCode(int brandStatus)
{
    if (brandStatus == 4)
        return 12;
    if (brandStatus == 5)
        return 13;
    if (brandStatus >= 6)
        return 11;
    return 0;
}

} // namespace

TVerdaController::TVerdaController(TAppUserLevels *, TAppFeatures *features)
    : TVerdaController()
{
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    m_StartupErrorCode = brand ? BrandStartupErrorCode(brand->GetBrandStatus()) : 0;
    m_StartupFailure = m_StartupErrorCode != 0;
    Initialize();
    if (!m_StartupFailure)
        Start();
}

void TVerdaController::Initialize()
{
}

void TVerdaController::Start()
{
}

void TVerdaController::ShutDown(bool)
{
    static std::atomic<bool> shutDown {false};
    if (shutDown.exchange(true))
        return;
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 0, 0, 0, QStringLiteral("Data Saved"), QStringLiteral("TVerdaController"));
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
    if (!IsIntegratedSteeringReceiver(false) && !ConfigManager->GetParam(ReverseFromReceiverParam).toBool()) {
        // The console's reverse switch decides; none is connected yet, so the vehicle
        // drives forward.
        return false;
    }
    return m_gpsAPI != nullptr && m_gpsAPI->CheckReverse(toggleAllowed);
}

bool TVerdaController::IsIntegratedSteeringReceiver(bool askReady) const
{
    const int type = ConfigManager->GetParam(ReceiverTypeParam).toInt();
    if (type != 2 && type != 5)
        return false;
    return !askReady || (m_steeringAPI != nullptr && m_steeringAPI->IsReceiverReady());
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

bool TVerdaController::IsReverseStationReady(float heading)
{
    if (m_steeringAPI == nullptr)
        return false;
    const bool reported = m_steeringAPI->IsReverseStationReady();
    QMutexLocker locker(&m_reverseStationMutex);
    if (!m_reverseStationSeen) {
        m_reverseStationSeen = true;
        m_reverseStation = reported;
        m_reverseStationHeading = heading;
    }
    float turn = m_reverseStationHeading - heading;
    if (turn > float(M_PI))
        turn -= float(2.0 * M_PI);
    else if (turn < -float(M_PI))
        turn += float(2.0 * M_PI);
    turn = std::fabs(turn);

    if (reported == m_reverseStation) {
        m_reverseStationCount = 0;
    } else {
        // Raised afresh on every call that sees the difference, so the operator is told
        // again after an adopted change.
        if (m_reverseStationAlarmRaised) {
            m_alarmManager->DeactivateAlarm(m_driverStationDirectionAlarm);
            m_reverseStationAlarmRaised = false;
        }
        m_alarmManager->ActivateAlarm(m_driverStationDirectionAlarm);
    }
    if (turn <= float(M_PI / 2.0) && m_reverseStationCount++ <= 20) {
        m_reverseStationHeading = heading;
        return m_reverseStation;
    }
    if (reported != m_reverseStation) {
        m_reverseStation = reported;
        m_reverseStationAlarmRaised = true;
    }
    m_reverseStationHeading = heading;
    return m_reverseStation;
}
