/*
 * Settles one ground speed per timer tick and distributes it. SetGPSSpeed stores the GPS speed
 * between ticks; OnTimeOut reads the wheel sensor and the console parameters, picks the source in
 * two stages (GPS fallback, then low speed), records source and state as parameters and then
 * passes the speed on. m_Lock guards the three speed members. Start has to run before a tick can
 * reach a sensor or logic, because it fetches the feature manager.
 */
#include "TSpeedManager.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSpeedOutput.h"
#include "TBaseECUWheelSensor.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGPSInfo.h"
#include "TGPSInfoProxy.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QReadLocker>
#include <QTimer>
#include <QWriteLocker>

namespace {

constexpr EParamID ManualSpeedParam = EParamID(6516);
constexpr EParamID ActiveSourceParam = EParamID(6517);
constexpr EParamID ConfiguredSourceParam = EParamID(6518);
constexpr EParamID FallbackTypeParam = EParamID(6519);
// Carries the low-speed state from one tick to the next; the class has no member for it, so
// OnTimeOut reads back whatever the parameter holds.
constexpr EParamID LowSpeedStateParam = EParamID(6520);
constexpr EParamID ExtraChannelsParam = EParamID(9580);
constexpr EParamID ExtraChannelCountParam = EParamID(9589);

// Rate channels from here on are the extra ones.
constexpr int FirstExtraChannel = 8;

// The low-speed states: normal, below the lower bound, held on the manual speed.
constexpr int NormalSpeed = 0;
constexpr int BelowLowerBound = 1;
constexpr int HeldOnManualSpeed = 2;

constexpr float KilometresPerHour = 3.6f;

} // namespace

TSpeedManager::TSpeedManager()
    : m_Timer(new QTimer(this))
    , m_FallbackAlarm(new TAlarm(13093, QCoreApplication::translate("TAlarm", "Speed Source Fallback"), 3, 1, -1,
                                 EDiagnosticComponent(0), -1, EDTCSeverity(2), QString(), -999, -1, QString(),
                                 QString(), false, 0))
{
    m_Timer->setInterval(100);
    connect(m_Timer, &QTimer::timeout, this, &TSpeedManager::OnTimeOut);
    // Without an alarm manager at this moment the alarm stays with this object: the destructor
    // deletes it, and ActivateFallbackAlarm does nothing even if a manager appears later.
    TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    if (alarms)
        alarms->AddAlarm(m_FallbackAlarm);
    else
        m_OwnsAlarm = true;
}

TSpeedManager::~TSpeedManager()
{
    m_Timer->stop();
    if (m_OwnsAlarm)
        delete m_FallbackAlarm;
}

void TSpeedManager::Start()
{
    m_FeatureManager = VerdaControllerPtr ? VerdaControllerPtr->m_featureManager : nullptr;
    m_Timer->start();
}

void TSpeedManager::Stop()
{
    m_Timer->stop();
}

bool TSpeedManager::IsRunning() const
{
    return m_Timer->isActive();
}

// An invalid speed is stored as 0 rather than ignored, so the last good speed does not linger
// until the next valid one.
void TSpeedManager::SetGPSSpeed(float speed, bool valid)
{
    QWriteLocker locker(&m_Lock);
    m_GPSSpeed = valid ? speed : 0.0f;
}

float TSpeedManager::GetGPSSpeed() const
{
    QReadLocker locker(&m_Lock);
    return m_GPSSpeed;
}

float TSpeedManager::GetSpeed() const
{
    QReadLocker locker(&m_Lock);
    return m_SelectedSpeed;
}

void TSpeedManager::ActivateFallbackAlarm(bool active)
{
    TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    if (!alarms || m_OwnsAlarm)
        return;
    if (active)
        alarms->ActivateAlarm(m_FallbackAlarm);
    else
        alarms->DeactivateAlarm(m_FallbackAlarm);
}

void TSpeedManager::OnTimeOut()
{
    const int channels = ConsoleParam(ChannelCountParam).toInt();
    const int booms = ConsoleParam(BoomCountParam).toInt();
    const int configured = ConsoleParam(ConfiguredSourceParam).toInt();
    const int fallback = ConsoleParam(FallbackTypeParam).toInt();
    const int previousState = ConsoleParam(LowSpeedStateParam).toInt();

    TBaseECUWheelSensor *groundSpeed = m_FeatureManager ? m_FeatureManager->GetWheelSensor() : nullptr;
    const float implementSpeed = groundSpeed ? groundSpeed->GetGroundSpeed() : 0.0f;
    {
        // Locked for this assignment alone: the lock is not recursive, and GetGPSSpeed below takes
        // it again on the same thread.
        QWriteLocker locker(&m_Lock);
        m_ImplementSpeed = implementSpeed;
    }

    // The source, with the fallback while GPS is lost. The wheel sensor is a fallback
    // only when it has been calibrated.
    int source = configured;
    const TGPSInfoProxy gps;
    // Type 1 picks the wheel sensor if there is one and its factor is above 0, type 3 the manual
    // speed. Type 2, and type 1 without a usable sensor, stay on GPS but still go through the
    // alarm handling.
    if (configured == GpsSource && gps.IsGPSLost() && fallback >= 1 && fallback <= 3) {
        if (fallback == 1 && groundSpeed)
            source = ConsoleParam(WheelFactorParam).toDouble() > 0.0 ? WheelSensorSource : GpsSource;
        else if (fallback == 3)
            source = ManualSource;
        else
            source = GpsSource;
        // A console that never had a fix has nothing to fall back from.
        if (!gps.IsReferenceDataReceived())
            ActivateFallbackAlarm(false);
        else if (m_FallbackAlarm->GetEnabled())
            ActivateFallbackAlarm(true);
    } else {
        ActivateFallbackAlarm(false);
    }

    // Low speed: below the lower bound the state drops to 1; a held state 2 stays on
    // the manual speed until the upper bound is reached.
    const int held = source == ManualSource ? NormalSpeed : previousState;
    // The previous state is the starting point and survives when the speed lies between the two
    // bounds; a manual source resets it to normal.
    int state = held;
    int finalSource = held == HeldOnManualSpeed ? ManualSource : source;
    if (source == GpsSource || source == WheelSensorSource) {
        const float speed = source == GpsSource ? GetGPSSpeed() : implementSpeed;
        const float lower = TGPSInfo::LowerSpeedBound * KilometresPerHour;
        const float upper = TGPSInfo::UpperSpeedBound * KilometresPerHour;
        // The gap between the bounds gives hysteresis. If they were 1.8 and 3.6 km/h, a speed of
        // 1.5 would set state 1, 2.5 would keep it and 3.6 would return to normal. From state 2,
        // both 1.5 and 2.5 stay on the manual speed and 3.6 releases it.
        if (speed >= upper) {
            state = NormalSpeed;
            finalSource = source;
        } else if (speed < lower && previousState != HeldOnManualSpeed) {
            state = BelowLowerBound;
            finalSource = source;
        }
    }

    if (ConfigManager) {
        // Each parameter is written only when its value changes, not on every tick.
        if (ConsoleParam(ActiveSourceParam).toInt() != finalSource)
            ConfigManager->SetParam(ActiveSourceParam, finalSource, true);
        if (state != previousState)
            ConfigManager->SetParam(LowSpeedStateParam, state, true);
    }

    float speed = 0.0f;
    // RemoteSource falls to the default and gives 0, unless state 2 has already replaced it with
    // the manual source.
    switch (finalSource) {
    case WheelSensorSource: speed = implementSpeed; break;
    case ManualSource: speed = ConsoleParam(ManualSpeedParam).toFloat(); break;
    case GpsSource: speed = GetGPSSpeed(); break;
    default: break;
    }

    if (m_FeatureManager) {
        if (TBaseECUSpeedOutput *output = m_FeatureManager->GetSpeedOutput())
            output->SetGroundSpeed(speed);
        for (int channel = 0; channel < channels; ++channel) {
            if (TBaseECURateLogic *logic = m_FeatureManager->GetRateLogic(channel))
                logic->SetGroundSpeed(speed);
        }
        if (ConsoleParam(ExtraChannelsParam).toBool()) {
            const int extra = ConsoleParam(ExtraChannelCountParam).toInt();
            // Extra channels are numbered from 8 whatever the regular count is: a count of 3
            // reaches channels 8, 9 and 10.
            for (int i = 0; i < extra; ++i) {
                if (TBaseECURateLogic *logic = m_FeatureManager->GetRateLogic(FirstExtraChannel + i))
                    logic->SetGroundSpeed(speed);
            }
        }
        for (int boom = 0; boom < booms; ++boom) {
            if (TBaseECULogic *logic = m_FeatureManager->GetECULogic(boom))
                logic->SetGroundSpeed(speed);
        }
    }

    // Taken only now, so the lock is free while the outputs and logics above are being called.
    QWriteLocker locker(&m_Lock);
    m_SelectedSpeed = speed;
}
